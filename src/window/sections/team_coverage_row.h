// The team's coverage: one chip per defending type of the game shown, in the type's own
// colours when some member hits it super-effectively and dimmed, outlined, when none
// does (property `covered`); a screen reader reads each chip's accounting ("Acero: lo
// cubre Charizard"). Under the chips, the types left uncovered. Chips are reused by
// position.
#pragma once

#include "page/team_page.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

namespace velmoria {

class TeamCoverageRow : public QWidget {
public:
    TeamCoverageRow();

    using QWidget::show;
    // Shows `chips` and the line `uncovered` (hidden when empty).
    void show(const std::vector<CoverageChipModel>& chips, const QString& uncovered);

private:
    QGridLayout* grid_;
    std::vector<QLabel*> chips_;
    QLabel* uncovered_;
};

}  // namespace velmoria
