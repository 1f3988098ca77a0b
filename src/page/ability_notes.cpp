/*
 * Turns the effects of abilities on type multipliers into Spanish phrases. For each ability,
 * ability_notes takes the multiplier changes from the rules, splits them between weaknesses and
 * resistances and sorts them; changes_text then merges neighbours with equal multipliers into one
 * phrase, so its grouping depends on that sort. The counter mark takes two steps:
 * abilities_immune_to picks the abilities and counter_note words them. Nothing is kept between
 * calls, and ability_text gives an ability the same name in both kinds of line.
 */
#include "page/ability_notes.h"

#include "page/page_model.h"
#include "rules/ability_effects.h"
#include "rules/type_chart.h"
#include "service/text_rules.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace velmoria {
namespace {

// "A", "A y B", "A, B y C" (`last` is the word before the last one).
QString listed(const QStringList& items, const QString& last) {
    // Handles none (an empty text) and one (the item alone), so that the line below has at least
    // two items and `last` always stands between two of them.
    if (items.size() < 2) {
        return items.join(QString());
    }
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.last();
}

QString type_text(const std::string& type, SpanishVariant variant) {
    return type_chip_model(type, variant).text;
}

// What one ability changes in one section, its changes in the section's order:
// "inmune a Electric", "Steel y Ghost hacen x1.5 en vez de x2.0", joined by "; ".
QString changes_text(const std::vector<AbilityChange>& changes, SpanishVariant variant) {
    QStringList parts;
    QStringList immune;
    for (const AbilityChange& change : changes) {
        // Immunities are gathered from the whole list first, so they lead the line as one phrase
        // even when their old multipliers differ: 4.0 to 0 and 2.0 to 0 are named together.
        if (change.with == 0.0) {
            immune << type_text(change.type, variant);
        }
    }
    if (!immune.isEmpty()) {
        parts << QStringLiteral("inmune a %1").arg(listed(immune, QStringLiteral(" y ")));
    }
    // Types going from the same multiplier to the same one make one phrase.
    for (auto first = changes.begin(); first != changes.end();) {
        // `first` is captured by value, so the whole run is compared with its first change. Exact
        // equality is enough, as only identical pairs should share a phrase.
        const auto same = [first](const AbilityChange& change) {
            return change.without == first->without && change.with == first->with;
        };
        // Only neighbours merge. With 4.0 to 3.0, 2.0 to 1.5 and 2.0 to 1.5 the runs are one type
        // and then two; equal pairs separated by a different one would give two phrases.
        const auto end = std::find_if_not(first, changes.end(), same);
        // A run that ends at zero was already worded as an immunity above, so it is passed over
        // here.
        if (first->with != 0.0) {
            QStringList types;
            std::for_each(first, end, [&types, variant](const AbilityChange& change) {
                types << type_text(change.type, variant);
            });
            // The four texts are filled in by one arg call, so a percent sign inside a type's name
            // is not taken for a place marker. The verb follows the number of types: "hace" for
            // one, "hacen" for more.
            parts << QStringLiteral("%1 %2 x%3 en vez de x%4")
                         .arg(listed(types, QStringLiteral(" y ")),
                              types.size() == 1 ? QStringLiteral("hace") : QStringLiteral("hacen"),
                              format_multiplier(first->with), format_multiplier(first->without));
        }
        // A change always matches itself, so `end` lies at least one past `first` and the loop
        // advances.
        first = end;
    }
    return parts.join(QStringLiteral("; "));
}

QString only_super_effective_text(const std::vector<std::string>& types, SpanishVariant variant,
                                  const TypeChart& chart) {
    QStringList weak;
    for (const TypeMultiplier& weakness : get_weaknesses(types, chart)) {
        weak << type_text(weakness.type, variant);
    }
    // With no weaknesses there is no type to put in the brackets, and the phrase says that no type
    // does damage.
    if (weak.isEmpty()) {
        return QStringLiteral("ningún tipo le hace daño");
    }
    return QStringLiteral("solo le hacen daño los tipos de sus debilidades (%1)")
        .arg(listed(weak, QStringLiteral(" y ")));
}

QString note(const AbilityInfo& ability, const QString& text, SpanishVariant variant) {
    return QStringLiteral("Con %1: %2").arg(ability_text(ability, variant), text);
}

}  // namespace

