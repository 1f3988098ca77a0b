// The move details box: a click on any cell of a move row (or Enter or Space on it)
// fetches that move and shows its name, type, damage class, power, accuracy, PP and
// description, in the chosen Spanish.
#include "move_details.h"
#include "page_widgets.h"
#include "type_names.h"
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
    // The move's own name in the chosen Spanish, else the name the table shows.
    const std::string& local_name = details->local_name.in(variant_);
    const QString name = local_name.empty() ? move.name : qs(local_name);
    const QString text =
        QStringLiteral(
            "<h3>%1</h3><p><b>Tipo:</b> %2<br><b>Categoría:</b> %3<br><b>Potencia:</b> %4<br>"
            "<b>Precisión:</b> %5%<br><b>PP:</b> %6</p><hr><p>%7</p>")
            .arg(name.toHtmlEscaped(), qs(type_name(details->type, variant_)).toHtmlEscaped(),
                 qs(damage_class_name(details->damage_class)).toHtmlEscaped(),
                 number_or_dash(details->power, true), number_or_dash(details->accuracy, true),
                 number_or_dash(details->pp, false),
                 qs(details->description.in(variant_)).toHtmlEscaped());
    QMessageBox::information(this, QStringLiteral("Detalle: %1").arg(name), text);
}

}  // namespace velmoria
