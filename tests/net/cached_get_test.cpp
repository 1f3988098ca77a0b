// GETs through the disk cache, end to end: libcurl against a local server, the cache in
// a temporary folder. A first answer is kept (or not); a second GET of the same address
// is then answered from disk, revalidated, fetched anew or rescued from a failed
// network, as HTTP's caching rules and the offline fallback say; an answer reached
// through a redirect is kept under the address it belongs to.
#include "compression.h"
#include "fake_server.h"
#include "net/answer_cache.h"
#include "net/http_client.h"
#include "settings.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::Reply;

HeaderList fields(std::initializer_list<std::pair<std::string, std::string>> list) {
    return HeaderList(list);
}

// The request fields that make a GET conditional, as the server received them.
HeaderList conditional_fields(const testing::ReceivedRequest& request) {
    // The loop fixes the order of the result, whatever order the fields arrived in, so a test can
    // compare it with == to an expected list. A request with neither field gives an empty list.
    HeaderList found;
    for (const char* name : {"If-None-Match", "If-Modified-Since"}) {
        if (const auto it = request.headers.find(name); it != request.headers.end()) {
            found.emplace_back(name, it->second);
        }
    }
    return found;
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty cache
// folder of its own. The client learns of the folder through the global ANSWER_CACHE_FOLDER, which
// therefore has to be set before the first GET.
class CachedGetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no GET is made with a
        // folder that could not be created.
        ASSERT_TRUE(dir_.isValid());
        ANSWER_CACHE_FOLDER = dir_.path().toStdString();
    }
    // The global outlives the fixture, and dir_ deletes its folder right after this. Without the
    // reset, a later test in the same process would inherit a path that is gone.
    void TearDown() override { ANSWER_CACHE_FOLDER.clear(); }

    // What is kept on disk for `url` now, read by a cache object of its own.
    std::optional<StoredAnswer> kept(const std::string& url) const {
        // Opened on dir_ rather than through the client, so an answer the client merely held in
        // memory would not count as kept.
        AnswerCache cache(dir_.path());
        return cache.look_up(url);
    }

    // Deletes the folder and what is in it when the fixture is destroyed, which happens after
    // TearDown.
    QTemporaryDir dir_;
};

// ---- The second GET of an address ----

enum class Then {
    answers,  // the server answers the second request with `second`
    is_gone,  // the server has stopped: the connection is refused
    hangs,    // the server never answers: the request times out
};

// One row of the table below. Members with a default may be left out of a row, so a row that says
// nothing of a counter expects it not to move. Designated initializers must follow the order of
// declaration here, so reordering the members breaks the rows.
struct SecondGetCase {
    const char* name;
    Reply first;
    Then then;
    Reply second;
    // The second GET's result: its status and body, or no status for a failure.
    std::optional<long> status;
    // Compared only when `status` is set; a row that expects a failure leaves it out.
    std::string body;
    // Whether the second request reached the server, and its conditional fields.
    bool asked;
    HeaderList conditional;
    // How the second GET was answered from disk.
    long fresh = 0;
    long revalidated = 0;
    long offline = 0;
    // What is kept on disk afterwards: its body (none when nothing), and whether fresh.
    std::optional<std::string> kept_body;
    // Looked up after the second GET, so it shows what that GET did to the entry: a 304 with
    // max-age=600 turns an entry stored with max-age=0 fresh.
    bool kept_fresh = false;
};

// CachedGetTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SecondGetTest : public CachedGetTest, public ::testing::WithParamInterface<SecondGetCase> {};

