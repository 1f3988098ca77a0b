// Entry of the widget test programs: one application object of the program's own
// kind (so failures escaping event handlers reach the last-resort handler, as in the
// real program), on the offscreen platform unless the caller chose another.
#include "shell/failure_report.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    velmoria::VelmoriaApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
