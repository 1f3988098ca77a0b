// The two looks: the button's two-state cycle, the sheet applied to the whole
// application, read afresh at every switch, and the empty sheet when a file can't be
// read.
#include "shell/resources.h"
#include "window_fixture.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace velmoria {
namespace {

using testing::WindowTest;
using testing::write_file;

// LIGHT and DARK differ only in their colour, and the tests compare the whole string in
// qApp->styleSheet(), so a match tells which of the two files was applied last.
const QString LIGHT = "QLabel { color: #111; }";
const QString DARK = "QLabel { color: #eee; }";
// The button names the look that a click leads to, not the one on show: it reads "Modo noche"
// while current_theme() is "light" and "Modo claro" while it is "dark".
const QString MOON = "Modo noche";
const QString SUN = "Modo claro";
const QString EMOJI_FONT = "Noto Color Emoji";

class LookTest : public WindowTest {
protected:
    // A false flag only skips the write; it doesn't remove a file that is already there. Call it
    // before make_window(), because the light sheet is applied as the window starts.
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
    VelmoraApp& w = make_window();
    EXPECT_EQ(w.current_theme(), "light");
    EXPECT_EQ(parts(w).theme_button->text(), MOON);
    EXPECT_EQ(qApp->styleSheet(), LIGHT);

