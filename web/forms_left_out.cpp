// The drill's module for every address that names no teacher's form: the
// form's code is not in it. These two stand in for the rules' own (in
// form_link.cpp), so the linker never takes that file from the rules'
// library, and a first visit does not carry what only a sheet with a form
// uses. The page loads the module with forms for an address with `form=`;
// should that module not come (offline, before it was ever kept), it falls
// back on this one, which reads no form: the drill says so, and the result
// can still be copied.
#include "form_link.h"

namespace temarik {

std::optional<FormTarget> ReadFormCode(std::u16string_view) { return std::nullopt; }

std::u16string FormAddress(const FormTarget&, const FormResult&) { return u""; }

}  // namespace temarik
