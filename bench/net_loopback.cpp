// Stores and echoes over loopback, against a bare socket with the same options.

#include <algorithm>
#include <fstream>
#include <thread>

#include "bench/harness/ratio.h"
#include "data/dict/tags.h"
#include "data/uid/uids.h"
#include "net/dimse/receive.h"
#include "net/dimse/send.h"
#include "net/transport/tcp.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::bench {
namespace {

constexpr size_t kLargeSize = 64 << 20;
constexpr size_t kSmallSize = 8 << 20;
constexpr int kRepeats = 5;
constexpr int kRoundTrips = 5000;
/// The PDUs of an echo request and of its response.
constexpr size_t kPingSize = 80;
constexpr size_t kPongSize = 90;

// Ends the program on a bad condition, with the text of the condition as the name of the step.
void check(const StatusCondition& outcome) { require(outcome.good(), outcome.text()); }

// Demands the whole buffer. A shorter read ends the program, also when it happens in the answering
// thread, so neither end is left waiting for the other.
void fill(const Socket& socket, std::span<std::byte> buffer) {
  require(socket.read(buffer) == buffer.size(), "read");
}

/// The time of `ask`, with `answer` running at the other end of a connection.
double timeBare(const auto& ask, const auto& answer) {
  // Port 0 lets the system choose a free port, which listenOnPort writes back for the connect
  // below.
  int32_t port = 0;
  Socket listener;
  Socket near;
  Socket far;
  Ipv4Address peer;
  check(listenOnPort(port, listener));
  // The system completes a connection to a listening socket before it is accepted, so one thread
  // can connect first and accept afterwards.
  check(connectToHost("127.0.0.1", static_cast<uint16_t>(port), -1, near));
  check(acceptConnection(listener.descriptor(), far, peer));
  check(configureConnectedSocket(near.descriptor()));
  check(configureAcceptedSocket(far.descriptor()));
  // Declared after the sockets, so it is joined before they are destroyed. It answers exactly as
  // often as bestSeconds asks; with fewer answers the asking end would fail or wait in vain.
  const std::jthread other([&] {
    for (int run = 0; run < kRepeats; ++run) {
      answer(far);
    }
  });
  return bestSeconds(kRepeats, [&] { ask(near); });
}

/// Into fresh memory or, with a name, block by block into that file.
double timeBareStore(std::span<const std::byte> bytes, const PlainString& fileName) {
  // Waiting for a receipt puts the end of the timed span after the reader has taken everything,
  // not after the last byte has entered a send buffer. A store waits for its response in the same
  // way.
  const auto ask = [&](const Socket& socket) {
    std::array<std::byte, kPongSize> receipt{};
    require(socket.write(bytes), "write");
    fill(socket, receipt);
  };
  return timeBare(ask, [&](const Socket& socket) {
    Buffer block;
    // Without a name one block holds all bytes and the loop below runs once. With a name the
    // blocks have kDefaultMaxPdu bytes, and the total must be a multiple of that: a remainder
    // would make the last fill() wait for bytes that never come.
    check(block.allocate(fileName.empty() ? bytes.size() : kDefaultMaxPdu));
    const File file =
        fileName.empty() ? File() : File::open(fileName, O_WRONLY | O_CREAT | O_TRUNC);
    for (size_t done = 0; done < bytes.size(); done += block.size()) {
      fill(socket, block.bytes());
      if (file.isOpen()) require(file.write(block.bytes()), "write to file");
    }
    // The content of the receipt does not matter, only its length, so the start of the last block
    // serves.
    require(socket.write(block.bytes().first(kPongSize)), "write");
  });
}

double timePingPong() {
  // One lambda plays both ends: the one that begins writes 80 bytes and reads 90, the other reads
  // 80 and writes 90. A run makes 5,000 trips, as many as `echoes` in run(), so the two times can
  // be divided directly.
  const auto side = [](bool begins) {
    return [begins](const Socket& socket) {
      std::array<std::byte, kPongSize> storage{};
      const auto ping = std::span(storage).first(kPingSize);
      for (int trip = 0; trip < kRoundTrips; ++trip) {
        if (!begins) fill(socket, ping);
        require(socket.write(begins ? ping : std::span<std::byte>(storage)), "write");
        if (begins) fill(socket, storage);
      }
    };
  };
  return timeBare(side(true), side(false));
}

// The second number in this Linux file is the resident size in pages; the first is read only to
// get past it. The unit cancels out in a ratio. If the file can't be opened, the result is 0.
double residentPages() {
  double total = 0;
  double resident = 0;
  std::ifstream("/proc/self/statm") >> total >> resident;
  return resident;
}

/// An association whose acceptor answers echoes and stores, into the file if one is named.
class Link {
 public:
  explicit Link(PlainString fileName = {})
      : fileName_(std::move(fileName)), requestor_(acceptor_.port()) {
    // Answers until a receive or a send of a command fails, which ends the loop. A failure while a
    // data set arrives ends the whole program through check().
    acceptor_.serve({uid::VerificationSOPClass}, [this](AscAssociation& association) {
      while (answerNext(&association).good()) {
      }
    });
    check(requestor_.request({uid::VerificationSOPClass}));
  }

