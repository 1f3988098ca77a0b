// The last-resort handler: an exception escaping an event handler is reported on
// standard output and in the "Error Interno" box, and the event loop goes on.
#include "shell/failure_report.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace velmoria {
namespace {

using testing::ModalAnswerer;
using testing::WindowTest;

// Runs `action` as a timer event, that is through the application's event dispatch,
// and lets the loop run until it and the box it may open are done.
template <typename Action>
void run_as_event(Action action) {
    bool done = false;
    QTimer::singleShot(0, [&] {
        done = true;
        action();
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

struct FailureCase {
    std::string name;
    std::function<void()> raise;
    std::string kind;
    std::string message;
};

class LastResortTest : public WindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LastResortTest, ReportsOnStandardOutputAndInTheBoxThenGoesOn) {
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    run_as_event(GetParam().raise);
    const std::string out = ::testing::internal::GetCapturedStdout();

    ASSERT_TRUE(out.starts_with("Error crítico: ")) << out;
    const std::string report = out.substr(std::string("Error crítico: ").size());
    EXPECT_NE(report.find(GetParam().kind), std::string::npos) << report;
    EXPECT_NE(report.find(GetParam().message), std::string::npos) << report;
    EXPECT_NE(report.find("notify"), std::string::npos) << "no trace of calls: " << report;

    ASSERT_EQ(answerer.boxes().size(), 1u);
    const auto& box = answerer.boxes()[0];
    EXPECT_EQ(box.title, "Error Interno");
    EXPECT_EQ(box.text, "Ha ocurrido un error inesperado.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.parent, nullptr);
    EXPECT_EQ(box.detailed_text.toStdString() + "\n", report);

    bool later_event_ran = false;
    run_as_event([&] { later_event_ran = true; });
    EXPECT_TRUE(later_event_ran);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LastResortTest,
    ::testing::Values(FailureCase{"StandardException", [] { throw std::runtime_error("boom"); },
                                  "std::runtime_error", "boom"},
                      FailureCase{"LogicError", [] { throw std::out_of_range("fuera de rango"); },
                                  "std::out_of_range", "fuera de rango"},
                      FailureCase{"NotAnException", [] { throw 42; }, "int", ""}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(WindowTest, WindowStaysUsableAfterAFailingButtonHandler) {
    VelmoraApp& w = make_window();
    QObject::connect(parts(w).search_button, &QPushButton::clicked,
                     [] { throw std::runtime_error("handler failed"); });
    ModalAnswerer answerer;
    ::testing::internal::CaptureStdout();
    run_as_event([&] { parts(w).search_button->click(); });
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("handler failed"), std::string::npos);
    ASSERT_EQ(answerer.boxes().size(), 1u);

    // The window still takes input and its other handlers still run.
    run_as_event([&] { parts(w).theme_button->click(); });
    EXPECT_EQ(w.current_theme(), "dark");
}

}  // namespace
}  // namespace velmoria
