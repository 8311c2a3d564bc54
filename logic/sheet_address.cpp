#include "sheet_address.h"

#include "joined_text.h"
#include "problem_text.h"

namespace temarik {

namespace {

std::u16string_view OperationsPart(Operations ops) {
    switch (ops) {
        case Operations::AddOnly:
            return u"&ops=add";
        case Operations::SubOnly:
            return u"&ops=sub";
        case Operations::Both:
            break;
    }
    return u"";
}

}  // namespace

std::u16string SheetAddress(std::u16string_view folder, const PrintedSheet& sheet) {
    const std::u16string form = sheet.form ? FormCode(*sheet.form) : u"";
    if (sheet.form && form.empty()) return u"";
    return Joined({folder, u"?sheet=", NumberText(static_cast<int>(sheet.number)), u"&problems=",
                   NumberText(sheet.problems), OperationsPart(sheet.ops),
                   sheet.hints ? u"" : u"&hints=0", form.empty() ? u"" : u"&form=", form});
}

}  // namespace temarik
