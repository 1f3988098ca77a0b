// One page shown, loading as an object of its own. It takes the query and what shapes
// the page (the Spanish variant, the chosen game, Variocolor, the move tabs opened),
// asks for each answer as soon as its address is known, keeps the answers, and
// publishes what the window shows, section by section, as the answers come. A change of
// what shapes the page goes to the load, which works out in one place (update()) what
// the page now needs, asks only for what it lacks, and publishes again. Dropping the
// load is its cancellation: its requests are abandoned and no signal of it comes again.
// What outlives the page is in the AnswerStore that the loads share.
#pragma once

#include "net/request.h"
#include "page/answer_store.h"
#include "page/game_choice.h"
#include "page/move_box_model.h"
#include "page/page_model.h"
#include "page/pictures.h"
#include "page/record_page.h"
#include "page/subject_model.h"
#include "service/pokemon_record.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmoria {

class SubjectLoad;

// What shapes a page besides its query: the player's choices.
struct PageChoices {
    SpanishVariant variant = SpanishVariant::spain;
    // The game the player chose (a version group's identifier); empty for none.
    std::string game;
    bool shiny = false;
    // The screen's device pixels per logical pixel, at which pictures are drawn.
    qreal pixel_ratio = 1.0;
};

// The page's cry, once the player asked for it.
struct CryShown {
    enum class State { not_asked, loading, sound, failed, broken };
    State state = State::not_asked;
    // The sound, shared with whoever plays it, for as long as they do.
    std::shared_ptr<const QByteArray> sound;

    friend bool operator==(const CryShown&, const CryShown&) = default;
};

// Everything the window shows of a load, all decided.
struct PageShown {
    // Whether this page takes the place of the one shown before it: once its record
    // came, or the news that there is none.
    bool ready = false;
    Page page;
    PagePictures pictures;
    // The "Juego:" box and its note, and the game the page is shown for.
    GameChoice games;
    ShownGame game;
    QString status;
    // Requests of the page are under way (its move table's included).
    bool busy = false;
    // Answers kept from before stood in for the network.
    bool offline = false;
    // The Pokémon's service name once found (what the list of Pokémon viewed lately
    // keeps); empty while searching and when nothing was found.
    std::string found_name;
    CryShown cry;
};

class PageLoad : public QObject {
    Q_OBJECT

public:
    // `store` outlives the load. The query is what the player typed or a link's address
    // (search_target.h): a move's, an ability's or a type's page loads as a SubjectLoad
    // that this load holds and speaks for.
    PageLoad(AnswerStore& store, QString query, PageChoices choices);
    ~PageLoad() override;
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    // Asks for the record (none when it is in the record cache) and publishes the first
    // state, before it returns.
    void start();

    // The player's choices: each shows the page again, asking only for what it lacks.
    void set_variant(SpanishVariant variant);
    void set_game(const std::string& version_group);
    void set_shiny(bool shiny);
    // A move tab shows for the first time: its moves are asked for.
    void open_tab(MoveTab tab);
    // The player looks at the "Juego:" box: the names that label every game in it.
    void want_game_labels();
    // The cry is to play: its sound is asked for once.
    void play_cry();
    // A move row was activated: move_opened comes with its box, at once when its
    // answer is at hand, else once its answer (asked again if it failed) comes.
    void open_move(const MoveRowModel& move);

    // Stops asking: every request under way is abandoned, and the parts of the page that
    // waited for them are marked stopped. A later change of choice asks again.
    void stop();

    const QString& query() const { return query_; }
    // What the window shows (made again first when it changed unseen: a load stopped
    // while its signals were blocked).
    const PageShown& shown();
    // Requests of the page are under way (its move table's included).
    bool running() const;
    // Its sections wait for answers: requests under way other than the move table's
    // (which fills in the background), pictures, or the games.
    bool sections_loading() const;

signals:
    // shown() changed.
    void published();
    void move_opened(const velmoria::MoveBoxModel& box);

private:
    using Take = std::function<void(const RequestResult& result)>;

    // Asks for `url` unless it is asked for already or this load took its answer.
    void ask(const std::string& url, int timeout_seconds, RequestRank rank, Take take);
    void update_soon();
    void update();
    void resume();
    void ask_missing();
    void ask_record();
    void take_record(const RequestResult& result);
    void take_species_fallback(const RequestResult& result);
    void finish_record();
    void not_found(const std::string& failure = {});
    void ask_pictures();
    void ask_game_parts();
    void take_name(const std::string& url, bool version, const RequestResult& result);
    // Takes the name at `url` from the names table; false when the table lacks it.
    bool name_from_table(const std::string& url, bool version);
    void ask_moves();
    void take_move(const std::string& url, const RequestResult& result);
    void ask_cry();
    // Makes shown_ anew; publish() then says so.
    void rebuild();
    void publish();

    // The game the page is shown in, and the box: `settled` once the games are known (or
    // could not be had), so that the moves of that game may be asked for.
    struct GameNow {
        GameChoice choice;
        ShownGame game;
        bool settled = false;
    };
    GameNow game_now() const;
    void ask_place_names(const GameNow& now);
    std::vector<PagePart> unfinished_parts() const;

    // The page of a move, an ability or a type, when the query names one; and the pages
    // of other kinds it names too.
    std::unique_ptr<SubjectLoad> subject_;
    std::vector<PageTarget> others_;
    PageShown subject_shown_;

    AnswerStore& store_;
    QString query_;
    std::string normalised_;
    PageChoices choices_;
    std::array<bool, MOVE_TAB_COUNT> tabs_{};
    bool labels_wanted_ = false;
    bool cry_wanted_ = false;
    bool stopped_ = false;
    std::vector<PagePart> stopped_parts_;

    enum class Outcome { searching, found, not_found };
    Outcome outcome_ = Outcome::searching;
    // The Pokémon answer sought, and whether the name is to be looked up as a species
    // first (the Pokémon answered 404).
    std::string record_url_;
    bool species_fallback_ = false;
    bool species_fallback_taken_ = false;
    std::optional<RecordDraft> draft_;
    std::map<std::string, AbilityText> ability_texts_;
    PageSources sources_;
    bool chain_taken_ = false;
    // The chain, the capture places and the entry text have shown once with their names:
    // from then on they show at once, names or not (another game's conditions, say).
    bool chain_named_ = false;
    bool places_named_ = false;
    bool entry_named_ = false;

    // The requests under way, by address, with their rank, and the addresses whose
    // answers were taken.
    struct Asked {
        std::unique_ptr<Request> request;
        RequestRank rank = RequestRank::page;
    };
    std::map<std::string, Asked> requests_;
    std::set<std::string> taken_;
    // The pictures, plain [0] and shiny [1]: the head's and each stage's.
    std::array<std::unique_ptr<PictureLoad>, 2> head_pictures_;
    std::array<std::vector<std::unique_ptr<PictureLoad>>, 2> stage_pictures_;
    CryShown cry_;
    // The move whose box waits for its answer, and the request that hurries it.
    std::optional<MoveRowModel> opening_move_;
    std::unique_ptr<Request> opening_request_;
    bool offline_ = false;
    // The record's request failed on the service's certificate.
    bool untrusted_ = false;

    PageShown shown_;
    bool shown_stale_ = false;
    QTimer update_timer_;
};

}  // namespace velmoria
