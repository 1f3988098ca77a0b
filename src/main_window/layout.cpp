// Building the window and keeping its result page: the constructor, init_ui and the
// page-clearing operations.
#include "page_widgets.h"
#include "pokemon_list.h"
#include "settings.h"
#include "velmora_app.h"

#include <QCompleter>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <type_traits>

namespace velmoria {
namespace {

// Object name shared by most section titles, so that one stylesheet rule can match them all.
const QString RESULT_TITLE = QStringLiteral("ResultTitleLabel");

// Made without a parent: add_section puts it in the page's layout, which gives it one. It starts
// with no rows, and clear_results brings it back to that.
QTableWidget* new_moves_table() {
    auto* table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Nivel"), QStringLiteral("Movimiento")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setMinimumHeight(200);
    table->verticalHeader()->hide();
    return table;
}

}  // namespace

// The names come first because init_ui reads them, for the completer and for the first status
// message. The theme is applied once the widgets exist. An empty list counts as being offline, so
// no update check is made then.
VelmoraApp::VelmoraApp() : QMainWindow(nullptr) {
    for (const std::string& name : fetch_pokemon_list()) {
        pokemon_names.append(QString::fromStdString(name));
    }
    current_theme = QStringLiteral("light");
    init_ui();
    apply_theme();
    if (!pokemon_names.isEmpty()) {
        check_for_updates();
    }
}

// Appends a title, its body and an optional separator to the page, and records them in
// `sections_`, which hide_results and clear_results walk. The order of the calls is therefore the
// order on the page. `title` and `separator` are set for the caller; the body is returned with its
// own type, so that members keep the concrete class.
template <class Body>
Body* VelmoraApp::add_section(QLabel*& title, const QString& text, const QString& object_name,
                              Body* body, QFrame** separator) {
    title = new QLabel(text);
    title->setObjectName(object_name);
    results_layout->addWidget(title);
    Section section{.title = title};
    // A layout can't be hidden, only emptied, so it is recorded as `list` for clear_results; a
    // widget is recorded as `body` for hide_results. The other field stays null, and both walks
    // allow for that.
    if constexpr (std::is_base_of_v<QLayout, Body>) {
        results_layout->addLayout(body);
        section.list = body;
    } else {
        results_layout->addWidget(body);
        section.body = body;
    }
    if (separator != nullptr) {
        *separator = create_sep();
        results_layout->addWidget(*separator);
        section.separator = *separator;
    }
    // The section is stored as a copy, so its fields must all be filled in before this.
    sections_.push_back(section);
    return body;
}

// Builds the window once, from top to bottom. `results_layout` must exist before the head block
// and the first add_section, which append to it.
void VelmoraApp::init_ui() {
    setWindowTitle(QStringLiteral("Velmoria v%1").arg(QString::fromUtf8(CURRENT_VERSION)));
    setGeometry(100, 100, 750, 850);
    central = new QWidget(this);
    setCentralWidget(central);
    main_layout = new QVBoxLayout(central);
    main_layout->setSpacing(15);
    main_layout->setContentsMargins(20, 10, 20, 20);

    banner_label = new QLabel(this);
    banner_label->setAlignment(Qt::AlignCenter);
    // With an error code, exists() reports a path it can't examine as absent instead of throwing,
    // and the text banner is used.
    std::error_code missing;
    if (std::filesystem::exists(LOGO_FILE, missing)) {
        try {
            movie = new QMovie(QString::fromStdString(LOGO_FILE), QByteArray(), this);
            // A file can exist and still not be a readable animation; the text banner then takes
            // its place.
            if (movie->isValid()) {
                movie->setScaledSize(QSize(250, 100));
                banner_label->setMovie(movie);
                movie->start();
            } else {
                setup_fallback_banner();
            }
        } catch (const std::exception&) {
            setup_fallback_banner();
        }
    } else {
        setup_fallback_banner();
    }
    main_layout->addWidget(banner_label);

    search_layout = new QHBoxLayout;
    search_input = new QLineEdit;
    search_input->setPlaceholderText(QStringLiteral("Nombre del pokémon..."));
    connect(search_input, &QLineEdit::returnPressed, this, &VelmoraApp::search_pokemon);
    // Without names there is nothing to complete, but Enter and the button still search for what
    // is typed.
    if (!pokemon_names.isEmpty()) {
        completer = new QCompleter(pokemon_names, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        // Matches anywhere in the name, not just at its start: "chu" offers both "pikachu" and
        // "raichu".
        completer->setFilterMode(Qt::MatchContains);
        search_input->setCompleter(completer);
    }
    search_button = new QPushButton(QStringLiteral("Buscar"));
    connect(search_button, &QPushButton::clicked, this, &VelmoraApp::search_pokemon);
    search_layout->addWidget(search_input, 1);
    search_layout->addWidget(search_button);
    main_layout->addLayout(search_layout);

    scroll_area = new QScrollArea;
    // The page follows the width of the visible area, so the word-wrapped description breaks its
    // lines to fit it.
    scroll_area->setWidgetResizable(true);
    results_widget = new QWidget;
    results_layout = new QVBoxLayout(results_widget);
    results_layout->setAlignment(Qt::AlignTop);
    // The page already has its layout here, as QScrollArea needs for the contents to show. The
    // scroll area owns the page from now on.
    scroll_area->setWidget(results_widget);
    main_layout->addWidget(scroll_area, 1);

    h_info = new QHBoxLayout;
    v_info = new QVBoxLayout;
    pokemon_name_label = new OneLineLabel(QStringLiteral("Pokémon:"));
    pokemon_name_label->setObjectName(QStringLiteral("InfoLabel"));
    pokemon_types_widget = new QWidget;
    pokemon_types_layout = new QHBoxLayout(pokemon_types_widget);
    v_info->addWidget(pokemon_name_label);
    v_info->addWidget(pokemon_types_widget);
    // On the empty page of a search that found nothing, right under "Pokémon:" (the
    // head block takes the page's whole height, so below it would be at the bottom).
    suggestions_layout = new QVBoxLayout;
    v_info->addLayout(suggestions_layout);
    // Takes the spare height, keeping the name, the chips and the suggestions together at the top.
    v_info->addStretch();
    pokemon_sprite_label = new QLabel;
    pokemon_sprite_label->setAlignment(Qt::AlignCenter);
    // Holds the picture's place, so the head block doesn't shrink when clear_results empties the
    // label.
    pokemon_sprite_label->setMinimumSize(120, 120);
    h_info->addLayout(v_info, 1);
    h_info->addWidget(pokemon_sprite_label);
    results_layout->addLayout(h_info);
    forms_layout = new QVBoxLayout;
    results_layout->addLayout(forms_layout);

    pokedex_entry_label = new QLabel;
    pokedex_entry_label->setWordWrap(true);
    // Service text, shown as it stands: never read as markup.
    pokedex_entry_label->setTextFormat(Qt::PlainText);
    pokedex_entry_label->setStyleSheet(QStringLiteral("font-style: italic; margin: 5px;"));
    results_layout->addWidget(pokedex_entry_label);

    abilities_layout =
        add_section(abilities_title, QStringLiteral("Habilidades (pasa el ratón por encima):"),
                    QStringLiteral("ResultValueLabel"), new QHBoxLayout, &sep1);
    stats_layout = add_section(stats_title, QStringLiteral("Estadísticas base:"), RESULT_TITLE,
                               new QVBoxLayout, &sep2);
    // No separator here: the one after the resistances closes both sections.
    weaknesses_layout = add_section(weaknesses_title, QStringLiteral("Debilidades (x2 / x4):"),
                                    RESULT_TITLE, new QVBoxLayout, nullptr);
    resistances_layout =
        add_section(resistances_title, QStringLiteral("Resistencias e inmunidades:"), RESULT_TITLE,
                    new QVBoxLayout, &resistances_sep);
    counters_layout = add_section(counters_title, QStringLiteral("Counters sugeridos:"),
                                  RESULT_TITLE, new QVBoxLayout, &sep3);
    evo_layout = add_section(evo_title, QStringLiteral("Cadena evolutiva:"), RESULT_TITLE,
                             new QHBoxLayout, &sep4);
    // Made and styled once: a scroll area costs more to make than the tree it holds.
    evo_scroller = new SideScroller(results_widget);
    // It has a parent but no place in a layout yet, so if visible it would be drawn over the
    // page's corner.
    evo_scroller->hide();
    moves_table = add_section(moves_title, QStringLiteral("Movimientos (haz clic para detalles):"),
                              RESULT_TITLE, new_moves_table(), &sep5);
    connect(moves_table, &QTableWidget::cellClicked, this, &VelmoraApp::on_move_clicked);
    capture_info_layout =
        add_section(capture_info_title, QStringLiteral("Ubicación y captura:"),
                    QStringLiteral("CaptureInfoTitleLabel"), new QVBoxLayout, nullptr);

    // Comes after the last add_section, since only recorded sections are hidden.
    hide_results();
    init_navigation();

    footer = new QHBoxLayout;
    footer->addStretch();
    theme_button = new QPushButton(QStringLiteral("🌙 Modo noche"));
    theme_button->setObjectName(QStringLiteral("ThemeButton"));
    connect(theme_button, &QPushButton::clicked, this, &VelmoraApp::toggle_theme);
    footer->addWidget(theme_button);
    main_layout->addLayout(footer);

    status_bar = new QStatusBar(this);
    setStatusBar(status_bar);
    offline_note = new QLabel(QStringLiteral("Sin conexión: datos guardados"));
    offline_note->setObjectName(QStringLiteral("OfflineNoteLabel"));
    offline_note->setAccessibleName(QStringLiteral("Aviso sin conexión"));
    offline_note->setAccessibleDescription(
        QStringLiteral("La página muestra datos guardados en una búsqueda anterior: "
                       "puede que no estén al día."));
    offline_note->hide();
    // A permanent widget isn't covered by the status bar's passing messages, so the note can stay
    // beside them.
    status_bar->addPermanentWidget(offline_note);
    status_bar->showMessage(pokemon_names.isEmpty()
                                ? QStringLiteral("Modo sin conexión o error de red.")
                                : QStringLiteral("Listo."));
}

QFrame* VelmoraApp::create_sep() {
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    return separator;
}

void VelmoraApp::setup_fallback_banner() {
    banner_label->setText(QStringLiteral("Velmoria"));
    banner_label->setObjectName(QStringLiteral("TitleLabel"));
    // The label may already have been styled under its former object name. Qt doesn't match
    // stylesheet rules again when a name changes, so the style is taken off and put back.
    banner_label->style()->unpolish(banner_label);
    banner_label->style()->polish(banner_label);
}

// Hides the description and each section's title, widget body and separator. The name line, the
// chips and the picture stay in view, as the head of an empty page.
void VelmoraApp::hide_results() {
    pokedex_entry_label->hide();
    for (const Section& section : sections_) {
        section.title->hide();
        for (QWidget* widget : {section.body, static_cast<QWidget*>(section.separator)}) {
            if (widget != nullptr) {
                widget->hide();
            }
        }
    }
}

// Empties `layout`, nested layouts included, and leaves the layout itself ready to be filled
// again. Null is accepted because clear_results passes the `list` of every section, and a section
// with a widget body has none.
void VelmoraApp::clear_layout(QLayout* layout) {
    if (layout == nullptr) {
        return;
    }
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of sight at once: until it is deleted (by the event loop, or when the
            // next pages have not taken it back), a widget taken out of its layout
            // would still be drawn where it was.
            widget->hide();
            if (!kept_widgets_.keep(widget)) {
                widget->deleteLater();
            }
        } else if (QLayout* nested = item->layout()) {
            // The nested layout is emptied before it is deleted below; otherwise its widgets would
            // stay on the page, visible and in no layout.
            clear_layout(nested);
        }
        // For a widget this deletes only the layout's item, not the widget; for a nested layout
        // the item is the layout itself.
        delete item;
    }
}

// Takes the scroller off the page without giving it up, and offers only the tree inside it to
// `kept_widgets_`. The scroller has no page key, so clear_layout would have it deleted while
// `evo_scroller` still pointed to it.
void VelmoraApp::take_evolution_tree() {
    // Not in the layout means the page being cleared showed no tree. One still inside the scroller
    // belongs to an earlier page and was handed over then; keeping it again would wrongly renew
    // its stay.
    if (evo_layout->indexOf(evo_scroller) < 0) {
        return;
    }
    evo_layout->removeWidget(evo_scroller);
    evo_scroller->hide();
    if (QWidget* tree = evo_scroller->widget()) {
        // As clear_layout does: out of sight now, and kept or deleted by the event loop;
        // the scroller deletes it when another tree takes its place. Taken out of the
        // scroller instead, it and every widget in it would be styled again for having
        // no parent.
        tree->hide();
        if (!kept_widgets_.keep(tree)) {
            tree->deleteLater();
        }
    }
}

void VelmoraApp::clear_results() {
    // Must come before anything is cleared, so that this page's widgets enter a new batch. Kept at
    // one clearing, they become the older batch at the next and go at the third. Called last, it
    // would age them at once and cost them a page.
    kept_widgets_.start_page();
    pokemon_name_label->setText(QStringLiteral("Pokémon:"));
    clear_layout(pokemon_types_layout);
    pokemon_sprite_label->clear();
    pokemon_sprite_label->setAccessibleName(QString());
    clear_layout(forms_layout);
    clear_layout(suggestions_layout);
    pokedex_entry_label->clear();
    // Drops the rows but keeps the column headers. The loop below doesn't do this, as the moves
    // section has no `list`.
    moves_table->setRowCount(0);
    // Before the loop, which would otherwise find the scroller in `evo_layout` and delete it.
    take_evolution_tree();
    for (const Section& section : sections_) {
        clear_layout(section.list);
    }
    hide_results();
}

}  // namespace velmoria
