// The search: the typed name or number becomes a load (page/page_load.h) that asks for
// the page's answers without waiting, and the window shows what it publishes: the status
// line and the busy indicator at once, the page once its record (or the news that there
// is none) came, each section as its answers come. A new search drops the running one;
// Esc stops it. The page before stays until the new one has something to show.
#include "page/answer_store.h"
#include "page/own_time.h"
#include "page/page_load.h"
#include "window/game_selector.h"
#include "window/page_links.h"
#include "window/recent_pokemon.h"
#include "window/sections/head_section.h"
#include "window/sections/page_view.h"
#include "window/spanish_variant_choice.h"
#include "window/team_view.h"
#include "window/velmora_app.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

#include <iostream>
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
    start_load(query);
}

PageChoices VelmoraApp::page_choices() const {
    return PageChoices{.variant = variant_,
                       .game = chosen_game_,
                       .shiny = shiny_,
                       .pixel_ratio = devicePixelRatioF()};
}

PageLoad* VelmoraApp::current_load() const {
    return next_load_ ? next_load_.get() : load_.get();
}

qsizetype VelmoraApp::pending_offset() const {
    return next_load_ && next_revisit_ ? *next_revisit_ : 0;
}

void VelmoraApp::start_load(const QString& query, std::optional<qsizetype> revisit) {
    const OwnTime timing;
    // A search before the table came from its thread: it is read now.
    take_names_table_now();
    // A search shows the result page, in the team page's place.
    show_page_view();
    auto load = std::make_unique<PageLoad>(*store_, query, page_choices());
    connect(load.get(), &PageLoad::published, this,
            [this, shown = load.get()] { show_load(shown); });
    connect(load.get(), &PageLoad::move_opened, this, &VelmoraApp::show_move_box);
    // It asks first, so that whatever the searches before it have under way and it needs
    // too, it joins instead of asking again.
    load->start();
    // The searches before stop: their requests are abandoned, the cry is silenced, and
    // none of their reports reaches the window. The page shown stays until this one's
    // shows.
    next_load_ = std::move(load);
    if (load_) {
        const QSignalBlocker quiet(load_.get());
        load_->stop();
    }
    page_view_->head_section()->stop_cry();
    next_revisit_ = revisit;
    show_load(next_load_.get());
}

void VelmoraApp::stop_search() {
    if (next_load_) {
        // Nothing of the new page shows yet: the page and the history stay as they were.
        next_load_.reset();
        next_revisit_.reset();
        if (load_) {
            load_->stop();
            show_load(load_.get());
        }
        statusBar()->showMessage(QString::fromUtf8(STOPPED_NOTICE));
        busy_->hide();
        update_history_buttons();
        return;
    }
    if (load_ && load_->running()) {
        load_->stop();
    }
}

bool VelmoraApp::load_finished() const {
    return !next_load_ && (!load_ || !load_->running());
}

bool VelmoraApp::sections_finished() const {
    return !next_load_ && (!load_ || !load_->sections_loading());
}

void VelmoraApp::show_load(PageLoad* load) {
    const OwnTime timing;
    const PageShown& shown = load->shown();
    try {
        bool new_page = false;
        if (load == next_load_.get()) {
            statusBar()->showMessage(shown.status);
            busy_->setVisible(shown.busy);
            if (!shown.ready) {
                return;
            }
            // Its page takes the place of the one before.
            new_page = true;
            load_ = std::move(next_load_);
            const std::optional<qsizetype> revisit = std::exchange(next_revisit_, std::nullopt);
            page_is_current_entry_ = !shown.found_name.empty();
            if (page_is_current_entry_) {
                if (revisit) {
                    history_.move(*revisit);
                } else {
                    // A move's, an ability's or a type's page by its address, which names
                    // it in either Spanish.
                    history_.visit(shown.page.subject ? QString::fromStdString(shown.found_name)
                                                      : load->query());
                }
                settings_writer_.write(
                    [name = shown.found_name] { remember_viewed_pokemon(name); });
            }
            update_history_buttons();
        } else if (load != load_.get()) {
            return;
        }
        show_game_choice(game_box_, game_note_, shown.games);
        if (!next_load_) {
            statusBar()->showMessage(shown.status);
            busy_->setVisible(shown.busy);
        }
        offline_note_->setVisible(shown.offline);
        if (new_page) {
            show_page(shown.page, shown.pictures);
        } else {
            // The same page grows: in place, where the player may be reading, scrolling
            // or typing.
            page_view_->show(shown.page, shown.pictures);
        }
        page_view_->head_section()->show_cry_sound(shown.cry);
        update_add_button();
        if (team_view_shown()) {
            // The page's game row waits, hidden, for the page to show again.
            game_note_->hide();
        }
        chain_page_tab_order();
    } catch (const std::exception& failure) {
        report_failure(QString::fromUtf8(failure.what()));
    }
}

void VelmoraApp::report_failure(const QString& failure) {
    if (load_) {
        const QSignalBlocker quiet(load_.get());
        load_->stop();
    }
    // This may run inside the waiting search's own report: it goes once that returned.
    if (PageLoad* pending = next_load_.release()) {
        pending->disconnect(this);
        pending->stop();
        pending->deleteLater();
    }
    busy_->hide();
    std::cout << "Error principal: " << failure.toStdString() << std::endl;
    // The box opens once the report that failed has returned.
    QTimer::singleShot(0, this, [this, failure] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), failure, QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void VelmoraApp::show_page(const Page& page, const PagePictures& pictures) {
    PageFill fill(page_view_);
    page_view_->show(page, pictures);
}

const Page& VelmoraApp::page() const {
    return page_view_->shown_page();
}

void VelmoraApp::chain_page_tab_order() {
    // The team page's widgets and the result page's follow the team button, one after
    // the other: those of the one hidden are passed over.
    QWidget::setTabOrder(search_button_, team_button_);
    if (team_view_ != nullptr) {
        chain_tab_order(team_button_, team_view_->view_layout(), game_box_);
    } else {
        QWidget::setTabOrder(team_button_, game_box_);
    }
    chain_tab_order(game_box_, page_view_->page_layout(), variant_box_);
    QWidget::setTabOrder(variant_box_, theme_button_);
}

void VelmoraApp::show_shiny(bool shiny) {
    shiny_ = shiny;
    if (PageLoad* load = current_load()) {
        load->set_shiny(shiny);
    }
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
    update_completion();
    if (team_view_ != nullptr) {
        team_view_->set_variant(variant);
    }
    if (!load_ && !next_load_) {
        show_start_page();
        return;
    }
    for (PageLoad* load : {load_.get(), next_load_.get()}) {
        if (load != nullptr) {
            load->set_variant(variant);
        }
    }
}

}  // namespace velmoria
