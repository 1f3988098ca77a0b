// The team page built from what its load took: the game shown and each member's column
// in it; the match-ups of the members it counts are team_page_match_ups.cpp's.
#include "page/team_page.h"
#include "page/team_page_detail.h"

#include "page/moves_model.h"
#include "page/qt_text.h"
#include "page/subject_page.h"
#include "page/table_names.h"
#include "rules/game_values.h"
#include "rules/generation_rules.h"
#include "service/text_rules.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <set>

namespace velmoria {
namespace team_parts {
namespace {

// Returns a reference either into the sources or to a static empty list, so callers can loop
// without a null check. The sources must outlive the reference.
const std::vector<VersionGroup>& known_games(const TeamSources& sources) {
    static const std::vector<VersionGroup> none;
    return sources.games ? *sources.games : none;
}

const NamesTable& table_of(const TeamSources& sources) {
    static const NamesTable empty;
    return sources.table != nullptr ? *sources.table : empty;
}

// The record of the member at `index`, or null while it is awaited or when it failed.
const PokemonInfo* record_at(const TeamSources& sources, std::size_t index) {
    // Records run parallel to the team's members; a list shorter than the team reads as records
    // still awaited.
    return index < sources.records.size() ? sources.records[index].get() : nullptr;
}

QString failure_at(const TeamSources& sources, std::size_t index) {
    return index < sources.failures.size() ? sources.failures[index] : QString();
}

// The position of `group` in the learnset's list of groups; absent when it names none.
std::optional<std::size_t> group_index(const Learnset& learnset, const std::string& group) {
    const auto found =
        std::find(learnset.version_groups.begin(), learnset.version_groups.end(), group);
    if (group.empty() || found == learnset.version_groups.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - learnset.version_groups.begin());
}

// A way of learning stores its version group as a position in the learnset's own list, not as a
// name, so group_index must translate the name first. An absent position means the move is not
// learned.
bool learned_in(const LearnedMove& move, std::optional<std::size_t> group) {
    return group && std::any_of(move.ways.begin(), move.ways.end(), [&](const MoveLearning& way) {
               return way.version_group == *group;
           });
}

// Whether the record learns a move in `group` (any method).
bool learns_in(const Learnset& learnset, const std::string& group) {
    // Looked up once for all the moves. When the learnset does not list the group, the index is
    // absent and the answer is false.
    const std::optional<std::size_t> index = group_index(learnset, group);
    return std::any_of(learnset.moves.begin(), learnset.moves.end(),
                       [&](const LearnedMove& move) { return learned_in(move, index); });
}

// Separates a learnset with no data at all from one that merely lacks a game; shown_member needs
// this before it calls a member absent.
bool learns_anything(const Learnset& learnset) {
    return std::any_of(learnset.moves.begin(), learnset.moves.end(),
                       [](const LearnedMove& move) { return !move.ways.empty(); });
}

// The species' name in `variant` where the table has it, else the record's own.
QString member_name(const PokemonInfo& record, const NamesTable& table, SpanishVariant variant) {
    if (const std::optional<SpanishText> name = table_name_at(table, record.species_url)) {
        return qs(name->in(variant));
    }
    return qs(record.name);
}

// The name of a member whose record failed: the table's species of that identifier, else
// the identifier capitalised, as a record names itself.
QString failed_member_name(const std::string& pokemon, const NamesTable& table,
                           SpanishVariant variant) {
    if (const std::optional<SpanishText> name = table.names_in(NameKind::species, pokemon)) {
        return qs(name->in(variant));
    }
    return qs(capitalised(pokemon));
}

// Tries three sources in turn: the table, the record's own name in the variant when that is not
// empty, and last the identifier with its hyphens removed and capitalised.
QString ability_name(const AbilityInfo& ability, const NamesTable& table, SpanishVariant variant) {
    if (const std::optional<SpanishText> name = table.names_in(NameKind::ability, ability.name)) {
        return qs(name->in(variant));
    }
    if (!ability.local_name.in(variant).empty()) {
        return qs(ability.local_name.in(variant));
    }
    return qs(capitalised(dehyphenated(ability.name)));
}

QString team_move_name(const std::string& identifier, const MoveDetails* details,
                       const NamesTable& table, SpanishVariant variant) {
    // The table comes first, so a move it knows has its name before the move's answer arrives.
    // Otherwise move_name gets the details, which may be null.
    if (const std::optional<SpanishText> name = table.names_in(NameKind::move, identifier)) {
        return qs(name->in(variant));
    }
    return move_name(identifier, details, variant);
}

// Null covers two cases: the record has no such move, or the move has no answer in the sources. A
// non-null result therefore also proves that `move` is not null, which shown_member relies on.
const MoveDetails* details_of(const TeamSources& sources, const LearnedMove* move) {
    if (move == nullptr) {
        return nullptr;
    }
    const auto found = sources.moves.find(move->url);
    return found == sources.moves.end() ? nullptr : &found->second;
}

// What one member with a record gives the page: its column, and what its match-ups need.
struct MemberParts {
    TeamMemberModel model;
    TeamMemberTypes types;
};

// Builds the column in dependency order: state, types and abilities for the game, then the moves
// it can learn there, then the chosen moves. The match-up data comes last because it copies the
// types and the ability settled earlier.
MemberParts shown_member(const TeamSources& sources, const TeamMember& member,
                         const PokemonInfo& record, const ShownGame& game,
                         const QCollator& collator, SpanishVariant variant) {
    const std::vector<VersionGroup>& groups = known_games(sources);
    const NamesTable& table = table_of(sources);
    const Learnset& learnset = record.learnset;
    MemberParts parts;
    TeamMemberModel& model = parts.model;
    model.pokemon = member.pokemon;
    model.name = member_name(record, table, variant);
    // Absent takes three things together: a specific game, a learnset with some data, and no move
    // learned in that game. With an empty learnset nothing can be concluded, so the member stays
    // shown and counted.
    model.state = !game.version_group.empty() && learns_anything(learnset) &&
                          !learns_in(learnset, game.version_group)
                      ? TeamMemberModel::State::absent
                      : TeamMemberModel::State::shown;
    model.types = types_in_generation(record, game.generation);
    // In a game without abilities the list stays empty, so no ability is selected below, whatever
    // the member has stored.
    if (game_has_abilities(game.generation, game.version_group)) {
        for (const AbilityInfo& ability : abilities_in_generation(record, game.generation)) {
            model.abilities.push_back({ability.name, ability_name(ability, table, variant)});
        }
    }
    // The stored identifier becomes a position in this game's list. With {"blaze", "solar-power"},
    // "solar-power" selects 1, while an empty choice or an ability not in the list selects 0. The
    // team's own choice is not changed.
    const auto chosen = std::find_if(
        model.abilities.begin(), model.abilities.end(),
        [&](const NamedChoice& ability) { return ability.identifier == member.ability; });
    if (chosen != model.abilities.end()) {
        model.ability = static_cast<int>(chosen - model.abilities.begin());
    } else if (!model.abilities.empty()) {
        model.ability = 0;
    }
    // The default game's moves are those of the game the learnset alone gives, as on a
    // Pokémon's page.
    const std::string moves_game =
        game.version_group.empty() ? shown_version_group(learnset, groups) : game.version_group;
    // Absent when the learnset does not list the game; then there are no move options and no
    // chosen move counts as an attack.
    const std::optional<std::size_t> moves_index = group_index(learnset, moves_game);
    for (const LearnedMove& move : learnset.moves) {
        if (learned_in(move, moves_index)) {
            model.move_options.push_back(
                {move.name, team_move_name(move.name, details_of(sources, &move), table, variant)});
        }
    }
    // Options are ordered by the displayed name, so the order can change with the variant. The
    // stable sort keeps learnset order for names that compare equal.
    std::stable_sort(model.move_options.begin(), model.move_options.end(),
                     [&collator](const NamedChoice& a, const NamedChoice& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    // Every chosen move gets an entry in the player's order, even one that is not learned in this
    // game; such a move is listed but adds no attack type.
    for (const std::string& identifier : member.moves) {
        const LearnedMove* move = learnset_move(learnset, identifier);
        const MoveDetails* details = details_of(sources, move);
        model.moves.push_back({identifier, team_move_name(identifier, details, table, variant)});
        // It counts when it is learned in the game and its answer came: with its type
        // there, unless it does no damage.
        if (details != nullptr && learned_in(*move, moves_index)) {
            // Class and type are both read from the move as it stands in the game, not from the
            // raw answer. Types are not made unique here: two Water attacks add Water twice.
            const MoveDetails then = move_in_game(*details, game.version_group, groups);
            if (then.damage_class != "status") {
                parts.types.attack_types.push_back(then.type);
            }
        }
    }
    model.picture_urls = member_picture_urls(record);
    parts.types.types = model.types;
    if (model.ability >= 0) {
        // Takes the selected ability rather than member.ability, so the match-ups follow what the
        // column displays, including the first ability when none was chosen.
        parts.types.ability = model.abilities[static_cast<std::size_t>(model.ability)].identifier;
    }
    // With no attack to count, the member is taken to attack with its own types: a Fire and Flying
    // member with only status moves gets Fire and Flying. The same holds while its moves' answers
    // are still awaited.
    if (parts.types.attack_types.empty()) {
        parts.types.attack_types = model.types;
    }
    // An absent member still returns its column and types, but is flagged so that the match-ups
    // leave it out.
    parts.types.counted = model.state == TeamMemberModel::State::shown;
    return parts;
}

// The failure's text without its final period, to go before " de Gengar".
QString failure_words(QString failure) {
    if (failure.endsWith(QLatin1Char('.'))) {
        failure.chop(1);
    }
    return failure;
}

}  // namespace
}  // namespace team_parts

// The sprite, when there is one, goes before the artwork. The list is empty when the record has
// neither.
std::vector<std::string> member_picture_urls(const PokemonInfo& record) {
    std::vector<std::string> urls;
    if (record.sprite_url) {
        urls.push_back(*record.sprite_url);
    }
    urls.insert(urls.end(), record.artwork_urls.begin(), record.artwork_urls.end());
    return urls;
}

// The pointer leads into the learnset's own vector, so it lasts only as long as the record does
// and must not be kept beyond it.
const LearnedMove* learnset_move(const Learnset& learnset, const std::string& identifier) {
    const auto found =
        std::find_if(learnset.moves.begin(), learnset.moves.end(),
                     [&](const LearnedMove& move) { return move.name == identifier; });
    return found == learnset.moves.end() ? nullptr : &*found;
}

// Gathers the games of every record that has come, each name once, then orders them by the
// service's groups. The list can therefore grow as records arrive, and is empty before the first
// one.
std::vector<std::string> team_games(const TeamSources& sources) {
    const std::vector<VersionGroup>& groups = team_parts::known_games(sources);
    std::set<std::string> any;
    for (const auto& record : sources.records) {
        if (record) {
            for (std::string& game : games_of(record->learnset, std::nullopt, groups)) {
                any.insert(std::move(game));
            }
        }
    }
    // Newest first, as games_of orders one record's; each once.
    std::vector<const VersionGroup*> sorted;
    for (const VersionGroup& group : groups) {
        // Erasing while testing lists a name only at its first match, and a name that belongs to
        // no known group never gets through. Callers may therefore dereference find_version_group
        // for each listed name.
        if (any.erase(group.name) > 0) {
            sorted.push_back(&group);
        }
    }
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const VersionGroup* a, const VersionGroup* b) { return a->order > b->order; });
    std::vector<std::string> names;
    for (const VersionGroup* group : sorted) {
        names.push_back(group->name);
    }
    return names;
}

// Settles the game first, since every column and note depends on it, then makes one column per
// member from its record, its failure or neither, and adds the match-ups once all columns exist.
TeamPageModel team_page(const TeamSources& sources, SpanishVariant variant,
                        const std::string& stored) {
    const std::vector<VersionGroup>& groups = team_parts::known_games(sources);
    const NamesTable& table = team_parts::table_of(sources);
    static const NameBook no_names;
    const NameBook names =
        version_names_of(groups, table, sources.version_names ? *sources.version_names : no_names);
    TeamPageModel page;
    page.variant = variant;
    page.full = team_full(sources.team);
    std::vector<std::string> listed = team_games(sources);
    // A stored game that the groups do not contain, or any game before the groups have come,
    // counts as no choice, and the page falls back to the newest listed game.
    const VersionGroup* chosen = stored.empty() ? nullptr : find_version_group(groups, stored);
    if (chosen != nullptr && std::find(listed.begin(), listed.end(), stored) == listed.end()) {
        // A game none of them is in still shows, so the box lists it, in its place.
        listed.insert(std::find_if(listed.begin(), listed.end(),
                                   [&](const std::string& game) {
                                       // Inserting before the first older game keeps the list
                                       // newest first: with orders 20, 17 and 12, a chosen 15 goes
                                       // between 17 and 12. With no older game it goes at the end.
                                       return find_version_group(groups, game)->order <
                                              chosen->order;
                                   }),
                      stored);
    }
    for (const std::string& game : listed) {
        page.games.games.push_back(
            {game, game_label(*find_version_group(groups, game), names, variant)});
    }
    // The player's choice wins even when no member appears in that game; otherwise the newest game
    // is shown. With nothing listed, the field keeps its initial value.
    if (chosen != nullptr) {
        page.games.shown = stored;
    } else if (!listed.empty()) {
        page.games.shown = listed.front();
    }
    page.game = shown_game(page.games.shown, groups);
    // May be null, for instance before the games have come, so the label used in the notes is then
    // empty.
    const VersionGroup* shown_group = find_version_group(groups, page.game.version_group);
    const QString game_label_shown =
        shown_group != nullptr ? game_label(*shown_group, names, variant) : QString();

    // The moves' names as Spanish sorts them.
    QCollator collator{QLocale(QLocale::Spanish)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<TeamMemberTypes> match_ups;
    // The index ties each member to its record and failure. Every pass adds exactly one column and
    // one match-up entry, even for loading or failed members, so the two lists stay aligned.
    for (std::size_t index = 0; index < sources.team.members.size(); ++index) {
        const TeamMember& member = sources.team.members[index];
        TeamMemberTypes types;
        // A member counts only if shown_member says so; loading and failed ones keep this false.
        types.counted = false;
        TeamMemberModel model;
        model.pokemon = member.pokemon;
        const QString failure = team_parts::failure_at(sources, index);
        // A record takes precedence over a failure; the failure text is looked at only when there
        // is no record.
        if (const PokemonInfo* record = team_parts::record_at(sources, index)) {
            team_parts::MemberParts parts =
                team_parts::shown_member(sources, member, *record, page.game, collator, variant);
            model = std::move(parts.model);
            types = std::move(parts.types);
            // The absence is told twice: briefly in the member's own column, and with its name
            // among the page's notes, where it explains why the match-ups leave it out.
            if (model.state == TeamMemberModel::State::absent) {
                model.note = QStringLiteral("No aparece en %1.").arg(game_label_shown);
                page.notes.push_back(QStringLiteral("%1 no aparece en %2: no cuenta.")
                                         .arg(model.name, game_label_shown));
            }
        } else if (!failure.isEmpty()) {
            model.state = TeamMemberModel::State::failed;
            model.note = failure;
            // The kind of failure is recognised by its text, so the load must set this same
            // constant. A name that was not found is shown as given; any other failure still gets
            // the species' name where the table has it.
            if (failure == QString::fromUtf8(TEAM_MEMBER_NOT_FOUND)) {
                model.name = qs(member.pokemon);
                page.notes.push_back(QStringLiteral("No encontrado: %1.").arg(model.name));
            } else {
                model.name = team_parts::failed_member_name(member.pokemon, table, variant);
                page.notes.push_back(QStringLiteral("%1 de %2: no cuenta.")
                                         .arg(team_parts::failure_words(failure), model.name));
            }
        } else {
            model.state = TeamMemberModel::State::loading;
            // While the record is awaited, the column shows the bare identifier and adds no note
            // to the page.
            model.name = qs(member.pokemon);
        }
        page.members.push_back(std::move(model));
        match_ups.push_back(std::move(types));
    }

    // Runs after the loop because it needs the whole team's entries, with page.members already
    // filled in the same order.
    team_parts::add_match_ups(page, match_ups, variant);
    return page;
}

}  // namespace velmoria
