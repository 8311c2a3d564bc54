#include "help_placement.h"

#include <algorithm>
#include <array>

namespace {

// A little ground between the two windows, so the help does not read as a
// part of the drill's layout.
constexpr int kGap = 4;

// Slides a span into the room along one axis, where it fits there at all.
int Slid(int start, int length, int roomStart, int roomLength) {
    if (length > roomLength) return start;
    return std::clamp(start, roomStart, roomStart + roomLength - length);
}

}  // namespace

QPoint HelpPlace(const QRect& drillFrame, const QSize& help, const QRect& screenRoom) {
    const int across = Slid(drillFrame.left(), help.width(), screenRoom.left(), screenRoom.width());
    const int down = Slid(drillFrame.top(), help.height(), screenRoom.top(), screenRoom.height());
    const std::array<QPoint, 4> choices{
        QPoint(across, drillFrame.bottom() + 1 + kGap),
        QPoint(across, drillFrame.top() - kGap - help.height()),
        QPoint(drillFrame.right() + 1 + kGap, down),
        QPoint(drillFrame.left() - kGap - help.width(), down),
    };
    for (const QPoint& place : choices)
        if (screenRoom.contains(QRect(place, help))) return place;
    return choices.front();
}
