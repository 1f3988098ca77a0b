/*
 * Decides whether a text needs a note and, with the same tests, which addresses have to be loaded
 * for that note to show a name. The tests names_version and names_group are shared: version_note
 * and group_note turn a true answer into a label, add_version_urls and add_group_urls turn it into
 * addresses. A new condition therefore belongs in those tests, or labels and loads drift apart.
 * The functions that answer for a whole page first pick the texts of the game with the same rules
 * the page uses, such as stages_in_game, and then gather addresses through add_once. No state is
 * kept between calls.
 */
#include "page/text_sources.h"

#include "page/evolution_phrases.h"
#include "page/game_choice.h"
#include "page/moves_model.h"
#include "page/qt_text.h"
#include "rules/game_values.h"
#include "rules/generation_rules.h"
#include "service/evolution_conditions.h"
#include "service/text_rules.h"

#include <algorithm>
#include <array>

namespace velmoria {
namespace {

// The address functions walk both variants, since the two may take their text from different games
// and so need different names.
constexpr std::array<SpanishVariant, 2> BOTH_VARIANTS = {SpanishVariant::spain,
                                                         SpanishVariant::latin_america};

QString english_note() {
    return QStringLiteral("(en inglés)");
}

// A game without a name, as the capture places write a version without one.
std::string unnamed_game(std::string_view identifier) {
    return capitalised(dehyphenated(identifier));
}

// The version `name` as the groups give it (with its address), else without an address.
ServiceRef version_called(const std::vector<VersionGroup>& groups, const std::string& name) {
    // The first group that lists the version wins; the copy returned does not depend on `groups`
    // afterwards.
    for (const VersionGroup& group : groups) {
        for (const ServiceRef& version : group.versions) {
            if (version.name == name) {
                return version;
            }
        }
    }
    // The empty address is dropped by add_once, so an unlisted version asks for nothing, while
    // version_note can still write its identifier.
    return {name, {}};
}

// True when the text comes from a known version outside `versions`: "sword" against {"red",
// "blue"} is, against {"sword", "shield"} is not. An English source is never named by its game,
// because its note is a fixed phrase that needs no address.
bool names_version(const TextSource& source, const std::vector<std::string>& versions) {
    return !source.english && !source.game.empty() && !versions.empty() &&
           std::find(versions.begin(), versions.end(), source.game) == versions.end();
}

// The counterpart of names_version for one version group: "sword-shield" against "scarlet-violet"
// is true. An empty name on either side gives false, as there is nothing to compare.
bool names_group(const TextSource& source, const std::string& game) {
    return !source.english && !source.game.empty() && !game.empty() && source.game != game;
}

// Keeps the addresses in the order they first came, so several sources of the same game lead to
// one request.
void add_once(std::vector<std::string>& urls, const std::string& url) {
    if (!url.empty() && std::find(urls.begin(), urls.end(), url) == urls.end()) {
        urls.push_back(url);
    }
}

void add_version_urls(std::vector<std::string>& urls, const TextSource& source,
                      const std::vector<std::string>& versions,
                      const std::vector<VersionGroup>& groups) {
    if (names_version(source, versions)) {
        add_once(urls, version_called(groups, source.game).url);
    }
}

void add_group_urls(std::vector<std::string>& urls, const TextSource& source,
                    const std::string& game, const std::vector<VersionGroup>& groups) {
    if (names_group(source, game)) {
        // A group's label can join the names of several versions, so the addresses of them all are
        // needed, not one.
        for (const std::string& url : game_version_urls({source.game}, groups)) {
            add_once(urls, url);
        }
    }
}

// The versions of the games named after the conditions of `stages` (stages_in_game).
void add_chain_note_urls(std::vector<std::string>& urls, const std::vector<EvolutionStage>& stages,
                         const std::string& game, const std::vector<VersionGroup>& groups) {
    for (const EvolutionStage& stage : stages) {
        // A stage without conditions adds no address, even when its conditions_game is set.
        if (!stage.conditions.empty()) {
            // stages_in_game fills conditions_game when it falls back to the newest entry. Where
            // it is empty, names_group answers false and nothing is added.
            add_group_urls(urls, {.game = stage.conditions_game, .english = false}, game, groups);
        }
    }
}

const std::vector<VersionGroup>& groups_in(const PageSources& sources) {
    // Static, so that the reference returned stays valid after the call; in the other case it
    // points into `sources`, which must outlive its use.
    static const std::vector<VersionGroup> none;
    return sources.version_groups ? *sources.version_groups : none;
}

}  // namespace

QString version_note(const TextSource& source, const std::vector<std::string>& versions,
                     const std::vector<VersionGroup>& groups, const NameBook& names,
                     SpanishVariant variant) {
    // Tested first because names_version is false for an English source and would end in no note
    // at all.
    if (source.english) {
        return english_note();
    }
    if (!names_version(source, versions)) {
        return {};
    }
    return QStringLiteral("(%1)").arg(
        name_or(names, version_called(groups, source.game), variant, unnamed_game));
}

QString group_note(const TextSource& source, const std::string& game,
                   const std::vector<VersionGroup>& groups, const NameBook& names,
                   SpanishVariant variant) {
    if (source.english) {
        return english_note();
    }
    if (!names_group(source, game)) {
        return {};
    }
    const VersionGroup* group = find_version_group(groups, source.game);
    // `groups` may lack the source's group, so the null case has to be handled before game_label
    // dereferences it.
    return QStringLiteral("(%1)").arg(group != nullptr ? game_label(*group, names, variant)
                                                       : qs(unnamed_game(source.game)));
}

QString with_note(const QString& text, const QString& note) {
    return note.isEmpty() ? text : text + QLatin1Char(' ') + note;
}

// Gives one note per ability, in the same order, with an empty one where nothing is to be told, so
// that notes and abilities can be paired by index.
std::vector<QString> description_notes(const std::vector<AbilityInfo>& abilities,
                                       const std::string& game,
                                       const std::vector<VersionGroup>& groups,
                                       const NameBook& names, SpanishVariant variant) {
    std::vector<QString> notes;
    for (const AbilityInfo& ability : abilities) {
        notes.push_back(
            group_note(ability.description_sources.in(variant), game, groups, names, variant));
    }
    return notes;
}

// Expects the stages as stages_in_game returns them, since that call sets conditions_game. The
// result has one note per stage, empty ones included, and pairs with them by index.
std::vector<QString> condition_notes(const std::vector<EvolutionStage>& stages,
                                     const std::string& game,
                                     const std::vector<VersionGroup>& groups, const NameBook& names,
                                     SpanishVariant variant) {
    std::vector<QString> notes;
    for (const EvolutionStage& stage : stages) {
        notes.push_back(group_note({.game = stage.conditions_game, .english = false}, game, groups,
                                   names, variant));
    }
    return notes;
}

std::vector<std::string> entry_name_urls(const PageSources& sources, const ShownGame& game) {
    std::vector<std::string> urls;
    // Without the species there is no entry text to name a source for, so the list is empty rather
    // than an error.
    if (!sources.species) {
        return urls;
    }
    const std::vector<VersionGroup>& groups = groups_in(sources);
    if (const std::optional<SourcedText> entry =
            entry_in_game(*sources.species, game.versions, groups)) {
        // An entry picked by version carries the same source for both variants, and add_once then
        // leaves a single address. The species' general text may carry two different ones.
        for (const SpanishVariant variant : BOTH_VARIANTS) {
            add_version_urls(urls, entry->sources.in(variant), game.versions, groups);
        }
    }
    return urls;
}

std::vector<std::string> chain_name_urls(const PageSources& sources, const ShownGame& game) {
    const std::vector<VersionGroup>& groups = groups_in(sources);
    // The stages must be reduced to the shown game before their names are gathered; otherwise the
    // list would hold the names of conditions the chain does not show there.
    const std::vector<EvolutionStage> stages =
        stages_in_game(sources.stages, game.version_group, groups);
    std::vector<std::string> urls = condition_name_urls(stages);
    // Appended to the same list, so an address already present among the condition names is not
    // repeated.
    add_chain_note_urls(urls, stages, game.version_group, groups);
    return urls;
}

std::vector<std::string> note_name_urls(const PageSources& sources, const ShownGame& game) {
    std::vector<std::string> urls = entry_name_urls(sources, game);
    const std::vector<VersionGroup>& groups = groups_in(sources);
    // Here the stages serve for the games named after them; the items, places and moves of their
    // conditions are left to chain_name_urls.
    add_chain_note_urls(urls, stages_in_game(sources.stages, game.version_group, groups),
                        game.version_group, groups);
    // Without the record or the flag the abilities are passed over, but the addresses of the entry
    // and of the chain are still returned.
    if (sources.record && sources.abilities_described) {
        for (const AbilityInfo& ability :
             abilities_in_generation(*sources.record, game.generation)) {
            for (const SpanishVariant variant : BOTH_VARIANTS) {
                add_group_urls(urls, ability.description_sources.in(variant), game.version_group,
                               groups);
            }
        }
    }
    return urls;
}

std::vector<std::string> move_note_urls(const PageSources& sources, const ShownGame& game) {
    std::vector<std::string> urls;
    if (!sources.record) {
        return urls;
    }
    const std::vector<VersionGroup>& groups = groups_in(sources);
    // With no group chosen, the game comes from the learnset. Passing the empty name on would make
    // names_group false for each move, and no address would be gathered.
    const std::string moves_game = game.version_group.empty()
                                       ? shown_version_group(sources.record->learnset, groups)
                                       : game.version_group;
    for (const auto& [url, details] : sources.move_details) {
        // A move whose details are absent is skipped, so a later call with more details can return
        // more addresses.
        if (!details) {
            continue;
        }
        for (const SpanishVariant variant : BOTH_VARIANTS) {
            // The description is chosen per variant, and its source is compared with the same game
            // it was chosen for.
            add_group_urls(urls, move_description(*details, moves_game, groups, variant).source,
                           moves_game, groups);
        }
    }
    return urls;
}

}  // namespace velmoria
