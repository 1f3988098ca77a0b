// Odd text typed into the search field: each query goes out as exactly one path
// segment (or, blank, not at all), and the window answers "No encontrado." without
// failing.
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace velmoria {
namespace {

using testing::WindowTest;

struct TypedCase {
    std::string name;
    QString typed;
    std::string segment;  // as the server must receive it
};

class TypedQueryTest : public WindowTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedQueryTest, GoesOutAsOnePathSegment) {
    VelmoraApp& w = make_window();
    server().reset_requests();
    parts(w).search_input->setText(GetParam().typed);
    ::testing::internal::CaptureStdout();
    emit parts(w).search_input->returnPressed();
    EXPECT_TRUE(testing::settle_page(w));
    ::testing::internal::GetCapturedStdout();
    // Unknown as a Pokémon, the text is asked for as a species, in the same one segment.
    EXPECT_EQ(server().request_targets(),
              std::vector<std::string>({"/api/v2/pokemon/" + GetParam().segment + "/",
                                        "/api/v2/pokemon-species/" + GetParam().segment + "/"}));
    EXPECT_EQ(w.statusBar()->currentMessage(), "No encontrado.");
}

INSTANTIATE_TEST_SUITE_P(
    Queries, TypedQueryTest,
    ::testing::Values(TypedCase{"ParentDirectory", "..", "%2E%2E"},
                      TypedCase{"CurrentDirectory", ".", "%2E"},
                      TypedCase{"EncodedParentDirectory", "%2e%2e", "%252e%252e"},
                      TypedCase{"Query", "?x=1", "%3Fx%3D1"}, TypedCase{"Fragment", "#", "%23"},
                      TypedCase{"Backslash", "..\\..", "..%5C.."},
                      TypedCase{"ControlCharacters",
                                QString::fromUtf8("a\x01\x1b"
                                                  "b"),
                                "a%01%1Bb"},
                      TypedCase{"Emoji", QString::fromUtf8("pika🐉"), "pika%F0%9F%90%89"},
                      TypedCase{"RightToLeft", QString::fromUtf8("بيكا"),
                                "%D8%A8%D9%8A%D9%83%D8%A7"},
                      TypedCase{"SurroundingWhiteSpaceAndCapitals", " \t Ho-Oh  ", "ho-oh"},
                      TypedCase{"InnerSpace", "no such one", "no%20such%20one"}),
    [](const auto& test_case) { return test_case.param.name; });

// A text with a slash is a page's address: one of an unknown kind, or whose name is not
// a plain identifier, opens nothing and asks for nothing, whatever it would make of a
// path.
class PageAddressTest : public testing::WindowTest {};

TEST_F(PageAddressTest, AnAddressOfNoKnownPageAsksNothing) {
    VelmoraApp& w = make_window();
    for (const QString& typed : {QStringLiteral("a/b"), QStringLiteral("item/poke-ball"),
                                 QStringLiteral("move/../pokemon/25"), QStringLiteral("type/"),
                                 QStringLiteral("/pokemon/25")}) {
        server().reset_requests();
        parts(w).search_input->setText(typed);
        emit parts(w).search_input->returnPressed();
        EXPECT_TRUE(testing::settle_page(w));
        EXPECT_TRUE(server().request_targets().empty()) << typed.toStdString();
        EXPECT_EQ(w.statusBar()->currentMessage(), "No encontrado.") << typed.toStdString();
    }
}

TEST_F(WindowTest, TenThousandCharactersFailQuietlyAndTheWindowGoesOn) {
    VelmoraApp& w = make_window();
    parts(w).search_input->setText(QString(10000, QLatin1Char('a')));
    ::testing::internal::CaptureStdout();
    emit parts(w).search_input->returnPressed();
    EXPECT_TRUE(testing::settle_page(w));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.statusBar()->currentMessage(), "No encontrado.");
    EXPECT_EQ(parts(w).pokemon_name_label->text(), "Pokémon:");
}

TEST_F(WindowTest, BlankQueriesMakeNoRequest) {
    VelmoraApp& w = make_window();
    server().reset_requests();
    for (const char* blank : {"", " ", "\t\n", "\u3000"}) {
        parts(w).search_input->setText(QString::fromUtf8(blank));
        emit parts(w).search_input->returnPressed();
    }
    EXPECT_TRUE(server().requests().empty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Listo.");
}

}  // namespace
}  // namespace velmoria
