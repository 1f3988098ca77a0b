#include "window/sections/titled_section.h"

#include <QFrame>
#include <QVBoxLayout>

namespace velmoria {

TitledSection::TitledSection(const QString& title, const QString& title_object_name, QWidget* body,
                             bool separator)
    : title_(new QLabel(title)), body_(body) {
    auto* layout = new QVBoxLayout(this);
    // The parts stand as if they were the page's own: no margins of the section's.
    layout->setContentsMargins(0, 0, 0, 0);
    title_->setObjectName(title_object_name);
    layout->addWidget(title_);
    layout->addWidget(body_);
    if (separator) {
        separator_ = new QFrame;
        separator_->setFrameShape(QFrame::HLine);
        separator_->setFrameShadow(QFrame::Sunken);
        layout->addWidget(separator_);
    }
    show_parts(false, false, false);
}

void TitledSection::show_parts(bool title, bool body, bool separator) {
    title_->setVisible(title);
    body_->setVisible(body);
    if (separator_ != nullptr) {
        separator_->setVisible(separator);
    }
    setVisible(title || body || (separator_ != nullptr && separator));
}

QWidget* row_list(QBoxLayout::Direction direction) {
    auto* list = new QWidget;
    auto* layout = new QBoxLayout(direction, list);
    layout->setContentsMargins(0, 0, 0, 0);
    return list;
}

}  // namespace velmoria
