#pragma once

#include <string_view>

// The print page's settings, beside the ranges the rules hold a sheet to
// (kMinSheetProblems, kMaxSheetProblems and kUsualSheetProblems in
// worksheet.h and sheet_choice.h, kFirstSheetNumber and kLastSheetNumber in
// sheet_choice.h): the page's build writes each {{kName}} of print.html
// from these headers (web/make_site.py), and the page's script reads its
// ranges and words from its form, so the page keeps no copy of its own.
// Plain text and whole numbers only: the build reads each as it stands.
namespace temarik::print {

// How many sheets the page makes at once: a class, each learner a sheet of
// their own; one unless asked.
inline constexpr int kMostSheets = 40;
inline constexpr int kUsualSheets = 1;

inline constexpr std::u16string_view kProblemsLabel = u"1枚の問題の数";
inline constexpr std::u16string_view kOperationsLabel = u"問題の計算";
inline constexpr std::u16string_view kSheetsLabel = u"プリントの枚数";
inline constexpr std::u16string_view kFromLabel = u"はじめのプリント番号";
inline constexpr std::u16string_view kDrillLabel = u"ドリルのアドレス（URL）";
inline constexpr std::u16string_view kFormLabel = u"結果を集めるフォーム";

}  // namespace temarik::print
