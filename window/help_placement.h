#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the help goes, in the desktop's coordinates: beneath the drill's
// window where the screen has room for it, else above, else to its right or
// left; never over the drill, whose boxes the learner goes on typing in.
// Where no side has the room, beneath, partly off the screen.
QPoint HelpPlace(const QRect& drillFrame, const QSize& help, const QRect& screenRoom);
