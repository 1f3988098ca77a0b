// How an evolution stage is reached, in the page's words: one Spanish phrase per way
// ("Nivel 16", "Piedra Trueno", "Intercambio llevando Revest. Metálico", "Amistad
// alta, de noche"), with the items, locations, moves and types named in the chosen
// variant. A field the phrases don't know is left out.
#pragma once

#include "service/records.h"

#include <QString>

#include <string>
#include <vector>

namespace velmoria {

// The phrase for one way; empty when nothing in it is known.
QString condition_phrase(const EvolutionCondition& condition, const NameBook& names,
                         SpanishVariant variant);

// Each distinct phrase of `conditions`, in order, joined by " o ".
QString conditions_phrase(const std::vector<EvolutionCondition>& conditions, const NameBook& names,
                          SpanishVariant variant);

// A resource's name in `variant` from `names`, else its identifier written as `rule`
// writes it (the page's way before names were asked for).
QString name_or(const NameBook& names, const ServiceRef& ref, SpanishVariant variant,
                std::string (*rule)(std::string_view));

}  // namespace velmoria
