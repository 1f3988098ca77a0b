/*
 * Supplies the list of Pokémon names, from a local cache file when that is usable and otherwise
 * from the service. Reading or parsing the cache reports trouble as nullopt, which leads on to the
 * fetch; a successful fetch is sorted, written back and returned. Cached names are returned in
 * file order without sorting, so they rely on having been sorted before they were written. An
 * empty result is how a failed fetch shows.
 */
#include "pokemon_list.h"

#include "http_client.h"
#include "json_reading.h"
#include "settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmoria {
namespace {

#ifdef _WIN32
constexpr std::string_view LINE_END = "\r\n";
#else
constexpr std::string_view LINE_END = "\n";
#endif

// parse_json accepts a leading mark, so parse_name_cache has to refuse it itself.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    // The error_code overloads report trouble without throwing, which matters because
    // fetch_pokemon_list calls this outside its try block.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    // Checked before reading, so an oversized file is never loaded into memory.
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

void write_name_cache(const std::filesystem::path& path, const std::vector<std::string>& names) {
    try {
        // Formatted before the file is opened, because opening truncates it: names that dump
        // refuses, such as invalid UTF-8, leave the old cache intact.
        const std::string content = format_name_cache(names);
        // Binary mode keeps the line ends as format_name_cache made them; text mode on Windows
        // would add a second carriage return.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    } catch (...) {
        // A cache that can't be written only costs a fetch at the next start.
    }
}

}  // namespace

std::optional<std::vector<std::string>> parse_name_cache(std::string_view content) {
    if (content.starts_with(BYTE_ORDER_MARK)) {
        return std::nullopt;
    }
    try {
        const json value = parse_json(content);
        // An empty array is falsy too, so a cache holding [] counts as unusable and the names are
        // fetched again.
        if (is_falsy(value) || !value.is_array()) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        names.reserve(value.size());
        for (const json& name : value) {
            // One entry that isn't text rejects the whole cache rather than giving a shortened
            // list.
            if (!name.is_string()) {
                return std::nullopt;
            }
            names.push_back(name.get<std::string>());
        }
        return names;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string format_name_cache(const std::vector<std::string>& names) {
    // Indents by two spaces and keeps non-ASCII letters as UTF-8. Line breaks inside a name are
    // escaped by dump, so the conversion below touches only the layout.
    const std::string text = json(names).dump(2, ' ', false);
    if (LINE_END == "\n") {
        return text;
    }
    std::string converted;
    for (const char c : text) {
        if (c == '\n') {
            converted += LINE_END;
        } else {
            converted += c;
        }
    }
    return converted;
}

std::vector<std::string> parse_name_listing(std::string_view body) {
    // Kept in a local because the loop walks references into this tree.
    const json data = parse_json(body);
    std::vector<std::string> names;
    for (const json& entry : as_array(member(data, "results"))) {
        names.push_back(as_text(member(entry, "name")));
    }
    return names;
}

std::vector<std::string> fetch_pokemon_list() {
    const std::filesystem::path cache_file{POKEMON_LIST_CACHE_FILE};
    std::error_code error;
    if (std::filesystem::exists(cache_file, error)) {
        if (const auto content = read_whole_file(cache_file)) {
            if (auto names = parse_name_cache(*content)) {
                return std::move(*names);
            }
        }
    }
    std::vector<std::string> names;
    try {
        const std::string url = POKEAPI_BASE_URL + "pokemon?limit=1500&offset=0";
        const HttpResponse response = http_get(url, 5, DiskCache::bypass);
        ensure_success(response, url);
        names = parse_name_listing(response.body);
    } catch (const std::exception&) {
        // Returns before the write, so a failed fetch never replaces the cache file.
        return {};
    }
    std::sort(names.begin(), names.end());
    write_name_cache(cache_file, names);
    return names;
}

}  // namespace velmoria
