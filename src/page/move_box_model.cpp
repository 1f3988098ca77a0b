/*
 * Puts together the title, rich text and page link of the box for one move. The row gives the
 * identifier and the name used when there are no details. When there are, the name is read from
 * them as they stand, while the values and description come from the copy that move_in_game makes
 * for the game. The box has a title and link text in both cases.
 */
#include "page/move_box_model.h"

#include "page/moves_model.h"
#include "page/qt_text.h"
#include "page/text_sources.h"
#include "rules/game_values.h"
#include "rules/type_names.h"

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

MoveBoxModel move_box_model(const MoveRowModel& move, const std::optional<MoveDetails>& details,
                            const std::string& game, const std::vector<VersionGroup>& groups,
                            const NameBook& names, SpanishVariant variant) {
    // A row without an identifier gets an empty address.
    const std::string page =
        move.identifier.empty() ? std::string() : page_address({PageKind::move, move.identifier});
    const auto page_link = [](const QString& name) {
        return QStringLiteral("Ver la página de %1").arg(name);
    };
    if (!details) {
        return {QStringLiteral("Detalle: %1").arg(move.name), QStringLiteral("Info no disponible."),
                page_link(move.name), page};
    }
    const QString name = move_name(move.identifier, &*details, variant);
    const MoveDetails then = move_in_game(*details, game, groups);
    const ChosenText chosen = move_description(then, game, groups, variant);
    const QString description =
        with_note(qs(chosen.text), group_note(chosen.source, game, groups, names, variant));
    // The priority only when it is not the usual 0, signed: "+1", "-6".
    const QString priority = then.priority == 0
                                 ? QString()
                                 : QStringLiteral("<br><b>Prioridad:</b> %1%2")
                                       .arg(then.priority > 0 ? QStringLiteral("+") : QString())
                                       .arg(then.priority);
    // One arg call fills all places in a single pass, so a "%1" inside a description stays as
    // written. "%5%" is place 5 followed by a literal percent sign. The priority goes in unescaped
    // because it is markup itself, and it brings its own line break, so none is left over when it
    // is empty.
    const QString text =
        QStringLiteral(
            "<h3>%1</h3><p><b>Tipo:</b> %2<br><b>Categoría:</b> %3<br><b>Potencia:</b> %4<br>"
            "<b>Precisión:</b> %5%<br><b>PP:</b> %6%7</p><hr><p>%8</p>")
            .arg(name.toHtmlEscaped(), qs(type_name(then.type, variant)).toHtmlEscaped(),
                 qs(damage_class_name(then.damage_class)).toHtmlEscaped(),
                 number_or_dash(then.power, true), number_or_dash(then.accuracy, true),
                 number_or_dash(then.pp, false), priority, description.toHtmlEscaped());
    return {QStringLiteral("Detalle: %1").arg(name), text, page_link(name), page};
}

}  // namespace velmoria
