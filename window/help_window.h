#pragma once

#include <QFrame>

#include "drill_screen.h"

class QLabel;
class QPushButton;

// The help after a wrong answer and the run of practice it offers, drawn in
// a small window of its own that belongs to the drill's window: beneath it
// (or beside it where the screen has no room beneath), never over it, never
// taking the keyboard from the answer boxes. The drill's window keeps its
// fixed layout.
//
// It is a tool tip's kind of window: on X11 one that no window manager
// gives the focus to, on Wayland a popup the compositor places against the
// drill's window and never hands the keyboard. Such a window stays in front
// of every other program's, so it shows only while the drill's window is
// the active one. Its presses take a click and no focus; the drill's window
// takes their keys (practice_presses.h).
//
// A screen reader hears all it shows in the announcements of the drill's
// window; the window itself is kept from it (form1_accessibility.cpp), so
// that nothing is heard twice.
class HelpWindow : public QFrame {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* drill);

    // The help, the run's line and the run's presses of the screen just
    // drawn; with none of them the window goes.
    void draw(const temarik::DrillScreen& screen);
    // The drill's window moved, was shown or hidden, activated or left.
    void followDrill();
    // Whether a screen has anything for the window to show.
    static bool hasSomethingIn(const temarik::DrillScreen& screen);

    // Everything the window shows, for a screen reader to pass over.
    QList<QWidget*> parts() const;

signals:
    void practicePressed();
    void leavePressed();

private:
    bool hasSomething() const;

    QWidget* drill_;
    QLabel* line_;
    QLabel* help_;
    QPushButton* practice_;
    QPushButton* leave_;
};
