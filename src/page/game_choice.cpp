/*
 * Works out which games a Pokémon's page offers and which of them it shows. games_of finds the
 * games and sorts them newest first, and game_choice labels them and picks one, starting from the
 * stored game and falling back when the Pokémon is not in it. That fallback depends on the order
 * games_of gives. Groups are matched by identifier throughout, and the version addresses collected
 * here are the keys under which game_label looks up names.
 */
#include "page/game_choice.h"

#include "page/evolution_phrases.h"
#include "page/moves_model.h"
#include "page/qt_text.h"
#include "rules/generation_rules.h"
#include "rules/type_chart.h"
#include "service/past_generations.h"
#include "service/text_rules.h"

#include <QStringList>

#include <algorithm>

namespace velmoria {
namespace {

// The pointer leads into `groups`, so it holds only while that vector is alive and unchanged. It
// is null when no group has the name.
const VersionGroup* group_named(const std::vector<VersionGroup>& groups, const std::string& name) {
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&](const VersionGroup& group) { return group.name == name; });
    return found == groups.end() ? nullptr : &*found;
}

// An identifier as the capture places write a version without a name.
std::string identifier_text(std::string_view identifier) {
    return capitalised(dehyphenated(identifier));
}

bool has_version(const VersionGroup& group, const std::string& version) {
    return std::any_of(group.versions.begin(), group.versions.end(),
                       [&](const ServiceRef& ref) { return ref.name == version; });
}

}  // namespace

std::vector<std::string> games_of(const Learnset& learnset,
                                  const std::optional<EncounterMap>& places,
                                  const std::vector<VersionGroup>& groups) {
    // The learnset's groups in which some move is learned.
    std::vector<bool> teaching(learnset.version_groups.size(), false);
    for (const LearnedMove& move : learnset.moves) {
        for (const MoveLearning& way : move.ways) {
            // The flags run parallel to the learnset's version groups, so an index beyond that
            // list has no flag to set and is passed over.
            if (way.version_group < teaching.size()) {
                teaching[way.version_group] = true;
            }
        }
    }
    std::vector<const VersionGroup*> found;
    for (const VersionGroup& group : groups) {
        bool learns = false;
        for (std::size_t at = 0; at < teaching.size(); ++at) {
            learns = learns || (teaching[at] && learnset.version_groups[at] == group.name);
        }
        bool caught = false;
        // Without encounter data a group can still qualify through its moves. One version is
        // enough: if only one of a pair has the Pokémon, the whole group counts as caught.
        if (places) {
            for (const auto& [place, versions] : *places) {
                caught = caught || std::any_of(versions.begin(), versions.end(),
                                               [&](const ServiceRef& version) {
                                                   return has_version(group, version.name);
                                               });
            }
        }
        // A group listed twice under one name is taken once, by its first entry. Pointers are kept
        // instead of names because the sort below needs each group's order.
        if ((learns || caught) &&
            std::none_of(found.begin(), found.end(),
                         [&](const VersionGroup* other) { return other->name == group.name; })) {
            found.push_back(&group);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const VersionGroup* a, const VersionGroup* b) {
        return a->order > b->order;
    });
    std::vector<std::string> names;
    for (const VersionGroup* group : found) {
        names.push_back(group->name);
    }
    return names;
}

QString game_label(const VersionGroup& group, const NameBook& names, SpanishVariant variant) {
    if (group.versions.empty()) {
        return qs(identifier_text(group.name));
    }
    QStringList labels;
    for (const ServiceRef& version : group.versions) {
        labels.append(name_or(names, version, variant, identifier_text));
    }
    return labels.join(QStringLiteral(" / "));
}

GameChoice game_choice(const Learnset& learnset, const std::optional<EncounterMap>& places,
                       const std::vector<VersionGroup>& groups, const std::string& stored,
                       const NameBook& names, SpanishVariant variant) {
    GameChoice choice;
    const std::vector<std::string> games = games_of(learnset, places, groups);
    for (const std::string& game : games) {
        // The names in `games` were read from `groups`, so the lookup finds a group and can be
        // dereferenced. choice.games ends up parallel to `games`, which the fallback below relies
        // on.
        choice.games.push_back({game, game_label(*group_named(groups, game), names, variant)});
    }
    // Leaves the shown game and the note empty, even when a game is stored.
    if (games.empty()) {
        return choice;
    }
    const auto is_game = [&games](const std::string& name) {
        return std::find(games.begin(), games.end(), name) != games.end();
    };
    const VersionGroup* chosen = group_named(groups, stored);
    if (chosen == nullptr) {
        const std::string by_level = shown_version_group(learnset, groups);
        // The group chosen by level comes from the learnset and may be one that `games` lacks;
        // then the newest game is shown.
        choice.shown = is_game(by_level) ? by_level : games.front();
        return choice;
    }
    if (is_game(stored)) {
        choice.shown = stored;
        return choice;
    }
    // The games are newest first: the first one older than the stored one is the
    // nearest before it.
    const auto before = std::find_if(games.begin(), games.end(), [&](const std::string& game) {
        return group_named(groups, game)->order < chosen->order;
    });
    // The position found in `games` serves for choice.games because both have the same order. With
    // games of order 20, 15 and 9, a stored order of 17 gives 15; for a stored order of 5 nothing
    // is older, and the last entry, 9, is taken.
    const GameOption& shown = before != games.end()
                                  ? choice.games[static_cast<std::size_t>(before - games.begin())]
                                  : choice.games.back();
    choice.shown = shown.version_group;
    choice.note = QStringLiteral("No aparece en %1; se muestra %2")
                      .arg(game_label(*chosen, names, variant), shown.label);
    return choice;
}

std::vector<std::string> game_version_urls(const std::vector<std::string>& games,
                                           const std::vector<VersionGroup>& groups) {
    std::vector<std::string> urls;
    for (const std::string& game : games) {
        const VersionGroup* group = group_named(groups, game);
        if (group == nullptr) {
            continue;
        }
        for (const ServiceRef& version : group->versions) {
            // The first occurrence keeps its place. A version without an address is left out, as
            // name_or would write its label from the identifier anyway.
            if (!version.url.empty() &&
                std::find(urls.begin(), urls.end(), version.url) == urls.end()) {
                urls.push_back(version.url);
            }
        }
    }
    return urls;
}

std::vector<std::string> game_counter_types(const PokemonInfo& record, const ShownGame& game) {
    // The record and the chart must be of the same generation, so both are derived from `game`.
    return counter_types(record_in_game(record, game.generation, game.version_group),
                         type_chart_of_generation(game.generation), game.generation);
}

}  // namespace velmoria
