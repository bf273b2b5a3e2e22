#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pstate/common/sequence_list.h"

namespace zolpren {

/// A short text that the printer puts at a numbered position of the film.
class StoredPrintAnnotation : public LoggingObject {
 public:
  /// Both report every missing attribute, with `DcmCondTagNotFound`.
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  /// Position and text, for an N-SET of the printer's annotation box.
  StatusCondition writeSetAttributes(DcmItem& request) const;

  void clear();

  /// No UID, no text, and a text with a backslash, which would count as two, are
  /// `DcmCondIllegalCall` and change nothing. An empty text is taken, but cannot be written.
  StatusCondition assignContent(std::string_view instanceUID, std::optional<std::string_view> text,
                                uint16_t position);

  /// An empty text removes the UID.
  StatusCondition assignInstanceUID(std::string_view instanceUID);
  std::string_view instanceUIDText() const { return sOPInstanceUID_.text(); }

 private:
  static AttributeTable<StoredPrintAnnotation> attributes();

  DcmUIDElement sOPInstanceUID_{tag::SOPInstanceUID};
  DcmUShortElement annotationPosition_{tag::AnnotationPosition};
  DcmLongStringElement textString_{tag::TextString};
};

/// The AnnotationContentSequence. An index past the end is `DcmCondIllegalCall`, null or empty.
class StoredPrintAnnotationList : public SequenceList<StoredPrintAnnotation> {
 public:
  StoredPrintAnnotationList();

  size_t annotationCount() const { return size(); }
  StoredPrintAnnotation* annotationAt(size_t index) { return itemAt(index); }
  const StoredPrintAnnotation* annotationAt(size_t index) const { return itemAt(index); }

  /// Neither the UID nor the position has to be new to the list.
  StatusCondition addAnnotation(std::string_view instanceUID, std::optional<std::string_view> text,
                                uint16_t position);

  StatusCondition deleteAt(size_t index);
  /// All of them when there are fewer.
  StatusCondition deleteLeading(size_t count);

  StatusCondition assignInstanceUIDAt(size_t index, std::string_view instanceUID);
  std::string_view instanceUIDTextAt(size_t index) const;
  StatusCondition writeSetAttributesAt(size_t index, DcmItem& request) const;
  void clearInstanceUIDs();
};

}  // namespace zolpren
