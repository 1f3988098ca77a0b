/*
 * Lays out the head of a Pokémon's page once and refills it each time a model is shown. The
 * constructor builds the fixed widgets; show() then sets their contents and hides the switch, the
 * cry button and the team button when the model has no record. Presses travel outward through
 * functions the owner hands in, at construction for the switch and through setters for the other
 * two. The cry's sound and the team's state arrive by calls of their own, apart from show().
 */
#include "window/sections/head_section.h"

#include "page/pictures.h"
#include "window/chip_link.h"
#include "window/cry_button.h"
#include "window/page_widgets.h"
#include "window/sections/titled_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmoria {

HeadSection::HeadSection(const OpenPokemon& open, ShowShiny show_shiny) : open_(open) {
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
    add_to_team_ = new QPushButton(QStringLiteral("Añadir al equipo"));
    add_to_team_->setObjectName(QStringLiteral("AddToTeamButton"));
    add_to_team_->setAutoDefault(false);
    add_to_team_->hide();
    v_info->addWidget(add_to_team_, 0, Qt::AlignLeft);
    // Right under "Pokémon:" (the head takes the page's whole height, so below it would
    // be at the bottom).
    suggestions_ = new NameRow(suggestions_model({}), open);
    suggestions_->setObjectName(QStringLiteral("SuggestionsRow"));
    v_info->addWidget(suggestions_);
    v_info->addStretch();
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("PokemonPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    // The box keeps its size while it is blank or shows text, so the layout does not shift when a
    // picture arrives.
    picture_->setFixedSize(HEAD_PICTURE_BOX);
    shiny_switch_ = new QPushButton(QStringLiteral("Variocolor"));
    shiny_switch_->setObjectName(QStringLiteral("ShinySwitch"));
    shiny_switch_->setCheckable(true);
    // This signal fires for changes made from code as well as for presses, which is why show()
    // blocks it while it sets the switch.
    connect(shiny_switch_, &QPushButton::toggled, this,
            [show_shiny = std::move(show_shiny)](bool on) { show_shiny(on); });
    cry_ = new CryButton;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(shiny_switch_);
    buttons->addWidget(cry_);
    auto* picture_column = new QVBoxLayout;
    picture_column->addWidget(picture_, 0, Qt::AlignHCenter);
    picture_column->addLayout(buttons);
    h_info->addLayout(v_info, 1);
    h_info->addLayout(picture_column);
}

void HeadSection::show(const HeadModel& head, const NameRowModel& suggestions,
                       const PagePicture& picture, bool shiny) {
    name_->setText(head.name_line);
    show_rows(
        types_, types_layout_, head.types,
        [this](const TypeChipModel& chip) { return type_link(chip, open_); },
        [](ChipLink* link, const TypeChipModel& chip) { show_type_link(link, chip); });

    suggestions_->show(suggestions);

    const bool has_shiny = !head.shiny_picture_urls.empty();
    picture_->setAccessibleName(shiny && has_shiny ? head.shiny_picture_accessible_name
                                                   : head.picture_accessible_name);
    // The box stays blank on the empty page and while a picture loads. A picture at hand is drawn
    // even if loading is still set; what remains, no picture after loading or a null pixmap, gets
    // the placeholder text. The record is tested first so that the empty page does not get that
    // text.
    if (!head.record || (picture.loading && !picture.picture)) {
        picture_->clear();
    } else if (picture.picture && !picture.picture->isNull()) {
        picture_->setPixmap(*picture.picture);
    } else {
        picture_->setText(QStringLiteral("No img"));
    }

    {
        // Showing what was asked for asks for nothing.
        const QSignalBlocker quiet(shiny_switch_);
        shiny_switch_->setChecked(shiny);
    }
    shiny_switch_->setVisible(head.record);
    // The switch can be checked and disabled together: with shiny colours asked for and no such
    // picture here, it keeps the choice but cannot be pressed.
    shiny_switch_->setEnabled(has_shiny);
    shiny_switch_->setToolTip(has_shiny
                                  ? QStringLiteral("Muestra los colores variocolor.")
                                  : QStringLiteral("Este Pokémon no tiene imagen variocolor."));
    shiny_switch_->setAccessibleName(
        !has_shiny ? QStringLiteral("Variocolor: no hay imagen variocolor; se muestra la normal")
        : shiny    ? QStringLiteral("Variocolor: se muestra la imagen variocolor")
                   : QStringLiteral("Variocolor: se muestra la imagen normal"));
    cry_->setVisible(head.record);
    add_to_team_->setVisible(head.record);
    if (head.record) {
        cry_->show_cry(head.cry_url, head.cry_accessible_name);
    }
}

void HeadSection::set_cry_wanted(std::function<void()> wanted) {
    cry_->set_wanted(std::move(wanted));
}

void HeadSection::set_add_to_team(std::function<void()> add) {
    // Each call adds a connection and leaves earlier ones in place, so set this once: after a
    // second call one press would run both functions.
    connect(add_to_team_, &QPushButton::clicked, this, std::move(add));
}

// The button is enabled for a team that has room and lacks this Pokémon. show() does not touch
// this state, so it stands until the next call here, even when another Pokémon is shown meanwhile.
void HeadSection::show_team_state(bool full, bool holds) {
    add_to_team_->setEnabled(!full && !holds);
    // In a full team that holds it, that it holds it is what matters: making room would
    // not let it in.
    const QString why = holds  ? QStringLiteral("Ya está en tu equipo.")
                        : full ? QStringLiteral("El equipo está lleno (6).")
                               : QStringLiteral("Añade este Pokémon a tu equipo.");
    add_to_team_->setToolTip(why);
    add_to_team_->setAccessibleDescription(why);
}

void HeadSection::show_cry_sound(const CryShown& cry) {
    cry_->show_sound(cry);
}

void HeadSection::stop_cry() {
    cry_->stop();
}

}  // namespace velmoria
