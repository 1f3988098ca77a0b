// The last resort for failures that nothing else caught: an exception escaping an
// event handler (caught where Qt dispatches events) or the start-up sequence. Each is
// reported as "Error crítico: {report}" on standard output and, once an application
// object exists, in the modal "Error Interno" box; then the program goes on.
#pragma once

#include <QApplication>

#include <string>

namespace velmoria {

// Reports one failure: its kind (the exception's type), its message and the trace of
// calls at which it was caught. Returns after the box is closed.
void handle_exception(const std::string& kind, const std::string& message,
                      const std::string& trace);

// Reports the exception being handled; call it only inside a catch block.
void handle_current_exception();

// Makes handle_exception the process-wide hook for failures that nothing catches,
// before anything else can fail. A console interrupt keeps its default handling.
void install_failure_hook();

// The application object: hands every exception that escapes an event handler to
// handle_exception, so that the event loop goes on.
class VelmoriaApplication : public QApplication {
public:
    VelmoriaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace velmoria
