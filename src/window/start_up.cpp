// The start: the window is built from local files alone (the names cache file, the
// remembered Pokémon) and shown at once; what needs the network comes after, from the
// event loop: the names list when there was no usable file, then the update check.
// A search made before the list arrives works as any other; completion and close
// names start working when it does.
#include "net/background_get.h"
#include "service/move_requests.h"
#include "service/pokemon_list.h"
#include "service/version_groups.h"
#include "window/game_selector.h"
#include "window/page_links.h"
#include "window/recent_pokemon.h"
#include "window/sections/page_view.h"
#include "window/spanish_variant_choice.h"
#include "window/velmora_app.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace velmoria {

VelmoraApp::VelmoraApp() : QMainWindow(nullptr) {
    const std::optional<std::vector<std::string>> cached = cached_pokemon_list();
    current_theme_ = QStringLiteral("light");
    variant_ = load_spanish_variant();
    chosen_game_ = load_game_choice();
    init_ui();
    if (cached) {
        take_names(*cached);
    }
    show_page(start_page(load_recent_pokemon()), PagePictures{});
    chain_page_tab_order();
    apply_theme();
    QTimer::singleShot(0, this, &VelmoraApp::start_background_requests);
}

VelmoraApp::~VelmoraApp() = default;

bool VelmoraApp::start_requests_finished() const {
    return background_requests_begun_ && (!names_fetch_ || names_fetch_->finished()) &&
           (!update_check_ || update_check_->finished()) &&
           (!version_groups_fetch_ || version_groups_fetch_->finished());
}

void VelmoraApp::start_background_requests() {
    background_requests_begun_ = true;
    start_version_groups();
    if (!pokemon_names_.isEmpty()) {
        check_for_updates();
        return;
    }
    const auto failed = [this] {
        statusBar()->showMessage(QStringLiteral("Modo sin conexión o error de red."));
    };
    // As the names list always was, fetched from the service itself, never from the
    // disk cache.
    names_fetch_ = std::make_unique<BackgroundGet>(
        pokemon_listing_url(), LISTING_TIMEOUT_SECONDS, DiskCache::bypass,
        [this, failed](const HttpResponse& answer) {
            std::optional<std::vector<std::string>> names = names_from_listing(answer);
            if (!names || names->empty()) {
                failed();
                return;
            }
            keep_pokemon_list(*names);
            take_names(*names);
            check_for_updates();
        },
        [failed](const std::string&) { failed(); });
}

void VelmoraApp::take_names(const std::vector<std::string>& names) {
    pokemon_names_.clear();
    for (const std::string& name : names) {
        pokemon_names_.append(QString::fromStdString(name));
    }
    names_for_suggestions_ = names;
    auto* completer = new QCompleter(pokemon_names_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    search_input_->setCompleter(completer);
}

}  // namespace velmoria
