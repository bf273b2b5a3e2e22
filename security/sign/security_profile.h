#pragma once

#include "data/base/tag_id.h"
#include "data/base/transfer_syntax.h"
#include "security/sign/crypto_library.h"
#include "security/sign/mac.h"
#include "support/base/status.h"

namespace zolpren {

class DcmItem;
class DcmTagValueElement;
class SigAlgorithm;

/// What a new signature may use, and which attributes it must or must not cover.
class SigSecurityProfile {
 public:
  virtual ~SigSecurityProfile() = default;

  virtual bool acceptsMacType(SigMacType type) const = 0;
  virtual bool acceptsMac(const SigMAC& mac) const;
  virtual bool acceptsKeyType(SigKeyType type) const = 0;
  virtual bool acceptsAlgorithm(const SigAlgorithm& algorithm) const;
  virtual bool acceptsTransferSyntax(DcmXferSyntax xfer) const = 0;

  virtual bool requiresAttribute(DcmTagId id) const = 0;
  virtual bool forbidsAttribute(DcmTagId id) const = 0;

  /// Turns the tags that the caller asks for into those to be signed: the item's signable ones, in
  /// its order, that are required, or are asked for and not forbidden.
  virtual StatusCondition completeSignedTagList(const DcmItem& item,
                                                DcmTagValueElement& tagList) const;

  /// Whether, of the item's elements, the list names all that are required and none that is
  /// forbidden or cannot be signed.
  virtual bool checkSignedTagList(const DcmItem& item, const DcmTagValueElement& tagList) const;
};

/// Allows every MAC, key and attribute. It refuses only the two transfer syntaxes that the
/// standard rules out for a MAC: Implicit VR Little Endian and Explicit VR Big Endian.
class SigDefaultProfile : public SigSecurityProfile {
 public:
  bool acceptsMacType(SigMacType /*type*/) const override { return true; }
  bool acceptsKeyType(SigKeyType type) const override { return type != SigKeyType::none; }
  bool acceptsTransferSyntax(DcmXferSyntax xfer) const override;
  bool requiresAttribute(DcmTagId /*id*/) const override { return false; }
  bool forbidsAttribute(DcmTagId /*id*/) const override { return false; }
};

}  // namespace zolpren
