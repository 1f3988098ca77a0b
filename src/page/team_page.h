// The team page as plain data, built without widgets from the members' records, the
// chosen moves' answers, the games and the names table: each member's column (name,
// types, abilities and moves of the game shown), the defence grid and its weak spots,
// the coverage chips and the types left uncovered, and the team's own "Juego:" box.
// Every text is decided here; the window's team view only shows it.
#pragma once

#include "page/game_choice.h"
#include "page/record_page.h"
#include "page/team.h"
#include "rules/team_match_ups.h"
#include "service/names_table.h"
#include "service/records.h"
#include "service/version_groups.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// One choice of a member's box: an identifier and its name in the chosen Spanish.
struct NamedChoice {
    std::string identifier;
    QString name;

    friend bool operator==(const NamedChoice&, const NamedChoice&) = default;
};

// A member's column.
struct TeamMemberModel {
    enum class State {
        // Its answer is awaited.
        loading,
        // Shown and counted.
        shown,
        // Not in the game shown: shown, marked, left out of the counts.
        absent,
        // Its answer failed ("Info no disponible.") or there is no such Pokémon ("No
        // encontrado."): left out of the counts.
        failed,
    };
    State state = State::loading;
    // The member's identifier as the team holds it: the link's query.
    std::string pokemon;
    // Its name: the species' name in the chosen Spanish where the table has it, else the
    // record's; the identifier while loading and for an unknown Pokémon; for a failed
    // answer the table's species of that identifier, else the identifier capitalised.
    QString name;
    // Its types in the game shown (chips that open the type pages).
    std::vector<std::string> types;
    // Its abilities in the game shown (none in a game without abilities), and the one
    // counted: the chosen one when the game has it, else the game's first; -1 for none.
    std::vector<NamedChoice> abilities;
    int ability = -1;
    // The moves it learns in the game shown (any method), by name; and the chosen ones,
    // in the player's order (one it does not learn in the game shown stays chosen, and
    // is named, but counts for nothing there).
    std::vector<NamedChoice> move_options;
    std::vector<NamedChoice> moves;
    // The picture's sources, best first (empty: the placeholder).
    std::vector<std::string> picture_urls;
    // "No aparece en Rubí / Zafiro.", "Info no disponible.", "No encontrado.", or empty.
    QString note;

    friend bool operator==(const TeamMemberModel&, const TeamMemberModel&) = default;
};

// One row of the defence grid: the attacking type, one cell per member (absent where the
// member is not counted), the counts and the weak-spot mark.
struct DefenceRowModel {
    std::string type;
    QString type_name;
    std::vector<std::optional<double>> multipliers;
    // Per cell: "x2", "x0.5", "x0" (empty where absent); and what a screen reader reads:
    // "Pikachu recibe x2 de Tierra" ("Gengar no cuenta en este juego" where absent,
    // "Cargando pikachu" for a member still loading).
    std::vector<QString> cells;
    std::vector<QString> accessible_cells;
    int weak = 0;
    int resisting = 0;
    bool weak_spot = false;

    friend bool operator==(const DefenceRowModel&, const DefenceRowModel&) = default;
};

// One coverage chip: a defending type, whether some member hits it super-effectively, and
// what a screen reader reads ("Acero: lo cubre Charizard", "Acero: sin cobertura").
struct CoverageChipModel {
    std::string type;
    QString name;
    bool covered = false;
    QString accessible_name;

    friend bool operator==(const CoverageChipModel&, const CoverageChipModel&) = default;
};

struct TeamPageModel {
    std::vector<TeamMemberModel> members;
    // The attacking types of the game's chart, in its order (18, 17 or 15 rows); empty
    // without a counted member.
    std::vector<DefenceRowModel> defence;
    // "Punto débil: Tierra (4 débiles, ninguno resiste)." for each weak-spot row.
    std::vector<QString> weak_spots;
    std::vector<CoverageChipModel> coverage;
    // "Sin cobertura contra: Acero, Dragón."; empty when every type is covered or no
    // member is counted.
    QString uncovered;
    // Why a member is left out of the counts: "Mew no aparece en Rubí / Zafiro: no
    // cuenta.", "Info no disponible de Gengar: no cuenta."
    std::vector<QString> notes;
    // The team's "Juego:" box: every game of any member, newest first, and the game shown
    // when no member is in it (in its place among them); none while no game is known.
    GameChoice games;
    ShownGame game;
    bool full = false;
    SpanishVariant variant = SpanishVariant::spain;

    friend bool operator==(const TeamPageModel&, const TeamPageModel&) = default;
};

// A member's failure: its answer failed, or there is no such Pokémon.
inline constexpr const char* TEAM_MEMBER_UNAVAILABLE = "Info no disponible.";
inline constexpr const char* TEAM_MEMBER_NOT_FOUND = "No encontrado.";

// What the team page is built from. Per member, in the team's order: its record once
// had, or its failure (empty while loading; "No encontrado." for an unknown Pokémon, else
// "Info no disponible."). Moves by address.
struct TeamSources {
    Team team;
    std::vector<std::shared_ptr<const PokemonInfo>> records;
    std::vector<QString> failures;
    std::map<std::string, MoveDetails> moves;
    std::shared_ptr<const std::vector<VersionGroup>> games;
    const NamesTable* table = nullptr;
    const NameBook* version_names = nullptr;
};

// A member's picture sources, best first for its small box: the sprite, then the artwork.
std::vector<std::string> member_picture_urls(const PokemonInfo& record);

// The move `identifier` of `learnset`, or null when the record learns no such move.
const LearnedMove* learnset_move(const Learnset& learnset, const std::string& identifier);

// The team's games: the version groups in which any member's record learns a move, newest
// first, as games_of orders one record's.
std::vector<std::string> team_games(const TeamSources& sources);

// The team page in `variant` for the game `stored` (a version group; empty, or one the
// games don't know: the newest of the team's games; a game none of them is in: that game
// still, every member absent; without any of the team's games: the default game, today's
// chart, nobody absent, each member's moves those of the game its learnset alone gives).
// Members are as in the game shown (record_in_game); a member absent from it (its record
// learns no move there; a record that learns none anywhere is never absent) is marked and
// not counted. Its attack types: its chosen moves it learns in the game, as they were
// there (move_in_game), without status moves; with none of those, its types.
TeamPageModel team_page(const TeamSources& sources, SpanishVariant variant,
                        const std::string& stored);

}  // namespace velmoria
