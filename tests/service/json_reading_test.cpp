// Reading JSON answers: which texts are refused (also where no look-up reads), what
// valid texts read as, the nesting bound, repeated member names, and the strict typed
// access the look-ups build on.
#include "service/json_reading.h"

#include "case_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmoria {
namespace {

using namespace std::string_literals;

// Feeds JSON texts to JsonDocument and checks which ones its constructor refuses and what the
// accessors return for the rest. Two failures are kept apart: a refused text throws
// JsonSyntaxError during construction, while a readable text of the wrong shape throws
// JsonShapeError once an accessor meets it. Tables drive the refused texts and the decoded
// strings; plain tests cover numbers, kinds, members, repeated names, nesting and empty-like
// values. The deep texts come from nested, which puts depth copies of an opening and a closing
// piece around an inner text: depth 2 with brackets around 1 gives [[1]].
std::string nested(std::size_t depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    // Appended as given, not mirrored, so a closing piece of several characters must already be in
    // closing order, as }] is for [{"a":.
    for (std::size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

struct TextCase {
    std::string label;
    // Cases with NUL bytes are written with the s suffix: as a plain literal, "[1] \0" would end
    // at the NUL and shrink to "[1] ", which is valid.
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.label;
}

// ---- Refused texts --------------------------------------------------------------------

class RefusedTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RefusedTextTest, IsRefusedAsAWhole) {
    EXPECT_THROW(JsonDocument{GetParam().text}, JsonSyntaxError);
}

INSTANTIATE_TEST_SUITE_P(
    Structure, RefusedTextTest,
    ::testing::Values(
        TextCase{"empty text", ""}, TextCase{"only whitespace", " \t\r\n"},
        TextCase{"byte-order mark", "\xEF\xBB\xBF{\"a\":1}"},
        TextCase{"NUL after the value", "[1] \0"s}, TextCase{"only NUL", "\0"s},
        TextCase{"NUL inside an array", "[1\0]"s}, TextCase{"cut object", "{"},
        TextCase{"cut array", "["}, TextCase{"cut after element", "[1"},
        TextCase{"cut after comma", "[1,"}, TextCase{"cut after name", R"({"a")"},
        TextCase{"cut after colon", R"({"a":)"}, TextCase{"cut after member", R"({"a":1)"},
        TextCase{"cut string", R"("abc)"}, TextCase{"cut true", "tru"}, TextCase{"cut null", "nul"},
        TextCase{"trailing comma in array", "[1,]"},
        TextCase{"trailing comma in object", R"({"a":1,})"}, TextCase{"leading comma", "[,1]"},
        TextCase{"double comma", "[1,,2]"}, TextCase{"missing comma", "[1 2]"},
        TextCase{"missing colon", R"({"a" 1})"}, TextCase{"number as name", "{1:2}"},
        TextCase{"name without value", R"({"a"})"}, TextCase{"mismatched brackets", "[}"},
        TextCase{"lone closing bracket", "]"}, TextCase{"single quotes", "{'a':1}"},
        TextCase{"comment", "/* c */ 1"}, TextCase{"trailing garbage", "{}x"},
        TextCase{"two values", "1 2"}, TextCase{"extra closing bracket", "[]]"},
        TextCase{"glued literal", "nullx"}, TextCase{"capital literal", "True"},
        TextCase{"bare word", "pikachu"}, TextCase{"open brackets only", std::string(100000, '[')}),
    velmoria::testing::LabelName());

// The last two lie one step outside what 64 bits hold: 18446744073709551615 is still readable, as
// the whole-number tests show, and one more is refused. 1e400 is refused for its size, whereas
// 1e-400 is accepted and reads as zero.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RefusedTextTest,
    ::testing::Values(TextCase{"minus alone", "-"}, TextCase{"point without fraction", "1."},
                      TextCase{"fraction without integer", ".5"},
                      TextCase{"exponent without digits", "1e"}, TextCase{"plus sign", "+1"},
                      TextCase{"leading zero", "01"}, TextCase{"hexadecimal", "0x10"},
                      TextCase{"NaN", "NaN"}, TextCase{"infinity", "Infinity"},
                      TextCase{"above every double", "1e400"},
                      TextCase{"negative above every double", "-1e400"},
                      TextCase{"integer above 64 bits", "18446744073709551616"},
                      TextCase{"integer below 64 bits", "-9223372036854775809"}),
    velmoria::testing::LabelName());

// Escapes in raw strings reach the reader undecoded, while \x in the ordinary literals puts the
// byte itself into the text. The UTF-8 cases sit at the edges of the encoding: C0 80 spends two
// bytes on U+0000, ED A0 80 encodes the surrogate U+D800, and F4 90 80 80 would be U+110000, one
// past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Strings, RefusedTextTest,
    ::testing::Values(TextCase{"raw control character", "[\"\x01\"]"},
                      TextCase{"raw tab", "[\"\t\"]"}, TextCase{"raw line feed", "[\"\n\"]"},
                      TextCase{"raw NUL", "[\"\0\"]"s}, TextCase{"unknown escape", R"(["\x"])"},
                      TextCase{"short unicode escape", R"(["\u12"])"},
                      TextCase{"lone high surrogate", R"(["\uD800"])"},
                      TextCase{"lone low surrogate", R"(["\uDC00"])"},
                      TextCase{"high surrogate then letter", R"(["\uD800\u0041"])"},
                      TextCase{"overlong two bytes", "[\"\xC0\x80\"]"},
                      TextCase{"overlong three bytes", "[\"\xE0\x80\x80\"]"},
                      TextCase{"encoded surrogate", "[\"\xED\xA0\x80\"]"},
                      TextCase{"above U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
                      TextCase{"byte FF", "[\"\xFF\"]"},
                      TextCase{"stray continuation byte", "[\"abcdefgh\xBF\"]"},
                      TextCase{"cut sequence", "[\"\xE2\x82\"]"},
                      TextCase{"invalid UTF-8 in a member name", "{\"\xC0\xAF\":1}"},
                      TextCase{"UTF-8 outside a string", "[\xC3\xA9]"}),
    velmoria::testing::LabelName());

// Each fault in a member that no look-up reads still refuses the whole answer.
class FaultInUnreadMemberTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FaultInUnreadMemberTest, RefusesTheAnswer) {
    // The faulty piece lands in an array two levels down, between sound members. With the piece
    // "[1" the bracket meant for the outer array closes the inner one, and the brace after it no
    // longer matches; "1]" closes the outer array early, which leaves a bracket too many.
    const std::string answer =
        R"({"id": 25, "unread": {"deep": [1, )" + GetParam().text + R"(]}, "name": "pikachu"})";
    // The braces matter: JsonDocument(answer) as a statement would declare a new variable called
    // answer instead of parsing the text.
    EXPECT_THROW(JsonDocument{answer}, JsonSyntaxError) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInUnreadMemberTest,
    ::testing::Values(TextCase{"trailing comma", "[1,]"}, TextCase{"cut literal", "tru"},
                      TextCase{"leading zero", "01"}, TextCase{"number too large", "1e400"},
                      TextCase{"missing colon", R"({"a" 1})"},
                      TextCase{"name without value", R"({"a"})"},
                      TextCase{"lone surrogate", R"("\uDC00")"},
                      TextCase{"overlong UTF-8", "\"\xC0\x80\""},
                      TextCase{"control character", "\"\x02\""}, TextCase{"unclosed array", "[1"},
                      TextCase{"extra bracket", "1]"}),
    velmoria::testing::LabelName());

