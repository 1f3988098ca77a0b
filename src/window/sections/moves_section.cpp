/*
 * Shows a game's moves in one table whose rows are swapped as the tabs change. show() keeps a copy
 * of the whole model and hands the current tab's rows to the table model; the proxy filters and
 * sorts them for the view, so an index from the view must be mapped back to the source before its
 * move is read. Changes of tab by the user go through show_tab(), while those made inside show()
 * are held off by a flag. A click is told apart by where the mouse was released: on the name's
 * text it opens the page, elsewhere the details.
 */
#include "window/sections/moves_section.h"

#include <QHeaderView>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace velmoria {

// Works out the text's place from the style, as painting does. The width is the text's advance
// plus a margin on both sides: an advance of 70 with a margin of 3 gives 76. The result is cut to
// the cell's text area, so a name too long for its column gives no link outside it. The cell must
// come with its rectangle set.
QRect MoveLinkDelegate::link_rect(const QStyleOptionViewItem& cell,
                                  const QModelIndex& index) const {
    if (!index.data(MOVE_LINK_ROLE).toBool()) {
        return {};
    }
    QStyleOptionViewItem option = cell;
    initStyleOption(&option, index);
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // The style draws the text a margin in from its rectangle, at the left.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, view) + 1;
    const QFontMetrics metrics(option.font);
    const int width = metrics.horizontalAdvance(option.text) + 2 * margin;
    const int height = metrics.height();
    return QRect(text.left(), text.center().y() - height / 2, width, height).intersected(text);
}

// Painting and link_rect() both pass through here, so the text is measured in the same underlined
// font it is drawn in.
void MoveLinkDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(MOVE_LINK_ROLE).toBool()) {
        option->font.setUnderline(true);
    }
}

MovesTableView::MovesTableView() : links_(new MoveLinkDelegate(this)) {
    setItemDelegate(links_);
    // The pointing hand follows the mouse over the names.
    viewport()->setMouseTracking(true);
}

bool MovesTableView::link_at(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return false;
    }
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    // The view's option describes no cell in particular, so the rectangle is filled in here, in
    // viewport coordinates like the point.
    cell.rect = visualRect(index);
    return links_->link_rect(cell, index).contains(point);
}

void MovesTableView::mouseMoveEvent(QMouseEvent* event) {
    if (link_at(event->position().toPoint())) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void MovesTableView::mouseReleaseEvent(QMouseEvent* event) {
    // The view reports the click from within its own handling of the release.
    clicked_on_link_ = event->button() == Qt::LeftButton && link_at(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    clicked_on_link_ = false;
}

void MovesTableView::keyPressEvent(QKeyEvent* event) {
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    // The keypad's Enter carries the keypad modifier, which is masked out so that it counts as
    // plain. With Ctrl, Shift or Alt held the key goes on to the table's own handling.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (opens && plain && currentIndex().isValid() && activate_current) {
        // As a click on the row does.
        activate_current();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MovesTabBar::wheelEvent(QWheelEvent* event) {
    // An ignored event is passed on to the parent widget, which lets the page scroll.
    event->ignore();
}

MovesSection::MovesSection(OpenMove open, OpenPokemon open_move_page)
    : TitledSection(QStringLiteral("Movimientos (haz clic para detalles):"),
                    QStringLiteral("ResultTitleLabel"), new QWidget, true),
      open_(std::move(open)),
      open_page_(std::move(open_move_page)),
      filter_(new QLineEdit),
      tabs_(new MovesTabBar),
      moves_(new MovesTableModel(this)),
      proxy_(new MovesSortProxy(this)),
      view_(new MovesTableView) {
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filter_);
    layout->addWidget(tabs_);
    layout->addWidget(view_);

    filter_->setObjectName(QStringLiteral("MovesFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filtrar movimientos…"));
    filter_->setAccessibleName(QStringLiteral("Filtrar movimientos"));
    filter_->setClearButtonEnabled(true);
    tabs_->setObjectName(QStringLiteral("MovesTabs"));
    tabs_->setAccessibleName(QStringLiteral("Forma de aprendizaje"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);

    view_->setObjectName(QStringLiteral("MovesTable"));
    view_->setAccessibleName(QStringLiteral("Movimientos"));
    proxy_->setSourceModel(moves_);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    view_->setModel(proxy_);
    // The name takes the room the other columns leave.
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setMinimumHeight(320);
    view_->verticalHeader()->hide();
    // Within the table Tab would walk its cells; it goes on through the page.
    view_->setTabKeyNavigation(false);

    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (view_->clicked_on_link()) {
            open_page(index);
        } else {
            open_row(index);
        }
    });
    view_->activate_current = [this] { open_row(view_->currentIndex()); };
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &MovesSection::sort_by);
    connect(filter_, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        // While show() rebuilds the tabs the bar reports changes of its own; acting on them would
        // show rows for a half-built bar.
        if (!showing_) {
            show_tab(tab);
        }
    });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { step_tab(1); });
    // Qt delivers Shift+Tab as Backtab, so the shortcut is declared with that key. Both shortcuts
    // work while the focus is inside this section.
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] { step_tab(-1); });
}

