#include "drill_address.h"

#include "typed_value.h"

namespace temarik {

namespace {

// A number the address holds: nothing when it does not have it at all, NaN
// when it is no whole number.
std::optional<double> NumberIn(const QueryText& query, std::u16string_view name) {
    const std::optional<std::u16string_view> text = query.Value(name);
    if (!text) return std::nullopt;
    return TypedWholeNumber(*text);
}

Operations OperationsIn(const QueryText& query) {
    const std::u16string_view word = query.Value(u"ops").value_or(u"");
    if (IsTypedWord(word, u"add")) return Operations::AddOnly;
    if (IsTypedWord(word, u"sub")) return Operations::SubOnly;
    return Operations::Both;
}

// The sheet's progress and its form, for a sheet the address names; each
// that cannot be read is said so.
void ReadSheetsOwn(const QueryText& query, DrillAddress& address) {
    DrillOptions& options = address.options;
    if (const std::optional<std::u16string_view> marks = query.Value(u"marks")) {
        std::optional<double> at = NumberIn(query, u"at");
        if (at && *at != *at) at.reset();
        const std::optional<std::u16string_view> redo = query.Value(u"redo");
        const std::optional<std::u16string_view> slips = query.Value(u"slips");
        options.progress = ReadProgress(marks, at, address.sheet->problems, redo, slips);
        if (!options.progress) options.addressNotice += UnreadableProgressNotice();
    }
    if (const std::optional<std::u16string_view> form = query.Value(u"form")) {
        options.form = ReadFormCode(*form);
        if (!options.form) options.addressNotice += UnreadableFormNotice();
    }
}

}  // namespace

DrillAddress ReadDrillAddress(const QueryText& query) {
    DrillAddress address;
    const std::optional<double> number = NumberIn(query, u"sheet");
    const std::optional<double> problems = NumberIn(query, u"problems");
    address.sheet = ChooseSheet(number, problems);
    address.ops = OperationsIn(query);
    address.options.hints = query.Value(u"hints") != u"0";
    address.options.addressNotice = SheetAddressNotice(number, problems);
    if (address.sheet) ReadSheetsOwn(query, address);
    if (const std::optional<std::u16string_view> practice = query.Value(u"practice"))
        address.options.practice = ReadPracticeRun(*practice);
    return address;
}

}  // namespace temarik
