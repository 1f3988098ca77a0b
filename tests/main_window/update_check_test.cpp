// The update check at start-up: the version file's answer decides the console lines
// and whether the download question is asked; Yes hands the download page to the
// browser. With Qt's Spanish catalogue the question's buttons read "Sí" and "No".
#include "qt_spanish.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QStatusBar>
#include <QTranslator>
#include <QUrl>

#include <ctime>

namespace velmoria {
namespace {

using testing::ModalAnswerer;
using testing::Reply;
using testing::WindowTest;

// The tests register the version file's answer under this bare path, while the program asks for it
// with "?t=" and a time appended.
const std::string VERSION_PATH = "/velmora/version.txt";
const std::string CHECKING = "Comprobando actualizaciones...\n";
// Expected when the answer arrives with status 200 but its body doesn't parse. A 404 or 500 gives
// only the CHECKING line, and a failed connection gives the same opening words followed by another
// reason.
const std::string NOT_A_VERSION =
    "No se pudo comprobar actualización: la respuesta del servidor no es un número de versión\n";

// The version stands here as the program prints it: without the white space around it, but
// otherwise as sent, so " 3.3.0\r\n" is expected as "3.3.0". The local 3.3 is written out, so it
// has to change together with the program's own version.
std::string server_line(const std::string& version) {
    return "Versión servidor: " + version + " | Versión local: 3.3\n";
}

// Receives the addresses that the program hands to the desktop's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, "open", through the meta-object, so renaming the slot means
    // changing these strings too. The handlers hold for the whole process, and the object must
    // exist before the window is made, because the check runs while the window is being built.
    BrowserStandIn() {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    // Gives both schemes back to the desktop, so that a later test doesn't meet this test's
    // handler.
    ~BrowserStandIn() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

struct AnswerCase {
    std::string name;
    int status;
    std::string body;
    std::string expected_output;
    // Whether the download question is expected. When it is false, shown_version is not read and
    // stays empty.
    bool asks;
    QString shown_version;
};

class UpdateAnswerTest : public WindowTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UpdateAnswerTest, WritesItsLinesAndAsksOnlyForANewerVersion) {
    server().answer(
        VERSION_PATH,
        Reply{.status = GetParam().status, .body = GetParam().body, .content_type = "text/plain"});
    BrowserStandIn browser;
    ModalAnswerer answerer({QMessageBox::No});
    ::testing::internal::CaptureStdout();
    VelmoraApp& w = make_window();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().expected_output);

    if (!GetParam().asks) {
        EXPECT_TRUE(answerer.boxes().empty());
        return;
    }
    ASSERT_EQ(answerer.boxes().size(), 1u);
    const auto& box = answerer.boxes()[0];
    EXPECT_EQ(box.title, "¡Nueva versión disponible!");
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.parent, &w);
    EXPECT_EQ(box.text, "Hay una nueva versión de la Velmoria disponible (" +
                            GetParam().shown_version +
                            ").\nTienes la versión 3.3.\n\n¿Quieres descargarla ahora?");
    // The question was answered No, so no address may reach the browser.
    EXPECT_TRUE(browser.opened.isEmpty());
}

// Versions compare number by number, with a missing number counting as zero: 3.10 is newer than
// 3.3 because 10 > 3, though as text "3.10" sorts first, and 3.3.0 equals 3.3. In GroupTooLarge,
// 99999999999 exceeds a 32-bit int and must be refused, not wrapped. The last two cases carry a
// newer version in the body, which the error status must keep from being used.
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
    const auto before = std::time(nullptr);
    make_window();
    const auto after = std::time(nullptr);
    const auto targets = server().request_targets();
    ASSERT_FALSE(targets.empty());
    // Building the window may send other requests first; the version check is expected to be the
    // last one.
    const std::string target = targets.back();
    const std::string prefix = VERSION_PATH + "?t=";
    ASSERT_TRUE(target.starts_with(prefix)) << target;
    const long long stamp = std::stoll(target.substr(prefix.size()));
    // The stamp is in whole seconds and may equal either reading of the clock, so both bounds are
    // inclusive.
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(WindowTest, UnreachableServerWritesTheFailureLine) {
    // Nothing is expected to listen on port 1, so the connection fails at once without leaving the
    // machine.
    UPDATE_CHECK_URL = "http://127.0.0.1:1/velmora/version.txt";
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    make_window();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.starts_with(CHECKING + "No se pudo comprobar actualización: ")) << out;
    // The reason's wording depends on the system, so only its presence is checked: output longer
    // than the line with an empty reason must have some text before the line end.
    EXPECT_GT(out.size(), (CHECKING + "No se pudo comprobar actualización: \n").size());
    EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(WindowTest, YesOpensTheDownloadPageAndTheWindowStillOpens) {
    server().answer(VERSION_PATH, Reply{.body = "3.4"});
    BrowserStandIn browser;
    ModalAnswerer answerer({QMessageBox::Yes});
    ::testing::internal::CaptureStdout();
    VelmoraApp& w = make_window();
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QString::fromStdString(DOWNLOAD_URL))});
    // The status bar's ready message shows that start-up went on to its end after the page was
    // handed over.
    EXPECT_EQ(w.statusBar()->currentMessage(), "Listo.");
}

TEST_F(WindowTest, TheQuestionsButtonsReadInSpanish) {
    // Qt's own catalogue, loaded as the program loads it at start, and taken away again
    // so that the other tests keep Qt's own texts.
    struct Spanish {
        QTranslator* translator = install_qt_spanish(*qApp);
        // Runs on a failed ASSERT's early return as well, so the Spanish texts don't leak into the
        // tests that follow.
        ~Spanish() {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    } spanish;
    ASSERT_NE(spanish.translator, nullptr);
    server().answer(VERSION_PATH, Reply{.body = "3.4"});
    ModalAnswerer answerer({QMessageBox::No});
    QStringList shown;
    // The button texts are read while the question is open, since they come from the live
    // QMessageBox. A missing button adds an empty string, which fails the comparison below instead
    // of crashing.
    answerer.on_box([&shown](QMessageBox& box) {
        for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No}) {
            // The "&" marks the key of the button's shortcut, drawn underlined.
            shown << (box.button(button) != nullptr ? box.button(button)->text().remove('&')
                                                    : QString());
        }
    });
    ::testing::internal::CaptureStdout();
    make_window();
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(shown, QStringList({"Sí", "No"}));
}

// The names can't be fetched from the unreachable address, and the check is then skipped. Version
// 9.9 would bring up the question if it were asked for, so the silence can't come from an answer
// that is merely not newer.
TEST_F(WindowTest, NoNamesMeansNoCheckAndNoLines) {
    POKEAPI_BASE_URL = "http://127.0.0.1:1/api/v2/";
    server().answer(VERSION_PATH, Reply{.body = "9.9"});
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    make_window();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The names are asked for at the other address, so a request seen here would be the version
    // check.
    EXPECT_TRUE(server().requests().empty());
    EXPECT_TRUE(answerer.boxes().empty());
}

}  // namespace
}  // namespace velmoria

#include "update_check_test.moc"
