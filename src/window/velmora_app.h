// The main window: the update bar, the search row with the history buttons, the result
// page (a PageView showing the Page that each search builds), the look button and the
// status line. Its operations are split over files by concern: layout.cpp (building the
// window), start_up.cpp (what happens in the background once it shows), search_flow.cpp,
// game_flow.cpp, move_box.cpp, navigation.cpp, look.cpp and update_check.cpp. Tests
// read the page through page() and find widgets by their object names.
#pragma once

#include "page/page_model.h"
#include "page/record_page.h"
#include "service/records.h"
#include "window/navigation_history.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;

namespace velmoria {

class BackgroundGet;
class MoveRequests;
class PageView;
class VersionGroupsFetch;
class UpdateBar;
struct HttpResponse;

class VelmoraApp : public QMainWindow {
public:
    // Reads the names cache file, builds the window on its start page and applies the
    // light look; no request is made before the event loop runs. Then, in the
    // background: the names list when the file gave none, and, once there is a list,
    // the update check.
    VelmoraApp();
    ~VelmoraApp() override;

    // Starts the update check in the background: the version file's answer writes its
    // lines on standard output and, for a newer version, shows the update bar.
    void check_for_updates();
    // The requests made at start have ended (the names list and the update check, as
    // far as each is made).
    bool start_requests_finished() const;

    // Every move asked for on the page shown has had its answer shown (or none was).
    bool move_requests_finished() const;

    // Runs a search for the field's text. A search asked for while one runs (at one
    // of its event pumps) replaces it: the running one stops at that pump.
    void search_pokemon();

    void apply_theme();
    void toggle_theme();
    QString current_theme() const { return current_theme_; }

    // The Spanish of game terms: switching shows the page again in the other variant,
    // from the answers its search took (no request), and remembers the choice.
    void set_spanish_variant(SpanishVariant variant);
    SpanishVariant spanish_variant() const { return variant_; }

    // The game chosen in the "Juego:" box (a version group's identifier): remembered,
    // and the page shown again for it from the answers at hand, at once or when the
    // running search ends. Only what that game needs and is not at hand is asked: the
    // moves of the tabs shown, the Pokémon of counter types its type chart adds, and
    // the names of the versions that label the box.
    void choose_game(const std::string& version_group);
    // The game the page is shown for.
    const ShownGame& shown_game() const { return shown_game_; }
    // The requests the chosen game made (names for the box, counters' Pokémon) have ended.
    bool game_requests_finished() const;

    // The "Variocolor" switch: the head and stage pictures in shiny colours, or not,
    // fetched again for the page shown (at once, or when the running search ends), and
    // for every search after, as long as the program runs.
    void show_shiny(bool shiny);
    bool shiny() const { return shiny_; }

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

    // The page shown now, as the search built it.
    const Page& page() const { return page_; }
    const NavigationHistory& history() const { return history_; }
    // The names offered while typing; empty when the list could not be had.
    const QStringList& pokemon_names() const { return pokemon_names_; }

protected:
    // The mouse's back and forward buttons anywhere in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start_background_requests();
    // Makes `names` the list offered while typing and searched for close names.
    void take_names(const std::vector<std::string>& names);
    void take_version_answer(const HttpResponse& response);

    void init_ui();
    void init_banner();
    // "Juego:", its box and its note.
    QHBoxLayout* game_row();
    void init_navigation(QHBoxLayout* search_row);
    void update_history_buttons();

