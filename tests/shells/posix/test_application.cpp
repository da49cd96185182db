// The POSIX library needs no window: Qt's core alone.
#include "support/config_home.h"

std::unique_ptr<QCoreApplication> orv::test::MakeTestApplication(int& argc, char** argv) {
    return std::make_unique<QCoreApplication>(argc, argv);
}
