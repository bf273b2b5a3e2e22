// A list of instances as a sequence and as XML.

#include "data/dict/tags.h"
#include "data/values/elements.h"
#include "report/document/instance_ref_list.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/xmlread/xml_document.h"
#include "support/text/characters.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

using Study = ReportInstanceRefStudy;
using Series = ReportInstanceRefSeries;
using Instance = ReportInstanceRefInstance;

/// Returns whether the instance was new to the series.
bool addInstance(Series& series, std::string_view sopClassUID, std::string_view instanceUID,
                 ConsoleStreams* log) {
  // The lookup compares the instance UID alone, so a repeat is passed over even when it names
  // another class, and the entry listed first keeps its class. Either way gotoKey moves the cursor
  // of the series.
  if (series.instances.gotoKey(instanceUID) != nullptr) {
    printWarningMessage(log, concat("SOP Instance \"", instanceUID,
                                    "\" already exists in reference list ... ignoring"));
    return false;
  }
  // The lookup above has just missed, so obtain appends an entry here. The entry takes its UID
  // from the key, which leaves the class to be filled in.
  series.instances.obtain(instanceUID).sopClassUID = sopClassUID;
  return true;
}

// The UID becomes a key of a list, so an empty one is refused even where the fetch itself
// succeeds.
bool readUid(const DcmItem& item, DcmTagId id, PlainString& uid, ConsoleStreams* log) {
  return fetchAndVerifyValueString(item, id, uid, "1", "1", log).good() && !uid.empty();
}

// A failed fetch is ignored, so a series without titles is no error. The text is taken whole
// because the field keeps all titles in one string.
PlainString retrieveAETitlesOf(const DcmItem& item) {
  DcmAppEntityElement titles(tag::RetrieveAETitle);
  fetchElement(item, titles).ignore();
  return trim(titles.text(), " ");
}

// Only the sequence of instances decides the result; titles and file set are optional and their
// fetches are ignored. If a dataset lists the same series twice, both items arrive at the same
// entry: the titles of the later item replace the earlier ones, while the instances add up.
StatusCondition readSeries(const DcmItem& item, Series& series, ConsoleStreams* log) {
  series.retrieveAETitle = retrieveAETitlesOf(item);
  fetchAndVerifyValueString(item, tag::StorageMediaFileSetID, series.fileSetID, "1", "3", log)
      .ignore();
  fetchAndVerifyValueString(item, tag::StorageMediaFileSetUID, series.fileSetUID, "1", "3", log)
      .ignore();
  const DcmSequenceOfItems* sequence = nullptr;
  RETURN_IF_BAD(
      borrowAndVerifySequence(item, tag::ReferencedSOPSequence, sequence, "1-n", "1", log));
  for (const DcmItem& reference : *sequence) {
    PlainString sopClassUID;
    PlainString instanceUID;
    // A reference that lacks either UID is skipped and the rest are still read. The series may
    // therefore end up without instances, which readDataset clears away at its end.
    if (readUid(reference, tag::ReferencedSOPClassUID, sopClassUID, log) &&
        readUid(reference, tag::ReferencedSOPInstanceUID, instanceUID, log)) {
      addInstance(series, sopClassUID, instanceUID, log);
    }
  }
  return StatusNormal;
}

StatusCondition readStudy(const DcmItem& item, Study& study, ConsoleStreams* log) {
  const DcmSequenceOfItems* sequence = nullptr;
  RETURN_IF_BAD(
      borrowAndVerifySequence(item, tag::ReferencedSeriesSequence, sequence, "1-n", "1", log));
  StatusCondition result;
  for (const DcmItem& seriesItem : *sequence) {
    // The entry is made before its instances are read, so a series whose sequence cannot be read
    // is in the list for a while. A UID seen before leads back to its existing entry.
    if (PlainString uid; readUid(seriesItem, tag::SeriesInstanceUID, uid, log)) {
      result = readSeries(seriesItem, study.series.obtain(uid), log);
    }
  }
  return result;
}

