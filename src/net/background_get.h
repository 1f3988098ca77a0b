// One GET made while the event loop runs, for the requests made at start (the names
// list, the version file): a request of the engine's that belongs to no search
// (start_background_http_get), whose end is reported once, from the event loop: the
// answer, whatever its status, or the failure's text. Destroying it before then drops
// the report.
#pragma once

#include "net/http_client.h"

#include <functional>
#include <memory>
#include <string>

namespace velmoria {

class BackgroundGet {
public:
    using Answered = std::function<void(const HttpResponse& answer)>;
    using Failed = std::function<void(const std::string& why)>;

    // Starts the request now. `answered` or `failed` runs once, later, from the event
    // loop; neither may destroy this object.
    BackgroundGet(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                  Answered answered, Failed failed);
    ~BackgroundGet();
    BackgroundGet(const BackgroundGet&) = delete;
    BackgroundGet& operator=(const BackgroundGet&) = delete;

    bool finished() const { return *finished_; }

private:
    // Shared with the engine's report, which may come after this object is gone.
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmoria
