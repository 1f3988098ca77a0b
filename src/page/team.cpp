/*
 * Edits a team in place and converts it to and from its remembered form. Each editing function
 * checks its arguments before it writes, so a false result leaves the team untouched. Reading back
 * does not trust the stored list: it replays every map entry through add_member, choose_ability
 * and choose_moves, so a remembered team meets the same limits as one built by hand.
 */
#include "page/team.h"

#include "page/subject_model.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace velmoria {
namespace {

const QString POKEMON_KEY = QStringLiteral("pokemon");
const QString ABILITY_KEY = QStringLiteral("ability");
const QString MOVES_KEY = QStringLiteral("moves");

// Keeps the given order. A repeated or malformed move is skipped without using up a slot, so
// {"surf", "surf", "fly"} gives {"surf", "fly"}, and the scan ends once MEMBER_MOVES are kept.
std::vector<std::string> plain_moves(const std::vector<std::string>& moves) {
    std::vector<std::string> kept;
    for (const std::string& move : moves) {
        if (kept.size() == MEMBER_MOVES) {
            break;
        }
        if (plain_identifier(move) && std::find(kept.begin(), kept.end(), move) == kept.end()) {
            kept.push_back(move);
        }
    }
    return kept;
}

}  // namespace

bool team_full(const Team& team) {
    return team.members.size() >= TEAM_SIZE;
}

bool team_holds(const Team& team, std::string_view pokemon) {
    return std::any_of(team.members.begin(), team.members.end(),
                       [&](const TeamMember& member) { return member.pokemon == pokemon; });
}

bool add_member(Team& team, const std::string& pokemon) {
    if (team_full(team) || team_holds(team, pokemon) || !plain_identifier(pokemon)) {
        return false;
    }
    team.members.push_back({pokemon, {}, {}});
    return true;
}

bool remove_member(Team& team, std::size_t index) {
    if (index >= team.members.size()) {
        return false;
    }
    team.members.erase(team.members.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool move_member(Team& team, std::size_t index, int step) {
    if (index >= team.members.size() || (step != -1 && step != 1)) {
        return false;
    }
    // The index is unsigned, so stepping back from 0 would wrap round. At the other end, with
    // three members, index 2 and step 1 give 3 >= 3 and are refused.
    if ((step < 0 && index == 0) || (step > 0 && index + 1 >= team.members.size())) {
        return false;
    }
    std::swap(team.members[index], team.members[step < 0 ? index - 1 : index + 1]);
    return true;
}

bool choose_ability(Team& team, std::size_t index, const std::string& ability) {
    // An empty identifier skips the plainness test because it is how a choice is cleared.
    if (index >= team.members.size() || (!ability.empty() && !plain_identifier(ability))) {
        return false;
    }
    team.members[index].ability = ability;
    return true;
}

bool choose_moves(Team& team, std::size_t index, const std::vector<std::string>& moves) {
    if (index >= team.members.size()) {
        return false;
    }
    team.members[index].moves = plain_moves(moves);
    return true;
}

QVariant stored_team(const Team& team) {
    QVariantList members;
    for (const TeamMember& member : team.members) {
        QStringList moves;
        for (const std::string& move : member.moves) {
            moves.push_back(QString::fromStdString(move));
        }
        members.push_back(QVariantMap{{POKEMON_KEY, QString::fromStdString(member.pokemon)},
                                      {ABILITY_KEY, QString::fromStdString(member.ability)},
                                      {MOVES_KEY, moves}});
    }
    return members;
}

StoredTeam team_from_stored(const QVariant& stored) {
    StoredTeam read;
    if (!stored.isValid()) {
        return read;
    }
    // The type must match exactly: a string or a string list is not converted but counts as one
    // dropped entry.
    if (stored.typeId() != QMetaType::QVariantList) {
        read.dropped = 1;
        return read;
    }
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            ++read.dropped;
            continue;
        }
        const QVariantMap fields = entry.toMap();
        // A missing key yields an invalid QVariant and so an empty string, which leaves the
        // decision to the checks below.
        const std::string pokemon = fields.value(POKEMON_KEY).toString().toStdString();
        std::string ability = fields.value(ABILITY_KEY).toString().toStdString();
        std::vector<std::string> moves;
        for (const QString& move : fields.value(MOVES_KEY).toStringList()) {
            moves.push_back(move.toStdString());
        }
        if (!add_member(read.team, pokemon)) {
            ++read.dropped;
            continue;
        }
        // Valid only because add_member has just succeeded and appends at the end; a dropped entry
        // must never reach this line.
        const std::size_t index = read.team.members.size() - 1;
        if (!choose_ability(read.team, index, ability)) {
            choose_ability(read.team, index, {});
        }
        choose_moves(read.team, index, moves);
    }
    return read;
}

}  // namespace velmoria
