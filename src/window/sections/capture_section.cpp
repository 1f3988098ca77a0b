#include "window/sections/capture_section.h"

#include "window/page_widgets.h"

namespace velmoria {

CaptureSection::CaptureSection()
    : TitledSection(QStringLiteral("Ubicación y captura:"), QStringLiteral("CaptureInfoTitleLabel"),
                    row_list(QBoxLayout::TopToBottom), false) {}

void CaptureSection::show(const CaptureModel& capture) {
    // A long line wraps; short ones, most of them, stay on one line and skip the costlier
    // layouts of wrapped text.
    const auto show_line = [](QLabel* line, const CaptureLineModel& model) {
        line->setWordWrap(model.wraps);
        line->setText(model.text);
    };
    show_rows(
        lines_, static_cast<QBoxLayout*>(body()->layout()), capture.lines,
        [&show_line](const CaptureLineModel& model) {
            QLabel* line = new OneLineLabel;
            show_line(line, model);
            return line;
        },
        show_line);
    const bool any = !capture.lines.empty();
    show_parts(any, any, false);
}

}  // namespace velmoria
