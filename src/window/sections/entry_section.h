// The species' entry text, in italics, as the service wrote it (never read as
// markup); hidden when the species has none.
#pragma once

#include <QLabel>

#include <optional>

namespace velmoria {

class EntrySection : public QLabel {
public:
    EntrySection();

    using QWidget::show;
    void show(const std::optional<QString>& entry);
};

}  // namespace velmoria
