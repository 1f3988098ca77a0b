// The names offered while typing in the search field: the Pokémon of the names list by
// identifier, and the names table's types, moves, abilities and species (those whose
// name is not their identifier) by their names in the chosen Spanish, each with its kind
// ("Rayo — movimiento"). What was typed is compared as a search compares it (case,
// accents and apostrophes aside), anywhere in the name.
#pragma once

#include "service/names_table.h"

#include <QCompleter>
#include <QStringList>

#include <string>
#include <vector>

class QStandardItemModel;

namespace velmoria {

class SearchCompleter : public QCompleter {
    Q_OBJECT

public:
    explicit SearchCompleter(QObject* parent);

    // Offers `pokemon` and the names of `table` in `variant`.
    void offer(const std::vector<std::string>& pokemon, const NamesTable& table,
               SpanishVariant variant);

    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    QStandardItemModel* names_;
};

}  // namespace velmoria
