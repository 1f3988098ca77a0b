// The head picture from the best source that decodes, scaled once to its box at the
// screen's pixel ratio; the stage pictures from the artwork of their species number;
// the "Variocolor" switch; and the cry button where there is no sound device.
#include "page/pictures.h"
#include "net/request.h"
#include "service_fixture.h"
#include "window/cry_button.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace velmoria {
namespace {

using testing::answer_json;
using testing::FakeServer;
using testing::Reply;
using testing::WindowTest;

const std::string ARTWORK = "/art/1.png";
const std::string HOME = "/home/1.png";
const std::string SPRITE = "/sprite/1.png";
const std::string SHINY_ARTWORK = "/art/shiny/1.png";
const std::string SHINY_SPRITE = "/sprite/shiny/1.png";
const std::string CRY = "/cries/1.ogg";

// Each source its own colour, so that the picture shown tells where it came from.
void answer_picture(FakeServer& server, const std::string& path, QColor colour, int side = 96) {
    server.answer(
        path, Reply{.body = testing::png_bytes(side, side, colour), .content_type = "image/png"});
}

QColor colour_of(const QLabel* label) {
    return label->pixmap().toImage().pixelColor(label->pixmap().width() / 2,
                                                label->pixmap().height() / 2);
}

// Bulbasaur's answer with every picture source and a cry; `shiny` false leaves out the
// shiny sources.
json pictured_record(FakeServer& server, bool shiny) {
    json record = testing::plain_pokemon_answer(server, "bulbasaur", 1, {"grass"},
                                                "api/v2/pokemon-species/1/");
    record["sprites"] = {
        {"front_default", server.url(SPRITE.substr(1))},
        {"front_shiny", shiny ? json(server.url(SHINY_SPRITE.substr(1))) : json()},
        {"other",
         {{"official-artwork",
           {{"front_default", server.url(ARTWORK.substr(1))},
            {"front_shiny", shiny ? json(server.url(SHINY_ARTWORK.substr(1))) : json()}}},
          {"home", {{"front_default", server.url(HOME.substr(1))}, {"front_shiny", nullptr}}}}}};
    record["cries"] = {{"latest", server.url(CRY.substr(1))}, {"legacy", nullptr}};
    return record;
}

// That Bulbasaur, with a single-stage chain, every picture but the shiny HOME render and
// the shiny stage sprite, and no cry file.
void serve_pictured_bulbasaur(FakeServer& server, bool shiny = true) {
    answer_json(server, "/api/v2/pokemon/bulbasaur/", pictured_record(server, shiny));
    answer_json(server, "/api/v2/pokemon-species/1/",
                {{"flavor_text_entries", json::array()},
                 {"evolution_chain", {{"url", server.url("api/v2/evolution-chain/1/")}}}});
    answer_json(server, "/api/v2/evolution-chain/1/",
                {{"chain", testing::chain_node(server, "bulbasaur", 1, json::array())}});
    answer_json(server, "/api/v2/pokemon/1/encounters", json::array());
    answer_picture(server, ARTWORK, Qt::red, 475);
    answer_picture(server, HOME, Qt::green, 512);
    answer_picture(server, SPRITE, Qt::blue);
    answer_picture(server, SHINY_ARTWORK, Qt::yellow, 475);
    answer_picture(server, testing::stage_picture_path(1), Qt::red, 475);
    answer_picture(server, testing::stage_picture_path(1, true), Qt::yellow, 475);
}

class PictureTest : public WindowTest {
protected:
    VelmoraApp& search_bulbasaur() {
        VelmoraApp& w = window_ ? *window_ : make_window();
        parts(w).search_input->setText(QStringLiteral("bulbasaur"));
        server().reset_requests();
        w.search_pokemon();
        EXPECT_TRUE(testing::settle_page(w));
        return w;
    }

    QLabel* stage_picture(VelmoraApp& w) {
        return parts(w).evolution.body->findChildren<QLabel*>().at(0);
    }

    QPushButton* shiny_switch(VelmoraApp& w) {
        return w.findChild<QPushButton*>(QStringLiteral("ShinySwitch"));
    }

    bool requested(const std::string& path) {
        const std::vector<std::string> targets = server().request_targets();
        return std::find(targets.begin(), targets.end(), path) != targets.end();
    }

