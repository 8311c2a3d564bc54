// The drill's behaviour as the page sees it: one object with the window's
// events as methods, and the screen they leave as a plain JavaScript object
// whose fields are the DrillScreen's.
#include <emscripten/bind.h>

#include <array>
#include <string>

#include "drill_behaviour.h"
#include "random_source.h"

namespace {

using temarik::Box;
using temarik::BoxTexts;
using temarik::DrillScreen;
using temarik::Entry;
using temarik::Focusable;

// The page names its elements after the window's controls, so where the
// focus goes is given by that name ("" when it stays).
constexpr std::array<std::pair<Focusable, const char16_t*>, 4> kFocusableNames{{
    {Focusable::Command1, u"Command1"},
    {Focusable::Command2, u"Command2"},
    {Focusable::Text1, u"Text1"},
    {Focusable::Text2, u"Text2"},
}};

std::u16string FocusTarget(const DrillScreen& screen) {
    for (const auto& [which, name] : kFocusableNames)
        if (which == screen.focusTo) return name;
    return u"";
}

void SetFocusTarget(DrillScreen& screen, std::u16string name) {
    screen.focusTo = Focusable::None;
    for (const auto& [which, known] : kFocusableNames)
        if (name == known) screen.focusTo = which;
}

Box BoxNamed(const std::u16string& name) { return name == u"Text2" ? Box::Text2 : Box::Text1; }

// The behaviour with its own random source, seeded from the clock as the
// window's Load does. The page hands in what the boxes hold as strings; they
// live here for the length of the call.
class PageDrill {
public:
    PageDrill() { random_.SeedFromClock(); }

    void Pose() { drill_.Pose(); }
    void Judge(std::u16string text1, std::u16string text2) { drill_.Judge({text1, text2}); }
    void EnterBox(std::u16string box, bool returned, std::u16string text1, std::u16string text2) {
        drill_.EnterBox(BoxNamed(box), returned ? Entry::Returned : Entry::MovedWithinWindow,
                        {text1, text2});
    }
    void PressEnter(std::u16string box, std::u16string text1, std::u16string text2, bool repeated) {
        drill_.PressEnter(BoxNamed(box), {text1, text2}, repeated);
    }
    DrillScreen Screen() const { return drill_.screen(); }

private:
    temarik::RandomSource random_;
    temarik::DrillBehaviour drill_{random_};
};

}  // namespace

EMSCRIPTEN_BINDINGS(temarik) {
    using emscripten::class_;
    using emscripten::value_object;

    value_object<DrillScreen>("DrillScreen")
        .field("heading", &DrillScreen::heading)
        .field("operatorMark", &DrillScreen::operatorMark)
        .field("a1Text", &DrillScreen::a1Text)
        .field("b1Text", &DrillScreen::b1Text)
        .field("a2Text", &DrillScreen::a2Text)
        .field("b2Text", &DrillScreen::b2Text)
        .field("text1", &DrillScreen::text1)
        .field("text2", &DrillScreen::text2)
        .field("verdictMark", &DrillScreen::verdictMark)
        .field("drillShown", &DrillScreen::drillShown)
        .field("poseShown", &DrillScreen::poseShown)
        .field("focusTo", &FocusTarget, &SetFocusTarget)
        .field("row1Reading", &DrillScreen::row1Reading)
        .field("row2Reading", &DrillScreen::row2Reading)
        .field("operatorReading", &DrillScreen::operatorReading)
        .field("verdictReading", &DrillScreen::verdictReading)
        .field("announcement", &DrillScreen::announcement);

    class_<PageDrill>("DrillBehaviour")
        .constructor<>()
        .function("pose", &PageDrill::Pose)
        .function("judge", &PageDrill::Judge)
        .function("enterBox", &PageDrill::EnterBox)
        .function("pressEnter", &PageDrill::PressEnter)
        .function("screen", &PageDrill::Screen)
        .class_function("buttonTakesEnter", &temarik::DrillBehaviour::ButtonTakesEnter);
}
