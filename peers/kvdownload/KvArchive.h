// The download library's archives: reading a zip archive and unpacking it over a folder.
//
// An archive is unpacked whole or not at all: every entry is first checked and written to a
// staging file beside its target, and only when all of them were read intact (the right size
// and checksum) do the staged files replace their targets. An entry may only name a place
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

// Unpacks the archive (a native file name) into the folder (a native folder that exists).
// True with the number of files written; false with a text that says why, and nothing in the
// folder changed (only subfolders an entry names may have been made).
bool UnpackArchive(const std::string& archive, const std::string& folder, std::string& error, int& count);

}  // namespace kvdl
