#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "pstate/common/log_settings.h"
#include "pstate/lut/lut_elements.h"

namespace zolpren {

class DcmDataset;
class DiDataTable;
class DiPictureHandle;
struct DimseMessage;

enum class PresentationLutType : int32_t { identity = 0, inverse = 1, table = 2, linOD = 3 };

/// The pixel depth of the images that a presentation LUT suits.
enum class LutDepthKind : int32_t {
  shape = 0,      ///< Any: it is not a table.
  eightBit = 1,   ///< 256 entries from 0.
  twelveBit = 2,  ///< 4096 entries from 0.
  other = 3,      ///< None.
};

/// The type that a value of PresentationLUTShape names.
std::optional<PresentationLutType> presentationLutShapeOf(const DcmElement& shape);

/// The last grayscale transform before the display function: one of three shapes, or a table
/// (PS3.3 C.11.4, C.11.6). A new one is the identity.
class PresentationLut : public LoggingObject {
 public:
  /// Also drops the table and the instance UID.
  void resetToIdentity();

  /// Reads the shape or the one-item sequence; a shape decides the type even beside a table. What
  /// is absent keeps its value, and a failure leaves what was read. `withSOPInstance` is for the
  /// LUTs of a Stored Print object, which have an instance UID.
  StatusCondition readFromItem(const DcmItem& item, bool withSOPInstance);
  StatusCondition writeToItem(DcmItem& item, bool withSOPInstance) const;

  PresentationLutType type() const { return lutType_; }

  /// The table is kept while the type is a shape, and these speak of it all the same.
  const LutElements& table() const { return table_; }
  bool hasCompleteTable() const { return table_.isComplete(); }
  std::string_view explanationText() const { return table_.explanation.text(); }

  std::string_view instanceUIDText() const { return sOPInstanceUID_.text(); }

  /// A name for people.
  std::string_view describe() const;

  /// These refuse an incomplete table and an empty UID with `DcmCondIllegalCall`.
  StatusCondition assignType(PresentationLutType type);
  StatusCondition assignTable(const DcmElement& descriptor, const DcmElement& data,
                              const DcmElement& explanation);
  StatusCondition assignInstanceUID(std::string_view instanceUID);

  // What a printer accepts.

  /// IDENTITY, LIN OD, or a table of 10 to 16 bits per entry.
  bool usableForPrint() const;

  /// IDENTITY, LIN OD, or a table with an entry for each value of a 12-bit, or an 8-bit, image.
  bool fitsImageDepth(bool twelveBit) const;

  LutDepthKind tableDepthKind() const;

  /// The print provider's handling of an N-CREATE, whose `response` already has the new UID. With
  /// `matchRequired` a table must suit images of 8 bits or, if supported, 12. False sets the status
  /// and leaves no `responseData`. Defined in the print library, which knows the network.
  bool scpCreateLut(const DcmDataset* request, DimseMessage& response,
                    std::unique_ptr<DcmDataset>& responseData, bool matchRequired,
                    bool supports12Bit);

  // Use on images. Whatever is given the table borrows its data, and must not be rendered once the
  // table has been replaced or destroyed.

  /// Null unless the type is `table`.
  std::unique_ptr<DiDataTable> buildImageLut() const;
  bool sameTableAs(const DiDataTable* other) const;

  /// INVERSE, or a table whose first entry is greater than its last.
  bool isInverting() const;

  /// Exchanges IDENTITY and INVERSE, or reverses the order of a table's entries in place. LIN OD
  /// and an unusable table are `DcmCondIllegalCall`.
  StatusCondition toggleInversion();

  /// Makes this the image's presentation LUT. With `asVoiStage` a table becomes its VOI LUT
  /// instead, IDENTITY removes its shape, and INVERSE fails.
  bool applyToImage(DiPictureHandle* image, bool asVoiStage = false) const;

  /// Makes the inverse function of a table the image's presentation LUT. False for a shape.
  bool applyInverseForPrint(DiPictureHandle* image) const;

 private:
  bool isPrintableShape() const;

  PresentationLutType lutType_ = PresentationLutType::identity;
  LutElements table_;
  DcmUIDElement sOPInstanceUID_{tag::SOPInstanceUID};
};

}  // namespace zolpren
