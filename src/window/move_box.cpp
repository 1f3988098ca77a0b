// The move details box: a click on any cell of a move row (or Enter or Space on it)
// shows that move's name, type, category, power, accuracy, PP, priority (when not 0)
// and description for the game shown, in the chosen Spanish. The page's load gives the
// box: at once from the answer its table took, else once the move's answer comes (asked
// again when it had failed), or "Info no disponible." when it can't be had. Beside its
// "OK", a button "Ver la página de {Movimiento}" closes it and opens the move's page.
#include "page/page_load.h"
#include "window/page_links.h"
#include "window/velmora_app.h"

#include <QMessageBox>
#include <QPushButton>

namespace velmoria {

void VelmoraApp::on_move_clicked(const MoveRowModel& move) {
    if (load_) {
        load_->open_move(move);
    }
}

void VelmoraApp::show_move_box(const MoveBoxModel& box) {
    QMessageBox message(QMessageBox::Information, box.title, box.text, QMessageBox::Ok, this);
    QAbstractButton* ok = message.button(QMessageBox::Ok);
    // Esc and Enter keep closing the box alone, as with its "OK" only.
    message.setEscapeButton(ok);
    message.setDefaultButton(QMessageBox::Ok);
    if (!box.page.empty()) {
        QPushButton* page_link = message.addButton(box.page_link, QMessageBox::ActionRole);
        page_link->setObjectName(QStringLiteral("MovePageLink"));
        const QString address = QString::fromStdString(box.page);
        // Any button closes the box; this one then opens the page, once the box is gone.
        connect(page_link, &QPushButton::clicked, this, [this, address] {
            open_later(
                this, [this](const QString& query) { open_pokemon(query); }, address);
        });
    }
    message.exec();
}

}  // namespace velmoria
