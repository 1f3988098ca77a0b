// A titled row of Pokémon names as links: the species' forms ("Formas:") and the close
// names after a search that found nothing ("¿Quisiste decir…?"). Hidden when it has no
// names.
#pragma once

#include "page/page_model.h"
#include "window/page_links.h"

namespace velmoria {

class NameRow : public LinkRow {
public:
    // `model` gives the title's look (its object name), set before the title is first
    // styled.
    NameRow(const NameRowModel& model, const OpenPokemon& open);

    using QWidget::show;
    void show(const NameRowModel& row);
};

}  // namespace velmoria
