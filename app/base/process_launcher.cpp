/*
 * Collects the arguments of an outside program and starts it. The configured program text is split
 * into words once, on construction, while later values are appended whole, so blanks or quotes in
 * them make no further arguments. A value that spoils the line is just remembered, which lets
 * calls be chained; `launch` asks `isUsable` before it spawns anything.
 */
#include "app/base/process_launcher.h"

#include <utility>

#include "data/base/conditions.h"
#include "support/platform/process.h"
#include "support/text/characters.h"

namespace zolpren {
namespace {

constexpr size_t kMaxCommandLength = 4095;

bool readsAsOption(std::string_view value) {
  return value.starts_with('-') || value.starts_with('+') || value.starts_with('@');
}

// The text `view -t "a b"` gives three words: view, -t and a b. Quotes are dropped, a pair with
// nothing inside still makes an empty word, and one left open runs to the end.
std::vector<PlainString> splitIntoWords(std::string_view text) {
  std::vector<PlainString> words;
  bool inWord = false;
  bool inQuotes = false;
  for (const char c : text) {
    if (isSpace(c) && !inQuotes) {
      inWord = false;
      continue;
    }
    if (!std::exchange(inWord, true)) words.emplace_back();
    if (c == '"') {
      inQuotes = !inQuotes;
    } else {
      words.back() += c;
    }
  }
  return words;
}

}  // namespace

CommandLine::CommandLine(std::string_view program)
    : program_(program),
      arguments_(splitIntoWords(program)),
      joinedLength_(program.size()),
      // Without a program, the first value would be run in its place.
      spoilt_(arguments_.empty()) {}

CommandLine& CommandLine::add(std::initializer_list<std::string_view> arguments) {
  for (const std::string_view argument : arguments) {
    arguments_.emplace_back(argument);
    // The 1 counts a blank between arguments: "lpr" and then "a.ps" make 3 + 1 + 4 = 8.
    joinedLength_ += 1 + argument.size();
  }
  return *this;
}

CommandLine& CommandLine::addFileName(std::string_view name) {
  return add({concat(readsAsOption(name) ? "./" : "", name)});
}

CommandLine& CommandLine::addIdentifier(std::string_view identifier) {
  if (readsAsOption(identifier)) spoilt_ = true;
  return add({identifier});
}

bool CommandLine::isUsable() const { return !spoilt_ && joinedLength_ <= kMaxCommandLength; }

StatusCondition ProcessLauncher::launch(const CommandLine& command) const {
  if (command.isUsable() && spawnProcess(command.arguments(), {.detached = true})) {
    return StatusNormal;
  }
  log_.printIfVerbose("error: unable to execute '", command.program(), "'");
  return DcmCondIllegalCall;
}

}  // namespace zolpren
