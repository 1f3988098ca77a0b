#include "json_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

// How the parser keeps up with large answers: one pass over the bytes with an explicit
// stack of the arrays and objects being filled, each value constructed in its place in
// its container; string contents scanned eight bytes at a time, copied with one append per
// run between escapes (or not at all, when the string has none); integers read by hand.
// A container stays where it is while its elements are read: an array grows only after
// its last element is complete, and map nodes never move.

namespace velmoria {
namespace {

using Byte = unsigned char;

constexpr std::uint64_t ONES = 0x0101010101010101;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;

// Marks the bytes of `word` that end a plain run inside a string: '"', '\\', a control
// character or the first byte of a multi-byte UTF-8 sequence. The lowest mark is always a
// real one (borrows can only add false marks above a real one), and on a little-endian
// machine the lowest byte comes first in memory.
constexpr std::uint64_t run_ends_in(std::uint64_t word) {
    const std::uint64_t quote = word ^ (ONES * '"');
    const std::uint64_t backslash = word ^ (ONES * '\\');
    const std::uint64_t is_quote = (quote - ONES) & ~quote;
    const std::uint64_t is_backslash = (backslash - ONES) & ~backslash;
    const std::uint64_t is_control = (word - ONES * 0x20) & ~word;
    return (is_quote | is_backslash | is_control | word) & HIGH_BITS;
}

constexpr bool ends_run(Byte c) {
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_whitespace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

constexpr bool is_continuation(Byte c) {
    return c >= 0x80 && c <= 0xBF;
}

// The value of four hex digits, or -1.
int hex4_value(const char* p) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (code_point >> 6)),
                              static_cast<char>(0x80 | (code_point & 0x3F))};
        out.append(bytes, sizeof bytes);
    } else if (code_point < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (code_point >> 12)),
                              static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (code_point & 0x3F))};
        out.append(bytes, sizeof bytes);
    } else {
        const char bytes[] = {static_cast<char>(0xF0 | (code_point >> 18)),
                              static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (code_point & 0x3F))};
        out.append(bytes, sizeof bytes);
    }
}

// Whether the number `text` (valid JSON, too large or too small for a double) is the
// large kind: written as 0.DIGITS times ten to the power SCALE, whether SCALE is positive.
// A zero is neither; the exponent may saturate, as only its sign matters then.
bool too_large(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (*p == '-') {
        ++p;
    }
    std::int64_t scale = 0;
    bool nonzero = false;
    for (; p != end && is_digit(*p); ++p) {
        nonzero = nonzero || *p != '0';
        if (nonzero) {
            ++scale;
        }
    }
    if (p != end && *p == '.') {
        for (++p; p != end && is_digit(*p); ++p) {
            if (!nonzero && *p == '0') {
                --scale;
            }
            nonzero = nonzero || *p != '0';
        }
    }
    if (!nonzero) {
        return false;
    }
    if (p != end) {
        ++p;  // the 'e' or 'E'
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') {
            ++p;
        }
        constexpr std::int64_t SATURATED = std::int64_t{1} << 50;
        std::int64_t exponent = 0;
        for (; p != end; ++p) {
            if (exponent < SATURATED) {
                exponent = exponent * 10 + (*p - '0');
            }
        }
        scale += negative ? -exponent : exponent;
    }
    return scale > 0;
}

// A cheap 8-bit digest of a member name: its size, first and last bytes.
constexpr std::size_t signature(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    return (name.size() * 37 + static_cast<Byte>(name.front()) * 7 +
            static_cast<Byte>(name.back())) %
           256;
}

class Parser {
public:
    Parser(std::string_view text, std::span<const std::string_view> skipped_keys)
        : begin_(text.data()),
          p_(text.data()),
          end_(text.data() + text.size()),
          skipped_keys_(skipped_keys) {
        for (const std::string_view key : skipped_keys) {
            const std::size_t mark = signature(key);
            skipped_marks_[mark / 64] |= std::uint64_t{1} << (mark % 64);
        }
    }

    json parse();

private:
    // An array or object being read; both pointers are null when its contents are
    // checked but discarded.
    struct Level {
        json::object_t* object = nullptr;
        json::array_t* array = nullptr;
        bool is_object = false;
    };

    [[noreturn, gnu::cold]] void fail(const char* where, std::string_view what) const {
        throw JsonSyntaxError("invalid JSON at byte " + std::to_string(where - begin_) + ": " +
                              std::string(what));
    }

