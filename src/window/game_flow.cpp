// The game the page is shown for: the "Juego:" box shows the games its load publishes, a
// choice there is remembered and goes to the load, which shows the page again for that
// game and asks only for what it lacks. The names that label the box's other games are
// asked for once the player looks at the box (it takes the keyboard or opens).
#include "page/page_load.h"
#include "window/game_selector.h"
#include "window/velmora_app.h"

namespace velmoria {

void VelmoraApp::choose_game(const std::string& version_group) {
    chosen_game_ = version_group;
    remember_game_choice(version_group);
    if (PageLoad* load = current_load()) {
        load->set_game(version_group);
    }
}

ShownGame VelmoraApp::shown_game() const {
    return load_ ? load_->shown().game : ShownGame{};
}

}  // namespace velmoria
