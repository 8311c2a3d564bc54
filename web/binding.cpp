// The drill's behaviour as the page reaches it: a handful of plain C
// functions over one drill, with what the boxes hold written into the
// drill's own buffers and the screen read back as a table of UTF-16 texts.
// The page's small wrapper (rules.js) turns these into the object its
// handlers call, so no generated glue is needed between the two.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "drill_address.h"
#include "drill_behaviour.h"
#include "random_source.h"
#include "spoken_text.h"

namespace page {

using temarik::Box;
using temarik::DrillScreen;
using temarik::Entry;
using temarik::Focusable;

// The page names its elements after the window's controls, so where the
// focus goes is given by that name ("" when it stays).
constexpr std::array<std::pair<Focusable, std::u16string_view>, 8> kFocusableNames{{
    {Focusable::Command1, u"Command1"},
    {Focusable::Command2, u"Command2"},
    {Focusable::Text1, u"Text1"},
    {Focusable::Text2, u"Text2"},
    {Focusable::Next, u"Next"},
    {Focusable::Again, u"Again"},
    {Focusable::Practice, u"Practice"},
    {Focusable::Leave, u"Leave"},
}};

std::u16string_view FocusTarget(Focusable focusTo) {
    for (const auto& [which, name] : kFocusableNames)
        if (which == focusTo) return name;
    return u"";
}

// One text of the screen as the page reads it: where its UTF-16 units start
// in memory and how many there are.
struct Text {
    const char16_t* units;
    std::uint32_t length;
};

// The screen's texts in the order rules.js names them; where the focus
// goes (nullptr here) is the name FocusTarget gives.
constexpr std::array<std::u16string DrillScreen::*, 22> kScreenTexts{
    &DrillScreen::heading,         &DrillScreen::operatorMark,
    &DrillScreen::a1Text,          &DrillScreen::b1Text,
    &DrillScreen::a2Text,          &DrillScreen::b2Text,
    &DrillScreen::text1,           &DrillScreen::text2,
    &DrillScreen::verdictMark,     nullptr,
    &DrillScreen::row1Reading,     &DrillScreen::row2Reading,
    &DrillScreen::operatorReading, &DrillScreen::verdictReading,
    &DrillScreen::announcement,    &DrillScreen::help,
    &DrillScreen::sheetLine,       &DrillScreen::progress,
    &DrillScreen::practiceCaption, &DrillScreen::practiceLine,
    &DrillScreen::resultLine,      &DrillScreen::formAddress,
};

// The screen laid out flat for the page, its texts as kScreenTexts has
// them, then the flags.
struct PageScreen {
    std::array<Text, kScreenTexts.size()> texts;
    std::uint32_t drillShown;
    std::uint32_t poseShown;
    std::uint32_t nextShown;
    std::uint32_t againShown;
    std::uint32_t practiceShown;
    std::uint32_t leaveShown;
};

std::optional<temarik::PointerPress> PressOf(int pointer, double sequence, double at,
                                             double interval) {
    if (pointer <= 0) return std::nullopt;
    // The page counts its presses one by one; anything else is no count.
    const bool counted = sequence >= 0 && sequence < 1e15;
    return temarik::PointerPress{pointer, counted ? static_cast<long long>(sequence) : 0, at,
                                 interval};
}

Text TextOf(std::u16string_view text) {
    return {text.data(), static_cast<std::uint32_t>(text.size())};
}

// The behaviour with its own random source, seeded from the clock as the
// window's Load does, and the two boxes' texts as the page last wrote them;
// as the page's address asks, with the page's title for the sheet it names,
// if any.
class PageDrill {
public:
    explicit PageDrill(std::u16string pairs)
        : drill_(DrillAt(random_, temarik::QueryText(std::move(pairs)))),
          title_(drill_.sheet() ? temarik::SheetTitle(drill_.sheet()->number) : u"") {
        random_.SeedFromClock();
    }

    // Room for a box's text of `length` units, which the page then fills.
    char16_t* BoxText(int box, std::uint32_t length) {
        std::u16string& text = box == 1 ? text2_ : text1_;
        text.resize(length);
        return text.data();
    }

    void Pose(std::optional<temarik::PointerPress> press) { drill_.Pose(press); }
    void Judge(std::optional<temarik::PointerPress> press) { drill_.Judge(Now(), press); }
    void Next() { drill_.Next(); }
    void Again() { drill_.Again(); }
    void StartPractice() { drill_.StartPractice(); }
    void LeavePractice() { drill_.LeavePractice(); }
    void EnterBox(int box, bool returned) {
        drill_.EnterBox(BoxOf(box), returned ? Entry::Returned : Entry::MovedWithinWindow, Now());
    }
    void PressEnter(int box, bool repeated) { drill_.PressEnter(BoxOf(box), Now(), repeated); }

