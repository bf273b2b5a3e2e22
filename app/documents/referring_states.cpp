/*
 * Finds the presentation states of a study that refer to the selected image, describes them and
 * opens one. The first request for a study reads its presentation state files into a table, and
 * later requests are answered from that table. The table maps an image to positions in the study's
 * list of states, so a caller's index is resolved twice: first to a position, then to a state. A
 * change of the browser's cache generation drops the tables of all studies.
 */
#include "app/documents/referring_states.h"

#include <memory>

#include "pstate/common/presentation_helpers.h"
#include "pstate/refs/referenced_series.h"

namespace zolpren {
namespace {

bool isImage(InstanceType type) {
  return type == InstanceType::image || type == InstanceType::hardcopyImage;
}

}  // namespace

void ReferringStates::StudyStates::add(const SeriesEntry& series, const InstanceEntry& instance) {
  std::unique_ptr<DcmFileFormat> file;
  ReferencedSeriesList references;
  // The file is opened, parsed and checked before anything is added, so a state that fails here
  // leaves no half-made entry behind.
  if (openDicomFile(instance.fileName, file).bad() ||
      references.readFromItem(file->dataset()).bad() || !references.checkConsistency()) {
    return;
  }

  // Taken before the push, the size is the index of the new entry: with two states in the list,
  // the new one gets position 2.
  const size_t position = states.size();
  states.push_back({series.uid, instance.uid, instance.fileName,
                    file->dataset().valueString(tag::ContentDescription),
                    file->dataset().valueString(tag::ContentLabel)});
  for (const ReferencedSeriesItem& referenced : references) {
    for (size_t index = 0; index < referenced.images().size(); ++index) {
      ImageKey image;
      PlainString unused;
      const StatusCondition fetched = referenced.getImageReference(
          index, image.first, unused, image.second, unused, unused, unused, unused);
      // A reference that cannot be fetched is skipped alone; the state still counts for its other
      // images.
      if (fetched.bad()) continue;
      Positions& positions = statesOfImage[image];
      // Looking at the last position is enough to avoid duplicates, because one state's references
      // are all handled before the next state is added. If state 2 names the same image twice, {0}
      // becomes {0, 2} and stays so.
      if (positions.empty() || positions.back() != position) positions.push_back(position);
    }
  }
}

const ReferringStates::StudyStates& ReferringStates::statesOfStudy(const StudyEntry& study) {
  // Clearing has to come before the lookup below, which would otherwise find the old table and
  // return it as current.
  if (generation_ != browser_.cacheGeneration()) studies_.clear();
  generation_ = browser_.cacheGeneration();

  // The entry is made before the scan, so a study without any presentation states is remembered
  // too and not scanned again. References to map entries stay valid when other studies are added.
  const auto [place, isNew] = studies_.try_emplace(study.uid);
  StudyStates& found = place->second;
  if (!isNew) return found;
  for (const SeriesEntry& series : study.series) {
    if (series.type != InstanceType::presentationState) continue;
    for (const InstanceEntry& instance : series.instances) {
      if (instance.type == InstanceType::presentationState) found.add(series, instance);
    }
  }
  return found;
}

const ReferringStates::Positions* ReferringStates::positionsForSelectedImage() {
  const InstanceEntry* image = browser_.selectedInstance();
  if (!image || !isImage(image->type)) return nullptr;
  // Reading the study and series without a null check relies on a selected instance implying both.
  const auto& statesOfImage = statesOfStudy(*browser_.selectedStudy()).statesOfImage;
  const auto place = statesOfImage.find({browser_.selectedSeries()->uid, image->uid});
  return place == statesOfImage.end() ? nullptr : &place->second;
}

size_t ReferringStates::numberOfReferringStates() {
  const Positions* positions = positionsForSelectedImage();
  return positions ? positions->size() : 0;
}

// The result points into the cached table, so it must not be kept across a change of the cache
// generation.
const ReferringStates::State* ReferringStates::referringStateAt(size_t index) {
  const Positions* positions = positionsForSelectedImage();
  if (!positions || index >= positions->size()) return nullptr;
  return &statesOfStudy(*browser_.selectedStudy()).states[(*positions)[index]];
}

std::optional<PlainString> ReferringStates::referringStateDescription(size_t index) {
  const State* state = referringStateAt(index);
  return state ? std::optional(state->description) : std::nullopt;
}

std::optional<PlainString> ReferringStates::referringStateLabel(size_t index) {
  const State* state = referringStateAt(index);
  return state ? std::optional(state->label) : std::nullopt;
}

// Needs a selection, as it reads all three levels unchecked. `selectReferringState` calls it only
// after a state was found, which proves that an image is selected.
bool ReferringStates::selectedImageIsCurrent() const {
  const DcmFileFormat* current = session_.currentImageFile();
  return current &&
         current->dataset().valueString(tag::SOPInstanceUID) == browser_.selectedInstance()->uid &&
         current->dataset().valueString(tag::SeriesInstanceUID) == browser_.selectedSeries()->uid &&
         current->dataset().valueString(tag::StudyInstanceUID) == browser_.selectedStudy()->uid;
}

StatusCondition ReferringStates::selectReferringState(size_t index, bool markReviewed) {
  const State* state = referringStateAt(index);
  if (!state) return DcmCondIllegalCall;

  std::optional<std::string_view> imageFile;
  if (!selectedImageIsCurrent()) imageFile = browser_.selectedInstance()->fileName.view();
  if (session_.openStateAndImageFiles(state->fileName, imageFile).bad()) return DcmCondIllegalCall;

  if (markReviewed) {
    // The study UID is copied because marking can release the selection that holds it. The state's
    // own UIDs lie in this class's table and need no copy. A failure to mark is ignored, since the
    // state is already open.
    const PlainString studyUID = browser_.selectedStudy()->uid;
    browser_.instanceReviewed(studyUID, state->seriesUID, state->instanceUID).ignore();
  }
  return StatusNormal;
}

}  // namespace zolpren
