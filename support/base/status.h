#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <utility>

#include "support/base/plain_string.h"

namespace zolpren {

enum class Status : int32_t { normal = 0, error = 1, fatal = 2 };

/// The component that defines a condition. Codes are unique only within a module.
enum class StatusModule : uint16_t {
  general = 0,
  data = 1,
  network = 6,
  signatures = 9,
  report = 10,
  indexDatabase = 12,
};

/// What every condition consists of. Two conditions are equal when module, code and status are;
/// the text is for people and never compared.
class StatusConditionBase {
 public:
  // Holders point at condition objects, so an accidental copy could leave one dangling.
  StatusConditionBase(const StatusConditionBase&) = delete;
  StatusConditionBase& operator=(const StatusConditionBase&) = delete;

  /// The module in the high half, the code in the low half.
  constexpr uint32_t codeAndModule() const { return codeAndModule_; }
  constexpr StatusModule module() const { return static_cast<StatusModule>(codeAndModule_ >> 16); }
  constexpr uint16_t code() const { return static_cast<uint16_t>(codeAndModule_); }
  constexpr Status status() const { return status_; }
  /// Never null.
  constexpr const char* text() const { return text_; }

  friend constexpr bool operator==(const StatusConditionBase& a, const StatusConditionBase& b) {
    return a.codeAndModule_ == b.codeAndModule_ && a.status_ == b.status_;
  }

 protected:
  constexpr StatusConditionBase(StatusModule module, uint16_t code, Status status, const char* text,
                                bool deletable)
      : codeAndModule_(uint32_t{static_cast<uint16_t>(module)} << 16 | code),
        status_(status),
        text_(text),
        deletable_(deletable) {}
  ~StatusConditionBase() = default;

  void setText(const char* text) { text_ = text; }

 private:
  friend class StatusCondition;

  /// Whether the holder that lets go of this object has to delete it.
  constexpr bool deletable() const { return deletable_; }
  /// An equal object for another holder: this one if it is a constant, else a new one.
  const StatusConditionBase* clone() const { return deletable_ ? cloneDynamic() : this; }
  const StatusConditionBase* cloneDynamic() const;

  uint32_t codeAndModule_;
  Status status_;
  const char* text_;
  bool deletable_;
};

/// A condition that is known in advance. Define it `inline constexpr`, with a literal as its text.
class StatusConstant final : public StatusConditionBase {
 public:
  constexpr StatusConstant(StatusModule module, uint16_t code, Status status, const char* text)
      : StatusConditionBase(module, code, status, text, false) {}
};

/// A condition whose text was composed at run time. `StatusCondition::compose` makes them.
class StatusDynamic final : public StatusConditionBase {
 public:
  StatusDynamic(StatusModule module, uint16_t code, Status status, std::string_view text);

 private:
  PlainString ownedText_;
};

inline constexpr StatusConstant StatusNormal{StatusModule::general, 0, Status::normal, "Normal"};
inline constexpr StatusConstant StatusIllegalParameter{StatusModule::general, 1, Status::error,
                                                       "Illegal parameter"};
inline constexpr StatusConstant StatusMemoryExhausted{StatusModule::general, 2, Status::fatal,
                                                      "Virtual Memory exhausted"};

/// The result of nearly every operation: one pointer, passed by value. Holding or copying a
/// constant allocates nothing; each holder of a composed condition owns its own copy.
class [[nodiscard]] StatusCondition {
 public:
  constexpr StatusCondition() = default;
  constexpr StatusCondition(const StatusConstant& constant) : target_(&constant) {}
  StatusCondition(const StatusConstant&&) = delete;

  StatusCondition(const StatusCondition& other) : target_(other.target_->clone()) {}
  StatusCondition(StatusCondition&& other) noexcept : target_(other.target_) {
    if (target_->deletable()) other.target_ = &StatusNormal;
  }
  StatusCondition& operator=(StatusCondition other) noexcept {
    std::swap(target_, other.target_);
    return *this;
  }
  ~StatusCondition() {
    if (target_->deletable()) deleteTarget();
  }

  /// A condition that equals `kind` but carries its own text.
  static StatusCondition compose(const StatusCondition& kind, std::string_view text);
  static StatusCondition compose(StatusModule module, uint16_t code, Status status,
                                 std::string_view text);

  bool good() const { return status() == Status::normal; }
  bool bad() const { return !good(); }
  Status status() const { return target_->status(); }
  StatusModule module() const { return target_->module(); }
  uint16_t code() const { return target_->code(); }
  /// Never null; valid while this holder keeps its value.
  const char* text() const { return target_->text(); }

  /// Says that the result is dropped on purpose.
  void ignore() const {}

  /// Takes `next` unless this condition is already bad, so that the first failure sticks.
  void keepFirstFailure(StatusCondition next) {
    if (good()) *this = std::move(next);
  }

  friend bool operator==(const StatusCondition& a, const StatusCondition& b) {
    return *a.target_ == *b.target_;
  }

 private:
  void deleteTarget();

  const StatusConditionBase* target_ = &StatusNormal;
};

/// Both write the text.
std::ostream& operator<<(std::ostream& out, const StatusCondition& condition);
std::ostream& operator<<(std::ostream& out, const StatusConstant& condition);

}  // namespace zolpren

/// Evaluates `expression` and leaves the calling function with its condition when that is bad.
#define RETURN_IF_BAD(expression)                                                              \
  do {                                                                                         \
    if (::zolpren::StatusCondition returnIfBad = (expression); returnIfBad.bad()) [[unlikely]] \
      return returnIfBad;                                                                      \
  } while (false)
