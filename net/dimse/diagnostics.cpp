#include "net/dimse/diagnostics.h"

#include "support/console/console.h"

namespace zolpren {
namespace {

constinit Mutex counterMutex;
constinit uint32_t commandFileCounter = 0;
constinit uint32_t dataFileCounter = 0;

PlainString nextDumpFileName(bool isCommand, const char* direction) {
  const MutexGuard guard(counterMutex);
  if (isCommand) {
    dataFileCounter = 0;
    return formatText("dimse-cmd-%s-%04u.dcm", direction, ++commandFileCounter);
  }
  if (++dataFileCounter == 1) {
    return formatText("dimse-dat-%s-%04u.dcm", direction, commandFileCounter);
  }
  return formatText("dimse-dat-%s-%04u-%02u.dcm", direction, commandFileCounter, dataFileCounter);
}

}  // namespace

void DIMSE_printWarning(const AscAssociation& association, std::string_view message) {
  const DulServiceParameters& service = association.parameters->service;
  printErrorLine("DIMSE Warning: (", service.callingAPTitle, ',', service.calledAPTitle,
                 "): ", message);
}

void DIMSE_debugFileName(DcmDataset* dataSet, bool isCommand, bool isReceive) {
  const PlainString name = nextDumpFileName(isCommand, isReceive ? "rcv" : "snd");
  if (!dataSet) return;
  dataSet
      ->saveToFile(name, XS_LittleEndianImplicit, lengthExplicit, groupLengthRecalculate,
                   paddingRemove)
      .ignore();
}

void traceCommandSet(std::string_view heading, const DcmDataset& commandSet) {
  if (dimseDebug.get() == 0) return;
  const OutputConsole console;
  writeLine(console.stream(), heading);
  commandSet.dump(console.stream());
}

}  // namespace zolpren
