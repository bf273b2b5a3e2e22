#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/base/tag_id.h"
#include "data/base/vr.h"
#include "support/base/status.h"

namespace zolpren {

/// A tag as a node carries it: with its VR, the creator of its private block and its name. The
/// dictionary is asked for the VR at construction and for the name on first demand, so even a
/// const descriptor belongs to one thread at a time.
class DcmTagDescriptor : public DcmTagId {
 public:
  /// A creator's text. Input chooses its length and how many tags carry it, so they share one copy.
  using SharedCreator = std::shared_ptr<const std::string>;

  /// No tag, with an unknown VR.
  DcmTagDescriptor() = default;

  /// Takes the VR from the dictionary; `error()` tells whether the tag is in it.
  DcmTagDescriptor(DcmTagId id);
  DcmTagDescriptor(uint16_t group, uint16_t element);

  /// Takes the given VR without asking the dictionary.
  DcmTagDescriptor(DcmTagId id, DcmVRInfo vr) : DcmTagId(id), vr_(vr), state_(State::valid) {}
  DcmTagDescriptor(uint16_t group, uint16_t element, DcmVRInfo vr)
      : DcmTagDescriptor(DcmTagId(group, element), vr) {}

  /// Reads "gggg,eeee" or a name of the dictionary into `id`, which a failure leaves alone:
  /// `StatusIllegalParameter` for an empty text or a number above FFFF, `DcmCondTagNotFound` for an
  /// unknown name.
  static StatusCondition fromName(std::string_view text, DcmTagId& id);

  DcmTagId id() const { return {groupNumber(), elementNumber()}; }
  DcmVRInfo vr() const { return vr_; }
  DcmVRKind evr() const { return vr_.evr(); }

  /// Sets the VR and returns it. `EVR_unknown` makes the error `DcmCondInvalidVR`.
  DcmVRKind assignVR(DcmVRInfo vr);

  /// Takes the VR that the dictionary has for this tag and creator; changes nothing if it has none.
  void lookUpDictionary();

  /// The dictionary's name, or "Unknown Tag & Data". Valid until the descriptor changes.
  const char* tagName() const;

  /// Null when there is no creator.
  const char* privateCreator() const { return creator_ ? creator_->c_str() : nullptr; }

  /// Copies the text; null removes the creator. The VR stays until `lookUpDictionary` is called.
  void setPrivateCreator(const char* creator);

  /// The same without a copy.
  void sharePrivateCreator(SharedCreator creator);

  /// Whether the tag may be signed and its VR is known.
  bool mayBeSigned() const;

  /// Whether the value would be written as UN.
  bool hasUnknownVR() const;

  /// `DcmCondInvalidTag` while no VR was found or given, `DcmCondInvalidVR` once the unknown VR was
  /// assigned, else `StatusNormal`.
  StatusCondition error() const;

 private:
  enum class State : uint8_t { unknownTag, unknownVR, valid };

  DcmVRInfo vr_;
  State state_ = State::unknownTag;
  SharedCreator creator_;
  mutable std::shared_ptr<const std::string> name_;
};

}  // namespace zolpren
