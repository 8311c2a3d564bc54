#pragma once

#include <string_view>

// What the drill's controls say and are told as, the same on both faces:
// the window sets these itself, and the page's build writes each {{kName}}
// of the page from here (web/make_site.py), so neither face keeps a copy of
// its own. Plain text only: the build reads each as it stands between its
// quotes.
namespace temarik::words {

inline constexpr std::u16string_view kTitle = u"Temarik 文字式のたし算・ひき算ドリル";
inline constexpr std::u16string_view kCredit = u"筆算で練習しよう";
inline constexpr std::u16string_view kHeadingAbout = u"問題の番号";
inline constexpr std::u16string_view kRow1About = u"1行目の式";
inline constexpr std::u16string_view kRow2About = u"2行目の式";
inline constexpr std::u16string_view kOperationAbout = u"1行目と2行目の計算";
inline constexpr std::u16string_view kXBox = u"答えの χ の係数";
inline constexpr std::u16string_view kYBox = u"答えの ｙ の係数";
inline constexpr std::u16string_view kPose = u"出題";
inline constexpr std::u16string_view kPoseAbout = u"新しい問題を出します";
inline constexpr std::u16string_view kJudge = u"判定";
inline constexpr std::u16string_view kJudgeAbout = u"答えを判定します";
inline constexpr std::u16string_view kVerdictAbout = u"判定の結果";
inline constexpr std::u16string_view kHelp = u"ヒント";
inline constexpr std::u16string_view kLeavePractice = u"練習をやめる";

}  // namespace temarik::words
