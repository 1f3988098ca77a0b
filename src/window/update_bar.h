// The bar at the top of the window that offers a newer version: "Hay una nueva versión
// (3.4). Tienes la 3.3." with "Descargar", which opens the download page, and "Ahora
// no"; either hides the bar. Showing it never moves the keyboard focus; Tab reaches it.
#pragma once

#include <QFrame>

class QLabel;

namespace velmoria {

class UpdateBar : public QFrame {
public:
    UpdateBar();

    // Shows the bar for `newer`, the version on offer, against `current`.
    void offer(const QString& newer, const QString& current);

private:
    QLabel* text_;
};

}  // namespace velmoria
