// A move's, an ability's or a type's page load, with no window: through the real request
// engine to a local stand-in for the service, it publishes the page once its one answer
// came, tells an unknown page from one whose answer failed, abandons its request when
// stopped, shows the games that come after it started, and shows a change of variant or
// game from the answer it holds.
#include "page/subject_load.h"
#include "../window/service_fixture.h"
#include "net/request.h"
#include "page/answer_store.h"
#include "server_test.h"
#include "settings.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace velmoria {
namespace {

using testing::FakeServer;

const std::string THUNDERBOLT_PATH = "/api/v2/move/thunderbolt/";

json thunderbolt(const FakeServer& server) {
    return {{"name", "thunderbolt"},
            {"names", json::array({{{"name", "Rayo"}, {"language", {{"name", "es"}}}}})},
            {"power", 90},
            {"accuracy", 100},
            {"pp", 15},
            {"priority", 0},
            {"type", {{"name", "electric"}}},
            {"damage_class", {{"name", "special"}}},
            {"flavor_text_entries", json::array()},
            {"past_values", json::array({{{"power", 95},
                                          {"accuracy", nullptr},
                                          {"pp", nullptr},
                                          {"type", nullptr},
                                          {"version_group", {{"name", "x-y"}}}}})},
            {"learned_by_pokemon",
             json::array({{{"name", "raichu"}, {"url", server.url("api/v2/pokemon/26/")}},
                          {{"name", "pikachu"}, {"url", server.url("api/v2/pokemon/25/")}}})}};
}

// Two games: Red / Blue, and X / Y, where Thunderbolt lost 5 of its power.
void serve_games(FakeServer& server) {
    json listing = json::array();
    for (const auto& [id, name, order, generation, versions] :
         {std::tuple{1, "red-blue", 3, "generation-i", std::vector<std::string>{"red", "blue"}},
          std::tuple{15, "x-y", 17, "generation-vi", std::vector<std::string>{"x", "y"}}}) {
        const std::string path = "api/v2/version-group/" + std::to_string(id) + "/";
        listing.push_back({{"name", name}, {"url", server.url(path)}});
        json version_list = json::array();
        for (const std::string& version : versions) {
            version_list.push_back(
                {{"name", version}, {"url", server.url("api/v2/version/" + version + "/")}});
        }
        testing::answer_json(server, "/" + path,
                             {{"name", name},
                              {"order", order},
                              {"generation", {{"name", generation}}},
                              {"versions", version_list}});
    }
    testing::answer_json(server, "/api/v2/version-group/", {{"results", listing}});
}

class SubjectLoadTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        POKEAPI_BASE_URL = server().url("api/v2/");
        SPRITE_BASE_URL = server().url();
        testing::answer_json(server(), THUNDERBOLT_PATH, thunderbolt(server()));
        // The names the program carries: no request for them.
        store_.keep_names_table(std::make_shared<const NamesTable>(std::vector<TableName>{
            {NameKind::move, 85, "thunderbolt", "Rayo", "Rayo", "Thunderbolt"},
            {NameKind::species, 25, "pikachu", "Pikachu", "Pikachu", "Pikachu"},
            {NameKind::version, 1, "red", "Rojo", "Rojo", "Red"},
            {NameKind::version, 2, "blue", "Azul", "Azul", "Blue"}}));
    }
    void TearDown() override {
        gate_.release();
        ServerTest::TearDown();
    }

    void hold(const std::vector<std::string>& paths) { server().hold(paths, gate_); }
    void release() { gate_.release(); }

    // A load of `address`, whose publications are counted, started.
    std::unique_ptr<SubjectLoad> start(const std::string& address, PageChoices choices = {}) {
        auto load = std::make_unique<SubjectLoad>(store_, *parse_page_address(address), choices);
        QObject::connect(load.get(), &SubjectLoad::published, [this] { ++published_; });
        load->start();
        return load;
    }

    static bool settle(const SubjectLoad& load) {
        return QTest::qWaitFor([&load] { return !load.running(); }, 120'000);
    }

    static QString fact(const SubjectModel& page, const QString& label) {
        for (const FactModel& fact : page.facts) {
            if (fact.label == label) {
                return fact.value;
            }
        }
        return {};
    }

    AnswerStore store_;
    int published_ = 0;

private:
    testing::AnswerGate gate_;
};

TEST_F(SubjectLoadTest, PublishesThePageOnceItsAnswerCame) {
    hold({THUNDERBOLT_PATH});
    const auto load = start("move/thunderbolt");
    EXPECT_GT(published_, 0);
    EXPECT_FALSE(load->shown().ready);
    EXPECT_TRUE(load->shown().busy);
    EXPECT_EQ(load->shown().status, "Buscando 'Rayo'...");
    EXPECT_TRUE(load->shown().found_name.empty());

    release();
    ASSERT_TRUE(settle(*load));
    const PageShown& shown = load->shown();
    EXPECT_TRUE(shown.ready);
    EXPECT_FALSE(shown.busy);
    EXPECT_EQ(shown.found_name, "move/thunderbolt");
    EXPECT_EQ(shown.status, "Mostrando: Rayo");
    ASSERT_TRUE(shown.page.subject.has_value());
    const SubjectModel& page = *shown.page.subject;
    EXPECT_EQ(page.target, (PageTarget{PageKind::move, "thunderbolt"}));
    EXPECT_EQ(page.name, "Rayo");
    ASSERT_EQ(page.lists.size(), 1u);
    ASSERT_EQ(page.lists[0].rows.size(), 2u);
    EXPECT_EQ(page.lists[0].rows[0].name, "Pikachu");
    EXPECT_EQ(page.lists[0].rows[0].picture_url,
              server().url("PokeAPI/sprites/master/sprites/pokemon/25.png"));
    EXPECT_EQ(pending_requests(), 0u);
}

