// The main window: the update bar, the search row with the history buttons and the busy
// indicator, the game row, the result page (a PageView showing what the page's load
// publishes), the look button and the status line. It holds its widgets, the player's
// choices and the load of the page shown; every request is a load's (page/page_load.h)
// or the start's (page/start_requests.h), and what outlives a page is in the answer
// store. Its operations are split over files by concern: layout.cpp (building the
// window), start_up.cpp (the start and its background requests), search_flow.cpp (a
// search's load and showing it), game_flow.cpp, move_box.cpp, navigation.cpp, look.cpp
// and team_flow.cpp (the team page, "Mi equipo", shown in the result page's place, and
// the page's "Añadir al equipo"). Tests read the page through page() and find widgets
// by their object names.
#pragma once

#include "page/page_load.h"
#include "page/page_model.h"
#include "page/record_page.h"
#include "window/navigation_history.h"
#include "window/settings_writer.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QHBoxLayout;
class QStackedWidget;

namespace velmoria {

class AnswerStore;
class NamesTable;
class SearchCompleter;
class PageView;
class StartRequests;
class TeamView;
class UpdateBar;

// Whether the window reads the names table (after its first frame, or at the first
// search): a plain variable only so that the benchmark can time a start without it.
inline bool READ_NAMES_TABLE = true;

class VelmoraApp : public QMainWindow {
public:
    // Reads the names cache file, builds the window on its start page and applies the
    // light look; no request is made before the window's first frame (or, for a window
    // never shown, before the event loop runs). Then, in the background: the games, the
    // names list when the file gave none, and, once there is a list, the update check.
    VelmoraApp();
    ~VelmoraApp() override;

    // Starts the update check in the background: the version file's answer writes its
    // lines on standard output and, for a newer version, shows the update bar.
    void check_for_updates();
    // The requests made at start have ended (the names list and the update check, as
    // far as each is made).
    bool start_requests_finished() const;
    // No page is loading: the page shown has no request under way (its moves included),
    // and no search waits to show its page.
    bool load_finished() const;
    // No search waits to show its page, and the page shown has every answer of its
    // sections (its move table may still fill, in the background).
    bool sections_finished() const;

    // Starts a search for the field's text: a new load, which replaces the running one
    // (its requests are abandoned). The page before stays until the new one has
    // something to show. Returns at once.
    void search_pokemon();
    // Esc in the search field, when no completion list is open: stops the running load.
    // Before the new page showed, the page and the history stay as they were; after,
    // what came stays and the unfinished sections say "Búsqueda cancelada.".
    void stop_search();

    void apply_theme();
    void toggle_theme();
    QString current_theme() const { return current_theme_; }

    // The Spanish of game terms: switching shows the page again in the other variant,
    // from the answers its load took (no request), and remembers the choice.
    void set_spanish_variant(SpanishVariant variant);
    SpanishVariant spanish_variant() const { return variant_; }

    // The game chosen in the "Juego:" box (a version group's identifier): remembered,
    // and the page shown again for it; its load asks only for what that game needs and
    // it lacks.
    void choose_game(const std::string& version_group);
    // The game the page is shown for.
    ShownGame shown_game() const;

    // The "Variocolor" switch: the head and stage pictures in shiny colours, or not, for
    // the page shown and every search after, as long as the program runs.
    void show_shiny(bool shiny);
    bool shiny() const { return shiny_; }

    // Puts `query` in the search field and searches it, as if it had been typed: what
    // every link on the page does.
    void open_pokemon(const QString& query);
    // Back and forward through the Pokémon shown since start (Alt+Left, Alt+Right, the
    // mouse's side buttons, the two buttons beside the field). Each starts the ordinary
    // search for that entry's query, also while another loads.
    void go_back();
    void go_forward();
    // Ctrl+L and Ctrl+F: the cursor in the search field, its text selected.
    void focus_search();

    // "Mi equipo" (the search row's button, Ctrl+E): the team page in the result page's
    // place, and back. A search, a link, back or forward show the result page again; the
    // history is the result page's alone.
    void show_team_view();
    void show_page_view();
    void toggle_team_view();
    bool team_view_shown() const;
    // "Añadir al equipo" on a Pokémon's page: the Pokémon shown joins the team.
    void add_to_team();

