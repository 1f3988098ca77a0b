// The cry button's playing path, into a PulseAudio null sink that the test starts for
// itself. Qt's sound devices are read once a process, so each case of this suite runs
// in a process of its own (CTest entries of their own), before anything else there
// asks for them; the rest of the tests run with no sound device at all.
#include "service_fixture.h"
#include "window/cry_button.h"
#include "window_fixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::Reply;
using testing::WindowTest;

// A PulseAudio server of the test's own, with only a null sink: sound played into it
// goes nowhere, at the pace of a real device. Started without a configuration of its
// own and without a session (also as root), in a temporary folder; stopped at the end.
class NullSoundSink {
public:
    NullSoundSink() {
        const QString folder = folder_.path();
        socket_ = folder + QStringLiteral("/native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder);
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder + QStringLiteral("/run"));
        environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder + QStringLiteral("/state"));
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--disable-shm=yes"),
             QStringLiteral("--load=module-null-sink sink_name=velmoria_null"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                 socket_});
    }
    ~NullSoundSink() {
        server_.terminate();
        if (!server_.waitForFinished(30'000)) {
            server_.kill();
            server_.waitForFinished(30'000);
        }
    }
    NullSoundSink(const NullSoundSink&) = delete;
    NullSoundSink& operator=(const NullSoundSink&) = delete;

    // Waits until the server takes connections, and points this process's sound at it.
    bool ready() {
        if (!QTest::qWaitFor(
                [this] {
                    return QFile::exists(socket_) || server_.state() == QProcess::NotRunning;
                },
                60'000) ||
            !QFile::exists(socket_)) {
            std::cerr << "pulseaudio did not start: " << server_.readAll().toStdString() << '\n';
            return false;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket_).toUtf8());
        return true;
    }

private:
    QTemporaryDir folder_;
    QString socket_;
    QProcess server_;
};

// A short Ogg Vorbis cry (a few hundredths of a second of a tone), made by GStreamer's
// own encoder, whose plugins also play it; empty when it could not be made.
std::string cry_file() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cry.ogg"));
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.start(
        QStringLiteral("gst-launch-1.0"),
        {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=5"),
         QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"),
         QStringLiteral("vorbisenc"), QStringLiteral("!"), QStringLiteral("oggmux"),
         QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path});
    if (!encoder.waitForFinished(60'000) || encoder.exitStatus() != QProcess::NormalExit ||
        encoder.exitCode() != 0) {
        std::cerr << "gst-launch-1.0 made no cry: " << encoder.readAll().toStdString() << '\n';
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class CrySoundTest : public WindowTest {
protected:
    // Serves bulbasaur with its cry at /cries/{name}.ogg, answered with `reply`, and
    // pikachu beside it.
    void serve_cry(const std::string& name, const Reply& reply) {
        json record = testing::plain_pokemon_answer(server(), "bulbasaur", 1, {"grass"},
                                                    "api/v2/pokemon-species/1/");
        record["cries"] = {{"latest", server().url("cries/" + name + ".ogg")}};
        testing::serve_plain_pokemon(server(), "bulbasaur", 1, {"grass"}, 1);
        answer_json(server(), "/api/v2/pokemon/bulbasaur/", record);
        server().answer("/cries/" + name + ".ogg", reply);
        testing::serve_pikachu(server());
    }

    void search(VelmoraApp& w, const QString& name) {
        parts(w).search_input->setText(name);
        w.search_pokemon();
        ASSERT_TRUE(testing::settle_page(w));
    }

    static CryButton* cry_button(VelmoraApp& w) {
        return w.findChild<CryButton*>(QStringLiteral("CryButton"));
    }
};

TEST_F(CrySoundTest, PlaysThroughASoundDeviceOrSaysWhyNot) {
    const std::string cry = cry_file();
    ASSERT_EQ(cry.substr(0, 4), "OggS") << "tools/install-deps.sh installs gstreamer1.0-tools";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        << "tools/install-deps.sh installs pulseaudio";
    NullSoundSink sink;
    ASSERT_TRUE(sink.ready());

    struct Case {
        std::string name;
        json cries;
        Reply reply;
        Qt::Key key;      // how the button is pressed
        QString refusal;  // empty: it plays
    };
    const Reply sound{.body = cry, .content_type = "audio/ogg"};
    const std::vector<Case> cases = {
        {"latest",
         {{"latest", "cries/latest.ogg"}, {"legacy", "cries/never.ogg"}},
         sound,
         Qt::Key_Return,
         {}},
        {"legacy", {{"latest", nullptr}, {"legacy", "cries/legacy.ogg"}}, sound, Qt::Key_Space, {}},
        {"missing",
         {{"latest", "cries/missing.ogg"}},
         Reply{.status = 404, .body = "Not Found"},
         Qt::Key_Enter,
         QStringLiteral("No se pudo descargar el grito.")},
        {"notogg",
         {{"latest", "cries/notogg.ogg"}},
         Reply{.body = "<html>", .content_type = "text/html"},
         Qt::Key_Space,
         QStringLiteral("El archivo del grito está dañado.")},
        {"damaged",
         {{"latest", "cries/damaged.ogg"}},
         Reply{.body = "OggS" + std::string(3000, '\x5a'), .content_type = "audio/ogg"},
         Qt::Key_Space,
         QStringLiteral("El archivo del grito está dañado.")},
    };
    testing::ModalAnswerer answerer;
    VelmoraApp& w = make_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json record = testing::plain_pokemon_answer(server(), "bulbasaur", 1, {"grass"},
                                                    "api/v2/pokemon-species/1/");
        json cries = c.cries;
        for (auto& [key, value] : cries.items()) {
            if (value.is_string()) {
                value = server().url(value.get<std::string>());
            }
        }
        record["cries"] = cries;
        answer_json(server(), "/api/v2/pokemon/bulbasaur/", record);
        const std::string path = "/cries/" + c.name + ".ogg";
        server().answer(path, c.reply);
        CACHE.clear();
        parts(w).search_input->setText(QStringLiteral("bulbasaur"));
        w.search_pokemon();
        ASSERT_TRUE(testing::settle_page(w));
        auto* button = w.findChild<CryButton*>(QStringLiteral("CryButton"));
        ASSERT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
        server().reset_requests();

        QTest::keyClick(button, c.key);
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isEnabled(); }, 60'000));
            EXPECT_EQ(button->toolTip(), c.refusal);
            continue;
        }
        // Played to its end through the sink, from the one answer fetched.
        EXPECT_TRUE(QTest::qWaitFor([button] { return button->played_to_end(); }, 60'000));
        EXPECT_TRUE(button->isEnabled());
        // Again, from memory.
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_TRUE(button->playing());
        EXPECT_TRUE(QTest::qWaitFor([button] { return button->played_to_end(); }, 60'000));
        EXPECT_EQ(server().request_targets(), std::vector<std::string>{path});
    }
    EXPECT_TRUE(answerer.boxes().empty());
}

// The cry belongs to its page: a search made while it downloads drops the download, and
// one made while it plays silences it, whatever the new page shows ("No encontrado."
// too). The sound's bytes outlive the player that reads them (the sanitizers watch).
TEST_F(CrySoundTest, ANewSearchSilencesTheCryAndDropsItsDownload) {
    const std::string cry = cry_file();
    ASSERT_EQ(cry.substr(0, 4), "OggS");
    NullSoundSink sink;
    ASSERT_TRUE(sink.ready());
    for (const QString& next : {QStringLiteral("pikachu"), QStringLiteral("missingno")}) {
        SCOPED_TRACE(next.toStdString());
        serve_cry("slow", Reply{.body = cry,
                                .content_type = "audio/ogg",
                                .delay = std::chrono::milliseconds(800)});
        window_.reset();
        CACHE.clear();
        VelmoraApp& w = make_window();
        search(w, QStringLiteral("bulbasaur"));
        ASSERT_TRUE(cry_button(w)->isEnabled()) << cry_button(w)->toolTip().toStdString();
        server().reset_requests();
        QTest::keyClick(cry_button(w), Qt::Key_Space);
        const long abandoned = http_counters().abandoned;
        ASSERT_TRUE(QTest::qWaitFor([this] { return !server().requests().empty(); }, 60'000));
        // "No encontrado." writes its line.
        ::testing::internal::CaptureStdout();
        search(w, next);
        // The server answers the old download after this, into nothing.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return server().has_answered("/cries/slow.ogg"); }, 60'000));
        QTest::qWait(300);
        ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(cry_button(w)->playing());
        EXPECT_FALSE(cry_button(w)->played_to_end());
        EXPECT_GT(http_counters().abandoned, abandoned);
    }

    // Playing when the next search comes: it stops, and its sound goes after the player.
    serve_cry("latest", Reply{.body = cry, .content_type = "audio/ogg"});
    CACHE.clear();
    VelmoraApp& w = *window_;
    search(w, QStringLiteral("bulbasaur"));
    QTest::keyClick(cry_button(w), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return cry_button(w)->playing(); }, 60'000));
    search(w, QStringLiteral("pikachu"));
    EXPECT_FALSE(cry_button(w)->playing());
}

// A cry that could not be had turns the button off for that page only: the same
// Pokémon's page shown again asks for it again.
TEST_F(CrySoundTest, AFailedCryIsAskedAgainWhenItsPageShowsAgain) {
    const std::string cry = cry_file();
    ASSERT_EQ(cry.substr(0, 4), "OggS");
    NullSoundSink sink;
    ASSERT_TRUE(sink.ready());
    serve_cry("flaky", Reply{.status = 503, .body = "busy"});
    VelmoraApp& w = make_window();
    search(w, QStringLiteral("bulbasaur"));
    QTest::keyClick(cry_button(w), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !cry_button(w)->isEnabled(); }, 60'000));
    EXPECT_EQ(cry_button(w)->toolTip(), "No se pudo descargar el grito.");

    server().answer("/cries/flaky.ogg", Reply{.body = cry, .content_type = "audio/ogg"});
    server().reset_requests();
    search(w, QStringLiteral("bulbasaur"));
    ASSERT_TRUE(cry_button(w)->isEnabled());
    QTest::keyClick(cry_button(w), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return cry_button(w)->played_to_end(); }, 60'000));
    const auto targets = server().request_targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "/cries/flaky.ogg"), 1);
}

}  // namespace
}  // namespace velmoria
