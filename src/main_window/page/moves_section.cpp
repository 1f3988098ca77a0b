/*
 * Lists a Pokémon's moves in a table and opens the one chosen. A click and a key press both end in
 * open_row, which goes from the row in view to the model's row and passes that move to the
 * callback given at construction.
 */
#include "moves_section.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>

namespace velmoria {

void MovesTableView::keyPressEvent(QKeyEvent* event) {
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    // The keypad's Enter carries the keypad modifier, so that one is ignored. With Ctrl, Shift or
    // another modifier, the key goes to the table's usual handling.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (opens && plain && currentIndex().isValid() && activate_current) {
        // As a click on the row does.
        activate_current();
        return;
    }
    QTableView::keyPressEvent(event);
}

MovesSection::MovesSection(OpenMove open)
    : TitledSection(QStringLiteral("Movimientos (haz clic para detalles):"),
                    QStringLiteral("ResultTitleLabel"), new MovesTableView, true),
      open_(std::move(open)),
      moves_(new MovesTableModel(this)),
      proxy_(new QSortFilterProxyModel(this)),
      view_(static_cast<MovesTableView*>(body())) {
    view_->setObjectName(QStringLiteral("MovesTable"));
    proxy_->setSourceModel(moves_);
    view_->setModel(proxy_);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setMinimumHeight(200);
    view_->verticalHeader()->hide();
    // Within the table Tab would walk its cells; it goes on through the page.
    view_->setTabKeyNavigation(false);
    connect(view_, &QTableView::clicked, this, &MovesSection::open_row);
    // The view knows nothing of moves, so it calls back with its current row.
    view_->activate_current = [this] { open_row(view_->currentIndex()); };
}

void MovesSection::show(const MovesModel& moves) {
    moves_->show(moves);
    const bool any = !moves.rows.empty();
    show_parts(any, any, any);
}

void MovesSection::open_row(const QModelIndex& index) {
    // The view's indexes belong to the proxy, whose row order may differ from the model's; using
    // one unmapped could open another move. An invalid index maps to an invalid one and opens
    // nothing.
    const QModelIndex source = proxy_->mapToSource(index);
    if (source.isValid() && open_) {
        open_(moves_->move(source.row()));
    }
}

}  // namespace velmoria
