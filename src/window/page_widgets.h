// Small pieces shared by the window's drawing code: labels that show service text
// literally, and number formatting.
#pragma once

#include "page/qt_text.h"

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
// A line about an ability on the page, as plain text that wraps, with the object name
// "AbilityNote"; a screen reader reads its text.
QLabel* note_label(const QString& text);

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

struct TypeChipModel;

// A type chip: a one-line label showing `chip`'s text, whose `class` property is
// "type-{type}", set before the label is first shown so that the look's rules for that
// type apply at its first polish. A screen reader reads its accessible name.
QLabel* type_chip(const TypeChipModel& chip);
// Shows `chip` on a label made by type_chip, polished again only when its type changed.
void show_type_chip(QLabel* label, const TypeChipModel& chip);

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

}  // namespace velmoria
