/*
 * Turns the ways in which a Pokémon evolves into Spanish text for its page. conditions_phrase asks
 * condition_phrase for one phrase per way and joins the distinct ones. condition_phrase collects
 * short parts in a fixed order: the level, what trigger_part makes of the trigger, then the
 * remaining fields. A field already told through the trigger must not be told again, which is kept
 * partly by the held_item_told flag and partly by tests on the trigger's name. Items, places and
 * moves are named by name_or, which the game labels use too.
 */
#include "page/evolution_phrases.h"

#include "page/qt_text.h"
#include "rules/type_names.h"
#include "service/text_rules.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

namespace velmoria {
namespace {

// Has the signature that name_or takes as its rule. Items and places use this one, moves use
// move_case_name.
std::string title_case_name(std::string_view identifier) {
    return title_cased(dehyphenated(identifier));
}

std::string move_case_name(std::string_view identifier) {
    return capitalised(dehyphenated(identifier));
}

// Triggers that are a whole phrase by themselves.
struct TriggerPhrase {
    std::string_view trigger;
    std::string_view phrase;
};

// Searched by exact identifier in trigger_part, after the triggers whose phrase depends on other
// fields.
constexpr std::array<TriggerPhrase, 9> TRIGGER_PHRASES = {{
    {"shed", "Con un hueco en el equipo y una Poké Ball"},
    {"spin", "Girar sobre sí mismo"},
    {"tower-of-darkness", "Superar la Torre Siniestra"},
    {"tower-of-waters", "Superar la Torre Acuática"},
    {"three-critical-hits", "Tres golpes críticos en un combate"},
    {"take-damage", "Pasar bajo el arco de piedra tras recibir daño"},
    {"recoil-damage", "Recibir daño de retroceso sin debilitarse"},
    {"three-defeated-bisharp", "Derrotar a tres Bisharp que lleven el Distintivo de Líder"},
    {"gimmighoul-coins", "Reunir 999 monedas de Gimmighoul"},
}};

// The part that the trigger itself gives, consuming the fields it names; empty for a
// trigger that says nothing beyond the other fields (or that the page doesn't know).
QString trigger_part(const EvolutionCondition& c, const NameBook& names, SpanishVariant variant,
                     bool& held_item_told) {
    const auto item = [&](const ServiceRef& ref) {
        return name_or(names, ref, variant, title_case_name);
    };
    const auto move_name = [&](const std::optional<ServiceRef>& ref) {
        return ref ? name_or(names, *ref, variant, move_case_name)
                   : QStringLiteral("un movimiento");
    };
    const std::string& t = c.trigger;
    // With a minimum level this branch is skipped: condition_phrase has already written "Nivel 30"
    // and adds "llevando ..." later. Without one, the level-up and the item make a single part,
    // and the flag keeps the item from being told twice.
    if (t == "level-up" && !c.min_level && c.held_item) {
        held_item_told = true;
        return QStringLiteral("Subir de nivel llevando %1").arg(item(*c.held_item));
    }
    if (t == "trade") {
        QString part = QStringLiteral("Intercambio");
        if (c.held_item) {
            held_item_told = true;
            part += QStringLiteral(" llevando %1").arg(item(*c.held_item));
        }
        // Both additions are optional, so a trade with neither reads just "Intercambio".
        if (!c.trade_species.empty()) {
            part += QStringLiteral(" por %1").arg(qs(capitalised(c.trade_species)));
        }
        return part;
    }
    // The item's name alone is the part, and condition_phrase leaves out its own "con ..." for
    // this trigger. Without an item nothing below matches either, and the part is empty.
    if (t == "use-item" && c.item) {
        return item(*c.item);
    }
    // Either field may carry the move, and used_move wins. condition_phrase passes over both
    // fields for these two triggers, so the move is not repeated. Both places are filled by one
    // arg call, so a percent sign in a name is not read as a place marker.
    if (t == "agile-style-move" || t == "strong-style-move") {
        return QStringLiteral("Usar %1 en estilo %2")
            .arg(move_name(c.used_move ? c.used_move : c.known_move),
                 t == "agile-style-move" ? QStringLiteral("rápido") : QStringLiteral("fuerte"));
    }
    if (t == "use-move") {
        return QStringLiteral("Usar %1").arg(move_name(c.used_move));
    }
    const auto* fixed =
        std::find_if(TRIGGER_PHRASES.begin(), TRIGGER_PHRASES.end(),
                     [&t](const TriggerPhrase& entry) { return entry.trigger == t; });
    if (fixed != TRIGGER_PHRASES.end()) {
        return QString::fromUtf8(fixed->phrase.data(),
                                 static_cast<qsizetype>(fixed->phrase.size()));
    }
    // A "level-up" without a held item ends here as well; condition_phrase writes "Subir de nivel"
    // itself when no other part exists.
    return {};
}

QString time_of_day_part(const std::string& time) {
    if (time == "day") {
        return QStringLiteral("de día");
    }
    if (time == "night") {
        return QStringLiteral("de noche");
    }
    if (time == "dusk") {
        return QStringLiteral("al atardecer");
    }
    return {};
}

// Only the sign counts, and 0 is a real answer (equal stats). The caller therefore tests whether
// the optional is present, not whether its value is nonzero.
QString relative_stats_part(int relation) {
    if (relation > 0) {
        return QStringLiteral("Ataque mayor que Defensa");
    }
    if (relation < 0) {
        return QStringLiteral("Ataque menor que Defensa");
    }
    return QStringLiteral("Ataque igual a Defensa");
}

}  // namespace

QString name_or(const NameBook& names, const ServiceRef& ref, SpanishVariant variant,
                std::string (*rule)(std::string_view)) {
    // A reference without an address never matches, even if the book held an empty key. A name
    // that is empty in this variant counts as missing, so both cases go on to the rule.
    if (const auto found = names.find(ref.url); !ref.url.empty() && found != names.end()) {
        if (const std::string& name = found->second.in(variant); !name.empty()) {
            return qs(name);
        }
    }
    return qs(rule(ref.name));
}

QString condition_phrase(const EvolutionCondition& c, const NameBook& names,
                         SpanishVariant variant) {
    const auto item = [&](const ServiceRef& ref) {
        return name_or(names, ref, variant, title_case_name);
    };
    const bool style_move = c.trigger == "agile-style-move" || c.trigger == "strong-style-move";
    QStringList parts;
    // Drops empty parts, so the helpers can return an empty text for "nothing to say" without
    // leaving a stray comma in the joined phrase.
    const auto add = [&parts](const QString& part) {
        if (!part.isEmpty()) {
            parts << part;
        }
    };
    if (c.min_level) {
        add(QStringLiteral("Nivel %1").arg(*c.min_level));
    }
    bool held_item_told = false;
    // Has to run before the held item is tested below, because it sets the flag read there.
    add(trigger_part(c, names, variant, held_item_told));
    if (c.item && c.trigger != "use-item") {
        add(QStringLiteral("con %1").arg(item(*c.item)));
    }
    if (c.held_item && !held_item_told) {
        add(QStringLiteral("llevando %1").arg(item(*c.held_item)));
    }
    // Friendship, affection and beauty are tested for presence only and their number is not shown.
    // Two ways that differ just in a friendship of 160 or 220 give the same phrase, which
    // conditions_phrase then lists once.
    if (c.min_happiness) {
        add(QStringLiteral("amistad alta"));
    }
    if (c.min_affection) {
        add(QStringLiteral("afecto alto"));
    }
    if (c.min_beauty) {
        add(QStringLiteral("belleza alta"));
    }
    add(time_of_day_part(c.time_of_day));
    if (c.known_move && !style_move) {
        add(QStringLiteral("conociendo %1")
                .arg(name_or(names, *c.known_move, variant, move_case_name)));
    }
    if (!c.known_move_type.empty()) {
        add(QStringLiteral("conociendo un movimiento de tipo %1")
                .arg(qs(type_name(c.known_move_type, variant))));
    }
    if (c.used_move && c.trigger != "use-move" && !style_move) {
        add(QStringLiteral("usando %1").arg(name_or(names, *c.used_move, variant, move_case_name)));
    }
    // Comes after the move, so a "use-move" trigger with a count of 20 and nothing else reads
    // "Usar X, 20 veces".
    if (c.min_move_count) {
        add(QStringLiteral("%1 veces").arg(*c.min_move_count));
    }
    if (c.min_damage_taken) {
        add(QStringLiteral("tras recibir al menos %1 PS de daño").arg(*c.min_damage_taken));
    }
    if (c.min_steps) {
        add(QStringLiteral("tras dar %1 pasos").arg(*c.min_steps));
    }
    if (c.relative_physical_stats) {
        add(relative_stats_part(*c.relative_physical_stats));
    }
    if (c.location) {
        add(QStringLiteral("en %1").arg(item(*c.location)));
    }
    if (c.near_special_rock) {
        add(QStringLiteral("cerca de una roca especial"));
    }
    if (!c.region.empty()) {
        add(QStringLiteral("en la región de %1").arg(qs(capitalised(c.region))));
    }
    // Only 1 and 2 add a part; with another value or none, gender goes unmentioned.
    if (c.gender == 1) {
        add(QStringLiteral("solo hembras"));
    } else if (c.gender == 2) {
        add(QStringLiteral("solo machos"));
    }
    if (!c.party_species.empty()) {
        add(QStringLiteral("con %1 en el equipo").arg(qs(capitalised(c.party_species))));
    }
    if (!c.party_type.empty()) {
        add(QStringLiteral("con un Pokémon de tipo %1 en el equipo")
                .arg(qs(type_name(c.party_type, variant))));
    }
    if (c.needs_overworld_rain) {
        add(QStringLiteral("con lluvia"));
    }
    if (c.turn_upside_down) {
        add(QStringLiteral("con la consola boca abajo"));
    }
    if (c.needs_multiplayer) {
        add(QStringLiteral("jugando con otra persona"));
    }
    // Must stay after the other parts, since it asks whether the list is still empty. A level-up
    // with friendship at night already has two parts and does not get this one.
    if (parts.isEmpty() && c.trigger == "level-up") {
        add(QStringLiteral("Subir de nivel"));
    }
    QString phrase = parts.join(QStringLiteral(", "));
    // Parts may begin in lower case because they can stand anywhere in the list, so only the first
    // letter of the whole is raised: "amistad alta" and "de noche" give "Amistad alta, de noche".
    // The test keeps index 0 within the text.
    if (!phrase.isEmpty()) {
        phrase[0] = phrase[0].toUpper();
    }
    return phrase;
}

QString conditions_phrase(const std::vector<EvolutionCondition>& conditions, const NameBook& names,
                          SpanishVariant variant) {
    QStringList phrases;
    for (const EvolutionCondition& condition : conditions) {
        const QString phrase = condition_phrase(condition, names, variant);
        if (!phrase.isEmpty() && !phrases.contains(phrase)) {
            phrases << phrase;
        }
    }
    return phrases.join(QStringLiteral(" o "));
}

}  // namespace velmoria
