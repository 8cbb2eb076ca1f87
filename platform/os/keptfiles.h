// Files read and parsed once and kept while they are unchanged: a program reads its profiles,
// its registry store and its language files many times over (each window that starts reads
// them again), and reading and parsing them each time was a good part of a window's start.
//
// A file counts as unchanged while its identity (device and inode), size and modification
// time are those it had when it was read (KvFileStamp). A write within the file system's time
// resolution may leave all three as they were, so a copy read less than two seconds after the
// file's modification time (SettledAt) is served only after the file's bytes were read again
// and found equal. A copy is kept only when the file did not change while it was read. Those
// who write the file through the platform drop its copy at once (Drop).
#pragma once

#include <time.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/os/osutil.h"

namespace kvos {

template <class Document>
class KvKeptFiles {
 public:
  // Files over MaxBytes are read each time; beyond MaxFiles kept files, the copies are dropped.
  KvKeptFiles(std::size_t maxBytes, std::size_t maxFiles) : FMaxBytes(maxBytes), FMaxFiles(maxFiles) {}

  // The document Parse makes of the file at Native (a native path) as the file is now; Before
  // is the file's stamp when the caller took it just before, else null. Result tells whether
  // the file was read; the answer is null unless it was.
  template <class Parse>
  std::shared_ptr<const Document> At(const std::string& native, const KvFileStamp* stampedBefore,
                                     KvReadResult& result, Parse parse) {
    KvFileStamp before;
    const bool stamped = stampedBefore ? (before = *stampedBefore, true) : StampOf(native, false, before);
    std::shared_ptr<const Document> earlier;
    std::string earlierContent;
    {
      std::lock_guard guard(FLock);
      const auto it = FByPath.find(native);
      if (it != FByPath.end()) {
        if (stamped && it->second.Stamp == before) {
          if (it->second.Settled) {
            result = KvReadResult::Read;
            return it->second.Parsed;
          }
          earlier = it->second.Parsed;
          earlierContent = it->second.Content;
        }
        if (!earlier) FByPath.erase(it);
      }
    }
    timespec readAt{};
    clock_gettime(CLOCK_REALTIME, &readAt);
    std::string content;
    result = ReadWholeFile(native, content);
    if (result != KvReadResult::Read) {
      Drop(native);
      return nullptr;
    }
    std::shared_ptr<const Document> document =
        earlier && content == earlierContent ? earlier : std::make_shared<const Document>(parse(content));
    KvFileStamp after;
    if (!stamped || !StampOf(native, false, after) || !(after == before) || content.size() > FMaxBytes ||
        static_cast<std::size_t>(after.Size) != content.size()) {
      Drop(native);
      return document;
    }
    const bool settled = SettledAt(after, readAt);
    std::lock_guard guard(FLock);
    if (FByPath.size() >= FMaxFiles && !FByPath.contains(native)) FByPath.clear();
    FByPath[native] = Kept{after, settled, settled ? std::string() : std::move(content), document};
    return document;
  }

  // Forgets the copy of the file at Native (written, or gone).
  void Drop(const std::string& native) {
    std::lock_guard guard(FLock);
    FByPath.erase(native);
  }

 private:
  struct Kept {
    KvFileStamp Stamp;
    bool Settled = false;  // read late enough after the file was last modified (SettledAt)
    std::string Content;   // the bytes read, while not Settled (a settled copy stands on its stamp)
    std::shared_ptr<const Document> Parsed;
  };
  const std::size_t FMaxBytes;
  const std::size_t FMaxFiles;
  std::mutex FLock;
  std::unordered_map<std::string, Kept> FByPath;  // by native path
};

}  // namespace kvos