  void exchange(DimseMessage message, DcmDataset* dataSet = nullptr,
                const DimseProgress& progress = {}) {
    AscAssociation* association = requestor_.association.get();
    // Stores and echoes both travel over context 1, though the link asks for the verification
    // class alone.
    uint8_t contextID = 1;
    check(
        DIMSE_sendMessageWithDataset(association, contextID, message, nullptr, dataSet, progress));
    // Waits for the response before returning, so exchanges never overlap. The response replaces
    // the request in `message`.
    check(receiveCommand(association, DimseBlocking, 0, contextID, message));
  }

  void store(DcmDataset& image, const DimseProgress& progress = {}) {
    exchange(CStoreRQ{.AffectedSOPClassUID = "1.2",
                      .DataSetType = DataSetPresent,
                      .AffectedSOPInstanceUID = "1.3"},
             &image, progress);
  }

  /// The most memory that the process holds during one store.
  double peakPagesOfStore(DcmDataset& image) {
    double peak = 0;
    // Samples at each progress call of the sender, so a peak between two calls goes unseen.
    store(image, [&peak](uint32_t /*byteCount*/) { peak = std::max(peak, residentPages()); });
    return peak;
  }

 private:
  StatusCondition answerNext(AscAssociation* association) const {
    uint8_t id = 0;
    DimseMessage message;
    RETURN_IF_BAD(receiveCommand(association, DimseBlocking, 0, id, message));
    std::unique_ptr<DcmDataset> dataSet;
    std::unique_ptr<DcmFileWriteStream> stream;
    if (const auto* echo = message.as<CEchoRQ>()) {
      // `echo` points into `message`, so it must not be used after this assignment has replaced
      // the content.
      message = CEchoRSP{.AffectedSOPClassUID = echo->AffectedSOPClassUID,
                         .PresenceFlags = presence::AffectedSOPClassUID};
    } else if (fileName_.empty()) {
      check(DIMSE_receiveDataSetInMemory(association, DimseBlocking, 0, id, dataSet));
      message = CStoreRSP{};
    } else {
      check(
          DIMSE_createFilestream(fileName_, message.as<CStoreRQ>(), association, id, true, stream));
      check(DIMSE_receiveDataSetInFile(association, DimseBlocking, 0, id, stream.get()));
      message = CStoreRSP{};
    }
    return DIMSE_sendMessageWithDataset(association, id, message);
  }

  // The order of these members matters: `requestor_` needs the port of `acceptor_` and is
  // destroyed before it, and the name, which answerNext() reads, outlives both.
  PlainString fileName_;
  test::LoopbackAcceptor acceptor_;
  test::LoopbackRequestor requestor_;
};

void run() {
  // 33,554,432 samples of 2 bytes make 64 MB; the small data set takes the first 4,194,304 of
  // them, 8 MB.
  const std::vector<uint16_t> pixels(kLargeSize / 2, 0x1234);
  const auto bytes = std::as_bytes(std::span(pixels));
  DcmDataset large;
  DcmDataset small;
  check(large.setElementArrayU16(tag::PixelData, pixels));
  check(small.setElementArrayU16(tag::PixelData, std::span(pixels).first(kSmallSize / 2)));
  const test::TemporaryFolder folder;

  Link toFile(folder.path("stored"));
  // The small store goes first, since memory kept after a large one would raise its peak and hide
  // growth. `pixels` is resident during both, so a receiver that collected the data set would show
  // up as the difference in size.
  const double smallPeak = toFile.peakPagesOfStore(small);
  reportRatio("memory of a 64 MB against an 8 MB store into a file", toFile.peakPagesOfStore(large),
              smallPeak, 1.1);
  reportRatio("store 64 MB into a file", bestSeconds(kRepeats, [&] { toFile.store(large); }),
              timeBareStore(bytes, folder.path("bare")), 1.5);

  Link link;
  reportRatio("store 64 MB into memory", bestSeconds(kRepeats, [&] { link.store(large); }),
              timeBareStore(bytes, {}), 1.3);
  const auto echoes = [&] {
    for (int trip = 0; trip < kRoundTrips; ++trip) {
      link.exchange(CEchoRQ{.AffectedSOPClassUID = uid::VerificationSOPClass});
    }
  };
  reportRatio("C-ECHO round trip", bestSeconds(kRepeats, echoes), timePingPong(), 1.4);
}

}  // namespace
}  // namespace zolpren::bench

int main() { zolpren::bench::run(); }
