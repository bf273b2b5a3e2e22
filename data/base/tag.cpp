/*
 * Resolves tags through the global dictionary, from text to number and from number to VR and name.
 * Dictionary entries are used only inside a read callback, and what is needed from them is copied
 * out before it returns. The VR is fetched at construction, while the name is cached on first
 * demand and depends on the private creator, so a new creator drops it.
 */
#include "data/base/tag.h"

#include <utility>

#include "data/base/conditions.h"
#include "data/dict/global_dictionary.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// Reads "gggg,eeee"; nothing when the text has another form.
std::optional<StatusCondition> readNumbers(std::string_view text, DcmTagId& id) {
  uint16_t group = 0;
  uint16_t element = 0;
  const NumberStatus first = scanInteger(text, group, NumberBase::hexadecimal);
  // An empty result sends the caller on to the name lookup. "Acquisition" starts with hexadecimal
  // digits but has no comma after them, so it is still tried as a name.
  if (first == NumberStatus::invalid || !takeCharacter(text, ',')) return std::nullopt;
  const NumberStatus second = scanInteger(text, element, NumberBase::hexadecimal);
  if (second == NumberStatus::invalid) return std::nullopt;

  // The range is judged only once the text has the numeric form, so "12345,0010" is an illegal
  // parameter and not an unknown name.
  if (first != NumberStatus::normal || second != NumberStatus::normal) {
    return StatusIllegalParameter;
  }
  id = {group, element};
  return StatusNormal;
}

}  // namespace

DcmTagDescriptor::DcmTagDescriptor(DcmTagId id) : DcmTagId(id) { lookUpDictionary(); }

DcmTagDescriptor::DcmTagDescriptor(uint16_t group, uint16_t element)
    : DcmTagDescriptor(DcmTagId(group, element)) {}

StatusCondition DcmTagDescriptor::fromName(std::string_view text, DcmTagId& id) {
  if (text.empty()) return StatusIllegalParameter;
  if (const auto result = readNumbers(text, id)) return *result;
  return globalDataDictionary().read([&](const DcmDataDictionary& dictionary) -> StatusCondition {
    const DcmDictionaryEntry* entry = dictionary.findEntryByName(text);
    if (entry == nullptr) return DcmCondTagNotFound;
    id = entry->id();
    return StatusNormal;
  });
}

DcmVRKind DcmTagDescriptor::assignVR(DcmVRInfo vr) {
  vr_ = vr;
  // The unknown VR is stored as well, but the state makes `error()` report it.
  state_ = vr.evr() == EVR_unknown ? State::unknownVR : State::valid;
  return vr.evr();
}

void DcmTagDescriptor::lookUpDictionary() {
  globalDataDictionary().read([this](const DcmDataDictionary& dictionary) {
    // A miss leaves the state alone: after construction it is still `unknownTag`, while a VR
    // assigned earlier stays valid.
    if (const DcmDictionaryEntry* entry = dictionary.lookUpEntry(id(), privateCreator())) {
      vr_ = entry->vr();
      state_ = State::valid;
    }
  });
}

const char* DcmTagDescriptor::tagName() const {
  if (!name_) {
    name_ = globalDataDictionary().read([this](const DcmDataDictionary& dictionary) {
      const DcmDictionaryEntry* entry = dictionary.lookUpEntry(id(), privateCreator());
      const bool named = entry != nullptr && entry->name() != nullptr;
      // The name is held as a shared copy, so it does not depend on the entry after the read, and
      // copies of the descriptor share it.
      return std::make_shared<const std::string>(named ? entry->name() : "Unknown Tag & Data");
    });
  }
  return name_->c_str();
}

void DcmTagDescriptor::setPrivateCreator(const char* creator) {
  sharePrivateCreator(creator != nullptr ? std::make_shared<const std::string>(creator) : nullptr);
}

void DcmTagDescriptor::sharePrivateCreator(SharedCreator creator) {
  creator_ = std::move(creator);
  name_.reset();
}

// The qualified call reaches the test on the number alone; unqualified, it would call itself.
bool DcmTagDescriptor::mayBeSigned() const { return DcmTagId::mayBeSigned() && !hasUnknownVR(); }

bool DcmTagDescriptor::hasUnknownVR() const { return vr_.encodableVR() == EVR_UN; }

StatusCondition DcmTagDescriptor::error() const {
  if (state_ == State::unknownTag) return DcmCondInvalidTag;
  if (state_ == State::unknownVR) return DcmCondInvalidVR;
  return StatusNormal;
}

}  // namespace zolpren
