#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace orv {

// While the toolkit starts, what it says is held back: when no display can be
// opened it ends the process with a fatal message (an abort and a core dump),
// so that message becomes one line of ours naming the display, and status 1.
// Once it is up, whatever it said goes out as usual, unless the program is
// only up to say one thing of its own (Quiet).
class ToolkitStart {
public:
    ToolkitStart();
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    // The toolkit is up.
    void Started();
    // Nothing the toolkit says goes out while this lives.
    void Quiet() { m_quiet = true; }

    // The line for a display that cannot be opened, as the user named it.
    static std::string NoDisplayLine();

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString message;
    };
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static inline std::vector<Held>* s_held = nullptr;
    std::vector<Held> m_held;
    QtMessageHandler m_previous = nullptr;
    bool m_quiet = false;
};

}  // namespace orv