TEST(RefusedText, SaysWhatIsWrong) {
    try {
        JsonDocument document("[1,]");
        FAIL() << "not refused";
    } catch (const JsonSyntaxError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("invalid JSON: ")) << error.what();
        // Some detail has to follow the prefix; its wording is left open.
        EXPECT_GT(std::string(error.what()).size(), std::string("invalid JSON: ").size());
    }
}

// ---- What valid texts read as -----------------------------------------------------------

struct TextValueCase {
    std::string label;
    std::string text;  // one JSON string
    std::string expected;
};

void PrintTo(const TextValueCase& c, std::ostream* out) {
    *out << c.label;
}

class TextValueTest : public ::testing::TestWithParam<TextValueCase> {};

TEST_P(TextValueTest, ReadsAsTheDecodedText) {
    const TextValueCase& c = GetParam();
    // As the whole text, and as a member among whitespace.
    EXPECT_EQ(as_text(JsonDocument(c.text).root()), c.expected);
    // Puts all four kinds of JSON whitespace between the tokens: space, carriage return, line feed
    // and tab.
    const JsonDocument object(" {\r\n\t\"k\" :\n" + c.text + " } \n");
    EXPECT_EQ(as_text(member(object.root(), "k")), c.expected);
}

// The unicode escapes mix upper-case and lower-case digits and decode to one, two and three bytes;
// the surrogate pair becomes the single four-byte character U+1F600. The raw UTF-8 case holds the
// smallest characters of two, three and four bytes and the largest of all, U+10FFFF, just inside
// the limits that RefusedTextTest checks from the other side.
INSTANTIATE_TEST_SUITE_P(
    Strings, TextValueTest,
    ::testing::Values(
        TextValueCase{"empty", R"("")", ""},
        TextValueCase{"simple escapes", R"("\" \\ \/ \b \f \n \r \t")", "\" \\ / \b \f \n \r \t"},
        TextValueCase{"unicode escapes", R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        TextValueCase{"escaped NUL keeps what follows", R"("a\u0000b")", "a\0b"s},
        TextValueCase{"surrogate pair", R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        TextValueCase{"raw UTF-8 of every length",
                      "\"\xC2\x80 \xE0\xA0\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\"",
                      "\xC2\x80 \xE0\xA0\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF"},
        TextValueCase{"DEL needs no escape", "\"\x7F\"", "\x7F"},
        TextValueCase{"long text across blocks", "\"" + std::string(200, 'x') + "\\n\"",
                      std::string(200, 'x') + "\n"}),
    velmoria::testing::LabelName());

// Texts written by nlohmann (as the service's answers are written by some writer) read
// back as the same values, whichever way the writer escapes.
TEST(TextValue, WhatAWriterWritesReadsBack) {
    const std::vector<std::string> texts = {"plain", "é\"\\\n\t😀 ñandú", "\x01\x1F",
                                            std::string(5000, 'y') + "\xE2\x82\xAC"};
    nlohmann::json written = nlohmann::json::array();
    for (const std::string& text : texts) {
        written.push_back({{"text", text}, {"number", -7}});
    }
    // Three ways of writing the same values: compact, indented by two, and compact with everything
    // outside ASCII escaped, where the emoji turns into a surrogate pair.
    for (const std::string& dump : {written.dump(), written.dump(2), written.dump(-1, ' ', true)}) {
        const JsonDocument document(dump);
        std::vector<std::string> read;
        for (const JsonValue entry : as_array(document.root())) {
            read.emplace_back(as_text(member(entry, "text")));
            EXPECT_EQ(as_int(member(entry, "number")), -7);
        }
        EXPECT_EQ(read, texts);
    }
}

TEST(Document, ValuesStayValidWhenTheDocumentMoves) {
    JsonDocument first(R"({"name": "a text longer than any small-string buffer"})");
    // The root is asked of the new document after the move; nothing reads first any more.
    const JsonDocument moved = std::move(first);
    EXPECT_EQ(as_text(member(moved.root(), "name")), "a text longer than any small-string buffer");
}

// ---- Whole numbers --------------------------------------------------------------------

struct IntCase {
    std::string text;
    int expected;
};

TEST(WholeNumber, ReadsIntegersWithinIntsRange) {
    // The outermost values are written out as digits, so the test needs an int of 32 bits. "-0"
    // counts as a whole number, while "-0.0" is refused below.
    const std::vector<IntCase> cases = {{"0", 0},
                                        {"-0", 0},
                                        {"25", 25},
                                        {"-3", -3},
                                        {"2147483647", std::numeric_limits<int>::max()},
                                        {"-2147483648", std::numeric_limits<int>::min()}};
    for (const IntCase& c : cases) {
        EXPECT_EQ(as_int(JsonDocument(c.text).root()), c.expected) << c.text;
    }
}

TEST(WholeNumber, RefusesEveryOtherValue) {
    // Notation decides, not value: 25.0, 2.5e1 and 1e2 are whole but are refused for their point
    // or exponent. 2147483648 is one above the largest int and has to throw rather than wrap round
    // to a negative number.
    for (const std::string text :
         {"25.0", "2.5e1", "1e2", "0.5", "-0.0", "2147483648", "-2147483649", "9223372036854775807",
          "18446744073709551615", R"("25")", "true", "null", "[25]", R"({"id":25})"}) {
        // Built outside EXPECT_THROW, so a text that the constructor refuses fails the test
        // instead of passing for the expected exception.
        const JsonDocument document(text);
        EXPECT_THROW(as_int(document.root()), JsonShapeError) << text;
    }
}

TEST(WholeNumber, TooSmallForADoubleReadsAsZero) {
    // Checked through is_falsy because as_int refuses a number with an exponent even when its
    // value is zero.
    EXPECT_TRUE(is_falsy(JsonDocument("1e-400").root()));
}

// ---- Other kinds ------------------------------------------------------------------------

TEST(Kinds, EachAccessorRefusesTheOtherKinds) {
    const JsonDocument document(
        R"({"text": "t", "flag": false, "list": [1], "object": {}, "null": null, "number": 1.5})");
    const JsonValue all = document.root();
    EXPECT_EQ(as_text(member(all, "text")), "t");
    EXPECT_FALSE(as_flag(member(all, "flag")));
    EXPECT_EQ(as_array(member(all, "list")).size(), 1u);
    // A missing or repeated name makes member throw the same JsonShapeError, so a misspelt key
    // would pass without testing as_text at all. Keep these keys in step with the object above;
    // the same holds for the two loops below.
    for (const char* key : {"flag", "list", "object", "null", "number"}) {
        EXPECT_THROW(as_text(member(all, key)), JsonShapeError) << key;
    }
    for (const char* key : {"text", "list", "object", "null", "number"}) {
        EXPECT_THROW(as_flag(member(all, key)), JsonShapeError) << key;
    }
    for (const char* key : {"text", "flag", "object", "null", "number"}) {
        EXPECT_THROW(as_array(member(all, key)), JsonShapeError) << key;
    }
}

TEST(Members, MissingOneIsNothingOrAFailure) {
    const JsonDocument document(R"({"a": null, "b": {"c": 1}})");
    // "c" does exist, but inside "b": the search stays on the level it is given.
    EXPECT_EQ(find_member(document.root(), "c"), std::nullopt);
    EXPECT_THROW(member(document.root(), "c"), JsonShapeError);
    // Present as null is present.
    ASSERT_TRUE(find_member(document.root(), "a").has_value());
    EXPECT_TRUE(find_member(document.root(), "a")->is_null());
    EXPECT_EQ(as_int(member(member(document.root(), "b"), "c")), 1);
}

TEST(Members, OfAnythingButAnObjectAreAFailure) {
    // An array is not searched for objects holding the name, and find_member throws here as well:
    // std::nullopt is its answer for an object without the member.
    for (const std::string text : {"[]", R"([{"a":1}])", R"("a")", "1", "null", "true"}) {
        const JsonDocument document(text);
        EXPECT_THROW(find_member(document.root(), "a"), JsonShapeError) << text;
        EXPECT_THROW(member(document.root(), "a"), JsonShapeError) << text;
    }
}

// ---- Repeated member names ------------------------------------------------------------

TEST(RepeatedNames, OfAMemberThatIsReadAreAFailure) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"a":1,"a":2})", "a"},
        {R"({"a":1,"b":0,"a":1})", "a"},
        {R"({"a":null,"a":{"x":1}})", "a"},
        {R"({"ab":1,"a\u0062":2})", "ab"}};
    for (const auto& [text, key] : cases) {
        const JsonDocument document(text);
        EXPECT_THROW(member(document.root(), key), JsonShapeError) << text;
        EXPECT_THROW(find_member(document.root(), key), JsonShapeError) << text;
    }
}

