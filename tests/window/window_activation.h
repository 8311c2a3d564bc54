#pragma once
// Handing the desktop's keyboard focus from window to window in the window
// tests, alike on every platform they run on: offscreen, X11 and Wayland.
#include <QApplication>
#include <QWidget>
#include <QtTest>

// Waits until the window is shown and the application has made it its
// active window, with the focus inside it. Where a window cannot ask for
// the focus (Wayland), the compositor gives it to a newly shown window of its
// own accord, a little after the window appears, and the platform reports the
// window active before the application has moved the focus into it.
inline bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitForWindowExposed(window) &&
           QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Brings the window back in front of another one. A Wayland client cannot
// take the focus back; the compositor hands it to the window below when the
// one in front goes away, as when the learner closes that other window.
inline void SwitchBack(QWidget* window, QWidget* other) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        other->hide();
    else
        window->activateWindow();
}
