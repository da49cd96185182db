#include <QApplication>
#include <QWidget>

#include "launcher/options_mode.h"

namespace orv {

// FIXME: stands in until the options dialog lands; writes nothing.
int RunOptionsDialog() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvandel Ver1.0 Option"));
    window.resize(348, 260);
    window.show();
    return QApplication::exec();
}

}  // namespace orv
