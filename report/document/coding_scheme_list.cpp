/*
 * Keeps a list of coding schemes keyed by designator and carries it between memory, a dataset and
 * XML. The other six texts of a scheme are described once in a table, which the reading, writing,
 * import and export loops all walk. Entries come in through `addItem`, which finds or appends one
 * and hands out a pointer to fill. The getters and setters work on the entry at the list's cursor,
 * so a goto or an add has to come before them.
 */
#include "report/document/coding_scheme_list.h"

#include <algorithm>

#include "data/dict/tags.h"
#include "data/uid/uids.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/types/text.h"
#include "report/xmlread/xml_document.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

using Scheme = ReportCodingSchemeItem;

// Ties one text of a scheme to its dataset attribute and its XML element. A new row is picked up
// by all four conversions, but not by `hasExtendedCharacters`, which names its texts itself.
struct Field {
  PlainString Scheme::*member;
  DcmTagId id;
  std::string_view vm;
  std::string_view type;
  std::string_view xmlName;
};

/// All but the designator.
constexpr Field kFields[] = {
    {&Scheme::registry, tag::CodingSchemeRegistry, "1", "1C", "registry"},
    {&Scheme::uid, tag::CodingSchemeUID, "1", "1C", "uid"},
    {&Scheme::externalId, tag::CodingSchemeExternalID, "", "2C", "identifier"},
    {&Scheme::name, tag::CodingSchemeName, "1", "3", "name"},
    {&Scheme::version, tag::CodingSchemeVersion, "1", "3", "version"},
    {&Scheme::organization, tag::CodingSchemeResponsibleOrganization, "1", "3", "organization"},
};

// Stops at the first attribute that fails, so the item may be left partly filled.
StatusCondition writeScheme(const Scheme& scheme, DcmItem& item, ConsoleStreams* log) {
  RETURN_IF_BAD(putValueString(item, tag::CodingSchemeDesignator, scheme.designator));
  const bool isIdentifiedTwice = !scheme.uid.empty() && !scheme.externalId.empty();
  if (isIdentifiedTwice) {
    printWarningMessage(log,
                        concat("both CodingSchemeUID and CodingSchemeExternalID present for \"",
                               scheme.designator, "\", the latter will be ignored"));
  }
  for (const Field& field : kFields) {
    // The UID wins: with both present, the external ID stays out of the dataset, though the list
    // keeps it.
    if (isIdentifiedTwice && field.member == &Scheme::externalId) continue;
    // Empty texts are passed over, so a scheme with just a designator and a name yields two
    // attributes.
    RETURN_IF_BAD(putValueString(item, field.id, scheme.*field.member, /*alsoWhenEmpty=*/false));
  }
  return StatusNormal;
}

// Turns a null entry into a status, for cursor moves and setters alike. The pointer is tested and
// not followed.
StatusCondition illegalUnless(const Scheme* reached) {
  if (reached == nullptr) return DcmCondIllegalCall;
  return StatusNormal;
}

}  // namespace

bool ReportCodingSchemeList::hasExtendedCharacters() const {
  return std::any_of(schemes_.begin(), schemes_.end(), [](const Scheme& scheme) {
    // The texts are joined so that one test covers them; the UID is not among them.
    return textHasExtendedCharacters(concat(scheme.designator, scheme.registry, scheme.externalId,
                                            scheme.name, scheme.version, scheme.organization));
  });
}

StatusCondition ReportCodingSchemeList::addItem(std::string_view designator, Item*& item,
                                                ConsoleStreams* log) {
  // Cleared first, so that a caller finds null after a refused designator.
  item = nullptr;
  if (designator.empty()) return StatusIllegalParameter;
  if (schemes_.gotoKey(designator) != nullptr) {
    printWarningMessage(
        log, concat("CodingSchemeDesignator \"", designator,
                    "\" already exists in CodingSchemeIdentificationSequence ... overwriting"));
  }
  // An existing entry comes back with its former texts; the overwriting that the warning speaks of
  // happens when the caller assigns to the fields.
  item = &schemes_.obtain(designator);
  return StatusNormal;
}

StatusCondition ReportCodingSchemeList::addItem(std::string_view designator) {
  Item* item = nullptr;
  return addItem(designator, item, nullptr);
}

StatusCondition ReportCodingSchemeList::addPrivateCodingScheme() {
  Item* item = nullptr;
  RETURN_IF_BAD(addItem("99_ZARVO_PLARO", item, nullptr));
  // The entry may exist already with other values, so the fields without a value here are cleared
  // explicitly.
  item->registry.clear();
  item->uid = uid::PrivateCodingScheme;
  item->externalId.clear();
  item->name = "ZARVO PLARO Coding Scheme";
  item->version.clear();
  item->organization = "ZARVO, 1 Example Street, Exampleton";
  return StatusNormal;
}

StatusCondition ReportCodingSchemeList::removeItem() {
  RETURN_IF_BAD(illegalUnless(currentItem()));
  schemes_.eraseCurrent();
  return StatusNormal;
}

StatusCondition ReportCodingSchemeList::removeItem(std::string_view designator) {
  // A designator that is not found ends the call here, before anything is erased.
  RETURN_IF_BAD(gotoItem(designator));
  return removeItem();
}

StatusCondition ReportCodingSchemeList::gotoItem(std::string_view designator) {
  if (designator.empty()) return StatusIllegalParameter;
  if (schemes_.gotoKey(designator) == nullptr) return ReportCondCodingSchemeNotFound;
  return StatusNormal;
}

StatusCondition ReportCodingSchemeList::gotoFirstItem() {
  return illegalUnless(schemes_.gotoFirst());
}

