/*
 * Shows a title followed by links to names, or nothing at all when there are no names.
 */
#include "window/sections/name_row.h"

#include <QLabel>
#include <QStyle>

namespace velmoria {

NameRow::NameRow(const NameRowModel& model, const OpenPokemon& open)
    : LinkRow(new QLabel(model.title), open) {
    head()->setObjectName(model.title_object_name);
    hide();
}

void NameRow::show(const NameRowModel& row) {
    setVisible(!row.names.empty());
    // The old title and links stay in the hidden row; the next non-empty show() replaces them.
    if (row.names.empty()) {
        return;
    }
    auto* title = static_cast<QLabel*>(head());
    title->setText(row.title);
    // Style sheet rules that select by object name need a repolish to take effect.
    if (title->objectName() != row.title_object_name) {
        title->setObjectName(row.title_object_name);
        title->style()->unpolish(title);
        title->style()->polish(title);
    }
    show_links(row.names, row.columns);
}

}  // namespace velmoria
