/*
 * Builds a flat list whose items carry two texts, the one shown and a normalised one to match
 * against. offer fills it, splitPath normalises what is typed in the same way, and pathFromIndex
 * turns a chosen item back into its shown text.
 */
#include "window/search_completer.h"

#include <QStandardItemModel>

namespace velmoria {
namespace {

// Where each offered name keeps the text it is compared as.
constexpr int COMPARED_ROLE = Qt::UserRole + 1;

QStandardItem* offered(const QString& text, const std::string& compared) {
    auto* item = new QStandardItem(text);
    item->setData(QString::fromStdString(compared), COMPARED_ROLE);
    return item;
}

}  // namespace

SearchCompleter::SearchCompleter(QObject* parent)
    : QCompleter(parent), names_(new QStandardItemModel(this)) {
    setModel(names_);
    setCompletionRole(COMPARED_ROLE);
    // Both sides are normalised before they meet, so an exact comparison is enough.
    setCaseSensitivity(Qt::CaseSensitive);
    setFilterMode(Qt::MatchContains);
    setModelSorting(QCompleter::UnsortedModel);
}

void SearchCompleter::offer(const std::vector<std::string>& pokemon, const NamesTable& table,
                            SpanishVariant variant) {
    names_->clear();
    QList<QStandardItem*> items;
    items.reserve(static_cast<qsizetype>(pokemon.size() + table.entries().size()));
    for (const std::string& name : pokemon) {
        items.append(offered(QString::fromStdString(name), normalise_name(name)));
    }
    for (const CompletionName& name : table.completion_names(variant)) {
        // "Rayo — movimiento" is compared as "Rayo", so the kind takes no part in the match.
        // Without a separator, rfind gives npos and substr keeps the whole text.
        const std::string shown_name = name.text.substr(0, name.text.rfind(" — "));
        const std::string compared = normalise_name(shown_name);
        // A Pokémon whose name is its identifier is offered already.
        if (name.entry->kind == NameKind::species &&
            compared == normalise_name(name.entry->identifier)) {
            continue;
        }
        items.append(offered(QString::fromStdString(name.text), compared));
    }
    // Appended in one call, so the model announces one insertion instead of one per name.
    names_->invisibleRootItem()->appendRows(items);
}

QStringList SearchCompleter::splitPath(const QString& path) const {
    return {QString::fromStdString(normalise_name(path.toStdString()))};
}

// QCompleter's own version reads the completion role, which would put the normalised text in the
// field.
QString SearchCompleter::pathFromIndex(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString();
}

}  // namespace velmoria
