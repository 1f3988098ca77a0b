// The team page's defence grid as a Qt table model: a row per attacking type (the
// vertical header names it, marked "⚠" and bold on a weak spot), a column per member
// (the header names it) and the "Débiles" and "Resisten" counts. Every text comes from
// the page model (team_page.h); the model adds only the cells' colours, by multiplier,
// in one palette for the light look and one for the dark.
#pragma once

#include "page/team_page.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <vector>

namespace velmoria {

// How hard an attacking type hits a member, as the grid colours it.
enum class HitStrength { immune, quarter, half, neutral, twice, four_times };

HitStrength hit_strength(double multiplier);

// A cell's colours: its fill and its text; an invalid fill leaves the view's own.
struct CellColours {
    QColor fill;
    QColor text;
};

// The colours of a hit of `strength` in the light or the dark look, and of a weak spot's
// count cell.
CellColours hit_colours(HitStrength strength, bool dark);
CellColours weak_spot_colours(bool dark);
// A cell of a member not counted in the game shown: a muted fill, no text.
CellColours absent_colours(bool dark);

class TeamDefenceModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `rows` for members named `members` (one column each); the same shape again
    // changes the cells in place.
    void show(const std::vector<DefenceRowModel>& rows, const std::vector<QString>& members);
    // The look's palette; the cells are drawn again in it.
    void set_dark(bool dark);
    bool dark() const { return dark_; }

    // The columns of the two counts, after the members'.
    int weak_column() const { return static_cast<int>(members_.size()); }
    int resisting_column() const { return weak_column() + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant member_cell(const DefenceRowModel& row, std::size_t member, int role) const;
    QVariant count_cell(const DefenceRowModel& row, bool weak, int role) const;
    QVariant type_header(const DefenceRowModel& row, int role) const;

    std::vector<DefenceRowModel> rows_;
    std::vector<QString> members_;
    bool dark_ = false;
};

}  // namespace velmoria
