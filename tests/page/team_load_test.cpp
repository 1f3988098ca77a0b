// The team page's load, with no window: through the real request engine to a local
// stand-in for the service, it asks for every member at once and shows the page once
// they came, tells a failed member from an unknown one, asks nothing for a team whose
// answers are fresh on disk, asks only for a member added, abandons a member's request
// when it leaves the team or the load stops, and says when saved answers stood in.
#include "page/team_load.h"
#include "../window/service_fixture.h"
#include "net/http_client.h"
#include "net/request.h"
#include "own_disk_cache.h"
#include "page/answer_store.h"
#include "server_test.h"
#include "settings.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

// Qt's texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velmoria {
namespace {

using testing::FakeServer;

struct Served {
    std::string name;
    int id;
    std::vector<std::string> types;
};

// The order counts: the tests reach members by position, so index 3 is Pikachu and index 4 is
// Gengar. The names start with a lowercase ASCII letter, which names_table() needs to capitalise
// them.
const std::vector<Served> SIX = {{"bulbasaur", 1, {"grass", "poison"}},
                                 {"charmander", 4, {"fire"}},
                                 {"squirtle", 7, {"water"}},
                                 {"pikachu", 25, {"electric"}},
                                 {"gengar", 94, {"ghost", "poison"}},
                                 {"mew", 151, {"psychic"}}};

// Compared whole with the targets the server received, so both outer slashes count: "mew" gives
// "/api/v2/pokemon/mew/".
std::string record_path(const std::string& name) {
    return "/api/v2/pokemon/" + name + "/";
}

std::string sprite_path(int id) {
    return "/sprites/pokemon/" + std::to_string(id) + ".png";
}

// A Pokémon with a sprite and one move, Tackle, learned in Red / Blue.
void serve_member(FakeServer& server, const Served& member, const std::string& path = {}) {
    json answer =
        testing::plain_pokemon_answer(server, member.name, member.id, member.types,
                                      "api/v2/pokemon-species/" + std::to_string(member.id) + "/");
    // sprite_path() starts with a slash, as a request target does, while server.url() is given
    // paths without one here. Hence substr(1): "/sprites/pokemon/25.png" becomes
    // "sprites/pokemon/25.png".
    answer["sprites"] = {{"front_default", server.url(sprite_path(member.id).substr(1))}};
    answer["moves"] = json::array({testing::level_up(server, "tackle", 33, 1)});
    testing::answer_json(server, path.empty() ? record_path(member.name) : path, answer);
    testing::answer_png(server, sprite_path(member.id), 96, 96);
}

// The games (Red / Blue alone), the six members and Tackle.
void serve_team(FakeServer& server) {
    // The list gives just a name and an address. The order, generation and versions come from the
    // group's own answer below, so getting the games takes two requests.
    testing::answer_json(
        server, "/api/v2/version-group/",
        {{"results",
          json::array({{{"name", "red-blue"}, {"url", server.url("api/v2/version-group/1/")}}})}});
    // No answer is set up for the two version addresses: their labels come from the names table,
    // matched to versions 1 and 2, and give "Rojo / Azul".
    testing::answer_json(
        server, "/api/v2/version-group/1/",
        {{"name", "red-blue"},
         {"order", 3},
         {"generation", {{"name", "generation-i"}}},
         {"versions",
          json::array({{{"name", "red"}, {"url", server.url("api/v2/version/1/")}},
                       {{"name", "blue"}, {"url", server.url("api/v2/version/2/")}}})}});
    for (const Served& member : SIX) {
        serve_member(server, member);
    }
    testing::answer_json(server, "/api/v2/move/33/",
                         {{"name", "tackle"},
                          {"accuracy", 100},
                          {"power", 40},
                          {"pp", 35},
                          {"type", {{"name", "normal"}}},
                          {"damage_class", {{"name", "physical"}}}});
}

// Members are added in the order given, and the tests rely on it when they read `page.members[at]`
// or choose moves by index.
Team team_of(const std::vector<std::string>& names) {
    Team team;
    for (const std::string& name : names) {
        add_member(team, name);
    }
    return team;
}

std::vector<std::string> names_of(const std::vector<Served>& served) {
    std::vector<std::string> names;
    for (const Served& member : served) {
        names.push_back(member.name);
    }
    return names;
}

// Each test gets cleared memory caches, a new store and the whole team served by the local server.
// A test that needs other answers replaces them before it starts a load. Typical order: hold() if
// requests must stay open, start(), receives(), release(), settle(), and then the checks.
class TeamLoadTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // These two outlive a test, being global. Left filled, they could answer for a member that
        // a later test expects to see requested, and its counts from received() would fall short.
        CACHE.clear();
        TEAM_RECORDS.clear();
        // Both addresses are global too and point the requests to this test's server. Sprites hang
        // from its root, records from "api/v2/".
        POKEAPI_BASE_URL = server().url("api/v2/");
        SPRITE_BASE_URL = server().url();
        serve_team(server());
        store_ = std::make_unique<AnswerStore>();
        store_->keep_names_table(names_table());
    }
    void TearDown() override {
        // Opened before the base class tears down, so that a test that ended early, or never
        // called release(), leaves no answer waiting at the gate.
        gate_.release();
        ServerTest::TearDown();
    }

    // The names the program carries: the versions are named without a request.
    static std::shared_ptr<const NamesTable> names_table() {
        std::vector<TableName> entries = {
            {NameKind::version, 1, "red", "Rojo", "Rojo", "Red"},
            {NameKind::version, 2, "blue", "Azul", "Azul", "Blue"},
            {NameKind::move, 33, "tackle", "Placaje", "Tacleada", "Tackle"}};
        for (const Served& member : SIX) {
            std::string name = member.name;
            // Capitalises by ASCII distance: 'b' is 98, and 98 - 97 + 65 is 66, 'B', so
            // "bulbasaur" is named "Bulbasaur". It holds only for a first letter from a to z.
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            entries.push_back({NameKind::species, member.id, member.name, name, name, name});
        }
        return std::make_shared<const NamesTable>(std::move(entries));
    }

    // A held path still records its request, so received() counts it while the answer waits. All
    // held paths share one gate, so release() lets them go together.
    void hold(const std::vector<std::string>& paths) { server().hold(paths, gate_); }
    void release() { gate_.release(); }

    // A load of `team`, whose publications are counted, started.
    std::unique_ptr<TeamLoad> start(Team team, AnswerStore* store = nullptr) {
        // Without a store of its own, a load uses the fixture's. Tests that imitate a new run of
        // the program pass a fresh one, which must outlive the load.
        auto load = std::make_unique<TeamLoad>(store != nullptr ? *store : *store_, std::move(team),
                                               TeamChoices{});
        // Connected before start(), because the load publishes its loading state during that call,
        // and a test checks the count right after it.
        QObject::connect(load.get(), &TeamLoad::published, [this] { ++published_; });
        load->start();
        return load;
    }

    // Runs the event loop until the load is idle, for at most two minutes. It gives false on
    // timeout, so callers assert it before they look at the result.
    static bool settle(const TeamLoad& load) {
        return QTest::qWaitFor([&load] { return !load.running(); }, 120'000);
    }

    // How many requests to `paths` the server has received.
    long received(const std::vector<std::string>& paths) const {
        // Sums over the given paths, with repeats: three paths asked for once each give 3, and one
        // path asked for twice gives 2. Targets must match exactly.
        const std::vector<std::string> targets = server().request_targets();
        return std::count_if(targets.begin(), targets.end(), [&paths](const std::string& target) {
            return std::find(paths.begin(), paths.end(), target) != paths.end();
        });
    }

    // Returns as soon as `count` requests have come, so it says nothing about further ones. Exact
    // counts are checked with received() after the load has settled.
    bool receives(const std::vector<std::string>& paths, long count) const {
        return QTest::qWaitFor([&] { return received(paths) >= count; }, 60'000);
    }

    std::unique_ptr<AnswerStore> store_;
    int published_ = 0;

private:
    testing::AnswerGate gate_;
};

TEST_F(TeamLoadTest, AsksForEveryMemberAtOnceAndShowsThePageOnceTheyCame) {
    std::vector<std::string> paths;
    for (const Served& member : SIX) {
        paths.push_back(record_path(member.name));
    }
    // With every record held, a load that asked for members one after another would stop at the
    // first request. Several arrivals before release() therefore prove that the requests overlap.
    hold(paths);
    Team team = team_of(names_of(SIX));
    // Only the first member has a chosen move, which is why a single request for Tackle is
    // expected at the end.
    choose_moves(team, 0, {"tackle"});
    const auto load = start(team);
    EXPECT_GT(published_, 0);
    EXPECT_EQ(load->shown().status, "Cargando el equipo...");
    EXPECT_TRUE(load->shown().busy);
    ASSERT_EQ(load->shown().page.members.size(), 6u);
    EXPECT_EQ(load->shown().page.members[5].state, TeamMemberModel::State::loading);
    // Overlapped: as many arrive as the server takes at once, none of them answered yet.
    ASSERT_TRUE(receives(paths, std::min<long>(6, MAX_HOST_CONNECTIONS)));

    // Taken while the answers are still held, so the later comparison proves that the arrival of
    // the answers caused a publication, not just the start.
    const int before = published_;
    release();
    ASSERT_TRUE(settle(*load));
    EXPECT_GT(published_, before);
    const TeamShown& shown = load->shown();
    EXPECT_EQ(shown.status, "Equipo: 6 Pokémon");
    EXPECT_FALSE(shown.busy);
    EXPECT_FALSE(shown.offline);
    ASSERT_EQ(shown.page.members.size(), 6u);
    ASSERT_EQ(shown.pictures.size(), 6u);
    for (std::size_t at = 0; at < SIX.size(); ++at) {
        SCOPED_TRACE(SIX[at].name);
        EXPECT_EQ(shown.page.members[at].state, TeamMemberModel::State::shown);
        EXPECT_EQ(shown.page.members[at].types, SIX[at].types);
        EXPECT_TRUE(shown.pictures[at].picture.has_value());
        EXPECT_FALSE(shown.pictures[at].loading);
        EXPECT_NE(load->record(SIX[at].name), nullptr);
        EXPECT_EQ(received({record_path(SIX[at].name)}), 1);
    }
    EXPECT_EQ(shown.page.members[4].name, "Gengar");
    EXPECT_EQ(shown.page.members[0].moves, (std::vector<NamedChoice>{{"tackle", "Placaje"}}));
    EXPECT_EQ(received({"/api/v2/move/33/"}), 1);
    EXPECT_EQ(shown.page.games.games, (std::vector<GameOption>{{"red-blue", "Rojo / Azul"}}));
    // One row per attacking type that exists in the chosen game. Red / Blue is generation I, which
    // has 15 types: today's 18 less Dark, Steel and Fairy.
    EXPECT_EQ(shown.page.defence.size(), 15u);
    EXPECT_EQ(pending_requests(), 0u);
}

// One way for a member's record to fail, and the words expected for it: `note` beside the member,
// `page_note` among the page's notes.
struct MemberFailureCase {
    const char* name;
    testing::Reply reply;
    QString note;
    QString page_note;
    // What a screen reader reads in its cells.
    QString left_out;
};

// GoogleTest finds this by the argument's namespace and prints the case by its name instead of
// dumping the struct's bytes.
void PrintTo(const MemberFailureCase& c, std::ostream* out) {
    *out << c.name;
}

// TeamLoadTest is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TeamLoadFailureTest : public TeamLoadTest,
                            public ::testing::WithParamInterface<MemberFailureCase> {};

TEST_P(TeamLoadFailureTest, AFailedMemberIsLeftOutAndTheOthersCount) {
    const MemberFailureCase& c = GetParam();
    // Replaces the good answer that SetUp() put at this path, so it must come before start(). The
    // other two members keep theirs.
    server().answer(record_path("charmander"), c.reply);
    const auto load = start(team_of({"bulbasaur", "charmander", "squirtle"}));
    ASSERT_TRUE(settle(*load));
    const TeamShown& shown = load->shown();
    ASSERT_EQ(shown.page.members.size(), 3u);
    EXPECT_EQ(shown.page.members[1].state, TeamMemberModel::State::failed);
    EXPECT_EQ(shown.page.members[1].note, c.note);
    EXPECT_EQ(shown.page.notes, std::vector<QString>{c.page_note});
    EXPECT_EQ(shown.page.members[0].state, TeamMemberModel::State::shown);
    EXPECT_EQ(shown.page.members[2].state, TeamMemberModel::State::shown);
    EXPECT_FALSE(shown.pictures[1].loading);
    // Grass hits Squirtle hard, Bulbasaur hardly, and Charmander counts for nothing.
    const auto grass = std::find_if(shown.page.defence.begin(), shown.page.defence.end(),
                                    [](const DefenceRowModel& row) { return row.type == "grass"; });
    // Asserted, not expected: the lines below dereference the iterator, which must not happen if
    // the row is absent.
    ASSERT_NE(grass, shown.page.defence.end());
    // Grass against Bulbasaur's Grass and Poison is 0.5 x 0.5 = 0.25, and against Squirtle's Water
    // it is 2. The failed member keeps its column with an empty cell, so the cells still line up
    // with the members.
    EXPECT_EQ(grass->cells, (std::vector<QString>{"x0.25", "", "x2"}));
    EXPECT_EQ(grass->accessible_cells[1], c.left_out);
    // The status counts the team's members, not the ones that loaded, so it says 3 although one
    // failed.
    EXPECT_EQ(shown.status, "Equipo: 3 Pokémon");
    EXPECT_EQ(load->record("charmander"), nullptr);
}

// The broken body sets no status of its own: its cut-off JSON is what fails. The two "no
// disponible" cases use the table's name, "Charmander", while the unknown one repeats the
// identifier as it was asked for, "charmander".
INSTANTIATE_TEST_SUITE_P(
    Answers, TeamLoadFailureTest,
    ::testing::Values(MemberFailureCase{"ServerError",
                                        {.status = 500, .body = "{}"},
                                        "Info no disponible.",
                                        "Info no disponible de Charmander: no cuenta.",
                                        "Charmander no cuenta en este juego"},
                      MemberFailureCase{"BrokenBody",
                                        {.body = "{\"name\":"},
                                        "Info no disponible.",
                                        "Info no disponible de Charmander: no cuenta.",
                                        "Charmander no cuenta en este juego"},
                      // Unknown as a Pokémon and as a species.
                      MemberFailureCase{"NotFound",
                                        {.status = 404, .body = "Not Found"},
                                        "No encontrado.",
                                        "No encontrado: charmander.",
                                        "charmander no cuenta en este juego"}),
    [](const ::testing::TestParamInfo<MemberFailureCase>& case_info) {
        // GoogleTest makes this the end of the test's name, so the case names must be unique and
        // hold only letters, digits or underscores.
        return case_info.param.name;
    });

// A name the service knows only as a species stands for its default variety.
TEST_F(TeamLoadTest, ASpeciesNameIsShownAsItsDefaultVariety) {
    // Only the variety's record is served, none under "deoxys" itself. The load must go on from
    // there to the species and then to its default variety.
    serve_member(server(), {"deoxys-normal", 386, {"psychic"}});
    testing::answer_json(
        server(), "/api/v2/pokemon-species/deoxys/",
        {{"varieties",
          json::array({{{"is_default", true}, {"pokemon", {{"name", "deoxys-normal"}}}}})}});
    const auto load = start(team_of({"deoxys"}));
    ASSERT_TRUE(settle(*load));
    ASSERT_EQ(load->shown().page.members.size(), 1u);
    EXPECT_EQ(load->shown().page.members[0].state, TeamMemberModel::State::shown);
    // The page keeps the name the team holds, not "deoxys-normal", so the member can still be
    // matched to its entry in the team.
    EXPECT_EQ(load->shown().page.members[0].pokemon, "deoxys");
    EXPECT_EQ(load->shown().page.members[0].types, (std::vector<std::string>{"psychic"}));
    // Three in all: the record that is not there, the species, and the variety it names.
    EXPECT_EQ(received({record_path("deoxys"), "/api/v2/pokemon-species/deoxys/",
                        record_path("deoxys-normal")}),
              3);
}

using testing::OwnDiskCache;

TEST_F(TeamLoadTest, ATeamWhoseAnswersAreFreshOnDiskAsksNothing) {
    const OwnDiskCache disk_cache;
    // Makes each answer fresh for ten minutes, far longer than the test takes, so the second load
    // may use the copies on disk without asking the server about them.
    server().send_caching_headers("max-age=600");
    Team team = team_of(names_of(SIX));
    choose_moves(team, 3, {"tackle"});
    const auto first = start(team);
    ASSERT_TRUE(settle(*first));
    ASSERT_EQ(first->shown().status, "Equipo: 6 Pokémon");

    // As after the program starts again: nothing in memory, every answer on disk.
    CACHE.clear();
    TEAM_RECORDS.clear();
    // The fixture's store may still hold what the first load brought in, so a new one is needed to
    // show that the answers come from disk.
    AnswerStore fresh_store;
    fresh_store.keep_names_table(names_table());
    // Done after the first load has settled and before the second starts, so any target listed
    // later belongs to the second.
    server().reset_requests();
    const auto second = start(team, &fresh_store);
    ASSERT_TRUE(settle(*second));
    EXPECT_TRUE(server().request_targets().empty());
    // `first` is kept alive for this: the page built from disk must equal the one built from the
    // network in every compared part.
    EXPECT_EQ(second->shown().page, first->shown().page);
    EXPECT_EQ(second->shown().status, "Equipo: 6 Pokémon");
    EXPECT_FALSE(second->shown().offline);
}

TEST_F(TeamLoadTest, AChangeOfTeamAsksOnlyForTheMemberAddedAndDropsTheOneRemoved) {
    Team team = team_of({"bulbasaur", "charmander"});
    choose_moves(team, 0, {"tackle"});
    const auto load = start(team);
    ASSERT_TRUE(settle(*load));
    ASSERT_EQ(received({"/api/v2/move/33/"}), 1);
    // Forgets the first load's requests, so the list checked below holds just what the change of
    // team caused.
    server().reset_requests();
    // Squirtle added, with a move the team has had already.
    add_member(team, "squirtle");
    choose_moves(team, 2, {"tackle"});
    const int published = published_;
    load->set_team(team);
    // Shown at once, published once the change is handled.
    EXPECT_EQ(load->shown().page.members.size(), 3u);
    // set_team() updates what is shown within the call, but the signal comes later from the event
    // loop. A listener must not count on being called before set_team() returns.
    EXPECT_EQ(published_, published);
    ASSERT_TRUE(settle(*load));
    EXPECT_GT(published_, published);
    std::vector<std::string> targets = server().request_targets();
    // Requests may arrive in either order. Sorting puts "/api/..." before "/sprites/...", as in
    // the expected list, where Tackle is absent because it was already had.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{record_path("squirtle"), sprite_path(7)}));
    EXPECT_EQ(load->shown().page.members[2].state, TeamMemberModel::State::shown);
    EXPECT_EQ(load->shown().page.members[2].moves,
              (std::vector<NamedChoice>{{"tackle", "Placaje"}}));

    // A member removed while its answer is awaited: its request is abandoned.
    hold({record_path("pikachu")});
    load->set_team(team_of({"bulbasaur", "charmander", "squirtle", "pikachu"}));
    // The request must have reached the server before the member is removed; otherwise the test
    // would not show that one already under way is abandoned.
    ASSERT_TRUE(receives({record_path("pikachu")}, 1));
    const long abandoned = http_counters().abandoned;
    load->set_team(team_of({"charmander", "squirtle"}));
    // Checked with no event loop in between: the removed member's request must be gone by the time
    // set_team() returns.
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_GT(http_counters().abandoned, abandoned);
    ASSERT_TRUE(settle(*load));
    EXPECT_EQ(load->shown().page.members.size(), 2u);
    EXPECT_EQ(load->shown().status, "Equipo: 2 Pokémon");
    // Bulbasaur had loaded fully, yet leaving the team also takes its record out of the load.
    EXPECT_EQ(load->record("bulbasaur"), nullptr);

    load->set_team(Team{});
    ASSERT_TRUE(settle(*load));
    EXPECT_TRUE(load->shown().page.members.empty());
    EXPECT_EQ(load->shown().status, "Equipo vacío");
}

// The box's labels: a version the names table lacks is asked for, once, and named.
TEST_F(TeamLoadTest, AVersionTheTableLacksIsAskedForItsLabel) {
    testing::answer_json(
        server(), "/api/v2/version/3/",
        {{"names", json::array({{{"name", "Amarillo"}, {"language", {{"name", "es"}}}}})}});
    // Replaces the Red / Blue list from SetUp(), so Yellow is the only game. Its version, number
    // 3, is not among the two in the names table.
    testing::answer_json(
        server(), "/api/v2/version-group/",
        {{"results",
          json::array({{{"name", "yellow"}, {"url", server().url("api/v2/version-group/2/")}}})}});
    testing::answer_json(
        server(), "/api/v2/version-group/2/",
        {{"name", "yellow"},
         {"order", 4},
         {"generation", {{"name", "generation-i"}}},
         {"versions",
          json::array({{{"name", "yellow"}, {"url", server().url("api/v2/version/3/")}}})}});
    json answer = testing::plain_pokemon_answer(server(), "pikachu", 25, {"electric"},
                                                "api/v2/pokemon-species/25/");
    // Written out in full because the move has to be learned in Yellow, the only game served in
    // this test.
    answer["moves"] = json::array(
        {{{"move", {{"name", "tackle"}, {"url", server().url("api/v2/move/33/")}}},
          {"version_group_details", json::array({{{"level_learned_at", 1},
                                                  {"move_learn_method", {{"name", "level-up"}}},
                                                  {"version_group", {{"name", "yellow"}}}}})}}});
    testing::answer_json(server(), record_path("pikachu"), answer);
    const auto load = start(team_of({"pikachu"}));
    ASSERT_TRUE(settle(*load));
    EXPECT_EQ(load->shown().page.games.games, (std::vector<GameOption>{{"yellow", "Amarillo"}}));
    EXPECT_EQ(received({"/api/v2/version/3/"}), 1);
    // Kept for every page after this one.
    EXPECT_TRUE(store_->version_names().contains(server().url("api/v2/version/3/")));
}

TEST_F(TeamLoadTest, StoppingAbandonsEveryRequestAndALaterChangeAsksAgain) {
    // The games are the store's, which outlives the load: had first.
    store_->ask_games();
    // Waiting here keeps the store's own requests out of the count of pending ones, which must be
    // zero as soon as the load stops.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !store_->games_pending(); }, 60'000));
    const std::vector<std::string> paths = {record_path("bulbasaur"), record_path("charmander"),
                                            record_path("squirtle")};
    hold(paths);
    const auto load = start(team_of({"bulbasaur", "charmander", "squirtle"}));
    ASSERT_TRUE(receives(paths, 3));
    load->stop();
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_FALSE(load->running());
    EXPECT_FALSE(load->shown().busy);
    EXPECT_EQ(load->shown().status, "Búsqueda cancelada.");
    EXPECT_FALSE(load->shown().pictures[0].loading);

    // The answers that come later change nothing.
    const int published = published_;
    // Lets the server answer requests that were already abandoned, to see whether a late answer
    // can still reach the load.
    release();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return server().has_answered(record_path("squirtle")); }, 60'000));
    // That the server has answered does not mean the client has handled it. This runs the event
    // loop a little longer, so a stray publication would have time to show.
    QTest::qWait(100);
    EXPECT_EQ(published_, published);

    // Any change sets a stopped load going again, and here it is the variant. No record had
    // arrived before the stop, so all three are asked for anew.
    load->set_variant(SpanishVariant::latin_america);
    ASSERT_TRUE(settle(*load));
    EXPECT_EQ(load->shown().status, "Equipo: 3 Pokémon");
    EXPECT_EQ(load->shown().page.members[2].state, TeamMemberModel::State::shown);
    // Three requests from before the stop and three after it.
    EXPECT_EQ(received(paths), 6);
}

