// A console tool that reports what it understood of its command line.

#include <cstdio>
#include <iostream>

#include "support/cli/tool_application.h"
#include "support/console/console.h"

using namespace zolpren;

namespace {

void declare(CmdLineParser& parser) {
  parser.setOptionColumns(8, 2);
  parser.setParamColumn(6);
  parser.addParam("input", "files to read,\nin order", ParamMode::oneOrMore);
  parser.addGroup("general:");
  parser.addOption("--help", "-h", "print this text");
  parser.addOption("--quiet", "say nothing");
  parser.addOption("--merge", "write to\nboth streams");
  parser.addSubGroup("paper:", 12, 0);
  parser.addOption("--portrait", "upright");
  parser.addOption("--landscape", "sideways,\nas a banner");
  parser.addOption("--copies", 1, "[n]umber", "1 to 9");
  parser.addGroup("per file:");
  // Takes one value, which main looks up separately for each input file.
  parser.addOption("--note", "+n", 1, "[t]ext", "for the next file");
}

void writeToBothStreams() {
  // Has to run before the first digit. The calls below mix C++ streams with C stdio, and the
  // digits count up in call order, so a stream flushed late shows as a digit out of place.
  mergeStderrIntoStdout();
  std::cout << "1";
  std::cerr << "2";
  std::fputs("3", stdout);
  std::fputs("4", stderr);
  printOutputLine(5);
}

}  // namespace

int main(int count, char** arguments) {
  ToolApplication tool("sample", "A sample tool", "$sample v1$");
  CmdLineParser parser;
  declare(parser);
  tool.parseCommandLine(parser, count, arguments, parse_flag::expandWildcards);
  tool.setQuietMode(parser.findOption("--quiet"));
  if (parser.findOption("--merge")) writeToBothStreams();

  PlainString orientation;
  parser.beginOptionBlock();
  if (parser.findOption("--portrait")) orientation = "portrait";
  // Tested second, so landscape replaces portrait if both lookups succeed.
  if (parser.findOption("--landscape")) orientation = "landscape";
  parser.endOptionBlock();
  if (!orientation.empty()) printOutputLine(orientation);

  if (uint32_t copies = 0; parser.findOption("--copies")) {
    tool.validateValue(parser.getValueAndCheckMinMax(copies, 1, 9));
    // Relies on the orientation settled above, so this has to stay after the portrait and
    // landscape lookups.
    tool.checkConflict("--copies", "--landscape", orientation == "landscape");
    printOutputLine(copies, " copies");
  }
  for (int32_t number = 1; number <= parser.getParamCount(); ++number) {
    PlainString file;
    PlainString note;
    tool.checkParam(parser.getParam(number, file));
    // The negated number ties the lookup to one parameter, so the second file asks with -2.
    // Declaring note inside the loop keeps one file's note from carrying over to the next.
    if (parser.findOption("--note", -number)) parser.getValue(note);
    printOutputLine(file, ':', note);
  }
}
