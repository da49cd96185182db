// The Qt shell's tests run with widgets.
#include <QApplication>

#include "support/config_home.h"

std::unique_ptr<QCoreApplication> orv::test::MakeTestApplication(int& argc, char** argv) {
    return std::make_unique<QApplication>(argc, argv);
}
