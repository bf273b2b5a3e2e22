#pragma once

namespace zolpren {

class DcmItem;

/// Gives each attribute that was read without a VR and may be US or SS the VR that Pixel
/// Representation (0028,0103) decides (PS3.5 A.1): SS where it is 1, else US. An item without one
/// follows the nearest enclosing item that has one, as the values of a lookup table or a real
/// world value mapping follow their image; where none has one they stay US. The descriptors of
/// lookup tables stay US, for their first value counts entries (PS3.3 C.11.1.1).
void settleSignOfUndecidedValues(DcmItem& item);

}  // namespace zolpren
