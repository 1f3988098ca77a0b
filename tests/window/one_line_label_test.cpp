// The one-line label answers the same size hints as Qt's own label for the same plain or
// rich text, font and sheet, and follows every change of its text and shape.
#include "window/page_widgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

namespace velmoria {
namespace {

// An empty sheet means that the application has no style sheet. With AutoText Qt itself decides
// whether the text is rich, so "<b>" is taken as markup unless a case asks for plain text.
struct HintCase {
    const char* name;
    QString sheet;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// GoogleTest uses this operator to print the parameter of a failed case; without it the message
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const HintCase& c) {
    return out << c.name;
}

class OneLineLabelTest : public ::testing::TestWithParam<HintCase> {
protected:
    // The sheet belongs to the whole application and outlives the page, so it is removed before
    // the next test.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Both labels side by side in one shown page, with the same object name.
    std::pair<QLabel*, OneLineLabel*> pair_in(QWidget& page, const QString& text,
                                              Qt::TextFormat format = Qt::AutoText) {
        // The layout makes the page the parent of both labels. They are deleted with it, so the
        // returned pointers must not be used after the page is gone.
        auto* layout = new QVBoxLayout(&page);
        auto* reference = new QLabel;
        auto* label = new OneLineLabel;
        // The cast gives both entries the same type, which a braced list in a range loop needs.
        for (QLabel* l : {reference, static_cast<QLabel*>(label)}) {
            l->setTextFormat(format);
            l->setText(text);
        }
        // The shared name lets the "#InfoLabel" rule of the sheet match both labels; otherwise
        // they would differ in font and padding.
        reference->setObjectName(QStringLiteral("InfoLabel"));
        label->setObjectName(QStringLiteral("InfoLabel"));
        layout->addWidget(reference);
        layout->addWidget(label);
        page.show();
        return {reference, label};
    }
};

// The padding adds 7 + 1 = 8 pixels to the width and 2 + 3 = 5 to the height. As these differ, a
// hint that mixed up the two directions would not match.
const QString LOOK = "QLabel#InfoLabel { font-size: 16pt; padding: 2px 7px 3px 1px; }";

TEST_P(OneLineLabelTest, AnswersQtsOwnSizeHints) {
    const HintCase& c = GetParam();
    qApp->setStyleSheet(c.sheet);
    QWidget page;
    auto [reference, label] = pair_in(page, c.text, c.format);
    EXPECT_EQ(label->sizeHint(), reference->sizeHint());
    EXPECT_EQ(label->minimumSizeHint(), reference->minimumSizeHint());
    // After both were painted at their laid-out widths.
    page.resize(page.sizeHint() + QSize(200, 40));
    // grab() draws the page even if nothing else has painted it yet. The hints are then compared
    // again, as they must not change with the width a label was given.
    page.grab();
    EXPECT_EQ(label->sizeHint(), reference->sizeHint());
    EXPECT_EQ(label->minimumSizeHint(), reference->minimumSizeHint());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneLineLabelTest,
    ::testing::Values(
        HintCase{"capture_line", {}, "<b>Route 1 Area</b>: Blue, Firered, Leafgreen, Red"},
        HintCase{"empty_versions", {}, "<b>Unknown</b>: "},
        HintCase{"line_breaks_in_rich_text", {}, "<b>Cave</b><br>Red\u2028Blue"},
        HintCase{"line_break_in_plain_text", {}, "Cave\nRed"},
        HintCase{"name_line_in_look", LOOK, "Pokémon: <strong>pikachu</strong> (#25)"},
        HintCase{"escaped_markup", LOOK, "<b>&lt;i&gt;cave&lt;/i&gt; &amp; lake</b>: Red"},
        HintCase{"emoji_and_right_to_left", {}, "<b>🌙 שלום</b>: Ruby, Sapphire"},
        HintCase{"plain_text", LOOK, "Pokémon:"},
        HintCase{"plain_with_tab_and_ampersand", {}, "Atq.\tEsp & Def"},
        HintCase{"plain_arrow", {}, "➡"},
        HintCase{"plain_format_markup", {}, "<b>Growl</b>", Qt::PlainText}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The steps build on each other: both labels keep all earlier changes, so the hints are also
// compared for combinations, such as a frame together with margins and a larger font.
TEST_F(OneLineLabelTest, HintsFollowEachChangeOfTextAndShape) {
    QWidget page;
    auto [reference, label] = pair_in(page, "<b>Cave</b>: Red");
    // Each step changes one thing on both labels, in turn.
    const std::vector<std::pair<const char*, std::function<void(QLabel*)>>> steps = {
        {"longer text", [](QLabel* l) { l->setText("<b>Cave of many rooms</b>: Red, Blue"); }},
        {"a minimum width, and a longer text",
         [](QLabel* l) {
             l->setMinimumWidth(300);
             l->setText("<b>Cave of very many rooms</b>: Red, Blue");
         }},
        {"larger font",
         [](QLabel* l) {
             QFont font = l->font();
             font.setPointSize(font.pointSize() * 2);
             l->setFont(font);
         }},
        {"contents margins", [](QLabel* l) { l->setContentsMargins(3, 4, 5, 6); }},
        {"margin", [](QLabel* l) { l->setMargin(2); }},
        {"frame, so an indent", [](QLabel* l) { l->setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"aligned at the bottom", [](QLabel* l) { l->setAlignment(Qt::AlignBottom); }},
        {"shown as plain text", [](QLabel* l) { l->setTextFormat(Qt::PlainText); }},
        {"indent set", [](QLabel* l) { l->setIndent(9); }},
        {"right to left",
         [](QLabel* l) {
             l->setLayoutDirection(Qt::RightToLeft);
             l->setText("<b>מערה</b>: Red");
         }},
        {"centred", [](QLabel* l) { l->setAlignment(Qt::AlignCenter); }},
        {"sheet of the look", [](QLabel*) { qApp->setStyleSheet(LOOK); }},
        {"no minimum width, plain text",
         [](QLabel* l) {
             l->setMinimumWidth(0);
             l->setText("Pokémon:");
         }},
        {"wrapped", [](QLabel* l) {
             l->setWordWrap(true);
             l->setText("<b>Cave</b>: Red, Blue, Yellow, Gold, Silver, Crystal, Ruby");
         }}};
    // The last size is kept so that each step can prove it had an effect. Equal hints would mean
    // little if the change had left both labels as they were.
    QSize previous = label->sizeHint();
    for (const auto& [step, change] : steps) {
        SCOPED_TRACE(step);
        change(reference);
        change(label);
        EXPECT_EQ(label->sizeHint(), reference->sizeHint());
        EXPECT_EQ(label->minimumSizeHint(), reference->minimumSizeHint());
        EXPECT_NE(label->sizeHint(), previous) << "the step changes nothing to test";
        previous = label->sizeHint();
    }
    // The last step turned word wrap on, so the height now depends on the width. At 60 pixels the
    // long text has to break into several lines, the same ones in both labels.
    EXPECT_EQ(label->heightForWidth(60), reference->heightForWidth(60));
}

}  // namespace
}  // namespace velmoria
