/*
 * Turns the Spanish variant into a short code and back, and uses that code both in the settings
 * file and as the data of the box's items. Every reading goes through variant_from_code(), so an
 * unknown value ends as Spain's variant instead of an error.
 */
#include "window/spanish_variant_choice.h"

#include "window/recent_pokemon.h"

#include <QComboBox>
#include <QSettings>

namespace velmoria {
namespace {

const QString VARIANT_KEY = QStringLiteral("language/variant");

}  // namespace

// Stored files hold these codes, so changing one makes choices saved earlier read as Spain's.
QString variant_code(SpanishVariant variant) {
    return variant == SpanishVariant::latin_america ? QStringLiteral("es-419")
                                                    : QStringLiteral("es");
}

SpanishVariant variant_from_code(const QString& code) {
    return code == QLatin1String("es-419") ? SpanishVariant::latin_america : SpanishVariant::spain;
}

SpanishVariant load_spanish_variant() {
    const QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    const QVariant stored = file.value(VARIANT_KEY);
    // A list or another kind of value that an edited file may hold reads as no text.
    return variant_from_code(stored.typeId() == QMetaType::QString ? stored.toString() : QString());
}

void remember_spanish_variant(SpanishVariant variant) {
    QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    // The value is written out at the latest when `file` is destroyed at the end of this function.
    file.setValue(VARIANT_KEY, variant_code(variant));
}

QComboBox* spanish_variant_box(SpanishVariant current) {
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("SpanishVariantBox"));
    box->addItem(QStringLiteral("Español (España)"), variant_code(SpanishVariant::spain));
    box->addItem(QStringLiteral("Español (Latinoamérica)"),
                 variant_code(SpanishVariant::latin_america));
    // The indexes follow the order of the two addItem() calls above.
    box->setCurrentIndex(current == SpanishVariant::spain ? 0 : 1);
    box->setToolTip(QStringLiteral("Nombres de movimientos, habilidades, tipos y objetos"));
    box->setAccessibleName(QStringLiteral("Variante del español"));
    box->setAccessibleDescription(
        QStringLiteral("Los nombres del juego en el español de España o de Latinoamérica"));
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// An index outside the box, such as -1, has no data and gives Spain's variant.
SpanishVariant variant_at(const QComboBox* box, int index) {
    return variant_from_code(box->itemData(index).toString());
}

}  // namespace velmoria
