#pragma once

#include <memory>
#include <vector>

#include "data/values/pixel/codec.h"
#include "data/values/pixel/fragment_sequence.h"

namespace zolpren {

/// One compressed form of an image's pixels.
struct DcmStoredRepresentation {
  /// Clones `formSettings`, which may be null. `formFragments` must not be.
  DcmStoredRepresentation(DcmXferSyntax formXfer, const DcmEncodingSettings* formSettings,
                          std::unique_ptr<DcmFragmentSequence> formFragments);

  /// Whether this form has equal settings or, for null, none.
  bool hasSettings(const DcmEncodingSettings* wanted) const;

  DcmXferSyntax xfer;
  std::unique_ptr<DcmEncodingSettings> settings;
  std::unique_ptr<DcmFragmentSequence> fragments;
};

/// The compressed forms of one Pixel Data element, ordered by transfer syntax, and which of them
/// are the original and the current one. Throughout, null stands for the native form, which the
/// element holds itself. Copies are deep.
class DcmRepresentationList {
 public:
  using Form = DcmStoredRepresentation;

  DcmRepresentationList() = default;
  DcmRepresentationList(const DcmRepresentationList& other);
  DcmRepresentationList(DcmRepresentationList&& other) noexcept { swap(other); }
  DcmRepresentationList& operator=(DcmRepresentationList other) noexcept {
    swap(other);
    return *this;
  }
  ~DcmRepresentationList() = default;

  bool isEmpty() const { return forms_.empty(); }
  auto begin() const { return forms_.begin(); }
  auto end() const { return forms_.end(); }

  Form* original() const { return original_; }
  Form* current() const { return current_; }
  void setOriginal(Form* form) { original_ = form; }
  void setCurrent(Form* form) { current_ = form; }

  /// The form with exactly this key; null when there is none.
  Form* findRepresentation(DcmXferSyntax xfer, const DcmEncodingSettings* settings) const;

  /// The same for an encapsulated syntax, except that null settings match any, and that the
  /// current form is preferred.
  Form* findRepresentationFor(DcmXferSyntax xfer, const DcmEncodingSettings* settings) const;

  /// Stores `form`, in the place of one with the same key.
  Form* insertRepresentation(Form form);

  /// Deletes a form other than the original, which becomes current if that one was.
  void erase(const Form* form);

  /// Deletes all other forms, and makes this one original and current.
  void keepOnly(Form* form);

 private:
  void swap(DcmRepresentationList& other) noexcept;

  std::vector<std::unique_ptr<Form>> forms_;
  Form* original_ = nullptr;
  Form* current_ = nullptr;
};

}  // namespace zolpren