StatusCondition writeInstance(const Instance& instance, DcmItem& item) {
  RETURN_IF_BAD(putValueString(item, tag::ReferencedSOPClassUID, instance.sopClassUID));
  return putValueString(item, tag::ReferencedSOPInstanceUID, instance.uid);
}

StatusCondition writeSeries(const Series& series, DcmItem& item) {
  RETURN_IF_BAD(putValueString(item, tag::SeriesInstanceUID, series.uid));
  // These three are optional and are left out when empty, unlike the UIDs, which are put without
  // that condition.
  RETURN_IF_BAD(
      putValueString(item, tag::RetrieveAETitle, series.retrieveAETitle, /*alsoWhenEmpty=*/false));
  RETURN_IF_BAD(
      putValueString(item, tag::StorageMediaFileSetID, series.fileSetID, /*alsoWhenEmpty=*/false));
  RETURN_IF_BAD(putValueString(item, tag::StorageMediaFileSetUID, series.fileSetUID,
                               /*alsoWhenEmpty=*/false));
  return putSequence(item, tag::ReferencedSOPSequence, series.instances, writeInstance);
}

// Each level hands putSequence the writer of the next one: writeStudy passes writeSeries, which
// passes writeInstance.
StatusCondition writeStudy(const Study& study, DcmItem& item) {
  RETURN_IF_BAD(putValueString(item, tag::StudyInstanceUID, study.uid));
  return putSequence(item, tag::ReferencedSeriesSequence, study.series, writeSeries);
}

void exportSeries(const Series& series, XmlWriter& xml) {
  xml << "<series" << MarkupAttribute{"uid", series.uid} << ">\n";
  xml.textElement("aetitle", series.retrieveAETitle);
  // Either part is enough for the element, so the UID is tested once more inside. A file set with
  // the ID "DISC1" and no UID gives <fileset>DISC1</fileset>.
  if (xml.wants(!series.fileSetID.empty() || !series.fileSetUID.empty())) {
    xml << "<fileset";
    if (!series.fileSetUID.empty()) xml << MarkupAttribute{"uid", series.fileSetUID};
    xml << ">" << series.fileSetID << "</fileset>\n";
  }
  for (const Instance& instance : series.instances) {
    xml << "<value>\n";
    xml.sopReference(instance.sopClassUID, instance.uid);
    xml << "</value>\n";
  }
  xml << "</series>\n";
}

/// Takes the "uid" of an element of that name.
bool importUid(const ReportXmlDocument& document, ReportXmlCursor cursor, std::string_view name,
               PlainString& uid) {
  return document.checkNode(cursor, name).good() &&
         !document.attributeString(cursor, uid, "uid").empty();
}

// Hands the result back unchanged, so that importSeries and importStudy can warn and return in one
// step. A good result prints nothing.
StatusCondition warnIfEmpty(const StatusCondition& result, std::string_view level,
                            std::string_view uid, ConsoleStreams* log) {
  if (result.bad()) {
    printWarningMessage(log, concat(level, " \"", uid, "\" empty in reference list ... ignoring"));
  }
  return result;
}

