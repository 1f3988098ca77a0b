// A window test's world: a fake service (name listing, version file), a temporary
// working directory for the names cache, a settings folder and data files of the
// test's own.
#pragma once

#include "fake_server.h"
#include "modal_answerer.h"
#include "net/request_timeouts.h"
#include "page/pictures.h"
#include "server_test.h"
#include "service/pokemon_record.h"
#include "settings.h"
#include "test_files.h"
#include "window/velmora_app.h"
#include "window_parts.h"

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

// Qt's texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velmoria::testing {

inline const std::string LISTING_PATH = "/api/v2/pokemon";
inline const std::string NAME_LISTING =
    R"({"results":[{"name":"pikachu"},{"name":"raichu"},{"name":"pichu"},{"name":"bulbasaur"}]})";

// A link on the page opens its Pokémon once the event that activated it has been
// handled: this lets that happen, the old page's widgets go, and the page it opened
// loads.
inline void let_links_open(const VelmoraApp& window) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.load_finished(); }, 120'000));
    // The page grew in place: its layouts follow from the event loop, each nested one
    // asking its parent in turn.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents();
    }
}

// While it lives, every request's time-out is long (but for those given back with
// keep()): the healthy answers of a test's fake service then always arrive in time,
// however loaded the machine, and what the test compares stays the same. Then they are
// as they were.
class LongTimeouts {
public:
    LongTimeouts() {
        for (std::size_t i = 0; i < timeouts_.size(); ++i) {
            saved_[i] = *timeouts_[i];
            *timeouts_[i] = LONG_SECONDS;
        }
    }
    ~LongTimeouts() {
        for (std::size_t i = 0; i < timeouts_.size(); ++i) {
            *timeouts_[i] = saved_[i];
        }
    }
    // `timeout` as it was before, for a test that waits it out.
    void keep(int* timeout) const {
        for (std::size_t i = 0; i < timeouts_.size(); ++i) {
            if (timeouts_[i] == timeout) {
                *timeout = saved_[i];
            }
        }
    }
    LongTimeouts(const LongTimeouts&) = delete;
    LongTimeouts& operator=(const LongTimeouts&) = delete;

    static constexpr int LONG_SECONDS = 120;

private:
    decltype(all_request_timeouts()) timeouts_ = all_request_timeouts();
    std::array<int, std::tuple_size_v<decltype(all_request_timeouts())>> saved_{};
};

// The window's page has loaded: its load has taken every answer it asked for (its move
// table's included), however slow the machine.
inline bool settle_page(VelmoraApp& window) {
    return QTest::qWaitFor([&window] { return window.load_finished(); }, 120'000);
}

// The window's page shows every section (its move table may still fill), however slow
// the machine.
inline bool settle_sections(VelmoraApp& window) {
    return QTest::qWaitFor([&window] { return window.sections_finished(); }, 120'000);
}

// The picture that a PictureLoad of `sources` gives, once it has ended.
inline std::optional<QPixmap> loaded_picture(std::vector<std::string> sources, QSize box,
                                             qreal device_pixel_ratio) {
    bool ended = false;
    const PictureLoad load(std::move(sources), box, device_pixel_ratio, [&ended] { ended = true; });
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 120'000));
    return load.picture();
}

// Level-up moves as a learnset of one game, for records made by hand.
inline Learnset level_learnset(const std::vector<LevelUpMove>& moves) {
    Learnset learnset{.version_groups = {"red-blue"}, .methods = {"level-up"}, .moves = {}};
    for (const LevelUpMove& move : moves) {
        learnset.moves.push_back(
            {move.name, move.url, {{0, 0, static_cast<std::uint8_t>(move.level)}}});
    }
    return learnset;
}

// The window makes its start requests (the games, the names list, the update check) from
// the event loop: this runs it until they have ended, however slow the machine.
inline bool settle(VelmoraApp& window) {
    return QTest::qWaitFor([&window] { return window.start_requests_finished(); }, 120'000);
}

class WindowTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        CACHE.clear();
        POKEAPI_BASE_URL = server().url("api/v2/");
        SPRITE_BASE_URL = server().url();
        UPDATE_CHECK_URL = server().url("velmora/version.txt");
        DOWNLOAD_URL = server().url("velmora/");
        server().answer(LISTING_PATH, Reply{.body = NAME_LISTING});
        // A real 4:1 picture, so that the banner's scaling is visible.
        LOGO_FILE = data_.filePath("Velmora.png").toStdString();
        QImage logo(400, 100, QImage::Format_ARGB32);
        logo.fill(Qt::darkCyan);
        logo.save(QString::fromStdString(LOGO_FILE));
        LIGHT_STYLE_FILE = data_.filePath("light.qss").toStdString();
        DARK_STYLE_FILE = data_.filePath("dark.qss").toStdString();
        qApp->setStyleSheet(QString());
        // The recently viewed Pokémon are this test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
    }

    void TearDown() override {
        window_.reset();
        qApp->setStyleSheet(QString());
        // Widgets handed to deferred deletion go now, not in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A window whose start requests have ended.
    VelmoraApp& make_window() {
        window_ = std::make_unique<VelmoraApp>();
        EXPECT_TRUE(settle(*window_));
        return *window_;
    }

    // A window showing `record`, searched by its name from the record cache: what the
    // page shows of the record alone, the rest of the service's answers missing.
    VelmoraApp& window_showing(const PokemonInfo& record) {
        const std::string query = QString::fromStdString(record.name).toLower().toStdString();
        PokemonInfo stored = record;
        if (stored.learnset.moves.empty()) {
            stored.learnset = level_learnset(record.moves);
        }
        CACHE[query] = std::make_shared<const PokemonInfo>(std::move(stored));
        VelmoraApp& w = make_window();
        parts(w).search_input->setText(QString::fromStdString(query));
        w.search_pokemon();
        EXPECT_TRUE(settle_page(w));
        return w;
    }

    LongTimeouts long_timeouts_;
    TempWorkingDir cwd_;
    QTemporaryDir data_;
    QTemporaryDir config_;
    std::unique_ptr<VelmoraApp> window_;
};

}  // namespace velmoria::testing
