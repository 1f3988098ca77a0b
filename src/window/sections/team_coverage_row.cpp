/*
 * Shows coverage chips in a grid of six columns, with a line of text beneath. show() walks the
 * models by position, makes a chip where none exists, passes each one through show_chip() and
 * hides those left over. The look hangs on two dynamic properties, `class` and `covered`, which
 * style rules can select on.
 */
#include "window/sections/team_coverage_row.h"

#include "window/page_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace velmoria {
namespace {

// Chips a line: three lines for the eighteen types.
constexpr int CHIP_COLUMNS = 6;

void show_chip(QLabel* chip, const CoverageChipModel& model) {
    chip->setText(model.name);
    chip->setAccessibleName(model.accessible_name);
    chip->setToolTip(model.accessible_name);
    const QString look_class = QStringLiteral("type-%1").arg(QString::fromStdString(model.type));
    // Qt does not apply style rules again when a dynamic property changes, hence the unpolish and
    // polish. They are skipped when neither property differs, as for a chip show() has just made
    // with both set.
    if (chip->property("class").toString() != look_class ||
        chip->property("covered").toBool() != model.covered) {
        chip->setProperty("class", look_class);
        chip->setProperty("covered", model.covered);
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
}

}  // namespace

TeamCoverageRow::TeamCoverageRow() : grid_(new QGridLayout), uncovered_(note_label({})) {
    setObjectName(QStringLiteral("CoverageRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(6);
    column->addLayout(grid_);
    uncovered_->setObjectName(QStringLiteral("UncoveredLabel"));
    column->addWidget(uncovered_);
}

void TeamCoverageRow::show(const std::vector<CoverageChipModel>& chips, const QString& uncovered) {
    for (std::size_t at = 0; at < chips.size(); ++at) {
        if (at == chips_.size()) {
            auto* chip = new OneLineLabel;
            chip->setObjectName(QStringLiteral("CoverageChip"));
            chip->setTextFormat(Qt::PlainText);
            // Set before the first polish, so that the look's rules apply at once.
            chip->setProperty("class", QStringLiteral("type-%1").arg(qs(chips[at].type)));
            chip->setProperty("covered", chips[at].covered);
            const int index = static_cast<int>(at);
            grid_->addWidget(chip, index / CHIP_COLUMNS, index % CHIP_COLUMNS);
            chips_.push_back(chip);
        }
        show_chip(chips_[at], chips[at]);
        chips_[at]->show();
    }
    for (std::size_t at = chips.size(); at < chips_.size(); ++at) {
        // Hidden rather than deleted, so a later game with more types finds them in place.
        chips_[at]->hide();
    }
    uncovered_->setText(uncovered);
    uncovered_->setVisible(!uncovered.isEmpty());
}

}  // namespace velmoria