    // Three clicks rather than two: the third shows that dark can be reached again after the
    // return to light, so the button goes round and doesn't stop after one trip.
    const std::vector<std::tuple<QString, QString, QString>> cycle = {
        {"dark", SUN, DARK}, {"light", MOON, LIGHT}, {"dark", SUN, DARK}};
    for (const auto& [theme, text, sheet] : cycle) {
        parts(w).theme_button->click();
        EXPECT_EQ(w.current_theme(), theme);
        EXPECT_EQ(parts(w).theme_button->text(), text);
        EXPECT_EQ(qApp->styleSheet(), sheet);
    }
}

// Both files are rewritten once the window exists. A sheet kept in memory from the start would
// still hold the "#eee" or "#111" text and fail the comparison.
TEST_F(LookTest, EverySwitchReadsTheFileAfresh) {
    write_sheets(true, true);
    VelmoraApp& w = make_window();
    write_file(DARK_STYLE_FILE, "QPushButton { color: red; }");
    w.toggle_theme();
    EXPECT_EQ(qApp->styleSheet(), "QPushButton { color: red; }");
    write_file(LIGHT_STYLE_FILE, "QPushButton { color: blue; }");
    w.toggle_theme();
    EXPECT_EQ(qApp->styleSheet(), "QPushButton { color: blue; }");
}

// The light sheet is in force before the switch, so an empty sheet afterwards shows that a failed
// read clears the old look instead of leaving it on under the dark button text.
TEST_F(LookTest, MissingDarkSheetLeavesQtsDefaultLookButStillSwitches) {
    write_sheets(true, false);
    VelmoraApp& w = make_window();
    w.toggle_theme();
    EXPECT_EQ(parts(w).theme_button->text(), SUN);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    w.toggle_theme();
    EXPECT_EQ(qApp->styleSheet(), LIGHT);
}

TEST_F(LookTest, MissingPairGivesQtsDefaultLookAtStartAndAfterEverySwitch) {
    write_sheets(false, false);
    VelmoraApp& w = make_window();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // The window starts light with MOON on the button, so the first switch gives SUN. The texts
    // keep alternating although the sheet is empty each time.
    for (const QString& text : {SUN, MOON, SUN}) {
        w.toggle_theme();
        EXPECT_EQ(parts(w).theme_button->text(), text);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }
}

TEST_F(LookTest, SheetThatIsNotUtf8CountsAsMissing) {
    write_sheets(true, false);
    // The byte 0xFF can't occur in valid UTF-8. The light sheet is valid, so the empty result
    // after the switch comes from the dark file alone. The semicolon also ends the hex escape,
    // which would otherwise take in any hex digits that followed.
    write_file(DARK_STYLE_FILE, "QLabel { color: \xFF; }");
    VelmoraApp& w = make_window();
    w.toggle_theme();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// One role's colour in a look's palette file.
QColor palette_colour(const std::string& look, const QString& role) {
    QFile file(
        QStringLiteral(VELMORIA_SOURCE_DIR "/styles/%1.palette").arg(QString::fromStdString(look)));
    // EXPECT lets the function go on after a failed open. A file that isn't open counts as at its
    // end, so the loop is skipped and the missing role is reported too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!file.atEnd()) {
        // Splitting on spaces leaves the line break on the last word: a line "text  #111" gives
        // "text" and "#111" plus a newline, which trimmed() takes off before QColor parses it.
        // Lines that don't have exactly two words are passed over.
        const QStringList words = QString::fromUtf8(file.readLine()).split(' ', Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == role) {
            return QColor(words[1].trimmed());
        }
    }
    ADD_FAILURE() << "no role " << role.toStdString() << " in " << look;
    // An invalid colour, since a function that returns a value can't use ASSERT to stop the test.
    return {};
}

TEST_F(LookTest, ShippedSheetsAreMadeFromTheTemplateAndItsPalettes) {
    // The paths must change before make_window(), which already applies the light sheet.
    LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    VelmoraApp& w = make_window();
    for (const std::string look : {"light", "dark"}) {
        // The window starts light, so the first pass switches nothing and the second switches
        // once.
        if (w.current_theme() != QString::fromStdString(look)) {
            w.toggle_theme();
        }
        // A sheet Qt can't parse is dropped whole: every colour would be Qt's own.
        const std::vector<std::pair<QWidget*, QString>> widgets = {
            {parts(w).pokemon_sprite_label, "text"},
            {parts(w).pokemon_name_label, "heading_text"},
            {parts(w).stats.title, "section_text"},
            {parts(w).capture.title, "capture_text"}};
        for (const auto& [widget, role] : widgets) {
            // Qt puts a sheet's colours into a widget's palette when it polishes the widget, which
            // may otherwise wait until it is shown. Reading the palette without this could give
            // the colour from before.
            widget->ensurePolished();
            EXPECT_EQ(widget->palette().color(QPalette::WindowText), palette_colour(look, role))
                << look << " " << role.toStdString();
        }
        // The status line's note, and a message box's buttons, which are quieter than
        // the window's own (white on the accent colour).
        parts(w).offline_note->ensurePolished();
        EXPECT_EQ(parts(w).offline_note->palette().color(QPalette::WindowText),
                  palette_colour(look, "status_note"))
            << look;
        // The box is never run, so it and its buttons are polished by hand. It lives for one pass
        // only and is built under the look being checked.
        QMessageBox box(QMessageBox::Question, "Velmoria", "?", QMessageBox::Yes | QMessageBox::No,
                        &w);
        box.ensurePolished();
        for (QAbstractButton* button : box.buttons()) {
            button->ensurePolished();
            EXPECT_EQ(button->palette().color(QPalette::ButtonText), palette_colour(look, "text"))
                << look << " " << button->text().toStdString();
        }
    }
}

// The moon and the sun are pictures beside the words, drawn without the colour emoji
// font; a screen reader reads the words alone.
TEST_F(LookTest, TheMoonAndTheSunArePicturesBesideTheWords) {
    LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    qApp->setStyleSheet(load_stylesheet(LIGHT_STYLE_FILE));
    VelmoraApp& w = make_window();
    QPushButton* button = parts(w).theme_button;
    std::map<QString, QImage> pictures;
    // SUN comes first because the first switch leaves the light look; the second brings MOON back.
    for (const QString& text : {SUN, MOON}) {
        w.toggle_theme();
        // ASSERT, because after a wrong text the picture would be stored under the wrong key.
        ASSERT_EQ(button->text(), text);
        EXPECT_EQ(button->accessibleName(), text);
        EXPECT_FALSE(button->font().families().contains(EMOJI_FONT));
        // The sheet's size and weight for the button hold.
        EXPECT_EQ(button->font().pointSize(), 10);
        EXPECT_EQ(button->font().weight(), QFont::DemiBold);
        // A button without an icon gives a null pixmap, which the next check catches before any
        // pixel is read.
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull()) << text.toStdString();
        // Drawn in colour (the emoji's yellow), on a clear ground.
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << text.toStdString();
        int yellow = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                // Counts opaque pixels whose red exceeds blue by more than 100: (255, 200, 50)
                // counts, since 255 > 150, while a grey (200, 200, 200) doesn't, since 200 < 300.
                // A picture drawn in one grey or black tone therefore scores zero.
                yellow += colour.alpha() == 255 && colour.red() > colour.blue() + 100 ? 1 : 0;
            }
        }
        // More than one full row's worth of pixels, so a few stray ones at an edge aren't enough.
        EXPECT_GT(yellow, picture.width()) << text.toStdString();
        pictures[text] = picture;
    }
    // Images compare by content. One picture used for both looks would pass every check in the
    // loop.
    EXPECT_NE(pictures[SUN], pictures[MOON]);
}

TEST_F(LookTest, TypeLabelsFollowTheLook) {
    write_file(LIGHT_STYLE_FILE, R"(QLabel[class="type-fire"] { color: rgb(10, 0, 0); })");
    write_file(DARK_STYLE_FILE, R"(QLabel[class="type-fire"] { color: rgb(20, 0, 0); })");
    PokemonInfo record;
    record.name = "Charmander";
    record.types = {"fire"};
    VelmoraApp& w = window_showing(record);
    // The record has a single type, so the first shown widget is its chip. The same pointer is
    // read again after the switch, so the chip has to be restyled in place.
    auto* chip = qobject_cast<QLabel*>(shown_widgets(parts(w).pokemon_types_widget).at(0));
    chip->ensurePolished();
    EXPECT_EQ(chip->palette().color(QPalette::WindowText), QColor(10, 0, 0));
    w.toggle_theme();
    chip->ensurePolished();
    EXPECT_EQ(chip->palette().color(QPalette::WindowText), QColor(20, 0, 0));
}

}  // namespace
}  // namespace velmoria
