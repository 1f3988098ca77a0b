// One list of a move's, an ability's or a type's page (ListModel) as a Qt list model,
// and the small proxy that filters it. A row's text is its name, then its note
// ("(Oculta)"); a screen reader reads its accessible name; its small picture shows once
// had, a blank of the same size meanwhile, so that every row is as tall. The rows sort
// by number, then by name. SubjectListFilter narrows them by name, ignoring case and
// accents.
#pragma once

#include "page/subject_model.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QSize>
#include <QSortFilterProxyModel>

#include <string>
#include <unordered_map>
#include <vector>

namespace velmoria {

// A list row's picture box, in logical pixels: the front sprite, small.
inline constexpr QSize LIST_PICTURE_BOX(40, 40);

// What a row opens (a Pokémon's identifier or a page address).
inline constexpr int LIST_QUERY_ROLE = Qt::UserRole + 1;

// `text` as the filter compares it: case-folded, its accents dropped ("Éxtasis" and
// "extasis" read alike).
QString folded_text(const QString& text);

class SubjectListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows `rows`, sorted by number then name, with their pictures when `pictures`. The
    // same rows again change nothing; pictures already had stay.
    void show(const std::vector<ListRowModel>& rows, bool pictures);
    // The row at `row` of the model, as sorted.
    const ListRowModel& row(int row) const;
    // The rows' folded names, by row (what the filter compares).
    // The row's name folded for the filter (made for every row on the first use).
    const QString& folded_name(int row) const;
    bool pictures() const { return pictures_; }
    // The picture from `url` has come: every row with that address shows it.
    void set_picture(const std::string& url, const QPixmap& picture);
    // Forgets every picture had: the rows show their blanks again.
    void clear_pictures();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<ListRowModel> rows_;
    mutable std::vector<QString> folded_;
    bool pictures_ = false;
    std::unordered_map<std::string, std::vector<int>> rows_by_url_;
    std::unordered_map<std::string, QPixmap> pictures_by_url_;
    QPixmap blank_;
};

// Keeps the rows whose name holds the filter's text, ignoring case and accents.
class SubjectListFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void set_filter(const QString& text);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    QString folded_;
};

}  // namespace velmoria
