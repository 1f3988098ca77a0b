/*
 * Builds the head of the page once and then refills the same widgets for each model. The
 * constructor lays out the name line, chips and suggestions on the left and the picture on the
 * right; show() must be given all three inputs together, since it replaces everything they
 * describe.
 */
#include "head_section.h"

#include "page_widgets.h"
#include "titled_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmoria {

HeadSection::HeadSection(const OpenPokemon& open) {
    auto* h_info = new QHBoxLayout(this);
    h_info->setContentsMargins(0, 0, 0, 0);
    auto* v_info = new QVBoxLayout;
    name_ = new OneLineLabel(QStringLiteral("Pokémon:"));
    name_->setObjectName(QStringLiteral("InfoLabel"));
    auto* types = new QWidget;
    types->setObjectName(QStringLiteral("TypeChips"));
    types_layout_ = new QHBoxLayout(types);
    types_layout_->addStretch();
    v_info->addWidget(name_);
    v_info->addWidget(types);
    // Right under "Pokémon:" (the head takes the page's whole height, so below it would
    // be at the bottom).
    suggestions_ = new NameRow(suggestions_model({}), open);
    suggestions_->setObjectName(QStringLiteral("SuggestionsRow"));
    v_info->addWidget(suggestions_);
    v_info->addStretch();
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("PokemonPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(120, 120);
    h_info->addLayout(v_info, 1);
    h_info->addWidget(picture_);
}

void HeadSection::show(const HeadModel& head, const NameRowModel& suggestions,
                       const std::optional<QPixmap>& picture) {
    name_->setText(head.name_line);
    show_rows(
        types_, types_layout_, head.types,
        [](const TypeChipModel& chip) { return type_chip(chip); },
        [](QLabel* label, const TypeChipModel& chip) { show_type_chip(label, chip); });

    suggestions_->show(suggestions);

    // Set in every case, since changing a label's picture or text leaves its accessible name as it
    // was.
    picture_->setAccessibleName(head.picture_accessible_name);
    // Three cases: no record leaves the place empty, a usable picture is shown, and a record
    // without one gets the placeholder text. Each replaces what the label held before.
    if (!head.record) {
        picture_->clear();
    } else if (picture && !picture->isNull()) {
        picture_->setPixmap(*picture);
    } else {
        picture_->setText(QStringLiteral("No img"));
    }
}

}  // namespace velmoria
