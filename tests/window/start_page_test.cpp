// The window before the first search and while its start requests run: the start page
// (what to type, the Pokémon viewed lately as links, remembered in the settings file
// whatever that file holds), and the names list fetched in the background: a search
// made before it arrives works, completion starts when it does, and a failure leaves
// the window as it was.
#include "net/request.h"
#include "sample_answers.h"
#include "service_fixture.h"
#include "window/recent_pokemon.h"
#include "window_fixture.h"

#include <QCompleter>
#include <QFile>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace velmoria {
namespace {

using testing::Reply;
using testing::WindowTest;

QWidget* start_section(VelmoraApp& w) {
    return w.findChild<QWidget*>(QStringLiteral("StartSection"));
}

// The texts of the recent row's visible links, in order.
QStringList recent_links(VelmoraApp& w) {
    QStringList texts;
    auto* row = w.findChild<QWidget*>(QStringLiteral("RecentRow"));
    if (row == nullptr || !row->isVisibleTo(&w)) {
        return texts;
    }
    for (QPushButton* link : row->findChildren<QPushButton*>(QStringLiteral("PageLink"))) {
        if (link->isVisibleTo(&w)) {
            texts << link->text();
        }
    }
    return texts;
}

class StartPageTest : public WindowTest {
protected:
    // The settings file that the program reads, in the test's own settings folder.
    QString settings_file() const { return config_.filePath("velmoria/velmoria.conf"); }
};

TEST_F(StartPageTest, InvitesToTypeANameOrNumberAndHidesTheEmptyHead) {
    VelmoraApp& w = make_window();
    ASSERT_NE(start_section(w), nullptr);
    EXPECT_TRUE(start_section(w)->isVisibleTo(&w));
    const auto* invitation = w.findChild<QLabel*>(QStringLiteral("StartInvitation"));
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->text(), w.page().start.invitation);
    EXPECT_EQ(invitation->textFormat(), Qt::PlainText);
    EXPECT_FALSE(invitation->accessibleName().isEmpty());
    EXPECT_FALSE(parts(w).head->isVisibleTo(&w));
    EXPECT_TRUE(recent_links(w).isEmpty());
}

TEST_F(StartPageTest, ViewedPokemonShowAfterARestartAsLinksThatOpenThem) {
    testing::serve_bulbasaur(server());
    testing::serve_pikachu(server());
    VelmoraApp& first = make_window();
    for (const char* name : {"bulbasaur", "pikachu", "bulbasaur"}) {
        parts(first).search_input->setText(QString::fromLatin1(name));
        first.search_pokemon();
        ASSERT_TRUE(testing::settle_page(first));
        ASSERT_TRUE(first.statusBar()->currentMessage().startsWith("Mostrando: "));
    }
    window_.reset();
    ASSERT_TRUE(QFile::exists(settings_file()));

    VelmoraApp& w = make_window();
    ASSERT_EQ(recent_links(w), QStringList({"Bulbasaur", "Pikachu"}));
    auto* row = w.findChild<QWidget*>(QStringLiteral("RecentRow"));
    QPushButton* link = row->findChildren<QPushButton*>(QStringLiteral("PageLink")).at(1);
    EXPECT_EQ(link->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    link->click();
    testing::let_links_open(w);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Pikachu");
    EXPECT_FALSE(start_section(w)->isVisibleTo(&w));
}

// Pages of every kind are remembered by address and named from the names table, in the
// chosen Spanish: switching it names them again.
TEST_F(StartPageTest, RememberedPagesAreNamedInTheChosenSpanish) {
    VELMORIA_NEEDS_SAMPLE();
    QSettings(SETTINGS_OWNER, SETTINGS_OWNER)
        .setValue("recent/pokemon", QStringList{"move/thunderbolt", "type/fighting", "mr-mime"});
    VelmoraApp& w = make_window();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.names_table_ready(); }, 60'000));
    const auto names = [](const char* path, const char* language) {
        return QString::fromStdString(testing::sample_name(testing::sample_answer(path), language));
    };
    w.set_spanish_variant(SpanishVariant::spain);
    EXPECT_EQ(recent_links(w), QStringList({names("move/85", "es"), names("type/2", "es"),
                                            names("pokemon-species/122", "es")}));
    w.set_spanish_variant(SpanishVariant::latin_america);
    EXPECT_EQ(recent_links(w), QStringList({names("move/85", "es-419"), names("type/2", "es-419"),
                                            names("pokemon-species/122", "es-419")}));
}

