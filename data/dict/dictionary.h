#pragma once

#include <string_view>

#include "data/dict/hash_dict.h"

namespace zolpren {

/// Tells the VR, name and multiplicity of an attribute. An entry found stays valid until the
/// dictionary changes. The process's own dictionary is in global_dictionary.h.
class DcmDataDictionary {
 public:
  /// Starts with the few entries that reading needs at the least: group lengths and delimiters.
  DcmDataDictionary(bool loadBuiltIn, bool loadExternal);

  /// Whether construction loaded more than those few.
  bool isLoaded() const { return loaded_; }

  /// Replaces an entry with the same key. A range goes before the first one that encloses it.
  void storeEntry(DcmDictionaryEntry entry);

  /// The entry for a tag in a block of `creator` (null for none): a single tag if there is one,
  /// else the first range that holds it, else null.
  const DcmDictionaryEntry* lookUpEntry(DcmTagId id, const char* creator = nullptr) const;

  /// A standard attribute of that name if there is one, else a range, else a private attribute.
  const DcmDictionaryEntry* findEntryByName(std::string_view name) const;

  /// The stored entry with the key of `entry`, or null.
  const DcmDictionaryEntry* findMatchingEntry(const DcmDictionaryEntry& entry) const;

  /// Removes what `findMatchingEntry` finds.
  void discardEntry(const DcmDictionaryEntry& entry);

  /// Stores the entries of a dictionary file (docs/dictionary.md). Bad lines are skipped and
  /// reported on the error console; `reportErrors` decides that for a file that cannot be opened.
  /// True when every line was good.
  bool loadTextFile(const char* fileName, bool reportErrors = true);

  /// Loads the files that DCMDICTPATH lists, or else those of the default list, which may be
  /// missing without a message. True when all of them loaded.
  bool loadExternalFiles();

  void clear();

  size_t size() const { return singleTags_.size() + ranges_.size(); }
  const DcmHashDict& singleTags() const { return singleTags_; }
  const DcmDictionaryEntryList& ranges() const { return ranges_; }

 private:
  DcmHashDict singleTags_;
  DcmDictionaryEntryList ranges_;
  bool loaded_ = false;
};

}  // namespace zolpren
