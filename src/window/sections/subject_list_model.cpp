/*
 * Keeps one list's rows sorted and serves them to a Qt view, with a proxy that narrows them by
 * name. show() replaces the rows and rebuilds what depends on their order, set_picture() fills in
 * pictures as they come, and data() chooses between picture and blank. The filter asks the model
 * for folded names, which are made on first demand, and folds its own text with the same
 * folded_text(), so that both sides compare alike.
 */
#include "window/sections/subject_list_model.h"

#include <algorithm>

namespace velmoria {

QString folded_text(const QString& text) {
    // Decomposed, an accented letter is its base letter and a combining mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    // Dropping the marks leaves the base letters: "É" becomes "E" and a mark, then "E", and at the
    // end "e". In the same way "ñ" reads as "n".
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    return folded.toCaseFolded();
}

void SubjectListModel::show(const std::vector<ListRowModel>& rows, bool pictures) {
    std::vector<ListRowModel> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ListRowModel& a, const ListRowModel& b) {
                         if (a.number != b.number) {
                             return a.number < b.number;
                         }
                         return QString::localeAwareCompare(a.name, b.name) < 0;
                     });
    // Compared after sorting, so the same rows in another order count as unchanged; a needless
    // reset would cost the views their selection and current row.
    if (sorted == rows_ && pictures == pictures_) {
        return;
    }
    beginResetModel();
    rows_ = std::move(sorted);
    pictures_ = pictures;
    // Folded when the player first filters, not with every page.
    folded_.clear();
    // Holds positions in the sorted order, so new rows need it rebuilt; one address may serve
    // several rows.
    rows_by_url_.clear();
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        if (!rows_[at].picture_url.empty()) {
            rows_by_url_[rows_[at].picture_url].push_back(static_cast<int>(at));
        }
    }
    if (pictures_ && blank_.isNull()) {
        blank_ = QPixmap(LIST_PICTURE_BOX);
        blank_.fill(Qt::transparent);
    }
    endResetModel();
}

const QString& SubjectListModel::folded_name(int row) const {
    // Equal sizes mean the names are ready. That holds because show() empties folded_ when it
    // replaces the rows; otherwise as many new rows would pass for the old ones. `row` is not
    // checked here and must be in range.
    if (folded_.size() != rows_.size()) {
        folded_.clear();
        folded_.reserve(rows_.size());
        for (const ListRowModel& shown : rows_) {
            folded_.push_back(folded_text(shown.name));
        }
    }
    return folded_[static_cast<std::size_t>(row)];
}

const ListRowModel& SubjectListModel::row(int row) const {
    return rows_.at(static_cast<std::size_t>(row));
}

void SubjectListModel::set_picture(const std::string& url, const QPixmap& picture) {
    // Kept even when no row has the address now: a later show() that brings it finds the picture
    // here.
    pictures_by_url_[url] = picture;
    const auto rows = rows_by_url_.find(url);
    if (rows == rows_by_url_.end()) {
        return;
    }
    for (const int at : rows->second) {
        emit dataChanged(index(at), index(at), {Qt::DecorationRole});
    }
}

void SubjectListModel::clear_pictures() {
    if (pictures_by_url_.empty()) {
        return;
    }
    pictures_by_url_.clear();
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
    }
}

int SubjectListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SubjectListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ListRowModel& shown = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return shown.note.isEmpty() ? shown.name : shown.name + u' ' + shown.note;
        case Qt::AccessibleTextRole:
            return shown.accessible_name.isEmpty() ? data(index, Qt::DisplayRole)
                                                   : QVariant(shown.accessible_name);
        case Qt::ToolTipRole:
            return QStringLiteral("Ver %1").arg(shown.name);
        case Qt::DecorationRole: {
            if (!pictures_) {
                return {};
            }
            const auto picture = pictures_by_url_.find(shown.picture_url);
            // A null picture counts as none, so its row keeps the blank.
            return picture != pictures_by_url_.end() && !picture->second.isNull() ? picture->second
                                                                                  : blank_;
        }
        case LIST_QUERY_ROLE:
            return QString::fromStdString(shown.query);
        default:
            return {};
    }
}

void SubjectListFilter::set_filter(const QString& text) {
    QString folded = folded_text(text.trimmed());
    // Compared once folded, so going from "Fue" to "fué " does not filter again.
    if (folded == folded_) {
        return;
    }
    folded_ = std::move(folded);
    invalidateRowsFilter();
}

bool SubjectListFilter::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    if (folded_.isEmpty() || source_parent.isValid()) {
        return true;
    }
    // The cast is unchecked: the source model must be a SubjectListModel.
    const auto* rows = static_cast<const SubjectListModel*>(sourceModel());
    return rows->folded_name(source_row).contains(folded_);
}

}  // namespace velmoria
