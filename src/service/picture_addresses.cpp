/*
 * Gathers picture addresses as ordered lists, best source first. For the head picture,
 * shape_picture_urls() picks them out of an answer's sprites and head_picture_urls() later chooses
 * between the lists stored in the record. Those of evolution stages and list rows are built from a
 * number under SPRITE_BASE_URL.
 */
#include "service/picture_addresses.h"

#include "settings.h"

#include <array>
#include <optional>
#include <string_view>

namespace velmoria {
namespace {

// The text at `path` below `object`, when every step is an object holding the next and
// the last holds a non-empty text.
template <std::size_t N>
std::optional<std::string> text_at(JsonValue object, const std::array<std::string_view, N>& path) {
    JsonValue value = object;
    for (const std::string_view key : path) {
        // Tested at each step, so a null or a text halfway down the path ends the search before
        // find_member() is asked about it.
        if (!value.is_object()) {
            return std::nullopt;
        }
        try {
            const std::optional<JsonValue> next = find_member(value, key);
            if (!next) {
                return std::nullopt;
            }
            value = *next;
        } catch (const JsonShapeError&) {
            return std::nullopt;  // held twice
        }
    }
    if (!value.is_string() || as_text(value).empty()) {
        return std::nullopt;
    }
    return std::string(as_text(value));
}

// Ends in a slash, since callers append the file name or a subfolder directly.
const std::string& sprites_folder() {
    static const std::string folder = "PokeAPI/sprites/master/sprites/pokemon/";
    return folder;
}

}  // namespace

std::vector<std::string> shape_picture_urls(JsonValue sprites, bool shiny) {
    const std::string_view front = shiny ? "front_shiny" : "front_default";
    // The order here is the order of preference; absent ones are dropped below without changing
    // it.
    std::vector<std::optional<std::string>> found = {
        text_at(sprites, std::array<std::string_view, 3>{"other", "official-artwork", front}),
        text_at(sprites, std::array<std::string_view, 3>{"other", "home", front})};
    if (shiny) {
        // Only the shiny list takes the front sprite here. The plain one is kept apart as the
        // record's `sprite_url`, and head_picture_urls() adds it last.
        found.push_back(text_at(sprites, std::array<std::string_view, 1>{front}));
    }
    std::vector<std::string> urls;
    for (std::optional<std::string>& url : found) {
        if (url) {
            urls.push_back(std::move(*url));
        }
    }
    return urls;
}

bool shows_shiny_pictures(const PokemonInfo& record, bool shiny) {
    // With no shiny source at all the plain pictures are shown, and head_picture_urls() asks this
    // same test, so the two can't disagree.
    return shiny && !record.shiny_picture_urls.empty();
}

std::vector<std::string> head_picture_urls(const PokemonInfo& record, bool shiny) {
    if (shows_shiny_pictures(record, shiny)) {
        return record.shiny_picture_urls;
    }
    std::vector<std::string> urls = record.artwork_urls;
    if (record.sprite_url && !record.sprite_url->empty()) {
        urls.push_back(*record.sprite_url);
    }
    return urls;
}

std::vector<std::string> stage_picture_urls(const EvolutionStage& stage, bool shiny) {
    const std::string colours = shiny ? "shiny/" : "";
    const std::string folder = SPRITE_BASE_URL + sprites_folder();
    // For id "25" in shiny colours the paths end in "other/official-artwork/shiny/25.png" and
    // "shiny/25.png". In plain colours the second is the stage's own `sprite_url`, used as it
    // stands.
    return {folder + "other/official-artwork/" + colours + stage.id + ".png",
            shiny ? folder + "shiny/" + stage.id + ".png" : stage.sprite_url};
}

std::string list_picture_url(int number) {
    return SPRITE_BASE_URL + sprites_folder() + std::to_string(number) + ".png";
}

}  // namespace velmoria
