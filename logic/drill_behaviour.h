#pragma once

#include <string_view>

#include "drill_screen.h"
#include "drill_state.h"
#include "random_source.h"

namespace temarik {

// How the focus came into an answer box. Moving into it from elsewhere in
// the window (a click, Tab, or the program) blanks it; the focus coming back
// because the window was re-activated or a popup closed must not, or the
// learner's typing would be lost.
enum class Entry { MovedWithinWindow, Returned };

// What the two answer boxes hold at the moment of an event.
struct BoxTexts {
    std::u16string_view text1, text2;
};

// The drill's behaviour, written once for every face: each operation is one
// event of the window, and afterwards screen() is what the window shows.
// A face hands in what the boxes hold now (the learner types into the face's
// own controls), then draws the screen that comes out.
class DrillBehaviour {
public:
    explicit DrillBehaviour(UniformSource& source) : source_(source) {}

    const DrillScreen& screen() const { return screen_; }
    const DrillState& state() const { return state_; }

    // "出題" activated: a new problem, the boxes and the mark blank, the
    // focus into the χ box.
    void Pose();
    // "判定" activated: reads and judges both boxes.
    void Judge(BoxTexts now);
    // The focus came into a box.
    void EnterBox(Box box, Entry how, BoxTexts now);
    // Enter pressed in a box. A held (auto-repeated) Enter does nothing.
    void PressEnter(Box box, BoxTexts now, bool repeated = false);
    // Whether an Enter key press on a focused button activates it: a held
    // Enter would otherwise pose or judge again with every repeat.
    static bool ButtonTakesEnter(bool repeated) { return !repeated; }

private:
    void ShowProblem();
    void ShowVerdict(bool right);
    void BeginEvent(BoxTexts now);

    UniformSource& source_;
    DrillState state_;
    DrillScreen screen_;
};

}  // namespace temarik
