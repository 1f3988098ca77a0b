// The search: the typed name or number becomes a filled result page, section by
// section, with progress in the status line: the record, the weaknesses with suggested
// counters and the resistances, the entry text, forms and evolution chain, the capture
// places; or, when nothing is found, the close names of the names list. The event loop
// runs only before the page is cleared, before each ability request of an uncached
// record, after the moves are drawn, and inside the error box; a search asked for at
// one of these pumps replaces the running one. The requests of a search overlap
// (search_requests.h): each starts as soon as its address is known, while the calls
// stay in this order.
#include "encounters.h"
#include "evolution.h"
#include "evolution_tree.h"
#include "http_client.h"
#include "kept_widgets.h"
#include "name_suggestions.h"
#include "page_links.h"
#include "page_widgets.h"
#include "pokemon_record.h"
#include "search_requests.h"
#include "text_rules.h"
#include "type_chart.h"
#include "type_members.h"
#include "velmora_app.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QStatusBar>

#include <algorithm>
#include <iostream>
#include <optional>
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

// Suggested counters: Pokémon of at most this many of the strongest weakness types,
// shown in rows of this many names.
constexpr std::size_t MAX_COUNTER_TYPES = 2;
constexpr int COUNTER_COLUMNS = 4;
// A species' forms, in rows of this many names.
constexpr int FORM_COLUMNS = 3;

// The types whose Pokémon are suggested as counters: the strongest weaknesses (they
// come ×4 first).
std::vector<std::string> counter_types(const std::vector<TypeMultiplier>& weaknesses) {
    std::vector<std::string> types;
    for (std::size_t i = 0; i < std::min(weaknesses.size(), MAX_COUNTER_TYPES); ++i) {
        types.push_back(weaknesses[i].type);
    }
    return types;
}

// A weakness or resistance row: the type chip, then "(x{multiplier})"; one kept from
// the page before when it showed the same.
QWidget* multiplier_row(KeptWidgets& kept, const TypeMultiplier& entry) {
    const QString multiplier = QStringLiteral("(x%1)").arg(format_multiplier(entry.multiplier));
    return kept_or_made(kept, page_key({QStringLiteral("multiplier"), qs(entry.type), multiplier}),
                        [&] {
                            auto* row = new QWidget;
                            auto* row_layout = new QHBoxLayout(row);
                            row_layout->setContentsMargins(0, 0, 0, 0);
                            row_layout->addWidget(type_chip(entry.type));
                            row_layout->addWidget(plain_label(multiplier));
                            row_layout->addStretch();
                            return row;
                        });
}

// A titled row of Pokémon names (service identifiers, shown capitalised) as links;
// `shown_name` is marked. One kept from the page before when it showed the same.
QWidget* titled_names(KeptWidgets& kept, const QString& title_text, const QString& object_name,
                      const std::vector<std::string>& identifiers, const std::string& shown_name,
                      int columns, const OpenPokemon& open) {
    QStringList names;
    for (const std::string& identifier : identifiers) {
        names.append(qs(capitalised(identifier)));
    }
    const QString key = page_key(
        QStringList{title_text, object_name, qs(shown_name), QString::number(columns)} + names);
    return kept_or_made(kept, key, [&] {
        auto* title = new QLabel(title_text);
        title->setObjectName(object_name);
        return link_row(title, names, qs(shown_name), columns, open);
    });
}

