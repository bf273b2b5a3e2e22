#include <algorithm>

#include "support/cli/cmd_line_parser.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr uint32_t kColumnGap = 2;

PlainString blanks(uint32_t count) { return {count, ' '}; }

PlainString column(PlainString text, uint32_t width) {
  return text.resize(std::max(width, text.length()), ' ').append(blanks(kColumnGap));
}

/// `row`, and then `text` with `indent` blanks before each of its further lines.
PlainString withLastColumn(PlainString row, std::string_view text, uint32_t indent) {
  const PlainString margin = blanks(indent);
  for (const char c : text) {
    row += c;
    if (c == '\n') row += margin;
  }
  return row + '\n';
}

}  // namespace

void CmdLineParser::getStatusString(ParseStatus status, PlainString& text) const {
  PlainString offender;
  if (status == ParseStatus::missingParameter) {
    getMissingParam(offender);
  } else {
    getLastArg(offender);
  }
  switch (status) {
    case ParseStatus::unknownOption: text = "Unknown option " + offender; return;
    case ParseStatus::missingValue: text = "Missing value for option " + offender; return;
    case ParseStatus::missingParameter: text = "Missing parameter " + offender; return;
    case ParseStatus::tooManyParameters: text = "Too many parameters"; return;
    case ParseStatus::cannotOpenCommandFile: text = "Cannot open command file " + offender; return;
    default: text.clear();
  }
}

void CmdLineParser::getStatusString(ValueStatus status, PlainString& text) const {
  text.clear();
  const char* reason = "";
  switch (status) {
    case ValueStatus::invalid: break;
    case ValueStatus::underflow: reason = "underflow: "; break;
    case ValueStatus::overflow: reason = "overflow: "; break;
    default: return;
  }
  text = "Invalid value for option ";
  const char* option = nullptr;
  if (!getCurrentOption(option)) return;
  text += option;
  if (const char* value = argumentAt(currentArgument_)) text += concat(" (", reason, value, ')');
}

void CmdLineParser::getStatusString(ParamStatus status, PlainString& text) const {
  text.clear();
  const char* reason = "";
  switch (status) {
    case ParamStatus::invalid: break;
    case ParamStatus::underflow: reason = " (underflow)"; break;
    case ParamStatus::overflow: reason = " (overflow)"; break;
    case ParamStatus::missing: text = "Can't find parameter"; return;
    default: return;
  }
  text = "Invalid parameter value ";
  if (const char* value = argumentAt(currentArgument_)) text += concat(value, reason);
}

void CmdLineParser::getSyntaxLine(PlainString& text) const {
  text = groups_.empty() ? "" : " [options]";
  for (const Param& param : params_) {
    if (param.name.empty()) continue;
    switch (param.mode) {
      case ParamMode::mandatory: text += concat(' ', param.name); break;
      case ParamMode::optional: text += concat(" [", param.name, ']'); break;
      case ParamMode::oneOrMore: text += concat(' ', param.name, "..."); break;
      case ParamMode::zeroOrMore: text += concat(" [", param.name, "...]"); break;
    }
  }
}

void CmdLineParser::getParamString(PlainString& text) const {
  text.clear();
  uint32_t width = paramWidth_;
  for (const Param& param : params_) {
    if (param.description.empty()) break;
    width = std::max(width, param.name.length());
  }
  for (const Param& param : params_) {
    if (param.description.empty()) continue;
    if (text.empty()) text = "parameters:\n";
    const PlainString row = blanks(kColumnGap) + column(param.name, width);
    text += withLastColumn(row, param.description, width + 2 * kColumnGap);
  }
}

void CmdLineParser::getOptionString(PlainString& text) const {
  text.clear();
  for (const Group& group : groups_) {
    text += groupText(group);
  }
}

PlainString CmdLineParser::groupText(const Group& group) const {
  const bool ownWidths = group.widths.longName != 0 || group.widths.shortName != 0;
  ColumnWidths widths = ownWidths ? group.widths : defaultWidths_;
  for (const Option& option : group.options) {
    widths.longName = std::max(widths.longName, option.longName.length());
    widths.shortName = std::max(widths.shortName, option.shortName.length());
  }

  // Further lines of help leave both gaps, even where there is no column of short names.
  const uint32_t helpIndent = group.indent + widths.shortName + widths.longName + 2 * kColumnGap;
  PlainString text = group.heading ? *group.heading + '\n' : "";
  for (const Option& option : group.options) {
    PlainString row = blanks(group.indent);
    if (widths.shortName != 0) row += column(option.shortName, widths.shortName);
    row += column(option.longName, widths.longName);
    if (!option.valueDescription.empty()) {
      text += concat(row, option.valueDescription, '\n');
      row = blanks(row.length());
    }
    text += withLastColumn(row, option.help, helpIndent);
  }
  return text;
}

}  // namespace zolpren
