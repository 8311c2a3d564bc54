#pragma once

#include <QLabel>

// The help after a wrong answer, drawn in a small window of its own that
// belongs to the drill's window: beneath it (or beside it where the screen
// has no room beneath), never over it, never taking the keyboard from the
// answer boxes. The drill's window keeps its fixed layout.
//
// It is a tool tip's kind of window: on X11 one that no window manager
// gives the focus to, on Wayland a popup the compositor places against the
// drill's window and never hands the keyboard. Such a window stays in front
// of every other program's, so it shows only while the drill's window is
// the active one.
//
// A screen reader hears the help in the announcement of the verdict; the
// window's own text is kept from it (form1_accessibility.cpp), so that the
// help is heard once.
class HelpWindow : public QLabel {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* drill);

    // The help of the screen just drawn; "" hides the window.
    void setHelp(const QString& help);
    // The drill's window moved, was shown or hidden, activated or left.
    void followDrill();

private:
    QWidget* drill_;
};
