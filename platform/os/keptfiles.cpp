/*
 * A lookup runs in two locked steps with the reading and parsing between them unlocked, so a slow
 * file holds up no other path. Two threads may thus parse the same file at once, and the later
 * store replaces the earlier. Parsed objects are shared by pointer, so one already handed out
 * outlives Drop and the clearing of the map.
 */
#include "platform/os/keptfiles.h"

#include <time.h>

#include <utility>

std::shared_ptr<const void> KvKeptFileCache::At(const std::string& native, const kvos::KvFileStamp* stampedBefore,
                                                kvos::KvReadResult& result, const Parser& parse) {
  kvos::KvFileStamp before;
  const bool stamped = stampedBefore ? (before = *stampedBefore, true) : kvos::StampOf(native, false, before);
  std::shared_ptr<const void> earlier;
  std::string earlierContent;
  {
    std::lock_guard guard(FLock);
    const auto it = FByPath.find(native);
    if (it != FByPath.end()) {
      if (stamped && it->second.Stamp == before) {
        if (it->second.Settled) {
          result = kvos::KvReadResult::Read;
          return it->second.Parsed;
        }
        earlier = it->second.Parsed;
        earlierContent = it->second.Content;
      }
      if (!earlier) FByPath.erase(it);
    }
  }
  // Taken before the read: a time taken after a slow read could count the copy as settled although
  // its bytes were fetched within two seconds of the change.
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME, &readAt);
  std::string content;
  result = kvos::ReadWholeFile(native, content);
  if (result != kvos::KvReadResult::Read) {
    Drop(native);
    return nullptr;
  }
  // Equal bytes keep the earlier object, so an unsettled file costs a read but no second parse.
  std::shared_ptr<const void> parsed = earlier && content == earlierContent ? earlier : parse(content);
  kvos::KvFileStamp after;
  if (!stamped || !kvos::StampOf(native, false, after) || !(after == before) || content.size() > FMaxBytes ||
      static_cast<std::size_t>(after.Size) != content.size()) {
    Drop(native);
    return parsed;
  }
  const bool settled = kvos::SettledAt(after, readAt);
  std::lock_guard guard(FLock);
  if (FByPath.size() >= FMaxFiles && !FByPath.contains(native)) FByPath.clear();
  FByPath[native] = Kept{after, settled, settled ? std::string() : std::move(content), parsed};
  return parsed;
}

void KvKeptFileCache::Drop(const std::string& native) {
  std::lock_guard guard(FLock);
  FByPath.erase(native);
}
