// Windows path texts and their mapping to the native file system.
//
// The module works on Windows path texts ("C:\Suite\Log", "\\SERVER\Share\x", "..\x"). The
// routines in the first group are the class library's and work on the text alone, in bytes of
// the system ANSI code page: "\" and ":" are the delimiters, and a byte that is the trail byte
// of a double-byte character is never taken for one (0x5C is a valid GBK and BIG5 trail byte).
// Positions are 1-based, as the class library counts.
//
// The second group maps at the file-system edge. Z: is the native root "/"; other drive letters
// and UNC shares map to the folders of the installation's configuration (config.h); a path
// without a drive is relative to the current folder; "\" and "/" are both accepted. Windows
// names ignore case, so ResolveNativePath matches each component that does not exist with its
// exact case against the folder's entries ignoring case (ASCII letters; double-byte characters
// compare as bytes). Native names are UTF-8; Windows texts are in the system ANSI code page.
// NativeToWindowsPath maps back: a native path below a configured drive folder maps to that
// drive (the longest folder wins), anything else to Z:.
#pragma once

#include <string>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/types.h"

constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';
constexpr char PathSep = ';';

// LastDelimiter and IsDelimiter, multi-byte aware, are the text routines' (sysutils.h).
// True when byte Index (1-based) of S is "\" and not a trail byte.
KV_API bool IsPathDelimiter(const AnsiString& s, int index);

// Folder part, up to and including the last "\" or ":".
KV_API AnsiString ExtractFilePath(const AnsiString& fileName);
// Folder part without its trailing "\" (unless that is the drive's root "C:\").
KV_API AnsiString ExtractFileDir(const AnsiString& fileName);
// Name part, after the last "\" or ":".
KV_API AnsiString ExtractFileName(const AnsiString& fileName);
// Extension with its ".", from the last "." after the last "\" or ":"; empty if none.
KV_API AnsiString ExtractFileExt(const AnsiString& fileName);
// The name with its extension replaced by Extension (which carries its own ".").
KV_API AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
// "C:" for a drive path, "\\server\share" for a UNC path, else empty.
KV_API AnsiString ExtractFileDrive(const AnsiString& fileName);
// S with a "\" at its end when it lacks one (an empty S gives "\", as the class library does).
KV_API AnsiString IncludeTrailingBackslash(const AnsiString& s);
KV_API AnsiString IncludeTrailingPathDelimiter(const AnsiString& s);
// S without a trailing "\".
KV_API AnsiString ExcludeTrailingBackslash(const AnsiString& s);
KV_API AnsiString ExcludeTrailingPathDelimiter(const AnsiString& s);
// The full Windows path of a name: relative names against the current folder, a leading "\"
// against the current drive, "/" taken as "\", "." and ".." folded, doubled "\" collapsed.
KV_API AnsiString ExpandFileName(const AnsiString& fileName);

// The native path of a Windows path, by the text alone (no case matching). Empty when the
// drive or share is not mapped. An already native absolute path ("/x/y") stays as it is.
KV_API std::string WindowsToNativePath(const AnsiString& windowsPath);
// The native path of a Windows path, each missing component matched ignoring case. A
// component that matches nothing is kept as written (so a new file can be created). Empty
// when the path cannot be mapped.
KV_API std::string ResolveNativePath(const AnsiString& windowsPath);
// The Windows text of a native path (made absolute and normalised, not resolved on disk).
KV_API AnsiString NativeToWindowsPath(const std::string& nativePath);
