#include "print/job/lut_list.h"

#include <unordered_set>
#include <utility>

#include "data/uid/uid_generator.h"
#include "image/lut/data_table.h"
#include "print/job/image_box_list.h"

namespace zolpren {

StoredPrintPresentationLutList::StoredPrintPresentationLutList()
    : SequenceList(tag::PresentationLUTContentSequence, WhenEmpty::writeNothing) {}

void StoredPrintPresentationLutList::clear() {
  SequenceList::clear();
  indexByUID_.clear();
}

void StoredPrintPresentationLutList::rebuildIndex() {
  indexByUID_.clear();
  for (size_t index = 0; index < size(); ++index) {
    indexByUID_.emplace(itemAt(index)->instanceUIDText(), index);
  }
}

StatusCondition StoredPrintPresentationLutList::readFromItem(const DcmItem& dataset) {
  StatusCondition result = SequenceList::readFromItem(dataset, /*withSOPInstance=*/true);
  rebuildIndex();
  return result;
}

StatusCondition StoredPrintPresentationLutList::writeToItem(DcmItem& dataset) const {
  return SequenceList::writeToItem(dataset, /*withSOPInstance=*/true);
}

const PresentationLut* StoredPrintPresentationLutList::findByUID(
    std::string_view instanceUID) const {
  if (instanceUID.empty()) return nullptr;
  const auto found = indexByUID_.find(instanceUID);
  return found == indexByUID_.end() ? nullptr : itemAt(found->second);
}

std::string_view StoredPrintPresentationLutList::addUnlessEquivalent(const PresentationLut* lut,
                                                                     bool invert) {
  if (!lut) return {};
  auto copy = std::make_unique<PresentationLut>(*lut);
  const bool isTable = copy->type() == PresentationLutType::table;
  if (copy->type() == PresentationLutType::inverse || (isTable && invert)) {
    copy->toggleInversion().ignore();
  }

  const std::unique_ptr<DiDataTable> table = copy->buildImageLut();
  const PresentationLut* equivalent = findIf([&](const PresentationLut& listed) {
    return isTable ? listed.sameTableAs(table.get()) : listed.type() == copy->type();
  });
  if (equivalent) return equivalent->instanceUIDText();

  if (copy->assignInstanceUID(createUniqueUID()).bad()) return {};
  const std::string_view instanceUID = copy->instanceUIDText();
  adoptLut(std::move(copy));
  return instanceUID;
}

void StoredPrintPresentationLutList::adoptLut(std::unique_ptr<PresentationLut> lut) {
  if (!lut) return;
  indexByUID_.emplace(lut->instanceUIDText(), size());
  append(std::move(lut));
}

void StoredPrintPresentationLutList::purgeUnused(std::string_view uidToKeep,
                                                 const StoredPrintImageBoxList& boxes) {
  std::unordered_set<std::string_view> inUse{uidToKeep};
  for (const StoredPrintImageBox& box : boxes) {
    inUse.insert(box.lutInstanceUIDText());
  }
  inUse.erase(std::string_view());
  removeIf([&](const PresentationLut& lut) { return !inUse.contains(lut.instanceUIDText()); });
  rebuildIndex();
}

}  // namespace zolpren
