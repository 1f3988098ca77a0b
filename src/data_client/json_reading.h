// Reading the service's JSON answers: parsing with a nesting bound (json_parser.h), and
// strict typed access that turns a missing member or a value of the wrong kind into an
// exception (which each look-up turns into its own failure result).
#pragma once

#include "json_parser.h"

#include <nlohmann/json.hpp>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmoria {

// A parsed JSON answer that can't be used: of the wrong shape.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses `text` as parse_json_text does; throws JsonSyntaxError for text that is not
// JSON or is nested deeper than MAX_JSON_DEPTH.
json parse_json(std::string_view text);
// The same, leaving out every member named one of `skipped_keys` at any depth (their
// values are still checked): for answers with large parts the caller never reads.
json parse_json(std::string_view text, std::span<const std::string_view> skipped_keys);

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
