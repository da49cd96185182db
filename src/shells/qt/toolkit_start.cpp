/*
 * Holds back Qt's messages from construction until Started or the destructor, then restores the
 * previous handler and replays them in order. The handler is a plain function without an object,
 * so it finds the queue through a static pointer, and just one instance may be active at a time.
 */
#include "shells/qt/toolkit_start.h"

#include <cstdio>
#include <cstdlib>

#include <QByteArray>

namespace orv {

ToolkitStart::ToolkitStart() {
    s_held = &m_held;
    m_previous = qInstallMessageHandler(&Hold);
}

ToolkitStart::~ToolkitStart() {
    if (m_quiet) m_held.clear();
    Started();
}

void ToolkitStart::Started() {
    // Already null when Started ran earlier, so the destructor does not replay anything twice.
    if (s_held == nullptr) return;
    qInstallMessageHandler(m_previous);
    // Cleared before the replay, since the previous handler is back and Hold must not use this
    // queue again.
    s_held = nullptr;
    for (const Held& h : m_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, h.category.c_str());
        if (m_previous)
            m_previous(h.type, context, h.message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(h.type, context, h.message)));
    }
    m_held.clear();
}

std::string ToolkitStart::NoDisplayLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.contains("xcb"))
        return "orvandel: cannot open a display through the window system \"" + platform.toStdString() + "\"";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return "orvandel: cannot open a display: DISPLAY is not set";
    return "orvandel: cannot open the display \"" + display.toStdString() + "\"";
}

void ToolkitStart::Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
        std::fflush(nullptr);
        // The kernel lets the single-copy lock go with the process.
        std::_Exit(1);
    }
    s_held->push_back({type, context.category ? context.category : "", message});
}

}  // namespace orv
