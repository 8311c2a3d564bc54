#pragma once

#include <QKeySequence>
#include <QString>
#include <string>

// The two presses of a run of practice, shown in the help's window, which
// never takes the keyboard: the learner reaches them from the drill's window
// by Alt and a letter, named in the caption as Japanese programs name it
// (「にがて練習(N)」).
struct PracticePress {
    char letter;

    // Alt and the letter, taken by the drill's window.
    QKeySequence keys() const;
    // The caption with its letter, underlined where the style underlines.
    QString caption(const std::u16string& words) const;
    // The keys as a screen reader says them: "Alt+N".
    QString spokenKeys() const;
};

// N for にがて (the practice run), Q for quitting it.
inline constexpr PracticePress kStartPractice{'N'};
inline constexpr PracticePress kLeavePractice{'Q'};