    // Points into the behaviour's own screen, which stays as it is until
    // the next event.
    const PageScreen& Screen() {
        const DrillScreen& s = drill_.screen();
        for (std::size_t i = 0; i < kScreenTexts.size(); ++i) {
            const auto text = kScreenTexts[i];
            screen_.texts[i] = TextOf(text ? std::u16string_view(s.*text) : FocusTarget(s.focusTo));
        }
        screen_.drillShown = s.drillShown;
        screen_.poseShown = s.poseShown;
        screen_.nextShown = s.nextShown;
        screen_.againShown = s.againShown;
        screen_.practiceShown = s.practiceShown;
        screen_.leaveShown = s.leaveShown;
        return screen_;
    }

    // "" for the drill without a sheet, which keeps the page's own.
    const Text& Title() {
        titleText_ = TextOf(title_);
        return titleText_;
    }

private:
    static temarik::DrillBehaviour DrillAt(temarik::UniformSource& source,
                                           const temarik::QueryText& query) {
        temarik::DrillAddress address = temarik::ReadDrillAddress(query);
        return temarik::DrillBehaviour(source, address.sheet, address.ops,
                                       std::move(address.options));
    }

    static Box BoxOf(int box) { return box == 1 ? Box::Text2 : Box::Text1; }
    temarik::BoxTexts Now() const { return {text1_, text2_}; }

    temarik::RandomSource random_;
    temarik::DrillBehaviour drill_;
    std::u16string text1_, text2_;
    PageScreen screen_{};
    std::u16string title_;
    Text titleText_{};
};

}  // namespace page

using page::PageDrill;
using page::PageScreen;

namespace page {

// The page's query as the browser reads it, its pairs written here by the
// page (as QueryText holds them) before it makes its drill.
std::u16string address;

}  // namespace page

// Boxes are numbered 0 (Text1, the χ box) and 1 (Text2, the ｙ box). A
// drill lives as long as the page, and takes what the page's address asks
// (written first with temarik_address).
extern "C" {

EMSCRIPTEN_KEEPALIVE char16_t* temarik_address(std::uint32_t length) {
    page::address.resize(length);
    return page::address.data();
}
EMSCRIPTEN_KEEPALIVE PageDrill* temarik_drill_new() {
    return new PageDrill(std::move(page::address));
}
EMSCRIPTEN_KEEPALIVE const page::Text* temarik_progress_names() {
    static const page::Text names = page::TextOf(temarik::kProgressNames);
    return &names;
}
EMSCRIPTEN_KEEPALIVE const page::Text* temarik_title(PageDrill* drill) { return &drill->Title(); }
EMSCRIPTEN_KEEPALIVE char16_t* temarik_box_text(PageDrill* drill, int box, std::uint32_t length) {
    return drill->BoxText(box, length);
}
// A button is activated by the keyboard (pointer 0) or by the press of a
// pointing device (pointer above 0), the page's `sequence`th press, at `at`
// milliseconds, the double-click interval being `interval` milliseconds.
EMSCRIPTEN_KEEPALIVE void temarik_pose(PageDrill* drill, int pointer, double sequence, double at,
                                       double interval) {
    drill->Pose(page::PressOf(pointer, sequence, at, interval));
}
EMSCRIPTEN_KEEPALIVE void temarik_judge(PageDrill* drill, int pointer, double sequence, double at,
                                        double interval) {
    drill->Judge(page::PressOf(pointer, sequence, at, interval));
}
EMSCRIPTEN_KEEPALIVE void temarik_next(PageDrill* drill) { drill->Next(); }
EMSCRIPTEN_KEEPALIVE void temarik_again(PageDrill* drill) { drill->Again(); }
EMSCRIPTEN_KEEPALIVE void temarik_start_practice(PageDrill* drill) { drill->StartPractice(); }
EMSCRIPTEN_KEEPALIVE void temarik_leave_practice(PageDrill* drill) { drill->LeavePractice(); }
EMSCRIPTEN_KEEPALIVE void temarik_enter_box(PageDrill* drill, int box, int returned) {
    drill->EnterBox(box, returned != 0);
}
EMSCRIPTEN_KEEPALIVE void temarik_press_enter(PageDrill* drill, int box, int repeated) {
    drill->PressEnter(box, repeated != 0);
}
EMSCRIPTEN_KEEPALIVE const PageScreen* temarik_screen(PageDrill* drill) { return &drill->Screen(); }
EMSCRIPTEN_KEEPALIVE int temarik_button_takes_enter(int repeated) {
    return temarik::DrillBehaviour::ButtonTakesEnter(repeated != 0);
}
}
