/*
 * Checks the print settings in a request against what a printer's configuration offers, and stores
 * them in the members handed in. A table holds one rule per attribute: where its permitted values
 * come from, how strictly a value is compared with them, and what replaces an empty one. New
 * settings are taken from the request first and then either given a default or checked. Updates
 * skip attributes the request does not contain, give no defaults, and copy accepted values into
 * the reply. Both entry points stop at the first member that fails, so members before it have
 * already been changed.
 */
#include "print/scp/printer_settings.h"

#include <algorithm>
#include <vector>

#include "print/job/film_box.h"
#include "print/job/print_codes.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

using Config = ViewerConfiguration;

/// The values that a printer has for a setting; none when it does not support it.
using Offer = std::vector<PlainString>;

// Count and Value are pointers to configuration members, which lets one function serve every
// setting stored as a numbered list. With a count of 3, the offer starts as three default strings,
// which the calls for index 0, 1 and 2 then fill.
template <auto Count, auto Value>
Offer listed(const PrinterEntry& printer) {
  Offer offer((printer.configuration.*Count)(printer.id));
  for (uint32_t index = 0; index < offer.size(); ++index) {
    (printer.configuration.*Value)(printer.id, index, offer[index]);
  }
  return offer;
}

// Needed beside listed because peerConfiguration returns its value instead of filling an argument.
Offer configurations(const PrinterEntry& printer) {
  Offer offer(printer.configuration.peerConfigurationCount(printer.id));
  for (uint32_t index = 0; index < offer.size(); ++index) {
    offer[index] = printer.configuration.peerConfiguration(printer.id, index);
  }
  return offer;
}

// The printer is ignored; the parameter is there so that the function fits SettingRule::offer.
template <const auto& Terms>
Offer fixed(const PrinterEntry& /*printer*/) {
  return Offer(std::begin(Terms), std::end(Terms));
}

// A printer without support yields an empty offer, which is what checkSupported looks for.
template <auto Supports, const auto& Terms>
Offer switched(const PrinterEntry& printer) {
  return (printer.configuration.*Supports)(printer.id) ? fixed<Terms>(printer) : Offer();
}

/// The default comes first.
constexpr std::string_view kTrimChoices[] = {"NO", "YES"};
/// Only shows that sizes are supported; no value is compared with it.
constexpr std::string_view kAnySize[] = {"any"};

// How closely a requested value must match the offer; isAcceptable applies it.
enum class Accepts : uint8_t {
  offered,
  /// One number among the offered values stands for all.
  offeredOrNumber,
  anything,
};

// What assignDefault puts in a new setting that the request left empty. With none, the member
// stays empty.
enum class Default : uint8_t {
  none,
  firstOffered,
  /// The first one offered, as a density; the fallback when that is no number.
  firstDensity,
};

// The entry for one attribute, found by its tag. The defaults describe the strict case: an offered
// value is required and an empty one is left as it is.
struct SettingRule {
  DcmTagId id;
  std::string_view name;
  Offer (*offer)(const PrinterEntry&);
  Accepts accepts = Accepts::offered;
  /// The complaint when nothing is offered. Without one, the value is judged all the same.
  std::string_view unsupported{};
  // Matters for updates only: support is then checked before the value is taken from the request,
  // so a refusal comes before the member is touched.
  bool takenOnlyIfSupported = false;
  Default whenEmpty = Default::none;
  // Used by firstOffered when the offer is empty, and by firstDensity when the first offered value
  // cannot be assigned as a density.
  std::string_view fallback{};
};

using enum Accepts;
using enum Default;

// The designated initializers must follow the order of the fields in SettingRule. A rule without
// an unsupported text still goes through isAcceptable: with no film sizes configured, a requested
// size is refused as illegal, while a max density passes because it accepts anything.
constexpr SettingRule kRules[] = {
    {.id = tag::FilmOrientation,
     .name = "film orientation",
     .offer = fixed<kOrientationTerms>,
     .whenEmpty = firstOffered},
    {.id = tag::FilmSizeID,
     .name = "film size ID",
     .offer = listed<&Config::peerFilmSizeCount, &Config::peerFilmSize>,
     .whenEmpty = firstOffered,
     .fallback = "DEFAULT"},
    {.id = tag::MagnificationType,
     .name = "magnification type",
     .offer = listed<&Config::peerMagnificationTypeCount, &Config::peerMagnificationType>,
     .whenEmpty = firstOffered,
     .fallback = "DEFAULT"},
    {.id = tag::SmoothingType,
     .name = "smoothing type",
     .offer = listed<&Config::peerSmoothingTypeCount, &Config::peerSmoothingType>,
     .unsupported = "smoothing type requested but not supported.",
     .whenEmpty = firstOffered},
    {.id = tag::BorderDensity,
     .name = "border density",
     .offer = listed<&Config::peerBorderDensityCount, &Config::peerBorderDensity>,
     .accepts = offeredOrNumber,
     .unsupported = "border density requested but not supported.",
     .whenEmpty = firstOffered},
    {.id = tag::EmptyImageDensity,
     .name = "empty image density",
     .offer = listed<&Config::peerEmptyImageDensityCount, &Config::peerEmptyImageDensity>,
     .accepts = offeredOrNumber,
     .unsupported = "empty image density requested but not supported.",
     .whenEmpty = firstOffered},
    {.id = tag::MaxDensity,
     .name = "max density",
     .offer = listed<&Config::peerMaxDensityCount, &Config::peerMaxDensity>,
     .accepts = anything,
     .whenEmpty = firstDensity,
     .fallback = "320"},
    {.id = tag::MinDensity,
     .name = "min density",
     .offer = listed<&Config::peerMinDensityCount, &Config::peerMinDensity>,
     .accepts = anything,
     .unsupported = "min density requested but not supported.",
     .whenEmpty = firstDensity,
     .fallback = "20"},
    {.id = tag::Trim,
     .name = "trim",
     .offer = switched<&Config::peerSupportsTrim, kTrimChoices>,
     .unsupported = "trim requested but not supported.",
     .whenEmpty = firstOffered},
    {.id = tag::ConfigurationInformation,
     .name = "configuration information",
     .offer = configurations,
     .unsupported = "configuration information requested but not supported."},
    {.id = tag::RequestedResolutionID,
     .name = "requested resolution ID",
     .offer = listed<&Config::peerResolutionIdCount, &Config::peerResolutionId>,
     .unsupported = "requested resolution ID present but not supported.",
     .whenEmpty = firstOffered},
    {.id = tag::Polarity, .name = "polarity", .offer = fixed<kPolarityTerms>},
    {.id = tag::RequestedImageSize,
     .name = "requested image size",
     .offer = switched<&Config::peerSupportsImageSize, kAnySize>,
     .accepts = anything,
     .unsupported = "requested image size not supported.",
     .takenOnlyIfSupported = true},
    {.id = tag::RequestedDecimateCropBehavior,
     .name = "decimate/crop behaviour",
     .offer = switched<&Config::peerSupportsDecimateCrop, kDecimateCropTerms>,
     .unsupported = "requested decimate/crop behaviour not supported.",
     .takenOnlyIfSupported = true},
};

