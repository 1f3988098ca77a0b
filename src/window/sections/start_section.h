// The page before the first search: a line saying what to type, and the Pokémon viewed
// lately as links that open them (StartModel). Hidden once a search has shown a page.
#pragma once

#include "page/page_model.h"
#include "window/sections/name_row.h"

#include <QWidget>

class QLabel;

namespace velmoria {

class StartSection : public QWidget {
public:
    explicit StartSection(const OpenPokemon& open);

    using QWidget::show;
    void show(const StartModel& start);

private:
    QLabel* invitation_;
    NameRow* recent_;
};

}  // namespace velmoria
