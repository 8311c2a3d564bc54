#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace temarik {

// A text made of its pieces in one go: one call and one allocation, where a
// chain of + makes a string for each step, and much code with it in the
// page's WebAssembly.
std::u16string Joined(std::initializer_list<std::u16string_view> pieces);

}  // namespace temarik
