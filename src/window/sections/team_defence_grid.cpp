#include "window/sections/team_defence_grid.h"

#include <QEvent>
#include <QHeaderView>

namespace velmoria {
namespace {

// Room above and below a row's text.
constexpr int ROW_PADDING = 10;

}  // namespace

TeamDefenceGrid::TeamDefenceGrid() : model_(new TeamDefenceModel(this)) {
    setObjectName(QStringLiteral("DefenceGrid"));
    setModel(model_);
    setAccessibleName(QStringLiteral("Defensa del equipo"));
    setAccessibleDescription(
        QStringLiteral("Una fila por tipo atacante y una columna por miembro: cuánto daño "
                       "recibe cada uno, y cuántos son débiles o lo resisten"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab goes on to the next control of the page; the arrows walk the cells.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(48);
    horizontalHeader()->setHighlightSections(false);
    // Rows of one height, fitted to the font: the grid's height is known before it is
    // laid out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    fit_rows();
    // A new shape of grid, or new names in its headers, takes another height.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] { updateGeometry(); });
}

void TeamDefenceGrid::fit_rows() {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + ROW_PADDING);
    updateGeometry();
}

void TeamDefenceGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fit_rows();
    }
}

int TeamDefenceGrid::fitting_height() const {
    const int rows = model_->rowCount() * verticalHeader()->defaultSectionSize();
    const int header = model_->rowCount() > 0 ? horizontalHeader()->sizeHint().height() : 0;
    return rows + header + 2 * frameWidth();
}

QSize TeamDefenceGrid::sizeHint() const {
    return {QTableView::sizeHint().width(), fitting_height()};
}

QSize TeamDefenceGrid::minimumSizeHint() const {
    return {QTableView::minimumSizeHint().width(), fitting_height()};
}

}  // namespace velmoria
