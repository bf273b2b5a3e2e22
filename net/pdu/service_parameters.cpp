#include "net/pdu/service_parameters.h"

#include <utility>

#include "data/uid/uids.h"
#include "net/transport/tcp.h"

namespace zolpren {

void copyExtNegList(const DulExtNegList& source, DulExtNegList& destination) {
  DulExtNegList copy = source;
  destination.splice(destination.end(), copy);
}

void freeExtNegList(DulExtNegList& list) { list.clear(); }

void DUL_loadDefaultParameters(DulServiceParameters& parameters) {
  parameters = {};
  parameters.applicationContextName = uid::StandardApplicationContext;
  parameters.callingAPTitle = "Calling AP Title";
  parameters.calledAPTitle = "Called AP Title";
  parameters.maxPDU = kDefaultMaxPdu;
  parameters.callingPresentationAddress = localHostName();
  parameters.calledPresentationAddress = parameters.callingPresentationAddress + ":104";
  parameters.callingImplementationClassUID = uid::ImplementationClass;
  parameters.callingImplementationVersionName = kImplementationVersionName;
}

void clearServiceParameters(DulServiceParameters& parameters) {
  DulServiceParameters cleared;
  cleared.maxPDU = parameters.maxPDU;
  cleared.peerMaxPDU = parameters.peerMaxPDU;
  cleared.calledImplementationClassUID = parameters.calledImplementationClassUID;
  cleared.calledImplementationVersionName = parameters.calledImplementationVersionName;
  cleared.useSecureLayer = parameters.useSecureLayer;
  parameters = std::move(cleared);
}

StatusCondition DUL_FreeServiceParameters(DulServiceParameters& parameters) {
  freeContextList(parameters.requestedContexts);
  freeContextList(parameters.acceptedContexts);
  for (auto* list : {&parameters.requestedExtNegList, &parameters.acceptedExtNegList}) {
    if (*list) freeExtNegList(**list);
    list->reset();
  }
  return StatusNormal;
}

}  // namespace zolpren
