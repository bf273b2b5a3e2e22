#include <algorithm>
#include <fstream>
#include <utility>

#include "support/cli/cmd_line_parser.h"
#include "support/cli/wildcards.h"
#include "support/text/characters.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr char kCommandFileMark = '@';

bool appendCommandFile(const PlainString& name, std::vector<PlainString>& words) {
  std::ifstream file(name.c_str());
  if (!file || FileAndTextUtil::dirExists(name)) return false;
  for (PlainString word; file >> word;) {
    if (!word.empty()) words.push_back(word);
  }
  return true;
}

}  // namespace

bool CmdLineParser::addOption(std::string_view longName, std::string_view shortName,
                              int32_t valueCount, std::string_view valueDescription,
                              std::string_view help, bool exclusive) {
  if (!checkOption(longName) || !checkOption(shortName)) return false;
  if (groups_.empty()) groups_.emplace_back();
  groups_.back().options.push_back({longName, shortName,
                                    static_cast<size_t>(std::max(valueCount, 0)), valueDescription,
                                    help, exclusive || longName == "--help"});
  return true;
}

void CmdLineParser::addGroup(std::string_view title, int32_t longWidth, int32_t shortWidth) {
  startGroup(title, 2, longWidth, shortWidth);
}

void CmdLineParser::addSubGroup(std::string_view title, int32_t longWidth, int32_t shortWidth) {
  startGroup(PlainString("  ").append(title), 4, longWidth, shortWidth);
}

void CmdLineParser::startGroup(PlainString heading, uint32_t indent, int32_t longWidth,
                               int32_t shortWidth) {
  const ColumnWidths widths{static_cast<uint32_t>(std::max(longWidth, 0)),
                            static_cast<uint32_t>(std::max(shortWidth, 0))};
  groups_.push_back({std::move(heading), indent, widths, {}});
}

bool CmdLineParser::addParam(const char* name, std::string_view description, ParamMode mode) {
  if (!name) return false;
  params_.push_back({name, description, mode});
  return true;
}

bool CmdLineParser::checkOption(std::string_view text, bool allowEmpty) const {
  if (text.empty()) return allowEmpty;
  if (text.size() < 2 || optionChars_.find(text[0]) == PlainString::npos) return false;
  const bool signedNumber = (text[0] == '-' || text[0] == '+') && isDigit(text[1]);
  return !signedNumber;
}

ParseStatus CmdLineParser::parseLine(int count, const char* const* arguments, uint32_t flags,
                                     int start) {
  arguments_.clear();
  givenOptions_.clear();
  givenParams_.clear();
  exclusiveSeen_ = false;
  currentArgument_ = currentOption_ = blockMark_ = kNone;

  std::vector<PlainString> words;
  for (int index = start; index < count; ++index) {
    const PlainString argument = arguments[index];
    const bool commandFile = !(flags & parse_flag::noCommandFiles) && argument.length() > 1 &&
                             argument[0] == kCommandFileMark;
    if (!commandFile) {
      words.push_back(argument);
    } else if (!appendCommandFile(argument.substr(1), words)) {
      arguments_.push_back(argument.substr(1));
      return ParseStatus::cannotOpenCommandFile;
    }
  }
  const ParseStatus status = parseWords(words, flags & parse_flag::expandWildcards);
  return status == ParseStatus::normal ? checkParamCount() : status;
}

ParseStatus CmdLineParser::parseWords(const std::vector<PlainString>& words, bool expandWildcards) {
  size_t optionsSinceParam = 0;
  for (auto next = words.begin(); next != words.end();) {
    const PlainString& word = *next++;
    if (!checkOption(word, /*allowEmpty=*/false)) {
      for (PlainString& name : expandWildcards ? expandWildcardsIn(word) : std::vector{word}) {
        givenParams_.push_back(
            {arguments_.size(), givenOptions_.size(), std::exchange(optionsSinceParam, 0)});
        arguments_.push_back(std::move(name));
      }
      optionsSinceParam = 0;  // Also when a pattern matched nothing: its options go with it.
      continue;
    }

    const Option* option = findDefinition(word);
    if (!option) {
      arguments_.push_back(word);
      return ParseStatus::unknownOption;
    }
    givenOptions_.push_back(arguments_.size());
    arguments_.push_back(option->longName);
    exclusiveSeen_ |= option->exclusive;
    ++optionsSinceParam;
    for (size_t taken = 0; taken < option->valueCount; ++taken) {
      if (next == words.end()) {
        arguments_.resize(givenOptions_.back() + 1);
        return ParseStatus::missingValue;
      }
      arguments_.push_back(*next++);
    }
  }
  return ParseStatus::normal;
}

const CmdLineParser::Option* CmdLineParser::findDefinition(std::string_view name) const {
  for (const Group& group : groups_) {
    for (const Option& option : group.options) {
      if (option.longName == name || option.shortName == name) return &option;
    }
  }
  return nullptr;
}

ParseStatus CmdLineParser::checkParamCount() {
  minParams_ = 0;
  int32_t declared = 0;
  bool unlimited = false;
  for (const Param& param : params_) {
    if (param.name.empty()) continue;
    ++declared;
    if (param.mode == ParamMode::mandatory || param.mode == ParamMode::oneOrMore) ++minParams_;
    unlimited |= param.mode == ParamMode::oneOrMore || param.mode == ParamMode::zeroOrMore;
  }
  if (arguments_.empty() || (arguments_.size() == 1 && exclusiveSeen_)) {
    return ParseStatus::noArguments;
  }
  if (getParamCount() < minParams_) return ParseStatus::missingParameter;
  if (!unlimited && getParamCount() > declared) return ParseStatus::tooManyParameters;
  return ParseStatus::normal;
}

bool CmdLineParser::getMissingParam(PlainString& name) const {
  if (getParamCount() >= minParams_) return false;
  name = params_[givenParams_.size()].name;
  return true;
}

}  // namespace zolpren
