/*
 * Answers a view's questions about the moves from one stored copy and one column list. A cell is
 * looked up by its row in the copy and by its column in the list, whose member pointer picks the
 * text. Showing new moves swaps the copy inside a model reset, after which views ask for
 * everything again.
 */
#include "moves_table_model.h"

#include <array>

namespace velmoria {
namespace {

struct MoveColumn {
    const char* header;
    QString MoveRowModel::*text;
    // Empty: the view's own alignment.
    Qt::Alignment alignment;
};

const std::array<MoveColumn, 2> MOVE_COLUMNS = {{
    {"Nivel", &MoveRowModel::level, Qt::AlignCenter},
    {"Movimiento", &MoveRowModel::name, {}},
}};

}  // namespace

void MovesTableModel::show(const MovesModel& moves) {
    if (moves == moves_) {
        return;
    }
    // Indexes held by views and proxies become invalid here, so the rows may change only between
    // the begin and end calls.
    beginResetModel();
    moves_ = moves;
    endResetModel();
}

// The row counts in this model, so a row of a sorted view must first be mapped through its proxy.
// The reference holds until show replaces the moves.
const MoveRowModel& MovesTableModel::move(int row) const {
    return moves_.rows.at(static_cast<std::size_t>(row));
}

// A valid parent is a cell, and cells of a flat table have no children.
int MovesTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(moves_.rows.size());
}

int MovesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(MOVE_COLUMNS.size());
}

QVariant MovesTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const MoveColumn& column = MOVE_COLUMNS[static_cast<std::size_t>(index.column())];
    if (role == Qt::DisplayRole) {
        return moves_.rows[static_cast<std::size_t>(index.row())].*column.text;
    }
    if (role == Qt::TextAlignmentRole && column.alignment != Qt::Alignment()) {
        return QVariant::fromValue(column.alignment);
    }
    return {};
}

QVariant MovesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount()) {
        return QString::fromUtf8(MOVE_COLUMNS[static_cast<std::size_t>(section)].header);
    }
    // Vertical headings end up here, where Qt numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace velmoria
