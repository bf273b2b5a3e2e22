#pragma once

#include <memory>

#include "image/base/vocabulary.h"

namespace zolpren {

class DiMonoSampleStore;
class DiPictureBase;
class DiSourceDocument;

/// The place where support for colour images can be plugged in. The engine brings none, so it
/// refuses colour images until a program installs a module.
class DiColorModule {
 public:
  virtual ~DiColorModule() = default;

  /// An image for a document in a colour model, or null.
  virtual std::unique_ptr<DiPictureBase> createImage(DiSourceDocument& document, DiStatus status,
                                                     DiPhotometricCode code) = 0;

  /// The weighted sum of the colours of `image`, or null.
  virtual std::unique_ptr<DiMonoSampleStore> createMonoSamples(const DiPictureBase& image,
                                                               double red, double green,
                                                               double blue) = 0;

  /// The module of this process, or null.
  static DiColorModule* installed() { return installed_; }

  /// Call before any image is opened. The module is borrowed; null removes it.
  static void install(DiColorModule* module) { installed_ = module; }

 private:
  static inline constinit DiColorModule* installed_ = nullptr;
};

}  // namespace zolpren