QString ability_text(const AbilityInfo& ability, SpanishVariant variant) {
    const std::string& local_name = ability.local_name.in(variant);
    // The fallback is built from the service's identifier, so an ability without a name in
    // `variant` still gets a readable one.
    QString text = QString::fromStdString(
        local_name.empty() ? title_cased(dehyphenated(ability.name)) : local_name);
    if (ability.is_hidden) {
        text += QStringLiteral(" (Oculta)");
    }
    return text;
}

AbilityNotes ability_notes(const std::vector<std::string>& types,
                           const std::vector<AbilityInfo>& abilities, SpanishVariant variant,
                           const TypeChart& chart, int generation) {
    AbilityNotes notes;
    for (const AbilityInfo& ability : abilities) {
        const AbilityEffect* effect = ability_effect(ability.name, generation);
        // No effect in this generation means no line at all for the ability.
        if (effect == nullptr) {
            continue;
        }
        // A change to or from a weakness belongs with the weaknesses, in their order
        // (strongest first); the others with the resistances, weakest hits first.
        std::vector<AbilityChange> weak;
        std::vector<AbilityChange> resisted;
        // Either side above 1.0 makes it a weakness change: 2.0 to 0 and 1.0 to 2.0 go to `weak`,
        // while 1.0 to 0 and 0.5 to 0.25 go to `resisted`.
        for (const AbilityChange& change :
             ability_changes(types, ability.name, chart, generation)) {
            (change.without > 1.0 || change.with > 1.0 ? weak : resisted).push_back(change);
        }
        // Both keys descend: 4.0 comes before 2.0, and within 2.0 "steel" before "ghost". Sorting
        // on the old multiplier also brings together the changes that changes_text can merge.
        std::sort(weak.begin(), weak.end(), [](const AbilityChange& a, const AbilityChange& b) {
            return std::tie(a.without, a.type) > std::tie(b.without, b.type);
        });
        // Both keys ascend here: 0.25 before 0.5, and types of equal multiplier in alphabetical
        // order of their identifiers.
        std::sort(resisted.begin(), resisted.end(),
                  [](const AbilityChange& a, const AbilityChange& b) {
                      return std::tie(a.without, a.type) < std::tie(b.without, b.type);
                  });
        if (!weak.empty()) {
            notes.weaknesses.push_back(note(ability, changes_text(weak, variant), variant));
        }
        // One general phrase replaces the separate resistance changes, which it already covers.
        // Any line about the weaknesses has been added above and stays.
        if (effect->only_super_effective) {
            notes.resistances.push_back(
                note(ability, only_super_effective_text(types, variant, chart), variant));
        } else if (!resisted.empty()) {
            notes.resistances.push_back(note(ability, changes_text(resisted, variant), variant));
        }
    }
    return notes;
}

bool only_super_effective_hits(const std::vector<AbilityInfo>& abilities, int generation) {
    // all_of is true for an empty list, so the emptiness test is what makes a Pokémon without
    // known abilities give false. One ability without the effect is enough for false too.
    return !abilities.empty() &&
           std::all_of(abilities.begin(), abilities.end(),
                       [generation](const AbilityInfo& ability) {
                           const AbilityEffect* effect = ability_effect(ability.name, generation);
                           return effect != nullptr && effect->only_super_effective;
                       });
}

std::vector<AbilityInfo> abilities_immune_to(const std::string& attack_type,
                                             const std::vector<std::string>& types,
                                             const std::vector<AbilityInfo>& abilities,
                                             const TypeChart& chart, int generation) {
    std::vector<AbilityInfo> immune;
    std::copy_if(abilities.begin(), abilities.end(), std::back_inserter(immune),
                 [&](const AbilityInfo& ability) {
                     // The test is on the final multiplier with the ability applied, not on what
                     // the ability changed, so a zero counts wherever it comes from. Abilities
                     // that pass keep their order.
                     return calculate_damage_multiplier(attack_type, types, ability.name, chart,
                                                        generation) == 0.0;
                 });
    return immune;
}

QString counter_note(const std::vector<AbilityInfo>& immune, SpanishVariant variant) {
    QStringList names;
    for (const AbilityInfo& ability : immune) {
        names << ability_text(ability, variant);
    }
    // The names are joined with "o", since the abilities are alternatives: two of them give "Con A
    // o B: no le afecta". No ability gives a null QString, which also tests as empty.
    return names.isEmpty()
               ? QString()
               : QStringLiteral("Con %1: no le afecta").arg(listed(names, QStringLiteral(" o ")));
}

}  // namespace velmoria
