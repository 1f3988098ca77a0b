// The JSON parser against nlohmann's: the same value from every valid text (down to the
// kind of each number and the bits of each floating one), a refusal of every invalid
// text, the nesting bound, and members left out by name without anything else changing.
#include "json_parser.h"
#include "json_reading.h"

#include "case_names.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoria {
namespace {

using namespace std::string_literals;

// nlohmann's value for `text`, read as parse_json promises to read it.
json nlohmann_value(const std::string& text) {
    // The last three arguments are no callback, exceptions on and comments not ignored, so that an
    // invalid text throws and a comment counts as invalid.
    return json::parse(text.begin(), text.end(), nullptr, true, false);
}

// Equal values of the same kind at every place; floating numbers equal bit for bit
// (so -0.0 differs from 0.0).
::testing::AssertionResult same_tree(const json& ours, const json& theirs,
                                     const std::string& where = "the value") {
    // This must come first: nlohmann's == compares numbers across kinds, so 1 and 1.0 would pass
    // as equal without it.
    if (ours.type() != theirs.type()) {
        return ::testing::AssertionFailure()
               << where << " is " << ours.type_name() << " instead of " << theirs.type_name();
    }
    // The object loop below stops at the end of ours alone, so an unequal length has to be caught
    // here or the second iterator would run past its end.
    if (ours.size() != theirs.size()) {
        return ::testing::AssertionFailure()
               << where << " has " << ours.size() << " elements instead of " << theirs.size();
    }
    if (ours.is_object()) {
        // Walks both objects in step, relying on both iterating in the same order. With equal
        // sizes, a missing member shows up as a different name at the same place, as with members
        // a and b against a and c.
        for (auto a = ours.begin(), b = theirs.begin(); a != ours.end(); ++a, ++b) {
            if (a.key() != b.key()) {
                return ::testing::AssertionFailure()
                       << where << " has member '" << a.key() << "' instead of '" << b.key() << "'";
            }
            if (auto result = same_tree(a.value(), b.value(), where + "." + a.key()); !result) {
                return result;
            }
        }
    } else if (ours.is_array()) {
        for (std::size_t i = 0; i < ours.size(); ++i) {
            if (auto result = same_tree(ours[i], theirs[i], where + "[" + std::to_string(i) + "]");
                !result) {
                return result;
            }
        }
    } else if (ours.is_number_float()) {
        if (std::bit_cast<std::uint64_t>(ours.get<double>()) !=
            std::bit_cast<std::uint64_t>(theirs.get<double>())) {
            return ::testing::AssertionFailure()
                   << where << " is " << ours.dump() << " instead of " << theirs.dump();
        }
    } else if (ours != theirs) {
        return ::testing::AssertionFailure()
               << where << " is " << ours.dump() << " instead of " << theirs.dump();
    }
    return ::testing::AssertionSuccess();
}

// Repeats the opening text, puts the inner one in the middle and repeats the closing text:
// nested(2, "[", "1", "]") gives [[1]]. An opening text that opens two containers needs a closing
// text in reverse order, as [{"a": goes with }].
std::string nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// ---- Valid texts ------------------------------------------------------------------

struct TextCase {
    std::string label;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.label;
}

class ValidTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValidTextTest, GivesNlohmannsValue) {
    const TextCase& c = GetParam();
    const json ours = parse_json(c.text);
    const json theirs = nlohmann_value(c.text);
    EXPECT_EQ(ours, theirs);
    EXPECT_TRUE(same_tree(ours, theirs));
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ValidTextTest,
    ::testing::Values(
        TextCase{"empty object", "{}"}, TextCase{"empty array", "[]"}, TextCase{"true", "true"},
        TextCase{"false", "false"}, TextCase{"null", "null"}, TextCase{"lone string", R"("text")"},
        TextCase{"lone number", "-12.5e-3"},
        TextCase{"empty containers inside", R"([{},[],{"a":[]},[{}]])"},
        TextCase{"every kind of value", R"({"s":"x","i":-3,"u":7,"f":0.25,"t":true,"n":null,
                                            "a":[1,"two",[3]],"o":{"p":{"q":false}}})"},
        TextCase{"whitespace everywhere", " \t\r\n{ \"a\" :\t[ 1 ,\n2 ] , \"b\" : { } }\r\n "},
        TextCase{"members out of name order", R"({"c":1,"a":2,"b":3,"aa":4,"":5})"},
        TextCase{"simple escapes", R"(["\" \\ \/ \b \f \n \r \t"])"},
        TextCase{"unicode escapes", R"(["\u0041\u00e9\u00E9\u20ac\uFFFF\u0001"])"},
        TextCase{"escaped NUL", R"(["a\u0000b"])"},
        TextCase{"surrogate pairs", R"(["\uD83D\uDE00 \ud800\udc00 \uDBFF\uDFFF"])"},
        TextCase{"raw UTF-8 of every length",
                 "[\"\xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF "
                 "\xEE\x80\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 "
                 "\xF4\x8F\xBF\xBF\"]"},
        TextCase{"DEL needs no escape", "[\"\x7F\"]"},
        TextCase{"quote at every place in a word",
                 R"(["","a","ab","abc","abcd","abcde","abcdef","abcdefg","abcdefgh","abcdefghi"])"},
        TextCase{"escape and UTF-8 across word edges",
                 "[\"1234567\\n1234567\xC3\xA9"
                 "123456\xE2\x82\xAC\\u00e9 end\"]"},
        TextCase{"escaped member names", R"({"a\"b":1,"\u00e9":2,"a\nb":{"\\":3}})"},
        TextCase{"byte-order mark", "\xEF\xBB\xBF{\"a\":1}"},
        TextCase{"byte-order mark then whitespace", "\xEF\xBB\xBF \n[1]"},
        TextCase{"NUL ends the text after the value", "[1] \0 ignored \xFF"s},
        TextCase{"NUL right after a number", "12\0"s},
        TextCase{"a look-up answer",
                 R"({"moves":[{"move":{"name":"tackle","url":"https://pokeapi.co/api/v2/move/33/"},
                    "version_group_details":[{"level_learned_at":27,"move_learn_method":{
                    "name":"level-up","url":"https://pokeapi.co/api/v2/move-learn-method/1/"},
                    "order":null,"version_group":{"name":"red-blue",
                    "url":"https://pokeapi.co/api/v2/version-group/1/"}}]}],"id":1})"}),
    velmoria::testing::LabelName());

