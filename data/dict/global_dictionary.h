#pragma once

#include "data/dict/dictionary.h"
#include "support/platform/locks.h"

namespace zolpren {

/// A dictionary that threads share. Entries are valid only while its lock is held.
class DcmGlobalDictionary {
 public:
  DcmGlobalDictionary(bool loadBuiltIn, bool loadExternal)
      : dictionary_(loadBuiltIn, loadExternal) {}

  /// Each is followed by one `releaseLock`.
  const DcmDataDictionary& lockForReading();
  DcmDataDictionary& lockForWriting();
  void releaseLock() { lock_.unlock(); }

  /// Calls `reader` with the dictionary under the shared lock and returns its result.
  auto read(auto reader) {
    const ReadGuard guard(lock_);
    return reader(std::as_const(dictionary_));
  }

  bool isLoaded();
  void clearAll();

 private:
  DcmDataDictionary dictionary_;
  ReadWriteLock lock_;
};

/// The dictionary of the process. The first call builds it from the built-in table and the
/// dictionary files.
DcmGlobalDictionary& globalDataDictionary();

}  // namespace zolpren
