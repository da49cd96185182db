#pragma once

#include <cstdint>
#include <cstdlib>

namespace orv {

// The few platform services the show loop calls. The program backs them with
// Qt; tests and the headless runner back them with a virtual clock.
class Host {
public:
    virtual ~Host() = default;

    // The 32-bit millisecond tick counter, treated as signed; it wraps.
    virtual int32_t GetTickCount() = 0;
    virtual void Sleep(int milliseconds) = 0;
    // Adds 1 (show) or subtracts 1 from the cursor display counter and returns
    // the new value; the cursor is visible while the counter is 0 or more.
    virtual int ShowCursor(bool show) = 0;
    virtual void SetWindowTopmost() = 0;
    virtual void HideWindow() = 0;
    // Runs the handlers of all pending window events; a handler may end the
    // program from inside this call.
    virtual void DispatchMessages() = 0;
    // Ends the whole process with this status; never returns.
    [[noreturn]] void EndProgram(int status) {
        DoEndProgram(status);
        std::abort();  // an implementation that returns is a programming error
    }

protected:
    // Ends the process, or leaves by throwing; must not return.
    virtual void DoEndProgram(int status) = 0;
};

}  // namespace orv
