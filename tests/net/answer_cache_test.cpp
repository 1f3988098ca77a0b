// The disk cache on its own, in a temporary folder: which answers it keeps and for how
// long, the validators it gives, the 304 refresh, damaged entries, folders it can't
// use or that are emptied under it, a full disk, eviction when full, and two caches
// sharing one folder.
#include "net/answer_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace velmoria {
namespace {

// The name ends in .test, a domain reserved for testing. The cache only uses it as a key, and
// nothing here goes over the network.
const std::string URL = "https://pokeapi.test/api/v2/pokemon/pikachu/";
const std::string BODY = R"({"name":"pikachu","id":25})";

// Gives each test a temporary folder of its own, so entries can't leak from one test into another.
// The folder outlives the cache objects, which are local to the test bodies.
class AnswerCacheTest : public ::testing::Test {
protected:
    // A subfolder that the fixture doesn't create, so the cache has to make it itself.
    QString folder() const { return dir_.path() + QStringLiteral("/cache"); }

    // The entry files the cache holds, wherever QNetworkDiskCache puts them.
    QStringList entry_files() const {
        // Searched afresh at each call, through all subfolders, so tests can compare the files on
        // disk before and after a step. A folder that doesn't exist gives an empty list.
        QStringList files;
        QDirIterator it(folder(), {QStringLiteral("*.d")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
        return files;
    }

    QTemporaryDir dir_;
};

// ---- How long an answer stays fresh, and how it is asked about afterwards ----

struct FreshnessCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and made of
    // letters and digits only. The same holds for the other case tables here.
    const char* name;
    HeaderList headers;
    bool fresh;
    // If-None-Match / If-Modified-Since fields for asking about the stored answer.
    HeaderList validators = {};
};

class FreshnessTest : public AnswerCacheTest,
                      public ::testing::WithParamInterface<FreshnessCase> {};

// Stores an answer with the case's header fields and reads it straight back. Staleness must not
// look like absence: a stale answer is still returned, with its body, so that the server can be
// asked whether it still holds.
TEST_P(FreshnessTest, AnswerIsFreshForItsLifetimeOnlyAndKeepsItsValidators) {
    AnswerCache cache(folder());
    cache.store(URL, 200, GetParam().headers, BODY);
    const auto stored = cache.look_up(URL);
    ASSERT_TRUE(stored) << "an answer with status 200 is kept, fresh or not";
    // Lifetime minus age decides. With max-age=600, an Age of 100 leaves 500 seconds and the
    // answer is fresh, while an Age of 700 is past the end. Without max-age, Expires minus Date
    // counts: 09:49:37 minus 08:49:37 gives an hour, and 07:49:37 gives a negative lifetime, so
    // stale.
    EXPECT_EQ(stored->fresh, GetParam().fresh);
    // A stored ETag comes back as If-None-Match, with its W/ prefix and quotes untouched, and
    // Last-Modified as If-Modified-Since. The lists are compared in order, so the ETag must come
    // first when both exist. Cases that name no validators expect an empty list.
    EXPECT_EQ(stored->validators, GetParam().validators);
    EXPECT_EQ(stored->body, BODY);
}

// Dates lie far in the past on purpose: Expires counts from the server's own Date, so
// the machine's clock plays no part.
const FreshnessCase FRESHNESS_CASES[] = {
    {"MaxAge", {{"Cache-Control", "max-age=600"}}, true},
    {"ServiceHeaders", {{"Cache-Control", "public, max-age=86400, s-maxage=86400"}}, true},
    {"MaxAgeZero", {{"Cache-Control", "max-age=0"}}, false},
    {"UpperCaseDirective", {{"cache-control", "MAX-AGE=600"}}, true},
    {"QuotedMaxAge", {{"Cache-Control", "max-age=\"600\""}}, true},
    {"UnreadableMaxAge", {{"Cache-Control", "max-age=soon"}}, false},
    {"NegativeMaxAge", {{"Cache-Control", "max-age=-5"}}, false},
    {"FirstMaxAgeCounts", {{"Cache-Control", "max-age=600, max-age=0"}}, true},
    {"HugeMaxAge", {{"Cache-Control", "max-age=999999999999999999999999"}}, true},
    {"MaxAgeOnSecondLine", {{"Cache-Control", "public"}, {"Cache-Control", "max-age=600"}}, true},
    {"NoCacheWins", {{"Cache-Control", "no-cache, max-age=600"}}, false},
    {"AgeWithinLifetime", {{"Cache-Control", "max-age=600"}, {"Age", "100"}}, true},
    {"AgeBeyondLifetime", {{"Cache-Control", "max-age=600"}, {"Age", "700"}}, false},
    {"UnreadableAgeIgnored", {{"Cache-Control", "max-age=600"}, {"Age", "old"}}, true},
    {"NoFreshnessGiven", {{"Content-Type", "application/json"}}, false},
    {"ExpiresAfterDate",
     {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Sun, 06 Nov 1994 09:49:37 GMT"}},
     true},
    {"ExpiresBeforeDate",
     {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Sun, 06 Nov 1994 07:49:37 GMT"}},
     false},
    {"ExpiresUnreadable", {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "0"}}, false},
    {"MaxAgeBeforeExpires",
     {{"Cache-Control", "max-age=0"},
      {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"},
      {"Expires", "Sun, 06 Nov 1994 09:49:37 GMT"}},
     false},
    {"WeakEntityTag",
     {{"Cache-Control", "max-age=0"}, {"ETag", "W/\"1ba1579e\""}},
     false,
     {{"If-None-Match", "W/\"1ba1579e\""}}},
    {"LastModified",
     {{"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}},
     false,
     {{"If-Modified-Since", "Sun, 06 Nov 1994 08:49:37 GMT"}}},
    {"BothValidators",
     {{"etag", "\"abc\""}, {"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}},
     false,
     {{"If-None-Match", "\"abc\""}, {"If-Modified-Since", "Sun, 06 Nov 1994 08:49:37 GMT"}}},
};

INSTANTIATE_TEST_SUITE_P(Lifetimes, FreshnessTest, ::testing::ValuesIn(FRESHNESS_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// ---- Which answers are kept ----

struct StorableCase {
    const char* name;
    long status;
    HeaderList headers;
    // Whether look_up finds the answer afterwards, which is a separate matter from its being
    // fresh.
    bool kept;
};

class StorableTest : public AnswerCacheTest, public ::testing::WithParamInterface<StorableCase> {};

// Checks both the lookup and the disk, since a refused answer must not leave a file behind either.
TEST_P(StorableTest, OnlyStatus200WithoutNoStoreIsKept) {
    AnswerCache cache(folder());
    cache.store(URL, GetParam().status, GetParam().headers, BODY);
    EXPECT_EQ(cache.look_up(URL).has_value(), GetParam().kept);
    EXPECT_EQ(entry_files().size(), GetParam().kept ? 1 : 0);
}

// A long max-age doesn't make an error worth keeping, and a 200 with no header fields is kept
// although it has no lifetime. A 304 is refused here because it carries no body; it goes through
// refresh instead.
const StorableCase STORABLE_CASES[] = {
    {"Ok", 200, {{"Cache-Control", "max-age=600"}}, true},
    {"OkWithoutHeaders", 200, {}, true},
    {"NoStore", 200, {{"Cache-Control", "no-store"}}, false},
    {"NoStoreAmongOthers", 200, {{"Cache-Control", "private, NO-STORE, max-age=600"}}, false},
    {"NotFound", 404, {{"Cache-Control", "max-age=86400"}}, false},
    {"ServerError", 500, {{"Cache-Control", "max-age=86400"}}, false},
    {"Unavailable", 503, {}, false},
    {"PartialContent", 206, {{"Cache-Control", "max-age=600"}}, false},
    {"NotModified", 304, {{"Cache-Control", "max-age=600"}}, false},
    {"Redirect", 301, {{"Cache-Control", "max-age=600"}}, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, StorableTest, ::testing::ValuesIn(STORABLE_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// A 200 with no-store is a newer answer that may not be kept, so the older one goes as well.
// Compare the next test, where an error says nothing about the stored answer and leaves it alone.
TEST_F(AnswerCacheTest, NoStoreRemovesWhatWasStoredBefore) {
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    cache.store(URL, 200, {{"Cache-Control", "no-store"}}, "new");
    EXPECT_FALSE(cache.look_up(URL));
}

TEST_F(AnswerCacheTest, ErrorAnswerLeavesTheStoredOneInPlace) {
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    cache.store(URL, 500, {{"Cache-Control", "max-age=600"}}, "Internal Server Error");
    const auto stored = cache.look_up(URL);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, BODY);
}

TEST_F(AnswerCacheTest, EntriesAreKeptPerAddressAndSurviveReopening) {
    const std::string other = "https://pokeapi.test/api/v2/pokemon/eevee/";
    // All 2000 bytes are zero, so code that treated the body as a C string anywhere on the way
    // would return an empty one.
    const std::string picture(2000, '\0');  // bytes, not text
    {
        AnswerCache cache(folder());
        cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
        cache.store(other, 200, {{"Cache-Control", "max-age=600"}}, picture);
    }
    // The first cache object is gone by now, so these answers can only come from the files.
    AnswerCache reopened(folder());
    ASSERT_TRUE(reopened.look_up(URL));
    ASSERT_TRUE(reopened.look_up(other));
    EXPECT_EQ(reopened.look_up(URL)->body, BODY);
    EXPECT_EQ(reopened.look_up(other)->body, picture);
    EXPECT_FALSE(reopened.look_up("https://pokeapi.test/api/v2/pokemon/mew/"));
}

// ---- Stored header fields ----

TEST_F(AnswerCacheTest, FieldsOfTheTransferAreNotKept) {
    AnswerCache cache(folder());
    // Most of these fields describe one transfer and not the content. Content-Length is the
    // plainest case: it says 8277, while the body stored is 26 bytes long. The cookie is dropped
    // as well.
    cache.store(URL, 200,
                {{"Content-Type", "application/json"},
                 {"Content-Encoding", "gzip"},
                 {"Content-Length", "8277"},
                 {"Transfer-Encoding", "chunked"},
                 {"Connection", "keep-alive"},
                 {"Set-Cookie", "id=1"},
                 {"ETag", "\"abc\""}},
                BODY);
    const auto stored = cache.look_up(URL);
    ASSERT_TRUE(stored);
    // The fields that remain keep their order and their spelling, as the list comparison is exact.
    EXPECT_EQ(stored->headers,
              (HeaderList{{"Content-Type", "application/json"}, {"ETag", "\"abc\""}}));
}

// ---- A 304 refreshes ----

TEST_F(AnswerCacheTest, NotModifiedMakesTheStoredAnswerFreshWithTheNewFields) {
    AnswerCache cache(folder());
    // max-age=0 makes the answer stale from the start, so the test needs no waiting before it can
    // refresh.
    cache.store(URL, 200,
                {{"Content-Type", "application/json"},
                 {"Cache-Control", "max-age=0"},
                 {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"},
                 {"ETag", "\"v1\""}},
                BODY);
    const auto stale = cache.look_up(URL);
    ASSERT_TRUE(stale);
    ASSERT_FALSE(stale->fresh);

    // The caller hands back the answer it looked up along with the fields of the 304. The body
    // comes from the former, as a 304 brings none.
    cache.refresh(URL, *stale,
                  {{"Cache-Control", "max-age=600"},
                   {"Date", "Mon, 07 Nov 1994 08:49:37 GMT"},
                   {"ETag", "\"v1\""},
                   {"Content-Length", "0"}});
    const auto refreshed = cache.look_up(URL);
    ASSERT_TRUE(refreshed);
    EXPECT_TRUE(refreshed->fresh);
    EXPECT_EQ(refreshed->body, BODY);
    // Fields named in the 304 replace the stored ones, and the rest, here Content-Type, stay. Its
    // Content-Length of 0 is left out, as it would contradict the kept body.
    EXPECT_EQ(refreshed->headers, (HeaderList{{"Content-Type", "application/json"},
                                              {"Cache-Control", "max-age=600"},
                                              {"Date", "Mon, 07 Nov 1994 08:49:37 GMT"},
                                              {"ETag", "\"v1\""}}));
}

TEST_F(AnswerCacheTest, NotModifiedWithoutLifetimeLeavesTheAnswerStale) {
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "no-cache"}, {"ETag", "\"v1\""}}, BODY);
    const auto stale = cache.look_up(URL);
    ASSERT_TRUE(stale);
    // This 304 says nothing about caching, so the stored no-cache stays in force and the answer
    // must be checked again next time.
    cache.refresh(URL, *stale, {{"ETag", "\"v1\""}});
    const auto after = cache.look_up(URL);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->fresh);
    EXPECT_EQ(after->body, BODY);
}

// The Age of a stored answer counted its time in caches before it came; once a 304
// confirms it, only the 304's own Age says how old it is now.
struct RefreshAgeCase {
    const char* name;
    HeaderList not_modified;
    // Whether the answer is fresh after the refresh; before it, every case starts out stale.
    bool fresh;
    std::optional<std::string> age;  // the Age field kept, if any
};

class RefreshAgeTest : public AnswerCacheTest,
                       public ::testing::WithParamInterface<RefreshAgeCase> {};

TEST_P(RefreshAgeTest, StoredAgeGivesWayToTheNotModifiedAnswers) {
    AnswerCache cache(folder());
    // An Age of 700 against a lifetime of 600 makes the answer stale on arrival. If that Age
    // outlived the refresh, the answer would stay stale however often the server confirmed it.
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}, {"Age", "700"}, {"ETag", "\"v1\""}},
                BODY);
    const auto stale = cache.look_up(URL);
    ASSERT_TRUE(stale);
    ASSERT_FALSE(stale->fresh);

    cache.refresh(URL, *stale, GetParam().not_modified);
    const auto refreshed = cache.look_up(URL);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->fresh, GetParam().fresh);
    // Collects the Age field and fails if there are two, which could happen if the new field were
    // added without removing the old one.
    std::optional<std::string> age;
    for (const auto& [name, value] : refreshed->headers) {
        if (name == "Age") {
            EXPECT_FALSE(age) << "one Age field at most";
            age = value;
        }
    }
    EXPECT_EQ(age, GetParam().age);
}

// With no Age in the 304 the full 600 seconds count again. An Age of 100 leaves 500 of them, and
// one of 700 makes the answer stale once more. The last case replaces the lifetime with 60 seconds
// and still has to drop the old Age.
const RefreshAgeCase REFRESH_AGE_CASES[] = {
    {"NoAgeInTheAnswer", {{"ETag", "\"v1\""}}, true, std::nullopt},
    {"AgeWithinLifetime", {{"ETag", "\"v1\""}, {"Age", "100"}}, true, "100"},
    {"AgeBeyondLifetime", {{"ETag", "\"v1\""}, {"Age", "700"}}, false, "700"},
    {"NewLifetimeWithoutAge", {{"Cache-Control", "max-age=60"}}, true, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Ages, RefreshAgeTest, ::testing::ValuesIn(REFRESH_AGE_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// ---- Damaged entries ----

struct DamageCase {
    const char* name;
    // Changes the bytes of the one entry file.
    QByteArray (*damage)(QByteArray file);
};

class DamagedEntryTest : public AnswerCacheTest,
                         public ::testing::WithParamInterface<DamageCase> {};

// Damages the single entry file on disk, then expects three things of a new cache: no answer, the
// file removed, and a later store that works as if nothing had been there.
TEST_P(DamagedEntryTest, IsDroppedAndStoredAnew) {
    AnswerCache cache(folder());
    // Long enough for the cases that cut off 1000 bytes or change one near the end to hit the body
    // and not the header fields.
    const std::string body(5000, 'x');
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"v1\""}}, body);
    const QStringList files = entry_files();
    // The case is applied to the first file, so there must be exactly one.
    ASSERT_EQ(files.size(), 1);
    QFile file(files.front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = GetParam().damage(file.readAll());
    file.close();
    // Opened with Truncate, so that a shorter result doesn't keep the old file's tail.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();

    // A fresh cache object, so that nothing remembered from the store answers.
    AnswerCache reopened(folder());
    EXPECT_FALSE(reopened.look_up(URL));
    EXPECT_TRUE(entry_files().isEmpty()) << "the damaged file is removed";

    reopened.store(URL, 200, {{"Cache-Control", "max-age=600"}}, body);
    const auto stored = reopened.look_up(URL);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, body);
}

const DamageCase DAMAGE_CASES[] = {
    {"Empty", [](QByteArray) { return QByteArray(); }},
    {"CutInItsHeader", [](QByteArray file) { return file.left(20); }},
    {"CutInItsBody", [](QByteArray file) { return file.left(file.size() - 1000); }},
    {"OneByteMore", [](QByteArray file) { return file + 'x'; }},
    {"BodyByteChanged",
     [](QByteArray file) {
         // The length stays right and the header is intact, so only a check of the body's content
         // can notice this one.
         file[file.size() - 10] = 'y';
         return file;
     }},
    {"Garbage", [](QByteArray file) { return QByteArray(file.size(), '\x5a'); }},
    {"OtherFormatVersion",
     [](QByteArray file) {
         // Everything else in the file stays valid, so it is the version alone that must make the
         // cache refuse it.
         file[7] = static_cast<char>(file[7] + 1);  // the version follows the magic number
         return file;
     }},
    {"FieldCountHuge",
     [](QByteArray file) {
         // The count of stored header fields comes just before the first field's name
         // and its length.
         const qsizetype name = file.indexOf("Cache-Control");
         // Writes 7f ff ff ff, which is 2147483647, into the four bytes from name - 8 to name - 5.
         // The four after them hold the name's length and stay as they are. A reader that set
         // aside memory for that many fields before checking would run into trouble.
         for (qsizetype i = name - 8; i < name - 4; ++i) {
             file[i] = i == name - 8 ? '\x7f' : '\xff';
         }
         return file;
     }},
    {"HeaderOverwritten",
     [](QByteArray file) {
         // Overwrites the 48 bytes from 12 to 59 and leaves the first 12 as they were, so the
         // damage begins only after the start of the file has been read correctly.
         for (int i = 12; i < 60; ++i) {
             file[i] = '\xff';
         }
         return file;
     }},
};

INSTANTIATE_TEST_SUITE_P(Damage, DamagedEntryTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(AnswerCacheTest, UnreadableEntryCountsAsNoneAndIsReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions don't stop root from reading";
    }
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    ASSERT_EQ(entry_files().size(), 1);
    // Takes away all rights, so the file exists but can't be opened.
    QFile::setPermissions(entry_files().front(), QFileDevice::Permissions());
    AnswerCache reopened(folder());
    EXPECT_FALSE(reopened.look_up(URL));
    // Replacing the entry can still work, because on Unix deleting a file or renaming over it
    // needs rights to the folder and not to the file itself.
    reopened.store(URL, 200, {{"Cache-Control", "max-age=600"}}, "new");
    const auto stored = reopened.look_up(URL);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, "new");
}

// ---- A folder that can't be used ----

struct FolderCase {
    const char* name;
    // The folder to use, made under `scratch`; nothing when the case can't be set up.
    std::optional<QString> (*folder)(const QString& scratch);
};

class UnusableFolderTest : public AnswerCacheTest,
                           public ::testing::WithParamInterface<FolderCase> {};

// An unusable folder turns the cache into one that holds nothing. Callers needn't ask usable()
// first: store, look_up and remove must all simply return.
TEST_P(UnusableFolderTest, MeansNoCacheAndNoComplaint) {
    const std::optional<QString> path = GetParam().folder(dir_.path());
    // No path means that the case can't be arranged for this user, so the test is skipped and not
    // counted as passed.
    if (!path) {
        GTEST_SKIP() << "file permissions don't stop root from writing";
    }
    AnswerCache cache(*path);
    EXPECT_FALSE(cache.usable());
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    EXPECT_FALSE(cache.look_up(URL));
    cache.remove(URL);
}

const FolderCase FOLDER_CASES[] = {
    {"Empty", [](const QString&) { return std::optional(QString()); }},
    {"UnderAFile",
     [](const QString& scratch) {
         // Opening for writing creates the file, which is all that is needed. No folder can be
         // made beneath a plain file.
         QFile file(scratch + QStringLiteral("/plain-file"));
         file.open(QIODevice::WriteOnly);
         return std::optional(file.fileName() + QStringLiteral("/cache"));
     }},
    {"IsAFile",
     [](const QString& scratch) {
         QFile file(scratch + QStringLiteral("/plain-file"));
         file.open(QIODevice::WriteOnly);
         return std::optional(file.fileName());
     }},
    // The kernel's process folders take no new files, whoever asks.
    {"CantBeWritten", [](const QString&) { return std::optional(QStringLiteral("/proc/self")); }},
    {"ReadOnlyFolder",
     [](const QString& scratch) -> std::optional<QString> {
         // Root may write to a folder whatever its permissions say, so the case would prove
         // nothing.
         if (::geteuid() == 0) {
             return std::nullopt;
         }
         const QString path = scratch + QStringLiteral("/read-only");
         QDir().mkpath(path);
         // Read and execute rights let the folder be listed and entered, while creating a file in
         // it fails.
         QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         return path;
     }},
};

INSTANTIATE_TEST_SUITE_P(Folders, UnusableFolderTest, ::testing::ValuesIn(FOLDER_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(AnswerCacheTest, FolderIsCreatedWhenMissing) {
    // Three levels are missing, so creating only the last one would not be enough.
    const QString nested = dir_.path() + QStringLiteral("/a/b/velmoria");
    AnswerCache cache(nested);
    ASSERT_TRUE(cache.usable());
    cache.store(URL, 200, {}, BODY);
    EXPECT_TRUE(cache.look_up(URL));
    EXPECT_TRUE(QDir(nested).exists());
}

// The cache object was set up while the folder existed. Losing it must cost no more than the
// entries: the lookup finds nothing, and the next store builds the folder again.
TEST_F(AnswerCacheTest, FolderDeletedWhileInUseIsMadeAgain) {
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    EXPECT_FALSE(cache.look_up(URL));
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    const auto stored = cache.look_up(URL);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, BODY);
}

// ---- The folder emptied while in use, as by a cache cleaner ----

struct EmptiedCase {
    // The cases remove everything, only the child folder with the entries, or only the others. The
    // cache must recover from each without being constructed anew.
    const char* name;
    // Whether the folder's child `name` (one of QNetworkDiskCache's own) is removed.
    bool (*removes)(const QString& name, bool holds_entries);
};

class EmptiedFolderTest : public AnswerCacheTest,
                          public ::testing::WithParamInterface<EmptiedCase> {};

TEST_P(EmptiedFolderTest, NextAnswersAreKeptAgain) {
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, BODY);
    ASSERT_TRUE(cache.look_up(URL));  // the entry Qt last read, which it remembers
    ASSERT_EQ(entry_files().size(), 1);
    // Takes the first part of the entry's path relative to the cache folder, so a file at a/b/c.d
    // gives "a". This way the test needn't know what Qt calls its folders.
    const QString entries_folder =
        QDir(folder()).relativeFilePath(entry_files().front()).section(u'/', 0, 0);
    QDir top(folder());
    int removed = 0;
    for (const QString& name : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (GetParam().removes(name, name == entries_folder)) {
            ASSERT_TRUE(QDir(top.filePath(name)).removeRecursively());
            ++removed;
        }
    }
    // Guards against an empty test: had no folder matched the case, nothing would have been
    // removed and the checks below would pass for no reason.
    ASSERT_GT(removed, 0);

    // The address stored before, asked for again, and a new one.
    const std::string other = "https://pokeapi.test/api/v2/pokemon/eevee/";
    // The text differs from BODY because in the case that spares the entries the old file is still
    // there. Only new text proves that this store took effect.
    cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, "pikachu again");
    cache.store(other, 200, {{"Cache-Control", "max-age=600"}}, "eevee");
    AnswerCache reopened(folder());  // as after a restart
    const auto stored_other = reopened.look_up(other);
    ASSERT_TRUE(stored_other);
    EXPECT_EQ(stored_other->body, "eevee");
    const auto stored_again = reopened.look_up(URL);
    ASSERT_TRUE(stored_again);
    EXPECT_EQ(stored_again->body, "pikachu again");
}

const EmptiedCase EMPTIED_CASES[] = {
    {"Everything", [](const QString&, bool) { return true; }},
    {"EntriesOnly", [](const QString&, bool holds_entries) { return holds_entries; }},
    {"AllButEntries", [](const QString&, bool holds_entries) { return !holds_entries; }},
};

INSTANTIATE_TEST_SUITE_P(Emptied, EmptiedFolderTest, ::testing::ValuesIn(EMPTIED_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// ---- A full disk ----

// Makes every write of this process past `bytes` into a file fail, as a full disk
// does, until it is destroyed. The signal the kernel sends for it is ignored, so that
// the write only fails.
class FullDisk {
public:
    // The limit applies to the size of any file the whole process writes, so the object should
    // live only around the calls under test.
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered. Lowering the hard one couldn't be undone by a process
        // without special rights, and the destructor would then fail to restore it.
        limited.rlim_cur = bytes;
        // Set before the limit takes effect, because the default action of SIGXFSZ ends the
        // process.
        saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the two steps in reverse: the limit goes up first, and only then may the signal act
    // again.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, saved_handler_);
    }
    // A copy would restore the limits a second time, possibly while the original is still meant to
    // hold them down.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*saved_handler_)(int) = SIG_DFL;
};

struct FullDiskCase {
    const char* name;
    // Stores something new for URL, whose answer is in the cache.
    void (*store_again)(AnswerCache& cache);
};

class FullDiskTest : public AnswerCacheTest, public ::testing::WithParamInterface<FullDiskCase> {};

// A store that fails halfway must cost only the new answer. The old entry has to stay readable,
// which rules out removing or overwriting it before the new one is completely written.
TEST_P(FullDiskTest, KeepsTheStoredAnswer) {
    AnswerCache cache(folder());
    cache.store(URL, 200, {{"Cache-Control", "max-age=0"}, {"ETag", "\"v1\""}}, BODY);
    {
        // The limit is 1024 bytes per file. The first answer was stored before it applied, and the
        // inner scope lifts it again before the lookup.
        const FullDisk full(1024);
        GetParam().store_again(cache);
    }
    const auto stored = cache.look_up(URL);
    ASSERT_TRUE(stored) << "the good entry survives";
    EXPECT_EQ(stored->body, BODY);
    EXPECT_EQ(entry_files().size(), 1) << "nothing half-written is left";
}

const FullDiskCase FULL_DISK_CASES[] = {
    // Small enough to stay in the file's buffer until it is closed.
    {"SmallNewAnswer",
     [](AnswerCache& cache) {
         // The 4000 bytes are past the limit, but the failure may show only when the file is
         // closed, so a cache that checked just its writes would take the entry for good.
         cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, std::string(4000, 'n'));
     }},
    {"LargeNewAnswer",
     [](AnswerCache& cache) {
         // This is 25 times the small answer and more than a buffer of a few kilobytes takes, so
         // writing fails before the file is closed.
         cache.store(URL, 200, {{"Cache-Control", "max-age=600"}}, std::string(100000, 'n'));
     }},
    {"NotModified",
     [](AnswerCache& cache) {
         // The body expected afterwards is BODY whether the refresh goes through or fails; what
         // must not happen is that the entry gets lost or doubled. The ASSERT leaves only this
         // function.
         const auto stale = cache.look_up(URL);
         ASSERT_TRUE(stale);
         cache.refresh(URL, *stale, {{"Cache-Control", "max-age=600"}, {"ETag", "\"v1\""}});
     }},
};

INSTANTIATE_TEST_SUITE_P(FullDisk, FullDiskTest, ::testing::ValuesIn(FULL_DISK_CASES),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// ---- A full cache ----

TEST_F(AnswerCacheTest, FullCacheRemovesTheEntriesStoredFirst) {
    // Twelve bodies of 10240 bytes make 122880, nearly twice the 65536 allowed, so entries must be
    // evicted along the way.
    constexpr qint64 max_bytes = 64 * 1024;
    constexpr int entries = 12;
    const std::string body(10 * 1024, 'p');
    const auto url_of = [](int i) {
        return "https://pokeapi.test/api/v2/pokemon/" + std::to_string(i) + "/";
    };
    AnswerCache cache(folder(), max_bytes);
    for (int i = 0; i < entries; ++i) {
        cache.store(url_of(i), 200, {{"Cache-Control", "max-age=600"}}, body);
        // Entries are told apart by the time their file was made; give each its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Adds up the real file sizes. They may reach 65536 for the limit, 10240 for one more body and
    // 1024 for header fields, 76800 in all. Seven bodies fit into that and eight don't, so at
    // least five of the twelve must have gone.
    qint64 total = 0;
    for (const QString& file : entry_files()) {
        total += QFileInfo(file).size();
    }
    // Eviction runs before each new entry is added, so one entry may stand above it.
    EXPECT_LE(total, max_bytes + static_cast<qint64>(body.size()) + 1024);
    EXPECT_FALSE(cache.look_up(url_of(0))) << "the oldest entry goes first";
    EXPECT_FALSE(cache.look_up(url_of(1)));
    // The last three, entries 9 to 11, must have survived. What became of those in the middle is
    // left open, because it depends on how far each eviction goes.
    for (int i = entries - 3; i < entries; ++i) {
        EXPECT_TRUE(cache.look_up(url_of(i))) << "entry " << i;
    }
}

// ---- Two programs at once ----

TEST_F(AnswerCacheTest, TwoCachesOnOneFolderSeeEachOthersEntries) {
    // Both objects exist before anything is stored, so the second can't have learned of the entry
    // while it was starting up.
    AnswerCache first(folder());
    AnswerCache second(folder());
    first.store(URL, 200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"1\""}}, "one");
    ASSERT_TRUE(second.look_up(URL));
    EXPECT_EQ(second.look_up(URL)->body, "one");
    second.store(URL, 200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"2\""}}, "two");
    // The first cache wrote "one" itself and must not answer from what it remembers of that. Its
    // validators have to be the new ones too, or it would ask the server about the wrong version.
    const auto seen = first.look_up(URL);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->body, "two");
    EXPECT_EQ(seen->validators, (HeaderList{{"If-None-Match", "\"2\""}}));
}

