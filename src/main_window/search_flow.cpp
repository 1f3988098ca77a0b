// The search: the typed name or number becomes a filled result page, section by
// section, with progress in the status line. The event loop runs only before the page
// is cleared, before each ability request of an uncached record, after the moves are
// drawn, and inside the error box.
#include "encounters.h"
#include "evolution.h"
#include "evolution_tree.h"
#include "page_widgets.h"
#include "pokemon_record.h"
#include "type_chart.h"
#include "velmora_app.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>

#include <iostream>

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

}  // namespace

void VelmoraApp::search_pokemon() {
    // A search asked for at one of the running search's pumps runs after it, with the
    // field's text at that moment; several such requests make one search.
    if (search_running_) {
        search_requested_ = true;
        return;
    }
    struct RunningFlag {
        bool& running;
        explicit RunningFlag(bool& flag) : running(flag) { running = true; }
        ~RunningFlag() { running = false; }
    } flag{search_running_};
    do {
        search_requested_ = false;
        run_search();
    } while (search_requested_);
}

void VelmoraApp::run_search() {
    const QString query = search_input->text().trimmed();
    if (query.isEmpty()) {
        return;
    }
    status_bar->showMessage(QStringLiteral("Buscando '%1'...").arg(query));
    QApplication::processEvents();
    clear_results();

    QString failure;
    try {
        const std::shared_ptr<const PokemonInfo> record = fetch_pokemon_data(query.toStdString());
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
        row_layout->addWidget(type_chip(weakness.type));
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
    // The pictures are fetched in the chain's order, then the stages drawn as a tree.
    std::vector<QWidget*> stage_widgets;
    for (const EvolutionStage& stage : stages) {
        auto* picture = new QLabel;
        picture->setFixedSize(80, 80);
        picture->setScaledContents(true);
        try {
            picture->setPixmap(fetch_picture(stage.sprite_url, 3));
        } catch (const std::exception&) {
            picture->setText(QStringLiteral("?"));
        }
        stage_widgets.push_back(stage_widget(picture, qs(stage.name)));
    }
    // Wider than the page only for a chain longer than any the service has; it then
    // scrolls on its own.
    evo_layout->addWidget(new SideScroller(evolution_tree(stages, stage_widgets)));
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
