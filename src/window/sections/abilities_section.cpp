#include "window/sections/abilities_section.h"

#include "window/page_widgets.h"

namespace velmoria {
namespace {

constexpr const char* ABILITY_CHIP_STYLE =
    "padding: 5px; background-color: #f0f0f0; border-radius: 5px; border: 1px solid #ccc;";

QLabel* ability_chip(const AbilityChipModel& model) {
    QLabel* chip = plain_label(model.text);
    chip->setObjectName(QStringLiteral("ResultValueLabel"));
    chip->setStyleSheet(QString::fromLatin1(ABILITY_CHIP_STYLE));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setToolTip(model.tool_tip);
    return chip;
}

}  // namespace

AbilitiesSection::AbilitiesSection()
    : TitledSection(QStringLiteral("Habilidades (pasa el ratón por encima):"),
                    QStringLiteral("ResultValueLabel"), row_list(QBoxLayout::LeftToRight), true) {
    static_cast<QBoxLayout*>(body()->layout())->addStretch();
}

void AbilitiesSection::show(const AbilitiesModel& abilities) {
    show_rows(chips_, static_cast<QBoxLayout*>(body()->layout()), abilities.chips, ability_chip,
              [](QLabel* chip, const AbilityChipModel& model) {
                  chip->setText(model.text);
                  chip->setToolTip(model.tool_tip);
              });
    show_parts(abilities.visible, !abilities.chips.empty(), abilities.visible);
}

}  // namespace velmoria
