#include "support/cli/tool_application.h"

#include <cstdlib>

#include "support/console/console.h"

namespace zolpren {

template <typename Result>
void ToolApplication::exitOnMessage(Result status, const CmdLineParser* parser) const {
  if (!parser) parser = parser_;
  PlainString message;
  if (parser) parser->getStatusString(status, message);
  if (!message.empty()) printError(message);
}

bool ToolApplication::parseCommandLine(CmdLineParser& parser, int count,
                                       const char* const* arguments, uint32_t flags, int start) {
  parser_ = &parser;
  const ParseStatus status = parser.parseLine(count, arguments, flags, start);
  if (status == ParseStatus::noArguments) {
    const bool needsArguments = parser.getMinParamCount() > 0 && !parser.hasExclusiveOption();
    if (needsArguments || parser.findOption("--help")) printUsage();
  }
  exitOnMessage(status, &parser);
  return true;
}

void ToolApplication::printHeader(bool hostInformation, bool toErrorStream) const {
  PlainString header;
  if (!identification_.empty()) header += identification_ + "\n\n";
  header += name_;
  if (!description_.empty()) header += ": " + description_;
  if (hostInformation) header += "\n\nHost type: " ZOLPREN_HOST_TYPE;

  if (toErrorStream) {
    printErrorLine(header);
  } else {
    printOutputLine(header);
  }
}

void ToolApplication::printUsage(const CmdLineParser* parser) const {
  if (!parser) parser = parser_;
  PlainString usage = "usage: " + name_;
  if (parser) {
    PlainString text;
    parser->getSyntaxLine(text);
    usage += text + '\n';
    parser->getParamString(text);
    if (!text.empty()) usage += '\n' + text;
    parser->getOptionString(text);
    if (!text.empty()) usage += '\n' + text;
  }
  printHeader();
  printOutputLine(usage);
  std::exit(EXIT_SUCCESS);
}

void ToolApplication::printError(std::string_view text, int exitCode) const {
  if (!quiet_) {
    printHeader(/*hostInformation=*/false, /*toErrorStream=*/true);
    printErrorLine("error: ", text);
  }
  std::exit(exitCode);
}

void ToolApplication::printWarning(std::string_view text, std::string_view prefix) const {
  printMessage(concat(name_, ": ", prefix, prefix.empty() ? "" : ": ", text));
}

void ToolApplication::printMessage(std::string_view text) const {
  if (!quiet_) printErrorLine(text);
}

void ToolApplication::validateValue(ValueStatus status, const CmdLineParser* parser) const {
  exitOnMessage(status, parser);
}

void ToolApplication::checkParam(ParamStatus status, const CmdLineParser* parser) const {
  exitOnMessage(status, parser);
}

void ToolApplication::checkDependence(std::string_view option, std::string_view other,
                                      bool otherGiven) const {
  if (!otherGiven) printError(concat(option, " only allowed with ", other));
}

void ToolApplication::checkConflict(std::string_view option, std::string_view other,
                                    bool otherGiven) const {
  if (otherGiven) printError(concat(option, " not allowed with ", other));
}

}  // namespace zolpren
