/*
 * Each row pairs a type's chip with its Pokémon links and a note. CountersSection::show hands
 * show_rows two functions, one that makes a row and one that refills an existing row, and both end
 * in CounterRow::show_row. The section's `open_` is passed down to the links of each new row.
 */
#include "window/sections/counters_section.h"

#include "window/chip_link.h"
#include "window/page_widgets.h"

#include <QVBoxLayout>

namespace velmoria {

// The type's chip and its Pokémon as links, then the note on the abilities that make
// the type useless, hidden when it has none.
class CounterRow : public QWidget {
public:
    CounterRow(const CounterRowModel& model, const OpenPokemon& open)
        : links_(new LinkRow(type_link(model.type, open), open)), note_(note_label(model.note)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(links_);
        layout->addWidget(note_);
        // New rows are filled by the same code as later updates, so both look alike; the Pokémon
        // links are first set here.
        show_row(model);
    }

    void show_row(const CounterRowModel& model) {
        // The cast relies on the constructor having given the row a type_link chip as its head.
        show_type_link(static_cast<ChipLink*>(links_->head()), model.type);
        links_->show_links(model.names, model.columns);
        note_->setText(model.note);
        note_->setVisible(!model.note.isEmpty());
    }

private:
    LinkRow* links_;
    QLabel* note_;
};

CountersSection::CountersSection(OpenPokemon open)
    : TitledSection(QStringLiteral("Counters sugeridos:"), QStringLiteral("ResultTitleLabel"),
                    row_list(QBoxLayout::TopToBottom), true),
      open_(std::move(open)) {}

void CountersSection::show(const CountersModel& counters) {
    show_rows(
        rows_, static_cast<QBoxLayout*>(body()->layout()), counters.rows,
        [this](const CounterRowModel& model) { return new CounterRow(model, open_); },
        [](CounterRow* row, const CounterRowModel& model) { row->show_row(model); });
    const bool any = !counters.rows.empty();
    show_parts(any, any, counters.separator);
}

}  // namespace velmoria