TEST_P(SecondGetTest, FollowsCachingRules) {
    const SecondGetCase& c = GetParam();
    // Without kept-alive connections, so that the server can stop at once.
    auto server = std::make_unique<FakeServer>(false);
    // Taken while the server exists: the string is still needed for the second GET and for kept()
    // after the server may have been destroyed.
    const std::string url = server->url("api/v2/pokemon/pikachu/");
    server->answer("/api/v2/pokemon/pikachu/", c.first);
    const HttpResponse first = http_get(url, 2);
    // Checks the starting point, so that a failed first GET is not mistaken for wrong caching in
    // the second.
    EXPECT_EQ(first.status, c.first.status);
    EXPECT_EQ(first.body, c.first.body);

    // Forgets the first GET's request, so the count and the fields checked below belong to the
    // second GET alone.
    server->reset_requests();
    if (c.then == Then::answers) {
        server->answer("/api/v2/pokemon/pikachu/", c.second);
    } else if (c.then == Then::hangs) {
        // Takes the place of the first answer for this path. The 30 second delay is far beyond the
        // 1 second time-out of the second GET, so that GET gives up first.
        server->answer("/api/v2/pokemon/pikachu/",
                       Reply{.body = "late", .delay = std::chrono::seconds(30)});
    }
    if (c.then == Then::is_gone) {
        // Destroying the server frees its port, so a new connection is refused. `server` is null
        // from here on, which the reading of the requests below has to allow for.
        server.reset();
    }
    // The counters are running totals that earlier requests have already moved, so only the
    // difference across the second GET says anything.
    const HttpCounters before = http_counters();
    std::optional<HttpResponse> second;
    try {
        second = http_get(url, 1);
    } catch (const HttpError& error) {
        // Rows that expect a failure use is_gone or hangs, so the error must count as the
        // network's. An error of another kind fails here even when the row expects a failure.
        EXPECT_TRUE(error.network_failure()) << error.what();
    }
    const HttpCounters after = http_counters();

    // Fatal, because the lines below read *c.status on the strength of `second` having a value.
    ASSERT_EQ(second.has_value(), c.status.has_value());
    if (second) {
        EXPECT_EQ(second->status, *c.status);
        EXPECT_EQ(second->body, c.body);
    }
    const std::vector<testing::ReceivedRequest> requests =
        server ? server->requests() : std::vector<testing::ReceivedRequest>();
    // A stopped server has no record to read, so the expected count is 0 for is_gone whatever
    // `asked` says. For a running server it is 1 or 0 as the row states.
    EXPECT_EQ(requests.size(), c.asked && server ? 1u : 0u);
    if (!requests.empty()) {
        EXPECT_EQ(conditional_fields(requests[0]), c.conditional);
    }
    // At most one of the three counters moves in a row. When a 200 or an error from the server is
    // passed on, as in StaleChangedIsReplacedByTheNewBody, all three stay put.
    EXPECT_EQ(after.fresh_from_disk - before.fresh_from_disk, c.fresh);
    EXPECT_EQ(after.revalidated_on_disk - before.revalidated_on_disk, c.revalidated);
    // Moves where the entry is stale through max-age=0 alone. With must-revalidate or no-cache the
    // stale entry may not stand in for the server: the GET fails, yet the entry stays on disk.
    EXPECT_EQ(after.stale_while_offline - before.stale_while_offline, c.offline);

    const auto stored = kept(url);
    // Fatal, because *c.kept_body is read below whenever something is stored.
    ASSERT_EQ(stored.has_value(), c.kept_body.has_value());
    if (stored) {
        EXPECT_EQ(stored->body, *c.kept_body);
        EXPECT_EQ(stored->fresh, c.kept_fresh);
    }
}

// The two bodies differ only in "v", so the body received tells whether the stored or the new
// answer was served. These constants are built at start-up in the order they are written, so they
// must stay above the replies and the table that copy them.
const std::string ONE = R"({"name":"pikachu","v":1})";
const std::string TWO = R"({"name":"pikachu","v":2})";
// Expected back character for character in If-Modified-Since, as the server sent it in
// Last-Modified.
const std::string MODIFIED = "Sun, 06 Nov 1994 08:49:37 GMT";

