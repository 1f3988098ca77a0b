// How long each kind of request to the service may take before it counts as failed,
// in seconds. Fixed for the program. They are plain variables, as the service
// addresses are, only so that a test can lengthen those of the requests it does not
// break: on a loaded machine a healthy request must never run out of time and change
// what the test compares.
#pragma once

#include <array>

namespace velmoria {

// A whole listing: the names, at start; the locations, with the first capture places.
inline int LISTING_TIMEOUT_SECONDS = 5;
// The Pokémon's own answer, which everything else waits for.
inline int POKEMON_TIMEOUT_SECONDS = 8;
inline int SPECIES_TIMEOUT_SECONDS = 8;
inline int CHAIN_TIMEOUT_SECONDS = 8;
inline int ENCOUNTERS_TIMEOUT_SECONDS = 10;
inline int TYPE_TIMEOUT_SECONDS = 5;
// A move's answer, for its row in the move table and for its details box.
inline int MOVE_TIMEOUT_SECONDS = 4;
// The version groups (the games), asked once at start.
inline int VERSION_GROUP_TIMEOUT_SECONDS = 5;
inline int ABILITY_TIMEOUT_SECONDS = 3;
// A picture, in the head block and in the evolution strip.
inline int PICTURE_TIMEOUT_SECONDS = 3;
// Short: a name never keeps its section waiting longer than the section's pictures.
inline int NAME_TIMEOUT_SECONDS = 3;
// The cry, fetched in the background.
inline int CRY_TIMEOUT_SECONDS = 5;

// Every time-out above, for a test that sets them all.
inline std::array<int*, 12> all_request_timeouts() {
    return {&LISTING_TIMEOUT_SECONDS, &POKEMON_TIMEOUT_SECONDS,    &SPECIES_TIMEOUT_SECONDS,
            &CHAIN_TIMEOUT_SECONDS,   &ENCOUNTERS_TIMEOUT_SECONDS, &TYPE_TIMEOUT_SECONDS,
            &MOVE_TIMEOUT_SECONDS,    &ABILITY_TIMEOUT_SECONDS,    &PICTURE_TIMEOUT_SECONDS,
            &NAME_TIMEOUT_SECONDS,    &CRY_TIMEOUT_SECONDS,        &VERSION_GROUP_TIMEOUT_SECONDS};
}

}  // namespace velmoria
