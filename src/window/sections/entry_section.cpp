/*
 * A wrapping label that stays hidden until show gives it an entry or a notice.
 */
#include "window/sections/entry_section.h"

namespace velmoria {

EntrySection::EntrySection() {
    setObjectName(QStringLiteral("EntryText"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setStyleSheet(QStringLiteral("font-style: italic; margin: 5px;"));
    hide();
}

void EntrySection::show(const std::optional<QString>& entry, const QString& notice) {
    setText(entry.value_or(notice));
    // An entry takes precedence over the notice even when its text is empty.
    setVisible(entry.has_value() || !notice.isEmpty());
}

}  // namespace velmoria
