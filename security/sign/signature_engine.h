#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "data/base/tag_id.h"
#include "data/base/transfer_syntax.h"
#include "security/sign/certificate.h"
#include "security/sign/conditions.h"
#include "security/sign/mac.h"
#include "security/sign/private_key.h"
#include "security/sign/security_profile.h"
#include "support/base/buffer.h"
#include "support/base/plain_string.h"
#include "support/base/status.h"

namespace zolpren {

class DcmItem;
class DcmNodeStack;
class DcmSequenceOfItems;
class DcmTagValueElement;
class SigTimestamp;

/// Makes, verifies and removes the digital signatures (PS3.3 C.12.1.1.3) of one item: a dataset, or
/// an item at any depth in it. The item is borrowed while the engine is attached to it.
///
/// A system that does not know the Digital Signatures Sequence or the MAC Parameters Sequence keeps
/// it as UN. When first needed, such a value is read as the sequence that it holds, which then
/// replaces it in the item; where it holds no items, it stays, counts no signature and lets none
/// be added.
///
/// A call that needs an item, a selection or a signature that is not there gives
/// `DcmCondIllegalCall`. Nothing is ever printed.
class SigSignatureEngine {
 public:
  virtual ~SigSignatureEngine() = default;

  /// Both end the selection. Changes that other engines make to the item are seen; attach again
  /// after changing its MAC parameters in any other way.
  void attachToItem(DcmItem* item);
  void detachFromItem() { attachToItem(nullptr); }

  /// The bytes of every MAC also go to `file`, which is borrowed; null for none.
  void setDumpFile(std::FILE* file) { dumpFile_ = file; }

  uint32_t signatureCount() const;

  /// Also selects a signature whose MAC parameters or certificate are missing or damaged.
  StatusCondition selectSignatureAt(uint32_t index);
  void deselectSignature();

  /// Whether the signature matches the item and the certificate beside it. Whether that certificate
  /// deserves trust is for a `SigCertificateVerifier` to say.
  StatusCondition verifySelectedSignature();

  /// Signs what the profile makes of `tagList`. A null list signs every signable element, without
  /// regard to the profile's rules on attributes. `mac` is restarted, so it can serve again. A
  /// failure leaves the item as it was; `SigCondSignaturesUnreadable` says that one of the two
  /// sequences is there but cannot be read.
  StatusCondition addSignature(const SigPrivateKey& key, const SigCertificate& certificate,
                               SigMAC& mac, const SigSecurityProfile& profile,
                               DcmXferSyntax xfer = XS_LittleEndianExplicit,
                               const DcmTagValueElement* tagList = nullptr,
                               SigTimestamp* timestamp = nullptr);

  /// Also removes its MAC parameters unless another signature shares them, and a sequence that is
  /// left empty. Ends the selection.
  StatusCondition removeSignatureAt(uint32_t index);

  /// The lowest number that neither sequence of the item uses; 0xFFFF on failure.
  StatusCondition allocateMacId(uint16_t& macId) const;

  // The selected signature. A failure leaves the text or the list empty.

  StatusCondition selectedMacId(uint16_t& macId) const;

  /// "=" and the name of a known transfer syntax, else the UID.
  StatusCondition selectedMacTransferSyntax(PlainString& text) const;
  StatusCondition selectedMacAlgorithm(PlainString& text) const;
  StatusCondition selectedSignatureUID(PlainString& text) const;
  StatusCondition selectedSignatureDateTime(PlainString& text) const;

  /// `SigCondMacParametersMissing` when there is no list, which means that everything is signed.
  StatusCondition selectedSignedTags(DcmTagValueElement& tags) const;

  /// Null without a selection; empty when the signature has no readable certificate.
  const SigCertificate* selectedCertificate() const;

  /// The item's MAC ID Number; 0 when it has none.
  static uint16_t readMacId(const DcmItem& item);

  /// As a DT value with fraction and time zone.
  static void currentDateTime(PlainString& text);

  /// A depth-first walk over the items of `root`, itself included, that have a Digital Signatures
  /// Sequence; null at its end. That sequence sorts last, so nested items come before their parent.
  /// `stack` holds the path: the sequence on top, the item below it and `root` at the bottom. An
  /// engine attached to the item may replace the sequence on top meanwhile, as it does one held as
  /// UN; the walk goes on from the replacement.
  static DcmItem* firstSignedItem(DcmItem& root, DcmNodeStack& stack);
  static DcmItem* nextSignedItem(DcmItem& root, DcmNodeStack& stack);

 private:
  /// The attached item's own sequence; null when it has none of VR SQ, nor a UN that reads as one.
  DcmSequenceOfItems* findSequence(DcmTagId id) const;
  /// Whether either sequence is there as a value that is not one.
  bool holdsUnreadableSequence() const;
  DcmItem* signatureAt(uint32_t index) const;
  /// The first item with that number; null when there is none.
  DcmItem* findMacParameters(uint16_t macId);

  /// Appends to that sequence, which is made when it is missing.
  StatusCondition appendToSequence(DcmTagId id, std::unique_ptr<DcmItem> item);
  /// Both items join the attached item, or neither does.
  StatusCondition appendSignature(std::unique_ptr<DcmItem> signature,
                                  std::unique_ptr<DcmItem> parameters);
  /// Tells every engine that what it noted about MAC parameters may no longer hold.
  static void noteParameterChange();
  void removeSequenceIfEmpty(DcmTagId id);

  /// The digest over the attached item and `signatureItem`; `mac` is started anew.
  StatusCondition computeMac(DcmItem& signatureItem, SigMAC& mac, DcmXferSyntax xfer,
                             const DcmTagValueElement* tagList, DcmTagValueElement& signedTags,
                             Buffer& digest);

  DcmItem* item_ = nullptr;
  std::FILE* dumpFile_ = nullptr;
  /// Where each MAC ID first occurs among the parameters, noted when first needed. A file chooses
  /// the lengths of both sequences, so one must not be searched for each item of the other. The
  /// note serves while the sequence and its count are the same: a position whose item still has
  /// its MAC ID where no ID occurred twice, and anything while the engines' count of changes is
  /// the same too.
  struct ParameterPositions {
    const DcmSequenceOfItems* sequence = nullptr;
    uint32_t count = 0;
    uint64_t changes = 0;
    /// Whether no MAC ID occurred twice.
    bool distinct = true;
    std::map<uint16_t, uint32_t> positions;

    /// The noted item for `macId`, if it is still there.
    DcmItem* itemFor(DcmSequenceOfItems& parameters, uint16_t macId) const;
  };
  ParameterPositions macParameterPositions_;
  DcmItem* selectedSignature_ = nullptr;
  DcmItem* selectedMacParameters_ = nullptr;
  std::optional<SigCertificate> selectedCertificate_;
};

}  // namespace zolpren
