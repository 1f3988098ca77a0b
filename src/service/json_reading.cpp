/*
 * Turns a text into a parsed tree and hands out its values through checks that throw on a wrong
 * kind. A JsonDocument is built first and must outlive what is read from it, the views from
 * as_text included. From its root, member and find_member step down through objects, and the as_
 * functions convert what they find. Each accessor tests the kind before taking the value, which is
 * what makes the unchecked value_unsafe calls valid. The constructor reports failure as
 * JsonSyntaxError, the accessors as JsonShapeError.
 */
#include "service/json_reading.h"

#include <limits>
#include <string>

namespace velmoria {
namespace {

using simdjson::dom::element_type;

const char* kind_of(JsonValue value) {
    switch (value.type()) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
            return "an integer";
        case element_type::DOUBLE:
            return "a number with a fraction or exponent";
        case element_type::STRING:
            return "text";
        case element_type::BOOL:
            return "true or false";
        case element_type::NULL_VALUE:
            break;
    }
    return "null";
}

// Never returns, so a function may end on it without a return statement, as as_int does.
[[noreturn]] void wrong_kind(JsonValue value, std::string_view wanted) {
    throw JsonShapeError("expected " + std::string(wanted) + ", got " + kind_of(value));
}

[[noreturn]] void syntax_error(simdjson::error_code error) {
    throw JsonSyntaxError(std::string("invalid JSON: ") + simdjson::error_message(error));
}

}  // namespace

JsonDocument::JsonDocument(std::string_view text)
    : parser_(std::make_unique<simdjson::dom::parser>()) {
    // Sets the depth limit before parsing: the parse call takes only the text and would otherwise
    // run with the parser's default depth.
    if (const auto error = parser_->allocate(text.size(), MAX_JSON_DEPTH)) {
        syntax_error(error);
    }
    // The text is copied into a padded buffer of the parser's: simdjson reads past the
    // end of its input in blocks.
    const auto parsed = parser_->parse(text.data(), text.size(), true);
    if (parsed.error()) {
        syntax_error(parsed.error());
    }
    root_ = parsed.value_unsafe();
}

std::optional<JsonValue> find_member(JsonValue object, std::string_view key) {
    if (!object.is_object()) {
        wrong_kind(object, "an object with '" + std::string(key) + "'");
    }
    const simdjson::dom::object fields = object.get_object().value_unsafe();
    std::optional<JsonValue> found;
    // Goes through all fields instead of stopping at the first match, so that a repeat is noticed:
    // {"a":1,"a":2} throws when asked for "a", yet gives nothing for "b".
    for (const auto field : fields) {
        if (field.key == key) {
            if (found) {
                throw JsonShapeError("member '" + std::string(key) + "' given twice");
            }
            found = field.value;
        }
    }
    // A member present as null counts as found; the result is empty only when the key is absent.
    return found;
}

JsonValue member(JsonValue object, std::string_view key) {
    const std::optional<JsonValue> found = find_member(object, key);
    if (!found) {
        throw JsonShapeError("missing member '" + std::string(key) + "'");
    }
    return *found;
}

std::string_view as_text(JsonValue value) {
    if (!value.is_string()) {
        wrong_kind(value, "text");
    }
    return value.get_string().value_unsafe();
}

int as_int(JsonValue value) {
    if (value.type() == element_type::INT64) {
        const std::int64_t number = value.get_int64().value_unsafe();
        // 3000000000 arrives as INT64 but lies above 2147483647, so with a 32-bit int it falls
        // through to the exception instead of being cut down.
        if (number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    // UINT64 holds only numbers above the largest int64, far beyond any int.
    wrong_kind(value, "a whole number within the range of int");
}

bool as_flag(JsonValue value) {
    if (!value.is_bool()) {
        wrong_kind(value, "true or false");
    }
    return value.get_bool().value_unsafe();
}

JsonArray as_array(JsonValue value) {
    if (!value.is_array()) {
        wrong_kind(value, "an array");
    }
    return value.get_array().value_unsafe();
}

bool is_falsy(JsonValue value) {
    switch (value.type()) {
        case element_type::NULL_VALUE:
            return true;
        case element_type::BOOL:
            return !value.get_bool().value_unsafe();
        case element_type::INT64:
            return value.get_int64().value_unsafe() == 0;
        case element_type::UINT64:
            return false;
        case element_type::DOUBLE:
            // Negative zero compares equal to 0.0, so it counts as falsy too.
            return value.get_double().value_unsafe() == 0.0;
        case element_type::STRING:
            return value.get_string().value_unsafe().empty();
        case element_type::ARRAY: {
            const JsonArray array = value.get_array().value_unsafe();
            return array.begin() == array.end();
        }
        case element_type::OBJECT: {
            const auto object = value.get_object().value_unsafe();
            return object.begin() == object.end();
        }
    }
    return false;
}

}  // namespace velmoria
