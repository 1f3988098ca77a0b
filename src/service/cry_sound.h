// The Pokémon's cry: its address in the Pokémon answer (`cries` → `latest`, else
// `legacy`), and what its answer gives: the sound, for the window to play from memory.
#pragma once

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "service/json_reading.h"

#include <optional>
#include <string>

namespace velmoria {

// The cry's address in a Pokémon answer: `cries` → `latest`, else `legacy`; absent when
// neither is a non-empty text (also when `cries` is missing or of another kind).
std::optional<std::string> shape_cry_url(JsonValue answer);

// How fetching a cry ended: with its sound, or why not.
enum class CryOutcome {
    sound,   // an Ogg file, in `sound`
    failed,  // no answer, or a status other than 200
    broken,  // an answer that is no Ogg file
};

struct CryAnswer {
    CryOutcome outcome = CryOutcome::failed;
    std::string sound;
};

// What a cry's request gave: no answer or a status other than 200 failed it, a body
// that is no Ogg file is broken.
CryAnswer cry_in(const std::optional<HttpResponse>& answer);

}  // namespace velmoria
