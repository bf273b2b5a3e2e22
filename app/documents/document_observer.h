#pragma once

#include <cstdint>

namespace zolpren {

class DcmItem;

/// The documents that the viewer interface has open, one of each.
enum class DocumentKind : int32_t { report = 0, image = 1, presentationState = 2 };

/// Learns which dataset stands behind each open document.
class DocumentObserver {
 public:
  /// The document has just been read from `dataset`, or else written into it. The dataset lasts
  /// until the next call for that kind of document.
  virtual void documentHasDataset(DocumentKind kind, DcmItem& dataset, bool readFromFile) = 0;

  /// The document was made here, as a presentation state is that is derived from its image.
  virtual void documentHasNoDataset(DocumentKind kind) = 0;

 protected:
  ~DocumentObserver() = default;
};

}  // namespace zolpren
