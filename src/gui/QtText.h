#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace shelvo {

// Catalog and program texts are Windows-1252 bytes with "\r" as the line break; they are
// turned into Unicode only here, for display.
QString fromProgramText(const std::string& bytes);
// The same for a text whose lines end in CR LF (an entry as read, for the screen or the
// clipboard): each pair becomes one line break, and a lone CR one too.
QString fromProgramLines(std::string_view bytes);
// Texts that may carry file names (titles, messages): the file system names files in UTF-8,
// so bytes that are valid UTF-8 are read as such; anything else as Windows-1252.
QString fromPathText(const std::string& bytes);
// File names as the file system gives and takes them: the locale's encoding, so a name
// listed in a dialog goes back to the file system byte for byte.
QString fromFileName(const std::string& bytes);
std::string toFileName(const QString& name);
// Text a person typed, for a file: characters outside Windows-1252 become '?'.
std::string toProgramText(const QString& text);

}  // namespace shelvo
