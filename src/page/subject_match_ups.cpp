// An ability's and a type's pages: what each changes in match-ups in the game shown, and
// the Pokémon (and moves) the answer lists.
#include "page/page_model.h"
#include "page/qt_text.h"
#include "page/subject_page.h"
#include "page/subject_page_detail.h"
#include "page/text_sources.h"
#include "rules/ability_effects.h"
#include "rules/generation_rules.h"
#include "rules/type_chart.h"

#include <algorithm>
#include <array>

namespace velmoria {

using namespace subject_detail;

namespace {

bool in_chart(const TypeChart& chart, std::string_view type) {
    return std::find(chart.types.begin(), chart.types.end(), type) != chart.types.end();
}

QString chip_text(std::string_view type, SpanishVariant variant) {
    return type_chip_model(std::string(type), variant).text;
}

// What `effect` changes, in the words of a Pokémon's ability notes where they have some:
// "Inmune a Eléctrico", "Recibe x0.5 de Fuego y Hielo", "Recibe x0.75 de los golpes
// supereficaces", "Solo le hacen daño los tipos de sus debilidades". Types `chart` lacks
// are left out.
std::vector<QString> effect_lines(const AbilityEffect& effect, const TypeChart& chart,
                                  SpanishVariant variant) {
    std::vector<QString> lines;
    if (effect.only_super_effective) {
        lines.push_back(QStringLiteral("Solo le hacen daño los tipos de sus debilidades"));
    }
    // The factors in the order the effect first names them, each with its types.
    std::vector<std::pair<double, QStringList>> by_factor;
    for (const auto& [type, factor] : effect.type_factors) {
        if (!in_chart(chart, type)) {
            continue;
        }
        auto found = std::find_if(by_factor.begin(), by_factor.end(),
                                  [factor](const auto& group) { return group.first == factor; });
        if (found == by_factor.end()) {
            by_factor.push_back({factor, {}});
            found = std::prev(by_factor.end());
        }
        found->second << chip_text(type, variant);
    }
    for (const auto& [factor, types] : by_factor) {
        lines.push_back(factor == 0.0 ? QStringLiteral("Inmune a %1").arg(joined_names(types))
                                      : QStringLiteral("Recibe x%1 de %2")
                                            .arg(format_multiplier(factor), joined_names(types)));
    }
    if (effect.super_effective_factor != 1.0) {
        lines.push_back(QStringLiteral("Recibe x%1 de los golpes supereficaces")
                            .arg(format_multiplier(effect.super_effective_factor)));
    }
    return lines;
}

// The ability's match-ups in the game shown, and in a game without abilities the note.
void add_match_ups(SubjectModel& model, const std::string& identifier,
                   const SubjectContext& context) {
    const ShownGame& game = context.game;
    if (!game_has_abilities(game.generation, game.version_group)) {
        model.note =
            QStringLiteral("En %1 no hay habilidades").arg(game_name(game.version_group, context));
        return;
    }
    if (const AbilityEffect* effect = ability_effect(identifier, game.generation)) {
        model.match_ups =
            effect_lines(*effect, type_chart_of_generation(game.generation), context.variant);
    }
}

// A row of the type's chart: `title` and the types of `chart` whose factor (the type
// attacking them, or them attacking it) is `factor`.
struct ChartRow {
    const char* title;
    double factor;
};
constexpr std::array<ChartRow, 3> ATTACKING_ROWS = {
    {{"Hace x2 a", 2.0}, {"Hace x0.5 a", 0.5}, {"No afecta a", 0.0}}};
constexpr std::array<ChartRow, 3> DEFENDING_ROWS = {
    {{"Recibe x2 de", 2.0}, {"Recibe x0.5 de", 0.5}, {"Inmune a", 0.0}}};

std::vector<RelationRowModel> chart_rows(const std::array<ChartRow, 3>& rows,
                                         const std::string& type, bool attacking,
                                         const TypeChart& chart) {
    std::vector<RelationRowModel> result;
    for (const ChartRow& row : rows) {
        RelationRowModel relation{QString::fromUtf8(row.title), {}};
        for (const std::string_view other : chart.types) {
            const double factor =
                attacking ? calculate_damage_multiplier(type, {std::string(other)}, chart)
                          : calculate_damage_multiplier(other, {type}, chart);
            if (factor == row.factor) {
                relation.types.emplace_back(other);
            }
        }
        if (!relation.types.empty()) {
            result.push_back(std::move(relation));
        }
    }
    return result;
}

// The type's rows under the chart of the game shown, or the note that it lacks the type.
void add_chart(SubjectModel& model, const std::string& identifier, const SubjectContext& context) {
    const TypeChart& chart = type_chart_of_generation(context.game.generation);
    if (!in_chart(chart, identifier)) {
        model.note = model.note.isEmpty()
                         ? QStringLiteral("El tipo %1 no está en la tabla de tipos").arg(model.name)
                         : QStringLiteral("%1 no existe el tipo %2").arg(model.note, model.name);
        return;
    }
    model.attacking = chart_rows(ATTACKING_ROWS, identifier, true, chart);
    model.defending = chart_rows(DEFENDING_ROWS, identifier, false, chart);
}

}  // namespace

SubjectModel ability_page(const std::string& identifier, const std::optional<AbilityAnswer>& answer,
                          const SubjectContext& context) {
    SubjectModel model = page_frame({PageKind::ability, identifier}, context);
    add_match_ups(model, identifier, context);
    if (!answer) {
        model.failure = QString::fromUtf8(SUBJECT_UNAVAILABLE);
        return model;
    }
    const SpanishVariant variant = context.variant;
    if (!context.names.names_in(NameKind::ability, identifier) &&
        !answer->text.local_name.in(variant).empty()) {
        model.name = qs(answer->text.local_name.in(variant));
    }
    model.description = with_note(
        qs(answer->text.description.in(variant)),
        group_note(answer->text.description_sources.in(variant), context.game.version_group,
                   context.groups, context.version_names, variant));
    model.lists.push_back(
        pokemon_list(QStringLiteral("La tienen"), QStringLiteral(", en algún juego"),
                     QStringLiteral("HoldersList"), answer->holders, true, context));
    return model;
}

SubjectModel type_page(const std::string& identifier, const std::optional<TypeAnswer>& answer,
                       const SubjectContext& context) {
    SubjectModel model = page_frame({PageKind::type, identifier}, context);
    model.types = {identifier};
    add_chart(model, identifier, context);
    if (!answer) {
        model.failure = QString::fromUtf8(SUBJECT_UNAVAILABLE);
        return model;
    }
    model.lists.push_back(pokemon_list(QStringLiteral("Pokémon de tipo %1").arg(model.name), {},
                                       QStringLiteral("TypePokemonList"), answer->members, false,
                                       context));
    model.lists.push_back(move_list(QStringLiteral("Movimientos"), QStringLiteral("TypeMovesList"),
                                    answer->moves, context));
    return model;
}

}  // namespace velmoria
