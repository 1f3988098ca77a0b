/*
 * Serves one tab's moves as table cells and orders them for the view. A fixed list of columns says
 * where each cell's text and number come from; tabs without levels drop its first entry, so view
 * columns are turned into entries by column_at() before the list is read. show() either resets the
 * table or, when the same moves come back with more details, updates the changed rows in place.
 * The proxy compares the values given under MOVE_SORT_ROLE instead of the displayed text.
 */
#include "window/sections/moves_table_model.h"

#include "page/moves_model.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <array>
#include <map>

namespace velmoria {
namespace {

// The two member pointers name the row's fields for the cell's text and its sorting number. Either
// may be null, and data() has to deal with that before using them.
struct MoveColumn {
    const char* header;
    const char* spoken;
    // The widest texts its cells show, those that may be the widest in a font (none for
    // the name, which takes what is left).
    std::array<const char*, 2> widest;
    QString MoveRowModel::*text;
    std::optional<int> MoveRowModel::*number;
    bool centred;
};

QString MoveRowModel::*const NO_TEXT = nullptr;
std::optional<int> MoveRowModel::*const NO_NUMBER = nullptr;

// The level is shown from its number ("Evo." for a move learned on evolving, which
// sorts by its 0 before level 1); the type from its chip.
const std::array<MoveColumn, 7> MOVE_COLUMNS = {{
    {"Nv.", "Nivel", {"100", EVOLUTION_CELL}, NO_TEXT, &MoveRowModel::level, true},
    {"Movimiento", "Movimiento", {}, &MoveRowModel::name, NO_NUMBER, false},
    {"Tipo", "Tipo", {"Eléctrico"}, NO_TEXT, NO_NUMBER, true},
    {"Categoría", "Categoría", {"Especial"}, &MoveRowModel::category, NO_NUMBER, false},
    {"Potencia", "Potencia", {"250"}, &MoveRowModel::power, &MoveRowModel::power_value, true},
    {"Precisión",
     "Precisión",
     {"100"},
     &MoveRowModel::accuracy,
     &MoveRowModel::accuracy_value,
     true},
    {"PP", "Puntos de poder", {"40"}, &MoveRowModel::pp, &MoveRowModel::pp_value, true},
}};
// These are positions in MOVE_COLUMNS, not in the view. The level has to stay first, because
// leaving it out is done by shifting the other columns by one.
constexpr std::size_t LEVEL = 0;
constexpr std::size_t TYPE = 2;

// The type chips' colours, as the looks give them (look.qss.in), with the text colour
// that reads on each.
struct ChipColours {
    const char* background;
    bool light_text;
};
// The keys are the types' identifiers, not the names shown: "electric", not "Eléctrico". A type
// without an entry gets no colours.
const std::map<QString, ChipColours> TYPE_COLOURS = {
    {"normal", {"#a8a878", false}},  {"fire", {"#f08030", false}},
    {"water", {"#6890f0", false}},   {"electric", {"#f8d030", false}},
    {"grass", {"#78c850", false}},   {"ice", {"#98d8d8", false}},
    {"fighting", {"#c03028", true}}, {"poison", {"#a040a0", true}},
    {"ground", {"#e0c068", false}},  {"flying", {"#a890f0", false}},
    {"psychic", {"#f85888", false}}, {"bug", {"#a8b820", false}},
    {"rock", {"#b8a038", false}},    {"ghost", {"#705898", true}},
    {"dragon", {"#7038f8", true}},   {"dark", {"#705848", true}},
    {"steel", {"#b8b8d0", false}},   {"fairy", {"#ee99ac", false}},
};

}  // namespace

void MovesTableModel::show(const MoveTabModel& tab, bool levels) {
    if (tab == tab_ && levels == levels_) {
        return;
    }
    // Rows are the same when each position has the same address and level. The update can then go
    // without a reset, which would make the views drop their selection and current row.
    const bool same_rows = levels == levels_ && tab.rows.size() == tab_.rows.size() &&
                           std::equal(tab.rows.begin(), tab.rows.end(), tab_.rows.begin(),
                                      [](const MoveRowModel& a, const MoveRowModel& b) {
                                          return a.url == b.url && a.level == b.level;
                                      });
    if (!same_rows) {
        beginResetModel();
        tab_ = tab;
        levels_ = levels;
        endResetModel();
        return;
    }
    // The answers that came in fill their rows, told to the views at once: the proxy
    // then sorts and filters once for all of them.
    int first = rowCount();
    int last = -1;
    for (std::size_t row = 0; row < tab.rows.size(); ++row) {
        if (!(tab.rows[row] == tab_.rows[row])) {
            tab_.rows[row] = tab.rows[row];
            first = std::min(first, static_cast<int>(row));
            last = static_cast<int>(row);
        }
    }
    if (last >= 0) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
    tab_.name = tab.name;
    tab_.title = tab.title;
    tab_.filled = tab.filled;
}

// Takes a row of this model, not of the proxy. A row out of range throws, and the reference is
// good only until show() next changes the rows.
const MoveRowModel& MovesTableModel::move(int row) const {
    return tab_.rows.at(static_cast<std::size_t>(row));
}

std::size_t MovesTableModel::column_at(int column) const {
    // Without levels, view column 0 is entry 1, the name, and column 5 is entry 6, the PP. With
    // levels the two agree.
    return static_cast<std::size_t>(column) + (levels_ ? 0 : 1);
}

int MovesTableModel::name_column() const {
    return levels_ ? 1 : 0;
}

bool MovesTableModel::number_column(int column) const {
    // The range is checked first, since the entry is looked up without a check of its own.
    return column >= 0 && column < columnCount() &&
           MOVE_COLUMNS[column_at(column)].number != NO_NUMBER;
}

QStringList MovesTableModel::widest_cells(int column) const {
    QStringList texts;
    if (column >= 0 && column < columnCount()) {
        for (const char* text : MOVE_COLUMNS[column_at(column)].widest) {
            // A column listing fewer than two texts has null pointers in the remaining places.
            if (text != nullptr) {
                texts << QString::fromUtf8(text);
            }
        }
    }
    return texts;
}

int MovesTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(tab_.rows.size());
}

int MovesTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(MOVE_COLUMNS.size()) - (levels_ ? 0 : 1);
}

QVariant MovesTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const std::size_t at = column_at(index.column());
    const MoveColumn& column = MOVE_COLUMNS[at];
    const MoveRowModel& row = tab_.rows[static_cast<std::size_t>(index.row())];
    // The level and type entries have no text field, so both must return before the member pointer
    // is used.
    const auto text = [&]() -> QString {
        if (at == LEVEL) {
            return row.level ? level_cell(*row.level) : QString();
        }
        if (at == TYPE) {
            // A row without a type shows its category text here; it gets no chip colours and,
            // below, no sorting value.
            return row.type.type.isEmpty() ? row.category : row.type.text;
        }
        return row.*column.text;
    };
    switch (role) {
        case Qt::DisplayRole:
            return text();
        case Qt::AccessibleTextRole:
            // The name cell reads the whole row; the others their own value, a move
            // learned on evolving "al evolucionar" as the row says it.
            if (index.column() == name_column()) {
                return row.accessible_text;
            }
            return at == LEVEL && row.level == EVOLUTION_LEVEL ? spoken_level(*row.level) : text();
        case MOVE_SORT_ROLE:
            // Numbers are handed over as integers, so 90 sorts below 100, where as text it would
            // come after. An absent number gives an invalid value, which the proxy puts last.
            if (column.number != NO_NUMBER) {
                const std::optional<int>& number = row.*column.number;
                return number ? QVariant(*number) : QVariant();
            }
            return at == TYPE && row.type.type.isEmpty() ? QVariant() : QVariant(text());
        case MOVE_LINK_ROLE:
            return index.column() == name_column();
        case Qt::ToolTipRole:
            // The name opens the move's page, as a link on the page says.
            return index.column() == name_column() ? QStringLiteral("Ver %1").arg(row.name)
                                                   : QVariant();
        case Qt::TextAlignmentRole:
            return column.centred ? QVariant::fromValue(Qt::Alignment(Qt::AlignCenter))
                                  : QVariant();
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            // Both roles share this lookup: "water" gets its background with dark text, "ghost"
            // its own with white text.
            const auto colours = at == TYPE ? TYPE_COLOURS.find(row.type.type) : TYPE_COLOURS.end();
            if (colours == TYPE_COLOURS.end()) {
                return {};
            }
            if (role == Qt::BackgroundRole) {
                return QBrush(QColor(QString::fromLatin1(colours->second.background)));
            }
            return QBrush(colours->second.light_text ? QColor(Qt::white)
                                                     : QColor(0x1b, 0x1d, 0x24));
        }
        default:
            return {};
    }
}

QVariant MovesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        const MoveColumn& column = MOVE_COLUMNS[column_at(section)];
        if (role == Qt::DisplayRole) {
            return QString::fromUtf8(column.header);
        }
        if (role == Qt::AccessibleTextRole) {
            return QString::fromUtf8(column.spoken);
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool MovesSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(MOVE_SORT_ROLE);
    const QVariant b = right.data(MOVE_SORT_ROLE);
    if (!a.isValid() || !b.isValid()) {
        // Cells without a value come last whichever way the column is sorted.
        if (a.isValid() == b.isValid()) {
            return false;
        }
        // For a descending sort the proxy places the smaller value later, so an empty cell must
        // count as smaller there and as larger in an ascending one. Comparing 40 with an empty
        // cell gives true when ascending and false when descending, and 40 comes first both times.
        return a.isValid() == (sortOrder() == Qt::AscendingOrder);
    }
    if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int) {
        return a.toInt() < b.toInt();
    }
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

}  // namespace velmoria
