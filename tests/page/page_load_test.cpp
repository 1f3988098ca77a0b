// A page's load, with no window: through the real request engine to a local stand-in for
// the service, it publishes each section as its answers come, ends with the page that
// its answers make in one go, shares its requests with another load of the same page,
// asks nothing more once dropped, marks what had not come when stopped, and asks for the
// names of the games that the page's notes name.
#include "page/page_load.h"
#include "../window/service_fixture.h"
#include "net/request.h"
#include "net/request_timeouts.h"
#include "page/answer_store.h"
#include "page/capture_places.h"
#include "server_test.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/evolution_conditions.h"
#include "service/lookup.h"
#include "service/move_details.h"
#include "service/place_names.h"
#include "service/pokemon_record.h"
#include "service/service_names.h"
#include "service/type_members.h"
#include "settings.h"
#include "test_files.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

namespace velmoria {
namespace {

using testing::FakeServer;

class PageLoadTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        CACHE.clear();
        POKEAPI_BASE_URL = server().url("api/v2/");
        SPRITE_BASE_URL = server().url();
        testing::serve_bulbasaur(server());
    }
    void TearDown() override {
        release();
        ServerTest::TearDown();
    }

    // Holds the answers to `paths` until release().
    void hold(const std::vector<std::string>& paths) { server().hold(paths, gate_); }
    void release() { gate_.release(); }

    // A load of `query` whose publications are counted, started.
    std::unique_ptr<PageLoad> start(const QString& query) {
        auto load = std::make_unique<PageLoad>(store_, query, PageChoices{});
        QObject::connect(load.get(), &PageLoad::published, [this] { ++published_; });
        load->start();
        return load;
    }

