// A list of attacking types with their multipliers: the weaknesses ("Debilidades") and
// the resistances and immunities. Each row is the type chip (a link to the type's page),
// then "(x{multiplier})";
// under the rows, one line per ability that changes them.
#pragma once

#include "page/page_model.h"
#include "window/page_links.h"
#include "window/sections/titled_section.h"

namespace velmoria {

class MultiplierRow;

class MultiplierSection : public TitledSection {
public:
    MultiplierSection(const QString& title, bool separator, OpenPokemon open);

    using QWidget::show;
    void show(const MultiplierListModel& list);

private:
    OpenPokemon open_;
    std::vector<MultiplierRow*> rows_;
    // The abilities' lines, in a list of their own after the rows.
    QWidget* notes_;
    std::vector<QLabel*> note_labels_;
};

}  // namespace velmoria