Reply ok(const std::string& body, HeaderList headers) {
    return Reply{.status = 200, .body = body, .headers = std::move(headers)};
}

// The first answer kept stale with its ETag, and the field that asks about it.
const Reply STALE_ONE = ok(ONE, fields({{"Cache-Control", "max-age=0"}, {"ETag", "W/\"1\""}}));
// The weak mark W/ and the quotes are part of the ETag and must come back unchanged.
const HeaderList ASKING_ABOUT_ONE = fields({{"If-None-Match", "W/\"1\""}});

// Take StaleIsRevalidatedAndNotModifiedServesIt: max-age=0 makes the first answer stale at once,
// so the second GET sends If-None-Match with W/"1". The 304 has no body, so the caller gets status
// 200 and ONE from disk, and the 304's max-age=600 renews the entry. In
// StaleWithDateIsRevalidatedByDate the 304 brings no Cache-Control, so the stored no-cache still
// holds and the entry stays stale. ServerErrorIsNotKept ends with TWO on disk, but not fresh, as
// that answer gives no lifetime.
const SecondGetCase SECOND_GET_CASES[] = {
    {.name = "FreshAnswersWithoutRequest",
     .first = ok(ONE, fields({{"Cache-Control", "public, max-age=86400"}, {"ETag", "W/\"1\""}})),
     .then = Then::answers,
     .second = ok(TWO, {}),
     .status = 200,
     .body = ONE,
     .asked = false,
     .fresh = 1,
     .kept_body = ONE,
     .kept_fresh = true},
    {.name = "StaleIsRevalidatedAndNotModifiedServesIt",
     .first = STALE_ONE,
     .then = Then::answers,
     .second =
         Reply{.status = 304, .headers = {{"Cache-Control", "max-age=600"}, {"ETag", "W/\"1\""}}},
     .status = 200,
     .body = ONE,
     .asked = true,
     .conditional = ASKING_ABOUT_ONE,
     .revalidated = 1,
     .kept_body = ONE,
     .kept_fresh = true},
    {.name = "StaleWithDateIsRevalidatedByDate",
     .first = ok(ONE, fields({{"Cache-Control", "no-cache"}, {"Last-Modified", MODIFIED}})),
     .then = Then::answers,
     .second = Reply{.status = 304},
     .status = 200,
     .body = ONE,
     .asked = true,
     .conditional = fields({{"If-Modified-Since", MODIFIED}}),
     .revalidated = 1,
     .kept_body = ONE,
     .kept_fresh = false},
    {.name = "StaleChangedIsReplacedByTheNewBody",
     .first = STALE_ONE,
     .then = Then::answers,
     .second = ok(TWO, fields({{"Cache-Control", "max-age=600"}, {"ETag", "W/\"2\""}})),
     .status = 200,
     .body = TWO,
     .asked = true,
     .conditional = ASKING_ABOUT_ONE,
     .kept_body = TWO,
     .kept_fresh = true},
    {.name = "NoStoreIsNeverKept",
     .first = ok(ONE, fields({{"Cache-Control", "no-store"}, {"ETag", "W/\"1\""}})),
     .then = Then::answers,
     .second = ok(TWO, fields({{"Cache-Control", "no-store"}})),
     .status = 200,
     .body = TWO,
     .asked = true},
    {.name = "NotFoundIsNotKept",
     .first =
         Reply{.status = 404, .body = "Not Found", .headers = {{"Cache-Control", "max-age=86400"}}},
     .then = Then::answers,
     .second = Reply{.status = 404, .body = "Not Found"},
     .status = 404,
     .body = "Not Found",
     .asked = true},
    {.name = "ServerErrorIsNotKept",
     .first = Reply{.status = 500, .body = "oops", .headers = {{"Cache-Control", "max-age=86400"}}},
     .then = Then::answers,
     .second = ok(TWO, {}),
     .status = 200,
     .body = TWO,
     .asked = true,
     .kept_body = TWO},
    {.name = "ErrorWhileRevalidatingPassesAndKeepsTheStoredAnswer",
     .first = STALE_ONE,
     .then = Then::answers,
     .second = Reply{.status = 503, .body = "busy"},
     .status = 503,
     .body = "busy",
     .asked = true,
     .conditional = ASKING_ABOUT_ONE,
     .kept_body = ONE},
    {.name = "OfflineUsesTheStoredAnswer",
     .first = ok(ONE, fields({{"Cache-Control", "max-age=0"}})),
     .then = Then::is_gone,
     .status = 200,
     .body = ONE,
     .asked = true,
     .offline = 1,
     .kept_body = ONE},
    {.name = "TimeOutUsesTheStoredAnswer",
     .first = STALE_ONE,
     .then = Then::hangs,
     .status = 200,
     .body = ONE,
     .asked = true,
     .conditional = ASKING_ABOUT_ONE,
     .offline = 1,
     .kept_body = ONE},
    {.name = "OfflineRefusesAnAnswerThatMustBeRevalidated",
     .first = ok(ONE, fields({{"Cache-Control", "max-age=0, must-revalidate"}})),
     .then = Then::is_gone,
     .asked = true,
     .kept_body = ONE},
    {.name = "TimeOutRefusesAnAnswerStoredWithNoCache",
     .first = ok(ONE, fields({{"Cache-Control", "no-cache"}, {"ETag", "W/\"1\""}})),
     .then = Then::hangs,
     .asked = true,
     .conditional = ASKING_ABOUT_ONE,
     .kept_body = ONE},
    {.name = "FreshAnswerThatMustBeRevalidatedNeedsNoNetwork",
     .first = ok(ONE, fields({{"Cache-Control", "max-age=600, must-revalidate"}})),
     .then = Then::is_gone,
     .status = 200,
     .body = ONE,
     .asked = false,
     .fresh = 1,
     .kept_body = ONE,
     .kept_fresh = true},
    {.name = "OfflineWithoutStoredAnswerFails",
     .first = Reply{.status = 404, .body = "Not Found"},
     .then = Then::is_gone,
     .asked = true},
    {.name = "FreshNeedsNoNetwork",
     .first = ok(ONE, fields({{"Cache-Control", "max-age=600"}})),
     .then = Then::is_gone,
     .status = 200,
     .body = ONE,
     .asked = false,
     .fresh = 1,
     .kept_body = ONE,
     .kept_fresh = true},
};

