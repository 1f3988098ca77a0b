// The two looks: each is one style sheet file applied to the whole application, read
// afresh at every switch.
#include "settings.h"
#include "shell/resources.h"
#include "window/page_widgets.h"
#include "window/team_view.h"
#include "window/velmora_app.h"

#include <QApplication>
#include <QPushButton>

namespace velmoria {

void VelmoraApp::apply_theme() {
    QString sheet;
    if (current_theme_ == QLatin1String("dark")) {
        theme_button_->setText(QStringLiteral("☀️ Modo claro"));
        // A screen reader reads the words, not the emoji's name.
        theme_button_->setAccessibleName(QStringLiteral("Modo claro"));
        sheet = load_stylesheet(DARK_STYLE_FILE);
    } else {
        theme_button_->setText(QStringLiteral("🌙 Modo noche"));
        theme_button_->setAccessibleName(QStringLiteral("Modo noche"));
        sheet = load_stylesheet(LIGHT_STYLE_FILE);
    }
    // Setting the sheet the application already has would only re-polish every
    // widget for the same result (start-up applies the light sheet twice).
    if (sheet != qApp->styleSheet()) {
        qApp->setStyleSheet(sheet);
    }
    // A sheet gives the button its font afresh, without the colour emoji font: put that
    // back first, measured in the font the sheet gave.
    theme_button_->ensurePolished();
    theme_button_->setFont(with_colour_emoji(theme_button_->font()));
    // The defence grid's colours are the view's own, in a palette for each look.
    team_view_->set_dark(current_theme_ == QLatin1String("dark"));
}

void VelmoraApp::toggle_theme() {
    current_theme_ =
        current_theme_ == QLatin1String("light") ? QStringLiteral("dark") : QStringLiteral("light");
    apply_theme();
}

}  // namespace velmoria
