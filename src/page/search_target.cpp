/*
 * Turns typed text into the pages it can open and words the follow-ups a page offers. The text is
 * trimmed, read as an address when it holds a slash, and otherwise split into a name and an
 * optional kind before the names table is asked. The best match becomes the target, and the rest
 * give at most one page for each other kind. Text the table does not know goes on as a Pokémon
 * search. Suggestions are found on normalised names and handed back as written. No state is kept
 * between calls.
 */
#include "page/search_target.h"

#include "page/qt_text.h"
#include "page/subject_page.h"
#include "service/name_suggestions.h"
#include "service/text_rules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace velmoria {
namespace {

// The spaces belong to the separator, so a hyphen or a dash set close inside a name does not split
// it.
constexpr std::string_view COMPLETION_DASH = " — ";

// Kinds without a page give nullopt. resolve_search dereferences the result, so it relies on the
// table's match yielding just these four kinds.
std::optional<PageKind> page_kind(NameKind kind) {
    switch (kind) {
        case NameKind::species:
            return PageKind::pokemon;
        case NameKind::type:
            return PageKind::type;
        case NameKind::move:
            return PageKind::move;
        case NameKind::ability:
            return PageKind::ability;
        default:
            return std::nullopt;
    }
}

// The result is a view into the caller's text, which has to outlive it; text of nothing but white
// space gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A completion's text: its name and the kind its word names.
std::pair<std::string_view, std::optional<NameKind>> split_completion(std::string_view text) {
    // The last dash is taken, so an earlier one stays part of the name.
    const std::size_t dash = text.rfind(COMPLETION_DASH);
    if (dash == std::string_view::npos) {
        return {text, std::nullopt};
    }
    const std::string_view word = trimmed(text.substr(dash + COMPLETION_DASH.size()));
    // The word has to equal a kind's word exactly. With any other word the whole text, dash
    // included, is kept as the name.
    for (NameKind kind : {NameKind::species, NameKind::type, NameKind::move, NameKind::ability}) {
        if (word == kind_word(kind)) {
            return {trimmed(text.substr(0, dash)), kind};
        }
    }
    return {text, std::nullopt};
}

}  // namespace

SearchTarget resolve_search(std::string_view typed, const NamesTable& table,
                            SpanishVariant variant) {
    const std::string_view text = trimmed(typed);
    SearchTarget found;
    // A slash settles that this is an address: one that can't be parsed leaves the target as
    // constructed and is not looked up as a name. Lowering the case first lets "Move/Thunderbolt"
    // read as "move/thunderbolt"; the unsigned char keeps tolower defined for the bytes of
    // accented letters.
    if (text.find('/') != std::string_view::npos) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::optional<PageTarget> target = parse_page_address(lower)) {
            found.target = std::move(*target);
        }
        return found;
    }
    const auto [name, kind] = split_completion(text);
    std::vector<NameMatch> matches = table.match(name, variant);
    if (kind) {
        std::erase_if(matches,
                      [kind](const NameMatch& match) { return match.entry->kind != *kind; });
    }
    // This also covers a completion whose kind left no match.
    if (matches.empty()) {
        found.target = PageTarget{PageKind::pokemon, normalised_query(name)};
        return found;
    }
    // The target is taken before the sort below, while the front is still the table's best match.
    found.target =
        PageTarget{*page_kind(matches.front().entry->kind), matches.front().entry->identifier};
    // One page of each other kind, the best named; the kinds in their order.
    std::array<bool, 4> offered{};
    // The slots are indexed by PageKind. Marking the opened kind first keeps a second page of that
    // kind from being offered.
    offered[static_cast<std::size_t>(found.target.kind)] = true;
    // The sort must be stable: within a kind the table's order, best first, has to survive.
    std::stable_sort(matches.begin(), matches.end(), [](const NameMatch& a, const NameMatch& b) {
        return a.entry->kind < b.entry->kind;
    });
    for (const NameMatch& match : matches) {
        const PageKind other = *page_kind(match.entry->kind);
        // exchange returns the slot's former value, so the first match of a kind passes and later
        // ones don't. With a move opened and a type, another move and a second type left, just the
        // first type is offered.
        if (!std::exchange(offered[static_cast<std::size_t>(other)], true)) {
            found.others.push_back(PageTarget{other, match.entry->identifier});
        }
    }
    return found;
}

std::vector<std::string> close_names(std::string_view query,
                                     const std::vector<std::string>& pokemon,
                                     const NamesTable& table, SpanishVariant variant) {
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::string> written;
    // The first spelling of a key wins. Identifiers are added before the table's names, so a name
    // that normalises to the same key as an identifier is shown as the identifier.
    const auto add = [&](const std::string& name) {
        std::string key = normalise_name(name);
        if (!key.empty() && written.emplace(key, name).second) {
            keys.push_back(std::move(key));
        }
    };
    for (const std::string& name : pokemon) {
        add(name);
    }
    for (const TableName& entry : table.entries()) {
        // This comparison depends on the order of NameKind: kinds declared after ability are left
        // out.
        if (entry.kind <= NameKind::ability) {
            if (std::optional<SpanishText> name = table.names_in(entry.kind, entry.identifier)) {
                add(name->in(variant));
            }
        }
    }
    std::vector<std::string> close = get_name_suggestions(normalise_name(query), keys);
    // Suggestions come back as keys and are swapped for their written form; at() throws for one
    // that is not among `keys`.
    for (std::string& name : close) {
        name = written.at(name);
    }
    return close;
}

NameRowModel alternatives_model(const std::vector<PageTarget>& others, const NamesTable& table,
                                SpanishVariant variant) {
    NameRowModel row;
    if (others.empty()) {
        return row;
    }
    row.title_object_name = QStringLiteral("AlternativesTitle");
    for (const PageTarget& other : others) {
        QString phrase;
        switch (other.kind) {
            case PageKind::pokemon:
                phrase = QStringLiteral("¿Buscabas el Pokémon %1?");
                break;
            case PageKind::type:
                phrase = QStringLiteral("¿Buscabas el tipo %1?");
                break;
            case PageKind::move:
                phrase = QStringLiteral("¿Buscabas el movimiento %1?");
                break;
            case PageKind::ability:
                phrase = QStringLiteral("¿Buscabas la habilidad %1?");
                break;
        }
        const QString name = subject_name(other, table, variant);
        // The link searches for the page's address, since its name may be shared by several kinds.
        row.names.push_back(LinkModel{.text = phrase.arg(name),
                                      .current = false,
                                      .query = qs(page_address(other)),
                                      .action = QStringLiteral("Ver %1").arg(name)});
    }
    return row;
}

}  // namespace velmoria