// The row's name becomes the end of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SecondGetTest, ::testing::ValuesIn(SECOND_GET_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// ---- What goes to disk, and what doesn't ----

class CachedGetServerTest : public CachedGetTest {
protected:
    // Made without kept-alive connections, as in SecondGetTest. As a member of the derived class
    // it is destroyed before dir_, so the server stops before the cache folder is deleted.
    FakeServer server_{false};
};

TEST_F(CachedGetServerTest, BypassNeitherReadsNorKeeps) {
    const std::string url = server_.url("velmora/version.txt");
    server_.answer("/velmora/version.txt", ok("3.3", fields({{"Cache-Control", "max-age=600"}})));
    http_get(url, 2, DiskCache::bypass);
    EXPECT_FALSE(kept(url));
    // The same answer is kept this time, which shows that it was the bypass, not the answer's own
    // fields, that left the disk empty before.
    http_get(url, 2);
    ASSERT_TRUE(kept(url));
    http_get(url, 2, DiskCache::bypass);
    // One request for each GET: the first bypass, the GET that filled the cache, and the second
    // bypass although the entry is good for 600 seconds.
    EXPECT_EQ(server_.requests().size(), 3u)
        << "a bypassing GET asks even with a fresh answer kept";
}

TEST_F(CachedGetServerTest, CompressedAnswerIsKeptDecoded) {
    const std::string url = server_.url("api/v2/pokemon-species/25/");
    server_.answer(
        "/api/v2/pokemon-species/25/",
        Reply{.body = testing::gzip(ONE),
              .headers = {{"Content-Encoding", "gzip"}, {"Cache-Control", "max-age=600"}}});
    // The first GET decodes the gzip body from the network; the same call below must give the same
    // text from disk. A body kept compressed, or decoded a second time on the way out, would
    // differ from ONE.
    EXPECT_EQ(http_get(url, 2).body, ONE);
    const auto stored = kept(url);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, ONE);
    EXPECT_EQ(http_get(url, 2).body, ONE);
    // Still one request, so the second body did come from disk.
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(CachedGetServerTest, RedirectedAnswerIsKeptUnderTheAddressAsked) {
    const std::string url = server_.url("sprites/25.png");
    server_.answer("/sprites/25.png",
                   Reply{.status = 301, .headers = {{"Location", "/raw/25.png"}}});
    server_.answer("/raw/25.png", ok("png bytes", fields({{"Cache-Control", "max-age=300"}})));
    EXPECT_EQ(http_get(url, 2).body, "png bytes");
    EXPECT_EQ(http_get(url, 2).body, "png bytes");
    // Both targets come from the first GET. The second finds the fresh answer under
    // /sprites/25.png and asks neither the redirect nor /raw/25.png; without the entry there would
    // be four targets.
    EXPECT_EQ(server_.request_targets(),
              (std::vector<std::string>{"/sprites/25.png", "/raw/25.png"}));
}

