/*
 * Shows the suggested counters, one row for each type: its chip, then names that open a Pokémon
 * when followed.
 */
#include "counters_section.h"

#include "page_widgets.h"

namespace velmoria {

CountersSection::CountersSection(OpenPokemon open)
    : TitledSection(QStringLiteral("Counters sugeridos:"), QStringLiteral("ResultTitleLabel"),
                    row_list(QBoxLayout::TopToBottom), true),
      open_(std::move(open)) {}

void CountersSection::show(const CountersModel& counters) {
    const auto show_row = [](LinkRow* row, const CounterRowModel& model) {
        // The cast holds because every row is made below with a type chip as its head.
        show_type_chip(static_cast<QLabel*>(row->head()), model.type);
        row->show_links(model.names, model.columns);
    };
    show_rows(
        rows_, static_cast<QBoxLayout*>(body()->layout()), counters.rows,
        [this, &show_row](const CounterRowModel& model) {
            auto* row = new LinkRow(type_chip(model.type), open_);
            show_row(row, model);
            return row;
        },
        show_row);
    // Without rows the first two parts are turned off; the separator follows the model's own flag
    // instead.
    const bool any = !counters.rows.empty();
    show_parts(any, any, counters.separator);
}

}  // namespace velmoria
