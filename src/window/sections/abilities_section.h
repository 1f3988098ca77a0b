// "Habilidades": one chip per ability, its description in the chip's tool tip; each chip
// is a link to its ability's page.
#pragma once

#include "page/page_model.h"
#include "window/page_links.h"
#include "window/sections/titled_section.h"

namespace velmoria {

class ChipLink;

class AbilitiesSection : public TitledSection {
public:
    explicit AbilitiesSection(OpenPokemon open);

    using QWidget::show;
    void show(const AbilitiesModel& abilities);

private:
    OpenPokemon open_;
    std::vector<ChipLink*> chips_;
};

}  // namespace velmoria
