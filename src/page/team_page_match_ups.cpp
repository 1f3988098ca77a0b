// The team page's match-ups: the defence grid's cells and what a screen reader reads in
// them, the weak spots, and the coverage chips with the types left uncovered.
#include "page/page_model.h"
#include "page/qt_text.h"
#include "page/subject_page_detail.h"
#include "page/team_page_detail.h"
#include "rules/type_chart.h"
#include "rules/type_names.h"

#include <QStringList>

#include <algorithm>

namespace velmoria::team_parts {
namespace {

// "x2", "x0.5", "x0.25": the multiplier without a bare ".0".
QString cell_text(double multiplier) {
    // Only a trailing ".0" is cut, so a text of "2.0" gives "x2", while "0.5" ends in ".5" and
    // stays whole as "x0.5".
    QString text = format_multiplier(multiplier);
    if (text.endsWith(QStringLiteral(".0"))) {
        text.chop(2);
    }
    return QStringLiteral("x") + text;
}

// Cells are matched to members by position alone, so the row's multipliers must run in the order
// of the page's columns. The loop stops at the shorter of the two lists, and each pass adds one
// entry to both cell lists, which keeps them the same length.
DefenceRowModel defence_row(const DefenceRow& row, const std::vector<TeamMemberModel>& members,
                            SpanishVariant variant) {
    DefenceRowModel model;
    model.type = row.attacking_type;
    model.type_name = qs(type_name(row.attacking_type, variant));
    model.multipliers = row.multipliers;
    for (std::size_t index = 0; index < row.multipliers.size() && index < members.size(); ++index) {
        const TeamMemberModel& member = members[index];
        // This tests whether a multiplier is present, not its value: an immunity of 0 still gets
        // its "x0" cell and its spoken text.
        if (const std::optional<double> multiplier = row.multipliers[index]) {
            const QString cell = cell_text(*multiplier);
            model.cells.push_back(cell);
            model.accessible_cells.push_back(
                QStringLiteral("%1 recibe %2 de %3").arg(member.name, cell, model.type_name));
        } else {
            // The empty cell holds the member's place; without it the cells of later members would
            // shift one column.
            model.cells.push_back(QString());
            model.accessible_cells.push_back(
                member.state == TeamMemberModel::State::loading
                    ? QStringLiteral("Cargando %1").arg(member.name)
                    : QStringLiteral("%1 no cuenta en este juego").arg(member.name));
        }
    }
    model.weak = row.weak;
    model.resisting = row.resisting;
    model.weak_spot = row.weak_spot;
    return model;
}

CoverageChipModel coverage_chip(const CoverageEntry& entry,
                                const std::vector<TeamMemberModel>& members,
                                SpanishVariant variant) {
    CoverageChipModel chip;
    chip.type = entry.defending_type;
    chip.name = qs(type_name(entry.defending_type, variant));
    chip.covered = entry.covered();
    QStringList names;
    // The entry's members are positions in the page's columns, used here without a bounds check,
    // so the match-ups must be built from the same members in the same order.
    for (const std::size_t index : entry.members) {
        names.append(members[index].name);
    }
    if (names.isEmpty()) {
        chip.accessible_name = QStringLiteral("%1: sin cobertura").arg(chip.name);
    } else {
        chip.accessible_name =
            QStringLiteral("%1: %2 %3")
                .arg(chip.name,
                     names.size() == 1 ? QStringLiteral("lo cubre") : QStringLiteral("lo cubren"),
                     subject_detail::joined_names(names));
    }
    return chip;
}

}  // namespace

// Needs the page's game and members filled in first. Results are appended, so a second call on the
// same page would repeat its rows, weak spots and chips.
void add_match_ups(TeamPageModel& page, const std::vector<TeamMemberTypes>& match_ups,
                   SpanishVariant variant) {
    // Also true for an empty list, so a team without members returns here with the page untouched.
    if (std::none_of(match_ups.begin(), match_ups.end(),
                     [](const TeamMemberTypes& member) { return member.counted; })) {
        return;
    }
    const TypeChart& chart = type_chart_of_generation(page.game.generation);
    for (const DefenceRow& row : team_defence(match_ups, chart, page.game.generation)) {
        DefenceRowModel model = defence_row(row, page.members, variant);
        if (model.weak_spot) {
            // Built before the row is moved into the page below, since the text still needs its
            // type name.
            page.weak_spots.push_back(
                QStringLiteral("Punto débil: %1 (%2 débiles, ninguno resiste).")
                    .arg(model.type_name)
                    .arg(model.weak));
        }
        page.defence.push_back(std::move(model));
    }
    QStringList uncovered;
    for (const CoverageEntry& entry : team_coverage(match_ups, chart)) {
        CoverageChipModel chip = coverage_chip(entry, page.members, variant);
        if (!chip.covered) {
            // The name is copied before the chip is moved, and the list follows the order of the
            // chips.
            uncovered.append(chip.name);
        }
        page.coverage.push_back(std::move(chip));
    }
    if (!uncovered.isEmpty()) {
        page.uncovered =
            QStringLiteral("Sin cobertura contra: %1.").arg(uncovered.join(QStringLiteral(", ")));
    }
}

}  // namespace velmoria::team_parts
