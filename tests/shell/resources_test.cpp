// Where the data folders are found, and how style sheet files are read.
#include "shell/resources.h"

#include "settings.h"
#include "test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace velmoria {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// The expected folder is given as a word because the temporary root is not known until the test
// runs.
struct BaseCase {
    std::string name;
    std::vector<std::string> folders;  // created under the temporary root
    std::string expected;              // "exe", "installed" or "cwd"
};

class ResourceBaseTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(ResourceBaseTest, PicksTheDirectoryHoldingTheDataFolders) {
    const QTemporaryDir temporary;
    const fs::path root = temporary.path().toStdString();
    const fs::path exe_dir = root / "prefix/bin";
    const fs::path cwd = root / "somewhere";
    // Both directories exist in every case, so the outcome depends only on the data folders that
    // the case adds.
    fs::create_directories(exe_dir);
    fs::create_directories(cwd);
    for (const std::string& folder : GetParam().folders) {
        fs::create_directories(root / folder);
    }
    // Any word other than "exe" and "installed" selects the working directory.
    const fs::path expected = GetParam().expected == "exe"         ? exe_dir
                              : GetParam().expected == "installed" ? root / "prefix/share/velmoria"
                                                                   : cwd;
    EXPECT_EQ(resource_base(exe_dir, cwd), expected);
}

// One of the two folders, styles or assets, is enough to choose a place. The executable's
// directory comes first, then share/velmoria beside its bin folder: prefix/bin leads to
// prefix/share/velmoria. That share folder must hold a data folder, its mere existence does not
// count. The working directory is the fallback and is returned whether or not it holds anything.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceBaseTest,
    ::testing::Values(BaseCase{"StylesBesideExecutable", {"prefix/bin/styles"}, "exe"},
                      BaseCase{"AssetsBesideExecutable", {"prefix/bin/assets"}, "exe"},
                      BaseCase{"BesideWinsOverInstalled",
                               {"prefix/bin/styles", "prefix/share/velmoria/styles"},
                               "exe"},
                      BaseCase{"InstalledStyles", {"prefix/share/velmoria/styles"}, "installed"},
                      BaseCase{"InstalledAssets", {"prefix/share/velmoria/assets"}, "installed"},
                      BaseCase{"NothingAnywhere", {}, "cwd"},
                      BaseCase{"EmptyShareFolder", {"prefix/share/velmoria"}, "cwd"},
                      BaseCase{"FolderInWorkingDirOnly", {"somewhere/styles"}, "cwd"}),
    [](const auto& test_case) { return test_case.param.name; });

// Only the ending is compared, because the folder in front depends on where the test program lies
// and is run.
TEST(ResourcePath, IsAbsoluteAndEndsInTheRelativePath) {
    const std::string path = resource_path("styles/light.qss");
    EXPECT_TRUE(fs::path(path).is_absolute());
    EXPECT_TRUE(path.ends_with("/styles/light.qss")) << path;
}

TEST(ResourcePath, DataFilesAreResolvedFromTheFolderAndFileNames) {
    // This call comes before the paths are read. The leading slash in each check shows that a
    // folder was put in front of the relative path.
    resolve_data_files();
    EXPECT_TRUE(LOGO_FILE.ends_with("/assets/Velmora.png")) << LOGO_FILE;
    EXPECT_TRUE(LIGHT_STYLE_FILE.ends_with("/styles/light.qss")) << LIGHT_STYLE_FILE;
    EXPECT_TRUE(DARK_STYLE_FILE.ends_with("/styles/dark.qss")) << DARK_STYLE_FILE;
}

// An empty expected text stands both for an empty file and for one whose bytes are refused.
struct SheetCase {
    std::string name;
    std::string content;
    QString expected;
};

class LoadStylesheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(LoadStylesheetTest, ReadsUtf8TextOrGivesEmpty) {
    const QTemporaryDir dir;
    const std::string sheet = dir.filePath("sheet.qss").toStdString();
    write_file(sheet, GetParam().content);
    EXPECT_EQ(load_stylesheet(sheet), GetParam().expected);
}

// One bad byte empties the whole sheet, with no replacement character put in its place. E9 opens a
// three-byte sequence in UTF-8, but a plain "d" follows; C3 opens a two-byte one, and the file
// ends there. The literal is split after \xE9 because the "d" would otherwise be read as another
// hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(Contents, LoadStylesheetTest,
                         ::testing::Values(SheetCase{"Ascii", "QLabel { color: red; }",
                                                     "QLabel { color: red; }"},
                                           SheetCase{"Utf8", "/* ñ */ QLabel {}",
                                                     QString::fromUtf8("/* ñ */ QLabel {}")},
                                           SheetCase{"Empty", "", ""},
                                           SheetCase{"InvalidUtf8",
                                                     "QLabel { color: r\xE9"
                                                     "d; }",
                                                     ""},
                                           SheetCase{"TruncatedSequence", "QLabel {} \xC3", ""}),
                         [](const auto& test_case) { return test_case.param.name; });

TEST(LoadStylesheet, MissingFileOrDirectoryGivesEmpty) {
    const QTemporaryDir dir;
    EXPECT_TRUE(load_stylesheet(dir.filePath("missing.qss").toStdString()).isEmpty());
    // A directory exists but has no text to read, so it must end the same way as a missing file,
    // with an empty result and no exception.
    EXPECT_TRUE(load_stylesheet(dir.path().toStdString()).isEmpty());
}

}  // namespace
}  // namespace velmoria
