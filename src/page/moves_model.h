// The move table as plain data: one tab per learn method ("Nivel", "MT", "Huevo",
// "Tutor", "Otros"), each with its rows for the game shown, and each row's cells as
// the move's details decide them: "…" while its answer is awaited, "—" where the
// answer gives no value or could not be had. Built without widgets.
#pragma once

#include "page/page_model.h"
#include "service/version_groups.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// The tabs, in the order they show.
enum class MoveTab { level, machine, egg, tutor, other };
inline constexpr std::size_t MOVE_TAB_COUNT = 5;

// A move's details by its address: absent while awaited, null when they could not be
// had.
using MoveDetailsBook = std::map<std::string, std::optional<MoveDetails>>;

// What the value cells show for a number: the number, "…" while awaited, "—" without.
inline constexpr const char* AWAITED_CELL = "…";
inline constexpr const char* MISSING_CELL = "—";

// A move learned by level at level 0 is learned on evolving: its level cell reads
// "Evo." and its row sorts before level 1 (it keeps its number 0 to sort by).
inline constexpr int EVOLUTION_LEVEL = 0;
inline constexpr const char* EVOLUTION_CELL = "Evo.";

// The level cell of a level: the number, "Evo." for EVOLUTION_LEVEL.
QString level_cell(int level);
// What a screen reader reads for a level: "nivel 16", "al evolucionar".
QString spoken_level(int level);

// Which tab a learn method (the service's identifier) falls in.
MoveTab move_tab_of(std::string_view method);

// The learnset's newest version group (by the groups' `order`) in which it learns a
// move by level; empty when it learns none by level.
std::string shown_version_group(const Learnset& learnset, const std::vector<VersionGroup>& groups);

// The move's name in `variant` from its details, else its identifier, de-hyphenated
// and capitalised.
QString move_name(const std::string& identifier, const MoveDetails* details,
                  SpanishVariant variant);

// The description for `game` (a version group identifier), with where it was taken
// from: its Spanish one, else the Spanish one of the newest group that has one, else the
// description chosen without regard to the game.
ChosenText move_description(const MoveDetails& details, const std::string& game,
                            const std::vector<VersionGroup>& groups, SpanishVariant variant);

// The moves of `learnset` in `game` by method. `details` fills the rows, with the
// values the moves had in `game` as `groups` place it (game_values.h); `asked` says
// which tabs' moves have been asked for (a tab that is filling shows "12/34").
MovesModel moves_model(const Learnset& learnset, const std::string& game,
                       const MoveDetailsBook& details,
                       const std::array<bool, MOVE_TAB_COUNT>& asked, SpanishVariant variant,
                       const std::vector<VersionGroup>& groups = {});

// The addresses of the moves of `tab` in `model`, in the tab's order.
std::vector<std::string> move_urls(const MovesModel& model, MoveTab tab);
// The same from the learnset alone, without making the rows: those that
// moves_model(learnset, game, …) lists in `tab`, in the tab's order (the level tab's by
// level).
std::vector<std::string> move_urls(const Learnset& learnset, const std::string& game, MoveTab tab);

}  // namespace velmoria
