// The player's choice of game: the "Juego:" box under the search field with its quiet
// note, and the choice's memory between runs in the settings file of the recently
// viewed Pokémon (recent_pokemon.h), under "game/version-group".
#pragma once

#include "page/game_choice.h"

#include <QVariant>

#include <functional>
#include <string>

class QComboBox;
class QLabel;

namespace velmoria {

// The game of a stored value: a version group's identifier (lower-case letters, digits
// and "-"); empty, the first start's game, for anything else (missing, damaged).
std::string game_from_stored(const QVariant& stored);

// The game remembered, empty when none is (or the file can't be read).
std::string load_game_choice();
// Remembers `version_group`. A file that can't be written keeps it for this run only.
void remember_game_choice(const std::string& version_group);

// The box, empty and off until a page has games: object name "GameBox", an accessible
// name for screen readers, reached with Tab. Its items carry their version group.
// `looked_at` runs when the player turns to it: it takes the keyboard focus, the mouse
// comes over it, or its list opens.
QComboBox* game_box(std::function<void()> looked_at);
// The quiet note beside it, hidden while it has nothing to say: "GameNoteLabel".
QLabel* game_note_label();

// Shows `choice` in `box` and `note`, without reporting it as the player's choice.
void show_game_choice(QComboBox* box, QLabel* note, const GameChoice& choice);
// The version group an item of the box stands for.
std::string game_at(const QComboBox* box, int index);

}  // namespace velmoria
