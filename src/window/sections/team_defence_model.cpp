/*
 * Serves the team's defence as a table: a row per attacking type, a column per member, then two
 * columns that count the weak and the resisting. show() stores the rows and tells the views either
 * that the grid was reset or that its contents changed. data() sends a cell to member_cell() or
 * count_cell() by its column, and headerData() sends the row headers to type_header(). Colours are
 * worked out on each request from the multiplier and dark_, so set_dark() has only to announce the
 * change.
 */
#include "window/sections/team_defence_model.h"

#include <QFont>

namespace velmoria {
namespace {

// Dark text on the light fills, light text on the strong ones: each pair reads at a
// contrast of 4.5 or more.
const QColor LIGHT_TEXT(0x1c, 0x22, 0x33);
// The names follow the theme, not the ink: LIGHT_TEXT is dark ink for the light theme, DARK_TEXT
// pale ink for the dark one.
const QColor DARK_TEXT(0xf1, 0xf3, 0xf8);
const QColor WHITE(0xff, 0xff, 0xff);

}  // namespace

// Sorts a multiplier into a band, testing from the lowest up, so the order of the tests matters.
// 0.125 and 0.25 give quarter, 0.5 gives half, 2 gives twice, 4 and 8 give four_times. The exact
// test for 1.0 works for products of 0.5 and 2, which a double holds without rounding.
HitStrength hit_strength(double multiplier) {
    if (multiplier <= 0.0) {
        return HitStrength::immune;
    }
    if (multiplier <= 0.25) {
        return HitStrength::quarter;
    }
    if (multiplier < 1.0) {
        return HitStrength::half;
    }
    if (multiplier == 1.0) {
        return HitStrength::neutral;
    }
    return multiplier < 4.0 ? HitStrength::twice : HitStrength::four_times;
}

CellColours hit_colours(HitStrength strength, bool dark) {
    switch (strength) {
        case HitStrength::immune:
            return dark ? CellColours{QColor(0x4a, 0x53, 0x68), DARK_TEXT}
                        : CellColours{QColor(0xaa, 0xb3, 0xc7), LIGHT_TEXT};
        case HitStrength::quarter:
            return dark ? CellColours{QColor(0x1f, 0x7a, 0x45), WHITE}
                        : CellColours{QColor(0x2e, 0x7d, 0x4f), WHITE};
        case HitStrength::half:
            return dark ? CellColours{QColor(0x24, 0x45, 0x2f), QColor(0xd5, 0xf2, 0xdc)}
                        : CellColours{QColor(0xbf, 0xe5, 0xc9), LIGHT_TEXT};
        case HitStrength::neutral:
            // Both colours stay invalid, which member_cell() turns into no answer, so a neutral
            // cell keeps the view's own colours.
            return {};
        case HitStrength::twice:
            return dark ? CellColours{QColor(0x5a, 0x2a, 0x26), QColor(0xff, 0xd9, 0xd2)}
                        : CellColours{QColor(0xf7, 0xc2, 0xb5), LIGHT_TEXT};
        case HitStrength::four_times:
            return dark ? CellColours{QColor(0xb3, 0x37, 0x2d), WHITE}
                        : CellColours{QColor(0xb8, 0x32, 0x28), WHITE};
    }
    // Reached only by a value outside the enumerators; without a `default`, a compiler can warn of
    // a case left out.
    return {};
}

CellColours weak_spot_colours(bool dark) {
    return dark ? CellColours{QColor(0x6b, 0x53, 0x14), QColor(0xff, 0xe9, 0xa8)}
                : CellColours{QColor(0xff, 0xe0, 0x8a), LIGHT_TEXT};
}

// For a member without a multiplier. It has a fill of its own, so it is not mistaken for a neutral
// hit, which has none.
CellColours absent_colours(bool dark) {
    return dark ? CellColours{QColor(0x14, 0x16, 0x1c), DARK_TEXT}
                : CellColours{QColor(0xe4, 0xe8, 0xf1), LIGHT_TEXT};
}

void TeamDefenceModel::show(const std::vector<DefenceRowModel>& rows,
                            const std::vector<QString>& members) {
    if (rows == rows_ && members == members_) {
        return;
    }
    // With the same counts of rows and members the cells are updated in place, and the views keep
    // their selection and current cell. Going from six members to five changes the columns, which
    // takes a reset.
    const bool same_shape = rows.size() == rows_.size() && members.size() == members_.size();
    if (!same_shape) {
        beginResetModel();
        // Both are replaced between the two reset calls, since rowCount() and columnCount() are
        // computed from them.
        rows_ = rows;
        members_ = members;
        endResetModel();
        return;
    }
    rows_ = rows;
    members_ = members;
    // Without rows there are no cells, and index(0, 0) would be invalid.
    if (!rows_.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TeamDefenceModel::set_dark(bool dark) {
    if (dark == dark_) {
        return;
    }
    dark_ = dark;
    if (!rows_.empty()) {
        // Naming the two roles tells the views that texts and fonts are as before.
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

int TeamDefenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TeamDefenceModel::columnCount(const QModelIndex& parent) const {
    // Six members make eight columns. Without rows there are no columns either, so the horizontal
    // header is empty too.
    return parent.isValid() || rows_.empty() ? 0 : static_cast<int>(members_.size()) + 2;
}

QVariant TeamDefenceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const DefenceRowModel& row = rows_[static_cast<std::size_t>(index.row())];
    // Columns before weak_column() are members, that one counts the weak and the one after it the
    // resisting.
    if (index.column() < weak_column()) {
        return member_cell(row, static_cast<std::size_t>(index.column()), role);
    }
    return count_cell(row, index.column() == weak_column(), role);
}

QVariant TeamDefenceModel::member_cell(const DefenceRowModel& row, std::size_t member,
                                       int role) const {
    switch (role) {
        case Qt::DisplayRole:
            // A row may hold fewer cells than there are members; the missing ones read as empty
            // text.
            return member < row.cells.size() ? row.cells[member] : QString();
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return member < row.accessible_cells.size() ? row.accessible_cells[member] : QString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignCenter);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            // Tests whether a multiplier is present, not its value: a member that takes 0.0 is
            // counted and gets the immune colours.
            const bool counted = member < row.multipliers.size() && row.multipliers[member];
            const CellColours colours =
                counted ? hit_colours(hit_strength(*row.multipliers[member]), dark_)
                        : absent_colours(dark_);
            const QColor& colour = role == Qt::BackgroundRole ? colours.fill : colours.text;
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        default:
            return {};
    }
}

QVariant TeamDefenceModel::count_cell(const DefenceRowModel& row, bool weak, int role) const {
    const int count = weak ? row.weak : row.resisting;
    // Only the count of the weak carries the mark; the resisting cell of the same row stays plain.
    const bool marked = weak && row.weak_spot;
    switch (role) {
        case Qt::DisplayRole:
            return QString::number(count);
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole: {
            const QString text =
                weak ? QStringLiteral("Débiles a %1: %2").arg(row.type_name).arg(count)
                     : QStringLiteral("Resisten %1: %2").arg(row.type_name).arg(count);
            // For a weak spot with a count of 3 and the type "Acero" this reads "Débiles a Acero:
            // 3. Punto débil", so the mark does not rest on colour alone.
            return marked ? text + QStringLiteral(". Punto débil") : text;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignCenter);
        case Qt::FontRole: {
            QFont font;
            // Only the weight is set, so Qt's usual item delegate takes family and size from the
            // view's font.
            font.setBold(marked);
            return marked ? QVariant(font) : QVariant();
        }
        case Qt::BackgroundRole:
            return marked ? QVariant(weak_spot_colours(dark_).fill) : QVariant();
        case Qt::ForegroundRole:
            return marked ? QVariant(weak_spot_colours(dark_).text) : QVariant();
        default:
            return {};
    }
}

QVariant TeamDefenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) {
            return {};
        }
        return type_header(rows_[static_cast<std::size_t>(section)], role);
    }
    // Other roles are turned away first; otherwise a member's name would be the answer to a
    // request for a font or a colour.
    if (section < 0 || section >= columnCount() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    if (section < weak_column()) {
        return members_[static_cast<std::size_t>(section)];
    }
    if (role == Qt::DisplayRole) {
        return section == weak_column() ? QStringLiteral("Débiles") : QStringLiteral("Resisten");
    }
    // The header shows one short word; the tooltip and the screen reader get the rule behind the
    // count.
    return section == weak_column() ? QStringLiteral("Miembros que reciben más de x1")
                                    : QStringLiteral("Miembros que reciben x0.5 o menos");
}

QVariant TeamDefenceModel::type_header(const DefenceRowModel& row, int role) const {
    switch (role) {
        case Qt::DisplayRole:
            // The sign is for the eye only; the accessible text and the tooltip say "punto débil"
            // in words instead.
            return row.weak_spot ? QStringLiteral("⚠ %1").arg(row.type_name) : row.type_name;
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return row.weak_spot ? QStringLiteral("%1: punto débil").arg(row.type_name)
                                 : row.type_name;
        case Qt::FontRole: {
            if (!row.weak_spot) {
                return {};
            }
            QFont font;
            font.setBold(true);
            return font;
        }
        default:
            return {};
    }
}

}  // namespace velmoria
