// The shape that the service's look-ups share: GET one address, let the answer's status
// decide by the look-up's own rule, read the body as JSON and shape it into a record.
// Every failure on the way (network, status, text, shape) ends in no result, never in an
// exception, so each look-up only says what it gives instead. The same reading serves
// an answer that came without waiting (net/request.h) and one waited for.
#pragma once

#include "net/http_client.h"
#include "service/json_reading.h"
#include "service/records.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace velmoria {

// What an answer's status decides before its body is read.
enum class StatusRule {
    any_status,          // the body of every answer is read
    below_400,           // a status of 400 or above is a failure
    not_found_is_empty,  // a 404 gives the empty result; every other body is read
};

// `answer` (absent: the request had none) read by `rule` with `shape(JsonValue)` ->
// Result, which throws on a bad shape. The empty result of StatusRule::not_found_is_empty
// is a default-constructed Result.
template <typename Result, typename Shape>
std::optional<Result> read_answer(const std::optional<HttpResponse>& answer, StatusRule rule,
                                  const Shape& shape) {
    if (!answer) {
        return std::nullopt;
    }
    try {
        if (rule == StatusRule::not_found_is_empty && answer->status == 404) {
            return Result{};
        }
        if (rule == StatusRule::below_400 && answer->status >= 400) {
            return std::nullopt;
        }
        const JsonDocument document(answer->body);
        return shape(document.root());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A listing's `results` (a kind of the service listed on one page: the games, the
// locations), each its identifier and address, in order; throws on a bad shape.
inline std::vector<ServiceRef> shape_listing(JsonValue answer) {
    std::vector<ServiceRef> listed;
    for (const JsonValue entry : as_array(member(answer, "results"))) {
        listed.push_back({std::string(as_text(member(entry, "name"))),
                          std::string(as_text(member(entry, "url")))});
    }
    return listed;
}

// The answer of http_get(url, timeout_seconds, disk_cache), absent when there is none.
inline std::optional<HttpResponse> answer_or_none(const std::string& url, int timeout_seconds,
                                                  DiskCache disk_cache = DiskCache::use) {
    try {
        return http_get(url, timeout_seconds, disk_cache);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// GETs `url` and reads its answer as read_answer does.
template <typename Result, typename Shape>
std::optional<Result> fetch_shaped(const std::string& url, int timeout_seconds, StatusRule rule,
                                   const Shape& shape, DiskCache disk_cache = DiskCache::use) {
    return read_answer<Result>(answer_or_none(url, timeout_seconds, disk_cache), rule, shape);
}

}  // namespace velmoria
