// Small pieces shared by the window's drawing code: labels that show service text
// literally, pictures fetched from an address, and number formatting.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QString>

#include <optional>
#include <string>

namespace velmoria {

// A one-line label that never reads its text as markup.
QLabel* plain_label(const QString& text);

// A label whose text stays on one line (no word wrap). Qt's label measures its text
// three times for its two size hints, and a rich text each time twice more (once more to
// restore its previous width): up to a dozen text layouts per label. This one answers the
// same size hints from one measurement per text and shape (font, format, margins, indent,
// frame, alignment, minimum size). Word wrap, a picture or a buddy take Qt's own path.
class OneLineLabel : public QLabel {
public:
    explicit OneLineLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // Everything Qt's label sizes its text by.
    struct Shape {
        QString text;
        QFont font;
        Qt::TextFormat format = Qt::AutoText;
        QMargins contents_margins;
        int margin = 0;
        int indent = 0;
        int frame_width = 0;
        Qt::Alignment alignment;
        QSize minimum_size;
        bool operator==(const Shape&) const = default;
    };

    bool takes_own_path() const;
    Shape shape() const;
    // The text's own size, measured once for every font, format, alignment and room.
    QSize text_size(const Shape& shape, int width_extra) const;
    QSize measure_text(const Shape& shape, int width_extra) const;

    mutable std::optional<Shape> hint_shape_;
    mutable QSize hint_;
};

// A type chip: the type identifier capitalised, on a label whose `class` property is
// "type-{type}", set before the label is first shown so that the look's rules for that
// type apply at its first polish. A screen reader reads it as "Tipo {Tipo}".
QLabel* type_chip(const std::string& type);

// Holds a section's content that may be wider than the page: it takes the width the
// page gives it and the content's height, and scrolls the content sideways when that
// is wider, so that the page itself never grows wider than the window. Its content is
// set with setWidget; without one it takes no room.
class SideScroller : public QScrollArea {
public:
    explicit SideScroller(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize content_hint() const;
    int fitting_height() const;
};

// `text` as a tool tip that Qt shows literally, even when it looks like markup, and
// wraps when it is long.
QString plain_tool_tip(const QString& text);

// The picture at `url` (time-out in seconds; the status is not examined), scaled
// smoothly to fit within `fit` with its proportions kept when that is valid. A body that
// is no picture gives the null pixmap. Throws HttpError when there is no answer. The
// request is always made; bytes already decoded at the same address are not decoded
// again.
QPixmap fetch_picture(const std::string& url, int timeout_seconds, QSize fit = {});

// A UTF-8 text from the data client, as a QString.
inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// `font` with the colour emoji font first, so that an emoji which the text font also
// has is drawn in colour: Qt 6.4 takes each character from the first family that has
// it and does not heed the emoji variation selector, so DejaVu Sans would draw "☀️" in
// black and white. Everything else falls through to the text font, but for the space,
// which the emoji font has too, and wider: the word spacing takes it back to the text
// font's width. Given a font it made, it gives the same font again.
QFont with_colour_emoji(const QFont& font);

// A multiplier in its shortest decimal form with at least one digit after the point:
// 2.0, 4.0, 0.25.
QString format_multiplier(double multiplier);

}  // namespace velmoria
