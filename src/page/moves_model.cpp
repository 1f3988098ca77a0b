/*
 * Builds the move tables of a Pokémon's page for one game from its learnset and the move details
 * received so far. moves_model sorts each way of learning into a tab through move_tab_of, has
 * row_of fill the row, then titles the tabs. A move's details are in one of three states: not in
 * the book yet, in it without a value, or known; cells, spoken text and tab counts all follow from
 * these. A tab's position in the model equals its MoveTab value, which move_urls uses to find it.
 */
#include "page/moves_model.h"

#include "page/qt_text.h"
#include "rules/game_values.h"
#include "rules/type_names.h"
#include "service/text_rules.h"

#include <algorithm>

namespace velmoria {
namespace {

// Indexed by MoveTab value, so the names must keep the order of that type.
constexpr std::array<const char*, MOVE_TAB_COUNT> TAB_NAMES = {"Nivel", "MT", "Huevo", "Tutor",
                                                               "Otros"};

// A number cell: the number, "…" while awaited, "—" when there is none.
QString number_cell(bool awaited, const std::optional<int>& value) {
    if (awaited) {
        return QString::fromUtf8(AWAITED_CELL);
    }
    return value ? QString::number(*value) : QString::fromUtf8(MISSING_CELL);
}

// Gives "potencia 90" for a value of 90 and "sin potencia" for none.
QString spoken_number(const char* label, const std::optional<int>& value) {
    return value ? QStringLiteral("%1 %2").arg(QString::fromUtf8(label)).arg(*value)
                 : QStringLiteral("sin %1").arg(QString::fromUtf8(label));
}

// Where a row's values come from: the moves' details and the game whose values show,
// with its generation when known.
struct RowSources {
    // These references point at moves_model's own arguments, so the struct must not outlive that
    // call.
    const MoveDetailsBook& details;
    const std::string& game;
    const std::vector<VersionGroup>& groups;
    std::optional<int> generation;
};

// Whether a move's values in the game differ from today's: it has older values, or the
// game is of a generation in which the type decided the category.
bool changes_in_game(const MoveDetails& details, const RowSources& sources) {
    // When this is false, row_of reads the stored details directly and makes no converted copy.
    // With an unknown generation only the older values decide.
    return !details.past_values.empty() ||
           (sources.generation && *sources.generation < FIRST_MOVE_CATEGORY_GENERATION);
}

MoveRowModel row_of(const LearnedMove& move, std::optional<int> level, const RowSources& sources,
                    SpanishVariant variant) {
    MoveRowModel row;
    row.level = level;
    row.identifier = move.name;
    row.url = move.url;
    const auto known = sources.details.find(move.url);
    // An address missing from the book means the answer is still to come; one present without a
    // value means there is none to show. The first gives "…", the second "—".
    const bool awaited = known == sources.details.end();
    const MoveDetails* found = !awaited && known->second ? &*known->second : nullptr;
    // Declared outside the branch because `found` may be pointed at it and is read until the end
    // of the function.
    std::optional<MoveDetails> in_game;
    if (found != nullptr && changes_in_game(*found, sources)) {
        in_game = move_in_game(*found, sources.game, sources.groups);
        found = &*in_game;
    }
    row.name = move_name(move.name, found, variant);
    if (found != nullptr) {
        row.type = type_chip_model(found->type, variant);
        row.category = qs(damage_class_name(found->damage_class));
        // A power or accuracy of 0 is none.
        const auto positive = [](const std::optional<int>& value) {
            return value && *value > 0 ? value : std::nullopt;
        };
        // These optionals feed both the cells and the spoken text below, so a power of 0 shows as
        // "—" and is spoken as "sin potencia". PP is taken as it is, and a 0 there stays a number.
        row.power_value = positive(found->power);
        row.accuracy_value = positive(found->accuracy);
        row.pp_value = found->pp;
    } else {
        row.category = awaited ? QString::fromUtf8(AWAITED_CELL) : QString::fromUtf8(MISSING_CELL);
    }
    row.power = number_cell(awaited, row.power_value);
    row.accuracy = number_cell(awaited, row.accuracy_value);
    row.pp = number_cell(awaited, row.pp_value);
    QStringList spoken{row.name};
    if (found != nullptr) {
        spoken << row.type.text << row.category << spoken_number("potencia", row.power_value)
               << spoken_number("precisión", row.accuracy_value)
               << spoken_number("PP", row.pp_value);
    } else {
        spoken << (awaited ? QStringLiteral("cargando") : QStringLiteral("sin datos"));
    }
    // Tests that there is a level, not that it is nonzero. Rows outside the level tab have none,
    // so their spoken text ends with the values.
    if (level) {
        spoken << spoken_level(*level);
    }
    row.accessible_text = spoken.join(QStringLiteral(", "));
    return row;
}

}  // namespace

MoveTab move_tab_of(std::string_view method) {
    if (method == "level-up") {
        return MoveTab::level;
    }
    if (method == "machine") {
        return MoveTab::machine;
    }
    if (method == "egg") {
        return MoveTab::egg;
    }
    if (method == "tutor") {
        return MoveTab::tutor;
    }
    // Methods not named above are gathered here, so an unfamiliar one still gets a row.
    return MoveTab::other;
}

// Marks the groups in which at least one move is learned by level and hands their names, each
// position once, to newest_version_group. Other ways of learning do not count, so a group with
// only machine moves is not a candidate.
std::string shown_version_group(const Learnset& learnset, const std::vector<VersionGroup>& groups) {
    std::vector<bool> by_level(learnset.version_groups.size(), false);
    for (const LearnedMove& move : learnset.moves) {
        for (const MoveLearning& way : move.ways) {
            if (move_tab_of(learnset.methods[way.method]) == MoveTab::level) {
                by_level[way.version_group] = true;
            }
        }
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < by_level.size(); ++at) {
        if (by_level[at]) {
            names.push_back(learnset.version_groups[at]);
        }
    }
    return newest_version_group(names, groups);
}

QString level_cell(int level) {
    // EVOLUTION_LEVEL is a marker, not a level to print; spoken_level makes the same distinction.
    return level == EVOLUTION_LEVEL ? QString::fromUtf8(EVOLUTION_CELL) : QString::number(level);
}

QString spoken_level(int level) {
    return level == EVOLUTION_LEVEL ? QStringLiteral("al evolucionar")
                                    : QStringLiteral("nivel %1").arg(level);
}

QString move_name(const std::string& identifier, const MoveDetails* details,
                  SpanishVariant variant) {
    // Details without a name in this variant are treated like no details, so the identifier is
    // written out instead.
    if (details != nullptr && !details->local_name.in(variant).empty()) {
        return qs(details->local_name.in(variant));
    }
    return qs(capitalised(dehyphenated(identifier)));
}

ChosenText move_description(const MoveDetails& details, const std::string& game,
                            const std::vector<VersionGroup>& groups, SpanishVariant variant) {
    const std::pair<std::string, SpanishText>* newest = nullptr;
    for (const auto& entry : details.game_descriptions) {
        if (entry.first == game) {
            return {entry.second.in(variant), {.game = entry.first, .english = false}};
        }
        // The loop goes on after finding a candidate because an exact match further on still wins.
        // A group without a known order counts as -1: for orders 14, 20 and unknown, the entry of
        // order 20 is kept. On a tie the later entry replaces the earlier one.
        if (newest == nullptr || version_group_order(entry.first, groups).value_or(-1) >=
                                     version_group_order(newest->first, groups).value_or(-1)) {
            newest = &entry;
        }
    }
    if (newest != nullptr) {
        return {newest->second.in(variant), {.game = newest->first, .english = false}};
    }
    // Reached only when the move has no description tied to a game.
    return {details.description.in(variant), details.description_sources.in(variant)};
}

MovesModel moves_model(const Learnset& learnset, const std::string& game,
                       const MoveDetailsBook& details,
                       const std::array<bool, MOVE_TAB_COUNT>& asked, SpanishVariant variant,
                       const std::vector<VersionGroup>& groups) {
    const RowSources sources{details, game, groups, version_group_generation(game, groups)};
    MovesModel model;
    model.game = game;
    std::array<MoveTabModel, MOVE_TAB_COUNT> tabs;
    const auto group =
        std::find(learnset.version_groups.begin(), learnset.version_groups.end(), game);
    if (group != learnset.version_groups.end()) {
        const auto game_index = static_cast<std::size_t>(group - learnset.version_groups.begin());
        for (const LearnedMove& move : learnset.moves) {
            // Reset for each move, so a move taught by two machines in this game has one row in
            // that tab but can still appear in other tabs.
            std::array<bool, MOVE_TAB_COUNT> listed{};
            for (const MoveLearning& way : move.ways) {
                if (way.version_group != game_index) {
                    continue;
                }
                const auto tab =
                    static_cast<std::size_t>(move_tab_of(learnset.methods[way.method]));
                // A move learned at two levels has a row for each; elsewhere, one.
                if (tab == static_cast<std::size_t>(MoveTab::level)) {
                    tabs[tab].rows.push_back(row_of(move, way.level, sources, variant));
                } else if (!listed[tab]) {
                    tabs[tab].rows.push_back(row_of(move, std::nullopt, sources, variant));
                }
                listed[tab] = true;
            }
        }
    }
    // Also the result when the learnset lacks the game: the model then carries the game's
    // identifier and no tabs.
    if (std::all_of(tabs.begin(), tabs.end(),
                    [](const MoveTabModel& tab) { return tab.rows.empty(); })) {
        return model;  // no move: no table
    }
    auto& level_rows = tabs[static_cast<std::size_t>(MoveTab::level)].rows;
    // Stable, so moves of the same level keep the learnset's order. move_urls for a learnset sorts
    // the same way, and the two must stay in step.
    std::stable_sort(
        level_rows.begin(), level_rows.end(),
        [](const MoveRowModel& a, const MoveRowModel& b) { return a.level < b.level; });
    for (std::size_t at = 0; at < MOVE_TAB_COUNT; ++at) {
        MoveTabModel& tab = tabs[at];
        // Only this tab is dropped when empty. The others stay even without rows, because removing
        // one would shift those after it away from their MoveTab positions.
        if (at == static_cast<std::size_t>(MoveTab::other) && tab.rows.empty()) {
            continue;
        }
        tab.name = QString::fromUtf8(TAB_NAMES[at]);
        // Counts answers, including those that brought no details. A move without data therefore
        // does not keep the tab looking unfinished.
        tab.filled = static_cast<std::size_t>(std::count_if(
            tab.rows.begin(), tab.rows.end(),
            [&details](const MoveRowModel& row) { return details.contains(row.url); }));
        // With 3 of 12 rows answered, an asked tab reads "MT (3/12)"; once all 12 are, or if it
        // was not asked for, "MT (12)".
        tab.title =
            asked[at] && tab.filled < tab.rows.size()
                ? QStringLiteral("%1 (%2/%3)").arg(tab.name).arg(tab.filled).arg(tab.rows.size())
                : QStringLiteral("%1 (%2)").arg(tab.name).arg(tab.rows.size());
        model.tabs.push_back(std::move(tab));
    }
    return model;
}

std::vector<std::string> move_urls(const MovesModel& model, MoveTab tab) {
    std::vector<std::string> urls;
    const auto at = static_cast<std::size_t>(tab);
    // The bound covers a model without tabs and one whose last tab was dropped; both give an empty
    // list.
    if (at < model.tabs.size()) {
        for (const MoveRowModel& row : model.tabs[at].rows) {
            urls.push_back(row.url);
        }
    }
    return urls;
}

// Gives the addresses that the tab's rows in moves_model would have, in the same order, without
// building the rows.
std::vector<std::string> move_urls(const Learnset& learnset, const std::string& game, MoveTab tab) {
    const auto group =
        std::find(learnset.version_groups.begin(), learnset.version_groups.end(), game);
    if (group == learnset.version_groups.end()) {
        return {};
    }
    const auto game_index = static_cast<std::size_t>(group - learnset.version_groups.begin());
    // (level, address) in the learnset's order; a move learned at two levels twice.
    std::vector<std::pair<int, const std::string*>> listed;
    for (const LearnedMove& move : learnset.moves) {
        for (const MoveLearning& way : move.ways) {
            if (way.version_group == game_index &&
                move_tab_of(learnset.methods[way.method]) == tab) {
                listed.emplace_back(way.level, &move.url);
                // Outside the level tab one entry per move is enough, so the move's remaining ways
                // are skipped. In the level tab each way counts, as each has its own row.
                if (tab != MoveTab::level) {
                    break;
                }
            }
        }
    }
    if (tab == MoveTab::level) {
        std::stable_sort(listed.begin(), listed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<std::string> urls;
    for (const auto& [level, url] : listed) {
        urls.push_back(*url);
    }
    return urls;
}

}  // namespace velmoria