// Two writers store and read the same addresses at once, each with its own cache
// object, as two running programs do. Every answer read must be one that was written,
// whole, with its own header fields: never a mix of two.
TEST_F(AnswerCacheTest, TwoCachesWritingAtOnceNeverMixTheirEntries) {
    constexpr int rounds = 150;
    // With only three addresses for 150 rounds, the two writers keep meeting on the same entries.
    constexpr int addresses = 3;
    // Both threads count here, hence the atomics. The results are judged after the join, outside
    // the threads.
    std::atomic<int> mixed{0};
    std::atomic<int> read{0};
    const auto work = [&](char writer) {
        AnswerCache cache(folder());
        for (int round = 0; round < rounds; ++round) {
            const std::string url =
                "https://pokeapi.test/api/v2/pokemon/" + std::to_string(round % addresses) + "/";
            // The tag names the writer and the round, such as "a12". Serving as the ETag and as
            // the building block of the body, it ties the two together so that a mix can be
            // recognised.
            const std::string tag = std::string(1, writer) + std::to_string(round);
            // The body repeats its tag, and its length varies with it.
            std::string body;
            // In round 12 the tag is repeated 200 + 84 = 284 times, which makes a body of 852
            // bytes.
            for (int i = 0; i < 200 + round * 7; ++i) {
                body += tag;
            }
            cache.store(url, 200, {{"Cache-Control", "max-age=600"}, {"ETag", tag}}, body);
            // The answer may be the other writer's, or there may be none at all; both are allowed.
            // Only an answer whose parts don't belong together counts as an error.
            if (const auto stored = cache.look_up(url)) {
                ++read;
                const std::string& etag = stored->validators.at(0).second;
                // Works the expected size out from the ETag alone: "b12" gives (200 + 12 * 7) * 3
                // = 852. The body must also begin with that tag. A body from another round or
                // writer, or one cut short, fails at least one of these checks.
                if (stored->body.size() % etag.size() != 0 || stored->body.find(etag) != 0 ||
                    stored->body.size() != (200 + std::stoul(etag.substr(1)) * 7) * etag.size()) {
                    ++mixed;
                }
            }
        }
    };
    std::thread a(work, 'a');
    std::thread b(work, 'b');
    a.join();
    b.join();
    EXPECT_EQ(mixed.load(), 0);
    // Without a single successful read the check above would pass with nothing examined.
    EXPECT_GT(read.load(), 0);
}

}  // namespace
}  // namespace velmoria
