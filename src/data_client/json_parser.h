// Turning JSON text into a nlohmann::json value. The parser is strict and iterative: it
// accepts exactly the texts that nlohmann::json::parse accepts without comments and builds
// the same value from them, except that it refuses nesting deeper than MAX_JSON_DEPTH
// (which then costs no call stack to read). Members nobody reads can be left out.
#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <stdexcept>
#include <string_view>

namespace velmoria {

using nlohmann::json;

// Arrays and objects nested deeper than this are refused, so no answer can build a tree
// that recursion over it (comparing, shaping) would overflow the stack on.
inline constexpr int MAX_JSON_DEPTH = 256;

// Text that is not one JSON value, or one nested deeper than MAX_JSON_DEPTH. The message
// gives the byte offset of the fault and what was expected there.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value that `text` holds: UTF-8, optionally behind one byte-order mark, with only
// whitespace after the value (or a NUL byte, after which nothing is read, as nlohmann's
// parser does). Integers are unsigned when not negative, signed when negative, and
// floating-point when they don't fit; other numbers are floating-point. Of two members
// with the same name the last one counts.
// A member whose (unescaped) name is one of `skipped_keys`, at any depth, is checked like
// the rest but left out of the value, so whether a text is refused never depends on it.
// Throws JsonSyntaxError.
json parse_json_text(std::string_view text, std::span<const std::string_view> skipped_keys = {});

// Frees `value`'s contents and leaves it null. nlohmann's own destruction first moves
// every nested value onto a stack of its own; this frees them in place, bottom-up, in
// half the time. Below MAX_JSON_DEPTH levels the rest is left to nlohmann's.
void release_json(json& value);

}  // namespace velmoria