TEST(RepeatedNames, AmongMembersNobodyReadsAreAllowed) {
    // Even a search for a missing name, which has to pass both x members, does not fail over them.
    const JsonDocument document(R"({"x":1,"id":7,"x":[2],"o":{"y":1,"y":2}})");
    EXPECT_EQ(as_int(member(document.root(), "id")), 7);
    EXPECT_EQ(find_member(document.root(), "missing"), std::nullopt);
}

TEST(RepeatedNames, InDifferentObjectsAreNoRepeat) {
    const JsonDocument document(R"({"name":"outer","inner":{"name":"inner"}})");
    EXPECT_EQ(as_text(member(document.root(), "name")), "outer");
    EXPECT_EQ(as_text(member(member(document.root(), "inner"), "name")), "inner");
}

// ---- Nesting ----------------------------------------------------------------------------

TEST(Nesting, UpToTheBoundIsRead) {
    // A scalar takes a level of its own, as an empty container does. With a bound of 4, [[[1]]]
    // and [[[[]]]] would be read, and one more pair of brackets round either would be refused,
    // which the next test checks.
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{R"({"a":)", "}"}}) {
        // A scalar at the deepest level, and an empty container there.
        EXPECT_NO_THROW(JsonDocument(nested(MAX_JSON_DEPTH - 1, open, "1", close))) << open;
        EXPECT_NO_THROW(JsonDocument(nested(MAX_JSON_DEPTH - 1, open, "[]", close))) << open;
    }
    // Each round adds two levels, an array and an object, and the inner [1] adds two more. For an
    // even bound that makes exactly the bound: with 8, three rounds give 6 and [1] brings them to
    // 8.
    const std::string mixed = nested(MAX_JSON_DEPTH / 2 - 1, R"([{"a":)", "[1]", "}]");
    EXPECT_NO_THROW(JsonDocument{mixed});
}

