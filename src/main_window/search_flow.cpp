// The search: the typed name or number becomes a filled result page, section by
// section, with progress in the status line. The event loop runs only before the page
// is cleared, before each ability request of an uncached record, after the moves are
// drawn, and inside the error box; a search asked for at one of these pumps replaces
// the running one. The requests of a search overlap (search_requests.h): each starts
// as soon as its address is known, while the calls stay in this order.
#include "encounters.h"
#include "evolution.h"
#include "page_widgets.h"
#include "pokemon_record.h"
#include "search_requests.h"
#include "text_rules.h"
#include "type_chart.h"
#include "velmora_app.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <iostream>
#include <utility>

namespace velmoria {
namespace {

// Fills the result page out of sight and shows it again when done. A widget added to
// a visible page is shown on its own and makes the whole page lay itself out anew;
// added to a hidden page, all of them are shown with one layout pass. No event runs
// in between, so nothing is ever painted while the page is hidden.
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

// Capture lines longer than this many characters may not fit the window's width.
constexpr qsizetype LONG_CAPTURE_LINE = 60;

QWidget* centred_column(QWidget* top, QWidget* bottom) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setAlignment(Qt::AlignCenter);
    // No margins of its own, so that a chain of three or four stages fits the window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(bottom);
    return column;
}

}  // namespace

void VelmoraApp::search_pokemon() {
    const QString query = search_input->text().trimmed();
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
}

void VelmoraApp::run_search(const QString& query) {
    // After each pump: whether a new search has replaced this one.
    const auto replaced = [this] { return !replacing_query_.isEmpty(); };
    status_bar->showMessage(QStringLiteral("Buscando '%1'...").arg(query));
    QApplication::processEvents();
    if (replaced()) {
        return;
    }
    clear_results();

    QString failure;
    {
        // Requests start as soon as their addresses are known; those not taken when
        // the search ends, however it ends, are abandoned.
        const SearchRequests requests;
        try {
            const std::shared_ptr<const PokemonInfo> record =
                fetch_pokemon_data(query.toStdString());
            if (replaced()) {
                return;
            }
            if (!record) {
                status_bar->showMessage(QStringLiteral("No encontrado."));
                return;
            }
            {
                PageFill fill(results_widget);
                display_pokemon_info(*record);
                display_stats(record->stats);
                display_moves(record->moves);
            }
            QApplication::processEvents();
            if (replaced()) {
                return;
            }
            {
                PageFill fill(results_widget);
                show_weaknesses(record->types);
                show_entry_and_evolution(record->species_url);
                show_capture_places(record->id);
            }
            status_bar->showMessage(QStringLiteral("Mostrando: %1").arg(qs(record->name)));
            return;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    std::cout << "Error principal: " << failure.toStdString() << std::endl;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), failure, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void VelmoraApp::show_weaknesses(const std::vector<std::string>& types) {
    const std::vector<TypeMultiplier> weaknesses = get_weaknesses(types);
    if (weaknesses.empty()) {
        return;
    }
    weaknesses_title->show();
    sep3->show();
    clear_layout(weaknesses_layout);
    for (const TypeMultiplier& weakness : weaknesses) {
        auto* row = new QWidget;
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        QLabel* type_label = plain_label(qs(capitalised(weakness.type)));
        type_label->setProperty("class", qs("type-" + weakness.type));
        row_layout->addWidget(type_label);
        row_layout->addWidget(
            plain_label(QStringLiteral("(x%1)").arg(format_multiplier(weakness.multiplier))));
        row_layout->addStretch();
        weaknesses_layout->addWidget(row);
    }
}

void VelmoraApp::show_entry_and_evolution(const std::string& species_url) {
    const SpeciesInfo species = fetch_species_info(species_url);
    if (species.entry_text) {
        pokedex_entry_label->setText(QStringLiteral("\"%1\"").arg(qs(*species.entry_text)));
        pokedex_entry_label->show();
    }
    if (species.chain_url) {
        show_evolution_chain(fetch_evolution_chain(*species.chain_url));
    }
}

void VelmoraApp::show_evolution_chain(const std::vector<EvolutionStage>& stages) {
    if (stages.empty()) {
        return;
    }
    evo_title->show();
    sep4->show();
    clear_layout(evo_layout);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        auto* picture = new QLabel;
        picture->setFixedSize(80, 80);
        picture->setScaledContents(true);
        try {
            picture->setPixmap(fetch_picture(stages[i].sprite_url, PICTURE_TIMEOUT_SECONDS));
        } catch (const std::exception&) {
            picture->setText(QStringLiteral("?"));
        }
        evo_layout->addWidget(centred_column(picture, plain_label(qs(stages[i].name))));
        if (i + 1 < stages.size()) {
            // The arrow tells how the stage to its right is reached.
            evo_layout->addWidget(centred_column(plain_label(qs(stages[i + 1].details)),
                                                 plain_label(QStringLiteral("➡"))));
        }
    }
}

void VelmoraApp::show_capture_places(int pokemon_id) {
    const std::optional<EncounterMap> places = fetch_pokemon_location_data(pokemon_id);
    if (!places || places->empty()) {
        return;
    }
    capture_info_title->show();
    for (const auto& [place, versions] : *places) {
        QStringList labels;
        for (const std::string& version : versions) {
            labels.append(qs(version));
        }
        const QString versions_text = labels.join(QStringLiteral(", "));
        const QString text = QStringLiteral("<b>%1</b>: %2")
                                 .arg(qs(place).toHtmlEscaped(), versions_text.toHtmlEscaped());
        // A long list of versions wraps instead of widening the whole page; short lines,
        // most of them, stay on one line and skip the costlier layouts of wrapped text.
        QLabel* line = nullptr;
        if (place.size() + versions_text.size() > LONG_CAPTURE_LINE) {
            line = new QLabel(text);
            line->setWordWrap(true);
        } else {
            line = new OneLineLabel(text);
        }
        capture_info_layout->addWidget(line);
    }
}

}  // namespace velmoria