// The cursor stands on the first child of the series element, not on the element itself. The
// title, the file set and the first value are each searched for from there by name, so their order
// in the XML does not matter.
StatusCondition importSeries(const ReportXmlDocument& document, ReportXmlCursor cursor,
                             Series& series) {
  document.contentString(document.namedChildNode(cursor, "aetitle", /*required=*/false),
                         series.retrieveAETitle);
  const ReportXmlCursor fileSet = document.namedChildNode(cursor, "fileset", /*required=*/false);
  document.attributeString(fileSet, series.fileSetUID, "uid", /*encode=*/false, /*required=*/false);
  document.contentString(fileSet, series.fileSetID, {}, /*encode=*/true);

  // Stays invalid until an instance is really added. With two values, one lacking its class and
  // one complete and new, the result is normal and no warning follows.
  StatusCondition result = ReportCondInvalidDocument;
  // The first value is required, but later searches are not, or the end of the list would count as
  // an error. Each search starts at the next node, since starting at the current one would find
  // the same value again.
  for (cursor = document.namedChildNode(cursor, "value"); cursor.isValid();
       cursor = document.namedChildNode(cursor.nextNode(), "value", /*required=*/false)) {
    const auto importChild = [&](std::string_view name, PlainString& uid) {
      return importUid(document, document.namedChildNode(cursor.childNode(), name), name, uid);
    };
    PlainString sopClassUID;
    PlainString instanceUID;
    if (importChild("sopclass", sopClassUID) && importChild("instance", instanceUID) &&
        addInstance(series, sopClassUID, instanceUID, document.log())) {
      result = StatusNormal;
    }
  }
  return warnIfEmpty(result, "Series", series.uid, document.log());
}

StatusCondition importStudy(const ReportXmlDocument& document, ReportXmlCursor cursor,
                            Study& study) {
  // A study without a usable series element keeps this status and is reported as empty. Siblings
  // of another name fail in importUid and are passed over.
  StatusCondition result = ReportCondInvalidDocument;
  for (; cursor.isValid(); cursor.gotoNext()) {
    if (PlainString uid; importUid(document, cursor, "series", uid)) {
      result = importSeries(document, cursor.childNode(), study.series.obtain(uid));
    }
  }
  return warnIfEmpty(result, "Study", study.uid, document.log());
}

}  // namespace

StatusCondition ReportInstanceRefList::readDataset(const DcmItem& dataset, ConsoleStreams* log) {
  const DcmSequenceOfItems* sequence = nullptr;
  // On failure the list stays as it was. Otherwise new entries join those present, so a caller
  // that wants a fresh list has to call reset first.
  RETURN_IF_BAD(borrowAndVerifySequence(dataset, sequenceTag_, sequence, "1-n", "1C", log));
  StatusCondition result;
  for (const DcmItem& item : *sequence) {
    if (PlainString uid; readUid(item, tag::StudyInstanceUID, uid, log)) {
      result = readStudy(item, studies_.obtain(uid), log);
    }
  }
  // Studies and series are entered before their instances are known, so those that received none
  // must go now. Afterwards no entry is current.
  removeIncompleteItems();
  return result;
}

StatusCondition ReportInstanceRefList::writeDataset(DcmItem& dataset,
                                                    ConsoleStreams* /*log*/) const {
  return putSequence(dataset, sequenceTag_, studies_, writeStudy);
}

StatusCondition ReportInstanceRefList::exportXml(std::ostream& stream, uint32_t flags) const {
  XmlWriter xml(stream, flags);
  // No element is written around the studies; that is left to the caller. In the same way
  // importXml expects a cursor on the first study, not on a parent of it.
  for (const Study& study : studies_) {
    xml << "<study" << MarkupAttribute{"uid", study.uid} << ">\n";
    for (const Series& series : study.series) {
      exportSeries(series, xml);
    }
    xml << "</study>\n";
  }
  return StatusNormal;
}

StatusCondition ReportInstanceRefList::importXml(const ReportXmlDocument& document,
                                                 ReportXmlCursor cursor) {
  // No node means no references, which is a valid document, and the entries present stay
  // untouched.
  if (!cursor.isValid()) return StatusNormal;
  StatusCondition result;
  for (; cursor.isValid(); cursor.gotoNext()) {
    if (PlainString uid; importUid(document, cursor, "study", uid)) {
      result = importStudy(document, cursor.childNode(), studies_.obtain(uid));
    }
  }
  // Needed for the same reason as in readDataset: obtain has entered studies and series that may
  // have turned out empty.
  removeIncompleteItems();
  return result;
}

}  // namespace zolpren
