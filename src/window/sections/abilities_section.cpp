#include "window/sections/abilities_section.h"

#include "window/chip_link.h"
#include "window/page_widgets.h"

namespace velmoria {
namespace {

// The chip's own sheet; the focus frame is a pixel wider and the padding a pixel
// narrower, so that the chip keeps its size when it takes the focus.
constexpr const char* ABILITY_CHIP_STYLE =
    "QLabel { padding: 5px; background-color: #f0f0f0; border-radius: 5px; "
    "border: 1px solid #ccc; } "
    "QLabel:focus { padding: 4px; border: 2px solid #2f3e9e; }";

void show_ability_chip(ChipLink* chip, const AbilityChipModel& model) {
    chip->show_link(model.text, model.query, model.tool_tip, model.text, open_tool_tip(model.text));
}

}  // namespace

AbilitiesSection::AbilitiesSection(OpenPokemon open)
    : TitledSection(QStringLiteral("Habilidades (pasa el ratón por encima):"),
                    QStringLiteral("ResultValueLabel"), row_list(QBoxLayout::LeftToRight), true),
      open_(std::move(open)) {
    static_cast<QBoxLayout*>(body()->layout())->addStretch();
}

void AbilitiesSection::show(const AbilitiesModel& abilities) {
    show_rows(
        chips_, static_cast<QBoxLayout*>(body()->layout()), abilities.chips,
        [this](const AbilityChipModel& model) {
            auto* chip = new ChipLink(open_);
            chip->setObjectName(QStringLiteral("ResultValueLabel"));
            chip->setStyleSheet(QString::fromLatin1(ABILITY_CHIP_STYLE));
            show_ability_chip(chip, model);
            return chip;
        },
        show_ability_chip);
    show_parts(abilities.visible, !abilities.chips.empty(), abilities.visible);
}

}  // namespace velmoria
