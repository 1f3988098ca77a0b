/*
 * Shows each base stat as a label and a coloured bar. StatsSection::show() gives the models to
 * show_rows(), which makes a StatRow or refills one; both ways end in show_stat(), so a new row
 * and a reused one look the same.
 */
#include "window/sections/stats_section.h"

#include "window/page_widgets.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace velmoria {

// A stat's name, then its bar.
class StatRow : public QWidget {
public:
    explicit StatRow(const StatRowModel& model) {
        auto* row_layout = new QHBoxLayout(this);
        row_layout->setContentsMargins(0, 2, 0, 2);
        label_ = plain_label(model.label);
        row_layout->addWidget(label_);
        bar_ = new QProgressBar;
        // QProgressBar ignores a value outside its range, and its default range ends at 100:
        // without this line a stat of 120 would not move the bar.
        bar_->setRange(0, MAX_BASE_VALUE);
        row_layout->addWidget(bar_);
        show_stat(model);
    }

    void show_stat(const StatRowModel& model) {
        label_->setText(model.label);
        bar_->setAccessibleName(model.accessible_name);
        bar_->setValue(model.bar_value);
        bar_->setFormat(model.value_text);
        // Setting a style sheet makes Qt style the bar again, so it is done only when the colour
        // differs from the last one applied.
        if (model.colour != colour_) {
            colour_ = model.colour;
            bar_->setStyleSheet(
                QStringLiteral("QProgressBar::chunk { background-color: %1; }").arg(colour_));
        }
    }

private:
    QLabel* label_;
    QProgressBar* bar_;
    QString colour_;
};

StatsSection::StatsSection()
    : TitledSection(QStringLiteral("Estadísticas base:"), QStringLiteral("ResultTitleLabel"),
                    row_list(QBoxLayout::TopToBottom), true) {}

void StatsSection::show(const StatsModel& stats) {
    show_rows(
        rows_, static_cast<QBoxLayout*>(body()->layout()), stats.rows,
        [](const StatRowModel& model) { return new StatRow(model); },
        [](StatRow* row, const StatRowModel& model) { row->show_stat(model); });
    // The middle flag follows the rows alone: a visible model without rows passes true, false,
    // true.
    show_parts(stats.visible, !stats.rows.empty(), stats.visible);
}

}  // namespace velmoria
