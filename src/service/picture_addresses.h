// Where a Pokémon's pictures are: the head picture's sources, best first, as the
// Pokémon answer names them (the official artwork, the HOME render, the front sprite),
// in plain and in shiny colours; and an evolution stage's, built from its species
// number under SPRITE_BASE_URL (the official artwork, then the sprite). A source that
// fails or does not decode gives way to the next (pictures.h in the window).
#pragma once

#include "service/json_reading.h"
#include "service/records.h"

#include <string>
#include <vector>

namespace velmoria {

// The head picture's sources in `sprites` that come before `front_default` (the
// official artwork and the HOME render), or, with `shiny`, all three in shiny
// colours; a member that is missing, null, empty or of another kind is left out, so
// that an odd `sprites` never fails the record.
std::vector<std::string> shape_picture_urls(JsonValue sprites, bool shiny);

// The record's head picture sources, best first: in shiny colours when `shiny` and the
// record has any, else in plain colours (the artwork, the HOME render, `sprite_url`).
std::vector<std::string> head_picture_urls(const PokemonInfo& record, bool shiny);
// Whether head_picture_urls(record, shiny) gives the shiny pictures.
bool shows_shiny_pictures(const PokemonInfo& record, bool shiny);

// A stage's sources: the official artwork of its species number, then the sprite.
std::vector<std::string> stage_picture_urls(const EvolutionStage& stage, bool shiny);

// A list row's small picture: the front sprite of the Pokémon numbered `number`.
std::string list_picture_url(int number);

}  // namespace velmoria