TEST_F(CachedGetServerTest, NotModifiedWithNothingStoredIsAFailure) {
    // As a proxy may answer a plain GET: there is no stored answer it could confirm.
    const std::string url = server_.url("api/v2/pokemon/ditto/");
    server_.answer("/api/v2/pokemon/ditto/",
                   Reply{.status = 304, .headers = {{"Cache-Control", "max-age=600"}}});
    // The client must refuse the 304 in both modes. The max-age=600 it carries must not lead to an
    // entry without a body being stored.
    for (const DiskCache disk_cache : {DiskCache::use, DiskCache::bypass}) {
        try {
            const HttpResponse response = http_get(url, 2, disk_cache);
            // Not fatal, so the loop still tries the other mode; FAIL() would leave the test here.
            ADD_FAILURE() << "answered with status " << response.status;
        } catch (const HttpError& error) {
            // The server did answer, so this must not pass for being offline.
            EXPECT_FALSE(error.network_failure()) << error.what();
        }
    }
    EXPECT_EQ(server_.requests().size(), 2u);
    EXPECT_FALSE(kept(url));
}

TEST_F(CachedGetServerTest, AnswerWeRefuseDoesNotFallBackToTheStoredOne) {
    const std::string url = server_.url("api/v2/ability/9/");
    // Stale at once but without must-revalidate: the kind of entry that OfflineUsesTheStoredAnswer
    // serves when the network fails. What keeps it from being served below is the kind of failure
    // alone.
    server_.answer("/api/v2/ability/9/", ok(ONE, fields({{"Cache-Control", "max-age=0"}})));
    http_get(url, 2);
    server_.answer("/api/v2/ability/9/",
                   Reply{.status = 302, .headers = {{"Location", "ftp://127.0.0.1/x"}}});
    try {
        http_get(url, 2);
        FAIL()
            << "a redirect to another scheme is a failure, not a reason to use the stored answer";
    } catch (const HttpError& error) {
        EXPECT_FALSE(error.network_failure());
    }
    // The refused redirect must leave the older entry as it was, neither dropped nor replaced.
    ASSERT_TRUE(kept(url));
    EXPECT_EQ(kept(url)->body, ONE);
}

