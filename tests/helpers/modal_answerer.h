// Answers the modal message boxes that the code under test opens, from the test
// itself: each box is recorded (title, texts, icon, parent) and closed with the next
// of the given answers, so widget tests run the real boxes without a person.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace velmoria::testing {

struct SeenBox {
    QString title;
    QString text;
    QString detailed_text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat text_format = Qt::AutoText;
    QWidget* parent = nullptr;
};

class ModalAnswerer : public QObject {
public:
    // Boxes beyond the given answers are closed with their default or escape button.
    explicit ModalAnswerer(std::deque<QMessageBox::StandardButton> answers = {});
    ~ModalAnswerer() override;

    const std::vector<SeenBox>& boxes() const { return boxes_; }
    // Runs while a box is open, before it is answered (for example to act at that point).
    void on_box(std::function<void(QMessageBox&)> action) { on_box_ = std::move(action); }

private:
    void poll();

    std::deque<QMessageBox::StandardButton> answers_;
    std::vector<SeenBox> boxes_;
    std::function<void(QMessageBox&)> on_box_;
    QTimer timer_;
};

}  // namespace velmoria::testing
