/*
 * Guards one dictionary with a read-write lock: `lockForReading` and `lockForWriting` return with
 * it held until `releaseLock`, while the guards in `isLoaded` and `clearAll` drop it on return.
 */
#include "data/dict/global_dictionary.h"

namespace zolpren {

const DcmDataDictionary& DcmGlobalDictionary::lockForReading() {
  lock_.rdlock();
  return dictionary_;
}

DcmDataDictionary& DcmGlobalDictionary::lockForWriting() {
  lock_.wrlock();
  return dictionary_;
}

bool DcmGlobalDictionary::isLoaded() {
  const ReadGuard guard(lock_);
  return dictionary_.isLoaded();
}

void DcmGlobalDictionary::clearAll() {
  const WriteGuard guard(lock_);
  dictionary_.clear();
}

DcmGlobalDictionary& globalDataDictionary() {
  static DcmGlobalDictionary dictionary(/*loadBuiltIn=*/true, /*loadExternal=*/true);
  return dictionary;
}

}  // namespace zolpren