TEST_F(CachedGetServerTest, DamagedEntryIsFetchedAgain) {
    const std::string url = server_.url("api/v2/evolution-chain/10/");
    server_.answer("/api/v2/evolution-chain/10/",
                   ok(ONE, fields({{"Cache-Control", "max-age=600"}, {"ETag", "W/\"1\""}})));
    http_get(url, 2);
    // The cache's files end in .d and may lie in subfolders, hence the recursive search. One
    // address has been fetched into this folder, so the first match is the entry to damage.
    QDirIterator it(dir_.path(), {QStringLiteral("*.d")}, QDir::Files,
                    QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    QFile file(it.next());
    ASSERT_TRUE(file.resize(file.size() - 5));  // cut short, as by a full disk

    const HttpResponse again = http_get(url, 2);
    EXPECT_EQ(again.body, ONE);
    const auto requests = server_.requests();
    // The entry was stored for 600 seconds, so had the damage gone unnoticed, the count would
    // still be 1.
    ASSERT_EQ(requests.size(), 2u);
    // The damaged entry's ETag must not be sent: a 304 in reply would confirm a body that can no
    // longer be read.
    EXPECT_TRUE(conditional_fields(requests[1]).empty()) << "nothing usable was stored";
    // The second answer has replaced the damaged entry with one that can be read again.
    ASSERT_TRUE(kept(url));
    EXPECT_EQ(kept(url)->body, ONE);
}

TEST_F(CachedGetServerTest, FolderThatCantBeMadeMeansNoCache) {
    // An ordinary file stands where a parent folder is needed, so creating the folder fails
    // whatever rights the test runs with, which a read-only folder would not ensure.
    QFile blocker(dir_.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Overrides what SetUp set; the client reads this path at the GETs below, and TearDown clears
    // it.
    ANSWER_CACHE_FOLDER = (blocker.fileName() + QStringLiteral("/velmoria")).toStdString();
    const std::string url = server_.url("api/v2/pokemon/25/encounters");
    server_.answer("/api/v2/pokemon/25/encounters",
                   ok("[]", fields({{"Cache-Control", "max-age=600"}})));
    EXPECT_EQ(http_get(url, 2).body, "[]");
    EXPECT_EQ(http_get(url, 2).body, "[]");
    // Both GETs succeed, and both reach the server although max-age=600 would have let a working
    // cache answer the second.
    EXPECT_EQ(server_.requests().size(), 2u);
}

// ---- Redirects: under which address an answer is kept ----

struct RedirectCase {
    const char* name;
    // Hop i is served at /hop<i>, so the address asked for is /hop0 and the list must not be
    // empty.
    std::vector<int> hops;  // the redirect statuses on the way, in order
    // Kept under the address asked, as the answer a permanent redirect leads to; else
    // under the address that answered, as it is only for now.
    bool kept_under_asked;
};

class RedirectKeyTest : public CachedGetServerTest,
                        public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectKeyTest, KeepsTheAnswerUnderTheAddressItBelongsTo) {
    const std::vector<int>& hops = GetParam().hops;
    // Links the hops into a chain that ends at /raw. For {301, 308}, /hop0 answers 301 to /hop1,
    // and /hop1 answers 308 to /raw.
    for (std::size_t i = 0; i < hops.size(); ++i) {
        const std::string next = i + 1 < hops.size() ? "/hop" + std::to_string(i + 1) : "/raw";
        server_.answer("/hop" + std::to_string(i),
                       Reply{.status = hops[i], .headers = {{"Location", next}}});
    }
    // The max-age=0 forces the second GET onto the network, and the ETag gives it something to ask
    // about. With a fresh answer there would be no second round of requests to look at.
    server_.answer("/raw",
                   ok("png bytes", fields({{"Cache-Control", "max-age=0"}, {"ETag", "W/\"p\""}})));
    const std::string asked = server_.url("hop0");
    EXPECT_EQ(http_get(asked, 2).body, "png bytes");
    EXPECT_EQ(kept(asked).has_value(), GetParam().kept_under_asked);
    // With the line above: the answer is under exactly one of the two addresses, never both or
    // neither.
    EXPECT_EQ(kept(server_.url("raw")).has_value(), !GetParam().kept_under_asked);

    // Asked again, the first hop hears the answer's validators only when the answer is
    // kept under its address.
    server_.reset_requests();
    EXPECT_EQ(http_get(asked, 2).body, "png bytes");
    const auto requests = server_.requests();
    // The whole chain is walked again, each hop and then /raw, so two hops make three requests.
    ASSERT_EQ(requests.size(), hops.size() + 1);
    EXPECT_EQ(requests.front().path, "/hop0");
    // Only the first hop is checked; the test says nothing about the conditional fields of later
    // requests.
    EXPECT_EQ(conditional_fields(requests.front()).empty(), !GetParam().kept_under_asked);
}

// One temporary hop is enough to keep the answer from the address asked, wherever it stands: {301,
// 302} and {307, 301} both expect false.
const RedirectCase REDIRECT_CASES[] = {
    {"MovedPermanently", {301}, true},
    {"PermanentRedirect", {308}, true},
    {"TwoPermanentHops", {301, 308}, true},
    {"Found", {302}, false},
    {"SeeOther", {303}, false},
    {"TemporaryRedirect", {307}, false},
    {"PermanentThenTemporary", {301, 302}, false},
    {"TemporaryThenPermanent", {307, 301}, false},
};

INSTANTIATE_TEST_SUITE_P(Redirects, RedirectKeyTest, ::testing::ValuesIn(REDIRECT_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// ---- Which failures count as the network's ----

struct FailureCase {
    const char* name;
    // Sets the server up and gives the address to GET.
    std::string (*address)(FakeServer& server);
    // What network_failure() must return. It decides whether a stored answer may stand in, so a
    // refusal by the client itself has to give false.
    bool network;
};

// Needs no cache folder, since its GET bypasses the disk.
class FailureKindTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureKindTest, OnlyNetworkFailuresCountAsOffline) {
    FakeServer server(false);
    const std::string url = GetParam().address(server);
    try {
        // The bypass leaves the failure itself as the only outcome, with no stored answer to hide
        // it. The 1 second time-out also keeps the NoAnswer case short.
        http_get(url, 1, DiskCache::bypass);
        FAIL() << "no failure";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.network_failure(), GetParam().network) << error.what();
    }
}

// The lambdas capture nothing, as they must to convert to the plain function pointer `address`. In
// Refused, a second server is destroyed on return, so the address handed back names a port that
// was just closed. UnknownHost uses the reserved .invalid domain, which is guaranteed not to
// exist. The last three fail by the client's own rules on scheme, size and address form, so they
// are not the network's.
const FailureCase FAILURE_CASES[] = {
    {"Refused",
     [](FakeServer&) {
         FakeServer gone(false);
         return gone.url("x");
     },
     true},
    {"NoAnswer",
     [](FakeServer& server) {
         server.answer("/hang", Reply{.body = "late", .delay = std::chrono::seconds(30)});
         return server.url("hang");
     },
     true},
    {"UnknownHost", [](FakeServer&) { return std::string("http://no-such-host.invalid/"); }, true},
    {"RedirectToAnotherScheme",
     [](FakeServer& server) {
         server.answer("/away",
                       Reply{.status = 301, .headers = {{"Location", "ftp://127.0.0.1/"}}});
         return server.url("away");
     },
     false},
    {"BodyOverTheCap",
     [](FakeServer& server) {
         // Small on the wire, 64 MiB once decoded: over the cap at once.
         server.answer("/big", Reply{.body = testing::gzip(std::string(1 << 20, '0'), 64),
                                     .headers = {{"Content-Encoding", "gzip"}}});
         return server.url("big");
     },
     false},
    {"BadAddress", [](FakeServer&) { return std::string("not an address"); }, false},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailureKindTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace velmoria
