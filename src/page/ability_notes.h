// What a Pokémon's abilities change in its match-ups, in the page's words: the lines
// under the weaknesses and the resistances, and the mark on a counter type that some of
// its abilities make useless. Every phrase about abilities is made here, with the
// ability and type names as the page shows them elsewhere.
#pragma once

#include "rules/generation_rules.h"
#include "rules/type_chart.h"
#include "service/records.h"

#include <QString>

#include <string>
#include <vector>

namespace velmoria {

// An ability as the page names it: the service's name in `variant`, else its
// identifier title-cased and de-hyphenated, with "(Oculta)" after a hidden one:
// "Pararrayos (Oculta)".
QString ability_text(const AbilityInfo& ability, SpanishVariant variant);

// One line per ability of `abilities` that changes a multiplier shown (or not shown)
// in that section under `chart` in the games of `generation` (an ability whose effect
// does not hold yet changes nothing), in the abilities' order: "Con Pararrayos (Oculta):
// inmune a Eléctrico", "Con Filtro: Acero, Veneno y Fantasma hacen x1.5 en vez de x2.0".
struct AbilityNotes {
    std::vector<QString> weaknesses;
    std::vector<QString> resistances;
};
AbilityNotes ability_notes(const std::vector<std::string>& types,
                           const std::vector<AbilityInfo>& abilities, SpanishVariant variant,
                           const TypeChart& chart = NEWEST_TYPE_CHART,
                           int generation = NEWEST_GENERATION);

// Whether every ability the Pokémon can have (at least one) lets only super-effective
// hits land in the games of `generation`: its resistances then mean nothing.
bool only_super_effective_hits(const std::vector<AbilityInfo>& abilities,
                               int generation = NEWEST_GENERATION);

// The abilities of `abilities` with which hits of `attack_type` do nothing to a
// Pokémon of `types` in the games of `generation`.
std::vector<AbilityInfo> abilities_immune_to(const std::string& attack_type,
                                             const std::vector<std::string>& types,
                                             const std::vector<AbilityInfo>& abilities,
                                             const TypeChart& chart = NEWEST_TYPE_CHART,
                                             int generation = NEWEST_GENERATION);

// The mark on a counter row whose type `immune` (some of the abilities) make useless:
// "Con Pararrayos (Oculta): no le afecta"; empty when there are none.
QString counter_note(const std::vector<AbilityInfo>& immune, SpanishVariant variant);

}  // namespace velmoria