StatusCondition ReportCodingSchemeList::gotoNextItem() {
  return illegalUnless(schemes_.gotoNext());
}

// Returns the caller's own `value`, so the reference does not depend on the entry and survives its
// removal.
const PlainString& ReportCodingSchemeList::copyField(const PlainString Item::*field,
                                                     PlainString& value) const {
  return value = currentItem() != nullptr ? currentItem()->*field : PlainString();
}

// The assign methods all end here. The value's form is not checked; the one failure is a missing
// current entry.
StatusCondition ReportCodingSchemeList::assignField(PlainString Item::*field,
                                                    std::string_view value) {
  RETURN_IF_BAD(illegalUnless(currentItem()));
  currentItem()->*field = value;
  return StatusNormal;
}

const PlainString& ReportCodingSchemeList::codingSchemeDesignator(PlainString& value) const {
  return copyField(&Item::designator, value);
}

const PlainString& ReportCodingSchemeList::codingSchemeRegistry(PlainString& value) const {
  return copyField(&Item::registry, value);
}

const PlainString& ReportCodingSchemeList::codingSchemeUID(PlainString& value) const {
  return copyField(&Item::uid, value);
}

const PlainString& ReportCodingSchemeList::codingSchemeExternalID(PlainString& value) const {
  return copyField(&Item::externalId, value);
}

const PlainString& ReportCodingSchemeList::codingSchemeName(PlainString& value) const {
  return copyField(&Item::name, value);
}

const PlainString& ReportCodingSchemeList::codingSchemeVersion(PlainString& value) const {
  return copyField(&Item::version, value);
}

const PlainString& ReportCodingSchemeList::responsibleOrganization(PlainString& value) const {
  return copyField(&Item::organization, value);
}

StatusCondition ReportCodingSchemeList::assignCodingSchemeRegistry(std::string_view value) {
  return assignField(&Item::registry, value);
}

StatusCondition ReportCodingSchemeList::assignCodingSchemeUID(std::string_view value) {
  return assignField(&Item::uid, value);
}

StatusCondition ReportCodingSchemeList::assignCodingSchemeExternalID(std::string_view value) {
  return assignField(&Item::externalId, value);
}

StatusCondition ReportCodingSchemeList::assignCodingSchemeName(std::string_view value) {
  return assignField(&Item::name, value);
}

StatusCondition ReportCodingSchemeList::assignCodingSchemeVersion(std::string_view value) {
  return assignField(&Item::version, value);
}

StatusCondition ReportCodingSchemeList::assignResponsibleOrganization(std::string_view value) {
  return assignField(&Item::organization, value);
}

StatusCondition ReportCodingSchemeList::readDataset(const DcmItem& dataset, ConsoleStreams* log) {
  const DcmSequenceOfItems* sequence = nullptr;
  RETURN_IF_BAD(borrowAndVerifySequence(dataset, tag::CodingSchemeIdentificationSequence, sequence,
                                        "1-n", "3", log));
  for (const DcmItem& item : *sequence) {
    PlainString designator;
    // The status is dropped because the text decides: if it is empty, `addItem` below turns it
    // down and the item is skipped.
    fetchAndVerifyValueString(item, tag::CodingSchemeDesignator, designator, "1", "1", log)
        .ignore();
    Item* scheme = nullptr;
    if (addItem(designator, scheme, log).bad()) continue;
    for (const Field& field : kFields) {
      // Reads straight into the entry. A bad attribute does not end the loop, so the rest of the
      // scheme still arrives.
      fetchAndVerifyValueString(item, field.id, scheme->*field.member, field.vm, field.type, log)
          .ignore();
    }
  }
  return StatusNormal;
}

StatusCondition ReportCodingSchemeList::writeDataset(DcmItem& dataset, ConsoleStreams* log) const {
  return putSequence(
      dataset, tag::CodingSchemeIdentificationSequence, schemes_,
      [&](const Scheme& scheme, DcmItem& item) { return writeScheme(scheme, item, log); });
}

StatusCondition ReportCodingSchemeList::exportXml(std::ostream& stream, uint32_t flags) const {
  XmlWriter xml(stream, flags);
  for (const Scheme& scheme : schemes_) {
    xml << "<scheme" << MarkupAttribute{"designator", scheme.designator} << ">\n";
    for (const Field& field : kFields) {
      // Unlike the dataset, the XML writer is handed the external ID even when there is a UID.
      xml.textElement(field.xmlName, scheme.*field.member);
    }
    xml << "</scheme>\n";
  }
  return StatusNormal;
}

StatusCondition ReportCodingSchemeList::importXml(const ReportXmlDocument& document,
                                                  ReportXmlCursor cursor) {
  // Starts as a failure and turns good with the first accepted `scheme` element. Of three
  // elements, one without a designator is skipped and the call still succeeds; with no usable
  // element the document counts as invalid.
  StatusCondition result = ReportCondInvalidDocument;
  for (; cursor.isValid(); cursor.gotoNext()) {
    if (!document.matchesNode(cursor, "scheme")) continue;
    PlainString designator;
    document.attributeString(cursor, designator, "designator", /*encode=*/true);
    Item* scheme = nullptr;
    if (addItem(designator, scheme, document.log()).bad()) continue;
    for (const Field& field : kFields) {
      scheme->*field.member = document.childText(cursor, field.xmlName);
    }
    // The external ID may also come from a child named `id`, which is consulted only if
    // `identifier` gave nothing.
    if (scheme->externalId.empty()) scheme->externalId = document.childText(cursor, "id");
    result = StatusNormal;
  }
  return result;
}

}  // namespace zolpren
