// The name list: the cache file used as it stands when usable, else fetched from the
// service, sorted by code point and written in its exact format.
#include "service/pokemon_list.h"

#include "fake_server.h"
#include "server_test.h"
#include "settings.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::read_file;
using testing::Reply;
using testing::TempWorkingDir;
using testing::write_file;

// The path alone is what the fake server answers to; the target with its query is what the
// requests are compared with, so the limit and the offset are checked too.
const std::string LISTING_PATH = "/api/v2/pokemon";
const std::string LISTING_TARGET = "/api/v2/pokemon?limit=1500&offset=0";
const std::string LISTING = R"({"count":4,"next":null,"results":[
    {"name":"porygon2","url":"u"},{"name":"porygon-z","url":"u"},
    {"name":"flabébé","url":"u"},{"name":"abra","url":"u"}]})";
// By code point "-" (0x2D) comes before "2" (0x32), so "porygon-z" stands before "porygon2",
// unlike in many alphabetical orders.
const std::vector<std::string> SORTED = {"abra", "flabébé", "porygon-z", "porygon2"};
const std::string SORTED_FILE =
    "[\n  \"abra\",\n  \"flabébé\",\n  \"porygon-z\",\n  \"porygon2\"\n]";

// The names of the entries in `directory`, sorted.
std::vector<std::string> entries_of(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, no file of the process can grow past `bytes`: a write beyond fails as
// on a full disk (with SIGXFSZ ignored, which would otherwise end the process).
class FileSizeLimit {
public:
    // The signal is ignored before the limit is set, so no write can meet the limit while the
    // signal would still end the process. The hard limit stays as it was, because an unprivileged
    // process that lowered it could not raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limited{.rlim_cur = bytes, .rlim_max = previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in the opposite order: the limit is lifted first, while the signal is still ignored.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    // A copy would restore the old limit when it was destroyed, while the original was still meant
    // to hold it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

class PokemonListTest : public testing::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The server has to be up before its address can be asked for. Setting the address for
        // each test also undoes what service_unreachable did in an earlier one.
        POKEAPI_BASE_URL = server().url("api/v2/");
    }
    static void serve_listing(const std::string& body = LISTING, int status = 200) {
        server().answer(LISTING_PATH, Reply{.status = status, .body = body});
    }
    // Port 1 of the local machine, where normally nothing listens, so the connection is refused
    // without leaving the machine.
    static void service_unreachable() { POKEAPI_BASE_URL = "http://127.0.0.1:1/api/v2/"; }

    // The cache file has a relative name, so each test reads and writes it in a directory of its
    // own.
    TempWorkingDir cwd_;
};

TEST_F(PokemonListTest, FetchesSortsAndWritesTheFileWhenThereIsNone) {
    serve_listing();
    EXPECT_EQ(fetch_pokemon_list(), SORTED);
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{LISTING_TARGET});
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), SORTED_FILE);
    // Nothing else is left behind, such as the temporary file it was written through.
    EXPECT_EQ(entries_of(cwd_.path()),
              std::vector<std::string>{std::string(POKEMON_LIST_CACHE_FILE)});
}

TEST_F(PokemonListTest, WrittenFileHasTheUsualPermissions) {
    serve_listing();
    fetch_pokemon_list();
    // The mask can only be read by setting another, so it is put back at once. With the common
    // mask 022 the file should have 0644, not the 0600 that temporary files are often created
    // with.
    const mode_t mask = umask(0);
    umask(mask);
    const auto permissions = std::filesystem::status(POKEMON_LIST_CACHE_FILE).permissions();
    EXPECT_EQ(static_cast<mode_t>(permissions), 0666 & ~mask);
}

TEST_F(PokemonListTest, WriteCutShortLeavesTheOldFileWhole) {
    // An empty array counts as unusable, so the list is fetched and a write is tried, yet these
    // two bytes can still be recognised afterwards.
    write_file(POKEMON_LIST_CACHE_FILE, "[]");
    serve_listing();
    std::vector<std::string> names;
    {
        // Half the size lets the write begin but not end. The limit holds for the whole process,
        // so the block keeps it to the fetch alone and the checks run without it.
        const FileSizeLimit limit(SORTED_FILE.size() / 2);
        names = fetch_pokemon_list();
    }
    EXPECT_EQ(names, SORTED);
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), "[]");
    EXPECT_EQ(entries_of(cwd_.path()),
              std::vector<std::string>{std::string(POKEMON_LIST_CACHE_FILE)});
}

TEST_F(PokemonListTest, WriteCutShortCreatesNoFile) {
    serve_listing();
    {
        const FileSizeLimit limit(SORTED_FILE.size() / 2);
        EXPECT_EQ(fetch_pokemon_list(), SORTED);
    }
    EXPECT_TRUE(entries_of(cwd_.path()).empty());
}

// The names are out of order in the file and come back that way, so sorting belongs to fetching
// only. With the service unreachable, the result can have come from nowhere else.
TEST_F(PokemonListTest, UsableFileIsUsedInFileOrderWithoutRequest) {
    write_file(POKEMON_LIST_CACHE_FILE, "[\"zubat\", \"abra\"]");
    service_unreachable();
    EXPECT_EQ(fetch_pokemon_list(), (std::vector<std::string>{"zubat", "abra"}));
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), "[\"zubat\", \"abra\"]");
}

TEST_F(PokemonListTest, SecondCallUsesTheFileWrittenByTheFirst) {
    serve_listing();
    fetch_pokemon_list();
    EXPECT_EQ(fetch_pokemon_list(), SORTED);
    EXPECT_EQ(server().requests().size(), 1u);
}