    void skip_whitespace() {
        // Answers mostly come without whitespace: one test settles the usual case.
        if (p_ != end_ && static_cast<Byte>(*p_) > ' ') {
            return;
        }
        while (p_ != end_ && is_whitespace(*p_)) {
            ++p_;
        }
    }

    bool is_skipped(std::string_view name) const;
    json& store(json&& value);
    bool read_member_name(bool container_kept);
    std::string_view read_string(std::string& decoded);
    const char* read_escape(const char* p, std::string& decoded) const;
    const char* skip_utf8_sequence(const char* p) const;
    void read_literal(std::string_view word);
    json read_number();
    double read_float(const char* start) const;

    const char* const begin_;
    const char* p_;
    const char* const end_;
    std::span<const std::string_view> skipped_keys_;
    std::array<std::uint64_t, 4> skipped_marks_{};  // the signatures of the skipped keys

    json root_;
    std::array<Level, MAX_JSON_DEPTH> levels_;
    int depth_ = 0;
    std::string_view member_name_;  // of the member whose value is being read
    std::string name_buffer_;       // a member name that had escapes
    std::string text_buffer_;       // a string value that had escapes
};

json Parser::parse() {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) {
        p_ += 3;
    }
    bool keep = true;  // whether the value about to be read goes into the result
    for (;;) {
        skip_whitespace();
        if (p_ == end_) {
            fail(p_, "unexpected end, expected a value");
        }
        switch (*p_) {
            case '{':
            case '[': {
                if (depth_ == MAX_JSON_DEPTH) {
                    fail(p_, "more than " + std::to_string(MAX_JSON_DEPTH) +
                                 " nested arrays and objects");
                }
                const bool is_object = *p_ == '{';
                ++p_;
                Level level{.is_object = is_object};
                if (keep) {
                    json& container =
                        store(json(is_object ? json::value_t::object : json::value_t::array));
                    if (is_object) {
                        level.object = container.get_ptr<json::object_t*>();
                    } else {
                        level.array = container.get_ptr<json::array_t*>();
                    }
                }
                levels_[static_cast<std::size_t>(depth_++)] = level;
                skip_whitespace();
                if (p_ != end_ && *p_ == (is_object ? '}' : ']')) {
                    ++p_;
                    --depth_;
                    break;
                }
                // An array's first element is kept exactly when the array is.
                if (is_object) {
                    keep = read_member_name(keep);
                }
                continue;
            }
            case '"': {
                const std::string_view text = read_string(text_buffer_);
                if (keep) {
                    store(json(std::string(text)));
                }
                break;
            }
            case 't':
                read_literal("true");
                if (keep) {
                    store(json(true));
                }
                break;
            case 'f':
                read_literal("false");
                if (keep) {
                    store(json(false));
                }
                break;
            case 'n':
                read_literal("null");
                if (keep) {
                    store(json());
                }
                break;
            default: {
                json number = read_number();
                if (keep) {
                    store(std::move(number));
                }
                break;
            }
        }
        // The value is complete: close the containers it completes, then step to the
        // next element or member.
        for (;;) {
            skip_whitespace();
            if (depth_ == 0) {
                // nlohmann's parser takes a NUL byte for the end of the text.
                if (p_ != end_ && *p_ != '\0') {
                    fail(p_, "unexpected text after the value");
                }
                return std::move(root_);
            }
            if (p_ == end_) {
                fail(p_, "unexpected end inside an array or object");
            }
            const Level& level = levels_[static_cast<std::size_t>(depth_ - 1)];
            if (*p_ == ',') {
                ++p_;
                skip_whitespace();
                keep = level.object != nullptr || level.array != nullptr;
                if (level.is_object) {
                    keep = read_member_name(keep);
                }
                break;
            }
            if (*p_ != (level.is_object ? '}' : ']')) {
                fail(p_, level.is_object ? "expected ',' or '}'" : "expected ',' or ']'");
            }
            ++p_;
            --depth_;
        }
    }
}

