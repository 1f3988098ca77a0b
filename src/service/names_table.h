// The built-in table of the service's names: every species, type, move, ability,
// version, item and location with its identifier, its number and its `es`, `es-419` and
// English names. The table is made by a project tool from the service's listings and
// answers (tools/names-table), committed as a compressed resource, and read once, on
// first use, never before the window's first frame. It names what the page shows
// without a request per name, and finds what the player typed in either Spanish, in
// English or by identifier. A damaged or missing table is an empty one: the page then
// asks the service for names, and search by identifier still works.
#pragma once

#include "service/spanish_text.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmoria {

// The kinds of the table, in the order in which a name found in several kinds is
// opened: a Pokémon (its species) first, then a type, a move, an ability; versions,
// items and locations are only named, never opened.
enum class NameKind : std::uint8_t { species, type, move, ability, version, item, location };

// The word after a completion ("Rayo — movimiento"): "Pokémon", "tipo", "movimiento",
// "habilidad", "juego", "objeto", "lugar".
std::string_view kind_word(NameKind kind);

// One entry. A name the service lacks is empty here; names_in() falls back.
struct TableName {
    NameKind kind = NameKind::species;
    int id = 0;
    std::string identifier;
    std::string es;
    std::string es_419;
    std::string en;

    friend bool operator==(const TableName&, const TableName&) = default;
};

// How a typed text matched an entry, best first: a name in the chosen variant, in the
// other variant, in English, or the identifier.
enum class MatchedBy : std::uint8_t { chosen_variant, other_variant, english, identifier };

struct NameMatch {
    const TableName* entry = nullptr;
    MatchedBy by = MatchedBy::identifier;
};

// One name offered while typing: the text put in the field ("Rayo — movimiento") and
// its entry.
struct CompletionName {
    std::string text;
    const TableName* entry = nullptr;
};

// A typed text or a name as compared: lower case, without accents, every kind of
// apostrophe, period and colon dropped, dashes, underscores and runs of spaces made one
// space, the signs ♀ and ♂ a word "f" and "m" of their own, trimmed ("Sirfetch’d" and
// "sirfetchd", "Mr. Mime" and "mr-mime", "Nidoran♀" and "nidoran-f" compare equal).
std::string normalise_name(std::string_view text);

class NamesTable {
public:
    NamesTable() = default;
    explicit NamesTable(std::vector<TableName> entries);

    // The table in `compressed` (qCompress'd text, one entry a line); an empty table,
    // with `failure` saying why, when it is damaged. Never throws.
    static NamesTable read(const QByteArray& compressed, std::string* failure = nullptr);
    // The table's text as read() reads it once uncompressed, for the tool that makes it.
    static std::string write(const std::vector<TableName>& entries);

    bool empty() const { return entries_.empty(); }
    const std::vector<TableName>& entries() const { return entries_; }

    // The entry of `kind` with this identifier, or null.
    const TableName* find(NameKind kind, std::string_view identifier) const;
    // The entry of `kind` with this number, or null.
    const TableName* find_number(NameKind kind, int id) const;
    // Its names as the page shows them: in each variant that variant's name, else the
    // other variant's, else the English one; absent when the table lacks the entry or
    // all three names.
    std::optional<SpanishText> names_in(NameKind kind, std::string_view identifier) const;

    // Every entry of kind species, type, move or ability that `typed` names (compared
    // normalised, also as an identifier), best first: by how it matched for `variant`,
    // then by kind in NameKind's order. Takes well under a millisecond.
    std::vector<NameMatch> match(std::string_view typed, SpanishVariant variant) const;

    // The names offered while typing, for `variant`: each species, type, move and ability
    // by its name in that variant (falling back as names_in does), with its kind word.
    std::vector<CompletionName> completion_names(SpanishVariant variant) const;

private:
    std::vector<TableName> entries_;
    // Normalised names and identifiers → entry positions.
    std::unordered_multimap<std::string, std::size_t> by_name_;
    std::unordered_map<std::string, std::size_t> by_identifier_;  // key: kind + '/' + identifier
    std::unordered_map<std::string, std::size_t> by_number_;      // key: kind + '#' + number
};

// The table built into the program, read on first use (from any thread, once); empty
// when the resource is missing or damaged, which is reported once on standard error.
std::shared_ptr<const NamesTable> built_in_names_table();

}  // namespace velmoria
