#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/base/plain_string.h"

namespace zolpren {

enum class ParseStatus : int32_t {
  normal = 0,
  /// No arguments, or only an exclusive option.
  noArguments = 1,
  unknownOption = 2,
  missingValue = 3,
  missingParameter = 4,
  tooManyParameters = 5,
  cannotOpenCommandFile = 6,
};

/// The result of reading an option's value.
enum class ValueStatus : int32_t { normal, invalid, missing, empty, underflow, overflow };
/// The same for a parameter; the messages differ.
enum class ParamStatus : int32_t { normal, invalid, missing, empty, underflow, overflow };

enum class ParamMode : int32_t { mandatory, optional, oneOrMore, zeroOrMore };

enum class FindMode : int32_t {
  /// Finds the option given last, and takes part in option blocks.
  normal = 0,
  /// These two walk through all occurrences of an option, from the last given to the first.
  first = 1,
  next = 2,
};

/// Flags of `CmdLineParser::parseLine`, combined with `|`.
namespace parse_flag {
inline constexpr uint32_t expandWildcards = 1;
inline constexpr uint32_t noCommandFiles = 2;
}  // namespace parse_flag

/// The syntax of a console tool, and the result of parsing one command line against it.
///
/// Declare options and parameters, call `parseLine`, then find an option and read its values one
/// after the other. Options and parameters may be mixed in any order. An argument "@name" stands
/// for the words in that file. `ToolApplication` turns the statuses into messages and exit codes.
///
/// A value is read as `int32_t` (decimal, 0octal or 0xhex), `uint32_t` (decimal), `double`,
/// `PlainString`, or a `const char*` that lives until the next parse.
class CmdLineParser {
 public:
  // Declaring. False for a malformed name. An exclusive option, as "--help" always is, may stand
  // alone without the mandatory parameters.

  bool addOption(std::string_view longName, std::string_view shortName, int32_t valueCount,
                 std::string_view valueDescription, std::string_view help, bool exclusive = false);
  bool addOption(std::string_view longName, int32_t valueCount, std::string_view valueDescription,
                 std::string_view help, bool exclusive = false) {
    return addOption(longName, "", valueCount, valueDescription, help, exclusive);
  }
  // These two take `const char*`, because a literal would rather become a `bool` than a view.
  bool addOption(std::string_view longName, const char* shortName, const char* help,
                 bool exclusive = false) {
    return addOption(longName, textOrEmpty(shortName), 0, "", textOrEmpty(help), exclusive);
  }
  bool addOption(std::string_view longName, const char* help, bool exclusive = false) {
    return addOption(longName, "", help, exclusive);
  }

  /// Titles in the usage text. With both widths 0 the parser's own apply.
  void addGroup(std::string_view title, int32_t longWidth = 0, int32_t shortWidth = 0);
  void addSubGroup(std::string_view title, int32_t longWidth = 0, int32_t shortWidth = 0);

  bool addParam(const char* name, std::string_view description,
                ParamMode mode = ParamMode::mandatory);
  bool addParam(const char* name, ParamMode mode = ParamMode::mandatory) {
    return addParam(name, "", mode);
  }

  /// The least widths of the usage text's columns.
  void setOptionColumns(uint32_t longWidth, uint32_t shortWidth) {
    defaultWidths_ = {longWidth, shortWidth};
  }
  void setParamColumn(uint32_t width) { paramWidth_ = width; }
  /// The characters that can begin an option; "+-" at first.
  void setOptionChars(std::string_view characters) { optionChars_ = characters; }
  /// Whether `text` has the form of an option. A signed number has not.
  bool checkOption(std::string_view text, bool allowEmpty = true) const;

  // Parsing. It ends at the first error, with the offending item as the last argument.

  ParseStatus parseLine(int count, const char* const* arguments, uint32_t flags = 0, int start = 1);
  ParseStatus checkParamCount();
  /// The first parameter that was not given, when too few were.
  bool getMissingParam(PlainString& name) const;
  int32_t getMinParamCount() const { return minParams_; }
  bool hasExclusiveOption() const { return exclusiveSeen_; }

  // Options.

  /// Makes the option current, so that `getValue` reads its first value. A positive `position`
  /// searches before the parameter of that number, a negative one only directly before it.
  bool findOption(std::string_view longName, int32_t position = 0,
                  FindMode mode = FindMode::normal);
  /// Within a block each search sees only the options given after the previous hit. So among
  /// alternatives the one given last is also found last, in whatever order they are asked for.
  void beginOptionBlock();
  void endOptionBlock() { blockMode_ = false; }
  bool gotoFirstOption() { return gotoOption(0); }
  bool gotoNextOption();
  bool getCurrentOption(PlainString& longName) const;
  bool getCurrentOption(const char*& longName) const;

  // Arguments: the parameters, and the options under their long names with their values.