bool Parser::is_skipped(std::string_view name) const {
    // Most names are told apart from every skipped key by their signature alone.
    const std::size_t mark = signature(name);
    if ((skipped_marks_[mark / 64] >> (mark % 64) & 1) == 0) {
        return false;
    }
    for (const std::string_view key : skipped_keys_) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

// Puts `value` where the value being read belongs, and returns it in its place.
json& Parser::store(json&& value) {
    if (depth_ == 0) {
        root_ = std::move(value);
        return root_;
    }
    const Level& level = levels_[static_cast<std::size_t>(depth_ - 1)];
    if (level.is_object) {
        // Answers list members in name order, so the end is almost always the right
        // place; a repeated name finds its first node, whose value the last one replaces.
        const auto member = level.object->emplace_hint(
            level.object->end(), std::piecewise_construct, std::forward_as_tuple(member_name_),
            std::forward_as_tuple());
        member->second = std::move(value);
        return member->second;
    }
    return level.array->emplace_back(std::move(value));
}

// Reads a member name and its ':'; returns whether the member's value is kept.
bool Parser::read_member_name(bool container_kept) {
    if (p_ == end_ || *p_ != '"') {
        fail(p_, "expected a member name");
    }
    member_name_ = read_string(name_buffer_);
    skip_whitespace();
    if (p_ == end_ || *p_ != ':') {
        fail(p_, "expected ':' after a member name");
    }
    ++p_;
    return container_kept && !is_skipped(member_name_);
}

// Reads the string whose opening quote is at p_. Its text is a view of the input when it
// has no escape, else of `decoded`.
std::string_view Parser::read_string(std::string& decoded) {
    const char* p = p_ + 1;
    const char* run = p;
    bool has_escape = false;
    for (;;) {
        if constexpr (std::endian::native == std::endian::little) {
            while (end_ - p >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, p, sizeof word);
                if (const std::uint64_t ends = run_ends_in(word); ends != 0) {
                    p += std::countr_zero(ends) / 8;
                    break;
                }
                p += 8;
            }
        }
        while (p != end_ && !ends_run(static_cast<Byte>(*p))) {
            ++p;
        }
        if (p == end_) {
            fail(p_, "string without its closing quote");
        }
        const Byte c = static_cast<Byte>(*p);
        if (c == '"') {
            p_ = p + 1;
            if (!has_escape) {
                return {run, static_cast<std::size_t>(p - run)};
            }
            decoded.append(run, p);
            return decoded;
        }
        if (c == '\\') {
            if (!has_escape) {
                decoded.clear();
                has_escape = true;
            }
            decoded.append(run, p);
            p = read_escape(p, decoded);
            run = p;
        } else if (c < 0x20) {
            fail(p, "control character in a string");
        } else {
            p = skip_utf8_sequence(p);
        }
    }
}

// Decodes the escape at `p` (a backslash) onto `decoded`; returns the end of the escape.
const char* Parser::read_escape(const char* p, std::string& decoded) const {
    if (end_ - p < 2) {
        fail(p, "string without its closing quote");
    }
    switch (p[1]) {
        case '"':
        case '\\':
        case '/':
            decoded += p[1];
            return p + 2;
        case 'b':
            decoded += '\b';
            return p + 2;
        case 'f':
            decoded += '\f';
            return p + 2;
        case 'n':
            decoded += '\n';
            return p + 2;
        case 'r':
            decoded += '\r';
            return p + 2;
        case 't':
            decoded += '\t';
            return p + 2;
        case 'u':
            break;
        default:
            fail(p, "invalid escape");
    }
    const int unit = end_ - p >= 6 ? hex4_value(p + 2) : -1;
    if (unit < 0) {
        fail(p, "'\\u' must be followed by four hex digits");
    }
    auto code_point = static_cast<std::uint32_t>(unit);
    const char* const escape = p;
    p += 6;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        fail(escape, "low surrogate without a high surrogate before it");
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        const int low = end_ - p >= 6 && p[0] == '\\' && p[1] == 'u' ? hex4_value(p + 2) : -1;
        if (low < 0xDC00 || low > 0xDFFF) {
            fail(escape, "high surrogate without a low surrogate after it");
        }
        code_point =
            0x10000 + ((code_point - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
        p += 6;
    }
    append_utf8(decoded, code_point);
    return p;
}

// Checks the multi-byte UTF-8 sequence starting at `p`; returns its end. Refuses overlong
// forms, encoded surrogates, code points above U+10FFFF, stray continuation bytes and
// cut-off sequences.
const char* Parser::skip_utf8_sequence(const char* p) const {
    const auto* bytes = reinterpret_cast<const Byte*>(p);
    const auto available = end_ - p;
    const Byte lead = bytes[0];
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (available >= 2 && is_continuation(bytes[1])) {
            return p + 2;
        }
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        const Byte low = lead == 0xE0 ? 0xA0 : 0x80;
        const Byte high = lead == 0xED ? 0x9F : 0xBF;
        if (available >= 3 && bytes[1] >= low && bytes[1] <= high && is_continuation(bytes[2])) {
            return p + 3;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        const Byte low = lead == 0xF0 ? 0x90 : 0x80;
        const Byte high = lead == 0xF4 ? 0x8F : 0xBF;
        if (available >= 4 && bytes[1] >= low && bytes[1] <= high && is_continuation(bytes[2]) &&
            is_continuation(bytes[3])) {
            return p + 4;
        }
    }
    fail(p, "invalid UTF-8 in a string");
}

void Parser::read_literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::memcmp(p_, word.data(), word.size()) != 0) {
        fail(p_, "invalid literal");
    }
    p_ += word.size();
}