// The species' number, the last segment of its address: what the stages of its chain
// are known by.
QString species_id(const std::string& species_url) {
    const QStringList segments = qs(species_url).split(u'/', Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.last();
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
    const bool revisiting = std::exchange(revisiting_, false);
    // After each pump: whether a new search has replaced this one.
    const auto replaced = [this] { return !replacing_query_.isEmpty(); };
    status_bar->showMessage(QStringLiteral("Buscando '%1'...").arg(query));
    QApplication::processEvents();
    if (replaced()) {
        return;
    }
    clear_results();
    const long stale_answers_before = http_counters().stale_while_offline;
    page_is_current_entry_ = false;
    update_history_buttons();

    // Requests start as soon as their addresses are known, the counters' types with the
    // record; those not taken when the search ends, however it ends, are abandoned.
    std::optional<SearchRequests> requests(std::in_place, [](const PokemonInfo& record) {
        for (const std::string& type : counter_types(get_weaknesses(record.types))) {
            start_type_data(type);
        }
    });
    QString failure;
    try {
        const std::shared_ptr<const PokemonInfo> record = fetch_pokemon_data(query.toStdString());
        if (replaced()) {
            return;
        }
        if (!record) {
            status_bar->showMessage(QStringLiteral("No encontrado."));
            update_offline_note(stale_answers_before);
            show_suggestions(query);
            chain_tab_order(search_button, results_layout, theme_button);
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
            show_counters(show_weaknesses(record->types), record->name);
            show_resistances(record->types);
            show_entry_and_evolution(*record);
            show_capture_places(record->id);
        }
        chain_tab_order(search_button, results_layout, theme_button);
        status_bar->showMessage(QStringLiteral("Mostrando: %1").arg(qs(record->name)));
        update_offline_note(stale_answers_before);
        if (!revisiting) {
            history.visit(query);
        }
        page_is_current_entry_ = true;
        update_history_buttons();
        return;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    requests.reset();
    update_offline_note(stale_answers_before);
    std::cout << "Error principal: " << failure.toStdString() << std::endl;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), failure, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void VelmoraApp::update_offline_note(long stale_answers_before) {
    offline_note->setVisible(http_counters().stale_while_offline > stale_answers_before);
}

std::vector<TypeMultiplier> VelmoraApp::show_weaknesses(const std::vector<std::string>& types) {
    std::vector<TypeMultiplier> weaknesses = get_weaknesses(types);
    if (weaknesses.empty()) {
        return weaknesses;
    }
    weaknesses_title->show();
    sep3->show();
    clear_layout(weaknesses_layout);
    for (const TypeMultiplier& weakness : weaknesses) {
        weaknesses_layout->addWidget(multiplier_row(kept_widgets_, weakness));
    }
    return weaknesses;
}

void VelmoraApp::show_resistances(const std::vector<std::string>& types) {
    const std::vector<TypeMultiplier> resistances = get_resistances_and_immunities(types);
    if (resistances.empty()) {
        return;
    }
    resistances_title->show();
    resistances_sep->show();
    for (const TypeMultiplier& resistance : resistances) {
        resistances_layout->addWidget(multiplier_row(kept_widgets_, resistance));
    }
}

void VelmoraApp::show_counters(const std::vector<TypeMultiplier>& weaknesses,
                               const std::string& shown_name) {
    for (const std::string& type : counter_types(weaknesses)) {
        QStringList names;
        for (const std::string& name : fetch_type_data(type)) {
            if (name != shown_name) {
                names.append(qs(name));
            }
        }
        if (names.isEmpty()) {
            continue;
        }
        const QString key = page_key(QStringList{QStringLiteral("counters"), qs(type)} + names);
        counters_layout->addWidget(kept_or_made(kept_widgets_, key, [&] {
            return link_row(type_chip(type), names, QString(), COUNTER_COLUMNS,
                            [this](const QString& name) { open_pokemon(name); });
        }));
    }
    if (counters_layout->count() > 0) {
        counters_title->show();
    }
}

void VelmoraApp::show_suggestions(const QString& query) {
    const std::vector<std::string> names =
        get_name_suggestions(query.toStdString(), names_for_suggestions_);
    if (names.empty()) {
        return;
    }
    suggestions_layout->addWidget(titled_names(
        kept_widgets_, QStringLiteral("¿Quisiste decir…?"), QStringLiteral("ResultTitleLabel"),
        names, {}, MAX_NAME_SUGGESTIONS, [this](const QString& name) { open_pokemon(name); }));
}

void VelmoraApp::show_forms(const std::vector<std::string>& varieties,
                            const std::string& shown_name) {
    if (varieties.size() < 2) {
        return;
    }
    forms_layout->addWidget(titled_names(
        kept_widgets_, QStringLiteral("Formas:"), QStringLiteral("ResultValueLabel"), varieties,
        shown_name, FORM_COLUMNS, [this](const QString& name) { open_pokemon(name); }));
}

void VelmoraApp::show_entry_and_evolution(const PokemonInfo& record) {
    const SpeciesInfo species = fetch_species_info(record.species_url);
    show_forms(species.varieties, record.name);
    if (species.entry_text) {
        pokedex_entry_label->setText(QStringLiteral("\"%1\"").arg(qs(*species.entry_text)));
        pokedex_entry_label->show();
    }
    if (species.chain_url) {
        show_evolution_chain(fetch_evolution_chain(*species.chain_url),
                             species_id(record.species_url));
    }
}

void VelmoraApp::show_evolution_chain(const std::vector<EvolutionStage>& stages,
                                      const QString& shown_species_id) {
    if (stages.empty()) {
        return;
    }
    evo_title->show();
    sep4->show();
    take_evolution_tree();
    clear_layout(evo_layout);
    // The pictures are fetched in the chain's order, then the stages drawn as a tree:
    // the tree of the page before when it showed the same.
    std::vector<std::optional<QPixmap>> pictures;
    QStringList key{QStringLiteral("evolution")};
    for (const EvolutionStage& stage : stages) {
        try {
            pictures.emplace_back(fetch_picture(stage.sprite_url, PICTURE_TIMEOUT_SECONDS));
        } catch (const std::exception&) {
            pictures.emplace_back();
        }
        key << qs(stage.name) << qs(stage.details) << QString::number(stage.parent)
            << QString::number(qs(stage.id) == shown_species_id)
            << (pictures.back() ? QString::number(pictures.back()->cacheKey()) : QString());
    }
    QWidget* tree = kept_widgets_.take(page_key(key));
    if (tree == nullptr) {
        std::vector<QWidget*> stage_widgets;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const QString name = qs(stages[i].name);
            auto* picture = new QLabel;
            picture->setAccessibleName(name);
            picture->setFixedSize(80, 80);
            picture->setScaledContents(true);
            if (pictures[i]) {
                picture->setPixmap(*pictures[i]);
            } else {
                picture->setText(QStringLiteral("?"));
            }
            // The stage opens its Pokémon; the shown one's stage is marked instead.
            stage_widgets.push_back(
                new StageLink(picture, name, qs(stages[i].id) == shown_species_id,
                              [this](const QString& query) { open_pokemon(query); }));
        }
        tree = evolution_tree(stages, stage_widgets);
        set_page_key(tree, page_key(key));
        // Wider than the page only for a chain longer than any the service has; it
        // then scrolls on its own.
        evo_scroller->setWidget(tree);
    }
    tree->show();
    evo_layout->addWidget(evo_scroller);
    evo_scroller->show();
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
        const bool wraps = place.size() + versions_text.size() > LONG_CAPTURE_LINE;
        capture_info_layout->addWidget(
            kept_or_made(kept_widgets_,
                         page_key({QStringLiteral("capture"), text,
                                   wraps ? QStringLiteral("wraps") : QString()}),
                         [&text, wraps]() -> QLabel* {
                             if (!wraps) {
                                 return new OneLineLabel(text);
                             }
                             auto* line = new QLabel(text);
                             line->setWordWrap(true);
                             return line;
                         }));
    }
}

}  // namespace velmoria
