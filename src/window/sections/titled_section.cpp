/*
 * Keeps a section's title, notice, body and optional line in step: show_parts() and show_notice()
 * each store their part of the state, then show_what_is_due() works out every visibility from all
 * of it, so the two can be called in any order.
 */
#include "window/sections/titled_section.h"

#include <QFrame>
#include <QVBoxLayout>

namespace velmoria {

TitledSection::TitledSection(const QString& title, const QString& title_object_name, QWidget* body,
                             bool separator)
    : title_(new QLabel(title)), notice_(new QLabel), body_(body) {
    auto* layout = new QVBoxLayout(this);
    // The parts stand as if they were the page's own: no margins of the section's.
    layout->setContentsMargins(0, 0, 0, 0);
    title_->setObjectName(title_object_name);
    notice_->setObjectName(QStringLiteral("SectionNotice"));
    notice_->setTextFormat(Qt::PlainText);
    layout->addWidget(title_);
    layout->addWidget(notice_);
    layout->addWidget(body_);
    if (separator) {
        // Without a separator the pointer stays null, which show_what_is_due() checks before using
        // it.
        separator_ = new QFrame;
        separator_->setFrameShape(QFrame::HLine);
        separator_->setFrameShadow(QFrame::Sunken);
        layout->addWidget(separator_);
    }
    show_parts(false, false, false);
}

void TitledSection::show_parts(bool title, bool body, bool separator) {
    title_due_ = title;
    body_due_ = body;
    separator_due_ = separator;
    show_what_is_due();
}

void TitledSection::show_notice(const QString& notice) {
    notice_->setText(notice);
    show_what_is_due();
}

void TitledSection::show_what_is_due() {
    const bool notice = !notice_->text().isEmpty();
    // A notice brings the title with it, even when the title isn't due.
    title_->setVisible(title_due_ || notice);
    notice_->setVisible(notice);
    body_->setVisible(body_due_);
    if (separator_ != nullptr) {
        separator_->setVisible(separator_due_);
    }
    // Decided from the stored flags, not from the children's isVisible(), which is false for all
    // of them while the section itself is hidden.
    setVisible(title_due_ || body_due_ || notice || (separator_ != nullptr && separator_due_));
}

QWidget* row_list(QBoxLayout::Direction direction) {
    auto* list = new QWidget;
    auto* layout = new QBoxLayout(direction, list);
    layout->setContentsMargins(0, 0, 0, 0);
    return list;
}

}  // namespace velmoria
