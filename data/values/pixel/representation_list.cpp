/*
 * Stores, finds and deletes compressed forms by transfer syntax and settings. Each form is a
 * separate heap object, so the raw original and current pointers survive growth of the vector and
 * swaps between lists. Deleting adjusts those pointers before the objects go, and copying
 * redirects them to the new objects.
 */
#include "data/values/pixel/representation_list.h"

#include <algorithm>
#include <utility>

namespace zolpren {

DcmStoredRepresentation::DcmStoredRepresentation(DcmXferSyntax formXfer,
                                                 const DcmEncodingSettings* formSettings,
                                                 std::unique_ptr<DcmFragmentSequence> formFragments)
    : xfer(formXfer),
      settings(formSettings != nullptr ? formSettings->clone() : nullptr),
      fragments(std::move(formFragments)) {}

bool DcmStoredRepresentation::hasSettings(const DcmEncodingSettings* wanted) const {
  // With a null on either side the pointers are equal only if both are null.
  if (wanted == nullptr || !settings) return wanted == settings.get();
  return wanted->isEqual(*settings);
}

DcmRepresentationList::DcmRepresentationList(const DcmRepresentationList& other) {
  for (const auto& form : other) {
    forms_.push_back(
        std::make_unique<Form>(form->xfer, form->settings.get(), duplicateOf(*form->fragments)));
    // The copy's pointers must lead to its own forms. A null one matches no form and stays null.
    if (form.get() == other.original_) original_ = forms_.back().get();
    if (form.get() == other.current_) current_ = forms_.back().get();
  }
}

void DcmRepresentationList::swap(DcmRepresentationList& other) noexcept {
  forms_.swap(other.forms_);
  std::swap(original_, other.original_);
  std::swap(current_, other.current_);
}

DcmStoredRepresentation* DcmRepresentationList::findRepresentation(
    DcmXferSyntax xfer, const DcmEncodingSettings* settings) const {
  for (const auto& form : forms_) {
    if (form->xfer == xfer && form->hasSettings(settings)) return form.get();
  }
  return nullptr;
}

DcmStoredRepresentation* DcmRepresentationList::findRepresentationFor(
    DcmXferSyntax xfer, const DcmEncodingSettings* settings) const {
  if (!DcmTransferSyntaxInfo(xfer).isEncapsulated()) return nullptr;

  const auto matches = [&](const Form& form) {
    return form.xfer == xfer && (settings == nullptr || form.hasSettings(settings));
  };
  // Matters when one syntax is held with several settings and the caller names none: the current
  // form then wins over the first in the list.
  if (current_ != nullptr && matches(*current_)) return current_;
  for (const auto& form : forms_) {
    if (matches(*form)) return form.get();
  }
  return nullptr;
}

DcmStoredRepresentation* DcmRepresentationList::insertRepresentation(Form form) {
  // Overwriting the object in place keeps its address, so an original or current pointer to it now
  // leads to the new contents.
  if (Form* equal = findRepresentation(form.xfer, form.settings.get())) {
    *equal = std::move(form);
    return equal;
  }
  // Finds the first place that keeps the order, so a new form goes before older ones of the same
  // syntax.
  const auto place = std::ranges::lower_bound(forms_, form.xfer, {}, &Form::xfer);
  return forms_.insert(place, std::make_unique<Form>(std::move(form)))->get();
}

void DcmRepresentationList::erase(const Form* form) {
  if (current_ == form) current_ = original_;
  std::erase_if(forms_, [form](const auto& held) { return held.get() == form; });
}

void DcmRepresentationList::keepOnly(Form* form) {
  original_ = form;
  current_ = form;
  // Null matches no entry, so it empties the list.
  std::erase_if(forms_, [form](const auto& held) { return held.get() != form; });
}

}  // namespace zolpren
