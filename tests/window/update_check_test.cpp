// The update check, made in the background once the window is there: the version
// file's answer decides the console lines and whether the update bar offers the new
// version; "Descargar" hands the download page to the browser, "Ahora no" hides the
// bar. The bar never takes the focus from the search field, and Tab reaches it.
#include "window_fixture.h"

#include <QDesktopServices>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <ctime>

namespace velmoria {
namespace {

using testing::ModalAnswerer;
using testing::Reply;
using testing::settle;
using testing::WindowTest;

// Runs the update check against the fixture's local server and reads the outcome from the captured
// standard output, the update bar and the addresses handed to the browser. The answers and
// addresses are set before the window is made, because the check starts by itself from the event
// loop. Tests that use make_window find the check finished when it returns; those that build
// VelmoraApp directly look at the window first and then call settle to let the check run.
const std::string VERSION_PATH = "/velmora/version.txt";
// Written before the answer is known, so it stands in front of success and failure alike.
const std::string CHECKING = "Comprobando actualizaciones...\n";
const std::string NOT_A_VERSION =
    "No se pudo comprobar actualización: la respuesta del servidor no es un número de versión\n";

// The version appears as the server sent it, without the white space around it but not shortened:
// 3.3.0 stays 3.3.0. The local 3.3 is written out here, so it and the cases below must follow the
// program's own version.
std::string server_line(const std::string& version) {
    return "Versión servidor: " + version + " | Versión local: 3.3\n";
}

// Receives the addresses that the program hands to the desktop's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, "open", so it must remain a slot of a class with Q_OBJECT.
    // Both schemes are caught, whichever one the download page uses.
    BrowserStandIn() {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    // The handlers hold for the whole process, so they are taken back here and the next test
    // starts without them.
    ~BrowserStandIn() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// One answer of the server and its outcome. The expected output is the whole of it, and
// shown_version matters only where offers is true.
struct AnswerCase {
    std::string name;
    int status;
    std::string body;
    std::string expected_output;
    bool offers;
    QString shown_version;
};

// Gives null if the window has no such bar. A hidden bar is still found, so finding it says
// nothing about whether it shows.
QWidget* update_bar(VelmoraApp& w) {
    return w.findChild<QWidget*>(QStringLiteral("UpdateBar"));
}

QPushButton* bar_button(VelmoraApp& w, const char* name) {
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

class UpdateAnswerTest : public WindowTest, public ::testing::WithParamInterface<AnswerCase> {};

// The browser and the modal answerer are in place before the window is made, so a page opened or a
// box shown during the start would be noticed.
TEST_P(UpdateAnswerTest, WritesItsLinesAndOffersOnlyANewerVersion) {
    server().answer(
        VERSION_PATH,
        Reply{.status = GetParam().status, .body = GetParam().body, .content_type = "text/plain"});
    BrowserStandIn browser;
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    VelmoraApp& w = make_window();
    // Compared whole, so a line too many fails as well as a missing one.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().expected_output);
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_TRUE(browser.opened.isEmpty());

    ASSERT_NE(update_bar(w), nullptr);
    // isVisibleTo asks whether the bar would show if the window did, so the window need not be on
    // screen.
    EXPECT_EQ(update_bar(w)->isVisibleTo(&w), GetParam().offers);
    if (GetParam().offers) {
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("UpdateBarText"))->text(),
                  "Hay una nueva versión (" + GetParam().shown_version + "). Tienes la 3.3.");
    }
}

// Versions are compared number by number: 3.10 is newer than 3.3 because 10 is more than 3, though
// as text it sorts first. A missing number counts as zero, so 3.3.0 equals 3.3. White space is
// forgiven around the version but not inside it. With status 404 or 500 the body is not used, even
// when it reads 3.4.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateAnswerTest,
    ::testing::Values(
        AnswerCase{"NewerWithLineEnd", 200, "3.4\n", CHECKING + server_line("3.4"), true, "3.4"},
        AnswerCase{"Same", 200, "3.3", CHECKING + server_line("3.3"), false, ""},
        AnswerCase{"SameWithZeroComponent", 200, " 3.3.0\r\n", CHECKING + server_line("3.3.0"),
                   false, ""},
        AnswerCase{"Older", 200, "3.2", CHECKING + server_line("3.2"), false, ""},
        AnswerCase{"NewerAsNumberThoughNotAsText", 200, "3.10", CHECKING + server_line("3.10"),
                   true, "3.10"},
        AnswerCase{"NewerMajor", 200, "10.0", CHECKING + server_line("10.0"), true, "10.0"},
        AnswerCase{"NewerPatch", 200, "3.3.1", CHECKING + server_line("3.3.1"), true, "3.3.1"},
        AnswerCase{"NewerSingleNumber", 200, "4", CHECKING + server_line("4"), true, "4"},
        AnswerCase{"Empty", 200, "", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"WhiteSpace", 200, " \t\n", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"WebPage", 200, "<html><body>3.4</body></html>", CHECKING + NOT_A_VERSION, false,
                   ""},
        AnswerCase{"TrailingDot", 200, "3.4.", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"LeadingDot", 200, ".3.4", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"DoubleDot", 200, "3..4", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"TrailingJunk", 200, "3.4beta", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"SignedGroup", 200, "3.+4", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"SpaceInside", 200, "3. 4", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"GroupTooLarge", 200, "3.99999999999", CHECKING + NOT_A_VERSION, false, ""},
        AnswerCase{"NotFound", 404, "3.4", CHECKING, false, ""},
        AnswerCase{"ServerError", 500, "3.4", CHECKING, false, ""}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(WindowTest, AsksTheVersionFileWithTheCurrentTime) {
    server().answer(VERSION_PATH, Reply{.body = "3.3"});
    // Taken on both sides of the start, so the stamp must lie between them however long the start
    // takes.
    const auto before = std::time(nullptr);
    make_window();
    const auto after = std::time(nullptr);
    const auto targets = server().request_targets();
    ASSERT_FALSE(targets.empty());
    // The last request is the check's, as the names are fetched before it.
    const std::string target = targets.back();
    const std::string prefix = VERSION_PATH + "?t=";
    ASSERT_TRUE(target.starts_with(prefix)) << target;
    const long long stamp = std::stoll(target.substr(prefix.size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(WindowTest, UnreachableServerWritesTheFailureLine) {
    // Port 1 of this machine, where normally nothing listens, so the connection is refused without
    // leaving the computer.
    UPDATE_CHECK_URL = "http://127.0.0.1:1/velmora/version.txt";
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    VelmoraApp& w = make_window();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.starts_with(CHECKING + "No se pudo comprobar actualización: ")) << out;
    // The reason's wording depends on the system, so only its presence is checked: the output must
    // be longer than the same line with an empty reason.
    EXPECT_GT(out.size(), (CHECKING + "No se pudo comprobar actualización: \n").size());
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_FALSE(update_bar(w)->isVisibleTo(&w));
}

// The window is built and shown without a request; the check comes from the event loop.
TEST_F(WindowTest, TheWindowShowsBeforeAnyRequest) {
    server().answer(VERSION_PATH, Reply{.body = "3.4"});
    ::testing::internal::CaptureStdout();
    // Built directly, because make_window would return only after the check and hide the state
    // looked at here.
    VelmoraApp w;
    w.show();
    // Neither building nor showing the window may wait for the network; the requests start once
    // settle runs the event loop.
    EXPECT_TRUE(server().requests().empty());
    EXPECT_FALSE(update_bar(w)->isVisibleTo(&w));
    EXPECT_TRUE(settle(w));
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(update_bar(w)->isVisibleTo(&w));
}

// The name labels the test, while button is the object name used to find the widget.
struct BarButtonCase {
    std::string name;
    const char* button;
    bool opens_download_page;
};

class UpdateBarButtonTest : public WindowTest,
                            public ::testing::WithParamInterface<BarButtonCase> {};

TEST_P(UpdateBarButtonTest, HidesTheBarAndOpensTheDownloadPageOnlyForDescargar) {
    server().answer(VERSION_PATH, Reply{.body = "3.4"});
    BrowserStandIn browser;
    ::testing::internal::CaptureStdout();
    VelmoraApp& w = make_window();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(update_bar(w)->isVisibleTo(&w));
    QPushButton* button = bar_button(w, GetParam().button);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(update_bar(w)->isVisibleTo(&w));
    // Whole lists are compared: "Descargar" opens the page exactly once, and "Ahora no" opens
    // nothing.
    EXPECT_EQ(browser.opened, GetParam().opens_download_page
                                  ? QList<QUrl>{QUrl(QString::fromStdString(DOWNLOAD_URL))}
                                  : QList<QUrl>{});
    EXPECT_EQ(w.statusBar()->currentMessage(), "Listo.");
}

INSTANTIATE_TEST_SUITE_P(Buttons, UpdateBarButtonTest,
                         ::testing::Values(BarButtonCase{"Descargar", "DownloadButton", true},
                                           BarButtonCase{"AhoraNo", "NotNowButton", false}),
                         [](const auto& test_case) { return test_case.param.name; });

TEST_F(WindowTest, TheBarKeepsTheFocusInTheSearchFieldAndTabReachesIt) {
    server().answer(VERSION_PATH, Reply{.body = "3.4"});
    ::testing::internal::CaptureStdout();
    VelmoraApp w;
    w.show();
    // Keyboard focus is given only within an active window, so the test cannot go on before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Set before the check has run, so the bar appears while the field already has the focus and
    // could lose it.
    parts(w).search_input->setFocus();
    EXPECT_TRUE(settle(w));
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(update_bar(w)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), parts(w).search_input);
    EXPECT_FALSE(update_bar(w)->accessibleName().isEmpty());

    // Tab from the search field goes round the window and comes to both buttons.
    QList<QWidget*> reached;
    // Each key goes to the widget that has the focus at that moment, so the walk follows the real
    // tab order. The limit of 200 ends it if the buttons are never reached, and each button is
    // counted once.
    for (int i = 0; i < 200 && reached.size() < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if ((focus == bar_button(w, "DownloadButton") || focus == bar_button(w, "NotNowButton")) &&
            !reached.contains(focus)) {
            reached.append(focus);
        }
    }
    EXPECT_EQ(reached.size(), 2);
}

TEST_F(WindowTest, NoNamesMeansNoCheckAndNoLines) {
    // Only the names are out of reach; the version server would offer 9.9. The silence below
    // therefore comes from the missing names, not from the answer.
    POKEAPI_BASE_URL = "http://127.0.0.1:1/api/v2/";
    server().answer(VERSION_PATH, Reply{.body = "9.9"});
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    make_window();
    // Not even the line that announces the check may appear.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(server().requests().empty());
    EXPECT_TRUE(answerer.boxes().empty());
}

}  // namespace
}  // namespace velmoria

#include "update_check_test.moc"