    static bool settle(const PageLoad& load) {
        return QTest::qWaitFor([&load] { return !load.running(); }, 120'000);
    }

    AnswerStore store_;
    int published_ = 0;

private:
    testing::AnswerGate gate_;
};

TEST_F(PageLoadTest, PublishesEachSectionAsItsAnswersCome) {
    hold({"/api/v2/pokemon-species/1/"});
    const auto load = start("bulbasaur");
    EXPECT_FALSE(load->shown().ready);
    EXPECT_EQ(load->shown().status, "Buscando 'bulbasaur'...");
    EXPECT_TRUE(load->shown().busy);
    // The record and its abilities came; the species waits.
    ASSERT_TRUE(
        QTest::qWaitFor([&load] { return !load->shown().page.abilities.chips.empty(); }, 60'000));
    const Page& early = load->shown().page;
    EXPECT_TRUE(load->shown().ready);
    EXPECT_TRUE(early.head.record);
    EXPECT_EQ(early.stats.rows.size(), 6u);
    EXPECT_FALSE(early.weaknesses.rows.empty());
    EXPECT_FALSE(early.entry.has_value());
    EXPECT_TRUE(early.evolution.stages.empty());
    EXPECT_EQ(load->shown().status, "Buscando 'bulbasaur'...");
    EXPECT_EQ(load->shown().found_name, "bulbasaur");

    const int before = published_;
    release();
    ASSERT_TRUE(settle(*load));
    EXPECT_GT(published_, before);
    const Page& whole = load->shown().page;
    EXPECT_EQ(whole.entry, "\"Lleva una semilla en el lomo.\"");
    EXPECT_EQ(whole.evolution.stages.size(), 3u);
    EXPECT_EQ(whole.capture.lines.size(), 2u);
    EXPECT_EQ(load->shown().status, "Mostrando: Bulbasaur");
    EXPECT_FALSE(load->shown().busy);
    EXPECT_EQ(pending_requests(), 0u);
}

// The page built as the answers came is the page that the same answers make at once,
// each read by the look-ups that wait for their answer.
TEST_F(PageLoadTest, ThePageItEndsWithIsThePageItsAnswersMakeInOneGo) {
    const auto load = start("bulbasaur");
    ASSERT_TRUE(settle(*load));

    PageSources sources;
    sources.record = fetch_pokemon_data("bulbasaur");
    ASSERT_NE(sources.record, nullptr);
    sources.species = fetch_species_info(sources.record->species_url);
    sources.stages = fetch_evolution_chain(*sources.species->chain_url);
    sources.places = fetch_pokemon_location_data(sources.record->id);
    for (const std::string& type : counter_types(*sources.record)) {
        sources.counter_members[type] = fetch_type_data(type);
    }
    sources.names = fetch_names(condition_name_urls(sources.stages));
    sources.names.merge(fetch_names(version_urls(*sources.places)));
    // The capture places under their locations' Spanish names.
    const std::optional<std::vector<ServiceRef>> locations =
        locations_in(answer_or_none(location_listing_url(), LISTING_TIMEOUT_SECONDS));
    ASSERT_TRUE(locations.has_value());
    sources.locations = std::make_shared<const std::vector<ServiceRef>>(*locations);
    for (const std::string& url : place_location_urls(*sources.places, *locations)) {
        const SpanishText name = location_names_in(answer_or_none(url, NAME_TIMEOUT_SECONDS));
        if (!name.spain.empty()) {
            sources.place_names[url] = name;
        }
    }
    ASSERT_EQ(sources.place_names.size(), 1u);
    // The games are not served: the page is shown for the game its learnset gives.
    sources.version_groups = std::make_shared<const std::vector<VersionGroup>>();
    sources.asked_move_tabs[static_cast<std::size_t>(MoveTab::level)] = true;
    for (const std::string& url :
         move_urls(record_moves(sources, SpanishVariant::spain), MoveTab::level)) {
        sources.move_details[url] = fetch_move_details_data(url);
    }
    EXPECT_EQ(load->shown().page, record_page(sources, SpanishVariant::spain));
}

// Two loads of one page at once: each address is asked for once, both pages whole.
TEST_F(PageLoadTest, LoadsOfOnePageShareTheirRequests) {
    const auto first = start("bulbasaur");
    const auto second = start("BULBASAUR");
    ASSERT_TRUE(settle(*first));
    ASSERT_TRUE(settle(*second));
    std::map<std::string, int> asked;
    for (const std::string& target : server().request_targets()) {
        ++asked[target];
    }
    for (const auto& [target, times] : asked) {
        EXPECT_EQ(times, 1) << target;
    }
    EXPECT_EQ(first->shown().page, second->shown().page);
}

// Dropping a load is its cancellation: what it had under way is abandoned.
TEST_F(PageLoadTest, ADroppedLoadLeavesNothingUnderWay) {
    // The games (not served here) are the store's, which outlives the load: asked first.
    store_.ask_games();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !store_.games_pending(); }, 60'000));
    hold({"/api/v2/pokemon-species/1/", "/api/v2/pokemon/1/encounters"});
    auto load = start("bulbasaur");
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const auto requests = server().requests();
            return std::count_if(requests.begin(), requests.end(), [](const auto& request) {
                       return request.path == "/api/v2/pokemon-species/1/" ||
                              request.path == "/api/v2/pokemon/1/encounters";
                   }) == 2;
        },
        60'000));
    const long abandoned = http_counters().abandoned;
    load.reset();
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_GT(http_counters().abandoned, abandoned);
    // The species' answer comes into nothing, and nothing follows from it.
    release();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return server().has_answered("/api/v2/pokemon-species/1/"); }, 60'000));
    QTest::qWait(200);
    const std::vector<std::string> targets = server().request_targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/api/v2/evolution-chain/1/"), 0);
}