// Each content is tried twice, with the service answering and with it unreachable: the file is
// replaced only when there is something to replace it with.
class UnusableFileTest : public PokemonListTest,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(UnusableFileTest, IsReplacedByTheFetchedList) {
    write_file(POKEMON_LIST_CACHE_FILE, GetParam());
    serve_listing();
    EXPECT_EQ(fetch_pokemon_list(), SORTED);
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), SORTED_FILE);
}

TEST_P(UnusableFileTest, StaysAsItWasWhenTheServiceIsUnreachable) {
    write_file(POKEMON_LIST_CACHE_FILE, GetParam());
    service_unreachable();
    EXPECT_TRUE(fetch_pokemon_list().empty());
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), GetParam());
}

// A list must hold at least one name and nothing but names in valid UTF-8, so a single null or
// number spoils all of it. The byte order mark is refused too, and the 10000 open brackets would
// exhaust the stack of a parser that recursed without a limit.
INSTANTIATE_TEST_SUITE_P(Contents, UnusableFileTest,
                         ::testing::Values("[]", "", "not json", "\xEF\xBB\xBF[\"abra\"]", "{}",
                                           "null", "0", "false", "\"\"", "{\"a\": 1}", "42",
                                           "[1, 2]", "[\"abra\", null]", "[\"ab\xFF\"]",
                                           "[\"abra\"", std::string(10000, '[')));

TEST_F(PokemonListTest, NoFileAndNoServiceGivesEmptyListAndNoFile) {
    service_unreachable();
    EXPECT_TRUE(fetch_pokemon_list().empty());
    EXPECT_FALSE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
}

TEST_F(PokemonListTest, FailedFetchesWriteNothing) {
    // The first two carry a good body, so only the status can rule them out; the others have
    // status 200 and a body that is not a list of named entries.
    const std::vector<std::pair<int, std::string>> answers = {
        {500, LISTING},
        {404, LISTING},
        {200, "<html>"},
        {200, R"({"count":1})"},
        {200, R"({"results":[{"url":"u"}]})"},
        {200, R"({"results":[{"name":7}]})"},
        {200, R"({"results":{"name":"abra"}})"}};
    for (const auto& [status, body] : answers) {
        serve_listing(body, status);
        EXPECT_TRUE(fetch_pokemon_list().empty()) << status << " " << body;
        EXPECT_FALSE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE)) << body;
    }
}

TEST_F(PokemonListTest, EmptyResultsWriteAnEmptyArray) {
    // An empty list is a valid answer, unlike the failures above, and so it is written. As "[]" is
    // unusable when read, the next call will ask the service again.
    serve_listing(R"({"results":[]})");
    EXPECT_TRUE(fetch_pokemon_list().empty());
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), "[]");
}

TEST_F(PokemonListTest, UnwritableDirectoryStillGivesTheList) {
    serve_listing();
    // Root writes through permission bits, so as root use a directory no one can
    // create files in.
    std::filesystem::path unwritable = cwd_.path() / "locked";
    if (geteuid() == 0) {
        unwritable = "/proc";
    } else {
        // Read and execute permission let the process enter the directory and look into it, but
        // without write permission it can't create the file or a temporary one.
        std::filesystem::create_directory(unwritable);
        std::filesystem::permissions(
            unwritable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    std::filesystem::current_path(unwritable);
    EXPECT_EQ(fetch_pokemon_list(), SORTED);
    EXPECT_FALSE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
}

TEST_F(PokemonListTest, HugeFileIsUnusableAndReplaced) {
    std::string huge = "[";
    // Grows just past the limit. The last name below has no comma after it, so the text is valid
    // JSON and its size is the only thing against it.
    while (huge.size() <= MAX_NAME_CACHE_BYTES) {
        huge += "\"pokemon-with-a-long-made-up-name\",";
    }
    huge += "\"abra\"]";
    write_file(POKEMON_LIST_CACHE_FILE, huge);
    serve_listing();
    EXPECT_EQ(fetch_pokemon_list(), SORTED);
    EXPECT_EQ(read_file(POKEMON_LIST_CACHE_FILE), SORTED_FILE);
}

TEST_F(PokemonListTest, DirectoryNamedLikeTheFileIsLeftAlone) {
    // The name is taken by something that can be neither read as a file nor replaced by one; the
    // fetched list must come back all the same.
    std::filesystem::create_directory(POKEMON_LIST_CACHE_FILE);
    serve_listing();
    EXPECT_EQ(fetch_pokemon_list(), SORTED);
    EXPECT_TRUE(std::filesystem::is_directory(POKEMON_LIST_CACHE_FILE));
}

TEST(NameCacheFormat, WritesTheExactBytes) {
    EXPECT_EQ(format_name_cache({}), "[]");
    EXPECT_EQ(format_name_cache({"abra"}), "[\n  \"abra\"\n]");
    EXPECT_EQ(format_name_cache({"a\"b", "c\\d", "e\nf", "g\x01h", "ñandú", "/x", "\x7F"}),
              "[\n  \"a\\\"b\",\n  \"c\\\\d\",\n  \"e\\nf\",\n  \"g\\u0001h\",\n  \"ñandú\",\n"
              "  \"/x\",\n  \"\x7F\"\n]");
}

TEST(NameCacheFormat, ReadsBackWhatItWrites) {
    const std::vector<std::string> names = {"a\"b", "ñandú", "mr-mime", "e\tf"};
    // Covers names that are escaped in the file, such as the one with a tab, and must come back as
    // they were, in the same order.
    EXPECT_EQ(parse_name_cache(format_name_cache(names)), names);
}

}  // namespace
}  // namespace velmoria
