/*
 * Implements a label that acts as a link, together with its screen-reader side, and builds the
 * chips for types. A left click, an activation key and the accessible press action all end in
 * activate(), which passes on the query last set by show_link. The type functions fill a chip from
 * its model and keep its style class in step with the type.
 */
#include "window/chip_link.h"

#include "page/page_model.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace velmoria {
namespace {

// What a screen reader sees of a chip link: a link, named as the chip, that can be
// pressed. (A label's own interface is static text with no action.)
class ChipLinkAccessible : public QAccessibleWidget {
public:
    explicit ChipLinkAccessible(ChipLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    // A name set through setAccessibleName wins; the visible text stands in when there is none.
    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && own.isEmpty()) {
            return chip()->text();
        }
        return own;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            chip()->activate();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor accepts only a ChipLink.
    ChipLink* chip() const { return static_cast<ChipLink*>(widget()); }
};

// Qt asks the installed factories by class name; null leaves the object to the others.
QAccessibleInterface* chip_link_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(ChipLink::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType()) {
        return new ChipLinkAccessible(static_cast<ChipLink*>(object));
    }
    return nullptr;
}

}  // namespace

ChipLink::ChipLink(OpenPokemon open) : open_(std::move(open)) {
    // The static's initialiser runs once, with the first chip, so later chips do not install the
    // factory again.
    static const bool accessible_installed = [] {
        QAccessible::installFactory(chip_link_accessible);
        return true;
    }();
    Q_UNUSED(accessible_installed);
    // Keeps text that looks like markup from being read as rich text.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ChipLink::show_link(const QString& text, const QString& query, const QString& tool_tip,
                         const QString& accessible_name, const QString& action) {
    setText(text);
    query_ = query;
    setToolTip(tool_tip);
    setAccessibleName(accessible_name);
    setAccessibleDescription(action);
}

void ChipLink::activate() {
    // The application object outlives the chip, which the next page may change.
    open_later(qApp, open_, query_);
}

void ChipLink::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here too.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    OneLineLabel::mousePressEvent(event);
}

void ChipLink::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the chip does not call activate(), so a press can be called off by
    // dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    OneLineLabel::mouseReleaseEvent(event);
}

void ChipLink::keyPressEvent(QKeyEvent* event) {
    if (is_activation_key(event)) {
        activate();
        return;
    }
    OneLineLabel::keyPressEvent(event);
}

QString type_address(const QString& type) {
    return QString::fromStdString(page_address({PageKind::type, type.toStdString()}));
}

// The chip is made without a parent: the caller has to place it in a widget or delete it.
ChipLink* type_link(const TypeChipModel& chip, const OpenPokemon& open) {
    auto* link = new ChipLink(open);
    // Set before the first polish, so that the look's rules for the type apply at once.
    link->setProperty("class", QStringLiteral("type-%1").arg(chip.type));
    show_type_link(link, chip);
    return link;
}

void show_type_link(ChipLink* link, const TypeChipModel& chip) {
    const QString action = open_tool_tip(chip.text);
    link->show_link(chip.text, type_address(chip.type), action, chip.accessible_name, action);
    const QString look_class = QStringLiteral("type-%1").arg(chip.type);
    // Style sheet rules that select on a property are not applied anew when it changes, so the
    // widget is unpolished and polished. Going from "type-fire" to "type-water" does this; a
    // refill with the same type, or the first fill from type_link, skips it.
    if (link->property("class").toString() != look_class) {
        link->setProperty("class", look_class);
        link->style()->unpolish(link);
        link->style()->polish(link);
    }
}

}  // namespace velmoria
