/*
 * Lists attacking types with their multipliers and, below them, the abilities' notes, keeping both
 * up to date in place. MultiplierSection::show() hands each of its two lists to show_rows() with
 * one function that makes a widget and one that refills it, so a row must be able to take another
 * model after it is built. The notes live in a box of their own inside the body, so the two lists
 * never share a layout.
 */
#include "window/sections/multiplier_section.h"

#include "window/chip_link.h"
#include "window/page_widgets.h"

#include <QHBoxLayout>

namespace velmoria {

class MultiplierRow : public QWidget {
public:
    MultiplierRow(const MultiplierRowModel& model, const OpenPokemon& open)
        : chip_(type_link(model.type, open)), multiplier_(plain_label(model.multiplier)) {
        auto* row_layout = new QHBoxLayout(this);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->addWidget(chip_);
        row_layout->addWidget(multiplier_);
        row_layout->addStretch();
    }

    // Refills both widgets from the new model, so nothing of the row's earlier type or multiplier
    // stays.
    void show_row(const MultiplierRowModel& model) {
        show_type_link(chip_, model.type);
        multiplier_->setText(model.multiplier);
    }

private:
    ChipLink* chip_;
    QLabel* multiplier_;
};

MultiplierSection::MultiplierSection(const QString& title, bool separator, OpenPokemon open)
    : TitledSection(title, QStringLiteral("ResultTitleLabel"), row_list(QBoxLayout::TopToBottom),
                    separator),
      open_(std::move(open)),
      notes_(row_list(QBoxLayout::TopToBottom)) {
    // After the rows, which show_rows puts before it.
    body()->layout()->addWidget(notes_);
}

void MultiplierSection::show(const MultiplierListModel& list) {
    show_rows(
        rows_, static_cast<QBoxLayout*>(body()->layout()), list.rows,
        [this](const MultiplierRowModel& model) { return new MultiplierRow(model, open_); },
        [](MultiplierRow* row, const MultiplierRowModel& model) { row->show_row(model); });
    show_rows(note_labels_, static_cast<QBoxLayout*>(notes_->layout()), list.notes, note_label,
              [](QLabel* label, const QString& note) { label->setText(note); });
    notes_->setVisible(!list.notes.empty());
    // Notes alone are enough: with no rows and one note, `any` is true and all three flags are
    // too.
    const bool any = !list.rows.empty() || !list.notes.empty();
    show_parts(any, any, any);
}

}  // namespace velmoria
