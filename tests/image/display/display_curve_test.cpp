/*
 * Tests the curves that map input values to device driving levels so that the steps a viewer sees
 * come out even. The fixture writes measurement files into a temporary folder and gathers the
 * messages the curves emit. Tests build curves from such files, from a range or from a list of
 * values, change light or density settings, and compare the resulting tables with arithmetic done
 * here. take() hands over what has gathered since the previous take(), so its place among the
 * calls decides which messages a check covers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/display/cielab_curve.h"
#include "image/display/gsdf_curve.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiDeviceType;

class DisplayCurve : public testing::Test {
 protected:
  // The name is the same on each call, so a test builds its curve from one file before it writes
  // the next.
  std::string file(const std::string& contents) const { return folder_.write("device", contents); }

  /// A 12-bit monitor from 0.5 to 300 cd/m^2, measured at every 65th level.
  std::string gammaMonitor() const {
    std::string contents = "max 4095\namb 1\n";
    // 4095 is 63 times 65, so the loop ends exactly on the highest level and writes 64 points;
    // both ends of the range are measured and not extrapolated.
    for (int ddl = 0; ddl <= 4095; ddl += 65) {
      contents += std::to_string(ddl) + ' ' + std::to_string(gammaLuminance(ddl)) + '\n';
    }
    return file(contents);
  }

  // Level 0 gives 0.5 and level 4095 gives 0.5 + 299.5 = 300. The tests use the same formula to
  // turn table entries back into luminance.
  static double gammaLuminance(int ddl) { return 0.5 + 299.5 * std::pow(ddl / 4095.0, 2.2); }

  TemporaryFolder folder_;
  ImageMessages messages_;
};

TEST(Gsdf, MatchesTheTableOfTheStandard) {
  const std::pair<double, double> rows[] = {{1, 0.0500}, {512, 130.065}, {1023, 3993.4}};
  for (const auto& [index, luminance] : rows) {
    // The tolerance is relative because the luminances span five decades: 0.000025 at index 1 but
    // almost 2 at index 1023. Index 512 is held to a tighter absolute bound below.
    EXPECT_NEAR(DiGsdfCurve::jndIndexToLuminance(index), luminance, luminance / 2000);
    EXPECT_NEAR(DiGsdfCurve::luminanceToJndIndex(luminance), index, 0.1);
  }
  EXPECT_NEAR(DiGsdfCurve::jndIndexToLuminance(512), 130.065, 0.001);
  // A luminance of 0 lies below the function's range and is answered with -1, not with the lowest
  // index.
  EXPECT_EQ(DiGsdfCurve::luminanceToJndIndex(0), -1);
}

TEST_F(DisplayCurve, GsdfGivesAGammaMonitorEvenJndSteps) {
  DiGsdfCurve curve(gammaMonitor());
  const DiDisplayTableBase* table = curve.tableForDepth(8);
  // This must be an ASSERT, since the lines below dereference the table.
  ASSERT_TRUE(table != nullptr && table->isValid());
  EXPECT_EQ(table->bits(), 12);
  // The file's ambient light of 1 adds to what the monitor emits, so the visible range runs from
  // 0.5 + 1 to 300 + 1. 256 inputs have 255 gaps between them.
  const double darkest = DiGsdfCurve::luminanceToJndIndex(1.5);
  const double step = (DiGsdfCurve::luminanceToJndIndex(301) - darkest) / 255;
  for (uint32_t input = 0; input < 256; ++input) {
    // Each entry is a driving level; the monitor's formula plus the ambient light gives what the
    // eye receives for it.
    const double shown = 1 + gammaLuminance(table->entries()[input]);
    EXPECT_NEAR(DiGsdfCurve::luminanceToJndIndex(shown), darkest + input * step, step / 10)
        << input;
  }
}

TEST_F(DisplayCurve, CielabGivesAGammaMonitorEvenLightnessSteps) {
  // The two branches meet at the threshold, where both give about 8. The darkest value here, 1.5 /
  // 301 or about 0.005, falls on the linear branch and has a lightness of about 4.5.
  const auto lightness = [](double y) {
    return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
  };
  DiCielabCurve curve(gammaMonitor());
  const std::span<const uint16_t> entries = curve.tableForDepth(8)->entries();
  const double black = lightness(1.5 / 301);
  for (uint32_t input = 0; input < 256; ++input) {
    // Luminance is taken relative to the brightest value, 301, so the last input has to reach a
    // lightness of 100.
    EXPECT_NEAR(lightness((1 + gammaLuminance(entries[input])) / 301),
                black + input * (100 - black) / 255, 0.03);
  }
}

TEST_F(DisplayCurve, ACameraGetsTheInverseOfAMonitorsTable) {
  DiGsdfCurve monitor(gammaMonitor(), Monitor);
  DiGsdfCurve camera(gammaMonitor(), Camera);
  const auto forward = monitor.tableForDepth(12)->entries();
  const auto inverse = camera.tableForDepth(12)->entries();
  for (uint32_t input = 0; input < 4096; ++input) {
    // Composing the two tables must return the input to within one level. The device has 4096
    // levels and both tables 12-bit inputs, so each forward entry is a valid index into the
    // inverse.
    ASSERT_NEAR(inverse[forward[input]], input, 1);
  }
}

TEST_F(DisplayCurve, CompletesTheMeasurements) {
  const std::pair<const char*, std::vector<double>> cases[] = {
      {"# comment\rmax 3 3 40 # more\n 0 99 0 10", {10, 20, 30, 40}},
      {"max 3 1 1 2 2", {0, 1, 2, 3}},
      {"max 4 0 -3 2 1 4 4", {0, 0.3125, 1, 2.3125, 4}},  // The natural spline, worked by hand.
      {"max 4 ord 2 0 0 2 1 4 4", {0, 0.25, 1, 2.25, 4}},
      {"max 3 ord 1 0 1 1 1 2 4", {0.5, 2, 3.5, 5}},
      {"max 2 ord 9 0 1 1 2 2 7", {1, 2, 7}},
  };
  for (const auto& [contents, expected] : cases) {
    const DiCielabCurve curve(file(contents));
    for (size_t ddl = 0; ddl < expected.size(); ++ddl) {
      EXPECT_NEAR(curve.valueForDdl(static_cast<uint16_t>(ddl)), expected[ddl], 1e-9) << contents;
    }
    // The largest maximum above is 4, so level 5 lies past the end of every curve.
    EXPECT_EQ(curve.valueForDdl(5), -1);
  }
  EXPECT_EQ(messages_.take(), "");
  // An order passed to the constructor overrides the one in the file: 0 selects the spline, giving
  // 0.3125 at level 1 where the file's order 2 gives 0.25.
  EXPECT_NEAR(DiCielabCurve(file("max 4 ord 2 0 0 2 1 4 4"), Monitor, 0).valueForDdl(1), 0.3125,
              1e-9);
}

TEST_F(DisplayCurve, ReportsTheFlawsOfAFile) {
  const std::string badMaximum =
      "ERROR: invalid or missing value for maximum DDL value in DISPLAY file !\n";
  const std::string invalid = "ERROR: invalid DISPLAY file ... ignoring !\n";
  const std::string cutShort =
      "WARNING: missing luminance/OD value in DISPLAY file ... ignoring last entry !\n";
  // The flag and the message are independent: a usable curve may still have warned. A rejected
  // file always ends with the `invalid` line, so an empty message here expects that line alone,
  // and "max 9 all 1" expects it twice.
  const struct {
    const char* contents;
    bool valid;
    std::string message;
  } cases[] = {
      {"0 1 1 2", false, "ERROR: missing keyword 'max' for maximum DDL value in DISPLAY file !\n"},
      {"max 0", false, badMaximum},
      {"max -1 0 1 1 2", false, badMaximum},
      {"maximum 255", false, badMaximum},
      {"max 9", false, "WARNING: invalid DISPLAY file ... ignoring !\n"},
      {"max 9 all 1", false, invalid},
      {"max 9 0 1", false, ""},
      {"max 9 ord 2 0 1 9 2", false, ""},
      {"max 9 ord 2000000000 0 1 9 2", false, ""},
      {"max 9 0 1 9 2 amb 5 amb 6", true, cutShort},
      {"max 65535 0 1 9 2 -1 3", true, cutShort},
      {"max 9 0 1 9 2 lum -5", true,
       "WARNING: invalid value for illumination in DISPLAY file ... ignoring !\n"},
      {"max 9 0 1 300 5 9 2", true,
       "WARNING: DDL value (300) exceeds maximum value (9) in DISPLAY file ...\n"
       "         ... ignoring value !\n"},
      {"max 1 0 1 1 2 1 3", true,
       "WARNING: too many values in DISPLAY file ... ignoring last line(s) !\n"},
      {"max 9 0 2 9 1", true,
       "WARNING: luminance values (ordered by DDLs) don't ascend monotonously !\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    DiGsdfCurve curve(file(c.contents));
    EXPECT_EQ(messages_.take(), c.valid ? c.message : c.message + invalid);
    // Changing a setting afterwards must neither revive a rejected curve nor spoil a usable one.
    curve.changeAmbientLight(1);
    EXPECT_EQ(curve.isValid(), c.valid);
    EXPECT_EQ(curve.tableForDepth(4) != nullptr, c.valid);
  }
  EXPECT_FALSE(DiGsdfCurve(folder_.path("none")).isValid());
  EXPECT_EQ(messages_.take(), "WARNING: can't open DISPLAY file ... ignoring !\n" + invalid);
}

TEST_F(DisplayCurve, APrinterNeedsLightAndKeepsWithinItsDensities) {
  DiGsdfCurve printer(0.0, 3.0, 301, Printer);  // DDL d has the density 3 - d / 100.
  // Densities become luminances only under a light, so the curve stays invalid until an
  // illumination is set.
  EXPECT_FALSE(printer.isValid());
  EXPECT_EQ(messages_.take(), "ERROR: invalid DISPLAY values ... ignoring !\n");
  EXPECT_EQ(printer.changeIllumination(-1), kRefused);
  EXPECT_EQ(printer.changeIllumination(2000), kDone);
  EXPECT_EQ(printer.changeAmbientLight(10), kDone);
  ASSERT_TRUE(printer.isValid());
  // 2000 * 10^-2 is 20, and the ambient 10 makes 30.
  EXPECT_DOUBLE_EQ(printer.convertOdToLum(2.0), 30);
  // For this device the value is a density: 1.004 would be level 199.6, and the nearest level is
  // 200.
  EXPECT_EQ(printer.ddlForValue(1.004), 200);
  EXPECT_EQ(printer.tableForDepth(8)->entries().back(), 300);

  printer.changeMinDensity(0.5);
  printer.changeMaxDensity(2.0);
  // By the formula above, density 2.0 is level 100 and density 0.5 is level 250, so the limits
  // narrow the table from both ends.
  EXPECT_NEAR(printer.tableForDepth(8)->entries().front(), 100, 1);
  EXPECT_NEAR(printer.tableForDepth(8)->entries().back(), 250, 1);

  printer.changeMinDensity(2.5);
  // With the minimum above the maximum no range is left; a table still comes back, but it is
  // marked invalid and not null.
  EXPECT_FALSE(printer.tableForDepth(8)->isValid());
  EXPECT_TRUE(messages_.take().starts_with(
      "WARNING: invalid optical density range (Dmin = 2.5, Dmax = 2) !\n"
      "ERROR: invalid JND range for GSDF LUT creation ("));
}

TEST_F(DisplayCurve, KeepsATableUntilASettingChanges) {
  DiCielabCurve curve(0.5, 100.0, 256, Monitor);
  curve.changeIllumination(2000);
  const DiDisplayTableBase* table = curve.tableForDepth(8);
  EXPECT_EQ(curve.tableForDepth(8), table);
  curve.changeAmbientLight(5);
  // The earlier pointer is not used again, since the changed setting calls for a new table.
  EXPECT_EQ(curve.tableForDepth(8)->ambientLight(), 5);
  EXPECT_EQ(curve.tableForDepth(8, 100)->count(), 100U);
  EXPECT_EQ(curve.deleteDisplayTables(8), kDone);
  EXPECT_EQ(curve.deleteDisplayTables(8), kNothingToDo);
  // Depths 1 and 17 are out of range, as is a count one above 2^16.
  EXPECT_EQ(curve.tableForDepth(1), nullptr);
  EXPECT_EQ(curve.tableForDepth(17), nullptr);
  EXPECT_EQ(curve.tableForDepth(8, 65537), nullptr);
}

TEST_F(DisplayCurve, ListsItsCurve) {
  // Under a light of 100 the densities 2, 1 and 0 give luminances of 1, 10 and 100, the values of
  // the CC column. Only the minimum density is set, so the listing shows the maximum as n/s.
  DiCielabCurve scanner(std::vector{2.0, 1.0, 0.0}, 2, Scanner);
  scanner.changeIllumination(100);
  scanner.changeMinDensity(0);
  ASSERT_TRUE(scanner.saveCurveTable(folder_.path("curve")));
  // Halfway in lightness lies the cube of the mean of the cube roots of 1 and 100.
  EXPECT_EQ(readFile(folder_.path("curve")),
            "# Display function       : CIELAB\n"
            "# Type of output device  : Scanner (hardcopy)\n"
            "# Device driving levels  : 3\n"
            "# Illumination  [cd/m^2] : 100\n"
            "# Ambient light [cd/m^2] : 0\n"
            "# Luminance w/o [cd/m^2] : 1 - 100 (Lmin = n/s, Lmax = 100)\n"
            "# Optical density   [OD] : 0 - 2 (Dmin = 0, Dmax = n/s)\n"
            "# Interpolation method   : Cubic spline interpolation\n\n"
            "# NB: values for CC, CIELAB and PSC' are specified in cd/m^2\n\n"
            "DDL\tCC\tCIELAB\tPSC'\n"
            "0\t1.000000\t1.000000\t1.000000\n"
            "1\t10.000000\t22.444726\t1.000000\n"
            "2\t100.000000\t100.000000\t100.000000\n");

  const DiGsdfCurve monitor(1.0, 100.0, 2, Monitor);
  ASSERT_TRUE(monitor.saveCurveTable(folder_.path("curve"), false));
  const std::string listing = readFile(folder_.path("curve"));
  EXPECT_NE(listing.find("# Barten JND index range : 71.4981 - 476.364 (404.866)\n"), listing.npos);
  // Passing false leaves the other columns out of the heading.
  EXPECT_NE(listing.find("\n\nDDL\tGSDF\n0\t"), listing.npos);
  EXPECT_FALSE(monitor.saveCurveTable(folder_.path("no/folder")));
  // On Linux this device can be opened but refuses every write, so saving has to check the writing
  // as well as the opening.
  EXPECT_FALSE(monitor.saveCurveTable("/dev/full"));
}

}  // namespace
}  // namespace zolpren::test
