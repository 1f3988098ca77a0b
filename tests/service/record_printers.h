// Readable test-failure output for the data client's records.
#pragma once

#include "service/evolution.h"
#include "service/records.h"

#include <optional>
#include <ostream>
#include <string>

namespace velmoria {

// Turns the records that the look-ups return into text, so that a failed comparison shows their
// field values. Small stream operators write a text pair and its sources, and the PrintTo
// overloads for larger records build on them and on one another. GoogleTest finds PrintTo through
// the namespace of its argument, so the overloads have to stay in the records' own namespace. A
// value for Latin America is written where it differs from the one for Spain, and an absent
// optional is written as null.
inline std::ostream& operator<<(std::ostream& out, const SpanishText& text) {
    out << text.spain;
    if (text.latin_america != text.spain) {
        out << "\" / es-419 \"" << text.latin_america;
    }
    return out;
}

// The stream operator writes just the inner quotes, so this adds the outer pair: equal variants
// give "Rayo", different ones "Rayo" / es-419 "Atactrueno".
inline void PrintTo(const SpanishText& text, std::ostream* out) {
    *out << '"' << text << '"';
}

// An empty game is spelled out rather than left blank. The game gold-silver with the English flag
// reads: gold-silver, English.
inline std::ostream& operator<<(std::ostream& out, const TextSource& source) {
    return out << (source.game.empty() ? "no game" : source.game)
               << (source.english ? ", English" : "");
}

// Equal sources give one phrase, such as: from x-y. Different ones read: from x-y / es-419 from
// sun-moon.
inline std::ostream& operator<<(std::ostream& out, const TextSources& sources) {
    out << "from " << sources.spain;
    if (sources.latin_america != sources.spain) {
        out << " / es-419 from " << sources.latin_america;
    }
    return out;
}

inline void PrintTo(const TextSources& sources, std::ostream* out) {
    *out << sources;
}

namespace printing {
// The quotes keep a text that happens to read null apart from an absent one, which is printed
// bare.
inline void put(std::ostream* out, const std::optional<std::string>& text) {
    if (text) {
        *out << '"' << *text << '"';
    } else {
        *out << "null";
    }
}
inline void put(std::ostream* out, const std::optional<int>& number) {
    if (number) {
        *out << *number;
    } else {
        *out << "null";
    }
}
}  // namespace printing

inline void PrintTo(const SpeciesInfo& info, std::ostream* out) {
    *out << "{entry_text: ";
    // An absent entry must not be dereferenced. Its bare null also differs from an empty text,
    // which prints as a pair of quotes.
    if (info.entry_text) {
        PrintTo(*info.entry_text, out);
    } else {
        *out << "null";
    }
    *out << " (" << info.entry_sources << "), name: ";
    PrintTo(info.local_name, out);
    *out << ", default: " << info.default_variety << ", chain_url: ";
    printing::put(out, info.chain_url);
    *out << "}";
}

inline void PrintTo(const EvolutionStage& stage, std::ostream* out) {
    *out << "{" << stage.name << ", " << stage.id << ", " << stage.conditions.size()
         << " conditions, " << stage.sprite_url << ", parent " << stage.parent << "}";
}

inline void PrintTo(const LevelUpMove& move, std::ostream* out) {
    *out << "{" << move.name << ", " << move.level << ", " << move.url << "}";
}

inline void PrintTo(const AbilityInfo& ability, std::ostream* out) {
    *out << "{" << ability.name << ", " << (ability.is_hidden ? "hidden" : "shown") << ", \""
         << ability.description << "\" (" << ability.description_sources << "), name \""
         << ability.local_name << "\", slot " << ability.slot << "}";
}

inline void PrintTo(const PastTypes& past, std::ostream* out) {
    *out << "{up to " << past.generation << ":";
    for (const auto& type : past.types) {
        *out << " " << type;
    }
    *out << "}";
}

inline void PrintTo(const PastStats& past, std::ostream* out) {
    *out << "{up to " << past.generation << ":";
    for (const auto& [stat, value] : past.stats) {
        *out << " " << stat << "=" << value;
    }
    *out << "}";
}

inline void PrintTo(const PastAbilities& past, std::ostream* out) {
    *out << "{up to " << past.generation << ":";
    for (const auto& slot : past.abilities) {
        *out << " " << slot.slot << "=";
        // A slot can be without an ability and is still listed by its number, so an empty slot 3
        // reads 3=none.
        if (slot.ability) {
            PrintTo(*slot.ability, out);
        } else {
            *out << "none";
        }
    }
    *out << "}";
}

// The optional members go through put, so a null accuracy stays distinct from an accuracy of 0.
inline void PrintTo(const MoveDetails& details, std::ostream* out) {
    *out << "{name: ";
    printing::put(out, details.name);
    *out << ", accuracy: ";
    printing::put(out, details.accuracy);
    *out << ", power: ";
    printing::put(out, details.power);
    *out << ", pp: ";
    printing::put(out, details.pp);
    *out << ", type: " << details.type << ", damage_class: " << details.damage_class
         << ", description: \"" << details.description << "\" (" << details.description_sources
         << "), name: \"" << details.local_name << "\"}";
}

// The nested records go through the PrintTo overloads above, which must be declared before this
// function because it is no template. Each element brings its own leading space, so an empty list
// leaves nothing after its colon.
inline void PrintTo(const PokemonInfo& info, std::ostream* out) {
    *out << "{" << info.name << " #" << info.id << ", types:";
    for (const auto& type : info.types) {
        *out << " " << type;
    }
    *out << ", sprite_url: ";
    printing::put(out, info.sprite_url);
    *out << ", stats:";
    for (const auto& [stat, value] : info.stats) {
        *out << " " << stat << "=" << value;
    }
    *out << ", moves:";
    for (const auto& move : info.moves) {
        *out << " ";
        PrintTo(move, out);
    }
    *out << ", abilities:";
    for (const auto& ability : info.abilities_full) {
        *out << " ";
        PrintTo(ability, out);
    }
    *out << ", species_url: " << info.species_url << ", past_types:";
    for (const auto& past : info.past_types) {
        *out << " ";
        PrintTo(past, out);
    }
    *out << ", past_abilities:";
    for (const auto& past : info.past_abilities) {
        *out << " ";
        PrintTo(past, out);
    }
    *out << ", past_stats:";
    for (const auto& past : info.past_stats) {
        *out << " ";
        PrintTo(past, out);
    }
    *out << "}";
}

}  // namespace velmoria
