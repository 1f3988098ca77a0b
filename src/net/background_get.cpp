/*
 * Starts one background GET and passes its end to `answered` or `failed`, unless the object has
 * been destroyed by then.
 */
#include "net/background_get.h"

#include <utility>

namespace velmoria {

BackgroundGet::BackgroundGet(const std::string& url, int timeout_seconds, DiskCache disk_cache,
                             Answered answered, Failed failed) {
    start_background_http_get(
        url, timeout_seconds, disk_cache,
        [alive = std::weak_ptr<bool>(alive_), finished = finished_, answered = std::move(answered),
         failed = std::move(failed)](const BackgroundResult& result) {
            // Only the object owns `alive_`, so the weak pointer expires with it and neither
            // callback runs after destruction.
            if (alive.expired()) {
                return;
            }
            *finished = true;
            if (result.answer) {
                answered(*result.answer);
            } else {
                failed(result.failure);
            }
        });
}

BackgroundGet::~BackgroundGet() = default;

}  // namespace velmoria
