#include "window/evolution_tree.h"

#include "window/page_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstddef>
#include <optional>

namespace velmoria {
namespace {

QWidget* centred_column(QWidget* top, QWidget* bottom) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setAlignment(Qt::AlignCenter);
    // No margins of its own, so that a chain of three stages fits the window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(bottom);
    return column;
}

}  // namespace

std::vector<TreePlace> tree_places(const std::vector<EvolutionStage>& stages) {
    const auto count = stages.size();
    const auto parent_of = [&stages](std::size_t i) -> std::optional<std::size_t> {
        const int parent = stages[i].parent;
        if (parent >= 0 && static_cast<std::size_t>(parent) < i) {
            return static_cast<std::size_t>(parent);
        }
        return std::nullopt;
    };
    std::vector<TreePlace> places(count);
    // A branch end takes one row, any other stage the rows of its children. Children
    // come after their parent in the list, so one backward walk sums them.
    std::vector<int> children_rows(count, 0);
    for (std::size_t i = count; i-- > 0;) {
        places[i].rows = children_rows[i] > 0 ? children_rows[i] : 1;
        if (const auto parent = parent_of(i)) {
            children_rows[*parent] += places[i].rows;
        }
    }
    // A stage starts at its parent's next free row, which it then takes up; the first
    // child starts at its parent's own row.
    std::vector<int> free_row(count, 0);
    int free_root_row = 0;
    for (std::size_t i = 0; i < count; ++i) {
        TreePlace& place = places[i];
        if (const auto parent = parent_of(i)) {
            place.row = free_row[*parent];
            place.column = places[*parent].column + 2;
            free_row[*parent] += place.rows;
        } else {
            place.row = free_root_row;
            free_root_row += place.rows;
        }
        free_row[i] = place.row;
    }
    return places;
}

QWidget* evolution_tree(const std::vector<EvolutionStage>& stages,
                        const std::vector<QString>& conditions,
                        const std::vector<QWidget*>& stage_widgets) {
    auto* tree = new QWidget;
    auto* grid = new QGridLayout(tree);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::vector<TreePlace> places = tree_places(stages);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const TreePlace& place = places[i];
        if (place.column > 0) {
            // The arrow tells how the stage to its right is reached.
            grid->addWidget(
                centred_column(plain_label(conditions[i]), plain_label(QStringLiteral("➡"))),
                place.row, place.column - 1, place.rows, 1);
        }
        grid->addWidget(stage_widgets[i], place.row, place.column, place.rows, 1);
    }
    return tree;
}

}  // namespace velmoria
