// The evolution chain drawn as the tree it is: the root at the left, each branch on a
// row of its own, and before every other stage an arrow carrying the condition of that
// stage. A chain without branches is one row: stage, arrow, stage, arrow, stage.
#pragma once

#include "service/records.h"

#include <QString>

#include <vector>

class QLabel;
class QWidget;

namespace velmoria {

// Where a stage is drawn in the tree's grid: the first of its rows, how many rows it
// spans (one per branch end at or after it), and its column (twice its depth: the
// column before a stage holds its arrow).
struct TreePlace {
    int row = 0;
    int rows = 1;
    int column = 0;

    friend bool operator==(const TreePlace&, const TreePlace&) = default;
};

// The places of `stages`, whose `parent` fields link each stage to an earlier one. A
// stage whose parent is not an earlier stage is drawn as a root of its own, below the
// tree before it.
std::vector<TreePlace> tree_places(const std::vector<EvolutionStage>& stages);

// The tree of `stages` as one widget; `stage_widgets[i]` draws stage i (the widgets
// become the tree's), and the arrow before it reads `conditions[i]`. The three lists
// have the same length.
QWidget* evolution_tree(const std::vector<EvolutionStage>& stages,
                        const std::vector<QString>& conditions,
                        const std::vector<QWidget*>& stage_widgets);

}  // namespace velmoria
