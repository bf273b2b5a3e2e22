/*
 * Holds one attribute definition, compares it with others and prints it. The definition carries
 * plain text pointers; when copying is asked for, they point into a shared block of strings that
 * lives as long as the last copy of the entry. The comparisons by key and by enclosure decide
 * where the dictionary stores an entry and which one it replaces.
 */
#include "data/dict/dictionary_entry.h"

#include <cstring>
#include <ostream>
#include <string>

#include "support/text/format.h"

namespace zolpren {
namespace {

/// Copies `text` into `storage` and returns the copy; null stays null.
const char* keep(const char* text, std::string& storage) {
  // The result points into `storage`, so that string must not be changed or moved afterwards.
  return text != nullptr ? storage.assign(text).c_str() : nullptr;
}

// Prints 0010 for a single number and 6000-60ff for a range. The restriction to odd or even is not
// shown.
std::ostream& operator<<(std::ostream& out, DcmNumberRange range) {
  out << formatText("%04x", range.low);
  return range.high != range.low ? out << formatText("-%04x", range.high) : out;
}

std::ostream& operator<<(std::ostream& out, DcmMultiplicity multiplicity) {
  const auto [minimum, maximum] = multiplicity;
  if (minimum == DcmMultiplicity::kUnbounded) {
    return out << "?(" << minimum << '-' << maximum << ")?";
  }
  // Must come before the comparison below, or a maximum of -1 would be printed as a number. The
  // forms are "1-n", "1-3" and, for equal bounds, "1".
  if (maximum == DcmMultiplicity::kUnbounded) return out << minimum << "-n";
  return minimum == maximum ? out << minimum : out << minimum << '-' << maximum;
}

}  // namespace

// Defined here, so the header needs no string type; a `shared_ptr` member can do with the
// declaration alone.
struct DcmDictionaryEntry::Texts {
  std::string name;
  std::string version;
  std::string creator;
};

DcmDictionaryEntry::DcmDictionaryEntry(const DcmAttributeDefinition& definition, bool copyStrings)
    : definition_(definition) {
  if (!copyStrings) return;
  // The strings sit in one heap block that never moves, so the pointers taken from them remain
  // right when the entry is copied or moved. Kept inside the entry itself, short strings would
  // move along with it.
  auto texts = std::make_shared<Texts>();
  definition_.name = keep(definition.name, texts->name);
  definition_.version = keep(definition.version, texts->version);
  definition_.privateCreator = keep(definition.privateCreator, texts->creator);
  texts_ = std::move(texts);
}

bool DcmDictionaryEntry::hasCreator(const char* creator) const {
  // If either is null, they match only when both are. This also keeps null away from `strcmp`, and
  // an empty creator is not the same as none.
  if (creator == nullptr || privateCreator() == nullptr) return creator == privateCreator();
  return std::strcmp(creator, privateCreator()) == 0;
}

bool DcmDictionaryEntry::encloses(const DcmDictionaryEntry& other) const {
  return groups().encloses(other.groups()) && elements().encloses(other.elements()) &&
         hasCreator(other.privateCreator());
}

// Comparing ranges includes the restriction, so 6000-60ff for even and for odd numbers are two
// keys. `encloses` looks at the bounds only.
bool DcmDictionaryEntry::hasSameKey(const DcmDictionaryEntry& other) const {
  return groups() == other.groups() && elements() == other.elements() &&
         hasCreator(other.privateCreator());
}

std::ostream& operator<<(std::ostream& out, const DcmDictionaryEntry& entry) {
  out << '(' << entry.groups() << ',' << entry.elements() << ") " << entry.vr().name() << " \""
      << (entry.name() != nullptr ? entry.name() : "") << "\" vm=" << entry.multiplicity() << ' ';
  if (entry.version() != nullptr) {
    out << " Version=\"" << entry.version() << "\" ";
  }
  if (entry.privateCreator() != nullptr) {
    out << " priv=\"" << entry.privateCreator() << "\" ";
  }
  return out;
}

// Lets the result of a lookup be printed directly, where the standard overload would write an
// address.
std::ostream& operator<<(std::ostream& out, const DcmDictionaryEntry* entry) {
  return entry != nullptr ? out << *entry : out << "(nil)";
}

}  // namespace zolpren
