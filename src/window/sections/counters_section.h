// "Counters sugeridos": for each of the strongest weakness types, its chip (a link to the
// type's page) and then
// Pokémon of that type as links, with a note when some of the shown Pokémon's abilities
// make the type useless. The line under it shows with the weaknesses.
#pragma once

#include "page/page_model.h"
#include "window/page_links.h"
#include "window/sections/titled_section.h"

namespace velmoria {

class CounterRow;

class CountersSection : public TitledSection {
public:
    explicit CountersSection(OpenPokemon open);

    using QWidget::show;
    void show(const CountersModel& counters);

private:
    OpenPokemon open_;
    std::vector<CounterRow*> rows_;
};

}  // namespace velmoria
