// The moves of the page as a Qt table model: one row per move, and one column per
// entry of the model's column list (its header, the cell's text and alignment), so that
// a column is added in one place. Views sort and filter it through a proxy model.
#pragma once

#include "page_model.h"

#include <QAbstractTableModel>

namespace velmoria {

class MovesTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `moves`; the same moves again change nothing.
    void show(const MovesModel& moves);
    const MoveRowModel& move(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    MovesModel moves_;
};

}  // namespace velmoria
