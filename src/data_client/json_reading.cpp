/*
 * Gives callers typed access to a parsed JSON tree. The as_ readers test a value's kind before
 * reading it and end in wrong_kind when it doesn't fit, while member and member_or_null both rest
 * on find_member and differ only in what a missing key gives. Calls can therefore be nested
 * without checks in between. Apart from one shared null, the references returned point into the
 * caller's tree, which has to outlive them.
 */
#include "json_reading.h"

#include <limits>

namespace velmoria {
namespace {

std::string kind_of(const json& value) {
    return value.type_name();
}

// Never returns, which lets as_int end in this call without a value. as_text on the number 5 gives
// "expected text, got number".
[[noreturn]] void wrong_kind(const json& value, std::string_view wanted) {
    throw JsonShapeError("expected " + std::string(wanted) + ", got " + kind_of(value));
}

}  // namespace

json parse_json(std::string_view text) {
    return parse_json_text(text);
}

json parse_json(std::string_view text, std::span<const std::string_view> skipped_keys) {
    return parse_json_text(text, skipped_keys);
}

const json& member(const json& object, std::string_view key) {
    const json* found = find_member(object, key);
    if (found == nullptr) {
        throw JsonShapeError("missing member '" + std::string(key) + "'");
    }
    return *found;
}

const json* find_member(const json& object, std::string_view key) {
    if (!object.is_object()) {
        wrong_kind(object, "an object with '" + std::string(key) + "'");
    }
    // A member present as null still gives a pointer, so callers can tell it from a missing one.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& member_or_null(const json& object, std::string_view key) {
    // Static, because the reference returned for a missing key must stay valid after the call.
    static const json null_value;
    const json* found = find_member(object, key);
    return found != nullptr ? *found : null_value;
}

const std::string& as_text(const json& value) {
    if (!value.is_string()) {
        wrong_kind(value, "text");
    }
    return value.get_ref<const std::string&>();
}

int as_int(const json& value) {
    // Unsigned is tested first because is_number_integer is true for unsigned values too.
    // 3000000000 is above 2147483647, so it falls through to wrong_kind, as does a floating-point
    // 5.0.
    if (value.is_number_unsigned()) {
        const auto number = value.get<json::number_unsigned_t>();
        if (number <= static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(number);
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<json::number_integer_t>();
        if (number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            return static_cast<int>(number);
        }
    }
    wrong_kind(value, "a whole number");
}

bool as_flag(const json& value) {
    if (!value.is_boolean()) {
        wrong_kind(value, "true or false");
    }
    return value.get<bool>();
}

const json& as_array(const json& value) {
    if (!value.is_array()) {
        wrong_kind(value, "an array");
    }
    return value;
}

const json& as_object(const json& value) {
    if (!value.is_object()) {
        wrong_kind(value, "an object");
    }
    return value;
}

bool is_falsy(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return true;
        case json::value_t::boolean:
            return !value.get<bool>();
        case json::value_t::number_integer:
            return value.get<json::number_integer_t>() == 0;
        case json::value_t::number_unsigned:
            return value.get<json::number_unsigned_t>() == 0;
        case json::value_t::number_float:
            return value.get<json::number_float_t>() == 0.0;
        case json::value_t::string:
            return value.get_ref<const std::string&>().empty();
        case json::value_t::array:
        case json::value_t::object:
            return value.empty();
        // Binary and discarded values end here; neither counts as empty.
        default:
            return false;
    }
}

}  // namespace velmoria
