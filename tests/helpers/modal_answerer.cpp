/*
 * Polls Qt's active modal widget from a repeating timer, because a test blocked in a box's own
 * event loop cannot act on it. A visible message box is recorded first, then handed to the hook,
 * then closed by a button or a rejection.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace velmoria::testing {

ModalAnswerer::ModalAnswerer(std::deque<QMessageBox::StandardButton> answers)
    : answers_(std::move(answers)) {
    // Timers keep firing inside the box's own modal event loop, which is where the
    // answer has to come from.
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() {
    timer_.stop();
}

void ModalAnswerer::poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    boxes_.push_back({box->windowTitle(), box->text(), box->detailedText(), box->icon(),
                      box->textFormat(), box->parentWidget()});
    if (on_box_) {
        on_box_(*box);
    }
    QAbstractButton* button = nullptr;
    // An answer is used up even when the box has no such button: with Yes queued and only Ok on
    // the box, button() gives null and the fallbacks below decide.
    if (!answers_.empty()) {
        button = box->button(answers_.front());
        answers_.pop_front();
    }
    if (button == nullptr) {
        button = box->escapeButton();
    }
    if (button == nullptr) {
        button = box->defaultButton();
    }
    if (button != nullptr) {
        button->click();
    } else {
        box->reject();
    }
}

}  // namespace velmoria::testing
