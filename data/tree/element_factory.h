#pragma once

#include <cstdint>
#include <memory>

#include "data/tree/element.h"

namespace zolpren {

class DcmPrivateCreatorCache;

/// Makes an element of the class that fits the tag and its VR, ready to read a value of `length`.
///
/// Under `convertUnknownVRToDictionaryVR` a UN of defined length takes the dictionary's VR, which
/// changes `tag` and sets `converted`: its value is then implicit VR little endian. Tags without a
/// value give no element but `DcmCondSequenceEnd`, `DcmCondItemEnd` or `DcmCondInvalidTag`.
StatusCondition createElementForVR(std::unique_ptr<DcmElement>& element, DcmTagDescriptor& tag,
                                   uint32_t length, const DcmPrivateCreatorCache* creators,
                                   bool& converted);

/// The ordinary class of a VR, whatever the tag; `DcmBinaryElement` where the VR has none.
std::unique_ptr<DcmElement> newElementOfVR(const DcmTagDescriptor& tag, uint32_t length = 0);

/// `createElementForVR` without private creators.
StatusCondition newElementForTag(std::unique_ptr<DcmElement>& element, const DcmTagDescriptor& tag,
                                 uint32_t length = 0);
std::unique_ptr<DcmElement> newElementForTagOrNull(const DcmTagDescriptor& tag,
                                                   uint32_t length = 0);

}  // namespace zolpren
