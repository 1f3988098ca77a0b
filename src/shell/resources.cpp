/*
 * Works out where the program's data and cache folders are, stores the paths in global settings,
 * and reads style sheets. resource_path finds the base directory anew on each call, from the
 * executable's place and the working directory. Directory lookups that fail lead to a fallback
 * instead of an exception.
 */
#include "shell/resources.h"

#include "settings.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace velmoria {
namespace {

bool holds_data_folders(const std::filesystem::path& dir) {
    std::error_code error;
    return std::filesystem::is_directory(dir / STYLES_FOLDER_NAME, error) ||
           std::filesystem::is_directory(dir / ASSETS_FOLDER_NAME, error);
}

// Relies on Linux's /proc. An empty result makes resource_base go straight to the working
// directory.
std::filesystem::path executable_dir() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : executable.parent_path();
}

std::filesystem::path working_dir() {
    std::error_code error;
    auto dir = std::filesystem::current_path(error);
    return error ? std::filesystem::path{"."} : dir;
}

std::string joined(std::string_view folder, std::string_view file) {
    return (std::filesystem::path{folder} / file).string();
}

}  // namespace

std::filesystem::path resource_base(const std::filesystem::path& executable_dir,
                                    const std::filesystem::path& working_dir) {
    if (!executable_dir.empty()) {
        if (holds_data_folders(executable_dir)) {
            return executable_dir;
        }
        // For /opt/app/bin this is /opt/app/share/velmoria.
        const auto installed = executable_dir.parent_path() / "share" / "velmoria";
        if (holds_data_folders(installed)) {
            return installed.lexically_normal();
        }
    }
    return working_dir;
}

std::string resource_path(std::string_view relative_path) {
    return (resource_base(executable_dir(), working_dir()) / relative_path).string();
}

void resolve_data_files() {
    LOGO_FILE = resource_path(joined(ASSETS_FOLDER_NAME, LOGO_FILE_NAME));
    LIGHT_STYLE_FILE = resource_path(joined(STYLES_FOLDER_NAME, LIGHT_STYLE_FILE_NAME));
    DARK_STYLE_FILE = resource_path(joined(STYLES_FOLDER_NAME, DARK_STYLE_FILE_NAME));
}

void resolve_cache_folder() {
    ANSWER_CACHE_FOLDER =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString();
}

QString load_stylesheet(const std::string& filename) {
    QFile file(QString::fromStdString(filename));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so a read that breaks off shows only here.
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    // Stateless makes a sequence cut off at the end of the file an error instead of keeping it for
    // a next call. The decoding itself happens on conversion to QString, so hasError() means
    // something only after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return {};
    }
    return text;
}

}  // namespace velmoria