json Parser::read_number() {
    const char* const start = p_;
    const char* p = p_;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    if (p == end_ || !is_digit(*p)) {
        fail(start, negative ? "expected a digit after '-'" : "expected a value");
    }
    // Up to 19 digits always fit in 64 bits; a 20th may or may not.
    std::uint64_t magnitude = 0;
    bool fits = true;
    if (*p == '0') {
        ++p;
    } else {
        const char* const digits = p;
        while (p != end_ && is_digit(*p)) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        if (p - digits == 20) {
            magnitude = 0;
            for (const char* q = digits; q != p && fits; ++q) {
                fits = !__builtin_mul_overflow(magnitude, 10, &magnitude) &&
                       !__builtin_add_overflow(magnitude, static_cast<std::uint64_t>(*q - '0'),
                                               &magnitude);
            }
        } else if (p - digits > 20) {
            fits = false;
        }
    }
    bool integral = true;
    if (p != end_ && *p == '.') {
        ++p;
        if (p == end_ || !is_digit(*p)) {
            fail(p, "expected a digit after '.'");
        }
        while (p != end_ && is_digit(*p)) {
            ++p;
        }
        integral = false;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end_ && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (p == end_ || !is_digit(*p)) {
            fail(p, "expected a digit in the exponent");
        }
        while (p != end_ && is_digit(*p)) {
            ++p;
        }
        integral = false;
    }
    p_ = p;
    if (integral && fits) {
        if (!negative) {
            return json(json::number_unsigned_t{magnitude});
        }
        constexpr std::uint64_t LOWEST_MAGNITUDE = std::uint64_t{1} << 63;
        if (magnitude <= LOWEST_MAGNITUDE) {
            return json(static_cast<json::number_integer_t>(0 - magnitude));
        }
    }
    return json(read_float(start));
}

// The number from `start` to p_, correctly rounded; a number beyond the largest double
// is refused and one below the smallest becomes zero.
double Parser::read_float(const char* start) const {
    double value = 0;
    const auto [stop, error] = std::from_chars(start, p_, value);
    if (error == std::errc::result_out_of_range) {
        const std::string_view text(start, static_cast<std::size_t>(p_ - start));
        if (too_large(text)) {
            fail(start, "number too large");
        }
        return *start == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || stop != p_) {
        fail(start, "invalid number");
    }
    return value;
}

}  // namespace

json parse_json_text(std::string_view text, std::span<const std::string_view> skipped_keys) {
    return Parser(text, skipped_keys).parse();
}

namespace {

// Empties the containers within `value`, deepest first, then `value` itself.
void release_contents(json& value, int depth) {
    if (depth == MAX_JSON_DEPTH) {
        return;
    }
    const auto release_child = [depth](json& child) {
        if (child.is_structured()) {
            release_contents(child, depth + 1);
        }
    };
    if (auto* array = value.get_ptr<json::array_t*>()) {
        std::for_each(array->begin(), array->end(), release_child);
        array->clear();
    } else if (auto* object = value.get_ptr<json::object_t*>()) {
        for (auto& member : *object) {
            release_child(member.second);
        }
        object->clear();
    }
}

}  // namespace

void release_json(json& value) {
    release_contents(value, 0);
    value = nullptr;
}

}  // namespace velmoria
