// Names that identify the product on this computer.
#pragma once

namespace qelvar {

// The product title: the name of the per-user data and configuration folders (two spaces
// between the words, as the keyboard's own software has always stored it).
constexpr const char* kProductTitle = "Korvalin  Z713RGB  V2  Keyboard";

} // namespace qelvar
