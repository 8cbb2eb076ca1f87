// Files read and parsed once and kept while they are unchanged: a program reads its profiles,
// its registry store and its language files many times over (each window that starts reads
// them again), and reading and parsing them each time was a good part of a window's start.
// For the platform and the module alike.
//
// A file counts as unchanged while its identity (device and inode), size and modification
// time are those it had when it was read (kvos::KvFileStamp). A write within the file
// system's time resolution may leave all three as they were, so a copy read less than two
// seconds after the file's modification time (kvos::SettledAt) is served only after the
// file's bytes were read again and found equal. A copy is kept only when the file did not
// change while it was read. Those who write the file through the platform drop its copy at
// once (Drop).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/os/osutil.h"

// The kept files of one kind, whatever their parsed form.
class KV_API KvKeptFileCache {
 public:
  using Parser = std::function<std::shared_ptr<const void>(const std::string& content)>;
  // Files over MaxBytes are read each time; beyond MaxFiles kept files, the copies are dropped.
  KvKeptFileCache(std::size_t maxBytes, std::size_t maxFiles) : FMaxBytes(maxBytes), FMaxFiles(maxFiles) {}
  // What Parse makes of the file at Native (a native path) as the file is now; Before is the
  // file's stamp when the caller took it just before, else null. Result tells whether the file
  // was read; the answer is null unless it was.
  std::shared_ptr<const void> At(const std::string& native, const kvos::KvFileStamp* before,
                                 kvos::KvReadResult& result, const Parser& parse);
  // Forgets the copy of the file at Native (written, or gone).
  void Drop(const std::string& native);

 private:
  struct Kept {
    kvos::KvFileStamp Stamp;
    bool Settled = false;  // read late enough after the file was last modified (SettledAt)
    std::string Content;   // the bytes read, while not Settled (a settled copy stands on its stamp)
    std::shared_ptr<const void> Parsed;
  };
  const std::size_t FMaxBytes;
  const std::size_t FMaxFiles;
  std::mutex FLock;
  std::unordered_map<std::string, Kept> FByPath;  // by native path
};

// The kept files parsed as Document.
template <class Document>
class KvKeptFiles {
 public:
  KvKeptFiles(std::size_t maxBytes, std::size_t maxFiles) : FCache(maxBytes, maxFiles) {}
  // Parse(content) gives the Document of the file's bytes.
  template <class Parse>
  std::shared_ptr<const Document> At(const std::string& native, const kvos::KvFileStamp* before,
                                     kvos::KvReadResult& result, Parse parse) {
    return std::static_pointer_cast<const Document>(FCache.At(
        native, before, result, [&](const std::string& content) -> std::shared_ptr<const void> {
          return std::make_shared<const Document>(parse(content));
        }));
  }
  void Drop(const std::string& native) { FCache.Drop(native); }

 private:
  KvKeptFileCache FCache;
};
