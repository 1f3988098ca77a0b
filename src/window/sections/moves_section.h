// "Movimientos": the moves of the game shown, one tab per learn method (a tab bar over
// one table view), a filter field that narrows the rows by name, and the table
// (MovesTableModel through MovesSortProxy). A header click sorts by that column, a
// number column from the highest first; the level tab starts sorted by level, the
// others by name. A click on a row, or Enter or Space on it, opens that move's
// details; a click on the move's name itself, drawn as a link, opens the move's page
// instead. Ctrl+Tab and Ctrl+Shift+Tab, or the arrow keys on the tab bar, change tabs.
#pragma once

#include "page/moves_model.h"
#include "window/page_links.h"
#include "window/sections/moves_table_model.h"
#include "window/sections/titled_section.h"

#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>

#include <functional>

class QLineEdit;

namespace velmoria {

// What activating a move row does, given that move's row of the page.
using OpenMove = std::function<void(MoveRowModel move)>;
// What showing a tab for the first time on a page does (asking for its moves).
using MoveTabShown = std::function<void(MoveTab tab)>;

// Draws the cells whose text is a link (MOVE_LINK_ROLE: the move's name) underlined,
// and says where that text is.
class MoveLinkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where `index`'s text is drawn within `option`'s cell; empty for a cell that is no
    // link.
    QRect link_rect(const QStyleOptionViewItem& cell, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class MovesTableView : public QTableView {
public:
    MovesTableView();
    std::function<void()> activate_current;

    // Whether `point` (in the viewport) is over a move's name's text.
    bool link_at(QPoint point) const;
    // While `clicked` is reported for a mouse click: whether it was on the name's text.
    bool clicked_on_link() const { return clicked_on_link_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MoveLinkDelegate* links_;
    bool clicked_on_link_ = false;
};

// The tabs leave the mouse wheel to the page: scrolling the page past them changes no
// tab.
class MovesTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class MovesSection : public TitledSection {
public:
    // `open` shows a move's details; `open_move_page` opens a move's page by its address.
    MovesSection(OpenMove open, OpenPokemon open_move_page);

    using QWidget::show;
    void show(const MovesModel& moves);
    void set_tab_shown(MoveTabShown shown) { tab_shown_ = std::move(shown); }

    QTabBar* tab_bar() const { return tabs_; }
    QLineEdit* filter() const { return filter_; }
    QTableView* table() const { return view_; }

private:
    void open_row(const QModelIndex& index);
    void open_page(const QModelIndex& index);
    void show_tab(int tab);
    void sort_by(int column);
    void step_tab(int step);
    // The name column stretches and holds the filter; the others fit their widest cell.
    void fit_columns();

    OpenMove open_;
    OpenPokemon open_page_;
    MoveTabShown tab_shown_;
    MovesModel shown_;
    QLineEdit* filter_;
    QTabBar* tabs_;
    MovesTableModel* moves_;
    MovesSortProxy* proxy_;
    MovesTableView* view_;
    bool showing_ = false;
};

}  // namespace velmoria
