// The two looks: the button's two-state cycle, the sheet applied to the whole
// application, read afresh at every switch, and the empty sheet when a file can't be
// read.
#include "shell/resources.h"
#include "window_fixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

namespace velmoria {
namespace {

using testing::WindowTest;
using testing::write_file;

const QString LIGHT = "QLabel { color: #111; }";
const QString DARK = "QLabel { color: #eee; }";
const QString MOON = "🌙 Modo noche";
const QString SUN = "☀️ Modo claro";
const QString EMOJI_FONT = "Noto Color Emoji";

class LookTest : public WindowTest {
protected:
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

    const std::vector<std::tuple<QString, QString, QString>> cycle = {
        {"dark", SUN, DARK}, {"light", MOON, LIGHT}, {"dark", SUN, DARK}};
    for (const auto& [theme, text, sheet] : cycle) {
        parts(w).theme_button->click();
        EXPECT_EQ(w.current_theme(), theme);
        EXPECT_EQ(parts(w).theme_button->text(), text);
        EXPECT_EQ(qApp->styleSheet(), sheet);
    }
}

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
    for (const QString& text : {SUN, MOON, SUN}) {
        w.toggle_theme();
        EXPECT_EQ(parts(w).theme_button->text(), text);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }
}

TEST_F(LookTest, SheetThatIsNotUtf8CountsAsMissing) {
    write_sheets(true, false);
    write_file(DARK_STYLE_FILE, "QLabel { color: \xFF; }");
    VelmoraApp& w = make_window();
    w.toggle_theme();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// One role's colour in a look's palette file.
QColor palette_colour(const std::string& look, const QString& role) {
    QFile file(
        QStringLiteral(VELMORIA_SOURCE_DIR "/styles/%1.palette").arg(QString::fromStdString(look)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!file.atEnd()) {
        const QStringList words = QString::fromUtf8(file.readLine()).split(' ', Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == role) {
            return QColor(words[1].trimmed());
        }
    }
    ADD_FAILURE() << "no role " << role.toStdString() << " in " << look;
    return {};
}

TEST_F(LookTest, ShippedSheetsAreMadeFromTheTemplateAndItsPalettes) {
    LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    VelmoraApp& w = make_window();
    for (const std::string look : {"light", "dark"}) {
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

// The font families that draw `length` characters of the button's text from `from`.
QStringList drawing_families(const QPushButton& button, int from, int length) {
    QTextLayout layout(button.text(), button.font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
        families << run.rawFont().familyName();
    }
    return families;
}

TEST_F(LookTest, BothEmojiDrawInColourAndTheWordsKeepTheirSpacing) {
    if (!QFontDatabase::families().contains(EMOJI_FONT)) {
        GTEST_SKIP() << "no colour emoji font here (Debian fonts-noto-color-emoji)";
    }
    // The shipped sheets, which set the button's font size and weight, applied as at start.
    LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    qApp->setStyleSheet(load_stylesheet(LIGHT_STYLE_FILE));
    VelmoraApp& w = make_window();
    QFont text_font = parts(w).theme_button->font();
    text_font.setFamilies(text_font.families().mid(1));
    text_font.setWordSpacing(0);
    for (const QString& text : {SUN, MOON, SUN}) {
        w.toggle_theme();
        ASSERT_EQ(parts(w).theme_button->text(), text);
        // The sheet's size and weight for the button still hold.
        EXPECT_EQ(parts(w).theme_button->font().pointSize(), 10);
        EXPECT_EQ(parts(w).theme_button->font().weight(), QFont::DemiBold);
        // The emoji's own character: "☀️" is U+2600 and a variation selector, "🌙" one
        // character of two UTF-16 units.
        const int emoji = text.front().isHighSurrogate() ? 2 : 1;
        EXPECT_EQ(drawing_families(*parts(w).theme_button, 0, emoji), QStringList({EMOJI_FONT}))
            << text.toStdString();
        const int words = static_cast<int>(text.indexOf(QStringLiteral("Modo")));
        EXPECT_FALSE(drawing_families(*parts(w).theme_button, words, 4).contains(EMOJI_FONT))
            << text.toStdString();
        const QString rest = text.mid(words);
        EXPECT_NEAR(QFontMetricsF(parts(w).theme_button->font()).horizontalAdvance(rest),
                    QFontMetricsF(text_font).horizontalAdvance(rest), 1.0)
            << text.toStdString();
    }
}

TEST_F(LookTest, TypeLabelsFollowTheLook) {
    write_file(LIGHT_STYLE_FILE, R"(QLabel[class="type-fire"] { color: rgb(10, 0, 0); })");
    write_file(DARK_STYLE_FILE, R"(QLabel[class="type-fire"] { color: rgb(20, 0, 0); })");
    PokemonInfo record;
    record.name = "Charmander";
    record.types = {"fire"};
    VelmoraApp& w = window_showing(record);
    auto* chip = qobject_cast<QLabel*>(shown_widgets(parts(w).pokemon_types_widget).at(0));
    chip->ensurePolished();
    EXPECT_EQ(chip->palette().color(QPalette::WindowText), QColor(10, 0, 0));
    w.toggle_theme();
    chip->ensurePolished();
    EXPECT_EQ(chip->palette().color(QPalette::WindowText), QColor(20, 0, 0));
}

}  // namespace
}  // namespace velmoria
