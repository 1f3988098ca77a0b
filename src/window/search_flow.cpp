// The search: the typed name or number becomes a Page, built section by section from
// the records as their answers are taken, with progress in the status line: the
// record, the weaknesses with suggested counters and the resistances, the entry text,
// forms and evolution chain, the capture places; or, when nothing is found, the close
// names of the names list. The event loop runs only before the page is cleared,
// before each ability request of an uncached record, after the record's sections are
// shown, and inside the error box; a search asked for at one of these pumps replaces
// the running one. The requests of a search overlap (search_requests.h): each starts
// as soon as its address is known, while the calls stay in this order. The answers
// taken are kept (record_page.h), so that switching the Spanish shows the same page in
// the other variant without a request.
#include "net/background_get.h"
#include "net/http_client.h"
#include "page/game_choice.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/evolution_conditions.h"
#include "service/move_requests.h"
#include "service/name_suggestions.h"
#include "service/picture_addresses.h"
#include "service/pokemon_record.h"
#include "service/search_requests.h"
#include "service/service_names.h"
#include "service/type_members.h"
#include "window/page_links.h"
#include "window/page_widgets.h"
#include "window/pictures.h"
#include "window/recent_pokemon.h"
#include "window/sections/page_view.h"
#include "window/spanish_variant_choice.h"
#include "window/velmora_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <iostream>
#include <optional>
#include <utility>

