// "Ubicación y captura": one line per place of the game shown, with its versions; for a
// game without places, a line that says so and the games where the Pokémon is caught,
// as links that show the page in that game.
#pragma once

#include "page/page_model.h"
#include "window/sections/titled_section.h"

#include <functional>
#include <string>

namespace velmoria {

class LinkRow;

// What a game's link does: show the page in the game `version_group`. Called once the
// event that activated the link has been handled.
using OpenGame = std::function<void(const std::string& version_group)>;

class CaptureSection : public TitledSection {
public:
    explicit CaptureSection(const OpenGame& open_game);

    using QWidget::show;
    void show(const CaptureModel& capture);

private:
    std::vector<QLabel*> lines_;
    QLabel* note_;
    LinkRow* games_;
};

}  // namespace velmoria
