// The head of the page: the name line, the type chips and the picture, and, under the
// name line on the empty page of a search that found nothing, the close names.
#pragma once

#include "name_row.h"
#include "page_model.h"

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace velmoria {

class HeadSection : public QWidget {
public:
    explicit HeadSection(const OpenPokemon& open);

    using QWidget::show;
    // `picture` is the picture fetched at the model's address; absent or null, the
    // placeholder shows in its place (none on the empty page).
    void show(const HeadModel& head, const NameRowModel& suggestions,
              const std::optional<QPixmap>& picture);

private:
    QLabel* name_;
    QHBoxLayout* types_layout_;
    std::vector<QLabel*> types_;
    NameRow* suggestions_;
    QLabel* picture_;
};

}  // namespace velmoria