TEST(Nesting, BeyondTheBoundIsRefused) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{R"({"a":)", "}"}}) {
        EXPECT_THROW(JsonDocument(nested(MAX_JSON_DEPTH, open, "1", close)), JsonSyntaxError)
            << open;
        EXPECT_THROW(JsonDocument(nested(MAX_JSON_DEPTH, open, "[]", close)), JsonSyntaxError)
            << open;
    }
}

TEST(Nesting, FarBeyondTheBoundIsRefusedWithoutExhaustingTheStack) {
    // Every bracket is closed here, so depth is the one reason for refusal, unlike the case of
    // open brackets only. A reader that called itself once per level without a bound could run out
    // of stack. The objects below need null at the centre because a name without a value would be
    // a fault of its own.
    EXPECT_THROW(JsonDocument(nested(100000, "[", "", "]")), JsonSyntaxError);
    EXPECT_THROW(JsonDocument(nested(100000, R"({"a":)", "null", "}")), JsonSyntaxError);
}

// ---- Empty-like values ----------------------------------------------------------------

TEST(Falsy, AreNullFalseZeroAndEmptyOnes) {
    for (const std::string text :
         {"null", "false", "0", "-0", "0.0", "-0.0", R"("")", "[]", "{}", " [ ] ", "{ }"}) {
        EXPECT_TRUE(is_falsy(JsonDocument(text).root())) << text;
    }
    // A container with anything in it is not empty-like, even when its content is: [0], [[]] and
    // {"a":null} all count as filled. The same goes for a text holding just a space or the digit
    // 0.
    for (const std::string text : {"true", "1", "-1", "0.5", "18446744073709551615", R"("0")",
                                   R"(" ")", "[0]", "[[]]", R"({"a":null})"}) {
        EXPECT_FALSE(is_falsy(JsonDocument(text).root())) << text;
    }
}

}  // namespace
}  // namespace velmoria
