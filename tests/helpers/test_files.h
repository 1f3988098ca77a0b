// Files in tests: a temporary working directory, where the code under test keeps its
// names cache, and reading and writing a whole file. Other temporary folders are
// plain QTemporaryDir.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace velmoria::testing {

// Makes a fresh temporary directory the working directory until destroyed, then goes
// back to the previous one and removes the directory with all it holds.
class TempWorkingDir {
public:
    TempWorkingDir();
    ~TempWorkingDir();
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

    std::filesystem::path path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
    std::filesystem::path previous_;
};

void write_file(const std::filesystem::path& path, const std::string& content);
std::string read_file(const std::filesystem::path& path);

}  // namespace velmoria::testing
