/*
 * Shows a filterable list of links and loads its pictures as rows come into view. Rows go from
 * SubjectListModel through SubjectListFilter to the view, so an index from the view belongs to the
 * filter and must be mapped before it is used on rows_. Drawing a row leads to want_picture(),
 * which queues its address in wanted_; a zero timer then runs ask_pictures(), which moves the
 * queue into loads_, and each finished load hands its picture back to rows_. forget() empties all
 * of this between pages.
 */
#include "window/sections/subject_list.h"

#include "window/sections/subject_list_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace velmoria {

SubjectListView::SubjectListView() {
    // Every row as tall as the first: the view never measures the others.
    setUniformItemSizes(true);
    setIconSize(LIST_PICTURE_BOX);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // Every row is a link.
    viewport()->setCursor(Qt::PointingHandCursor);
}

// An activation key is consumed only with a current row and a handler set; otherwise the key goes
// on to QListView, which keeps its arrow keys and type-to-search.
void SubjectListView::keyPressEvent(QKeyEvent* event) {
    if (is_activation_key(event) && currentIndex().isValid() && activate) {
        activate(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

RowShownDelegate::RowShownDelegate(std::function<void(const QModelIndex&)> shown, QObject* parent)
    : QStyledItemDelegate(parent), shown_(std::move(shown)) {}

// Runs on every repaint, not just the first, so `shown_` has to be cheap and to cope with the same
// row again.
void RowShownDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    shown_(index);
    QStyledItemDelegate::paint(painter, option, index);
}

SubjectList::SubjectList(OpenPokemon open)
    : open_(std::move(open)),
      title_(new QLabel),
      filter_(new QLineEdit),
      view_(new SubjectListView),
      failure_(new QLabel),
      rows_(new SubjectListModel(this)),
      filtered_(new SubjectListFilter(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(filter_);
    layout->addWidget(view_);
    layout->addWidget(failure_);
    title_->setObjectName(QStringLiteral("ResultTitleLabel"));
    title_->setTextFormat(Qt::PlainText);
    failure_->setObjectName(QStringLiteral("ListFailure"));
    failure_->setTextFormat(Qt::PlainText);
    filter_->setPlaceholderText(QStringLiteral("Filtrar…"));
    filter_->setClearButtonEnabled(true);
    filtered_->setSourceModel(rows_);
    view_->setModel(filtered_);
    // A view does not own its delegate, so the delegate is made a child of the view to be deleted
    // with it.
    view_->setItemDelegate(
        new RowShownDelegate([this](const QModelIndex& index) { want_picture(index); }, view_));
    view_->activate = [this](const QModelIndex& index) { open_row(index); };
    connect(view_, &QListView::clicked, this, &SubjectList::open_row);
    connect(filter_, &QLineEdit::textChanged, filtered_, &SubjectListFilter::set_filter);
    // The rows drawn in one pass are asked for together, once it is over.
    ask_timer_.setSingleShot(true);
    // An interval of zero fires once control is back in the event loop, after the current paint.
    ask_timer_.setInterval(0);
    connect(&ask_timer_, &QTimer::timeout, this, &SubjectList::ask_pictures);
}

QListView* SubjectList::view() const {
    return view_;
}

void SubjectList::show_list(const ListModel& list) {
    title_->setText(list.title);
    view_->setObjectName(list.object_name);
    view_->setAccessibleName(list.title);
    filter_->setObjectName(list.object_name + QStringLiteral("Filter"));
    filter_->setAccessibleName(QStringLiteral("Filtrar: %1").arg(list.title));
    rows_->show(list.rows, list.pictures);
    const bool failed = !list.failure.isEmpty();
    // A failure wins over rows: with both present, only the failure text shows and the filter and
    // view are hidden.
    const bool any = !list.rows.empty() && !failed;
    failure_->setText(list.failure);
    failure_->setVisible(failed);
    filter_->setVisible(any);
    view_->setVisible(any);
    fit_height();
}

void SubjectList::forget() {
    // Stopped before wanted_ is emptied, so no ask is left pending for the page being left.
    ask_timer_.stop();
    wanted_.clear();
    // Dropping a load abandons its request.
    loads_.clear();
    rows_->clear_pictures();
    filter_->clear();
}

void SubjectList::fit_height() {
    // Counts the unfiltered rows, so typing in the filter does not change the height. With rows 40
    // pixels high, a frame of 1 and no margins, 30 rows give 11 * 40 + 2 = 442, and 3 rows give
    // 122.
    const int rows = std::min(rows_->rowCount(), SHOWN_ROWS);
    if (rows == 0) {
        return;
    }
    // Applies the style first, since the font and frame it sets go into the measures below.
    view_->ensurePolished();
    const int row_height = view_->sizeHintForRow(0);
    const QMargins margins = view_->contentsMargins();
    view_->setFixedHeight(rows * row_height + margins.top() + margins.bottom() +
                          2 * view_->frameWidth());
}

void SubjectList::open_row(const QModelIndex& index) {
    if (index.isValid() && open_) {
        // The page this opens replaces the list: not from inside the view's own event.
        open_later(qApp, open_, index.data(LIST_QUERY_ROLE).toString());
    }
}

void SubjectList::want_picture(const QModelIndex& index) {
    if (!rows_->pictures()) {
        return;
    }
    const QModelIndex source = filtered_->mapToSource(index);
    if (!source.isValid()) {
        return;
    }
    const std::string& url = rows_->row(source.row()).picture_url;
    // A row is drawn many times, and several rows may share an address: one already loaded,
    // loading or queued is not queued twice.
    if (url.empty() || loads_.contains(url) ||
        std::find(wanted_.begin(), wanted_.end(), url) != wanted_.end()) {
        return;
    }
    wanted_.push_back(url);
    // Starting a running timer restarts it, so ten rows drawn in one pass still lead to one ask.
    ask_timer_.start();
}

void SubjectList::ask_pictures() {
    const qreal ratio = view_->devicePixelRatioF();
    for (std::string& url : wanted_) {
        // The callback keeps its own copy of the address, because wanted_ is cleared below while
        // loads are still running.
        const std::string address = url;
        // A load that ended stays, holding its picture: its address is not asked again.
        loads_[address] = std::make_unique<PictureLoad>(
            std::vector<std::string>{address}, LIST_PICTURE_BOX, ratio,
            [this, address] {
                // Looks the load up by address instead of holding a pointer to it. A load that
                // ended without a picture sets nothing, but its entry stays until forget(), so it
                // is not tried again before then.
                const auto load = loads_.find(address);
                if (load != loads_.end() && load->second->picture()) {
                    rows_->set_picture(address, *load->second->picture());
                }
            },
            RequestRank::follow_up);
    }
    wanted_.clear();
}

}  // namespace velmoria
