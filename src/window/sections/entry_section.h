// The species' entry text, in italics, as the service wrote it (never read as
// markup); hidden when the species has none, or a notice in its place when the page's
// load stopped before the species came.
#pragma once

#include <QLabel>

#include <optional>

namespace velmoria {

class EntrySection : public QLabel {
public:
    EntrySection();

    using QWidget::show;
    // Without an entry, `notice` shows instead when there is one.
    void show(const std::optional<QString>& entry, const QString& notice = {});
};

}  // namespace velmoria