struct FailureCase {
    const char* name;
    int status;
    const char* body;
    bool found;
};

class SubjectLoadFailureTest : public SubjectLoadTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// A page the service does not know is not found, as a Pokémon's; one whose answer failed
// shows its name and "Info no disponible.". Neither is a page to remember.
TEST_P(SubjectLoadFailureTest, TellsAnUnknownPageFromAFailedAnswer) {
    const FailureCase& c = GetParam();
    server().answer(THUNDERBOLT_PATH, {.status = c.status, .body = c.body});
    const auto load = start("move/thunderbolt");
    ASSERT_TRUE(settle(*load));
    const PageShown& shown = load->shown();
    EXPECT_TRUE(shown.ready);
    EXPECT_TRUE(shown.found_name.empty());
    if (c.found) {
        ASSERT_TRUE(shown.page.subject.has_value());
        EXPECT_EQ(shown.page.subject->name, "Rayo");
        EXPECT_EQ(shown.page.subject->failure, "Info no disponible.");
        EXPECT_EQ(shown.status, "Info no disponible.");
    } else {
        EXPECT_FALSE(shown.page.subject.has_value());
        EXPECT_EQ(shown.status, "No encontrado.");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SubjectLoadFailureTest,
                         ::testing::Values(FailureCase{"NotFound", 404, "Not Found", false},
                                           FailureCase{"ServerError", 500, "{}", true},
                                           FailureCase{"BrokenBody", 200, "{\"name\":", true}),
                         [](const ::testing::TestParamInfo<FailureCase>& case_info) {
                             return case_info.param.name;
                         });

// Stopped while its answer was awaited: the request is abandoned, the page says so, and
// the answer that comes later changes nothing.
TEST_F(SubjectLoadTest, StoppingAbandonsTheRequest) {
    // The games (not served here) are the store's, which outlives the load: asked first.
    store_.ask_games();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !store_.games_pending(); }, 60'000));
    hold({THUNDERBOLT_PATH});
    const auto load = start("move/thunderbolt");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const std::vector<std::string> targets = server().request_targets();
            return std::find(targets.begin(), targets.end(), THUNDERBOLT_PATH) != targets.end();
        },
        60'000));
    const long abandoned = http_counters().abandoned;
    load->stop();
    EXPECT_FALSE(load->running());
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_GT(http_counters().abandoned, abandoned);
    EXPECT_EQ(load->shown().status, "Búsqueda cancelada.");
    ASSERT_TRUE(load->shown().page.subject.has_value());
    EXPECT_EQ(load->shown().page.subject->failure, "Búsqueda cancelada.");

    const int published = published_;
    release();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return server().has_answered(THUNDERBOLT_PATH); }, 60'000));
    QTest::qWait(100);
    EXPECT_EQ(published_, published);
    EXPECT_FALSE(load->shown().ready);
}

// The games that come after the page showed change its values; a choice of game or of
// variant shows the page again from the answer it holds, asking nothing.
TEST_F(SubjectLoadTest, ShowsTheGamesThatComeAndAChoiceAsksNothing) {
    serve_games(server());
    hold({"/api/v2/version-group/"});
    const auto load = start("move/thunderbolt");
    ASSERT_TRUE(QTest::qWaitFor([&load] { return load->shown().ready; }, 60'000));
    EXPECT_TRUE(load->shown().page.subject->note.isEmpty());
    EXPECT_EQ(fact(*load->shown().page.subject, "Potencia"), "90");

    release();
    ASSERT_TRUE(settle(*load));
    const GameChoice& games = load->shown().games;
    ASSERT_EQ(games.games.size(), 2u);
    EXPECT_EQ(games.games[0].version_group, "x-y");
    EXPECT_EQ(games.games[1].label, "Rojo / Azul");
    EXPECT_EQ(games.shown, "x-y");

    server().reset_requests();
    const int published = published_;
    load->set_game("red-blue");
    EXPECT_EQ(published_, published + 1);
    EXPECT_EQ(load->shown().game.version_group, "red-blue");
    EXPECT_EQ(load->shown().page.subject->note, "En Rojo / Azul");
    EXPECT_EQ(fact(*load->shown().page.subject, "Potencia"), "95");
    load->set_variant(SpanishVariant::latin_america);
    EXPECT_EQ(published_, published + 2);
    EXPECT_EQ(load->shown().found_name, "move/thunderbolt");
    EXPECT_FALSE(load->running());
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_TRUE(server().request_targets().empty());
}

// A type's page in the other variant names the type as that variant does.
TEST_F(SubjectLoadTest, AVariantChangeNamesThePageInThatVariant) {
    testing::answer_json(server(), "/api/v2/type/fighting/",
                         {{"name", "fighting"},
                          {"names", json::array()},
                          {"pokemon", json::array()},
                          {"moves", json::array()}});
    const auto load = start("type/fighting");
    ASSERT_TRUE(settle(*load));
    EXPECT_EQ(load->shown().page.subject->name, "Lucha");
    EXPECT_EQ(load->shown().status, "Mostrando: Lucha");
    load->set_variant(SpanishVariant::latin_america);
    EXPECT_EQ(load->shown().page.subject->name, "Pelea");
    EXPECT_EQ(load->shown().status, "Mostrando: Pelea");
    EXPECT_EQ(pending_requests(), 0u);
}

}  // namespace
}  // namespace velmoria
