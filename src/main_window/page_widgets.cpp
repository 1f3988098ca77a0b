#include "page_widgets.h"

#include "http_client.h"
#include "text_rules.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

#include <charconv>

namespace velmoria {

QLabel* plain_label(const QString& text) {
    auto* label = new OneLineLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool OneLineLabel::takes_own_path() const {
    // A picture or movie leaves the text empty; a buddy makes "&" a mnemonic.
    return !text().isEmpty() && !wordWrap() && buddy() == nullptr;
}

OneLineLabel::Shape OneLineLabel::shape() const {
    return {text(),   font(),       textFormat(), contentsMargins(), margin(),
            indent(), frameWidth(), alignment(),  minimumSize()};
}

QSize OneLineLabel::text_size(const Shape& shape, int width_extra) const {
    const bool rich = shape.format == Qt::RichText ||
                      (shape.format == Qt::AutoText && Qt::mightBeRichText(shape.text));
    if (!rich) {
        // As Qt's label measures plain text: tabs expanded, centring left out, within
        // the 2000-pixel box it measures unwrapped text in.
        const int flags =
            static_cast<int>(shape.alignment & ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
            Qt::TextExpandTabs;
        const QMargins& margins = shape.contents_margins;
        const int width = 2000 - width_extra - margins.left() - margins.right();
        return fontMetrics().boundingRect(0, 0, width, 2000, flags, shape.text).size();
    }
    // The document as the label lays it out: its font, no document margin, lines broken
    // only where the text breaks them, at its natural width.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(shape.font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::ManualWrap);
    document.setDefaultTextOption(option);
    document.setHtml(shape.text);
    const QSizeF size = document.size();
    return {qCeil(size.width()), qCeil(size.height())};
}

QSize OneLineLabel::sizeHint() const {
    ensurePolished();
    if (!takes_own_path()) {
        return QLabel::sizeHint();
    }
    Shape current = shape();
    if (hint_shape_ == current) {
        return hint_;
    }
    // Qt's label adds its margin on every side and its indent beside the text; with a
    // frame and no indent set, the indent is the width of an "x", less the margins.
    int width_extra = 2 * current.margin;
    int height_extra = width_extra;
    const int indent_width =
        current.indent < 0 && current.frame_width > 0
            ? fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * current.margin
            : current.indent;
    if (indent_width > 0) {
        // Without a horizontal alignment the text sits at the left. Left and right count
        // alike, so the text's direction does not matter.
        const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, current.alignment);
        if (align & (Qt::AlignLeft | Qt::AlignRight)) {
            width_extra += indent_width;
        }
        if (align & (Qt::AlignTop | Qt::AlignBottom)) {
            height_extra += indent_width;
        }
    }
    const QSize text = text_size(current, width_extra);
    const QMargins& margins = current.contents_margins;
    hint_ = QSize(text.width() + width_extra + margins.left() + margins.right(),
                  text.height() + height_extra + margins.top() + margins.bottom())
                .expandedTo(current.minimum_size);
    hint_shape_ = std::move(current);
    return hint_;
}

QSize OneLineLabel::minimumSizeHint() const {
    // Without wrapping, the label's narrowest width is its whole line.
    ensurePolished();
    return takes_own_path() ? sizeHint() : QLabel::minimumSizeHint();
}

QLabel* type_chip(const std::string& type) {
    const QString shown = qs(capitalised(type));
    QLabel* chip = plain_label(shown);
    chip->setProperty("class", qs("type-" + type));
    chip->setAccessibleName(QStringLiteral("Tipo %1").arg(shown));
    return chip;
}

SideScroller::SideScroller(QWidget* content) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The scroll bar comes and goes with the width: the height follows it.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &QWidget::updateGeometry);
}

int SideScroller::fitting_height() const {
    const QScrollBar* bar = horizontalScrollBar();
    return widget()->sizeHint().height() + 2 * frameWidth() +
           (bar->maximum() > 0 ? bar->sizeHint().height() : 0);
}

QSize SideScroller::sizeHint() const {
    return {widget()->sizeHint().width() + 2 * frameWidth(), fitting_height()};
}

QSize SideScroller::minimumSizeHint() const {
    return {QScrollArea::minimumSizeHint().width(), fitting_height()};
}

QString plain_tool_tip(const QString& text) {
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QPixmap fetch_picture(const std::string& url, int timeout_seconds) {
    const HttpResponse response = http_get(url, timeout_seconds);
    QPixmap picture;
    picture.loadFromData(QByteArray::fromRawData(response.body.data(),
                                                 static_cast<qsizetype>(response.body.size())));
    return picture;
}

QFont with_colour_emoji(const QFont& font) {
    const QString emoji_family = QStringLiteral("Noto Color Emoji");
    QFont text = font;
    QStringList families = font.families();
    families.removeAll(emoji_family);
    text.setFamilies(families);
    text.setWordSpacing(0);
    QFont coloured = text;
    coloured.setFamilies(QStringList{emoji_family} + families);
    coloured.setWordSpacing(QFontMetricsF(text).horizontalAdvance(QLatin1Char(' ')) -
                            QFontMetricsF(coloured).horizontalAdvance(QLatin1Char(' ')));
    return coloured;
}

QString format_multiplier(double multiplier) {
    char digits[32];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), multiplier);
    QString text = QString::fromLatin1(digits, error == std::errc() ? end - digits : 0);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

}  // namespace velmoria
