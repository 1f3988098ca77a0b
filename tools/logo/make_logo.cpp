// Draws Velmoria's banner: an emblem (a magnifying glass with a four-pointed spark in
// its lens) beside the wordmark "Velmoria", on a transparent 5:2 canvas. The window
// shows it at 250 x 100 (the size the file holds it at), over the light and the dark
// page alike, so every shape carries its own dark outline (for light backgrounds)
// and a light rim outside that (for dark ones). With --icon it draws the application
// icon instead: the emblem alone on a rounded indigo square, SIZE pixels wide.
//
//   velmoria_logo [-platform offscreen] OUTPUT.png
//   velmoria_logo [-platform offscreen] --icon SIZE OUTPUT.png
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <cstdio>

namespace {

constexpr int WIDTH = 500;
constexpr int HEIGHT = 200;

const QColor OUTLINE(0x1b, 0x23, 0x5e);    // deep navy
const QColor RIM(0xff, 0xff, 0xff, 0xe6);  // light rim, seen on dark pages
const QColor SHADOW(0x0b, 0x10, 0x33, 0x60);
const QColor GOLD_TOP(0xff, 0xe7, 0x7a);
const QColor GOLD_BOTTOM(0xff, 0xa9, 0x1f);
const QColor LENS_INNER(0x7d, 0x93, 0xff);
const QColor LENS_OUTER(0x2f, 0x3f, 0xb8);

// The first of the wished-for heavy families that this machine has.
QFont wordmark_font() {
    const QStringList wished = {QStringLiteral("URW Gothic"), QStringLiteral("Nimbus Sans"),
                                QStringLiteral("DejaVu Sans")};
    QFont font;
    for (const QString& family : wished) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setWeight(QFont::Black);
    font.setPixelSize(100);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3.0);
    return font;
}

// `shape` grown by `width` / 2 on every side, round corners.
QPainterPath grown(const QPainterPath& shape, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(shape).united(shape);
}

// Draws `fill_shape` with the rim, the outline and a soft drop shadow behind it.
void draw_outlined(QPainter& painter, const QPainterPath& fill_shape, const QBrush& fill,
                   qreal outline_width) {
    const QPainterPath outline = grown(fill_shape, 2 * outline_width);
    const QPainterPath rim = grown(fill_shape, 2 * outline_width + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SHADOW);
    painter.drawPath(rim.translated(3, 5));
    painter.setBrush(RIM);
    painter.drawPath(rim);
    painter.setBrush(OUTLINE);
    painter.drawPath(outline);
    painter.setBrush(fill);
    painter.drawPath(fill_shape);
}

QPainterPath four_pointed_star(QPointF centre, qreal outer, qreal inner) {
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = M_PI / 4 * i - M_PI / 2;
        const qreal radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    return star;
}