// Stopped once its head showed: what came stays, the parts that waited are marked, and
// a later choice asks for what they lack.
TEST_F(PageLoadTest, StoppingMarksThePartsThatWaitedAndAChoiceAsksAgain) {
    hold({"/api/v2/pokemon-species/1/", "/api/v2/pokemon/1/encounters"});
    const auto load = start("bulbasaur");
    ASSERT_TRUE(
        QTest::qWaitFor([&load] { return !load->shown().page.abilities.chips.empty(); }, 60'000));
    load->stop();
    EXPECT_FALSE(load->running());
    EXPECT_EQ(load->shown().status, "Búsqueda cancelada.");
    const std::vector<PagePart>& stopped = load->shown().page.stopped;
    for (const PagePart part : {PagePart::entry, PagePart::evolution, PagePart::capture}) {
        EXPECT_NE(std::find(stopped.begin(), stopped.end(), part), stopped.end())
            << static_cast<int>(part);
    }
    EXPECT_EQ(std::find(stopped.begin(), stopped.end(), PagePart::abilities), stopped.end());

    release();
    load->set_game("");
    ASSERT_TRUE(settle(*load));
    EXPECT_TRUE(load->shown().page.stopped.empty());
    EXPECT_EQ(load->shown().page.entry, "\"Lleva una semilla en el lomo.\"");
    EXPECT_EQ(load->shown().status, "Mostrando: Bulbasaur");
}

// Venusaur's Leaf Stone holds only from Sword / Shield on, and the entry text is Shield's:
// in Red / Blue (Bulbasaur's only game) both name where they come from. The load asks for
// the names of those games' versions, and neither part shows before they are in.
TEST_F(PageLoadTest, AsksForTheVersionNamesOfTheGamesItsNotesNameAndShowsThemNamed) {
    json listing = json::array();
    for (const auto& [id, name, order, generation, versions] :
         {std::tuple{1, "red-blue", 3, "generation-i",
                     std::vector<std::pair<int, std::string>>{{1, "red"}, {2, "blue"}}},
          std::tuple{20, "sword-shield", 20, "generation-viii",
                     std::vector<std::pair<int, std::string>>{{33, "sword"}, {34, "shield"}}}}) {
        const std::string path = "api/v2/version-group/" + std::to_string(id) + "/";
        listing.push_back({{"name", name}, {"url", server().url(path)}});
        json version_list = json::array();
        for (const auto& [version_id, version] : versions) {
            version_list.push_back(
                {{"name", version},
                 {"url", server().url("api/v2/version/" + std::to_string(version_id) + "/")}});
        }
        testing::answer_json(server(), "/" + path,
                             {{"name", name},
                              {"order", order},
                              {"generation", {{"name", generation}}},
                              {"versions", version_list}});
    }
    testing::answer_json(server(), "/api/v2/version-group/", {{"results", listing}});
    for (const auto& [id, spanish] : {std::pair{33, "Espada"}, std::pair{34, "Escudo"}}) {
        testing::answer_json(
            server(), "/api/v2/version/" + std::to_string(id) + "/",
            {{"names", json::array({{{"name", spanish}, {"language", {{"name", "es"}}}}})}});
    }
    testing::answer_json(
        server(), "/api/v2/pokemon-species/1/",
        {{"flavor_text_entries",
          json::array(
              {{{"flavor_text", "Una semilla."},
                {"language", {{"name", "es"}}},
                {"version", {{"name", "shield"}, {"url", server().url("api/v2/version/34/")}}}}})},
         {"evolution_chain", {{"url", server().url("api/v2/evolution-chain/1/")}}}});
    const json leaf_stone = {
        {"item", {{"name", "leaf-stone"}, {"url", server().url("api/v2/item/85/")}}},
        {"trigger", {{"name", "use-item"}}},
        {"version_group", {{"name", "sword-shield"}}}};
    testing::answer_json(
        server(), "/api/v2/evolution-chain/1/",
        {{"chain",
          testing::chain_node(server(), "bulbasaur", 1, json::array(),
                              json::array({testing::chain_node(
                                  server(), "ivysaur", 2, testing::level_details(16),
                                  json::array({testing::chain_node(
                                      server(), "venusaur", 3, json::array({leaf_stone}))}))}))}});
    // The games at hand, as on any page after the first: the entry and the chain are then
    // those of the game shown from the start.
    store_.ask_games();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !store_.games_pending(); }, 60'000));
    const std::vector<std::string> named = {"/api/v2/version/33/", "/api/v2/version/34/"};
    hold(named);
    const auto load = start("bulbasaur");
    // Both names asked for: the chain and the species were taken, and the page shown since
    // was made after asking.
    ASSERT_TRUE(QTest::qWaitFor(
        [this, &named] {
            const std::vector<std::string> targets = server().request_targets();
            return std::all_of(named.begin(), named.end(), [&targets](const std::string& path) {
                return std::find(targets.begin(), targets.end(), path) != targets.end();
            });
        },
        60'000));
    EXPECT_FALSE(load->shown().page.entry.has_value());
    EXPECT_TRUE(load->shown().page.evolution.stages.empty());

    release();
    ASSERT_TRUE(settle(*load));
    const Page& page = load->shown().page;
    EXPECT_EQ(load->shown().game.version_group, "red-blue");
    EXPECT_EQ(page.entry, "\"Una semilla.\" (Escudo)");
    EXPECT_EQ(page.evolution.conditions,
              (std::vector<QString>{"", "Nivel 16", "Piedra Hoja (Espada / Escudo)"}));
    // Kept for the next pages, as the box's labels are.
    EXPECT_TRUE(store_.version_names().contains(server().url("api/v2/version/33/")));
}

}  // namespace
}  // namespace velmoria