// Each member in a SettingList needs a rule in kRules with its tag, because the search result is
// dereferenced directly. A new setting therefore needs its table entry first.
const SettingRule& ruleFor(const DcmElement& member) {
  return *std::ranges::find(kRules, member.tag().id(), &SettingRule::id);
}

// Just the status counts and the number is dropped; any status other than invalid passes.
bool isNumber(std::string_view text) {
  uint32_t number = 0;
  return scanInteger(text, number) != NumberStatus::invalid;
}

bool isAcceptable(const PlainString& value, const SettingRule& rule, const Offer& offer) {
  if (rule.accepts == anything || std::ranges::count(offer, value) != 0) return true;
  // With "BLACK" and "150" offered, "200" is accepted, since it is a number and so is one of the
  // offers. With "BLACK" and "WHITE" alone, it is refused.
  return rule.accepts == offeredOrNumber && isNumber(value) && std::ranges::any_of(offer, isNumber);
}

bool checkSupported(RequestCheck& check, const SettingRule& rule, const Offer& offer) {
  // An empty offer is no obstacle when the rule has no complaint text; the value check that
  // follows then decides.
  if (!offer.empty() || rule.unsupported.empty()) return true;
  return check.refuse(PrintRefusal::noSuchAttribute, rule.unsupported);
}

bool checkSetting(RequestCheck& check, const DcmElement& member, const SettingRule& rule,
                  const Offer& offer) {
  // Support comes first, so a setting the printer lacks is refused as an unknown attribute and not
  // as an illegal value.
  if (!checkSupported(check, rule, offer)) return false;
  return isAcceptable(member.valueString(), rule, offer) ||
         check.refuseValue(concat("illegal ", rule.name), member);
}

StatusCondition assignDefault(DcmElement& member, const SettingRule& rule, const Offer& offer) {
  if (rule.whenEmpty == firstOffered) {
    return member.setValueText(offer.empty() ? rule.fallback : offer.front().view());
  }
  // An empty offer leaves the density empty, without using the fallback. If min density is offered
  // and its first entry is no number, "20" is assigned instead.
  if (rule.whenEmpty == firstDensity && !offer.empty() &&
      assignDensity(member, offer.front()).bad()) {
    return assignDensity(member, rule.fallback);
  }
  return StatusNormal;
}

bool takeNewSetting(RequestCheck& check, const PrinterEntry& printer, DcmElement& member) {
  const SettingRule& rule = ruleFor(member);
  const Offer offer = rule.offer(printer);
  if (!check.take(member)) return false;
  // An empty value gets its default without any check for support, so naming an unsupported
  // attribute without a value is not refused.
  if (member.isEmpty()) return check.succeeded(assignDefault(member, rule, offer));
  return checkSetting(check, member, rule, offer);
}

bool updateSetting(RequestCheck& check, const PrinterEntry& printer, DcmElement& member,
                   DcmItem& reply) {
  const SettingRule& rule = ruleFor(member);
  // An attribute absent from the request is no failure: its member keeps its value and the reply
  // does not mention it.
  if (!check.find(rule.id)) return true;
  const Offer offer = rule.offer(printer);
  if (rule.takenOnlyIfSupported && !checkSupported(check, rule, offer)) return false;
  // The order matters: the check reads the value that take has just stored, and the reply receives
  // it only once it has been accepted.
  return check.take(member) && checkSetting(check, member, rule, offer) &&
         check.succeeded(insertCopy(reply, member));
}

}  // namespace

// Succeeds for an empty list.
bool takeNewSettings(RequestCheck& check, const PrinterEntry& printer, SettingList members) {
  return std::ranges::all_of(
      members, [&](DcmElement* member) { return takeNewSetting(check, printer, *member); });
}

bool updateSettings(RequestCheck& check, const PrinterEntry& printer, SettingList members,
                    DcmItem& reply) {
  return std::ranges::all_of(
      members, [&](DcmElement* member) { return updateSetting(check, printer, *member, reply); });
}

}  // namespace zolpren
