// The player's team: up to six Pokémon, each with its chosen ability and up to four
// chosen moves, all by the service's identifiers; the operations the team page offers;
// and the form in which the team is remembered between runs (a QVariant list that the
// window keeps with QSettings), read back with every damaged entry dropped.
#pragma once

#include <QVariant>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

inline constexpr std::size_t TEAM_SIZE = 6;
inline constexpr std::size_t MEMBER_MOVES = 4;

// One member. `pokemon` is a Pokémon's identifier ("charizard", "rotom-wash");
// `ability` the chosen ability's identifier, empty for the first of the game shown;
// `moves` the chosen moves' identifiers, at most MEMBER_MOVES, each once.
struct TeamMember {
    std::string pokemon;
    std::string ability;
    std::vector<std::string> moves;

    friend bool operator==(const TeamMember&, const TeamMember&) = default;
};

// The members in the player's order, at most TEAM_SIZE, no Pokémon twice.
struct Team {
    std::vector<TeamMember> members;

    friend bool operator==(const Team&, const Team&) = default;
};

bool team_full(const Team& team);
// Whether the team holds the Pokémon `pokemon` (that form: "rotom" is not "rotom-wash").
bool team_holds(const Team& team, std::string_view pokemon);

// Adds `pokemon` (an identifier) at the end with no ability or move chosen; false, and
// the team unchanged, when it is full, holds it already or the identifier is not plain.
bool add_member(Team& team, const std::string& pokemon);
// Removes the member at `index`; false when there is none.
bool remove_member(Team& team, std::size_t index);
// Swaps the member at `index` with the one before it (`step` -1) or after it (+1);
// false when there is none there.
bool move_member(Team& team, std::size_t index, int step);
// Sets the member's ability (an identifier, or empty); false for a bad index or an
// identifier that is not plain.
bool choose_ability(Team& team, std::size_t index, const std::string& ability);
// Sets the member's moves: the plain identifiers of `moves`, each once, the first
// MEMBER_MOVES of them; false for a bad index.
bool choose_moves(Team& team, std::size_t index, const std::vector<std::string>& moves);

// The team as it is remembered: a list with one map per member ("pokemon", "ability",
// "moves").
QVariant stored_team(const Team& team);

// A remembered team read back, and how many of its entries were dropped as damaged (not
// a map, no plain Pokémon identifier, a Pokémon twice, beyond TEAM_SIZE). A damaged
// ability is read as none, damaged moves are left out; neither counts as dropped. A value
// that is no list at all (a damaged file) gives an empty team and one dropped entry,
// unless it is absent (nothing remembered).
struct StoredTeam {
    Team team;
    int dropped = 0;

    friend bool operator==(const StoredTeam&, const StoredTeam&) = default;
};
StoredTeam team_from_stored(const QVariant& stored);

}  // namespace velmoria