// ---- Numbers ------------------------------------------------------------------------

struct NumberCase {
    std::string label;
    std::string text;
    json::value_t kind;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.label;
}

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, HasNlohmannsKindAndValue) {
    const NumberCase& c = GetParam();
    const json ours = parse_json(c.text);
    EXPECT_EQ(ours.type(), c.kind) << ours.type_name();
    EXPECT_TRUE(same_tree(ours, nlohmann_value(c.text)));
    // Inside an array, where the number ends at a ']' instead of the end of the text.
    EXPECT_TRUE(same_tree(parse_json("[" + c.text + "]"), nlohmann_value("[" + c.text + "]")));
}

// Exactly halfway between 1 and the next double, and (times 1e-324) between zero and the
// smallest subnormal: where a digit hundreds of places further decides the rounding.
const std::string HALFWAY_AFTER_ONE = "1.00000000000000011102230246251565404236316680908203125";
// The exponent is left off so that a case can add more digits before it. With e-324 added
// directly, the number is an exact tie between zero and the smallest subnormal and goes to zero,
// the even one; with 800 zeros and a 1 in between it lies above the tie and becomes 5e-324. A
// parser that drops digits past some length would get the second one wrong.
const std::string HALF_SUBNORMAL =
    "2.470328229206232720882843964341106861825299013071623822127928412503377536351043759326499181"
    "808179961898982823477228588654633283551779698981993873980053909390631503565951557022639229"
    "085839244910518443593180284993653615250031937045767824921936562366986365848075700158576926"
    "990370631192827955855133292783433840935197801553124659726357957462276646527282722005637400"
    "648549997709659947045402082816622623785739345073633900796776193057750674017632467360096895"
    "134053553745851666113422376667860416215968046191446729184030053005753084904876539171138659"
    "164623952491262365388187963623937328042389101867234849766823508986338858792562830275599565"
    "752445550725518931369083625477918694866799496832404970582102851318545139621383772282614543"
    "7693412532098591327667236328125";

