// The move details box: a click on any cell of a move row (or Enter or Space on it)
// shows that move's name, type, category, power, accuracy, PP, priority (when not 0)
// and description for the game shown, in the chosen Spanish. The page's load gives the
// box: at once from the answer its table took, else once the move's answer comes (asked
// again when it had failed), or "Info no disponible." when it can't be had.
#include "page/page_load.h"
#include "window/velmora_app.h"

#include <QMessageBox>

namespace velmoria {

void VelmoraApp::on_move_clicked(const MoveRowModel& move) {
    if (load_) {
        load_->open_move(move);
    }
}

void VelmoraApp::show_move_box(const MoveBoxModel& box) {
    QMessageBox::information(this, box.title, box.text);
}

}  // namespace velmoria
