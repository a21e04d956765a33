/*
 * Reads a catalog's type from a name's last four characters, compared ignoring ASCII case.
 */
#include "archive/CatalogNames.h"

#include "shell/text/CharCase.h"

namespace shelvo {

namespace {

// A name shorter than the tail never matches; ".CAT" alone does.
bool endsWithNoCase(std::string_view name, std::string_view tail) {
    return name.size() >= tail.size() &&
           EqualNoCaseAscii(name.substr(name.size() - tail.size()), tail);
}

}  // namespace

std::optional<bool> CatalogTypeFromName(std::string_view name) {
    if (endsWithNoCase(name, ".lbr")) return false;
    if (endsWithNoCase(name, ".cat")) return true;
    return std::nullopt;
}

bool IsCatalogName(std::string_view name) { return CatalogTypeFromName(name).has_value(); }

}  // namespace shelvo
