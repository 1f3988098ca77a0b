// Reading the service's JSON answers: parsing with a nesting bound, and strict typed
// access that turns a missing member or a value of the wrong kind into an exception
// (which each look-up turns into its own failure result).
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace velmoria {

using nlohmann::json;

// Deeper nesting than this is rejected before parsing, so no hostile answer can
// build a tree that recursion over it would overflow the stack on.
inline constexpr int MAX_JSON_DEPTH = 256;

// A JSON answer that can't be used: not JSON, too deep, or of the wrong shape.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses `text` (UTF-8, no byte-order mark skipping beyond what JSON allows).
// Throws JsonShapeError or nlohmann::json::exception.
json parse_json(std::string_view text);

// The member `key` of `object`; throws when `object` is not an object or lacks it.
const json& member(const json& object, std::string_view key);
// The member `key`, or nullptr when missing; throws when `object` is not an object.
const json* find_member(const json& object, std::string_view key);

// The member `key`, or a null value when missing (for lists whose absence reads like
// an empty list); throws when `object` is not an object.
const json& member_or_null(const json& object, std::string_view key);

// Typed values; each throws JsonShapeError when `value` is of another kind.
const std::string& as_text(const json& value);
int as_int(const json& value);
bool as_flag(const json& value);
const json& as_array(const json& value);
const json& as_object(const json& value);

// JSON's notion of an empty or false-like value: null, false, 0, "", [] and {}.
bool is_falsy(const json& value);

}  // namespace velmoria
