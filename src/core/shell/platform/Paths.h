#pragma once

#include <cstddef>
#include <string>

namespace shelvo {

class FileSystem;
class MessageReporter;

// Path routines shared by the catalog opener, the writers and the dialogs. Both "\" and "/"
// separate directories, and a path may start with a drive prefix "X:", so paths written by
// the DOS navigators and native paths are taken apart the same way.

// The position just after the last separator; without one, just after the last ":";
// without either, 0 (the whole path is the file name).
std::size_t FileNamePart(const std::string& path);

// The position of the last "." of the file-name part; the length of the path when the file
// name has none (a "." in a directory name does not count).
std::size_t ExtensionPart(const std::string& path);

// The file-name part without its extension, in out; whether there was a "." to cut at.
bool BaseName(const std::string& path, std::string& out);

// The path up to the file-name part, without the separator before it, except that a bare
// drive keeps (or gets) one: c:\ibmnet.cat and c:ibmnet.cat both give c:\. A path without a
// directory, or a file in the root without a drive, gives the empty text.
std::string DirectoryPart(const std::string& path);

// path made absolute against currentDir (both "/"-separated), "." parts and doubled
// separators dropped, ".." kept: it is resolved by the kernel, which goes up from where a
// linked directory leads (cats/../x after a link cats is beside the link's target, not x in
// currentDir). A trailing separator stays. An absolute or empty path is returned as it is;
// with an empty currentDir, a relative path stays relative.
std::string AbsolutePath(const std::string& path, const std::string& currentDir);

// The typed text with "~" alone or before a "/" replaced by home, as the shell does ("~user"
// is left alone); any other text unchanged. Empty when the text asks for home and home is no
// absolute path, so a caller never mistakes a relative name for the home directory.
std::string ExpandHome(const std::string& typed, const std::string& home);

// Makes the directory of fileName current. There are no drives here, so a drive prefix with
// no directory after it changes nothing. A failure is reported with the DOS error code and
// the directory, and gives false; a name without a directory gives true.
bool ChangeToFileDirectory(FileSystem& fs, MessageReporter& reporter, const std::string& fileName);

// Reports a file that is not there with the MS-DOS error code that opening it gives: 2 for
// a missing file, 3 when its directory is missing too, and so on.
void ReportMissingFile(FileSystem& fs, MessageReporter& reporter, const std::string& path);

}  // namespace shelvo
