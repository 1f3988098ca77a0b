/*
 * Gives tests scratch directories and whole-file reading and writing. Failures while setting up,
 * reading or writing throw, while the destructors collect errors in a std::error_code and ignore
 * them, so that a failed cleanup does not throw out of a destructor.
 */
#include "temp_dir.h"

#include <stdlib.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmoria::testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmoria-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds the
    // real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("could not create a temporary directory");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    // Tests may leave read-only directories behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // A directory gets its owner rights before increment() descends into it; without them the
        // walk could not read its entries.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    // The walk does not yield the root itself.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

TempWorkingDir::TempWorkingDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
}

// The body runs before dir_ is destroyed, so the process has left the directory when it is
// removed.
TempWorkingDir::~TempWorkingDir() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
}

void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("could not write " + path.string());
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("could not read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmoria::testing
