// "Ubicación y captura": one line per place, with the game versions where it is.
#pragma once

#include "page/page_model.h"
#include "window/sections/titled_section.h"

namespace velmoria {

class CaptureSection : public TitledSection {
public:
    CaptureSection();

    using QWidget::show;
    void show(const CaptureModel& capture);

private:
    std::vector<QLabel*> lines_;
};

}  // namespace velmoria
