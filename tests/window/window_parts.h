// The window's widgets that tests look at, found as any outside tool finds them: by
// their object names (and, inside a section, by their place). The window makes them
// all once, so a WindowParts stays good for the window's life.
#pragma once

#include <QAbstractItemModel>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>

#include <vector>

namespace velmoria::testing {

// A titled section: the section itself, its title, the notice under it, the widget
// holding its rows (or its view) and the line under it (null when it has none).
struct SectionParts {
    QWidget* section = nullptr;
    QLabel* title = nullptr;
    QLabel* notice = nullptr;
    QWidget* body = nullptr;
    QFrame* line = nullptr;
};

inline SectionParts section_parts(QWidget* page, const char* object_name) {
    SectionParts parts;
    parts.section = page->findChild<QWidget*>(QString::fromLatin1(object_name));
    if (parts.section == nullptr) {
        return parts;
    }
    QLayout* layout = parts.section->layout();
    // Under the title, the notice of a stopped search, then the body.
    parts.title = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    parts.notice = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
    parts.body = layout->itemAt(2)->widget();
    if (layout->count() > 3) {
        parts.line = qobject_cast<QFrame*>(layout->itemAt(3)->widget());
    }
    return parts;
}

struct WindowParts {
    QLabel* banner_label = nullptr;
    QLineEdit* search_input = nullptr;
    QPushButton* search_button = nullptr;
    QPushButton* back_button = nullptr;
    QPushButton* forward_button = nullptr;
    QScrollArea* scroll_area = nullptr;
    QWidget* results_widget = nullptr;
    QPushButton* theme_button = nullptr;
    QStatusBar* status_bar = nullptr;
    QLabel* offline_note = nullptr;

    QWidget* head = nullptr;
    QLabel* pokemon_name_label = nullptr;
    QWidget* pokemon_types_widget = nullptr;
    QLabel* pokemon_sprite_label = nullptr;
    QWidget* suggestions = nullptr;
    QWidget* forms = nullptr;
    QLabel* pokedex_entry_label = nullptr;

    SectionParts abilities, stats, weaknesses, resistances, counters, evolution, moves, capture;
    QTableView* moves_table = nullptr;
    QTabBar* moves_tabs = nullptr;
    QLineEdit* moves_filter = nullptr;
};

inline WindowParts parts(const QMainWindow& w) {
    WindowParts p;
    p.banner_label = w.findChild<QLabel*>(QStringLiteral("Banner"));
    if (p.banner_label == nullptr) {
        p.banner_label = w.findChild<QLabel*>(QStringLiteral("TitleLabel"));
    }
    p.search_input = w.findChild<QLineEdit*>(QStringLiteral("SearchField"));
    p.search_button = w.findChild<QPushButton*>(QStringLiteral("SearchButton"));
    p.back_button = w.findChild<QPushButton*>(QStringLiteral("BackButton"));
    p.forward_button = w.findChild<QPushButton*>(QStringLiteral("ForwardButton"));
    p.scroll_area = w.findChild<QScrollArea*>(QStringLiteral("ResultScrollArea"));
    p.results_widget = w.findChild<QWidget*>(QStringLiteral("ResultPage"));
    p.theme_button = w.findChild<QPushButton*>(QStringLiteral("ThemeButton"));
    p.status_bar = w.statusBar();
    p.offline_note = w.findChild<QLabel*>(QStringLiteral("OfflineNoteLabel"));

    QWidget* page = p.results_widget;
    p.head = page->findChild<QWidget*>(QStringLiteral("HeadSection"));
    if (p.head == nullptr) {
        // Before the window's first frame the page has its start section alone.
        return p;
    }
    p.pokemon_name_label = p.head->findChild<QLabel*>(QStringLiteral("InfoLabel"));
    p.pokemon_types_widget = p.head->findChild<QWidget*>(QStringLiteral("TypeChips"));
    p.pokemon_sprite_label = p.head->findChild<QLabel*>(QStringLiteral("PokemonPicture"));
    p.suggestions = p.head->findChild<QWidget*>(QStringLiteral("SuggestionsRow"));
    p.forms = page->findChild<QWidget*>(QStringLiteral("FormsRow"));
    p.pokedex_entry_label = page->findChild<QLabel*>(QStringLiteral("EntryText"));
    p.abilities = section_parts(page, "AbilitiesSection");
    p.stats = section_parts(page, "StatsSection");
    p.weaknesses = section_parts(page, "WeaknessesSection");
    p.resistances = section_parts(page, "ResistancesSection");
    p.counters = section_parts(page, "CountersSection");
    p.evolution = section_parts(page, "EvolutionSection");
    p.moves = section_parts(page, "MovesSection");
    p.capture = section_parts(page, "CaptureSection");
    p.moves_table = p.moves.body->findChild<QTableView*>(QStringLiteral("MovesTable"));
    p.moves_tabs = p.moves.body->findChild<QTabBar*>(QStringLiteral("MovesTabs"));
    p.moves_filter = p.moves.body->findChild<QLineEdit*>(QStringLiteral("MovesFilter"));
    return p;
}

// The widgets that `list`'s layout shows, in order: hidden ones (rows kept for a
// longer page) and spacers skipped.
inline std::vector<QWidget*> shown_widgets(const QWidget* list) {
    std::vector<QWidget*> widgets;
    QLayout* layout = list->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (widget != nullptr && !widget->isHidden()) {
            widgets.push_back(widget);
        }
    }
    return widgets;
}

// The text of a cell of the move table as it shows it.
inline QString cell(const QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

inline int row_count(const QTableView* table) {
    return table->model()->rowCount();
}

// A click on a cell of the move table, as the view reports it.
inline void click_cell(QTableView* table, int row, int column) {
    emit table->clicked(table->model()->index(row, column));
}

}  // namespace velmoria::testing

namespace velmoria {
// Every window test reads the window through these.
using testing::cell;
using testing::click_cell;
using testing::parts;
using testing::row_count;
using testing::SectionParts;
using testing::shown_widgets;
using testing::WindowParts;
}  // namespace velmoria
