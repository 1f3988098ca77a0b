// Where the program finds the data files that ship with it ("styles/", "assets/"),
// and the reading of a style sheet file. The names cache is not one of them: it lives
// in the working directory.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace velmoria {

// The directory that the data folders are found in: the executable's own directory
// when it holds "styles" or "assets"; else "../share/velmoria" beside it when that
// does (an installed program); else the working directory.
std::filesystem::path resource_base(const std::filesystem::path& executable_dir,
                                    const std::filesystem::path& working_dir);

// The absolute path of `relative_path` under the resource base of this process.
std::string resource_path(std::string_view relative_path);

// Sets LOGO_FILE, LIGHT_STYLE_FILE and DARK_STYLE_FILE; called once at start.
void resolve_data_files();

// Sets ANSWER_CACHE_FOLDER to the user's cache folder for this program
// (QStandardPaths::CacheLocation, e.g. ~/.cache/velmoria); called once at start, after
// the application object is made and named.
void resolve_cache_folder();

// The file's whole text read as UTF-8, or the empty text when it is missing,
// unreadable or not valid UTF-8.
QString load_stylesheet(const std::string& filename);

}  // namespace velmoria
