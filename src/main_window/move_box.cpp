// The move details box: a click on any cell of a move row (or Enter or Space on it)
// fetches that move and shows its type, power, accuracy, PP and description.
#include "move_details.h"
#include "page_widgets.h"
#include "text_rules.h"
#include "velmora_app.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

namespace velmoria {
namespace {

// Power and accuracy read "-" when null or 0; PP when null.
QString number_or_dash(const std::optional<int>& value, bool zero_is_dash) {
    if (!value || (zero_is_dash && *value == 0)) {
        return QStringLiteral("-");
    }
    return QString::number(*value);
}

}  // namespace

void VelmoraApp::on_move_clicked(const MoveRowModel& move) {
    if (move.url.empty()) {
        return;
    }
    statusBar()->showMessage(QStringLiteral("Cargando %1...").arg(move.name));
    QApplication::processEvents();
    const std::optional<MoveDetails> details = fetch_move_details_data(move.url);
    statusBar()->showMessage(QStringLiteral("Listo."));
    if (!details) {
        return;
    }
    const QString text =
        QStringLiteral(
            "<h3>%1</h3><p><b>Tipo:</b> %2<br><b>Potencia:</b> %3<br><b>Precisión:</b> %4%<br>"
            "<b>PP:</b> %5</p><hr><p>%6</p>")
            .arg(move.name.toHtmlEscaped(), qs(capitalised(details->type)).toHtmlEscaped(),
                 number_or_dash(details->power, true), number_or_dash(details->accuracy, true),
                 number_or_dash(details->pp, false), qs(details->description).toHtmlEscaped());
    QMessageBox::information(this, QStringLiteral("Detalle: %1").arg(move.name), text);
}

}  // namespace velmoria
