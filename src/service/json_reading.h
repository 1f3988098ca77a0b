// Reading the service's JSON answers. simdjson's DOM parser checks the whole text before
// anything is read from it, so an answer that is malformed anywhere, also in members no
// look-up reads, is refused as a whole. On top of it, strict typed access turns a missing
// member or a value of the wrong kind into an exception, which each look-up turns into
// its own failure result.
//
// What a text must be, beyond JSON's grammar:
// - UTF-8 without a byte-order mark, with nothing but whitespace after the value (a NUL
//   byte there is refused too);
// - integers within 64 bits (signed, or unsigned when not negative), other numbers within
//   a double's range (those too small for one read as zero);
// - no value more than MAX_JSON_DEPTH levels deep, the whole text being the first level.
// Repeated member names: a member that a look-up reads must stand once in its object; a
// second one makes the answer unusable (JsonShapeError), as neither value could be trusted
// over the other. Repeats among members that nothing reads are not looked for.
#pragma once

#include <simdjson.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace velmoria {

// One value of a parsed answer: a view that is valid while its JsonDocument lives.
using JsonValue = simdjson::dom::element;
using JsonArray = simdjson::dom::array;

// Arrays and objects can't hold values deeper than this (see above): no answer can build
// a tree that a walk over it could overflow the stack on. An array holding a value at
// level MAX_JSON_DEPTH is at MAX_JSON_DEPTH - 1; an empty one may stand at MAX_JSON_DEPTH.
inline constexpr std::size_t MAX_JSON_DEPTH = 256;

// Text that is not one JSON value by the rules above. The message says what is wrong.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed JSON answer of the wrong shape for the look-up reading it.
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed text; owns everything its values point into.
class JsonDocument {
public:
    // Throws JsonSyntaxError.
    explicit JsonDocument(std::string_view text);
    JsonValue root() const { return root_; }

private:
    // On the heap: the values point at the parser's document, which must not move.
    std::unique_ptr<simdjson::dom::parser> parser_;
    JsonValue root_;
};

// The member `key` of `object`; throws when `object` is not an object, lacks the member
// or holds it twice.
JsonValue member(JsonValue object, std::string_view key);
// The same, but nothing when the member is missing.
std::optional<JsonValue> find_member(JsonValue object, std::string_view key);

// Typed values; each throws JsonShapeError when `value` is of another kind. A whole
// number is an integer in the text: 25.0 and 2.5e1 are not whole numbers here.
std::string_view as_text(JsonValue value);
int as_int(JsonValue value);
bool as_flag(JsonValue value);
JsonArray as_array(JsonValue value);

// JSON's notion of an empty or false-like value: null, false, 0, "", [] and {}.
bool is_falsy(JsonValue value);

}  // namespace velmoria
