/*
 * Turns names into widgets that open a Pokémon by mouse or keyboard, lays them out in rows and
 * puts them in Tab order. Either kind of activation ends in open_later, which queues the callback
 * so that the widget's own event handler has returned before the page changes. A row keeps the
 * links it has made and rewrites them in place through show_link. walk_page and walk_widget call
 * each other to go down through nested layouts, and chain_tab_order collects its stops from that
 * walk, so it covers the widgets present when it runs.
 */
#include "window/page_links.h"

#include "page/page_model.h"
#include "window/page_widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace velmoria {

bool is_activation_key(const QKeyEvent* event) {
    // Compared whole, not bit by bit: the keypad's Enter passes, but Ctrl with it does not.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    const int key = event->key();
    return plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

QString open_tool_tip(const QString& name) {
    return QStringLiteral("Ver %1").arg(name);
}

void open_later(QObject* context, const OpenPokemon& open, const QString& query) {
    // The lambda holds copies, since the link that owns the originals may be gone when the timer
    // fires.
    QTimer::singleShot(0, context, [open, query] { open(query); });
}

PageLink::PageLink(const LinkModel& link, OpenPokemon open) {
    setObjectName(QStringLiteral("PageLink"));
    setFlat(true);
    setAutoDefault(false);
    // query_ is read at the click, so a link that show_link has given another name opens that one.
    connect(this, &QPushButton::clicked, this, [this, open = std::move(open)] {
        // The application object outlives the link, which the next page may change.
        open_later(qApp, open, query_);
    });
    show_link(link);
}

void PageLink::show_link(const LinkModel& link) {
    setText(link.text);
    query_ = link.query.isEmpty() ? link.text : link.query;
    // Style rules that test a property are not applied again by themselves when it changes, hence
    // the new polish. On the first call the property is not valid yet, and the link's first polish
    // will see it.
    if (property("current").isValid() && property("current").toBool() != link.current) {
        setProperty("current", link.current);
        style()->unpolish(this);
        style()->polish(this);
    } else {
        setProperty("current", link.current);
    }
    if (link.current) {
        // Marked, not a link: out of the Tab order and inert.
        setEnabled(false);
        unsetCursor();
        setToolTip(QString());
        setAccessibleName(QString());
        setAccessibleDescription(QStringLiteral("Mostrado ahora"));
        return;
    }
    // A reused link may have been the marked one, so what the branch above changed is set back.
    setEnabled(true);
    setCursor(Qt::PointingHandCursor);
    const QString action = link.action.isEmpty() ? open_tool_tip(link.text) : link.action;
    setToolTip(action);
    setAccessibleName(action);
    setAccessibleDescription(QString());
}

void PageLink::keyPressEvent(QKeyEvent* event) {
    // A push button takes Space only; a link opens with Enter too.
    if (is_activation_key(event) && event->key() != Qt::Key_Space) {
        click();
        return;
    }
    // Space keeps the button's own handling: down on the press, clicked on the release.
    QPushButton::keyPressEvent(event);
}

StageLink::StageLink(QWidget* picture, const QString& name, bool current, OpenPokemon open)
    : name_(name), current_(current), open_(std::move(open)) {
    setObjectName(QStringLiteral("StageLink"));
    setProperty("current", current);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    // Room for the focus frame only, so that a chain of three or four stages fits.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(picture);
    layout->addWidget(plain_label(name));
    // The current stage returns before it gets a focus policy; a plain widget has none, so
    // chain_tab_order passes it by.
    if (current) {
        setAccessibleName(name);
        setAccessibleDescription(QStringLiteral("Mostrado ahora"));
        return;
    }
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(open_tool_tip(name));
    setAccessibleName(open_tool_tip(name));
}

void StageLink::activate() {
    // Needed here because mouseReleaseEvent calls this without checking current_.
    if (!current_) {
        open_later(qApp, open_, name_);
    }
}

void StageLink::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here too.
    if (event->button() == Qt::LeftButton && !current_) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void StageLink::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the stage before letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void StageLink::keyPressEvent(QKeyEvent* event) {
    if (!current_ && is_activation_key(event)) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StageLink::paintEvent(QPaintEvent* /*event*/) {
    // A plain QWidget subclass draws the style sheet's background and border only
    // when it asks the style to, as Qt's style sheet documentation says.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

namespace {

void walk_widget(QWidget* widget, const std::function<bool(QWidget*)>& visit) {
    // False skips what this widget holds; its siblings are still walked.
    if (!visit(widget)) {
        return;
    }
    // A scrolled part of the page (the evolution tree) holds its widgets in its own.
    if (auto* area = qobject_cast<QScrollArea*>(widget); area != nullptr && area->widget()) {
        walk_widget(area->widget(), visit);
    } else if (widget->layout() != nullptr) {
        walk_page(widget->layout(), visit);
    }
}

}  // namespace

void walk_page(QLayout* layout, const std::function<bool(QWidget*)>& visit) {
    for (int i = 0; i < layout->count(); ++i) {
        // In a grid, the index follows the order of adding. A spacer is neither widget nor layout
        // and is passed over.
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            walk_widget(widget, visit);
        } else if (item->layout() != nullptr) {
            walk_page(item->layout(), visit);
        }
    }
}

void chain_tab_order(QWidget* before, QLayout* page, QWidget* after) {
    std::vector<QWidget*> stops{before};
    walk_page(page, [&stops](QWidget* widget) {
        // Hidden widgets count too: Qt skips them on Tab, and a link shown again later already has
        // its place.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            stops.push_back(widget);
        }
        return true;
    });
    stops.push_back(after);
    // Linked pair by pair from the front, as each call builds on the one before; an empty page
    // joins `before` straight to `after`.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

LinkRow::LinkRow(QWidget* head, OpenPokemon open) : head_(head), open_(std::move(open)) {
    auto* row_layout = new QHBoxLayout(this);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->addWidget(head, 0, Qt::AlignTop);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(0);
    // Added before it holds any link, so that each link put in the grid becomes a child of this
    // row and show() does not open it as a window.
    row_layout->addLayout(grid_);
    row_layout->addStretch();
}

void LinkRow::show_links(const std::vector<LinkModel>& links, int columns) {
    // `columns` must be at least 1, as it divides the index: in 4 columns, link 5 goes to row 1,
    // column 1.
    if (columns != columns_) {
        // Another shape of grid: every link takes its new place.
        for (PageLink* link : links_) {
            // All are taken out before any goes back, so the grid's index order stays the links'
            // order, which walk_page follows.
            grid_->removeWidget(link);
        }
        for (std::size_t i = 0; i < links_.size(); ++i) {
            grid_->addWidget(links_[i], static_cast<int>(i) / columns,
                             static_cast<int>(i) % columns, Qt::AlignLeft);
        }
        columns_ = columns;
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (i < links_.size()) {
            links_[i]->show_link(links[i]);
        } else {
            links_.push_back(new PageLink(links[i], open_));
            grid_->addWidget(links_.back(), static_cast<int>(i) / columns,
                             static_cast<int>(i) % columns, Qt::AlignLeft);
        }
        // Brings back a link that a shorter list had hidden.
        links_[i]->show();
    }
    // With 5 links made and 3 names given, links 3 and 4 are hidden but keep their cells for a
    // longer list.
    for (std::size_t i = links.size(); i < links_.size(); ++i) {
        links_[i]->hide();
    }
}

}  // namespace velmoria
