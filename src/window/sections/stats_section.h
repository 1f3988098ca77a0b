// "Estadísticas base": one row per stat, its name and a bar in the stat's colour.
#pragma once

#include "page/page_model.h"
#include "window/sections/titled_section.h"

namespace velmoria {

class StatRow;

class StatsSection : public TitledSection {
public:
    StatsSection();

    using QWidget::show;
    void show(const StatsModel& stats);

private:
    std::vector<StatRow*> rows_;
};

}  // namespace velmoria
