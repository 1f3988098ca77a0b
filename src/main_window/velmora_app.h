// The main window: the search row, the one scrolling result page with its fixed
// sections, the look button and the status line. Its operations are split over
// files by concern: layout.cpp (building and clearing the page), search_flow.cpp,
// rendering.cpp (head block, abilities, stats, moves), move_box.cpp, look.cpp and
// update_check.cpp. The widgets are public so that tests can read the page.
#pragma once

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
    QScrollArea* scroll_area = nullptr;
    QWidget* results_widget = nullptr;
    QVBoxLayout* results_layout = nullptr;
    QHBoxLayout* footer = nullptr;
    QPushButton* theme_button = nullptr;
    QStatusBar* status_bar = nullptr;

    // The result page, top to bottom.
    QHBoxLayout* h_info = nullptr;
    QVBoxLayout* v_info = nullptr;
    QLabel* pokemon_name_label = nullptr;
    QWidget* pokemon_types_widget = nullptr;
    QHBoxLayout* pokemon_types_layout = nullptr;
    QLabel* pokemon_sprite_label = nullptr;
    QLabel* pokedex_entry_label = nullptr;
    QLabel* abilities_title = nullptr;
    QHBoxLayout* abilities_layout = nullptr;
    QFrame* sep1 = nullptr;
    QLabel* stats_title = nullptr;
    QVBoxLayout* stats_layout = nullptr;
    QFrame* sep2 = nullptr;
    QLabel* weaknesses_title = nullptr;
    QVBoxLayout* weaknesses_layout = nullptr;
    // Never shown or filled: kept hidden between the weaknesses and their separator.
    QLabel* counters_title = nullptr;
    QVBoxLayout* counters_layout = nullptr;
    QFrame* sep3 = nullptr;
    QLabel* evo_title = nullptr;
    QHBoxLayout* evo_layout = nullptr;
    QFrame* sep4 = nullptr;
    QLabel* moves_title = nullptr;
    QTableWidget* moves_table = nullptr;
    QFrame* sep5 = nullptr;
    QLabel* capture_info_title = nullptr;
    QVBoxLayout* capture_info_layout = nullptr;

private:
    void run_search(const QString& query);
    void show_weaknesses(const std::vector<std::string>& types);
    void show_entry_and_evolution(const std::string& species_url);
    void show_evolution_chain(const std::vector<EvolutionStage>& stages);
    void show_capture_places(int pokemon_id);

    bool search_running_ = false;
    // The text of the search that replaces the running one; empty when none does.
    QString replacing_query_;
};

}  // namespace velmoria
