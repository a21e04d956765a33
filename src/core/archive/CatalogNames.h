#pragma once

#include <optional>
#include <string_view>

namespace shelvo {

// Whether a file name is a catalog's: it ends in ".cat" (TapCIS) or ".lbr" (WinCIS), in any
// case.
bool IsCatalogName(std::string_view name);

// The catalog type a name says: true for TapCIS (".cat"), false for WinCIS (".lbr"), nothing
// when the name says neither and the configured type decides.
std::optional<bool> CatalogTypeFromName(std::string_view name);

}  // namespace shelvo
