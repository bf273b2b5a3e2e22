/*
 * Gives the network tests their shared tools: raw TCP access below the protocol, sample messages,
 * a sample image and both ends of an association. On the requesting side `exchange` sends a
 * command and waits for the answer through `receiveNext`; on the other side `StorageProvider` uses
 * the same function to take commands and answers them. The samples fit together: `storeRequest`
 * names the class and instance that `makeImage` writes, and `holdsImage` looks for the patient
 * name set there.
 */
#pragma once

#include <gmock/gmock.h>
#include <sys/socket.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "data/dict/tags.h"
#include "data/uid/uids.h"
#include "net/dimse/receive.h"
#include "net/dimse/send.h"
#include "net/transport/tcp.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/wire_bytes.h"

namespace zolpren::test {

using testing::HasSubstr;
using wire::Fragment;
using wire::hex;

inline std::string textIn(const StatusCondition& condition) { return condition.text(); }

inline std::ptrdiff_t openDescriptorCount() {
  // The iterator itself holds a descriptor open while it counts, so compare two results rather
  // than rely on one.
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

inline Socket connectRaw(uint16_t port) {
  Socket socket;
  EXPECT_GOOD(connectToHost("127.0.0.1", port, 10, socket));
  return socket;
}

inline void sendRaw(const Socket& socket, std::string_view bytes) {
  // With MSG_NOSIGNAL a closed peer gives an error here instead of a signal that would end the
  // test process. There is no retry, so a partial send counts as a failure.
  EXPECT_EQ(::send(socket.descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
            std::ssize(bytes));
}

/// Everything up to the peer's close.
inline std::string receiveRaw(const Socket& socket) {
  std::string bytes;
  // An error ends the loop just as a close does, and the bytes read so far are returned.
  for (char next = 0; ::recv(socket.descriptor(), &next, 1, 0) == 1;) {
    bytes += next;
  }
  return bytes;
}

inline constexpr std::string_view kImageInstance = "1.2.999.7.1";

/// A secondary capture with `side` * `side` 16-bit pixels in which a misplaced block would show.
inline std::unique_ptr<DcmDataset> makeImage(uint16_t side) {
  // Widened first, because the product of two large 16-bit sides would overflow `int`.
  std::vector<uint16_t> pixels(size_t{side} * side);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Keeps 16 bits from the middle of the product, so neighbours differ widely: pixels 0, 1 and 2
    // become 0, 61883 and 58231.
    pixels[i] = static_cast<uint16_t>(i * 2654435761U >> 13);
  }
  auto image = std::make_unique<DcmDataset>();
  EXPECT_GOOD(image->setElementText(tag::SOPClassUID, uid::SecondaryCaptureImageStorage));
  EXPECT_GOOD(image->setElementText(tag::SOPInstanceUID, kImageInstance));
  EXPECT_GOOD(image->setElementText(tag::PatientsName, "Doe^Jane"));
  EXPECT_GOOD(image->setElementU16(tag::SamplesPerPixel, 1));
  EXPECT_GOOD(image->setElementU16(tag::Rows, side));
  EXPECT_GOOD(image->setElementU16(tag::Columns, side));
  EXPECT_GOOD(image->setElementU16(tag::BitsAllocated, 16));
  EXPECT_GOOD(image->setElementArrayU16(tag::PixelData, pixels));
  return image;
}

inline bool holdsImage(const DcmDataset& received, const DcmDataset& sent) {
  std::span<const uint16_t> got;
  std::span<const uint16_t> expected;
  PlainString name;
  // The spans are compared only after both lookups have succeeded.
  return received.findArrayU16(tag::PixelData, got).good() &&
         sent.findArrayU16(tag::PixelData, expected).good() && std::ranges::equal(got, expected) &&
         received.findValueString(tag::PatientsName, name).good() && name == "Doe^Jane";
}

inline DimseMessage echoRequest(uint16_t id = 7) {
  return CEchoRQ{.MessageID = id, .AffectedSOPClassUID = uid::VerificationSOPClass};
}

inline DimseMessage storeRequest(uint16_t id = 7) {
  return CStoreRQ{.MessageID = id,
                  .AffectedSOPClassUID = uid::SecondaryCaptureImageStorage,
                  .DataSetType = DataSetPresent,
                  .AffectedSOPInstanceUID = kImageInstance};
}

struct Received {
  StatusCondition outcome;
  uint8_t contextID = 0;
  DimseMessage message;
  std::unique_ptr<DcmDataset> statusDetail;
};

inline Received receiveNext(AscAssociation* association) {
  Received next;
  // Check `outcome` first: the other fields may still have their initial values after a failure.
  next.outcome = receiveCommand(association, DimseNonBlocking, 60, next.contextID, next.message,
                                &next.statusDetail);
  return next;
}

/// Sends a request and gives the response.
inline Received exchange(AscAssociation* association, uint8_t contextID, DimseMessage request,
                         DcmDataset* dataSet = nullptr) {
  // A failed send is recorded but does not stop the function, which goes on to wait for a
  // response.
  EXPECT_GOOD(DIMSE_sendMessageWithDataset(association, contextID, request, nullptr, dataSet));
  return receiveNext(association);
}

/// Answers echoes and stores until the peer releases or fails; returns that condition.
struct StorageProvider {
  StatusCondition serve(AscAssociation& association) {
    StatusCondition outcome;
    // A release by the peer also arrives as a bad outcome, so even an orderly end leaves the loop
    // and is returned as `DulCondPeerRequestedRelease`. After any other failure the association is
    // neither confirmed nor closed here.
    while (outcome.good()) {
      outcome = answerNext(association);
    }
    if (outcome == DulCondPeerRequestedRelease) {
      EXPECT_GOOD(ASC_confirmRelease(&association));
      EXPECT_GOOD(ASC_closeAcceptedAssociation(&association, 10));
    }
    return outcome;
  }

  StatusCondition answerNext(AscAssociation& association) {
    Received next = receiveNext(&association);
    RETURN_IF_BAD(next.outcome);
    DimseMessage response;
    if (const auto* echo = next.message.as<CEchoRQ>()) {
      ++echoCount;
      // The UIDs are optional in a response, so `PresenceFlags` has to name those that are set.
      response = CEchoRSP{.MessageIDBeingRespondedTo = echo->MessageID,
                          .AffectedSOPClassUID = echo->AffectedSOPClassUID,
                          .PresenceFlags = presence::AffectedSOPClassUID};
    } else if (const auto* store = next.message.as<CStoreRQ>()) {
      // The data set follows its command on the association, so it must be read before the
      // response goes out and before the next command is awaited.
      RETURN_IF_BAD(takeDataSet(association, *store, next.contextID));
      response = CStoreRSP{
          .MessageIDBeingRespondedTo = store->MessageID,
          .AffectedSOPClassUID = store->AffectedSOPClassUID,
          .AffectedSOPInstanceUID = store->AffectedSOPInstanceUID,
          .PresenceFlags = presence::AffectedSOPClassUID | presence::AffectedSOPInstanceUID};
    }
    return DIMSE_sendMessageWithDataset(&association, next.contextID, response);
  }

  StatusCondition takeDataSet(AscAssociation& association, const CStoreRQ& request, uint8_t id) {
    if (fileName.empty()) {
      return DIMSE_receiveDataSetInMemory(&association, DimseNonBlocking, 60, id, stored);
    }
    std::unique_ptr<DcmFileWriteStream> stream;
    RETURN_IF_BAD(DIMSE_createFilestream(fileName, &request, &association, id, true, stream));
    RETURN_IF_BAD(DIMSE_receiveDataSetInFile(&association, DimseNonBlocking, 60, id, stream.get()));
    // The result of closing is passed on, so a write that fails only then also counts.
    return stream->close();
  }

  /// Where a data set goes; into `stored` when empty.
  std::string fileName;
  std::unique_ptr<DcmDataset> stored;
  int echoCount = 0;
};

}  // namespace zolpren::test