    void TearDown() override {
        // The switch is the window's: each test starts with a window of its own.
        EXPECT_EQ(pending_requests(), 0u);
        WindowTest::TearDown();
    }
};

// A source that fails, is no picture or is too large gives way to the next, which is
// asked for only then; the picture is scaled to the 200-pixel box from whichever it is.
TEST_F(PictureTest, HeadShowsTheFirstSourceThatDecodes) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, Reply>> faults;
        QColor shown;  // invalid: the placeholder
        std::vector<std::string> asked;
    };
    const Reply not_found{.status = 404, .body = "<h1>Not Found</h1>", .content_type = "text/html"};
    const Reply no_picture{.body = "GIF89a, or not", .content_type = "image/gif"};
    const Reply too_large{.body = testing::png_bytes(MAX_PICTURE_SIDE + 1, 1),
                          .content_type = "image/png"};
    const std::vector<Case> cases = {
        {"Artwork", {}, Qt::red, {ARTWORK}},
        {"ArtworkMissing", {{ARTWORK, not_found}}, Qt::green, {ARTWORK, HOME}},
        {"ArtworkNoPicture", {{ARTWORK, no_picture}}, Qt::green, {ARTWORK, HOME}},
        {"ArtworkTooLarge", {{ARTWORK, too_large}}, Qt::green, {ARTWORK, HOME}},
        {"OnlyTheSprite",
         {{ARTWORK, not_found}, {HOME, no_picture}},
         Qt::blue,
         {ARTWORK, HOME, SPRITE}},
        {"None",
         {{ARTWORK, not_found}, {HOME, too_large}, {SPRITE, not_found}},
         QColor(),
         {ARTWORK, HOME, SPRITE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        serve_pictured_bulbasaur(server());
        for (const auto& [path, reply] : c.faults) {
            server().answer(path, reply);
        }
        CACHE.clear();
        VelmoraApp& w = search_bulbasaur();
        const QLabel* picture = parts(w).pokemon_sprite_label;
        if (c.shown.isValid()) {
            EXPECT_EQ(picture->pixmap().size(), QSize(200, 200));
            EXPECT_EQ(colour_of(picture), c.shown);
        } else {
            EXPECT_TRUE(picture->pixmap().isNull());
            EXPECT_EQ(picture->text(), "No img");
        }
        std::vector<std::string> asked;
        for (const std::string& path : server().request_targets()) {
            if (path == ARTWORK || path == HOME || path == SPRITE) {
                asked.push_back(path);
            }
        }
        EXPECT_EQ(asked, c.asked);
    }
}

// On a screen of twice the pixels, the box is filled from the artwork's own pixels: a
// 400 × 400 picture drawn at ratio 2, 200 logical pixels wide, not a 96-pixel sprite
// blown up.
TEST_F(PictureTest, PicturesAreScaledOnceToTheirBoxAtThePixelRatio) {
    serve_pictured_bulbasaur(server());
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        const std::optional<QPixmap> head =
            testing::loaded_picture({server().url(ARTWORK.substr(1))}, HEAD_PICTURE_BOX, ratio);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->size(), HEAD_PICTURE_BOX * ratio) << ratio;
        EXPECT_EQ(head->deviceIndependentSize().toSize(), HEAD_PICTURE_BOX) << ratio;
        const std::optional<QPixmap> stage = testing::loaded_picture(
            {server().url(testing::stage_picture_path(1).substr(1))}, STAGE_PICTURE_BOX, ratio);
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->deviceIndependentSize().toSize(), STAGE_PICTURE_BOX) << ratio;
    }
    // Decoded once: the same address and box give the same picture again.
    const QPixmap first = fetch_picture(server().url(ARTWORK.substr(1)), 3, QSize(400, 400), 2.0);
    EXPECT_EQ(fetch_picture(server().url(ARTWORK.substr(1)), 3, QSize(400, 400), 2.0).cacheKey(),
              first.cacheKey());
}

