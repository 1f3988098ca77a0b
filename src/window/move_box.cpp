// The move details box: a click on any cell of a move row (or Enter or Space on it)
// shows that move's name, type, category, power, accuracy, PP, priority (when not 0)
// and description for the game shown, in the chosen Spanish, from the answer the table
// took, or from a request made then when it has none.
#include "page/moves_model.h"
#include "rules/game_values.h"
#include "rules/type_names.h"
#include "service/move_details.h"
#include "window/page_widgets.h"
#include "window/velmora_app.h"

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
    // The table's own answer when it came; else the move is asked for now.
    std::optional<MoveDetails> details;
    if (const auto known = sources_.move_details.find(move.url);
        known != sources_.move_details.end() && known->second) {
        details = known->second;
    } else {
        statusBar()->showMessage(QStringLiteral("Cargando %1...").arg(move.name));
        QApplication::processEvents();
        details = fetch_move_details_data(move.url);
        statusBar()->showMessage(QStringLiteral("Listo."));
    }
    if (!details) {
        return;
    }
    const QString name = move_name(move.identifier, &*details, variant_);
    static const std::vector<VersionGroup> none;
    const std::vector<VersionGroup>& groups = version_groups_ ? *version_groups_ : none;
    details = move_in_game(*details, page_.moves.game, groups);
    const std::string description = move_description(*details, page_.moves.game, groups, variant_);
    // The priority only when it is not the usual 0, signed: "+1", "-6".
    const QString priority = details->priority == 0
                                 ? QString()
                                 : QStringLiteral("<br><b>Prioridad:</b> %1%2")
                                       .arg(details->priority > 0 ? QStringLiteral("+") : QString())
                                       .arg(details->priority);
    const QString text =
        QStringLiteral(
            "<h3>%1</h3><p><b>Tipo:</b> %2<br><b>Categoría:</b> %3<br><b>Potencia:</b> %4<br>"
            "<b>Precisión:</b> %5%<br><b>PP:</b> %6%7</p><hr><p>%8</p>")
            .arg(name.toHtmlEscaped(), qs(type_name(details->type, variant_)).toHtmlEscaped(),
                 qs(damage_class_name(details->damage_class)).toHtmlEscaped(),
                 number_or_dash(details->power, true), number_or_dash(details->accuracy, true),
                 number_or_dash(details->pp, false), priority, qs(description).toHtmlEscaped());
    QMessageBox::information(this, QStringLiteral("Detalle: %1").arg(name), text);
}

}  // namespace velmoria
