// "Habilidades": one chip per ability, its description in the chip's tool tip.
#pragma once

#include "page/page_model.h"
#include "window/sections/titled_section.h"

namespace velmoria {

class AbilitiesSection : public TitledSection {
public:
    AbilitiesSection();

    using QWidget::show;
    void show(const AbilitiesModel& abilities);

private:
    std::vector<QLabel*> chips_;
};

}  // namespace velmoria
