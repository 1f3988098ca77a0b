// The main window: the search row, the one scrolling result page with its fixed
// sections, the look button and the status line. Its operations are split over
// files by concern: layout.cpp (building and clearing the page), search_flow.cpp,
// rendering.cpp (head block, abilities, stats, moves), move_box.cpp, look.cpp and
// update_check.cpp. The widgets are public so that tests can read the page.
#pragma once

#include "kept_widgets.h"
#include "navigation_history.h"
#include "records.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QCompleter;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QMovie;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace velmoria {

class SideScroller;

class VelmoraApp : public QMainWindow {
public:
    // Loads the name list, builds the window, applies the light look and, when the
    // list is not empty, checks for a newer version; all before the window is shown.
    VelmoraApp();

    void check_for_updates();

    void init_ui();
    QFrame* create_sep();
    void setup_fallback_banner();
    void hide_results();
    void clear_layout(QLayout* layout);
    // Takes the evolution tree off the page: evo_scroller leaves evo_layout, hidden,
    // and its tree is to be deleted.
    void take_evolution_tree();
    void clear_results();

    void display_pokemon_info(const PokemonInfo& record);
    void display_stats(const StatMap& stats);
    void display_moves(const std::vector<LevelUpMove>& moves);

    void on_move_clicked(int row, int column);

    // Runs a search for the field's text. A search asked for while one runs (at one
    // of its event pumps) replaces it: the running one stops at that pump.
    void search_pokemon();

    void apply_theme();
    void toggle_theme();

    // Puts `query` in the search field and searches it, as if it had been typed: what
    // every link on the page does.
    void open_pokemon(const QString& query);
    // Back and forward through the Pokémon shown since start (Alt+Left, Alt+Right, the
    // mouse's side buttons, the two buttons beside the field). Each runs the ordinary
    // search for that entry's query; while a search runs they do nothing.
    void go_back();
    void go_forward();
    // Ctrl+L and Ctrl+F: the cursor in the search field, its text selected.
    void focus_search();

    NavigationHistory history;

    // State.
    QStringList pokemon_names;
    QString current_theme;

    // Window frame.
    QWidget* central = nullptr;
    QVBoxLayout* main_layout = nullptr;
    QLabel* banner_label = nullptr;
    QMovie* movie = nullptr;
    QHBoxLayout* search_layout = nullptr;
    QLineEdit* search_input = nullptr;
    QCompleter* completer = nullptr;
    QPushButton* search_button = nullptr;
    QPushButton* back_button = nullptr;
    QPushButton* forward_button = nullptr;
    QScrollArea* scroll_area = nullptr;
    QWidget* results_widget = nullptr;
    QVBoxLayout* results_layout = nullptr;
    QHBoxLayout* footer = nullptr;
    QPushButton* theme_button = nullptr;
    QStatusBar* status_bar = nullptr;
    // "Sin conexión: datos guardados", at the status line's right end while the page
    // shows answers kept from before because the service could not be reached.
    QLabel* offline_note = nullptr;

    // The result page, top to bottom.
    QHBoxLayout* h_info = nullptr;
    QVBoxLayout* v_info = nullptr;
    QLabel* pokemon_name_label = nullptr;
    QWidget* pokemon_types_widget = nullptr;
    QHBoxLayout* pokemon_types_layout = nullptr;
    QLabel* pokemon_sprite_label = nullptr;
    // The row "Formas:" with the varieties of the species, when it has more than one.
    QVBoxLayout* forms_layout = nullptr;
    // The row "¿Quisiste decir…?" with close names, after a search that found nothing.
    QVBoxLayout* suggestions_layout = nullptr;
    QLabel* pokedex_entry_label = nullptr;
    QLabel* abilities_title = nullptr;
    QHBoxLayout* abilities_layout = nullptr;
    QFrame* sep1 = nullptr;
    QLabel* stats_title = nullptr;
    QVBoxLayout* stats_layout = nullptr;
    QFrame* sep2 = nullptr;
    QLabel* weaknesses_title = nullptr;
    QVBoxLayout* weaknesses_layout = nullptr;
    QLabel* resistances_title = nullptr;
    QVBoxLayout* resistances_layout = nullptr;
    QFrame* resistances_sep = nullptr;
    // Pokémon of the types that hit hardest, between the resistances and sep3.
    QLabel* counters_title = nullptr;
    QVBoxLayout* counters_layout = nullptr;
    QFrame* sep3 = nullptr;
    QLabel* evo_title = nullptr;
    QHBoxLayout* evo_layout = nullptr;
    // Holds the evolution tree while evo_layout shows it; made once and kept between
    // searches, only its tree changes.
    SideScroller* evo_scroller = nullptr;
    QFrame* sep4 = nullptr;
    QLabel* moves_title = nullptr;
    QTableWidget* moves_table = nullptr;
    QFrame* sep5 = nullptr;
    QLabel* capture_info_title = nullptr;
    QVBoxLayout* capture_info_layout = nullptr;

protected:
    // The mouse's back and forward buttons anywhere in the window, and Enter or Space
    // on the move table.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init_navigation();
    void update_history_buttons();

    // A section of the page below the head block: its title, what it holds (a list
    // that searches fill, or a widget) and the separator below it, if any.
    struct Section {
        QLabel* title = nullptr;
        QLayout* list = nullptr;
        QWidget* body = nullptr;
        QFrame* separator = nullptr;
    };

    // Adds a section to the page, with a separator when `separator` is given; `body`
    // is a list layout or a widget. Returns `body`.
    template <class Body>
    Body* add_section(QLabel*& title, const QString& text, const QString& object_name, Body* body,
                      QFrame** separator);

    void run_search(const QString& query);
    void show_suggestions(const QString& query);
    // Shows the weakness rows and gives the weaknesses.
    std::vector<TypeMultiplier> show_weaknesses(const std::vector<std::string>& types);
    void show_resistances(const std::vector<std::string>& types);
    // Pokémon of the strongest weakness types, `shown_name` left out: one request per
    // type, made here.
    void show_counters(const std::vector<TypeMultiplier>& weaknesses,
                       const std::string& shown_name);
    void show_entry_and_evolution(const PokemonInfo& record);
    // The row "Formas:" when the species has more than one variety; `shown_name` is
    // marked.
    void show_forms(const std::vector<std::string>& varieties, const std::string& shown_name);
    void show_evolution_chain(const std::vector<EvolutionStage>& stages,
                              const QString& shown_species_id);
    void show_capture_places(int pokemon_id);
    // Shows the offline note when saved answers stood in for the network since the
    // count was `stale_answers_before`, and hides it otherwise.
    void update_offline_note(long stale_answers_before);

    // Every section, top to bottom: what hide_results and clear_results walk.
    std::vector<Section> sections_;
    bool search_running_ = false;
    // The text of the search that replaces the running one; empty when none does.
    QString replacing_query_;
    // The next search revisits a history entry and so adds none.
    bool revisiting_ = false;
    // The page shows the history's current entry (not a search that found nothing).
    bool page_is_current_entry_ = false;
    // The names list as the suggestion ranking takes it.
    std::vector<std::string> names_for_suggestions_;
    // The widgets of the last two cleared pages, for the page being filled to show again.
    KeptWidgets kept_widgets_{this};
};

}  // namespace velmoria
