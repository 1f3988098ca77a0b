/*
 * Switches the working directory to a fresh temporary one for an object's lifetime, and reads and
 * writes whole files byte for byte. The working directory belongs to the whole process, so nested
 * objects must end in reverse order.
 */
#include "test_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmoria::testing {

TempWorkingDir::TempWorkingDir() : previous_(std::filesystem::current_path()) {
    // QTemporaryDir reports a failed creation through isValid() rather than by throwing, so this
    // comes before its path is used.
    if (!dir_.isValid()) {
        throw std::runtime_error("could not create a temporary directory: " +
                                 dir_.errorString().toStdString());
    }
    std::filesystem::current_path(path());
}

// Going back comes before dir_ is destroyed and its folder removed.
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
