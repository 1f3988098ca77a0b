// The two looks: each is one style sheet file applied to the whole application, read
// afresh at every switch. The button's moon and sun are pictures made from the colour
// emoji, shipped in the program: drawing them needs no emoji font.
#include "settings.h"
#include "shell/resources.h"
#include "window/team_view.h"
#include "window/velmora_app.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>

namespace velmoria {

void VelmoraApp::apply_theme() {
    QString sheet;
    if (current_theme_ == QLatin1String("dark")) {
        theme_button_->setText(QStringLiteral("Modo claro"));
        theme_button_->setIcon(QIcon(QStringLiteral(":/velmoria/look/sun.png")));
        theme_button_->setAccessibleName(QStringLiteral("Modo claro"));
        sheet = load_stylesheet(DARK_STYLE_FILE);
    } else {
        theme_button_->setText(QStringLiteral("Modo noche"));
        theme_button_->setIcon(QIcon(QStringLiteral(":/velmoria/look/moon.png")));
        theme_button_->setAccessibleName(QStringLiteral("Modo noche"));
        sheet = load_stylesheet(LIGHT_STYLE_FILE);
    }
    // Setting the sheet the application already has would only re-polish every
    // widget for the same result (start-up applies the light sheet twice).
    if (sheet != qApp->styleSheet()) {
        qApp->setStyleSheet(sheet);
    }
    // The defence grid's colours are the view's own, in a palette for each look.
    if (team_view_ != nullptr) {
        team_view_->set_dark(current_theme_ == QLatin1String("dark"));
    }
}

void VelmoraApp::toggle_theme() {
    current_theme_ =
        current_theme_ == QLatin1String("light") ? QStringLiteral("dark") : QStringLiteral("light");
    apply_theme();
}

}  // namespace velmoria