namespace velmoria {
namespace {

// Fills the result page out of sight and shows it again when done. A widget shown on a
// visible page makes the whole page lay itself out anew; on a hidden page, all of them
// are laid out in one pass. No event runs in between, so nothing is ever painted while
// the page is hidden.
class PageFill {
public:
    explicit PageFill(QWidget* page) : page_(page), was_visible_(page->isVisible()) {
        if (was_visible_) {
            page_->hide();
        }
    }
    ~PageFill() {
        if (was_visible_) {
            page_->show();
        }
    }
    PageFill(const PageFill&) = delete;
    PageFill& operator=(const PageFill&) = delete;

private:
    QWidget* page_;
    bool was_visible_;
};

}  // namespace

void VelmoraApp::search_pokemon() {
    const QString query = search_input_->text().trimmed();
    if (query.isEmpty()) {
        return;
    }
    if (search_running_) {
        // Asked for at one of the running search's pumps: that search stops there,
        // abandoning its requests, and this one runs instead. Several such requests
        // before it stops make one search, for the last text.
        replacing_query_ = query;
        abandon_search();
        return;
    }
    struct RunningFlag {
        bool& running;
        explicit RunningFlag(bool& flag) : running(flag) { running = true; }
        ~RunningFlag() { running = false; }
    } flag{search_running_};
    replacing_query_ = query;
    while (!replacing_query_.isEmpty()) {
        const QString next = std::exchange(replacing_query_, QString());
        run_search(next);
    }
    // The switch was used while the search ran.
    refetch_pictures();
}

void VelmoraApp::show_shiny(bool shiny) {
    shiny_ = shiny;
    if (!search_running_) {
        refetch_pictures();
    }
}

void VelmoraApp::refetch_pictures() {
    if (!sources_.record || pictures_.shiny == shiny_) {
        return;
    }
    const Page page = record_page(sources_, variant_, shown_game_);
    const qreal ratio = devicePixelRatioF();
    PagePictures pictures;
    pictures.shiny = shiny_;
    {
        // The first sources start together, as in a search; none outlives this.
        const SearchRequests requests({}, shiny_);
        const std::vector<std::string>& head_urls = shown_picture_urls(page.head, shiny_);
        if (!head_urls.empty()) {
            start_http_get(head_urls.front(), PICTURE_TIMEOUT_SECONDS);
        }
        for (const EvolutionStage& stage : sources_.stages) {
            start_http_get(stage_picture_urls(stage, shiny_).front(), PICTURE_TIMEOUT_SECONDS);
        }
        pictures.head = head_picture(page.head, shiny_, ratio);
        for (const EvolutionStage& stage : sources_.stages) {
            pictures.stages.push_back(stage_picture(stage, shiny_, ratio));
        }
    }
    pictures_ = std::move(pictures);
    show_page(page, pictures_);
}

void VelmoraApp::show_page(Page page, const PagePictures& pictures) {
    page_ = std::move(page);
    PageFill fill(page_view_);
    page_view_->show(page_, pictures);
}

void VelmoraApp::chain_page_tab_order() {
    QWidget::setTabOrder(search_button_, game_box_);
    chain_tab_order(game_box_, page_view_->page_layout(), variant_box_);
    QWidget::setTabOrder(variant_box_, theme_button_);
}

void VelmoraApp::set_spanish_variant(SpanishVariant variant) {
    if (variant_box_->currentIndex() != (variant == SpanishVariant::spain ? 0 : 1)) {
        variant_box_->setCurrentIndex(variant == SpanishVariant::spain ? 0 : 1);
    }
    if (variant == variant_) {
        return;
    }
    variant_ = variant;
    remember_spanish_variant(variant);
    // The box's labels in the other variant.
    follow_game_choice();
    if (sources_.record && !search_running_) {
        show_page(record_page(sources_, variant_, shown_game_), pictures_);
        chain_page_tab_order();
        statusBar()->showMessage(
            QStringLiteral("Mostrando: %1")
                .arg(shown_name(*sources_.record, sources_.species ? &*sources_.species : nullptr,
                                variant_)));
    }
}

void VelmoraApp::run_search(const QString& query) {
    const bool revisiting = std::exchange(revisiting_, false);
    // After each pump: whether a new search has replaced this one.
    const auto replaced = [this] { return !replacing_query_.isEmpty(); };
    statusBar()->showMessage(QStringLiteral("Buscando '%1'...").arg(query));
    QApplication::processEvents();
    if (replaced()) {
        return;
    }
    show_page(Page{}, PagePictures{});
    const long stale_answers_before = http_counters().stale_while_offline;
    page_is_current_entry_ = false;
    update_history_buttons();

    // Requests start as soon as their addresses are known, the counters' types with the
    // record; those not taken when the search ends, however it ends, are abandoned.
    // The moves of the level tab are asked for with them, and queue behind them.
    move_requests_.reset();
    counter_requests_.clear();
    condition_name_requests_.clear();
    forget_failed_version_names();
    sources_ = PageSources{};
    game_learnset_.reset();
    // The game and its box follow the record as soon as it is at hand.
    std::optional<SearchRequests> requests(
        std::in_place,
        [this](const PokemonInfo& record) {
            game_learnset_ = record.learnset;
            follow_game_choice();
            for (const std::string& type : game_counter_types(record, shown_game_)) {
                start_type_data(type);
            }
            ask_moves(MoveTab::level, record.learnset);
        },
        shiny_);
    sources_.version_groups = version_groups_;
    pictures_ = PagePictures{};
    pictures_.shiny = shiny_;
    QString failure;
    try {
        const std::shared_ptr<const PokemonInfo> record = fetch_pokemon_data(query.toStdString());
        if (replaced()) {
            return;
        }
        if (!record) {
            game_learnset_.reset();
            follow_game_choice();
            statusBar()->showMessage(QStringLiteral("No encontrado."));
            update_offline_note(stale_answers_before);
            Page page;
            page.suggestions = suggestions_model(
                get_name_suggestions(query.toStdString(), names_for_suggestions_));
            show_page(std::move(page), pictures_);
            chain_page_tab_order();
            return;
        }
        sources_.record = record;
        // Its games, also when no request followed the record.
        game_learnset_ = record->learnset;
        follow_game_choice();
        const Page page = record_page(sources_, variant_, shown_game_);
        pictures_.head = head_picture(page.head, pictures_.shiny, devicePixelRatioF());
        show_page(page, pictures_);
        QApplication::processEvents();
        if (replaced()) {
            return;
        }
        show_rest_of_page(*record);
        chain_page_tab_order();
        const SpeciesInfo* species = sources_.species ? &*sources_.species : nullptr;
        statusBar()->showMessage(
            QStringLiteral("Mostrando: %1").arg(shown_name(*record, species, variant_)));
        update_offline_note(stale_answers_before);
        if (!revisiting) {
            history_.visit(query);
        }
        // The record's name is capitalised for showing; the list keeps service names.
        remember_viewed_pokemon(qs(record->name).toLower().toStdString());
        page_is_current_entry_ = true;
        update_history_buttons();
        return;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    requests.reset();
    game_learnset_.reset();
    follow_game_choice();
    update_offline_note(stale_answers_before);
    std::cout << "Error principal: " << failure.toStdString() << std::endl;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), failure, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void VelmoraApp::show_rest_of_page(const PokemonInfo& record) {
    // What is taken before a failure still shows, as the sections before it did.
    struct ShowOnExit {
        VelmoraApp* window;
        ~ShowOnExit() {
            // The page has made its last request: the connection kept free for its
            // next one goes to the moves while the page is built.
            set_search_running(false);
            // The capture places may add games, and the version groups may have come.
            if (window->follow_game_choice()) {
                window->ask_game_needs();
            } else {
                // The search took the names of the newest conditions only.
                window->ask_condition_names();
            }
            window->show_page(record_page(window->sources_, window->variant_, window->shown_game_),
                              window->pictures_);
        }
    } show_on_exit{this};

    std::map<std::string, std::vector<std::string>> members;
    for (const std::string& type : game_counter_types(record, shown_game_)) {
        members[type] = fetch_type_data(type);
    }
    sources_.counter_members = std::move(members);

    sources_.species = fetch_species_info(record.species_url);
    if (sources_.species->chain_url) {
        std::vector<EvolutionStage> stages = fetch_evolution_chain(*sources_.species->chain_url);
        sources_.names.merge(fetch_names(condition_name_urls(stages)));
        // The pictures are fetched in the chain's order.
        for (const EvolutionStage& stage : stages) {
            pictures_.stages.push_back(stage_picture(stage, pictures_.shiny, devicePixelRatioF()));
        }
        sources_.stages = std::move(stages);
    }
    std::optional<EncounterMap> places = fetch_pokemon_location_data(record.id);
    if (places) {
        sources_.names.merge(fetch_names(version_urls(*places)));
        // The box's labels take the versions' names from there too.
        for (const std::string& url : version_urls(*places)) {
            if (const auto name = sources_.names.find(url); name != sources_.names.end()) {
                version_names_.insert(*name);
            }
        }
    }
    sources_.places = std::move(places);
}

void VelmoraApp::update_offline_note(long stale_answers_before) {
    offline_note_->setVisible(http_counters().stale_while_offline > stale_answers_before);
}

}  // namespace velmoria