void draw_emblem(QPainter& painter) {
    const QPointF lens_centre(82, 86);
    const qreal lens_radius = 52;
    const qreal ring_width = 15;

    // Handle: a rounded bar leaving the lens towards the lower right.
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-11, 0, 22, 62), 10, 10);
    const QTransform handle_place = QTransform()
                                        .translate(lens_centre.x(), lens_centre.y())
                                        .rotate(-45)
                                        .translate(0, lens_radius + 4);
    handle = handle_place.map(handle);

    QPainterPath ring;
    ring.addEllipse(lens_centre, lens_radius + ring_width / 2, lens_radius + ring_width / 2);

    QLinearGradient gold(0, 20, 0, 180);
    gold.setColorAt(0, GOLD_TOP);
    gold.setColorAt(1, GOLD_BOTTOM);

    draw_outlined(painter, ring.united(handle), gold, 5);

    // The glass: a deep blue disc lit from the upper left.
    QRadialGradient glass(lens_centre - QPointF(18, 20), lens_radius * 1.4);
    glass.setColorAt(0, LENS_INNER);
    glass.setColorAt(1, LENS_OUTER);
    painter.setPen(QPen(OUTLINE, 4));
    painter.setBrush(glass);
    painter.drawEllipse(lens_centre, lens_radius - ring_width / 2 + 2,
                        lens_radius - ring_width / 2 + 2);

    // Grip rings on the handle.
    painter.setPen(QPen(OUTLINE, 4, Qt::SolidLine, Qt::RoundCap));
    for (const qreal along : {lens_radius + 24, lens_radius + 38}) {
        const QPointF a = QTransform()
                              .translate(lens_centre.x(), lens_centre.y())
                              .rotate(-45)
                              .map(QPointF(-10, along));
        const QPointF b = QTransform()
                              .translate(lens_centre.x(), lens_centre.y())
                              .rotate(-45)
                              .map(QPointF(10, along));
        painter.drawLine(a, b);
    }

    // The spark in the glass, and a small one beside it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xf6, 0xc8));
    painter.drawPath(four_pointed_star(lens_centre + QPointF(-4, 2), 28, 8));
    painter.setBrush(QColor(0xff, 0xff, 0xff, 0xd8));
    painter.drawPath(four_pointed_star(lens_centre + QPointF(20, -20), 11, 3.5));

    // A glint on the upper left of the glass.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff, 0xa0), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(lens_centre - QPointF(32, 32), QSizeF(64, 64)), 110 * 16, 50 * 16);
}

void draw_wordmark(QPainter& painter) {
    const QFont font = wordmark_font();
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("Velmoria"));

    // Fit the word into the area right of the emblem, centred on the emblem's height.
    const QRectF area(166, 28, 326, 120);
    const QRectF bounds = text.boundingRect();
    const qreal scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    QTransform place;
    place.translate(area.center().x(), area.center().y());
    place.scale(scale, scale);
    place.translate(-bounds.center().x(), -bounds.center().y());
    text = place.map(text);

    const QRectF placed = text.boundingRect();
    QLinearGradient gold(0, placed.top(), 0, placed.bottom());
    gold.setColorAt(0, GOLD_TOP);
    gold.setColorAt(0.55, QColor(0xff, 0xc8, 0x3a));
    gold.setColorAt(1, GOLD_BOTTOM);
    draw_outlined(painter, text, gold, 6);

    // A light band across the upper half of the letters.
    QLinearGradient shine(0, placed.top(), 0, placed.center().y());
    shine.setColorAt(0, QColor(0xff, 0xff, 0xff, 0x70));
    shine.setColorAt(1, QColor(0xff, 0xff, 0xff, 0x00));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawPath(text);
}

// Drawn at the size the window shows it (250 x 100), so that showing it costs no
// scaling; the shapes are designed on the 500 x 200 grid.
QImage draw_banner() {
    QImage image(WIDTH / 2, HEIGHT / 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(0.5, 0.5);
    draw_emblem(painter);
    draw_wordmark(painter);
    return image;
}

QImage draw_icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);

    QLinearGradient backdrop(0, 0, 0, 256);
    backdrop.setColorAt(0, QColor(0x55, 0x68, 0xe8));
    backdrop.setColorAt(1, QColor(0x26, 0x31, 0x8f));
    painter.setPen(QPen(OUTLINE, 6));
    painter.setBrush(backdrop);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 52, 52);

    // The emblem spans about 160 x 160 units of the banner around (95, 97).
    painter.translate(128, 128);
    painter.scale(1.25, 1.25);
    painter.translate(-95, -97);
    draw_emblem(painter);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const bool icon = arguments.size() == 4 && arguments.at(1) == QLatin1String("--icon");
    if (arguments.size() != 2 && !icon) {
        std::fprintf(stderr,
                     "usage: velmoria_logo [-platform offscreen] [--icon SIZE] OUTPUT.png\n");
        return 2;
    }
    const QImage image = icon ? draw_icon(arguments.at(2).toInt()) : draw_banner();
    if (image.isNull() || !image.save(arguments.last(), "PNG")) {
        std::fprintf(stderr, "velmoria_logo: cannot write %s\n", qPrintable(arguments.last()));
        return 1;
    }
    return 0;
}