  int32_t getParamCount() const { return static_cast<int32_t>(givenParams_.size()); }
  int32_t getArgCount() const { return static_cast<int32_t>(arguments_.size()); }
  /// Parameters count from 1.
  bool findParam(int32_t number);
  bool gotoFirstArg();
  bool gotoNextArg();
  bool getCurrentArg(PlainString& text) const;
  bool getCurrentArg(const char*& text) const;
  bool getLastArg(PlainString& text) const;

  // Values. One that is out of range is stored all the same.

  template <typename T>
  ValueStatus getValue(T& value) {
    return gotoNextArg() ? convertCurrentArg(value) : ValueStatus::missing;
  }
  template <typename T>
  ValueStatus getValueAndCheckMin(T& value, std::type_identity_t<T> min, bool included = true) {
    const ValueStatus status = getValue(value);
    return checkMin(status, value, min, included);
  }
  template <typename T>
  ValueStatus getValueAndCheckMinMax(T& value, std::type_identity_t<T> min,
                                     std::type_identity_t<T> max) {
    const ValueStatus status = getValueAndCheckMin(value, min);
    return status == ValueStatus::normal && value > max ? ValueStatus::overflow : status;
  }

  template <typename T>
  ParamStatus getParam(int32_t number, T& value) {
    return findParam(number) ? static_cast<ParamStatus>(convertCurrentArg(value))
                             : ParamStatus::missing;
  }
  template <typename T>
  ParamStatus getParamAndCheckMin(int32_t number, T& value, std::type_identity_t<T> min,
                                  bool included = true) {
    const ParamStatus status = getParam(number, value);
    return checkMin(status, value, min, included);
  }
  template <typename T>
  ParamStatus getParamAndCheckMinMax(int32_t number, T& value, std::type_identity_t<T> min,
                                     std::type_identity_t<T> max) {
    const ParamStatus status = getParamAndCheckMin(number, value, min);
    return status == ParamStatus::normal && value > max ? ParamStatus::overflow : status;
  }

  // Texts. A status that is no error, or needs no message, gives the empty one.

  void getStatusString(ParseStatus status, PlainString& text) const;
  void getStatusString(ValueStatus status, PlainString& text) const;
  void getStatusString(ParamStatus status, PlainString& text) const;
  void getSyntaxLine(PlainString& text) const;
  void getParamString(PlainString& text) const;
  void getOptionString(PlainString& text) const;

 private:
  struct ColumnWidths {
    uint32_t longName = 0;
    uint32_t shortName = 0;
  };

  struct Option {
    PlainString longName;
    PlainString shortName;
    size_t valueCount;
    PlainString valueDescription;
    PlainString help;
    bool exclusive;
  };

  /// A title of the usage text and the options below it. Options before any title have indent 0.
  struct Group {
    std::optional<PlainString> heading;
    uint32_t indent = 0;
    ColumnWidths widths;
    std::vector<Option> options;
  };

  struct Param {
    PlainString name;
    PlainString description;
    ParamMode mode;
  };

  struct GivenParam {
    size_t argument;
    size_t optionsBefore;
    size_t optionsDirectlyBefore;
  };

  /// As an index: nowhere.
  static constexpr size_t kNone = SIZE_MAX;

  template <typename Result, typename T>
  static Result checkMin(Result status, T value, T min, bool included) {
    const bool reached = included ? value >= min : value > min;
    return status == Result::normal && !reached ? Result::underflow : status;
  }

  void startGroup(PlainString heading, uint32_t indent, int32_t longWidth, int32_t shortWidth);
  const Option* findDefinition(std::string_view name) const;
  ParseStatus parseWords(const std::vector<PlainString>& words, bool expandWildcards);
  bool gotoOption(size_t index);
  /// Null when there is none or it is empty.
  const char* argumentAt(size_t index) const;
  PlainString groupText(const Group& group) const;

  ValueStatus convertCurrentArg(int32_t& value) const;
  ValueStatus convertCurrentArg(uint32_t& value) const;
  ValueStatus convertCurrentArg(double& value) const;
  ValueStatus convertCurrentArg(const char*& value) const;
  ValueStatus convertCurrentArg(PlainString& value) const;

  std::vector<Group> groups_;
  std::vector<Param> params_;
  PlainString optionChars_ = "+-";
  ColumnWidths defaultWidths_;
  uint32_t paramWidth_ = 0;

  std::vector<PlainString> arguments_;
  /// Indices into `arguments_`.
  std::vector<size_t> givenOptions_;
  std::vector<GivenParam> givenParams_;
  bool exclusiveSeen_ = false;
  int32_t minParams_ = 0;

  size_t currentArgument_ = kNone;
  /// These two index `givenOptions_`.
  size_t currentOption_ = kNone;
  size_t blockMark_ = kNone;
  bool blockMode_ = false;
};

}  // namespace zolpren
