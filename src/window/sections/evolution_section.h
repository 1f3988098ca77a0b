// "Cadena evolutiva": the chain drawn as a tree, each stage a link with its picture,
// in a strip that scrolls sideways when wider than the page. The tree is drawn again
// only when the chain or the shown stage changed; a picture that comes goes in its box.
#pragma once

#include "page/page_model.h"
#include "page/record_page.h"
#include "window/page_links.h"
#include "window/sections/titled_section.h"

#include <QPixmap>

#include <optional>

namespace velmoria {

class SideScroller;

class EvolutionSection : public TitledSection {
public:
    explicit EvolutionSection(OpenPokemon open);

    using QWidget::show;
    // `pictures[i]` is stage i's picture: nothing shows in its place while it loads, "?"
    // when it could not be had.
    void show(const EvolutionModel& evolution, const std::vector<PagePicture>& pictures);

private:
    OpenPokemon open_;
    SideScroller* scroller_;
    EvolutionModel shown_;
    std::vector<qint64> shown_pictures_;
    // Each stage's picture box in the tree shown: a picture that comes later goes in
    // place, without drawing the tree again.
    std::vector<QLabel*> picture_boxes_;
};

}  // namespace velmoria
