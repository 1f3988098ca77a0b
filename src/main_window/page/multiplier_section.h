// A list of attacking types with their multipliers: the weaknesses ("Debilidades") and
// the resistances and immunities. Each row is the type chip, then "(x{multiplier})".
#pragma once

#include "page_model.h"
#include "titled_section.h"

namespace velmoria {

class MultiplierRow;

class MultiplierSection : public TitledSection {
public:
    MultiplierSection(const QString& title, bool separator);

    using QWidget::show;
    void show(const MultiplierListModel& list);

private:
    std::vector<MultiplierRow*> rows_;
};

}  // namespace velmoria
