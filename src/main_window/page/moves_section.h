// "Movimientos": the moves learned by level in a table view over the page's moves
// (MovesTableModel, through a sort-and-filter proxy). A click on a row, or Enter or
// Space on it, asks for that move's details.
#pragma once

#include "moves_table_model.h"
#include "titled_section.h"

#include <QTableView>

#include <functional>

class QSortFilterProxyModel;

namespace velmoria {

// What activating a move row does, given that move's row of the page.
using OpenMove = std::function<void(MoveRowModel move)>;

class MovesTableView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> activate_current;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class MovesSection : public TitledSection {
public:
    explicit MovesSection(OpenMove open);

    using QWidget::show;
    void show(const MovesModel& moves);

private:
    void open_row(const QModelIndex& index);

    OpenMove open_;
    MovesTableModel* moves_;
    QSortFilterProxyModel* proxy_;
    MovesTableView* view_;
};

}  // namespace velmoria
