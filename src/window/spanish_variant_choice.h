// The player's choice of Spanish for game terms, "Español (España)" (the service's
// `es`) or "Español (Latinoamérica)" (`es-419`): the box in the window's footer that
// makes it, and its memory between runs in the settings file of the recently viewed
// Pokémon (recent_pokemon.h), under "language/variant".
#pragma once

#include "service/spanish_text.h"

#include <QString>

class QComboBox;

namespace velmoria {

// The service's code for `variant`: "es" or "es-419".
QString variant_code(SpanishVariant variant);
// The variant of a stored code; Spain's for anything else (missing, damaged, unknown).
SpanishVariant variant_from_code(const QString& code);

// The variant remembered, Spain's when none is (or the file can't be read).
SpanishVariant load_spanish_variant();
// Remembers `variant`. A file that can't be written keeps the choice for this run only.
void remember_spanish_variant(SpanishVariant variant);

// The footer's box, showing `current`: object name "SpanishVariantBox", an accessible
// name for screen readers, reached with Tab. Its items carry their variant's code.
QComboBox* spanish_variant_box(SpanishVariant current);
// The variant an item of that box stands for.
SpanishVariant variant_at(const QComboBox* box, int index);

}  // namespace velmoria
