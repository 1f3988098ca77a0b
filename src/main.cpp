// Velmoria's entry: the last-resort handler first, then the data files, the
// application object with Qt's own texts in Spanish and the cache folder, the light
// look, the main window and the event loop.
#include "settings.h"
#include "shell/failure_report.h"
#include "shell/resources.h"
#include "window/qt_spanish.h"
#include "window/velmora_app.h"

#include <QIcon>

#include <memory>

int main(int argc, char** argv) {
    velmoria::install_failure_hook();
    velmoria::resolve_data_files();

    velmoria::VelmoriaApplication app(argc, argv);
    // The program's name, whatever its file is called: it names its cache folder and,
    // with the organisation's, its settings file (~/.config/velmoria/velmoria.conf).
    app.setOrganizationName(QStringLiteral("velmoria"));
    app.setApplicationName(QStringLiteral("velmoria"));
    velmoria::resolve_cache_folder();
    velmoria::install_qt_spanish(app);
    app.setDesktopFileName(QStringLiteral("io.github.velmoria.Velmoria"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.velmoria.Velmoria"),
                                       QIcon(QStringLiteral(":/icons/256.png"))));
    try {
        const QString light_sheet = velmoria::load_stylesheet(velmoria::LIGHT_STYLE_FILE);
        if (!light_sheet.isEmpty()) {
            app.setStyleSheet(light_sheet);
        }
        // The window shows before any request: those it needs start from the event loop.
        const auto window = std::make_unique<velmoria::VelmoraApp>();
        window->show();
        return app.exec();
    } catch (...) {
        velmoria::handle_current_exception();
        return 1;
    }
}