    // The page shown now, as its load published it.
    const Page& page() const;
    const NavigationHistory& history() const { return history_; }
    // The names table has been read and taken.
    bool names_table_ready() const { return names_table_taken_; }
    // The names offered while typing; empty when the list could not be had.
    QStringList pokemon_names() const;

protected:
    // The mouse's back and forward buttons anywhere in the window, and Esc in the
    // search field.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's first paint: the names table is read once it is done, and the rest of
    // the start (finish_start) follows.
    bool event(QEvent* event) override;
    // Closing the window drops every load and request: nothing keeps the program.
    void closeEvent(QCloseEvent* event) override;

private:
    void start_background_requests();
    // Makes `names` the list offered while typing and searched for close names.
    void take_names(const std::vector<std::string>& names);
    // The names table, read from a thread of its own after the first frame (or at once,
    // when a search comes first): it names what the pages show and what the field offers.
    void read_names_table();
    // After the first frame: the connections to the service and the picture host, opened
    // for the first search unless the system says there is no network.
    void warm_connections();
    void take_names_table(std::shared_ptr<const NamesTable> table);
    // What waits for the first frame (or, for a window never shown, the event loop): the
    // start's requests in the background, the page's sections besides the start's and
    // the completer.
    void finish_start();
    // What the search field offers, for the names had and the chosen variant.
    void update_completion();
    // The page before the first search, its names in the chosen variant.
    void show_start_page();
    // Reads the names table now, when a search or the team needs it before its thread
    // gave it.
    void take_names_table_now();
    // Ctrl+E. The team view is made at its first need (team_view()): when the remembered
    // team is read after the first frame (read_team), or at once when the team is needed
    // first; until then the window holds none.
    void init_team();
    TeamView* team_view();
    void read_team();
    // Whether the team can take the Pokémon shown, on its page's button.
    void update_add_button();

    void init_ui();
    void init_banner();
    // The search row's busy indicator.
    QProgressBar* busy_indicator();
    // "Juego:", its box and its note.
    QHBoxLayout* game_row();
    void init_navigation(QHBoxLayout* search_row);
    void update_history_buttons();

    // The player's choices, for a new load.
    PageChoices page_choices() const;
    // Starts a load for `query`; `revisit` when it revisits the history entry that many
    // entries after the current one (0: the current one again).
    void start_load(const QString& query, std::optional<qsizetype> revisit = std::nullopt);
    // The history offset of the entry the waiting search revisits, else 0.
    qsizetype pending_offset() const;
    // Shows what `load` published: the page once it is ready, and always the status
    // line, the busy indicator, the game box and the cry.
    void show_load(PageLoad* load);
    // The load whose page shows, else the one about to.
    PageLoad* current_load() const;
    void show_page(const Page& page, const PagePictures& pictures);
    // Tab goes from the search row through the page to the footer.
    void chain_page_tab_order();
    void on_move_clicked(const MoveRowModel& move);
    void show_move_box(const MoveBoxModel& box);
    // A failure while showing the page: reported as the program always reported a
    // failed search, and the load stopped.
    void report_failure(const QString& failure);

    std::unique_ptr<AnswerStore> store_;
    bool first_frame_shown_ = false;
    bool start_finished_ = false;
    bool names_table_taken_ = false;
    bool names_table_asked_ = false;
    bool team_asked_ = false;
    SearchCompleter* completer_ = nullptr;
    std::unique_ptr<StartRequests> start_requests_;
    // The load of the page shown, and the search started since whose page does not
    // show yet (null when none).
    std::unique_ptr<PageLoad> load_;
    std::unique_ptr<PageLoad> next_load_;
    // The history entry the waiting search revisits (no new entry), and whether the page
    // shown is the history's current entry (not a search that found nothing).
    std::optional<qsizetype> next_revisit_;
    bool page_is_current_entry_ = false;

    NavigationHistory history_;
    // The Pokémon viewed lately are remembered from a thread of their own.
    SettingsWriter settings_writer_;
    QString current_theme_;
    SpanishVariant variant_ = SpanishVariant::spain;
    bool shiny_ = false;
    std::string chosen_game_;

    UpdateBar* update_bar_ = nullptr;
    QLabel* banner_ = nullptr;
    QLineEdit* search_input_ = nullptr;
    QPushButton* search_button_ = nullptr;
    QPushButton* back_button_ = nullptr;
    QPushButton* forward_button_ = nullptr;
    QProgressBar* busy_ = nullptr;
    PageView* page_view_ = nullptr;
    // The result page's scroll area and the team view's, one at a time.
    QStackedWidget* result_stack_ = nullptr;
    QWidget* team_area_ = nullptr;
    TeamView* team_view_ = nullptr;
    QPushButton* team_button_ = nullptr;
    QLabel* game_label_ = nullptr;
    QComboBox* variant_box_ = nullptr;
    QComboBox* game_box_ = nullptr;
    QLabel* game_note_ = nullptr;
    QPushButton* theme_button_ = nullptr;
    // "Sin conexión: datos guardados", at the status line's right end while the page
    // shows answers kept from before because the service could not be reached.
    QLabel* offline_note_ = nullptr;
};

}  // namespace velmoria
