#include "page_widgets.h"

#include "http_client.h"

#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

#include <charconv>

namespace velmoria {

QLabel* plain_label(const QString& text) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool OneLineLabel::takes_own_path() const {
    const bool rich = textFormat() == Qt::RichText ||
                      (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return rich && !wordWrap() && minimumWidth() == 0;
}

OneLineLabel::Shape OneLineLabel::shape() const {
    return {text(),   font(),       contentsMargins(), margin(),
            indent(), frameWidth(), alignment(),       layoutDirection()};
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
    // The document as the label lays it out: its font, no document margin, no wrapping,
    // at its natural width.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(current.font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(current.text);
    const QSizeF size = document.size();

    // Qt's label adds its margin on every side and its indent beside the text; with a
    // frame and no indent set, the indent is the width of an "x", less the margins.
    int width_extra = 2 * current.margin;
    int height_extra = width_extra;
    const int indent_width =
        current.indent < 0 && current.frame_width > 0
            ? fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * current.margin
            : current.indent;
    if (indent_width > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(current.direction, current.alignment);
        if (align & (Qt::AlignLeft | Qt::AlignRight)) {
            width_extra += indent_width;
        }
        if (align & (Qt::AlignTop | Qt::AlignBottom)) {
            height_extra += indent_width;
        }
    }
    const QMargins& margins = current.contents_margins;
    hint_ = QSize(qCeil(size.width()) + width_extra + margins.left() + margins.right(),
                  qCeil(size.height()) + height_extra + margins.top() + margins.bottom());
    hint_shape_ = std::move(current);
    return hint_;
}

QSize OneLineLabel::minimumSizeHint() const {
    // Without wrapping, the label's narrowest width is its whole line.
    ensurePolished();
    return takes_own_path() ? sizeHint() : QLabel::minimumSizeHint();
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
