#include <algorithm>
#include <cstdlib>

#include "support/cli/cmd_line_parser.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

template <typename T>
ValueStatus convertInteger(std::string_view text, T& value, NumberBase base) {
  switch (scanInteger(text, value, base)) {
    case NumberStatus::normal: return ValueStatus::normal;
    case NumberStatus::underflow: return ValueStatus::underflow;
    case NumberStatus::overflow: return ValueStatus::overflow;
    case NumberStatus::invalid: break;
  }
  return ValueStatus::invalid;
}

template <typename Text>
bool assignIfPresent(const char* source, Text& destination) {
  if (source) destination = source;
  return source != nullptr;
}

}  // namespace

bool CmdLineParser::findOption(std::string_view longName, int32_t position, FindMode mode) {
  size_t begin = 0;
  size_t end = givenOptions_.size();
  if (position != 0) {
    const auto number = static_cast<size_t>(std::llabs(position));
    if (number > givenParams_.size()) return false;
    const GivenParam& param = givenParams_[number - 1];
    end = param.optionsBefore;
    if (position < 0) begin = end - param.optionsDirectlyBefore;
  }
  if (mode == FindMode::next) end = std::min(end, currentOption_);

  for (size_t index = end; index-- > begin;) {
    currentArgument_ = givenOptions_[index];
    if (blockMode_ && index == blockMark_) return false;
    if (arguments_[currentArgument_] != longName) continue;
    currentOption_ = index;
    if (mode == FindMode::normal) blockMark_ = index;
    return true;
  }
  return false;
}

void CmdLineParser::beginOptionBlock() {
  blockMark_ = kNone;
  blockMode_ = true;
}

bool CmdLineParser::gotoOption(size_t index) {
  currentOption_ = index < givenOptions_.size() ? index : kNone;
  if (currentOption_ == kNone) return false;
  currentArgument_ = givenOptions_[index];
  return true;
}

bool CmdLineParser::gotoNextOption() {
  return currentOption_ != kNone && gotoOption(currentOption_ + 1);
}

bool CmdLineParser::getCurrentOption(const char*& longName) const {
  return currentOption_ != kNone &&
         assignIfPresent(argumentAt(givenOptions_[currentOption_]), longName);
}

bool CmdLineParser::getCurrentOption(PlainString& longName) const {
  const char* name = nullptr;
  return getCurrentOption(name) && assignIfPresent(name, longName);
}

bool CmdLineParser::findParam(int32_t number) {
  if (number < 1 || number > getParamCount()) return false;
  currentArgument_ = givenParams_[static_cast<size_t>(number - 1)].argument;
  return true;
}

bool CmdLineParser::gotoFirstArg() {
  currentArgument_ = 0;
  return !arguments_.empty();
}

bool CmdLineParser::gotoNextArg() {
  return currentArgument_ < arguments_.size() && ++currentArgument_ < arguments_.size();
}

const char* CmdLineParser::argumentAt(size_t index) const {
  if (index >= arguments_.size() || arguments_[index].empty()) return nullptr;
  return arguments_[index].c_str();
}

bool CmdLineParser::getCurrentArg(const char*& text) const {
  return assignIfPresent(argumentAt(currentArgument_), text);
}

bool CmdLineParser::getCurrentArg(PlainString& text) const {
  return assignIfPresent(argumentAt(currentArgument_), text);
}

bool CmdLineParser::getLastArg(PlainString& text) const {
  return !arguments_.empty() && assignIfPresent(argumentAt(arguments_.size() - 1), text);
}

ValueStatus CmdLineParser::convertCurrentArg(int32_t& value) const {
  return convertInteger(arguments_[currentArgument_], value, NumberBase::byPrefix);
}

ValueStatus CmdLineParser::convertCurrentArg(uint32_t& value) const {
  return convertInteger(arguments_[currentArgument_], value, NumberBase::decimal);
}

ValueStatus CmdLineParser::convertCurrentArg(double& value) const {
  bool success = false;
  value = FileAndTextUtil::atof(arguments_[currentArgument_], &success);
  return success ? ValueStatus::normal : ValueStatus::invalid;
}

ValueStatus CmdLineParser::convertCurrentArg(const char*& value) const {
  value = arguments_[currentArgument_].c_str();
  return *value == '\0' ? ValueStatus::empty : ValueStatus::normal;
}

ValueStatus CmdLineParser::convertCurrentArg(PlainString& value) const {
  value = arguments_[currentArgument_];
  return value.empty() ? ValueStatus::empty : ValueStatus::normal;
}

}  // namespace zolpren