// The switch swaps the head and the stages to their shiny sources at once, says which
// is shown, and stays on for the next search; off, the plain ones come back.
TEST_F(PictureTest, VariocolorSwitchesTheHeadAndTheStages) {
    serve_pictured_bulbasaur(server());
    VelmoraApp& w = search_bulbasaur();
    QPushButton* toggle = shiny_switch(w);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(colour_of(parts(w).pokemon_sprite_label), Qt::red);
    EXPECT_EQ(parts(w).pokemon_sprite_label->accessibleName(), "Imagen de Bulbasaur");
    EXPECT_EQ(toggle->accessibleName(), "Variocolor: se muestra la imagen normal");

    server().reset_requests();
    toggle->click();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_TRUE(w.shiny());
    EXPECT_EQ(colour_of(parts(w).pokemon_sprite_label), Qt::yellow);
    EXPECT_EQ(colour_of(stage_picture(w)), Qt::yellow);
    EXPECT_EQ(parts(w).pokemon_sprite_label->accessibleName(), "Imagen variocolor de Bulbasaur");
    EXPECT_EQ(toggle->accessibleName(), "Variocolor: se muestra la imagen variocolor");
    // Both asked for at once, in either order.
    std::vector<std::string> asked = server().request_targets();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked,
              (std::vector<std::string>{testing::stage_picture_path(1, true), SHINY_ARTWORK}));

    // Remembered: the next search asks for the shiny sources from the start.
    CACHE.clear();
    search_bulbasaur();
    EXPECT_TRUE(shiny_switch(w)->isChecked());
    EXPECT_EQ(colour_of(parts(w).pokemon_sprite_label), Qt::yellow);
    EXPECT_TRUE(requested(SHINY_ARTWORK));
    EXPECT_FALSE(requested(ARTWORK));
    EXPECT_FALSE(requested(testing::stage_picture_path(1)));

    shiny_switch(w)->click();
    ASSERT_TRUE(testing::settle_page(w));
    EXPECT_EQ(colour_of(parts(w).pokemon_sprite_label), Qt::red);
    EXPECT_EQ(colour_of(stage_picture(w)), Qt::red);
}

// Without any shiny picture (pikachu-starter's artwork has none) the switch says so and
// is off; switched on before, the head keeps its plain picture and says that.
TEST_F(PictureTest, SwitchSaysWhenThereIsNoShinyPicture) {
    serve_pictured_bulbasaur(server(), false);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        window_.reset();
        VelmoraApp& w = make_window();
        w.show_shiny(on);
        search_bulbasaur();
        QPushButton* toggle = shiny_switch(w);
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_EQ(toggle->toolTip(), "Este Pokémon no tiene imagen variocolor.");
        EXPECT_EQ(toggle->accessibleName(),
                  "Variocolor: no hay imagen variocolor; se muestra la normal");
        EXPECT_EQ(colour_of(parts(w).pokemon_sprite_label), Qt::red);
        EXPECT_EQ(parts(w).pokemon_sprite_label->accessibleName(), "Imagen de Bulbasaur");
    }
}

// The tests run without a sound device (their PULSE_SERVER leads nowhere). The devices
// are asked for at the press, not with the page: the button with a cry is on until then,
// and the press turns it off and says why, before anything is fetched; no box opens.
TEST_F(PictureTest, CryButtonWithoutASoundDeviceSaysWhy) {
    struct Case {
        json cries;
        bool on_before_press;
        QString tool_tip;
    };
    const std::vector<Case> cases = {
        {json(), false, "Este Pokémon no tiene grito."},
        {{{"latest", nullptr}, {"legacy", nullptr}}, false, "Este Pokémon no tiene grito."},
        {{{"latest", nullptr}, {"legacy", "http://127.0.0.1:1/cry.ogg"}},
         true,
         "No hay ningún dispositivo de sonido."},
    };
    testing::ModalAnswerer answerer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool_tip.toStdString());
        serve_pictured_bulbasaur(server());
        json record = pictured_record(server(), true);
        record["cries"] = c.cries;
        answer_json(server(), "/api/v2/pokemon/bulbasaur/", record);
        CACHE.clear();
        const int asks_before = sound_device_asks;
        VelmoraApp& w = search_bulbasaur();
        auto* cry = w.findChild<CryButton*>(QStringLiteral("CryButton"));
        ASSERT_NE(cry, nullptr);
        EXPECT_EQ(cry->text(), "▶ Grito");
        EXPECT_EQ(cry->accessibleName(), "Reproducir el grito de Bulbasaur");
        EXPECT_EQ(cry->isEnabled(), c.on_before_press);
        EXPECT_EQ(sound_device_asks, asks_before);
        QTest::keyClick(cry, Qt::Key_Space);
        EXPECT_FALSE(cry->isEnabled());
        EXPECT_EQ(cry->toolTip(), c.tool_tip);
        // Asked only by a press on a cry there is.
        EXPECT_EQ(sound_device_asks, asks_before + (c.on_before_press ? 1 : 0));
        EXPECT_FALSE(requested(CRY));
    }
    EXPECT_TRUE(answerer.boxes().empty());
}

}  // namespace
}  // namespace velmoria
