#include "service/pokemon_list.h"

#include "settings.h"

#include <QSaveFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmoria {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MAX_NAME_CACHE_BYTES) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

// Writes the cache file by way of a temporary file beside it, which replaces the file
// only once complete: a failed or interrupted write (a full disk, a crash) leaves the
// file as it was, never cut short. A cache that can't be written only costs a fetch at
// the next start, so a failure is not reported.
void write_name_cache(const std::string& path, const std::vector<std::string>& names) {
    try {
        const std::string content = format_name_cache(names);
        QSaveFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        const auto size = static_cast<qint64>(content.size());
        // commit() does not notice a failure to write out the last buffered bytes (Qt
        // 6.4), so they are flushed first and a failure cancels.
        if (file.write(content.data(), size) != size || !file.flush()) {
            file.cancelWriting();
        }
        // Renames the complete temporary file over the old one, or removes it.
        file.commit();
    } catch (const std::exception&) {
        // A name that is not UTF-8 can't be written as JSON.
    }
}

}  // namespace

std::optional<std::vector<std::string>> parse_name_cache(std::string_view content) {
    if (content.starts_with(BYTE_ORDER_MARK)) {
        return std::nullopt;
    }
    try {
        const JsonDocument document(content);
        const JsonValue value = document.root();
        if (is_falsy(value) || !value.is_array()) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (const JsonValue name : as_array(value)) {
            if (!name.is_string()) {
                return std::nullopt;
            }
            names.emplace_back(as_text(name));
        }
        return names;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string format_name_cache(const std::vector<std::string>& names) {
    // nlohmann's indented form is the file's format: "[]" when empty, otherwise one
    // name a line, and only what JSON requires escaped.
    return nlohmann::json(names).dump(2, ' ', false);
}

std::vector<std::string> shape_name_listing(JsonValue answer) {
    std::vector<std::string> names;
    for (const JsonValue entry : as_array(member(answer, "results"))) {
        names.emplace_back(as_text(member(entry, "name")));
    }
    return names;
}

std::optional<std::vector<std::string>> cached_pokemon_list() {
    const std::filesystem::path cache_file{POKEMON_LIST_CACHE_FILE};
    std::error_code error;
    if (!std::filesystem::exists(cache_file, error)) {
        return std::nullopt;
    }
    const auto content = read_whole_file(cache_file);
    return content ? parse_name_cache(*content) : std::nullopt;
}

std::string pokemon_listing_url() {
    return POKEAPI_BASE_URL + "pokemon?limit=1500&offset=0";
}

std::optional<std::vector<std::string>> names_from_listing(const HttpResponse& answer) {
    if (answer.status >= 400) {
        return std::nullopt;
    }
    try {
        const JsonDocument document(answer.body);
        std::vector<std::string> names = shape_name_listing(document.root());
        std::sort(names.begin(), names.end());
        return names;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void keep_pokemon_list(const std::vector<std::string>& names) {
    write_name_cache(std::string(POKEMON_LIST_CACHE_FILE), names);
}

std::vector<std::string> fetch_pokemon_list() {
    if (auto names = cached_pokemon_list()) {
        return std::move(*names);
    }
    try {
        auto names = names_from_listing(
            http_get(pokemon_listing_url(), LISTING_TIMEOUT_SECONDS, DiskCache::bypass));
        if (!names) {
            return {};
        }
        keep_pokemon_list(*names);
        return std::move(*names);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace velmoria
