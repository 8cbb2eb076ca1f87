// The download library's archives: reading a zip archive and unpacking it over a folder.
//
// An archive is unpacked whole or not at all: every entry is first checked and written to a
// staging file beside its target, and only when all of them were read intact (the right size
// and checksum) do the staged files replace their targets; the files they replace are kept
// aside until every staged file is in place, and put back when one cannot be. The archive is
// read from the bytes the caller holds, never from a file again. Texts name files by the
// installation's drive-letter names. An entry may only name a place
// inside the folder: a name that is empty, absolute ("/x", "\x"), holds a drive letter or any
// ":" ("C:x", "x:stream"), a ".." step or a control character is refused, and so are links,
// encrypted entries, and targets reached through a link inside the folder. Names use "/" or
// "\" between their steps and match existing files ignoring case, as Windows names do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvdl {

// Limits of one archive.
inline constexpr std::size_t MaxEntries = 10000;
inline constexpr std::uint64_t MaxUnpackedBytes = 256ull * 1024 * 1024;
inline constexpr std::size_t MaxEntryNameLength = 1024;

// Why an entry of that name may not be unpacked; empty when it may.
std::string CheckEntryName(std::string_view name);

// Unpacks the archive's bytes into the folder (a native folder that exists). Version, when not
// empty, is the archive's version (YYYYMMDDHHMMSS, local time): a file of the folder that an
// entry would replace and that was modified after it refuses the archive as older than what is
// installed. True with the number of files written; false with a text that says why, and
// nothing in the folder changed (only subfolders an entry names may have been made).
bool UnpackArchive(std::string_view bytes, const std::string& folder, const std::string& version, std::string& error,
                   int& count);

// The time of the archive's newest entry as a version stamp (YYYYMMDDHHMMSS, local time);
// empty when the bytes are no archive.
std::string NewestEntryStamp(std::string_view bytes);

}  // namespace kvdl
