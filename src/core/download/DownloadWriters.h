#pragma once

#include <string>

#include "download/DownloadSelections.h"
#include "shell/ui/Dialogs.h"

namespace shelvo {

// Appends one request record per line of the download list to the catalog's request file,
// through a temporary file and the appending mode of the safe save, and turns the written
// entries' marks into requests (2). True when the records were added, or when the list gave
// none; false after a reported failure, with the request file and every mark as before.
// A line whose entry's name or id would put script syntax into the request is left out (its
// mark stays) and said so in one message.
bool WriteRequestFile(DownloadEnv& env, const DownloadRecord& record,
                      const std::string& requestFileName);

// Writes the MSL script for the lines of the download list, replacing the previous script
// safely, and marks the entries as requested; with Logoff it ends with the logoff line. The
// same refusal of names and the same outcome on failure as the request file.
bool WriteMslScript(DownloadEnv& env, const DownloadRecord& record,
                    const std::string& scriptFileName, const std::string& downloadPath);

}  // namespace shelvo
