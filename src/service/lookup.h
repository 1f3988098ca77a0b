// The shape that the service's look-ups share: GET one address, let the answer's status
// decide by the look-up's own rule, read the body as JSON and shape it into a record.
// Every failure on the way (network, status, text, shape) ends in no result, never in an
// exception, so each look-up only says what it gives instead.
#pragma once

#include "net/http_client.h"
#include "service/json_reading.h"

#include <exception>
#include <optional>
#include <string>

namespace velmoria {

// What an answer's status decides before its body is read.
enum class StatusRule {
    any_status,          // the body of every answer is read
    below_400,           // a status of 400 or above is a failure
    not_found_is_empty,  // a 404 gives the empty result; every other body is read
};

// `shape(JsonValue)` -> Result, throwing on a bad shape. The empty result of
// StatusRule::not_found_is_empty is a default-constructed Result.
template <typename Result, typename Shape>
std::optional<Result> fetch_shaped(const std::string& url, int timeout_seconds, StatusRule rule,
                                   const Shape& shape, DiskCache disk_cache = DiskCache::use) {
    try {
        const HttpResponse response = http_get(url, timeout_seconds, disk_cache);
        if (rule == StatusRule::not_found_is_empty && response.status == 404) {
            return Result{};
        }
        if (rule == StatusRule::below_400) {
            ensure_success(response, url);
        }
        const JsonDocument answer(response.body);
        return shape(answer.root());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace velmoria