    void run_search(const QString& query);
    // Takes the answers of the sections that follow the record, in the order their
    // requests are taken (match-ups with counters, entry, forms and chain, capture
    // places), and shows the page they make, also when one fails.
    void show_rest_of_page(const PokemonInfo& record);
    // The pictures of the record shown again, in the colours asked for, when they are
    // not in those yet.
    void refetch_pictures();
    // Shows `page` as the page, and keeps it as the page shown.
    void show_page(Page page, const PagePictures& pictures);
    // Tab goes from the search row through the page to the footer.
    void chain_page_tab_order();
    void on_move_clicked(const MoveRowModel& move);
    // The move table (move_table.cpp): the version groups asked for at start, the moves
    // of a tab asked for once it shows (the level tab's with the search), each answer
    // taken as it comes, and the table shown again with what came.
    void start_version_groups();
    void ask_moves(MoveTab tab, const Learnset& learnset);
    void take_move(const std::string& url, const std::optional<MoveDetails>& details);
    void show_moves_later();
    // The game shown (game_flow.cpp): the box made to show the games of the record
    // found (its learnset and capture places) and the game the choice gives for it;
    // true when that game is another than before.
    bool follow_game_choice();
    // The same, and when the game changed, what it needs asked and the page shown again.
    void update_game();
    // What the game shown needs and is not at hand: the moves of the tabs asked for,
    // the Pokémon of its counter types and the names its evolution conditions show.
    void ask_game_needs();
    void ask_condition_names();
    void ask_version_names(const std::vector<std::string>& urls);
    // The version names that could not be had are asked again when next needed.
    void forget_failed_version_names();
    void take_counter_members(const std::string& type, std::vector<std::string> members);
    // The page shown again from the answers at hand, when no search runs.
    void show_page_again();
    // Shows the offline note when saved answers stood in for the network since the
    // count was `stale_answers_before`, and hides it otherwise.
    void update_offline_note(long stale_answers_before);

    NavigationHistory history_;
    QStringList pokemon_names_;
    // The names list as the suggestion ranking takes it.
    std::vector<std::string> names_for_suggestions_;
    QString current_theme_;
    SpanishVariant variant_ = SpanishVariant::spain;
    bool shiny_ = false;
    Page page_;
    // What the page shown was built from, and its pictures: a record's page is built
    // again from them in the other variant.
    PageSources sources_;
    PagePictures pictures_;
    bool background_requests_begun_ = false;
    std::unique_ptr<BackgroundGet> names_fetch_;
    std::unique_ptr<BackgroundGet> update_check_;
    std::unique_ptr<VersionGroupsFetch> version_groups_fetch_;
    std::shared_ptr<const std::vector<VersionGroup>> version_groups_;
    // The player's choice of game, the learnset of the record whose games the box
    // lists (none without one), and the game the page is shown for.
    std::string chosen_game_;
    std::optional<Learnset> game_learnset_;
    ShownGame shown_game_;
    // The versions' names that label the box, for the life of the window, and their
    // requests by address (a failed one is asked again with the next search).
    NameBook version_names_;
    std::map<std::string, std::unique_ptr<BackgroundGet>> version_name_requests_;
    // The Pokémon of counter types asked for after a change of game; replaced with
    // each search.
    std::map<std::string, std::unique_ptr<BackgroundGet>> counter_requests_;
    // The names of the items and places of the game's evolution conditions that the
    // search did not take, asked for after it; replaced with each search.
    std::map<std::string, std::unique_ptr<BackgroundGet>> condition_name_requests_;
    // The page's move requests; replaced with each search, which abandons the old ones.
    std::unique_ptr<MoveRequests> move_requests_;
    bool moves_show_due_ = false;
    // Every move whose answer came, by address, for the life of the window.
    std::map<std::string, MoveDetails> known_moves_;

    UpdateBar* update_bar_ = nullptr;
    QLabel* banner_ = nullptr;
    QLineEdit* search_input_ = nullptr;
    QPushButton* search_button_ = nullptr;
    QPushButton* back_button_ = nullptr;
    QPushButton* forward_button_ = nullptr;
    PageView* page_view_ = nullptr;
    QComboBox* variant_box_ = nullptr;
    QComboBox* game_box_ = nullptr;
    QLabel* game_note_ = nullptr;
    QPushButton* theme_button_ = nullptr;
    // "Sin conexión: datos guardados", at the status line's right end while the page
    // shows answers kept from before because the service could not be reached.
    QLabel* offline_note_ = nullptr;

    bool search_running_ = false;
    // The text of the search that replaces the running one; empty when none does.
    QString replacing_query_;
    // The next search revisits a history entry and so adds none.
    bool revisiting_ = false;
    // The page shows the history's current entry (not a search that found nothing).
    bool page_is_current_entry_ = false;
};

}  // namespace velmoria
