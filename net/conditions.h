/*
 * Gives network outcomes numbers that callers can test, and functions that add context to them.
 * Association control counts from 0x101, DIMSE from 0x201 and the upper layer from 0x301, all
 * within one module, so the code shows the layer. A function returns a constant, or a copy with
 * more text, and its caller may wrap that in a condition of its own. Wrapping puts the outer code
 * in front and keeps the inner one only as text, so a plain comparison then sees just the outer
 * condition.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "support/base/status.h"

/// The conditions of the network. Many are returned with a more detailed text than the one given
/// here; they still compare equal to these constants.
///
/// Some report an event and no fault, although they are errors: `DulCondPDataArrived`,
/// `DulCondPeerRequestedRelease`, `DulCondPeerConfirmedRelease`, `DulCondPeerAborted` and
/// `DulCondAssociationRejected`.
namespace zolpren {

// A declaration is enough for the reference parameter below, and spares those who include this
// header the console's own.
class ConsoleStreams;

// Fixes the module and the severity, which leaves the code to tell one constant from another.
// Comparison disregards the text, so two constants with the same code could not be told apart. The
// constants last as long as the program, so `text` should be a string literal.
constexpr StatusConstant networkError(uint16_t code, const char* text) {
  return {StatusModule::network, code, Status::error, text};
}

// Association control.
inline constexpr StatusConstant AscCondBadPresentationContextId =
    networkError(0x101, "ASC Bad presentation context ID");
inline constexpr StatusConstant AscCondBadPresentationContextPosition =
    networkError(0x102, "ASC Bad presentation context position");
inline constexpr StatusConstant AscCondCodingError = networkError(0x103, "ASC Coding error");
inline constexpr StatusConstant AscCondDuplicatePresentationContextId =
    networkError(0x104, "ASC Duplicate presentation context ID");
inline constexpr StatusConstant AscCondMissingTransferSyntax =
    networkError(0x105, "ASC Missing transfer syntax");
// `ASC_setUseSecureTransport` gives this for a null block, whereas `ASC_setModeCallback` returns
// nothing and ignores one. The DIMSE and upper layers have null-key conditions of their own, 0x209
// and 0x314, which do not compare equal to this one.
inline constexpr StatusConstant AscCondNullKey =
    networkError(0x106, "ASC Caller passed in a NULL key");
inline constexpr StatusConstant AscCondShutdownRequested =
    networkError(0x107, "ASC Application shutdown requested");

// DIMSE messages.
inline constexpr StatusConstant DimseCondBadCommandType =
    networkError(0x201, "DIMSE Bad command type");
inline constexpr StatusConstant DimseCondBadData =
    networkError(0x202, "DIMSE Inappropriate data for message");
// Does not tell which rule was broken: `DIMSE_checkMessageFields` puts that in the printed
// warnings and returns this once, however many there were.
inline constexpr StatusConstant DimseCondBadMessage =
    networkError(0x203, "DIMSE Badly formed message");
// Not the answer of `DIMSE_buildCmdObject` to a command it does not know, which is
// `DimseCondBadCommandType`.
inline constexpr StatusConstant DimseCondBuildFailed =
    networkError(0x204, "DIMSE: Command Build Failed");
// Reported by `checkReadyForMessages` only once the data dictionary is known to be loaded. When
// both are missing, the caller gets `DimseCondNoDataDictionary`.
inline constexpr StatusConstant DimseCondIllegalAssociation =
    networkError(0x205, "DIMSE Caller passed in an illegal association");
inline constexpr StatusConstant DimseCondInconsistentContextId =
    networkError(0x206, "DIMSE: Different PIDs");
inline constexpr StatusConstant DimseCondNoDataAvailable =
    networkError(0x207, "DIMSE No data available (timout in non-blocking mode)");
inline constexpr StatusConstant DimseCondNoValidPresentationContextId =
    networkError(0x208, "DIMSE No valid Presentation Context ID");
inline constexpr StatusConstant DimseCondNullKey =
    networkError(0x209, "DIMSE Caller passed in a NULL key");
inline constexpr StatusConstant DimseCondOutOfResources =
    networkError(0x20a, "DIMSE Out of resources");
inline constexpr StatusConstant DimseCondParseFailed =
    networkError(0x20b, "DIMSE Failed to parse received message");
inline constexpr StatusConstant DimseCondReadPdvFailed =
    networkError(0x20c, "DIMSE Read PDV failed");
// Also the outer condition when the transfer syntax of a message to be sent fails its check, so it
// does not prove that anything was being received. The real cause is the last line of its text.
inline constexpr StatusConstant DimseCondReceiveFailed =
    networkError(0x20d, "DIMSE Failed to receive message");
inline constexpr StatusConstant DimseCondSendFailed =
    networkError(0x20e, "DIMSE Failed to send message");
inline constexpr StatusConstant DimseCondUnexpectedPdvType =
    networkError(0x20f, "DIMSE Unexpected PDV type");
// Codes are written out and not counted, so the gap at 0x210 shifts nothing. A new constant needs
// a code that no other one has.
inline constexpr StatusConstant DimseCondUnexpectedResponse =
    networkError(0x211, "DIMSE: Unexpected Response Command Field");
// Comes with the UID added to its text, both for a syntax that the data model does not know and
// for `XS_BigEndianImplicit`, which it can name but which is refused here.
inline constexpr StatusConstant DimseCondUnsupportedTransferSyntax =
    networkError(0x212, "DIMSE Unsupported transfer syntax");
inline constexpr StatusConstant DimseCondNoDataDictionary =
    networkError(0x213, "Data dictionary missing");

// The upper layer and its transport.
inline constexpr StatusConstant DulCondAssociationRejected =
    networkError(0x301, "DUL Association Rejected");
inline constexpr StatusConstant DulCondCodingError =
    networkError(0x302, "Coding Error in DUL routine");
inline constexpr StatusConstant DulCondStateMachineError =
    networkError(0x303, "DUL Finite State Machine Error");
inline constexpr StatusConstant DulCondAcceptByRequestor =
    networkError(0x304, "Attempt to accept by requestor");
inline constexpr StatusConstant DulCondIllegalKey = networkError(0x305, "Illegal key");
inline constexpr StatusConstant DulCondIllegalParameter =
    networkError(0x306, "DUL Illegal parameter");
inline constexpr StatusConstant DulCondIllegalPdu =
    networkError(0x307, "DUL Illegal or ill-formed PDU");
inline constexpr StatusConstant DulCondIllegalPduLength =
    networkError(0x308, "DUL Illegal PDU Length");
inline constexpr StatusConstant DulCondIllegalRejectReason =
    networkError(0x309, "DUL Illegal reason for rejecting Association");
inline constexpr StatusConstant DulCondIllegalRejectResult =
    networkError(0x30a, "DUL Illegal result for rejecting Association");
inline constexpr StatusConstant DulCondRequestByAcceptor =
    networkError(0x30b, "Attempt to request by acceptor");
inline constexpr StatusConstant DulCondIllegalServiceParameter =
    networkError(0x30c, "Illegal service parameter");
inline constexpr StatusConstant DulCondIncorrectBufferSpace =
    networkError(0x30d, "DUL Incorrect buffer space allocated for data");
inline constexpr StatusConstant DulCondInsufficientBufferSpace =
    networkError(0x30e, "DUL Insufficient buffer space allocated for data");
inline constexpr StatusConstant DulCondListError = networkError(0x30f, "DUL List error");
inline constexpr StatusConstant DulCondNetworkClosed = networkError(0x310, "DUL network closed");
inline constexpr StatusConstant DulCondNoAssociationRequest =
    networkError(0x312, "No requests for associations for this server");
inline constexpr StatusConstant DulCondNoPdvs =
    networkError(0x313, "DUL No PDVs available in current buffer");
inline constexpr StatusConstant DulCondNullKey = networkError(0x314, "NULL key passed to routine");
inline constexpr StatusConstant DulCondContextTranslationFailure =
    networkError(0x315, "DUL Presentation Context translation failure");
// An event with the status of an error, like the other events listed at the top. Code that waits
// for it has to compare with this constant before it treats a bad status as a failure.
inline constexpr StatusConstant DulCondPDataArrived = networkError(0x316, "DUL P-Data PDU arrived");
// Covers two situations, as its text says, so the code alone does not show whether an association
// ever existed.
inline constexpr StatusConstant DulCondPeerAborted =
    networkError(0x317, "Peer aborted Association (or never connected)");
inline constexpr StatusConstant DulCondIllegalTransferSyntaxCount =
    networkError(0x318, "DUL Peer supplied illegal number of transfer syntaxes");
inline constexpr StatusConstant DulCondPeerRequestedRelease =
    networkError(0x319, "DUL Peer Requested Release");
// Kept apart from `DulCondWriteTimeout`, so that a silent peer can be told from one that takes no
// data.
inline constexpr StatusConstant DulCondReadTimeout =
    networkError(0x31a, "DUL network read timeout");
inline constexpr StatusConstant DulCondAssociationFailed =
    networkError(0x31b, "Failed to establish association");
inline constexpr StatusConstant DulCondTcpInitError =
    networkError(0x31c, "TCP Initialization Error");
inline constexpr StatusConstant DulCondTcpIoError = networkError(0x31d, "TCP I/O Error");
inline constexpr StatusConstant DulCondTlsError = networkError(0x31e, "DUL secure transport layer");
inline constexpr StatusConstant DulCondUnexpectedPdu =
    networkError(0x31f, "Received unexpected PDU");
inline constexpr StatusConstant DulCondUnknownHost =
    networkError(0x320, "Attempt to connect to unknown host");
inline constexpr StatusConstant DulCondUnrecognizedPdu =
    networkError(0x321, "Unrecognized PDU type");
inline constexpr StatusConstant DulCondUnsupportedPeerProtocol =
    networkError(0x322, "DUL Unsupported peer protocol");
inline constexpr StatusConstant DulCondWrongDataType =
    networkError(0x323, "DUL Wrong Data Type Specified for Request");
/// The peer took nothing for the association's time-out. The connection is closed, because what
/// was sent of a PDU cannot be taken back, and no A-ABORT could get through.
inline constexpr StatusConstant DulCondWriteTimeout =
    networkError(0x324, "DUL network write timeout");
// The failing counterpart of `DulCondChildProcessStarted`. That one has code 0x325 but a normal
// status, which is why it is missing from this run of errors and is not made by `networkError`.
inline constexpr StatusConstant DulCondChildProcessError =
    networkError(0x326, "cannot start a child process");
// The peer's answer to a release, whereas `DulCondPeerRequestedRelease` is the peer asking for
// one.
inline constexpr StatusConstant DulCondPeerConfirmedRelease =
    networkError(0x327, "DUL Peer Confirmed Release");

/// Good, but no association came of it: the connection now belongs to a child process.
inline constexpr StatusConstant DulCondChildProcessStarted{
    StatusModule::network, 0x325, Status::normal, "new child process started"};

/// `kind` with ": " and `detail` added to its text.
StatusCondition withDetail(const StatusCondition& kind, std::string_view detail);

/// A condition whose text is `message` and, on the next line, the cause's module, code and text.
StatusCondition DIMSE_makeCondition(StatusModule module, uint16_t code, Status status,
                                    std::string_view message, const StatusCondition& cause);

/// The same with the module, code, status and text of `condition`.
StatusCondition DIMSE_wrapCondition(const StatusCondition& condition, const StatusCondition& cause);

/// Whether `cause` is `condition` itself or the innermost cause of the chain that
/// `DIMSE_wrapCondition` made of it.
bool DIMSE_isCausedBy(const StatusCondition& condition, const StatusCondition& cause);

/// Writes module, code and text to the console's error stream.
void DIMSE_printCondition(const StatusCondition& condition, ConsoleStreams& console);

}  // namespace zolpren