// nlohmann's kinds follow the way a number is written: without a minus an integer is unsigned,
// with one it is signed, and a fraction, an exponent or a value beyond 64 bits makes it floating.
// So 0 is unsigned, -0 is signed, and 18446744073709551616, one above the largest uint64, is
// floating.
constexpr auto UNSIGNED = json::value_t::number_unsigned;
constexpr auto SIGNED = json::value_t::number_integer;
constexpr auto FLOATING = json::value_t::number_float;

// 9007199254740993 is 2^53 + 1 and lies halfway between two doubles, so it goes to the even one,
// 9007199254740992. The fraction with 400 leading zeros is 10^-401 times 10^400, which is 0.1: the
// exponent may not be judged without the digits. Nor may a long exponent be taken for a large one,
// since its leading zeros count for nothing, and a zero stays zero whatever its exponent. Values
// too small for a double become zero with their sign kept and are not refused.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTest,
    ::testing::Values(
        NumberCase{"zero", "0", UNSIGNED}, NumberCase{"minus zero", "-0", SIGNED},
        NumberCase{"one", "1", UNSIGNED}, NumberCase{"minus one", "-1", SIGNED},
        NumberCase{"int64 max", "9223372036854775807", UNSIGNED},
        NumberCase{"int64 max plus one", "9223372036854775808", UNSIGNED},
        NumberCase{"int64 min", "-9223372036854775808", SIGNED},
        NumberCase{"int64 min minus one", "-9223372036854775809", FLOATING},
        NumberCase{"uint64 max", "18446744073709551615", UNSIGNED},
        NumberCase{"uint64 max plus one", "18446744073709551616", FLOATING},
        NumberCase{"twenty nines", "99999999999999999999", FLOATING},
        NumberCase{"thirty digits", "123456789012345678901234567890", FLOATING},
        NumberCase{"three hundred digits", std::string(300, '7'), FLOATING},
        NumberCase{"zero point zero", "0.0", FLOATING},
        NumberCase{"minus zero point zero", "-0.0", FLOATING},
        NumberCase{"minus zero exponent", "-0e5", FLOATING},
        NumberCase{"fraction", "3.141592653589793", FLOATING},
        NumberCase{"exponent", "1e2", FLOATING}, NumberCase{"capital exponent", "1E2", FLOATING},
        NumberCase{"plus exponent", "1e+2", FLOATING},
        NumberCase{"minus exponent", "25e-2", FLOATING},
        NumberCase{"exponent with leading zeros", "1e000000000000000000000300", FLOATING},
        NumberCase{"largest double", "1.7976931348623157e308", FLOATING},
        NumberCase{"rounds down to the largest double", "1.7976931348623158e308", FLOATING},
        NumberCase{"smallest subnormal", "5e-324", FLOATING},
        NumberCase{"just above half the smallest subnormal", "2.4703282292062328e-324", FLOATING},
        NumberCase{"half the smallest subnormal", "2.4703282292062327e-324", FLOATING},
        NumberCase{"below every double", "1e-400", FLOATING},
        NumberCase{"negative below every double", "-1e-400", FLOATING},
        NumberCase{"huge negative exponent", "1e-99999999999999999999", FLOATING},
        NumberCase{"zero with a huge exponent", "0e99999999999999999999", FLOATING},
        NumberCase{"many leading fraction zeros", "0." + std::string(400, '0') + "1e400", FLOATING},
        NumberCase{"halfway rounds to even", "9007199254740993.0", FLOATING},
        NumberCase{"halfway written out rounds to even", HALFWAY_AFTER_ONE, FLOATING},
        NumberCase{"a last digit far away rounds up",
                   HALFWAY_AFTER_ONE + std::string(800, '0') + "1", FLOATING},
        NumberCase{"half the smallest subnormal written out", HALF_SUBNORMAL + "e-324", FLOATING},
        NumberCase{"just above half the smallest subnormal written out",
                   HALF_SUBNORMAL + std::string(800, '0') + "1e-324", FLOATING},
        NumberCase{"long exact decimal",
                   "0.1000000000000000055511151231257827021181583404541015625", FLOATING}),
    velmoria::testing::LabelName());

