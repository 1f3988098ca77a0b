/*
 * Turns an exception into a readable report and shows it. Exceptions reach
 * handle_current_exception from VelmoriaApplication::notify, after which the event loop continues,
 * and from the terminate handler, after which the process aborts. It gathers type, message and
 * trace for handle_exception, which prints first and then opens the box if there is an application
 * object.
 */
#include "shell/failure_report.h"

#include <QMessageBox>

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <typeinfo>

namespace velmoria {
namespace {

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable{
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free};
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// One frame of backtrace_symbols ("file(mangled+0x12) [0xaddr]") with its function
// name made readable.
std::string readable_frame(const char* frame) {
    std::string text(frame);
    const auto open = text.find('(');
    const auto plus = text.find('+', open);
    // A frame without a symbol name, such as "app(+0x12) [0x1]", has the plus right after the
    // bracket and is returned as it is. "app(_Z3foov+0x12) [0x1]" yields "_Z3foov" and becomes
    // "app(foo()+0x12) [0x1]".
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
        return text;
    }
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    return text.substr(0, open + 1) + demangled(mangled.c_str()) + text.substr(plus);
}

std::string trace_of_calls() {
    constexpr int max_frames = 48;
    void* frames[max_frames];
    const int count = backtrace(frames, max_frames);
    // backtrace_symbols puts the pointers and their strings in one allocated block, so a single
    // free releases them all.
    std::unique_ptr<char*, decltype(&std::free)> symbols{backtrace_symbols(frames, count),
                                                         &std::free};
    if (!symbols) {
        return {};
    }
    std::string trace;
    // Frame 0 is this function and frame 1 its caller in this file.
    for (int i = 2; i < count; ++i) {
        trace += "  #" + std::to_string(i - 2) + " " + readable_frame(symbols.get()[i]) + "\n";
    }
    return trace;
}

std::string report_of(const std::string& kind, const std::string& message,
                      const std::string& trace) {
    std::string report = "Traza de llamadas (donde se capturó el fallo):\n";
    report += trace.empty() ? "  (no disponible)\n" : trace;
    report += kind;
    if (!message.empty()) {
        report += ": " + message;
    }
    return report;
}

void report_then_abort() {
    if (std::current_exception()) {
        try {
            throw;
        } catch (...) {
            handle_current_exception();
        }
    }
    // A terminate handler must not return, so this path ends the process even after a report.
    std::abort();
}

}  // namespace

void handle_exception(const std::string& kind, const std::string& message,
                      const std::string& trace) {
    const std::string report = report_of(kind, message, trace);
    // std::endl flushes, so the text is out before the box blocks or the process aborts.
    std::cout << "Error crítico: " << report << std::endl;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error Interno"),
                    QStringLiteral("Ha ocurrido un error inesperado."));
    box.setDetailedText(QString::fromStdString(report));
    box.exec();
}

void handle_current_exception() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    const std::string kind = type != nullptr ? demangled(type->name()) : "excepción desconocida";
    std::string message;
    // Rethrowing gives access to the exception's what(). One not derived from std::exception
    // leaves the message empty, and report_of then drops the colon.
    try {
        throw;
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
    }
    handle_exception(kind, message, trace_of_calls());
}

void install_failure_hook() {
    std::set_terminate(&report_then_abort);
}

VelmoriaApplication::VelmoriaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelmoriaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Qt sends nested events through notify too, so the innermost call catches the exception;
        // false tells the sender that the event was not handled.
        handle_current_exception();
        return false;
    }
}

}  // namespace velmoria
