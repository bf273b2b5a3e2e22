// Opening and ending the association with a printer.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <utility>
#include <vector>

#include "data/uid/uids.h"
#include "net/transport/tcp.h"
#include "print/scu/print_client.h"

namespace zolpren {
namespace {

// Presentation context IDs proposed by the requestor must be odd and differ from one another.
constexpr uint8_t kPrintContext = 1;
constexpr uint8_t kPresentationLutContext = 3;
constexpr uint8_t kAnnotationBoxContext = 5;

constexpr std::string_view kMetaClass = uid::BasicGrayscalePrintManagementMetaSOPClass;
// These classes are never proposed by themselves. They travel in the context of the meta class,
// and contextIdFor does the mapping.
constexpr std::string_view kMembersOfMetaClass[] = {
    uid::BasicFilmSessionSOPClass,
    uid::BasicFilmBoxSOPClass,
    uid::BasicGrayscaleImageBoxSOPClass,
    uid::PrinterSOPClass,
};

/// In the order of preference: the first needs no swapping.
std::vector<std::string_view> transferSyntaxesToOffer(bool implicitOnly) {
  if (implicitOnly) return {uid::LittleEndianImplicit};
  if (std::endian::native == std::endian::little) {
    return {uid::LittleEndianExplicit, uid::BigEndianExplicit, uid::LittleEndianImplicit};
  }
  return {uid::BigEndianExplicit, uid::LittleEndianExplicit, uid::LittleEndianImplicit};
}

// All contexts offer the same syntaxes. The optional classes are proposed only on demand, and a
// refusal of either shows later, through contextIdFor.
StatusCondition proposeContexts(AscParameters& parameters, bool presentationLut, bool annotationBox,
                                bool implicitOnly) {
  const std::vector<std::string_view> syntaxes = transferSyntaxesToOffer(implicitOnly);
  const auto propose = [&](uint8_t contextID, std::string_view classUID) {
    return ASC_proposePresentationContext(parameters, contextID, classUID, syntaxes);
  };
  RETURN_IF_BAD(propose(kPrintContext, kMetaClass));
  if (presentationLut) {
    RETURN_IF_BAD(propose(kPresentationLutContext, uid::PresentationLUTSOPClass));
  }
  if (annotationBox) RETURN_IF_BAD(propose(kAnnotationBoxContext, uid::BasicAnnotationBoxSOPClass));
  return StatusNormal;
}

void reportRejection(const AscParameters& parameters, const LogSettings& log) {
  AscRejectParameters reject;
  ASC_readRejectParameters(parameters, reject).ignore();
  log.print("Association Rejected");
  if (log.verbose()) ASC_printRejectReason(stderr, reject);
}

}  // namespace

// Has no effect after closeAssociation or dropAssociation, since association_ is null by then.
PrintAssociationClient::~PrintAssociationClient() { dropAssociation().ignore(); }

StatusCondition PrintAssociationClient::openAssociation(
    DcmTransportLayer* secureLayer, std::string_view ownAETitle, std::string_view peerAETitle,
    std::string_view peerHost, uint16_t peerPort, int32_t maxReceivePDUSize,
    bool proposePresentationLut, bool proposeAnnotationBox, bool implicitOnly) {
  if (association_) {
    return StatusCondition::compose(DimseCondIllegalAssociation, "association already in place");
  }
  if (ownAETitle.empty() || peerAETitle.empty() || peerHost.empty()) return DimseCondNullKey;

  // Network and parameters stay in locals while they are prepared, so an early return destroys
  // them and leaves the members untouched.
  std::unique_ptr<AscNetwork> network;
  std::unique_ptr<AscParameters> parameters;
  RETURN_IF_BAD(ASC_openNetwork(AscNetworkRole::requestor, 0, kNetworkTimeout, network));
  RETURN_IF_BAD(ASC_createAssociationParameters(parameters, maxReceivePDUSize));
  if (secureLayer) {
    RETURN_IF_BAD(ASC_installTransportLayer(network.get(), secureLayer));
    RETURN_IF_BAD(ASC_setUseSecureTransport(parameters.get(), true));
  }
  ASC_setApplicationTitles(*parameters, ownAETitle, peerAETitle).ignore();
  ASC_setPeerAddresses(*parameters, localHostName().view(), concat(peerHost, ':', peerPort).view())
      .ignore();
  RETURN_IF_BAD(
      proposeContexts(*parameters, proposePresentationLut, proposeAnnotationBox, implicitOnly));

  // From here on members are involved: negotiate uses network_ and fills association_. A failure
  // therefore has to pass through disconnect to bring back the empty state that the next attempt
  // needs.
  network_ = std::move(network);
  StatusCondition result = negotiate(parameters);
  if (result.bad()) disconnect();
  return result;
}

StatusCondition PrintAssociationClient::negotiate(std::unique_ptr<AscParameters>& parameters) {
  log().print("Requesting Association");
  const StatusCondition answer = ASC_requestAssociation(network_.get(), parameters, association_);
  // The reason for a rejection is read from association_, so it must be reported here, before
  // openAssociation disconnects and destroys it.
  if (answer == DulCondAssociationRejected) reportRejection(*association_->parameters, log());
  RETURN_IF_BAD(answer);

  // A printer can accept the association and still refuse a context. Without the meta class no
  // film can be made, so this counts as a failure, while the optional classes are not checked
  // here.
  if (contextIdFor(kMetaClass) == 0) {
    log().print("Peer does not support Basic Grayscale Print Management, aborting association.");
    // This already resets both members. The disconnect that follows in openAssociation then finds
    // nothing left to do.
    dropAssociation().ignore();
    return DimseCondNoValidPresentationContextId;
  }
  log().print("Association accepted (Max Send PDV: ", association_->sendPDVLength, ")");
  return StatusNormal;
}

StatusCondition PrintAssociationClient::closeAssociation() {
  if (!association_) return StatusNormal;
  // The result is kept across disconnect, so a failed release is reported although the association
  // is gone either way.
  StatusCondition result = ASC_requestRelease(association_.get());
  disconnect();
  return result;
}

StatusCondition PrintAssociationClient::dropAssociation(DulAbortClose close) {
  if (!association_) return StatusNormal;
  StatusCondition result = ASC_sendAbort(association_.get(), close);
  disconnect();
  return result;
}

// The association goes first because it was requested on the network. The members are declared in
// the order that gives the same sequence on destruction.
void PrintAssociationClient::disconnect() {
  association_.reset();
  network_.reset();
}

// A member class is looked up under the meta class: for uid::BasicFilmBoxSOPClass the search is
// for kMetaClass, which was proposed as context 1. Other classes, such as the Presentation LUT,
// are looked up under their own UID. exchangeRequest makes sure that there is an association
// before it calls this.
uint8_t PrintAssociationClient::contextIdFor(std::string_view classUID) const {
  const bool isMember = std::ranges::count(kMembersOfMetaClass, classUID) != 0;
  return ASC_findAcceptedContextIdForSyntax(association_.get(), isMember ? kMetaClass : classUID);
}

// Also false when openAssociation was told not to propose the class.
bool PrintAssociationClient::peerAcceptedPresentationLut() const {
  return contextIdFor(uid::PresentationLUTSOPClass) != 0;
}

bool PrintAssociationClient::peerAcceptedAnnotationBox() const {
  return contextIdFor(uid::BasicAnnotationBoxSOPClass) != 0;
}

}  // namespace zolpren
