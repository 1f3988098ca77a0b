// One move tab as a Qt table model: one row per move, and one column per entry of the
// model's column list (header, what a screen reader calls it, the cell's text, the
// number it sorts by, its alignment), so that a column is added in one place. The
// level column shows only in the level tab. Views sort and filter it through
// MovesSortProxy, which sorts numbers as numbers and "…" and "—" last in both orders.
#pragma once

#include "page/page_model.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace velmoria {

// The role under which a cell gives what it sorts by: a number, a text, or nothing
// ("…", "—").
inline constexpr int MOVE_SORT_ROLE = Qt::UserRole + 1;
// The role under which a cell says whether its text is a link to the move's page (the
// name's cells).
inline constexpr int MOVE_LINK_ROLE = Qt::UserRole + 2;

class MovesTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `tab`, with its level column when `levels`; the same again changes nothing,
    // and the same rows with other cells change only those cells.
    void show(const MoveTabModel& tab, bool levels);
    const MoveRowModel& move(int row) const;
    bool levels() const { return levels_; }
    // The column of the move's name, and whether `column` holds numbers.
    int name_column() const;
    bool number_column(int column) const;
    // The texts of `column`'s cells one of which is the widest in any font; none for the
    // name's.
    QStringList widest_cells(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::size_t column_at(int column) const;

    MoveTabModel tab_;
    bool levels_ = true;
};

class MovesSortProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace velmoria
