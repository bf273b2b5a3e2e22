#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/documents/document_session.h"

namespace zolpren {

/// The presentation states in the database that refer to the browser's selected image. They are
/// sought in its study, and only an image or a hardcopy image has any. Indices count from 0.
///
/// Each state's file is read once for as long as the browser keeps its cache; one that cannot be
/// read is passed over.
class ReferringStates {
 public:
  ReferringStates(IndexBrowser& browser, DocumentSession& session)
      : browser_(browser), session_(session) {}

  size_t numberOfReferringStates();

  /// Nothing for an index past the end.
  std::optional<PlainString> referringStateDescription(size_t index);
  std::optional<PlainString> referringStateLabel(size_t index);

  /// Loads the state, and the selected image unless that is the current one. Marking a new state as
  /// reviewed releases the index, and with it the selection. A failure is `DcmCondIllegalCall`.
  StatusCondition selectReferringState(size_t index, bool markReviewed);

 private:
  struct State {
    PlainString seriesUID;
    PlainString instanceUID;
    PlainString fileName;
    PlainString description;
    PlainString label;
  };

  /// The UIDs of a series and of an image in it.
  using ImageKey = std::pair<PlainString, PlainString>;
  using Positions = std::vector<size_t>;

  struct StudyStates {
    void add(const SeriesEntry& series, const InstanceEntry& instance);

    std::vector<State> states;
    std::map<ImageKey, Positions> statesOfImage;
  };

  const StudyStates& statesOfStudy(const StudyEntry& study);
  /// Null when there are none.
  const Positions* positionsForSelectedImage();
  const State* referringStateAt(size_t index);
  bool selectedImageIsCurrent() const;

  IndexBrowser& browser_;
  DocumentSession& session_;

  /// By study UID, and good for one generation of the browser's cache.
  std::map<PlainString, StudyStates> studies_;
  uint64_t generation_ = 0;
};

}  // namespace zolpren
