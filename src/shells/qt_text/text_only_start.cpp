/*
 * Chooses Qt's platform through the environment, which QGuiApplication reads as it is constructed,
 * and installs a message handler that prints critical and fatal messages alone.
 */
#include "shells/qt_text/text_only_start.h"

#include <cstdio>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace orv {

void StartQtForText() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "orvandel: %s\n", qPrintable(message));
    });
}

}  // namespace orv
