// The head of the page: the name line, the type chips (links to their types' pages), the
// "Añadir al equipo" button and the picture, with the "Variocolor" switch and the cry
// button under it; and, under the name line on the empty page of a search that found
// nothing, the close names.
#pragma once

#include "page/page_load.h"
#include "page/page_model.h"
#include "page/record_page.h"
#include "window/sections/name_row.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace velmoria {

class ChipLink;
class CryButton;

// What the "Variocolor" switch asks for: the pictures in shiny colours, or not.
using ShowShiny = std::function<void(bool shiny)>;

class HeadSection : public QWidget {
public:
    HeadSection(const OpenPokemon& open, ShowShiny show_shiny);

    using QWidget::show;
    // `picture` is the picture from the model's sources, in shiny colours when `shiny`
    // and the head has any (else in plain ones): nothing while it loads, the placeholder
    // when it could not be had (none on the empty page). The switch shows `shiny`.
    void show(const HeadModel& head, const NameRowModel& suggestions, const PagePicture& picture,
              bool shiny);

    // The cry button: what a press asks for while the sound is not at hand, the sound
    // as the page's load has it, and silence (a new search).
    void set_cry_wanted(std::function<void()> wanted);
    void show_cry_sound(const CryShown& cry);
    void stop_cry();

    // "Añadir al equipo", shown with a Pokémon's record: what a press asks for, and
    // whether the team can take the Pokémon shown (not when it is `full` or `holds` it
    // already; the tool tip says why).
    void set_add_to_team(std::function<void()> add);
    void show_team_state(bool full, bool holds);

private:
    OpenPokemon open_;
    QLabel* name_;
    QHBoxLayout* types_layout_;
    // The type chips, each a link to its type's page.
    std::vector<ChipLink*> types_;
    QPushButton* add_to_team_;
    NameRow* suggestions_;
    QLabel* picture_;
    QPushButton* shiny_switch_;
    CryButton* cry_;
};

}  // namespace velmoria
