#include "window/page_widgets.h"

#include "page/page_model.h"

#include <QCache>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

#include <algorithm>

namespace velmoria {

QLabel* plain_label(const QString& text) {
    auto* label = new OneLineLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* note_label(const QString& text) {
    QLabel* label = plain_label(text);
    label->setObjectName(QStringLiteral("AbilityNote"));
    // A long line wraps instead of widening the page.
    label->setWordWrap(true);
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

namespace {

// Text sizes already measured, by everything that decides them. Most of a page's
// one-line texts (type names, multipliers, stat names, a chain's names, the same
// Pokémon's page again) come back search after search, and measuring a text costs
// more than all the rest of sizing its label.
constexpr qsizetype MEASURED_TEXTS = 4096;

QCache<QString, QSize>& measured_texts() {
    static QCache<QString, QSize> sizes(MEASURED_TEXTS);
    return sizes;
}

}  // namespace

QSize OneLineLabel::text_size(const Shape& shape, int width_extra) const {
    const QMargins& margins = shape.contents_margins;
    const QString key =
        shape.font.key() + u'|' + QString::number(logicalDpiX()) + u'|' +
        QString::number(logicalDpiY()) + u'|' + QString::number(static_cast<int>(shape.format)) +
        u'|' + QString::number(static_cast<int>(shape.alignment)) + u'|' +
        QString::number(width_extra + margins.left() + margins.right()) + u'|' + shape.text;
    QCache<QString, QSize>& sizes = measured_texts();
    if (const QSize* known = sizes.object(key)) {
        return *known;
    }
    const QSize size = measure_text(shape, width_extra);
    sizes.insert(key, new QSize(size));
    return size;
}

QSize OneLineLabel::measure_text(const Shape& shape, int width_extra) const {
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

QLabel* type_chip(const TypeChipModel& chip) {
    QLabel* label = plain_label(chip.text);
    label->setProperty("class", QStringLiteral("type-%1").arg(chip.type));
    label->setAccessibleName(chip.accessible_name);
    return label;
}

void show_type_chip(QLabel* label, const TypeChipModel& chip) {
    label->setText(chip.text);
    label->setAccessibleName(chip.accessible_name);
    const QString look_class = QStringLiteral("type-%1").arg(chip.type);
    if (label->property("class").toString() != look_class) {
        label->setProperty("class", look_class);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

SideScroller::SideScroller(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The scroll bar comes and goes with the width: the height follows it.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &QWidget::updateGeometry);
}

int SideScroller::fitting_height() const {
    const QScrollBar* bar = horizontalScrollBar();
    return content_hint().height() + 2 * frameWidth() +
           (bar->maximum() > 0 ? bar->sizeHint().height() : 0);
}

QSize SideScroller::content_hint() const {
    return widget() != nullptr ? widget()->sizeHint() : QSize(0, 0);
}

QSize SideScroller::sizeHint() const {
    return {content_hint().width() + 2 * frameWidth(), fitting_height()};
}

QSize SideScroller::minimumSizeHint() const {
    return {QScrollArea::minimumSizeHint().width(), fitting_height()};
}

}  // namespace velmoria