TEST(NumberValues, AreTheExpectedOnes) {
    EXPECT_EQ(parse_json("-9223372036854775808").get<std::int64_t>(),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(parse_json("18446744073709551615").get<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(parse_json("18446744073709551616").get<double>(), 18446744073709551616.0);
    EXPECT_EQ(parse_json("5e-324").get<double>(), std::numeric_limits<double>::denorm_min());
    // -0.0 == 0.0 holds, so the sign bit is the way to see that the minus survived; -1e-400 has to
    // end as negative zero too.
    EXPECT_TRUE(std::signbit(parse_json("-0.0").get<double>()));
    EXPECT_TRUE(std::signbit(parse_json("-1e-400").get<double>()));
    EXPECT_EQ(parse_json("0.1").get<double>(), 0.1);
}

// ---- Invalid texts ------------------------------------------------------------------

class InvalidTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(InvalidTextTest, IsRefusedAsNlohmannRefusesIt) {
    const TextCase& c = GetParam();
    // Any exception will do here because nlohmann reports a number too large for a double as
    // out_of_range and a syntax error as parse_error. This line also confirms that the case is
    // invalid by the reference's reading.
    EXPECT_ANY_THROW(nlohmann_value(c.text));
    EXPECT_THROW(parse_json(c.text), JsonSyntaxError);
    // A refusal never depends on which members are left out.
    constexpr std::array<std::string_view, 3> SKIPPED = {"a", "order", ""};
    // Member a occurs in several of the cases, so its value goes through the skipping path here
    // and the text has to be refused there as well.
    EXPECT_THROW(parse_json(c.text, SKIPPED), JsonSyntaxError);
}

// A byte-order mark is accepted once and at the very start, so two of them, or one after a space,
// are refused. A NUL ends the text, which turns [1\0] into a cut array and a lone NUL into an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Structure, InvalidTextTest,
    ::testing::Values(
        TextCase{"empty text", ""}, TextCase{"only whitespace", " \t\r\n"},
        TextCase{"byte-order mark and nothing", "\xEF\xBB\xBF"},
        TextCase{"byte-order mark and whitespace", "\xEF\xBB\xBF  "},
        TextCase{"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{}"},
        TextCase{"byte-order mark after whitespace", " \xEF\xBB\xBF{}"},
        TextCase{"cut byte-order mark", "\xEF\xBB{}"}, TextCase{"only NUL", "\0"s},
        TextCase{"NUL before the value", "\0 1"s}, TextCase{"NUL inside an array", "[1\0]"s},
        TextCase{"cut object", "{"}, TextCase{"cut array", "["},
        TextCase{"cut after element", "[1"}, TextCase{"cut after comma", "[1,"},
        TextCase{"cut after name", R"({"a")"}, TextCase{"cut after colon", R"({"a":)"},
        TextCase{"cut after member", R"({"a":1)"}, TextCase{"cut string", R"("abc)"},
        TextCase{"cut true", "tru"}, TextCase{"cut false", "fals"}, TextCase{"cut null", "nul"},
        TextCase{"trailing comma in array", "[1,]"},
        TextCase{"trailing comma in object", R"({"a":1,})"}, TextCase{"leading comma", "[,1]"},
        TextCase{"double comma", "[1,,2]"}, TextCase{"comma alone in object", "{,}"},
        TextCase{"missing comma", "[1 2]"}, TextCase{"missing colon", R"({"a" 1})"},
        TextCase{"missing member comma", R"({"a":1 "b":2})"}, TextCase{"number as name", "{1:2}"},
        TextCase{"name without value", R"({"a"})"}, TextCase{"mismatched brackets", "[}"},
        TextCase{"mismatched braces", "{]"}, TextCase{"lone closing bracket", "]"},
        TextCase{"single quotes", "{'a':1}"}, TextCase{"block comment", "/* c */ 1"},
        TextCase{"line comment", "1 // c"}, TextCase{"trailing garbage", "{}x"},
        TextCase{"two values", "1 2"}, TextCase{"extra closing bracket", "[]]"},
        TextCase{"glued literal", "nullx"}, TextCase{"capital literal", "True"},
        TextCase{"bare word", "pikachu"}),
    velmoria::testing::LabelName());

// A number too large for a double is refused, while the valid cases show one too small becoming
// zero. The edge is set by rounding: 1.7976931348623158e308 still rounds to the largest double and
// is read, 1.7976931348623159e308 rounds above it and is not. In 01 the 0 is already a whole
// number, so the 1 after it is stray text.
INSTANTIATE_TEST_SUITE_P(
    Numbers, InvalidTextTest,
    ::testing::Values(
        TextCase{"minus alone", "-"}, TextCase{"minus then letter", "-a"},
        TextCase{"point without fraction", "1."}, TextCase{"point then exponent", "1.e5"},
        TextCase{"fraction without integer", ".5"}, TextCase{"exponent without digits", "1e"},
        TextCase{"signed exponent without digits", "1e+"}, TextCase{"plus sign", "+1"},
        TextCase{"leading zero", "01"}, TextCase{"negative leading zero", "-01"},
        TextCase{"double zero", "00"}, TextCase{"two points", "1.5.2"},
        TextCase{"hexadecimal", "0x10"}, TextCase{"NaN", "NaN"}, TextCase{"infinity", "Infinity"},
        TextCase{"minus infinity", "-Infinity"}, TextCase{"above every double", "1e400"},
        TextCase{"negative above every double", "-1e400"},
        TextCase{"just above the largest double", "1.7976931348623159e308"},
        TextCase{"integer above every double", std::string(400, '9')},
        TextCase{"huge exponent", "[1e99999999999999999999]"}),
    velmoria::testing::LabelName());

INSTANTIATE_TEST_SUITE_P(
    Strings, InvalidTextTest,
    ::testing::Values(
        TextCase{"raw control character", "[\"\x01\"]"}, TextCase{"raw tab", "[\"\t\"]"},
        TextCase{"raw line feed", "[\"\n\"]"}, TextCase{"raw unit separator", "[\"\x1F\"]"},
        TextCase{"raw NUL", "[\"\0\"]"s}, TextCase{"unknown escape", R"(["\x"])"},
        TextCase{"escaped single quote", R"(["\'"])"},
        TextCase{"capital u escape", R"(["\U0041"])"},
        TextCase{"short unicode escape", R"(["\u12"])"},
        TextCase{"unicode escape with a non-hex digit", R"(["\u12G4"])"},
        TextCase{"backslash at the end", "[\"\\"}, TextCase{"cut unicode escape", "[\"\\u00"},
        TextCase{"lone high surrogate", R"(["\uD800"])"},
        TextCase{"lone high surrogate at the end", R"(["\uDBFF"])"},
        TextCase{"lone low surrogate", R"(["\uDC00"])"},
        TextCase{"low before high surrogate", R"(["\uDFFF\uD800"])"},
        TextCase{"high surrogate then text", R"(["\uD800x"])"},
        TextCase{"high surrogate then other escape", R"(["\uD800\n"])"},
        TextCase{"high surrogate then letter", R"(["\uD800\u0041"])"},
        TextCase{"two high surrogates", R"(["\uD800\uD800"])"},
        TextCase{"high surrogate then cut escape", R"(["\uD800\uDC"])"},
        TextCase{"overlong two bytes", "[\"\xC0\x80\"]"},
        TextCase{"overlong two bytes C1", "[\"\xC1\xBF\"]"},
        TextCase{"overlong three bytes", "[\"\xE0\x80\x80\"]"},
        TextCase{"overlong three bytes high", "[\"\xE0\x9F\xBF\"]"},
        TextCase{"overlong four bytes", "[\"\xF0\x80\x80\x80\"]"},
        TextCase{"overlong four bytes high", "[\"\xF0\x8F\xBF\xBF\"]"},
        TextCase{"encoded high surrogate", "[\"\xED\xA0\x80\"]"},
        TextCase{"encoded low surrogate", "[\"\xED\xBF\xBF\"]"},
        TextCase{"above U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
        TextCase{"lead byte F5", "[\"\xF5\x80\x80\x80\"]"}, TextCase{"byte FF", "[\"\xFF\"]"},
        TextCase{"stray continuation byte", "[\"\x80\"]"},
        TextCase{"stray continuation after ASCII", "[\"abcdefgh\xBF\"]"},
        TextCase{"two-byte sequence cut", "[\"\xC3\"]"},
        TextCase{"three-byte sequence cut", "[\"\xE2\x82\"]"},
        TextCase{"four-byte sequence cut", "[\"\xF0\x9F\x98\"]"},
        TextCase{"sequence cut by the end of the text", "[\"\xF0\x9F"},
        TextCase{"continuation byte replaced by ASCII", "[\"\xE2\x41\x82\"]"},
        TextCase{"UTF-8 outside a string", "[\xC3\xA9]"},
        TextCase{"invalid UTF-8 in a member name", "{\"\xC0\xAF\":1}"}),
    velmoria::testing::LabelName());

TEST(ParseErrors, SayWhereAndWhat) {
    try {
        (void)parse_json("[1,]");
        FAIL() << "not refused";
    } catch (const JsonSyntaxError& error) {
        // The position counts from zero: in [1,] the bracket that stands where a value should be
        // has three bytes before it.
        EXPECT_STREQ(error.what(), "invalid JSON at byte 3: expected a value");
    }
}

// ---- Repeated names -----------------------------------------------------------------

class RepeatedNameTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RepeatedNameTest, LastOneCounts) {
    const TextCase& c = GetParam();
    EXPECT_TRUE(same_tree(parse_json(c.text), nlohmann_value(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, RepeatedNameTest,
    ::testing::Values(TextCase{"two numbers", R"({"a":1,"a":2})"},
                      TextCase{"object then array", R"({"a":{"x":1},"a":[2]})"},
                      TextCase{"around another member", R"({"b":1,"a":2,"b":{"c":3}})"},
                      TextCase{"escaped the second time", R"({"ab":1,"a\u0062":null})"},
                      TextCase{"nested", R"({"o":{"k":1,"k":[{"k":2,"k":3}]}})"}),
    velmoria::testing::LabelName());

TEST(RepeatedNames, KeepTheLastValue) {
    EXPECT_EQ(parse_json(R"({"b":1,"a":{"x":1},"b":[2],"a":"last"})"),
              json({{"a", "last"}, {"b", json::array({2})}}));
}

// ---- Nesting ------------------------------------------------------------------------

TEST(Nesting, OfTheBoundIsRead) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
        const std::string text = nested(MAX_JSON_DEPTH, open, "1", close);
        EXPECT_TRUE(same_tree(parse_json(text), nlohmann_value(text))) << open;
    }
    // Each repetition opens two containers, an array and an object, hence half as many of them.
    const std::string mixed = nested(MAX_JSON_DEPTH / 2, R"([{"a":)", "1", "}]");
    EXPECT_TRUE(same_tree(parse_json(mixed), nlohmann_value(mixed)));
}

TEST(Nesting, BeyondTheBoundIsRefused) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
        EXPECT_THROW(parse_json(nested(MAX_JSON_DEPTH + 1, open, "1", close)), JsonSyntaxError);
        // Here the container beyond the bound is an empty one inside MAX_JSON_DEPTH others, so the
        // bound has to be checked when a container opens, not when its first element comes.
        EXPECT_THROW(parse_json(nested(MAX_JSON_DEPTH, open, "[]", close)), JsonSyntaxError);
    }
}

TEST(Nesting, FarBeyondTheBoundIsRefusedWithoutExhaustingTheStack) {
    // At 100000 levels a parser that recursed without a bound could run out of stack before
    // finding anything wrong, as this first text has no closing bracket at all. The results are
    // not compared with same_tree, which is recursive itself.
    EXPECT_THROW(parse_json(std::string(100000, '[')), JsonSyntaxError);
    EXPECT_THROW(parse_json(nested(100000, "[", "", "]")), JsonSyntaxError);
    EXPECT_THROW(parse_json(nested(100000, R"({"a":)", "null", "}")), JsonSyntaxError);
}

// Released values are left null with everything freed (the sanitizer run checks the
// freeing), however deep they are.
TEST(Release, EmptiesValuesOfEveryShapeAndDepth) {
    json far_too_deep = 1;
    // Built by hand, since parse_json refuses this depth. Each round wraps the value so far in a
    // new array, which ends as a million arrays around the number 1.
    for (int level = 0; level < 1000000; ++level) {
        json wrapper = json::array();
        // Moving hands over the chain in constant time; a copy would walk all the levels so far in
        // every round and recurse as deep as the chain.
        wrapper.push_back(std::move(far_too_deep));
        far_too_deep = std::move(wrapper);
    }
    std::vector<std::pair<const char*, json>> cases;
    cases.emplace_back("number", parse_json("7"));
    cases.emplace_back("text", parse_json(R"("a text longer than the short-string buffer")"));
    cases.emplace_back("empty containers", parse_json(R"([[], {}, [{}]])"));
    cases.emplace_back("mixed",
                       parse_json(R"({"b": [1, {"c": "x", "d": [null, true]}], "a": {}})"));
    cases.emplace_back("deepest readable",
                       parse_json(nested(MAX_JSON_DEPTH / 2, R"([{"a":)", "1", "}]")));
    // The value has to be moved, as a copy of it would recurse a million levels.
    cases.emplace_back("far deeper than readable", std::move(far_too_deep));
    // The reference is not const because release_json empties the value in place. Once each value
    // is null, the vector's destructor meets no deep one.
    for (auto& [name, value] : cases) {
        release_json(value);
        EXPECT_TRUE(value.is_null()) << name;
    }
}

TEST(Nesting, CountsInsideSkippedMembers) {
    constexpr std::array<std::string_view, 1> SKIPPED = {"order"};
    // The object itself is one level and the skipped arrays are the rest: 1 + (MAX_JSON_DEPTH - 1)
    // is the bound and is read. One array more, below, is refused although its contents would not
    // be kept.
    const std::string deepest = R"({"order":)" + nested(MAX_JSON_DEPTH - 1, "[", "", "]") + "}";
    EXPECT_EQ(parse_json(deepest, SKIPPED), json::object());
    const std::string too_deep = R"({"order":)" + nested(MAX_JSON_DEPTH, "[", "", "]") + "}";
    EXPECT_THROW(parse_json(too_deep, SKIPPED), JsonSyntaxError);
}

// ---- Skipped members ----------------------------------------------------------------

struct SkipCase {
    std::string label;
    std::string text;
    // These are views, not copies. The cases fill them from string literals, which last as long as
    // the program; a view of a temporary string would dangle by the time the test runs.
    std::vector<std::string_view> skipped;
    std::string expected;  // JSON text
};

void PrintTo(const SkipCase& c, std::ostream* out) {
    *out << c.label;
}

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, LeavesOutOnlyTheNamedMembers) {
    const SkipCase& c = GetParam();
    EXPECT_TRUE(same_tree(parse_json(c.text, c.skipped), nlohmann_value(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Members, SkipTest,
    ::testing::Values(
        SkipCase{"at every depth",
                 R"({"a":1,"order":2,"b":{"order":[1,{"x":2}],"c":3},"d":[{"order":null,"e":4}]})",
                 {"order"},
                 R"({"a":1,"b":{"c":3},"d":[{"e":4}]})"},
        SkipCase{"several names",
                 R"({"cries":{"latest":"u"},"id":1,"forms":[{"name":"f"}],"name":"n","order":5})",
                 {"forms", "order", "cries"},
                 R"({"id":1,"name":"n"})"},
        SkipCase{"name written with escapes",
                 R"({"ord\u0065r":1,"\u00e9":2,"k":3})",
                 {"order", "\xC3\xA9"},
                 R"({"k":3})"},
        SkipCase{"similar names stay",
                 R"({"orders":1,"Order":2,"orde":3,"order ":4})",
                 {"order"},
                 R"({"orders":1,"Order":2,"orde":3,"order ":4})"},
        SkipCase{"values equal to a name stay",
                 R"(["order",{"x":"order"},{"order2":"order"}])",
                 {"order"},
                 R"(["order",{"x":"order"},{"order2":"order"}])"},
        SkipCase{"empty name", R"({"":1,"a":{"":[2]},"b":3})", {""}, R"({"a":{},"b":3})"},
        SkipCase{"repeated skipped name", R"({"a":1,"a":{"x":2},"b":0})", {"a"}, R"({"b":0})"},
        SkipCase{"skipped inside skipped",
                 R"({"version_group":{"order":{"version_group":1}},"k":1})",
                 {"order", "version_group"},
                 R"({"k":1})"},
        SkipCase{"top-level value is kept", R"("order")", {"order"}, R"("order")"},
        SkipCase{"every member", R"({"a":1,"b":[2]})", {"a", "b"}, "{}"},
        SkipCase{"no names", R"({"a":1,"b":[2]})", {}, R"({"a":1,"b":[2]})"}),
    velmoria::testing::LabelName());

class SkippedContentTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SkippedContentTest, IsStillChecked) {
    const TextCase& c = GetParam();
    constexpr std::array<std::string_view, 1> SKIPPED = {"order"};
    EXPECT_ANY_THROW(nlohmann_value(c.text));
    EXPECT_THROW(parse_json(c.text, SKIPPED), JsonSyntaxError);
}

// The error in each text lies in the value of order, so a parser that merely counted brackets to
// pass over it would accept several of them, such as [1,], 01 or 1e400. In the last case the
// string is never closed and runs into the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Invalid, SkippedContentTest,
    ::testing::Values(TextCase{"trailing comma", R"({"order":[1,]})"},
                      TextCase{"overlong UTF-8", "{\"order\":\"\xC0\x80\"}"},
                      TextCase{"lone surrogate", R"({"order":"\uD800"})"},
                      TextCase{"number above every double", R"({"order":1e400})"},
                      TextCase{"leading zero", R"({"order":01})"},
                      TextCase{"cut literal", R"({"order":tru})"},
                      TextCase{"name without value", R"({"order":{"a"}})"},
                      TextCase{"unclosed array", R"({"order":[1})"},
                      TextCase{"control character", "{\"order\":\"\x02\"}"},
                      TextCase{"deep inside", R"({"k":[{"order":{"x":[nul]}}]})"},
                      TextCase{"cut text", R"({"order":"abc)"}),
    velmoria::testing::LabelName());

// ---- Larger texts -------------------------------------------------------------------

TEST(LargeText, GivesNlohmannsValue) {
    // Many members and elements of every kind, written out by nlohmann itself.
    json document = json::object();
    // The entries vary with i so that the texts meet many shapes: i / 7.0 mostly has no short
    // decimal form and needs full precision, the largest product is 299 * 1000003 = 299000897 and
    // fits an int, and i % 40 moves the closing quote over 40 positions.
    for (int i = 0; i < 300; ++i) {
        json entry = {{"level_learned_at", i % 100},
                      {"move_learn_method",
                       {{"name", "level-up"}, {"url", "https://x/" + std::to_string(i)}}},
                      {"order", nullptr},
                      {"ratio", i / 7.0},
                      {"signed", -i * 1000003},
                      {"text", "é\"\\\n\t😀" + std::string(static_cast<std::size_t>(i % 40), 'x')}};
        document["moves"].push_back(entry);
    }
    for (const std::string& text :
         {document.dump(), document.dump(2), document.dump(-1, ' ', true)}) {
        // The expected value is read back from the text and not taken from document: the 0 that -i
        // * 1000003 gives for i = 0 is signed there but reads back as unsigned.
        const json theirs = nlohmann_value(text);
        EXPECT_TRUE(same_tree(parse_json(text), theirs));
    }
}

}  // namespace
}  // namespace velmoria
