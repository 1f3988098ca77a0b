// The list of all Pokémon names that the search field completes from, and its cache
// file "pokemon_names.json" in the current working directory. A usable file is used
// as it stands; otherwise the list is fetched once from the service and written there,
// whole or not at all: at once (fetch_pokemon_list), or in the background by the
// window, from the same three pieces (cached_pokemon_list, the listing's address and
// names_from_listing, keep_pokemon_list).
#pragma once

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/json_reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// Largest cache file read; a bigger one is treated as unusable.
inline constexpr std::size_t MAX_NAME_CACHE_BYTES = 32u * 1024u * 1024u;

// The names from the cache file when it is usable, else from the service (sorted by
// code point and written to the file). Empty when neither gives names. Never throws.
// It waits for the service: the window fetches in the background instead.
std::vector<std::string> fetch_pokemon_list();

// The names in the cache file, when it is there and usable. Never throws.
std::optional<std::vector<std::string>> cached_pokemon_list();

// The address of the listing of every name.
std::string pokemon_listing_url();

// The names of the listing's answer, sorted by code point; nothing when the status is
// 400 or above or the body is not a listing. Never throws.
std::optional<std::vector<std::string>> names_from_listing(const HttpResponse& answer);

// Writes `names` to the cache file, whole or not at all; a failure is not reported.
void keep_pokemon_list(const std::vector<std::string>& names);

// The names in the cache file's content, or nothing when the content is unusable:
// unreadable, not UTF-8 JSON, beginning with a byte-order mark, empty, or not an
// array of texts.
std::optional<std::vector<std::string>> parse_name_cache(std::string_view content);

// The cache file's exact content for `names`: a JSON array indented by two spaces,
// UTF-8 characters as themselves, a line feed between lines, none after "]". Throws
// when a name is not UTF-8.
std::string format_name_cache(const std::vector<std::string>& names);

// The names of the parsed listing answer's `results`, in answer order. Throws on any
// fault.
std::vector<std::string> shape_name_listing(JsonValue answer);

}  // namespace velmoria
