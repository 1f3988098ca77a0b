// The start: the window is built from local files alone (the names cache file, the
// remembered Pokémon and choices) with its start page alone, and shown at once; what
// needs the network comes after its first frame, from the event loop: the games, the
// names list when there was no usable file, then the update check, and the connections
// warmed for the first search; the page's other sections and the completer are made then
// too. A search made before the list arrives works as any other; completion and close
// names start working when it does. Closing the window drops every request.
#include "page/answer_store.h"
#include "page/start_requests.h"
#include "service/picture_addresses.h"
#include "service/pokemon_list.h"
#include "service/version_groups.h"
#include "window/game_selector.h"
#include "window/recent_pokemon.h"
#include "window/search_completer.h"
#include "window/sections/page_view.h"
#include "window/spanish_variant_choice.h"
#include "window/team_view.h"
#include "window/update_bar.h"
#include "window/velmora_app.h"

#include <QCloseEvent>
#include <QCompleter>
#include <QLineEdit>
#include <QNetworkInformation>
#include <QPointer>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <utility>

namespace velmoria {
namespace {

// How long after the first frame's paint the rest of the start waits: the rounds of events
// that drew the frame and put it on the screen are over by then.
constexpr std::chrono::milliseconds AFTER_FIRST_FRAME(20);

}  // namespace

VelmoraApp::VelmoraApp()
    : QMainWindow(nullptr),
      store_(std::make_unique<AnswerStore>()),
      start_requests_(std::make_unique<StartRequests>()) {
    const std::optional<std::vector<std::string>> cached = cached_pokemon_list();
    current_theme_ = QStringLiteral("light");
    variant_ = load_spanish_variant();
    chosen_game_ = load_game_choice();
    init_ui();
    if (cached) {
        take_names(*cached);
    }
    show_start_page();
    apply_theme();
    connect(start_requests_.get(), &StartRequests::names_arrived, this,
            [this](const std::vector<std::string>& names) { take_names(names); });
    connect(start_requests_.get(), &StartRequests::names_failed, this, [this] {
        statusBar()->showMessage(QStringLiteral("Modo sin conexión o error de red."));
    });
    connect(start_requests_.get(), &StartRequests::newer_version, update_bar_, &UpdateBar::offer);
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) {
            // A window never shown has no first frame to wait for.
            finish_start();
        }
    });
}

VelmoraApp::~VelmoraApp() {
    // The loads go before the store they share.
    next_load_.reset();
    load_.reset();
    if (team_view_ != nullptr) {
        team_view_->drop_load();
    }
}

bool VelmoraApp::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !first_frame_shown_) {
        // After the first frame, never before it. A search or a link before the rest of
        // the start makes what it needs.
        first_frame_shown_ = true;
        QTimer::singleShot(0, this, &VelmoraApp::read_names_table);
        QTimer::singleShot(AFTER_FIRST_FRAME, this, &VelmoraApp::finish_start);
    }
    return handled;
}

void VelmoraApp::finish_start() {
    if (std::exchange(start_finished_, true)) {
        return;
    }
    first_frame_shown_ = true;
    read_names_table();
    start_background_requests();
    page_view_->make_sections();
    update_completion();
    if (isVisible()) {
        QTimer::singleShot(0, this, &VelmoraApp::warm_connections);
    }
}

void VelmoraApp::read_names_table() {
    if (!READ_NAMES_TABLE || std::exchange(names_table_asked_, true)) {
        return;
    }
    // Read away from the window's thread; the window takes it from its event loop, if it
    // is still there.
    QThreadPool::globalInstance()->start([window = QPointer<VelmoraApp>(this)] {
        std::shared_ptr<const NamesTable> table = built_in_names_table();
        QMetaObject::invokeMethod(
            qApp,
            [window, table = std::move(table)]() mutable {
                if (window) {
                    window->take_names_table(std::move(table));
                }
            },
            Qt::QueuedConnection);
    });
}

void VelmoraApp::take_names_table(std::shared_ptr<const NamesTable> table) {
    if (std::exchange(names_table_taken_, true)) {
        return;
    }
    store_->keep_names_table(std::move(table));
    update_completion();
    if (!load_ && !next_load_) {
        // The start page's names, now that they can be had.
        show_start_page();
    }
    // The team's load names its members from the table: it starts once the table is here.
    read_team();
}

void VelmoraApp::take_names_table_now() {
    if (!names_table_taken_ && READ_NAMES_TABLE) {
        // Read now (or its reading waited for), so that a search finds Spanish names.
        names_table_taken_ = true;
        store_->keep_names_table(built_in_names_table());
        update_completion();
        read_team();
    }
}

void VelmoraApp::show_start_page() {
    show_page(start_page(load_recent_pokemon(), store_->names_table(), variant_), PagePictures{});
    chain_page_tab_order();
}

void VelmoraApp::update_completion() {
    if (!first_frame_shown_) {
        // Made after the first frame, with the names had by then.
        return;
    }
    if (completer_ == nullptr) {
        completer_ = new SearchCompleter(this);
        search_input_->setCompleter(completer_);
    }
    completer_->offer(store_->names(), store_->names_table(), variant_);
}

void VelmoraApp::start_background_requests() {
    store_->ask_games();
    start_requests_->start(!store_->names().empty());
}

void VelmoraApp::warm_connections() {
    // The system's word on the network, from Qt's backend for it (loaded here, after the
    // first frame: it takes a few milliseconds). Without one, the network is assumed.
    if (QNetworkInformation::instance() == nullptr) {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    const QNetworkInformation* network = QNetworkInformation::instance();
    if (network != nullptr &&
        network->reachability() == QNetworkInformation::Reachability::Disconnected) {
        return;
    }
    // The games list the store keeps, and the small picture that every list sorted by
    // number starts with.
    start_requests_->warm_connections({version_group_listing_url(), list_picture_url(1)});
}

void VelmoraApp::check_for_updates() {
    start_requests_->check_for_updates();
}

bool VelmoraApp::start_requests_finished() const {
    return start_requests_->finished() && !store_->games_pending();
}

void VelmoraApp::take_names(const std::vector<std::string>& names) {
    store_->keep_names(names);
    update_completion();
}

QStringList VelmoraApp::pokemon_names() const {
    QStringList names;
    for (const std::string& name : store_->names()) {
        names.append(QString::fromStdString(name));
    }
    return names;
}

void VelmoraApp::closeEvent(QCloseEvent* event) {
    // Nothing under way keeps the program once its window goes.
    next_load_.reset();
    load_.reset();
    if (team_view_ != nullptr) {
        team_view_->drop_load();
    }
    start_requests_->stop();
    store_->stop();
    QMainWindow::closeEvent(event);
}

}  // namespace velmoria
