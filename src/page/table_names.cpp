/*
 * Finds Spanish names in the names table for addresses and for a built page, without a request. An
 * address is cut down to its kind and its last segment, which is looked up as a number or as an
 * identifier. Going the other way, the table's places are listed with addresses of that same form,
 * and a Pokémon's page has its evolution and counter names replaced in place.
 */
#include "page/table_names.h"

#include "settings.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace velmoria {
namespace {

constexpr std::array<std::pair<std::string_view, NameKind>, 7> KIND_SEGMENTS{{
    {"pokemon-species", NameKind::species},
    {"type", NameKind::type},
    {"move", NameKind::move},
    {"ability", NameKind::ability},
    {"version", NameKind::version},
    {"item", NameKind::item},
    {"location", NameKind::location},
}};

// The last path segment of `url` and the one before it.
std::pair<std::string_view, std::string_view> last_segments(std::string_view url) {
    // The query goes before the closing slashes, since in "move/33/?a=1" the slash is at the end
    // only once the query is cut; the result is "move" and "33".
    if (const std::size_t query = url.find_first_of("?#"); query != std::string_view::npos) {
        url = url.substr(0, query);
    }
    while (!url.empty() && url.back() == '/') {
        url.remove_suffix(1);
    }
    const std::size_t last = url.rfind('/');
    // Without a slash there is no kind, and the pair of empty views matches no entry of the table
    // of kinds.
    if (last == std::string_view::npos) {
        return {};
    }
    std::string_view before = url.substr(0, last);
    const std::size_t kind = before.rfind('/');
    return {kind == std::string_view::npos ? before : before.substr(kind + 1),
            url.substr(last + 1)};
}

}  // namespace

std::optional<SpanishText> table_name_at(const NamesTable& table, std::string_view url) {
    const auto [segment, name] = last_segments(url);
    for (const auto& [kind_segment, kind] : KIND_SEGMENTS) {
        if (segment != kind_segment || name.empty()) {
            continue;
        }
        int id = 0;
        // A number counts only if it uses up the whole segment: "33" is looked up by number, but
        // "10-a" stops after 10 and one too large for an int fails, so both are looked up as
        // identifiers.
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        const TableName* entry = error == std::errc() && end == name.data() + name.size()
                                     ? table.find_number(kind, id)
                                     : table.find(kind, name);
        if (entry == nullptr) {
            return std::nullopt;
        }
        if (kind == NameKind::location) {
            // A place without a Spanish name keeps its own label (empty: none).
            const std::string& spain = entry->es.empty() ? entry->es_419 : entry->es;
            const std::string& latin_america = entry->es_419.empty() ? entry->es : entry->es_419;
            return SpanishText(spain, latin_america);
        }
        return table.names_in(kind, entry->identifier);
    }
    return std::nullopt;
}

std::vector<ServiceRef> table_locations(const NamesTable& table) {
    std::vector<ServiceRef> locations;
    for (const TableName& entry : table.entries()) {
        if (entry.kind == NameKind::location) {
            locations.push_back(ServiceRef{
                entry.identifier, POKEAPI_BASE_URL + "location/" + std::to_string(entry.id) + "/"});
        }
    }
    return locations;
}

void name_pokemon_from_table(Page& page, const NamesTable& table, SpanishVariant variant) {
    if (table.empty()) {
        return;
    }
    const auto species_name = [&table, variant](const std::string& identifier) {
        const std::optional<SpanishText> name = table.names_in(NameKind::species, identifier);
        return name ? std::optional<QString>(QString::fromStdString(name->in(variant)))
                    : std::nullopt;
    };
    EvolutionModel& evolution = page.evolution;
    // Names and stages are matched by index, so the loop stops at the shorter of the two. A stage
    // the table doesn't know keeps its present name.
    for (std::size_t i = 0; i < evolution.stages.size() && i < evolution.names.size(); ++i) {
        if (const std::optional<QString> name = species_name(evolution.stages[i].name)) {
            evolution.names[i] = *name;
        }
    }
    for (CounterRowModel& row : page.counters.rows) {
        for (LinkModel& link : row.names) {
            // The identifier must be read before the text is overwritten, as it is then kept only
            // in the link's query, which still leads to the Pokémon under its Spanish name.
            const std::string identifier = link.text.toLower().toStdString();
            if (const std::optional<QString> name = species_name(identifier)) {
                link.query = QString::fromStdString(identifier);
                link.text = *name;
            }
        }
    }
}

}  // namespace velmoria
