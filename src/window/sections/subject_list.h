// A list of a move's, an ability's or a type's page: its title, a filter field, and the
// rows in one item view (no widget per row, every row as tall), sorted by number. Each
// row is a link: a click, or Enter or Space on it, opens its query. The view has a fixed
// height of a dozen rows at most, so that the page scrolls and the list scrolls within
// it. A list with pictures asks for a row's picture only once the row is drawn, that is
// once it is in view (shown, scrolled or filtered into view, or the view resized), each
// address once and after every other request (RequestRank::follow_up); showing another
// page abandons them. When the rows could not be had, the failure shows in their place.
#pragma once

#include "page/pictures.h"
#include "page/subject_model.h"
#include "window/page_links.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QLineEdit;

namespace velmoria {

class SubjectListFilter;
class SubjectListModel;

// The rows' view: Enter or Space opens the current row, as a click does.
class SubjectListView : public QListView {
public:
    SubjectListView();
    std::function<void(const QModelIndex&)> activate;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Tells, as it draws a row, that the row is in view.
class RowShownDelegate : public QStyledItemDelegate {
public:
    RowShownDelegate(std::function<void(const QModelIndex&)> shown, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::function<void(const QModelIndex&)> shown_;
};

class SubjectList : public QWidget {
public:
    explicit SubjectList(OpenPokemon open);

    // Shows `list`; the same rows again keep the filter and the pictures.
    void show_list(const ListModel& list);
    // Abandons the pictures asked for and forgets those had, and empties the filter.
    void forget();

    QListView* view() const;
    QLineEdit* filter() const { return filter_; }
    // The picture addresses asked for since the list was last forgotten.
    std::size_t pictures_asked() const { return loads_.size(); }

    // Lists show at most this many rows at once.
    static constexpr int SHOWN_ROWS = 11;

private:
    void open_row(const QModelIndex& index);
    void want_picture(const QModelIndex& index);
    void ask_pictures();
    void fit_height();

    OpenPokemon open_;
    QLabel* title_;
    QLineEdit* filter_;
    SubjectListView* view_;
    QLabel* failure_;
    SubjectListModel* rows_;
    SubjectListFilter* filtered_;
    // The pictures asked for, by address (each once), and those wanted since the last ask.
    std::unordered_map<std::string, std::unique_ptr<PictureLoad>> loads_;
    std::vector<std::string> wanted_;
    QTimer ask_timer_;
};

}  // namespace velmoria
