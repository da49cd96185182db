#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>

namespace orv {

class CoverWindow;

// Whether a monitor needs a cover beside the show's: not when it shows any of
// the show's own area (a mirrored or overlapping monitor), where a cover would
// hide the show. Monitors of another X screen share no coordinates with it.
bool NeedsCover(const QRect& screen, bool sameDesktop, const QRect& showScreen);

// The plain black, borderless, topmost windows that cover every monitor but
// the show's while the show runs. A click on one, or its closing, does what it
// does on the show window; the show's blank cursor is the application's, so it
// holds over them too. The show's own monitor going (a laptop undocked) ends
// the show as a click does: the show cannot follow it to another size.
class ScreenCovers : public QObject {
public:
    ScreenCovers(std::function<void()> onClick, std::function<void()> onClose);
    ~ScreenCovers() override;

    // Covers the monitors beside showScreen, and any plugged in later.
    void Show(QScreen* showScreen);

    // The geometries covered now, for tests.
    std::vector<QRect> Covered() const;

private:
    void Cover(QScreen* screen);
    void Uncover(QScreen* screen);

    std::function<void()> m_onClick;
    std::function<void()> m_onClose;
    // Qt deletes a QScreen when its monitor goes.
    QPointer<QScreen> m_showScreen;
    std::vector<std::unique_ptr<CoverWindow>> m_windows;
};

}  // namespace orv
