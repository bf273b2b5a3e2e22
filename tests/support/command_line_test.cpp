/*
 * Checks the command line handling from two sides. The fixture runs a sample tool as a separate
 * program in a temporary folder and compares its exit code and its output streams, so file
 * patterns and command files meet real files. The last two tests call the parser directly, for
 * results that the tool does not show.
 */
#include <gtest/gtest.h>

#include "support/cli/cmd_line_parser.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using Arguments = std::vector<std::string>;

const std::string kHeader = "$sample v1$\n\nsample: A sample tool\n";

class SampleTool : public ::testing::Test {
 protected:
  // Takes the arguments by value, because the path of the program is put in front of them. The
  // temporary folder serves as the place where relative names and patterns are looked up.
  test::ProgramResult run(Arguments arguments) const {
    arguments.insert(arguments.begin(), test::builtProgram("support_sample_tool"));
    return test::runProgram(arguments, folder.path());
  }

  test::TemporaryFolder folder;
};

// An empty command line is a request for help, not an error: it prints the same text to the output
// and exits with 0.
TEST_F(SampleTool, PrintsItsUsageWhenAskedOrGivenNothing) {
  const std::string usage = kHeader + R"(usage: sample [options] input...

parameters:
  input   files to read,
          in order

general:
  -h  --help    print this text
      --quiet   say nothing
      --merge   write to
                both streams
  paper:
    --portrait    upright
    --landscape   sideways,
                    as a banner
    --copies      [n]umber
                  1 to 9
per file:
  +n  --note    [t]ext
                for the next file

)";
  for (const Arguments& arguments : {Arguments{}, Arguments{"-h"}}) {
    const auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, usage);
  }
}

TEST_F(SampleTool, UnderstandsItsCommandLine) {
  for (const char* name : {"b.dcm", "a1.dcm", "a?.dcm", "[a].txt", "d1/x", "d2/y", "d*3/x"}) {
    folder.write(name, "");
  }
  folder.write("words", "+n  fromFile\n\tb.* @kept\n");
  // Of options that exclude each other, or that repeat, the last one counts. A note belongs to the
  // next file only, so with a pattern it goes to the first match, and it is lost if the pattern
  // matches nothing. An existing name beats its reading as a pattern: "a?.dcm" does not bring in
  // a1.dcm. Brackets stand for themselves, and matches come in byte order. In a command file
  // patterns still expand, but "@kept" is an ordinary parameter.
  const std::pair<Arguments, std::string> cases[] = {
      {{"--portrait", "--landscape", "f"}, "landscape\nf:\n"},
      {{"--landscape", "f", "--portrait"}, "portrait\nf:\n"},
      {{"--copies", "2", "--copies", "3abc", "f"}, "3 copies\nf:\n"},
      {{"+n", "1", "+n", "-x", "f", "g", "+n", "late"}, "f:-x\ng:\n"},
      {{"--help", "-5", "-", "@"}, "-5:\n-:\n@:\n"},
      {{"@words", "f"}, "b.dcm:fromFile\n@kept:\nf:\n"},
      {{"+n", "first", "*.dcm"}, "a1.dcm:first\na?.dcm:\nb.dcm:\n"},
      {{"a?.dcm", "\"*\"", "[a]*"}, "a?.dcm:\n*:\n[a].txt:\n"},
      {{"d*/x"}, "d*3/x:\nd1/x:\n"},
      {{"+n", "lost", "none*", "f"}, "f:\n"},
      {{"--merge", "f"}, "12345\nf:\n"},
  };
  for (const auto& [arguments, expected] : cases) {
    const auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, expected);
  }
}

TEST_F(SampleTool, RefusesAWrongCommandLine) {
  // The tool accepts 1 to 9 copies. 4294967297 is 2^32 + 1, so cut to 32 bits it would pass as 1;
  // it must be reported as an overflow instead.
  const std::pair<Arguments, std::string> cases[] = {
      {{"f", "--"}, "Unknown option --"},
      {{"f", "+n"}, "Missing value for option --note"},
      {{"--portrait"}, "Missing parameter input"},
      {{"@absent"}, "Cannot open command file absent"},
      {{"@."}, "Cannot open command file ."},
      {{"f", "--copies", "x"}, "Invalid value for option --copies (x)"},
      {{"f", "--copies", "0"}, "Invalid value for option --copies (underflow: 0)"},
      {{"f", "--copies", "-1"}, "Invalid value for option --copies (underflow: -1)"},
      {{"f", "--copies", "4294967297"}, "Invalid value for option --copies (overflow: 4294967297)"},
      {{"f", "--copies", "2", "--landscape"}, "--copies not allowed with --landscape"},
  };
  for (const auto& [arguments, message] : cases) {
    const auto result = run(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, kHeader + "error: " + message + "\n");
  }
  // Quiet silences even the error message, so only the exit code tells of the failure.
  const auto quiet = run({"--quiet", "--copies", "10", "f"});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.allOutput(), "");
}

TEST(CmdLineParser, CountsParametersAnewForEachParse) {
  CmdLineParser parser;
  parser.addParam("a");
  parser.addParam("b", ParamMode::optional);
  const char* line[] = {"tool", "1", "2", "3"};
  // Three parameters meet a limit of two, one required and one optional. The third parse repeats
  // the first to show that no count is left over from the parses between.
  EXPECT_EQ(parser.parseLine(4, line), ParseStatus::tooManyParameters);
  EXPECT_EQ(parser.parseLine(2, line), ParseStatus::normal);
  EXPECT_EQ(parser.parseLine(4, line), ParseStatus::tooManyParameters);
}

TEST(CmdLineParser, WalksRepeatedOptionsBackwardsAndConvertsTheirValues) {
  CmdLineParser parser;
  ASSERT_FALSE(parser.addOption("n", "no dash"));
  ASSERT_TRUE(parser.addOption("--n", 1, "", ""));
  parser.addParam("real");
  // "-0x1F" is taken as a value despite its dash, since the option before it expects one.
  const char* line[] = {"tool", "--n", "010", "--n", "-0x1F", "1.5", "--n", "12abc"};
  ASSERT_EQ(parser.parseLine(8, line), ParseStatus::normal);

  std::vector<int32_t> values;
  // The search begins with the last occurrence, so the values arrive in reverse: 12 from the
  // leading digits of "12abc", -31 from hexadecimal and 8 from octal.
  for (auto mode = FindMode::first; parser.findOption("--n", 0, mode); mode = FindMode::next) {
    EXPECT_EQ(parser.getValue(values.emplace_back()), ValueStatus::normal);
  }
  EXPECT_EQ(values, (std::vector{12, -31, 8}));

  double real = 0;
  // Parameters are numbered from 1, and only one was given.
  EXPECT_EQ(parser.getParam(2, real), ParamStatus::missing);
  EXPECT_EQ(parser.getParamAndCheckMin(1, real, 1.5), ParamStatus::normal);
  PlainString message;
  // The same value and limit passed above, where the limit itself was allowed; excluding it turns
  // 1.5 into an underflow.
  parser.getStatusString(parser.getParamAndCheckMin(1, real, 1.5, /*included=*/false), message);
  EXPECT_EQ(message, "Invalid parameter value 1.5 (underflow)");
}

}  // namespace
}  // namespace zolpren
