#pragma once

#include <initializer_list>
#include <string_view>

#include "config/viewer_configuration.h"
#include "print/scp/request_check.h"

/// Checks the settings of film and image boxes against what a printer offers. The tag of a member
/// tells which rule applies to it. Both functions stop at the first refusal.
namespace zolpren {

/// One printer of the configuration.
struct PrinterEntry {
  const ViewerConfiguration& configuration;
  std::string_view id;
};

using SettingList = std::initializer_list<DcmElement*>;

/// For an N-CREATE: takes each member from the request, and checks it or, if it is then empty,
/// gives it the printer's default.
bool takeNewSettings(RequestCheck& check, const PrinterEntry& printer, SettingList members);

/// For an N-SET: takes and checks the members that the request has, and copies them into `reply`.
bool updateSettings(RequestCheck& check, const PrinterEntry& printer, SettingList members,
                    DcmItem& reply);

}  // namespace zolpren
