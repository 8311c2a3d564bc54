#pragma once

#include <optional>

namespace temarik {

// A button pressed by a pointing device, as the face saw the press.
struct PointerPress {
    // Which device pressed: the face's own number for it (the mouse, a pen,
    // a touch screen; every touch of one screen is the same device, as a
    // double tap is two touches).
    int pointer = 0;
    // The face's count of pointer presses, anywhere in the drill, up to and
    // including this one: a press elsewhere between two presses on the
    // buttons (into a box, say) ends any double click.
    long long sequence = 0;
    // When the press went down, in milliseconds on the face's own clock.
    double downAtMs = 0;
    // The platform's double-click interval at that moment, in milliseconds.
    double doubleClickMs = 0;
};

// "出題" and "判定" stand in one place, and a click on either one puts the
// other there. The second click of a double click then lands on a button
// the learner has not yet seen: 判定 would judge a problem just posed, or
// 出題 pose the next one before the ○ was seen. This tells such a press
// from a deliberate one: the same device's very next press, within the
// double-click interval of the press that made the button appear.
// Presses from the keyboard (no PointerPress) are always taken.
class DoubleClickGuard {
public:
    // The buttons traded places, by this press (nullopt for the keyboard).
    void Swapped(const std::optional<PointerPress>& by) { swappedBy_ = by; }
    // Whether the button now shown takes this press.
    bool Takes(const std::optional<PointerPress>& press) const;

private:
    std::optional<PointerPress> swappedBy_;
};

}  // namespace temarik
