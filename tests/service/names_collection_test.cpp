// The names table's tool: the listings and the listed answers read through the real
// request engine from a local stand-in for the service, and a table refused as a whole
// when any of them fails.
#include "names_collection.h"
#include "server_test.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace velmoria {
namespace {

using json = nlohmann::json;
using testing::Reply;

json names_of_languages(std::initializer_list<std::pair<const char*, const char*>> by_language) {
    // Made an array explicitly: a default json value is null, and a list without pairs must still
    // be written as [].
    json list = json::array();
    for (const auto& [language, name] : by_language) {
        // Pairs are added in the order given and a repeated language is kept, so a test can decide
        // which of two names comes first.
        list.push_back({{"name", name}, {"language", {{"name", language}, {"url", ""}}}});
    }
    return list;
}

class NamesCollectionTest : public testing::ServerTest {
protected:
    // The requests are moved on by an event loop, which needs the application object;
    // another suite of the program may have made one already.
    static void SetUpTestSuite() {
        // The base suite's setup is hidden by this one of the same name, so it has to be called
        // here, as its teardown is below.
        ServerTest::SetUpTestSuite();
        // Qt allows one application object at a time. When another suite's object is found, app_
        // stays null and the teardown leaves that object alone.
        if (QCoreApplication::instance() == nullptr) {
            // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
            // both are static and outlast this function.
            static int argc = 1;
            static char name[] = "service_test";
            static char* argv[] = {name, nullptr};
            app_ = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() {
        delete app_;
        // Deleting a null pointer does nothing, and clearing it afterwards keeps a later teardown
        // from deleting the same object twice.
        app_ = nullptr;
        ServerTest::TearDownTestSuite();
    }

    std::string base() const { return server().url("api/v2/"); }

    // A listing of `kind` naming `listed` (identifier, address), and each answer.
    void serve_kind(const std::string& kind,
                    const std::vector<std::pair<std::string, std::string>>& listed) {
        // Starts as an array so that a kind with nothing listed gives [] and not null.
        json results = json::array();
        for (const auto& [identifier, url] : listed) {
            results.push_back({{"name", identifier}, {"url", url}});
        }
        // The answer is registered under the bare path, although the request for it carries
        // "?limit=100000". A null "next" says that the listing ends on this page.
        server().answer("/api/v2/" + kind + "/", Reply{.body = json{{"count", listed.size()},
                                                                    {"next", nullptr},
                                                                    {"previous", nullptr},
                                                                    {"results", results}}
                                                                   .dump()});
    }

    void serve_answer(const std::string& path, const std::string& identifier, int id,
                      json answer_names) {
        // The names are passed through as given, so an empty array stays an array: an entry
        // without names is a valid answer, unlike one whose "names" field is absent.
        server().answer(path, Reply{.body = json{{"id", id},
                                                 {"name", identifier},
                                                 {"order", 1},
                                                 {"names", std::move(answer_names)}}
                                                .dump()});
    }

    // A small service: two moves (one listed by its path alone, as a listing may give
    // them), and one entry of every other kind.
    void serve_small_service() {
        serve_kind("move",
                   {{"pound", server().url("api/v2/move/1/")}, {"whirlpool", "/api/v2/move/250/"}});
        // French comes first and English third, so a name has to be picked by its language and not
        // by its place in the list.
        serve_answer("/api/v2/move/1/", "pound", 1,
                     names_of_languages({{"fr", "Écras’Face"},
                                         {"es", "Destructor"},
                                         {"en", "Pound"},
                                         {"es-419", "Destructor"}}));
        // Two names carry "es"; the expected entry holds "Torbellino", so the first one counts.
        serve_answer("/api/v2/move/250/", "whirlpool", 250,
                     names_of_languages({{"es", "Torbellino"},
                                         {"es", "Torbellino bis"},
                                         {"es-419", "Remolino"},
                                         {"en", "Whirlpool"}}));
        serve_kind("pokemon-species", {{"pikachu", server().url("api/v2/pokemon-species/25/")}});
        serve_answer("/api/v2/pokemon-species/25/", "pikachu", 25,
                     names_of_languages({{"es", "Pikachu"}, {"en", "Pikachu"}}));
        serve_kind("type", {{"psychic", server().url("api/v2/type/14/")}});
        serve_answer(
            "/api/v2/type/14/", "psychic", 14,
            names_of_languages({{"es", "Psíquico"}, {"es-419", "Psíquico"}, {"en", "Psychic"}}));
        serve_kind("ability", {{"stench", server().url("api/v2/ability/1/")}});
        // No Spanish name at all: the collected entry keeps both Spanish fields empty and does not
        // borrow the English name.
        serve_answer("/api/v2/ability/1/", "stench", 1, names_of_languages({{"en", "Stench"}}));
        serve_kind("version", {{"red", server().url("api/v2/version/1/")}});
        serve_answer("/api/v2/version/1/", "red", 1,
                     names_of_languages({{"es", "Rojo"}, {"en", "Red"}}));
        serve_kind("item", {{"master-ball", server().url("api/v2/item/1/")}});
        serve_answer("/api/v2/item/1/", "master-ball", 1, json::array());
        serve_kind("location", {{"canalave-city", server().url("api/v2/location/1/")}});
        // Japanese is not one of the languages the table keeps, so only the English name is left
        // of this answer.
        serve_answer("/api/v2/location/1/", "canalave-city", 1,
                     names_of_languages({{"ja", "ミオシティ"}, {"en", "Canalave City"}}));
    }

private:
    // Set only when this suite made the application object itself, which makes it the mark of
    // ownership too.
    static inline QCoreApplication* app_ = nullptr;
};

TEST_F(NamesCollectionTest, CollectsEveryListedEntryWithItsNames) {
    serve_small_service();
    const NamesCollection collection = collect_names(base());
    EXPECT_EQ(collection.failures, std::vector<std::string>{});
    // The entries come grouped by kind, in an order that differs from the one in which the
    // listings were set up, and the comparison depends on it. Empty strings stand for names the
    // answer did not have: "pound" has both Spanish names, "pikachu" has no es-419 one.
    const std::vector<TableName> expected = {
        {NameKind::species, 25, "pikachu", "Pikachu", "", "Pikachu"},
        {NameKind::type, 14, "psychic", "Psíquico", "Psíquico", "Psychic"},
        {NameKind::move, 1, "pound", "Destructor", "Destructor", "Pound"},
        {NameKind::move, 250, "whirlpool", "Torbellino", "Remolino", "Whirlpool"},
        {NameKind::ability, 1, "stench", "", "", "Stench"},
        {NameKind::version, 1, "red", "Rojo", "", "Red"},
        {NameKind::item, 1, "master-ball", "", "", ""},
        {NameKind::location, 1, "canalave-city", "", "", "Canalave City"},
    };
    EXPECT_EQ(collection.entries, expected);
    // Each listing asked for whole, on one page.
    const std::vector<std::string> targets = server().request_targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/api/v2/move/?limit=100000"),
              targets.end());
}

TEST_F(NamesCollectionTest, AnyFailureIsReportedWithItsAddress) {
    struct Case {
        const char* label;
        std::string path;
        Reply reply;
    };
    // Each case spoils one path of an otherwise complete service. The bad answers go from failed
    // statuses to bodies that arrive with success but cannot be used: an id of 0 counts as no
    // number, a "next" address means that part of the listing would be left out, and a listing
    // without entries is a failure and not an empty kind.
    const std::vector<Case> cases = {
        {"an answer's server error", "/api/v2/move/250/", Reply{.status = 500, .body = "{}"}},
        {"an answer not found", "/api/v2/type/14/", Reply{.status = 404, .body = "Not Found"}},
        {"an answer that is no JSON", "/api/v2/item/1/", Reply{.body = "<html>"}},
        {"an answer without names", "/api/v2/version/1/",
         Reply{.body = json{{"id", 1}, {"name", "red"}}.dump()}},
        {"an answer without a number", "/api/v2/ability/1/",
         Reply{.body = json{{"id", 0}, {"name", "stench"}, {"names", json::array()}}.dump()}},
        {"a listing's server error", "/api/v2/location/", Reply{.status = 503, .body = ""}},
        {"a listing that goes on over another page", "/api/v2/pokemon-species/",
         Reply{.body = json{{"count", 2},
                            {"next", "http://127.0.0.1/api/v2/pokemon-species/?offset=1"},
                            {"results", json::array({{{"name", "pikachu"},
                                                      {"url", "/api/v2/pokemon-species/25/"}}})}}
                           .dump()}},
        {"an empty listing", "/api/v2/move/",
         Reply{.body = json{{"count", 0}, {"next", nullptr}, {"results", json::array()}}.dump()}},
    };
    for (const Case& c : cases) {
        // The order matters: the reset removes the previous case's bad reply, the small service
        // fills in every path, and the case's reply then replaces the good one on its path. Set
        // earlier, it would be overwritten by the good answer.
        server().reset();
        serve_small_service();
        server().answer(c.path, c.reply);
        const NamesCollection collection = collect_names(base());
        // Exactly one failure: the other entries are still read without complaint, and a failed
        // listing is not reported again for the entries it would have named. The assertion also
        // guards the index below.
        ASSERT_EQ(collection.failures.size(), 1u) << c.label;
        EXPECT_NE(collection.failures[0].find(c.path), std::string::npos)
            << c.label << ": " << collection.failures[0];
    }
}

TEST_F(NamesCollectionTest, AServiceThatDoesNotAnswerFailsEveryListing) {
    // Nothing listens on port 1, a privileged port that no test server is given.
    const NamesCollection collection = collect_names("http://127.0.0.1:1/api/v2/", 5);
    EXPECT_TRUE(collection.entries.empty());
    // One failure for each of the seven kinds. With no listing read, no entry's address is known,
    // so nothing more can be asked for or fail.
    EXPECT_EQ(collection.failures.size(), 7u);
}

}  // namespace
}  // namespace velmoria