void MovesSection::show(const MovesModel& moves) {
    // A page counts as new when the game, the number of tabs, or a tab's name or row count
    // differs. Rows that merely gained details keep the user's tab, filter and sorting. The sizes
    // are compared first because std::equal reads as many tabs from the second list as the first
    // one has.
    const bool new_page = moves.game != shown_.game || moves.tabs.size() != shown_.tabs.size() ||
                          !std::equal(moves.tabs.begin(), moves.tabs.end(), shown_.tabs.begin(),
                                      [](const MoveTabModel& a, const MoveTabModel& b) {
                                          return a.rows.size() == b.rows.size() && a.name == b.name;
                                      });
    shown_ = moves;
    showing_ = true;
    // Tabs are added or removed at the end and the rest retitled in place, so the current tab can
    // survive an update.
    while (tabs_->count() > static_cast<int>(moves.tabs.size())) {
        tabs_->removeTab(tabs_->count() - 1);
    }
    for (std::size_t at = 0; at < moves.tabs.size(); ++at) {
        const int tab = static_cast<int>(at);
        if (tab == tabs_->count()) {
            tabs_->addTab(QString());
        }
        tabs_->setTabText(tab, moves.tabs[at].title);
        tabs_->setTabEnabled(tab, !moves.tabs[at].rows.empty());
    }
    int current = tabs_->currentIndex();
    if (new_page) {
        // A new page opens on the first tab with moves, with no filter.
        current = 0;
        // With row counts 0, 0 and 12 this stops at tab 2. If all the tabs are empty it ends on
        // the last one.
        while (current + 1 < tabs_->count() && moves.tabs[current].rows.empty()) {
            ++current;
        }
        filter_->clear();
    }
    tabs_->setCurrentIndex(current);
    showing_ = false;
    const bool any = !moves.tabs.empty();
    if (!any) {
        moves_->show({}, true);
    } else if (current >= 0) {
        // Must be read before the model is given its new rows, since that call changes levels().
        // When it is false the sort order is left as the user set it.
        const bool changed_tab = moves_->levels() != (current == 0) || new_page;
        moves_->show(moves.tabs[static_cast<std::size_t>(current)], current == 0);
        fit_columns();
        if (changed_tab) {
            const int column = current == 0 ? 0 : moves_->name_column();
            proxy_->sort(column, Qt::AscendingOrder);
            view_->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
        }
    }
    show_parts(any, any, any);
}

void MovesSection::show_tab(int tab) {
    if (tab < 0 || static_cast<std::size_t>(tab) >= shown_.tabs.size()) {
        return;
    }
    moves_->show(shown_.tabs[static_cast<std::size_t>(tab)], tab == 0);
    fit_columns();
    const int column = tab == 0 ? 0 : moves_->name_column();
    proxy_->sort(column, Qt::AscendingOrder);
    view_->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    if (tab_shown_) {
        // The "Otros" tab is the last one, whichever tabs precede it.
        tab_shown_(static_cast<MoveTab>(tab));
    }
}

// A second click on the sorted column turns the order round; a first click sorts a
// number column from the highest, a text column from A.
void MovesSection::sort_by(int column) {
    // A first click on "Potencia" sorts from the highest and a second from the lowest. The level
    // column is the numeric exception that would start ascending; as its tab opens sorted that
    // way, the first click there turns it to descending.
    Qt::SortOrder order = moves_->number_column(column) && !(moves_->levels() && column == 0)
                              ? Qt::DescendingOrder
                              : Qt::AscendingOrder;
    if (proxy_->sortColumn() == column) {
        order =
            proxy_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    proxy_->sort(column, order);
    view_->horizontalHeader()->setSortIndicator(column, order);
}

void MovesSection::fit_columns() {
    // The filter reads the names, wherever their column is.
    proxy_->setFilterKeyColumn(moves_->name_column());
    // The others are as wide as their widest cell or header, measured once: a column
    // sized to its contents would measure every row again at each sort.
    QHeaderView* header = view_->horizontalHeader();
    constexpr int CELL_MARGIN = 16;
    constexpr int SORT_MARK = 24;
    // The tabs differ in their number of columns, so a given position may hold another column than
    // before and its mode has to be set again. The width is the larger of header and cells: a
    // title of 60 pixels needs 84 with the sort mark, a cell of 50 needs 66, so the column gets
    // 84.
    for (int column = 0; column < moves_->columnCount(); ++column) {
        if (column == moves_->name_column()) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        const QString title = moves_->headerData(column, Qt::Horizontal).toString();
        int width = header->fontMetrics().horizontalAdvance(title) + SORT_MARK;
        for (const QString& cell : moves_->widest_cells(column)) {
            width = std::max(width, view_->fontMetrics().horizontalAdvance(cell) + CELL_MARGIN);
        }
        header->resizeSection(column, width);
    }
}

void MovesSection::step_tab(int step) {
    const int count = tabs_->count();
    for (int moved = 1; moved < count; ++moved) {
        // C++ keeps the sign in a remainder, so the count is added before the second one: from tab
        // 0 of 4, a step of -1 gives -1, then 3. Disabled tabs are passed over, and if no other is
        // enabled the current one stays. With no tabs the loop does not run, so nothing is divided
        // by zero.
        const int tab = ((tabs_->currentIndex() + step * moved) % count + count) % count;
        if (tabs_->isTabEnabled(tab)) {
            tabs_->setCurrentIndex(tab);
            return;
        }
    }
}

void MovesSection::open_page(const QModelIndex& index) {
    // The view's row is a position after sorting and filtering; the model's move() needs the
    // source row.
    const QModelIndex source = proxy_->mapToSource(index);
    if (source.isValid() && open_page_) {
        const std::string address =
            page_address({PageKind::move, moves_->move(source.row()).identifier});
        // The page this opens replaces the table's rows: not from inside the view's click.
        open_later(qApp, open_page_, QString::fromStdString(address));
    }
}

void MovesSection::open_row(const QModelIndex& index) {
    const QModelIndex source = proxy_->mapToSource(index);
    if (source.isValid() && open_) {
        open_(moves_->move(source.row()));
    }
}

}  // namespace velmoria