struct StoredCase {
    std::string name;
    QByteArray file;
    QStringList shown;
};

class StoredRecentTest : public StartPageTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRecentTest, ShowsOnlyPlainNamesAtMostEight) {
    std::filesystem::create_directories(config_.filePath("velmoria").toStdString());
    QFile file(settings_file());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file);
    file.close();
    VelmoraApp& w = make_window();
    EXPECT_EQ(recent_links(w), GetParam().shown);
    EXPECT_TRUE(start_section(w)->isVisibleTo(&w));
}

QByteArray thousands_of_names() {
    QByteArray line = "[recent]\npokemon=";
    for (int i = 0; i < 5000; ++i) {
        line += (i == 0 ? "" : ", ") + QByteArray("p") + QByteArray::number(i);
    }
    return line + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredRecentTest,
    ::testing::Values(
        StoredCase{"Plain", "[recent]\npokemon=eevee, mew\n", {"Eevee", "Mew"}},
        StoredCase{"Markup", "[recent]\npokemon=<b>mew</b>, \"<img src=x>\", eevee\n", {"Eevee"}},
        StoredCase{"NotAList", "[recent]\npokemon=@Variant(\\0\\0\\0\\x7f)\n", {}},
        StoredCase{"Garbage", QByteArray("\x00\xff[[[=\n\x01", 8), {}},
        StoredCase{
            "Thousands", thousands_of_names(), {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(StartPageTest, AnUnwritableSettingsFolderLosesNothingElse) {
    testing::serve_bulbasaur(server());
    // A file where the settings folder should be: nothing can be written there.
    testing::write_file(config_.filePath("velmoria").toStdString(), "not a folder");
    VelmoraApp& w = make_window();
    parts(w).search_input->setText(QStringLiteral("bulbasaur"));
    w.search_pokemon();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    window_.reset();
    EXPECT_TRUE(recent_links(make_window()).isEmpty());
}

TEST_F(StartPageTest, ASearchBeforeTheNamesListArrivesWorksAndCompletionFollows) {
    testing::serve_bulbasaur(server());
    server().answer(testing::LISTING_PATH,
                    Reply{.body = testing::NAME_LISTING, .delay = std::chrono::milliseconds(300)});
    VelmoraApp w;
    EXPECT_EQ(parts(w).search_input->completer(), nullptr);
    QCoreApplication::processEvents();  // the names list is asked for
    parts(w).search_input->setText(QStringLiteral("bulbasaur"));
    w.search_pokemon();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
    ASSERT_TRUE(testing::settle(w));
    ASSERT_NE(parts(w).search_input->completer(), nullptr);
    EXPECT_EQ(w.pokemon_names(), QStringList({"bulbasaur", "pichu", "pikachu", "raichu"}));
    EXPECT_TRUE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
    EXPECT_EQ(pending_requests(), 0u);
}

TEST_F(StartPageTest, AGarbageNamesListMeansOfflineStatusAndNoUpdateCheck) {
    server().answer(testing::LISTING_PATH, Reply{.body = "<html>captive portal</html>"});
    VelmoraApp& w = make_window();
    EXPECT_TRUE(w.pokemon_names().isEmpty());
    EXPECT_EQ(w.statusBar()->currentMessage(), "Modo sin conexión o error de red.");
    for (const auto& target : server().request_targets()) {
        EXPECT_FALSE(target.starts_with("/velmora/")) << target;
    }
    EXPECT_FALSE(std::filesystem::exists(POKEMON_LIST_CACHE_FILE));
}

// The names are had before the event loop runs; what offers them while typing is made
// after the first frame, with them.
TEST_F(StartPageTest, ACachedNamesListIsThereBeforeTheEventLoopRuns) {
    testing::write_file(POKEMON_LIST_CACHE_FILE, R"(["eevee", "mew"])");
    VelmoraApp w;
    EXPECT_EQ(w.pokemon_names(), QStringList({"eevee", "mew"}));
    EXPECT_EQ(parts(w).search_input->completer(), nullptr);
    ASSERT_TRUE(testing::settle(w));
    ASSERT_NE(parts(w).search_input->completer(), nullptr);
    EXPECT_EQ(w.pokemon_names(), QStringList({"eevee", "mew"}));
    for (const auto& target : server().request_targets()) {
        EXPECT_FALSE(target.starts_with(testing::LISTING_PATH)) << target;
    }
}

// The window is made with its start page alone: the page's other sections, its move
// table among them, and the team page come after its first frame, hidden as the start
// page has them.
TEST_F(StartPageTest, TheOtherSectionsAreMadeAfterTheFirstFrame) {
    VelmoraApp w;
    EXPECT_TRUE(start_section(w)->isVisibleTo(&w));
    for (const char* name :
         {"HeadSection", "MovesSection", "MovesTable", "SubjectSection", "TeamScrollArea"}) {
        EXPECT_EQ(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return parts(w).head != nullptr; }));
    EXPECT_FALSE(parts(w).head->isVisibleTo(&w));
    EXPECT_FALSE(parts(w).moves.section->isVisibleTo(&w));
    EXPECT_TRUE(start_section(w)->isVisibleTo(&w));
    // The team page comes with the remembered team, once the names table is read.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.names_table_ready(); }));
    ASSERT_NE(w.findChild<QWidget*>(QStringLiteral("TeamScrollArea")), nullptr);
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("TeamScrollArea"))->isVisibleTo(&w));
    EXPECT_TRUE(start_section(w)->isVisibleTo(&w));
    ASSERT_TRUE(testing::settle(w));
}

// What is made after the first frame is made hidden: the window's first frame is the
// window as it looks once the page's sections and the team page are there.
TEST_F(StartPageTest, TheFirstFrameLooksAsTheWindowWithEverythingMade) {
    VelmoraApp w;
    // Painted before the event loop runs: the frame before anything more is made.
    const QImage first = w.grab().toImage();
    ASSERT_TRUE(testing::settle(w));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.names_table_ready(); }));
    ASSERT_NE(parts(w).head, nullptr);
    ASSERT_NE(w.findChild<QWidget*>(QStringLiteral("TeamScrollArea")), nullptr);
    const QImage later = w.grab().toImage();
    ASSERT_FALSE(first.isNull());
    // A frame with something drawn in it (the banner, the field, the texts), not a blank.
    std::set<QRgb> colours;
    for (int y = 0; y < first.height(); y += 4) {
        for (int x = 0; x < first.width(); x += 4) {
            colours.insert(first.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(first.size(), later.size());
    EXPECT_TRUE(first == later);
}

// What the player can do on the start page works before its sections are made: the
// sections the page needs are made then.
TEST_F(StartPageTest, WhatComesBeforeTheSectionsAreMadeWorks) {
    testing::serve_bulbasaur(server());
    remember_viewed_pokemon("bulbasaur");
    struct Case {
        const char* what;
        std::function<void(VelmoraApp&)> act;
    };
    const std::vector<Case> cases = {
        {"a search",
         [](VelmoraApp& w) {
             parts(w).search_input->setText(QStringLiteral("bulbasaur"));
             w.search_pokemon();
         }},
        {"a remembered Pokémon's link",
         [](VelmoraApp& w) {
             ASSERT_EQ(recent_links(w), QStringList({"Bulbasaur"}));
             w.findChild<QWidget*>(QStringLiteral("RecentRow"))
                 ->findChild<QPushButton*>(QStringLiteral("PageLink"))
                 ->click();
             testing::let_links_open(w);
         }},
        {"the team page and back, then a search",
         [](VelmoraApp& w) {
             w.toggle_team_view();
             EXPECT_TRUE(w.team_view_shown());
             w.toggle_team_view();
             parts(w).search_input->setText(QStringLiteral("bulbasaur"));
             w.search_pokemon();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VelmoraApp w;
        c.act(w);
        ASSERT_TRUE(testing::settle_page(w));
        EXPECT_EQ(w.statusBar()->currentMessage(), "Mostrando: Bulbasaur");
        ASSERT_NE(parts(w).head, nullptr);
        EXPECT_TRUE(parts(w).head->isVisibleTo(&w));
        EXPECT_TRUE(parts(w).pokemon_name_label->text().contains("Bulbasaur"));
        EXPECT_FALSE(start_section(w)->isVisibleTo(&w));
        EXPECT_EQ(w.history().current().toLower(), QStringLiteral("bulbasaur"));
        ASSERT_TRUE(testing::settle(w));
    }
}

}  // namespace
}  // namespace velmoria
