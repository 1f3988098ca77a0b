// Starts exactly as the program does (handler, data files, application object, light
// look, window; the names list and the update check follow in the background) against
// the service address given as the first argument, prints when the window was shown,
// then optionally runs searches for the names that follow, each with its move table
// filled, and prints the peak resident size.
#include "probe_common.h"
#include "settings.h"
#include "shell/failure_report.h"
#include "shell/resources.h"
#include "window/velmora_app.h"

#include <QLineEdit>

#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    velmoria::install_failure_hook();
    if (argc < 2) {
        std::cerr << "usage: velmoria_probe BASE_URL [NAME...]\n";
        return 2;
    }
    const std::string base = argv[1];
    velmoria::POKEAPI_BASE_URL = base + "api/v2/";
    velmoria::SPRITE_BASE_URL = base;
    velmoria::UPDATE_CHECK_URL = base + "velmora/version.txt";
    velmoria::LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    velmoria::DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    velmoria::LOGO_FILE = VELMORIA_SOURCE_DIR "/assets/Velmora.png";

    int qt_argc = 1;
    velmoria::VelmoriaApplication app(qt_argc, argv);
    const QString light_sheet = velmoria::load_stylesheet(velmoria::LIGHT_STYLE_FILE);
    if (!light_sheet.isEmpty()) {
        app.setStyleSheet(light_sheet);
    }
    const auto window = std::make_unique<velmoria::VelmoraApp>();
    window->show();
    velmoria::bench::wait_until_exposed(*window);
    std::cout << "shown_ns " << velmoria::bench::monotonic_ns() << std::endl;

    for (int i = 2; i < argc; ++i) {
        window->findChild<QLineEdit*>(QStringLiteral("SearchField"))
            ->setText(QString::fromUtf8(argv[i]));
        window->search_pokemon();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // The move table fills before the next search.
        while (!window->move_requests_finished()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    std::cout << "peak_kb " << velmoria::bench::peak_resident_kb() << std::endl;
    return 0;
}
