#pragma once

#include <QString>
#include <string>

namespace shelvo {

// Catalog and program texts are Windows-1252 bytes with "\r" as the line break; they are
// turned into Unicode only here, for display.
QString fromProgramText(const std::string& bytes);
// Text a person typed, for a file: characters outside Windows-1252 become '?'.
std::string toProgramText(const QString& text);

}  // namespace shelvo
