// The yardstick: a bare Qt program that shows one label. Prints when it was shown and
// its peak resident size, then ends.
#include "probe_common.h"

#include <QApplication>
#include <QLabel>

#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Velmoria"));
    label.show();
    velmoria::bench::wait_until_exposed(label);
    std::cout << "shown_ns " << velmoria::bench::monotonic_ns() << "\n"
              << "peak_kb " << velmoria::bench::peak_resident_kb() << std::endl;
    return 0;
}
