// The team as plain text, in the format players paste between team tools: one block per
// member, separated by a blank line, a first line with the Pokémon's name (optionally
// "Nickname (Name)", " (M)" / " (F)" and " @ Item"), an "Ability: X" line and up to four
// "- Move" lines; other lines ("Level: 50", "EVs: …", "Jolly Nature", "Tera Type: …")
// are read past. Copying writes the service's English names, which those tools read;
// pasting takes English or either Spanish (names table, names_table.h), never guesses.
#pragma once

#include "page/team.h"
#include "service/names_table.h"

#include <QString>
#include <QStringList>

namespace velmoria {

// The team's text: each member's English species name (a form without an entry in the
// table is written from its identifier: "Rotom-Wash"), "Ability: " and its ability's
// English name when one is chosen, then "- " and each chosen move's English name; an
// ability or a move the table lacks is written from its identifier, its words capitalised
// and spaced ("thunder-punch": "Thunder Punch"). Blocks end with a blank line.
QString team_text(const Team& team, const NamesTable& table);

// What a pasted text gives: the team (at most TEAM_SIZE members, the first ones; a
// Pokémon named twice once), the names it could not read, as written and each once
// ("Pikachuu", "Ability: Foo" gives "Foo"), and how many members were left out beyond
// TEAM_SIZE. A member whose Pokémon is unknown is left out; an unknown ability or move
// leaves that one out.
struct PastedTeam {
    Team team;
    QStringList unknown;
    int left_out = 0;
};

// `text` read with `table`: names compare as a search compares them (normalise_name), in
// English, in either Spanish or as identifiers; a species' name gives the species'
// identifier (the load then finds its default form), a form's identifier itself
// ("rotom-wash", "Rotom-Wash"). "Ability:" and "Habilidad:" both name the ability. An
// ability or move line after a stray blank line still belongs to the member before it;
// "Hidden Power [Fire]" is Hidden Power. Only the text's first thousand lines are read.
PastedTeam read_team_text(const QString& text, const NamesTable& table);

}  // namespace velmoria
