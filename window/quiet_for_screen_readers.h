#pragma once

#include <QAccessible>

// While one lives, the window's changes reach no screen reader. Qt 6.4 has
// no way to hide a single change, so the program's own writes into a box go
// through this: a screen reader that hears a caret move in a box that is just
// getting the focus takes it for the focus arriving unannounced, and Orca then
// stays silent when the focus event itself comes. The box is read anyway when
// the focus reaches it.
class QuietForScreenReaders {
public:
    QuietForScreenReaders() : previous_(QAccessible::installUpdateHandler(&Drop)) {}
    ~QuietForScreenReaders() { QAccessible::installUpdateHandler(previous_); }
    QuietForScreenReaders(const QuietForScreenReaders&) = delete;
    QuietForScreenReaders& operator=(const QuietForScreenReaders&) = delete;

private:
    static void Drop(QAccessibleEvent*) {}
    QAccessible::UpdateHandler previous_;
};
