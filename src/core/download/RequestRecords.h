#pragma once

#include <string>
#include <string_view>

#include "model/TCatObject.h"

namespace shelvo {

// The bytes the navigators are given: the request record of one file for TapCIS (its own
// request lines) or WinCIS (a script), and the parts of the MSL download script.

// The uploader's id of an entry: its first line up to the first blank, slash or tab, such as
// [12345,678]. The entry must be parsed.
std::string EntryId(const TCatObject& entry);

// Why a file name or id may not go into a request, or empty when it may. The request lines
// are run by the navigator: a "^" is read there as a control key ("^M" is Enter), "&" names
// one of WinCIS's variables, and a line end or any other control character would start a
// command of its own. Only letters, digits and the punctuation of DOS file names other than
// those are let through, so every name the libraries use still works; an empty name names
// no file and is refused too.
std::string RequestRefusal(std::string_view name, std::string_view id);

// The request record of one file, ending in CR LF: three lines for TapCIS ("DL n",
// "BRO/LIB:ALL/LONG name[id]", "DOW /PROTO:B"), nine SEND and WAIT lines for WinCIS. name
// and id must have passed RequestRefusal.
std::string RequestRecord(int libNo, std::string_view name, std::string_view id, bool tapcis);

// The MSL script: the header, the block of one file (name, and the place where the copy is
// stored: downloadPath then name) and the logoff line, every line ending in CR LF.
std::string MslHeader();
std::string MslBlock(std::string_view name, std::string_view downloadPath);
std::string MslLogoff();

}  // namespace shelvo
