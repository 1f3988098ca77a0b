// Starts exactly as the program does (handler, data files, application object named as
// the program's, its cache folder, Qt's Spanish texts, light look, window; the games, the
// names list and the update check follow in the background) against the service address
// given as the first argument, and prints when the window was shown. Then, for each name
// that follows, the search typed at once: when it began, when the page's sections were
// all in and when the whole page was (its move table's level tab included), before the
// next one. With names, it waits for the start's own requests before it ends, and prints
// the requests and connections made, the peak resident size and whether the last page
// shows as a page should (its status line, no failure text, no offline note). Every time
// is the monotonic clock's, in nanoseconds. `--picture-base=URL` puts the picture host
// elsewhere than the service.
#include "net/http_client.h"
#include "probe_common.h"
#include "settings.h"
#include "shell/failure_report.h"
#include "shell/resources.h"
#include "window/qt_spanish.h"
#include "window/velmora_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>

#include <functional>
#include <iostream>
#include <memory>

namespace {

// Runs the event loop until `done`, for at most two minutes; false when that ran out.
bool run_until(const std::function<bool()>& done) {
    bool out_of_time = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&out_of_time] { out_of_time = true; });
    limit.start(std::chrono::minutes(2));
    while (!done() && !out_of_time) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return !out_of_time;
}

// Visible texts of `window` that tell of a failure or of being offline.
int failure_texts(const QWidget& window) {
    int count = 0;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = label->text();
        if (label->isVisible() &&
            (text.contains(QStringLiteral("No se pudo")) ||
             text.contains(QStringLiteral("Error")) ||
             text.contains(QStringLiteral("sin conexión"), Qt::CaseInsensitive))) {
            ++count;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    using velmoria::bench::monotonic_ns;
    velmoria::install_failure_hook();
    if (argc < 2) {
        std::cerr << "usage: velmoria_probe BASE_URL [--picture-base=URL] [--type-after-ms=N] "
                     "[NAME...]\n";
        return 2;
    }
    const std::string base = argv[1];
    // The time a person takes to type the first name, from the window shown.
    int type_after_ms = 0;
    int first_name = 2;
    const std::string type_after = "--type-after-ms=";
    const std::string picture_base = "--picture-base=";
    std::string pictures = base;
    if (argc > first_name && std::string(argv[first_name]).starts_with(picture_base)) {
        pictures = std::string(argv[first_name]).substr(picture_base.size());
        ++first_name;
    }
    if (argc > first_name && std::string(argv[first_name]) == "--without-names-table") {
        // The same start without the names table, to compare.
        velmoria::READ_NAMES_TABLE = false;
        ++first_name;
    }
    if (argc > first_name && std::string(argv[first_name]).starts_with(type_after)) {
        type_after_ms = std::stoi(std::string(argv[first_name]).substr(type_after.size()));
        ++first_name;
    }
    velmoria::POKEAPI_BASE_URL = base + "api/v2/";
    velmoria::SPRITE_BASE_URL = pictures;
    velmoria::UPDATE_CHECK_URL = base + "velmora/version.txt";
    velmoria::LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    velmoria::DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    velmoria::LOGO_FILE = VELMORIA_SOURCE_DIR "/assets/Velmora.png";

    int qt_argc = 1;
    velmoria::VelmoriaApplication app(qt_argc, argv);
    app.setOrganizationName(QStringLiteral("velmoria"));
    app.setApplicationName(QStringLiteral("velmoria"));
    velmoria::resolve_cache_folder();
    velmoria::install_qt_spanish(app);
    app.setDesktopFileName(QStringLiteral("io.github.velmoria.Velmoria"));
    const QString light_sheet = velmoria::load_stylesheet(velmoria::LIGHT_STYLE_FILE);
    if (!light_sheet.isEmpty()) {
        app.setStyleSheet(light_sheet);
    }
    const auto window = std::make_unique<velmoria::VelmoraApp>();
    window->show();
    velmoria::bench::wait_until_exposed(*window);
    std::cout << "shown_ns " << monotonic_ns() << std::endl;
    if (argc == first_name) {
        // The names table, read after the first frame.
        if (velmoria::READ_NAMES_TABLE &&
            run_until([&window] { return window->names_table_ready(); })) {
            std::cout << "table_ns " << monotonic_ns() << std::endl;
        }
        return 0;
    }
    if (type_after_ms > 0) {
        bool typed = false;
        QTimer::singleShot(type_after_ms, [&typed] { typed = true; });
        run_until([&typed] { return typed; });
    }

    bool in_time = true;
    for (int i = first_name; i < argc && in_time; ++i) {
        window->findChild<QLineEdit*>(QStringLiteral("SearchField"))
            ->setText(QString::fromUtf8(argv[i]));
        std::cout << "search_ns " << monotonic_ns() << std::endl;
        window->search_pokemon();
        in_time = run_until([&window] { return window->sections_finished(); });
        std::cout << "sections_ns " << monotonic_ns() << std::endl;
        // The move table's level tab fills before the next search.
        in_time = in_time && run_until([&window] { return window->load_finished(); });
        std::cout << "whole_ns " << monotonic_ns() << std::endl;
    }
    in_time = in_time && run_until([&window] { return window->start_requests_finished(); });
    std::cout
        << "requests " << velmoria::http_counters().requests << "\n"
        << "connections " << velmoria::http_counters().new_connections << "\n"
        << "timed_out " << (in_time ? 0 : 1) << "\n"
        << "status_showing "
        << (window->statusBar()->currentMessage().startsWith(QStringLiteral("Mostrando:")) ? 1 : 0)
        << "\n"
        << "offline_note "
        << (window->findChild<QLabel*>(QStringLiteral("OfflineNoteLabel"))->isVisible() ? 1 : 0)
        << "\n"
        << "failure_texts " << failure_texts(*window) << "\n"
        << "peak_kb " << velmoria::bench::peak_resident_kb() << std::endl;
    return 0;
}
