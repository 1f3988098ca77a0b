// The Pokémon's cry: its address in the Pokémon answer (`cries` → `latest`, else
// `legacy`), and fetching it in the background through the request engine and the disk
// cache, like any answer, for the window to play from memory.
#pragma once

#include "net/request_timeouts.h"
#include "service/json_reading.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmoria {

class BackgroundGet;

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

// One fetch of a cry, started when made; `done` runs once, later, from the event loop
// (never inside another call). Destroying it before then drops the report.
class CryFetch {
public:
    CryFetch(const std::string& url, std::function<void(const CryAnswer&)> done);
    ~CryFetch();
    CryFetch(const CryFetch&) = delete;
    CryFetch& operator=(const CryFetch&) = delete;

    bool finished() const;

private:
    std::unique_ptr<BackgroundGet> get_;
};

}  // namespace velmoria