TEST_F(TeamLoadTest, SavedAnswersStandingInForTheNetworkAreSaid) {
    const OwnDiskCache disk_cache;
    const Team team = team_of({"pikachu", "mew"});
    {
        // A service of its own, which goes away; its answers must be asked about again.
        FakeServer gone(false);
        // The addresses stay like this after the block ends, so the second load asks a server that
        // no longer exists.
        POKEAPI_BASE_URL = gone.url("api/v2/");
        SPRITE_BASE_URL = gone.url();
        serve_team(gone);
        // With an age of 0 the saved answers are stale at once. The second load must therefore try
        // the network and fail before it falls back on them; fresh ones would be used without a
        // request, and `offline` would stay false.
        gone.send_caching_headers("max-age=0");
        // Declared after the server, so it is destroyed first and does not outlive the server it
        // talks to.
        const auto load = start(team);
        ASSERT_TRUE(settle(*load));
        ASSERT_FALSE(load->shown().offline);
    }
    CACHE.clear();
    TEAM_RECORDS.clear();
    // A new store, together with the cleared caches above, leaves the disk as the only source of
    // answers.
    AnswerStore fresh_store;
    fresh_store.keep_names_table(names_table());
    const auto load = start(team, &fresh_store);
    ASSERT_TRUE(settle(*load));
    EXPECT_TRUE(load->shown().offline);
    EXPECT_EQ(load->shown().status, "Sin conexión: datos guardados");
    ASSERT_EQ(load->shown().page.members.size(), 2u);
    EXPECT_EQ(load->shown().page.members[1].state, TeamMemberModel::State::shown);
    // The sprite comes from the saved answers too, not only the record.
    EXPECT_TRUE(load->shown().pictures[1].picture.has_value());
}

}  // namespace
}  // namespace velmoria
