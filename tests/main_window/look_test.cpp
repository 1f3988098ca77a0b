// The two looks: the button's two-state cycle, the sheet applied to the whole
// application, read afresh at every switch, and the empty sheet when a file can't be
// read.
#include "window_fixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velmoria {
namespace {

using testing::WindowTest;
using testing::write_file;

// The two sheets differ only in colour, so comparing the application's whole sheet with one of
// them tells which file was read last.
const QString LIGHT = "QLabel { color: #111; }";
const QString DARK = "QLabel { color: #eee; }";
// The button offers the look a click leads to, not the one in force: MOON goes with the light look
// and SUN with the dark one.
const QString MOON = "🌙 Modo noche";
const QString SUN = "☀️ Modo claro";

class LookTest : public WindowTest {
protected:
    // A false flag only skips the write; it doesn't remove a file that is already there.
    void write_sheets(bool light, bool dark) {
        if (light) {
            write_file(LIGHT_STYLE_FILE, LIGHT.toStdString());
        }
        if (dark) {
            write_file(DARK_STYLE_FILE, DARK.toStdString());
        }
    }
};

TEST_F(LookTest, StartsLightAndEachClickSwitchesTheLook) {
    write_sheets(true, true);
    // The sheets must be on disk before the window is made, because it applies the light look
    // while starting.
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.current_theme, "light");
    EXPECT_EQ(w.theme_button->text(), MOON);
    EXPECT_EQ(qApp->styleSheet(), LIGHT);

    // The third click repeats the first, which shows that going back to light leaves the cycle
    // ready to start over.
    const std::vector<std::tuple<QString, QString, QString>> cycle = {
        {"dark", SUN, DARK}, {"light", MOON, LIGHT}, {"dark", SUN, DARK}};
    for (const auto& [theme, text, sheet] : cycle) {
        w.theme_button->click();
        EXPECT_EQ(w.current_theme, theme);
        EXPECT_EQ(w.theme_button->text(), text);
        EXPECT_EQ(qApp->styleSheet(), sheet);
    }
}

TEST_F(LookTest, EverySwitchReadsTheFileAfresh) {
    write_sheets(true, true);
    VelmoraApp& w = make_window();
    // Replaced after the window is made but before the first switch to dark, so a sheet loaded
    // ahead at the start would fail here.
    write_file(DARK_STYLE_FILE, "QPushButton { color: red; }");
    w.toggle_theme();
    EXPECT_EQ(qApp->styleSheet(), "QPushButton { color: red; }");
    // The light file has already been read once, at the start; a copy kept from that reading would
    // still hold LIGHT.
    write_file(LIGHT_STYLE_FILE, "QPushButton { color: blue; }");
    w.toggle_theme();
    EXPECT_EQ(qApp->styleSheet(), "QPushButton { color: blue; }");
}

TEST_F(LookTest, MissingDarkSheetLeavesQtsDefaultLookButStillSwitches) {
    write_sheets(true, false);
    VelmoraApp& w = make_window();
    w.toggle_theme();
    EXPECT_EQ(w.theme_button->text(), SUN);
    // LIGHT was in force until the switch, so this also shows that the old sheet is cleared, not
    // left behind.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    w.toggle_theme();
    EXPECT_EQ(qApp->styleSheet(), LIGHT);
}

TEST_F(LookTest, MissingPairGivesQtsDefaultLookAtStartAndAfterEverySwitch) {
    write_sheets(false, false);
    VelmoraApp& w = make_window();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    for (const QString& text : {SUN, MOON}) {
        w.toggle_theme();
        EXPECT_EQ(w.theme_button->text(), text);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }
}

TEST_F(LookTest, SheetThatIsNotUtf8CountsAsMissing) {
    write_sheets(true, false);
    // The byte FF can't occur in UTF-8. The text around it is valid, so an empty result means the
    // whole sheet is refused, not just that byte replaced.
    write_file(DARK_STYLE_FILE, "QLabel { color: \xFF; }");
    VelmoraApp& w = make_window();
    w.toggle_theme();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(LookTest, AnyOtherThemeValueSwitchesToLight) {
    write_sheets(true, true);
    VelmoraApp& w = make_window();
    w.current_theme = "sepia";
    w.apply_theme();
    EXPECT_EQ(w.theme_button->text(), MOON);
    EXPECT_EQ(qApp->styleSheet(), LIGHT);
    // Set again so that the toggle starts from an unknown value, whatever apply_theme left in the
    // field.
    w.current_theme = "sepia";
    w.toggle_theme();
    EXPECT_EQ(w.current_theme, "light");
}

TEST_F(LookTest, TypeLabelsFollowTheLook) {
    write_file(LIGHT_STYLE_FILE, R"(QLabel[class="type-fire"] { color: rgb(10, 0, 0); })");
    write_file(DARK_STYLE_FILE, R"(QLabel[class="type-fire"] { color: rgb(20, 0, 0); })");
    VelmoraApp& w = make_window();
    PokemonInfo record;
    record.name = "Charmander";
    record.types = {"fire"};
    w.display_pokemon_info(record);
    auto* chip = qobject_cast<QLabel*>(w.pokemon_types_layout->itemAt(0)->widget());
    // Qt works out a widget's style lazily; polishing it now brings the sheet's colour into the
    // palette before it is read. The same chip is read after the switch, so the page need not be
    // built again.
    chip->ensurePolished();
    EXPECT_EQ(chip->palette().color(QPalette::WindowText), QColor(10, 0, 0));
    w.toggle_theme();
    chip->ensurePolished();
    EXPECT_EQ(chip->palette().color(QPalette::WindowText), QColor(20, 0, 0));
}

}  // namespace
}  // namespace velmoria
