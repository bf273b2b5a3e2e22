// The whole of each form, for a report with every value type.

#include "data/file/file_format.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

class SampleReport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GOOD(report_.readDataset(dataset_)); }
  void TearDown() override { EXPECT_EQ(report_.takeLog(), ""); }

  DcmDataset dataset_ = sampleDataset();
  LoggedReport report_;
};

TEST_F(SampleReport, IsWrittenAsItWasReadEvenIntoItsSource) {
  for (const DcmXferSyntax xfer : {XS_LittleEndianImplicit, XS_BigEndianExplicit}) {
    DcmDataset decoded;
    ASSERT_GOOD(readFromBytes(decoded, bytesWrittenBy(dataset_, {xfer}), xfer));
    ASSERT_GOOD(report_.readDataset(decoded));
    DcmDataset fresh = datasetOf(report_);
    EXPECT_EQ(bytesWrittenBy(fresh), bytesWrittenBy(dataset_));
    ASSERT_GOOD(report_.writeDataset(decoded));
    EXPECT_EQ(bytesWrittenBy(decoded), bytesWrittenBy(dataset_));
  }
}

TEST_F(SampleReport, IsUnderstoodByAnotherReader) {
  const TemporaryFolder folder;
  ASSERT_GOOD(DcmFileFormat(dataset_).saveToFile(folder.path("sr"), XS_LittleEndianExplicit));
  const std::string dump = runProgram({"dcsrdump", folder.path("sr")}).allOutput();
  for (const char* line : {
           R"(: CONTAINER: (R,99T,"Report")  [SEPARATE] (DCMR,2000))",
           R"(>HAS OBS CONTEXT: PNAME: (O,99T,"Observer")  = "Roe^Ann")",
           R"(>HAS OBS CONTEXT: UIDREF: (D,99T,"Device")  = "1.2.3")",
           R"(>HAS ACQ CONTEXT: DATE: (D,99T,"Day")  = "20240229")",
           R"(>HAS ACQ CONTEXT: TIME: (H,99T,"Hour")  = "081500")",
           R"(>CONTAINS: DATETIME: (O,99T,"Onset")  = "20240228233000")",
           R"(No fever." (20240229082000)",
           R"(>>CONTAINS: CODE: (F,99T,"Finding")  = (M,99T,"Mass"))",
           ">>>R-INFERRED FROM: 1.7.2",
           R"(= 12.5 (mm,UCUM,"millimetre") (A,99T,"About"))",
           ">>>INFERRED FROM: SCOORD:  = CIRCLE {10,20,10.5,26.25}",
           ">>>>SELECTED FROM: IMAGE:  = (1.2.840.10008.5.1.4.1.1.2,1.2.3.1) [Frame 1",
           "(PS 1.2.840.10008.5.1.4.1.1.11.1,1.2.3.2)",
           R"(>CONTAINS: TCOORD: (B,99T,"Beat"))",
           ">>SELECTED FROM: WAVEFORM: (1.2.840.10008.5.1.4.1.1.9.1.1,1.2.3.3)",
           R"(>CONTAINS: COMPOSITE: (P,99T,"Prior") (1.2.840.10008.5.1.4.1.1.88.11,1.2.3.4))",
       }) {
    EXPECT_THAT(dump, HasSubstr(line));
  }
}

TEST_F(SampleReport, PrintsAsText) {
  using namespace report_print;
  EXPECT_EQ(printed(report_, positions | instanceUids | conceptNameCodes | templateIdentification),
            R"text(Comprehensive SR Document

Patient            : Doe^Jane^^Dr. (F, 19700102, #P1)
Referring Physician: Poe^Al
Manufacturer       : ZARVO
Completion Flag    : COMPLETE
                     Signed off
Predecessor Docs   : 1
Identical Docs     : 1
Verification Flag  : VERIFIED
                     20240301120000: Roe^Ann (R,99T,"Radiologist"), Clinic
Content Date/Time  : 20240301 101112

1  <CONTAINER:(R,99T,"Report")=SEPARATE>  # TID 2000 (DCMR)
1.1  <has obs context PNAME:(O,99T,"Observer")="Roe^Ann">
1.2  <has obs context UIDREF:(D,99T,"Device")="1.2.3">
1.3  <has acq context DATE:(D,99T,"Day")="20240229">
1.4  <has acq context TIME:(H,99T,"Hour")="081500">
1.5  <contains DATETIME:(O,99T,"Onset")="20240228233000">
1.6  <contains TEXT:(H,99T,"History")="Cough.\r\nNo fever.">
1.7  <contains CONTAINER:(F,99T,"Findings")=CONTINUOUS>  # TID 1400 (DCMR)
1.7.1  <contains CODE:(F,99T,"Finding")=(M,99T,"Mass")>
1.7.1.1  <inferred from 1.7.2>
1.7.2  <contains NUM:(S,99T,"Size")="12.5" (mm,UCUM[1.4],"millimetre")>
1.7.2.1  <inferred from SCOORD:=(CIRCLE,10/20,10.5/26.25)>
1.7.2.1.1  <selected from IMAGE:=(CT image,"1.2.3.1",1,3),(GSPS,"1.2.3.2")>
1.8  <contains TCOORD:(B,99T,"Beat")=(SEGMENT,1.5,2)>
1.8.1  <selected from WAVEFORM:=(TwelveLeadECGWaveformStorage,"1.2.3.3",1/2)>
1.9  <contains COMPOSITE:(P,99T,"Prior")=(BasicTextSR,"1.2.3.4")>
)text");
  EXPECT_THAT(printed(report_, noHeader | shortenLongValues), HasSubstr(R"text(
    <contains NUM:(,,"Size")="12.5" (mm,UCUM[1.4],"millimetre")>
      <inferred from SCOORD:=(CIRCLE,10/20,...)>
        <selected from IMAGE:=(CT image,,1,...),(GSPS,)>
)text"));
}

/// Spells out {Meaning} as a test code and [Meaning] as a concept name.
std::string withCodes(const std::string& xml) {
  const std::string concepts =
      std::regex_replace(xml, std::regex(R"(\[(\w+)\])"), "<concept>\n{$1}\n</concept>");
  return std::regex_replace(concepts, std::regex(R"(\{((\w)\w*)\})"),
                            "<value>$2</value>\n<scheme>\n<designator>99T</designator>\n"
                            "</scheme>\n<meaning>$1</meaning>");
}

TEST_F(SampleReport, ExportsXml) {
  EXPECT_EQ(renumbered(xmlOf(report_, report_xml::templateIdentification)),
            withCodes(R"xml(<?xml version="1.0" encoding="ISO-8859-1"?>
<report type="Comprehensive SR">
<sopclass uid="1.2.840.10008.5.1.4.1.1.88.33">ComprehensiveSR</sopclass>
<charset>ISO_IR 100</charset>
<modality>SR</modality>
<manufacturer>ZARVO</manufacturer>
<referringphysician>
<name>
<first>Al</first>
<last>Poe</last>
</name>
</referringphysician>
<patient>
<id>P1</id>
<name>
<prefix>Dr.</prefix>
<first>Jane</first>
<last>Doe</last>
</name>
<birthday>
<date>1970-01-02</date>
</birthday>
<sex>F</sex>
</patient>
<study uid="1.2.4">
<id>S1</id>
<date>2024-02-29</date>
<time>08:15:00</time>
<accession>
<number>A1</number>
</accession>
<description>Chest</description>
</study>
<series uid="1.2.4.2">
<number>1</number>
<description>Reports</description>
</series>
<instance uid="1.2.3.7">
<number>1</number>
<creation uid="1.2.999.0.4611823.3.0.3.5.4">
<date>2024-03-01</date>
<time>10:15:00</time>
</creation>
</instance>
<coding>
<scheme designator="99T">
<identifier>T-1</identifier>
<name>Test codes</name>
</scheme>
</coding>
<evidence type="Current Requested Procedure">
<study uid="1.2.4">
<series uid="1.2.4.1">
<aetitle>ARCHIVE\BACKUP</aetitle>
<fileset uid="1.2.9">DISC1</fileset>
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.2">CTImageStorage</sopclass>
<instance uid="1.2.3.1"/>
</value>
</series>
</study>
</evidence>
<evidence type="Pertinent Other">
<study uid="1.2.5">
<series uid="1.2.5.1">
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.88.11">BasicTextSR</sopclass>
<instance uid="1.2.3.4"/>
</value>
</series>
</study>
</evidence>
<document>
<completion flag="COMPLETE">
<description>Signed off</description>
</completion>
<verification flag="VERIFIED">
<observer pos="1">
<datetime>2024-03-01T12:00:00</datetime>
<name>
<first>Ann</first>
<last>Roe</last>
</name>
<code>
{Radiologist}
</code>
<organization>Clinic</organization>
</observer>
</verification>
<predecessor>
<study uid="1.2.4">
<series uid="1.2.4.2">
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.88.22">EnhancedSR</sopclass>
<instance uid="1.2.3.5"/>
</value>
</series>
</study>
</predecessor>
<identical>
<study uid="1.2.6">
<series uid="1.2.6.1">
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.88.33">ComprehensiveSR</sopclass>
<instance uid="1.2.3.6"/>
</value>
</series>
</study>
</identical>
<content>
<date>2024-03-01</date>
<time>10:11:12</time>
<container flag="SEPARATE">
<template>
<resource>DCMR</resource>
<id>2000</id>
</template>
[Report]
<pname>
<relationship>HAS OBS CONTEXT</relationship>
[Observer]
<value>
<first>Ann</first>
<last>Roe</last>
</value>
</pname>
<uidref>
<relationship>HAS OBS CONTEXT</relationship>
[Device]
<value>1.2.3</value>
</uidref>
<date>
<relationship>HAS ACQ CONTEXT</relationship>
[Day]
<value>2024-02-29</value>
</date>
<time>
<relationship>HAS ACQ CONTEXT</relationship>
[Hour]
<value>08:15:00</value>
</time>
<datetime>
<relationship>CONTAINS</relationship>
[Onset]
<value>2024-02-28T23:30:00</value>
</datetime>
<text>
<relationship>CONTAINS</relationship>
[History]
<observation>
<datetime>2024-02-29T08:20:00</datetime>
</observation>
<value>Cough.&#13;&#10;No fever.</value>
</text>
<container flag="CONTINUOUS">
<template>
<resource>DCMR</resource>
<id>1400</id>
</template>
<relationship>CONTAINS</relationship>
[Findings]
<code>
<relationship>CONTAINS</relationship>
[Finding]
<reference ref="1">
<relationship>INFERRED FROM</relationship>
</reference>
{Mass}
</code>
<num id="1">
<relationship>CONTAINS</relationship>
[Size]
<scoord type="CIRCLE">
<relationship>INFERRED FROM</relationship>
<image>
<relationship>SELECTED FROM</relationship>
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.2">CTImageStorage</sopclass>
<instance uid="1.2.3.1"/>
<frames>1,3</frames>
<pstate>
<sopclass uid="1.2.840.10008.5.1.4.1.1.11.1">GrayscaleSoftcopyPresentationStateStorage</sopclass>
<instance uid="1.2.3.2"/>
</pstate>
</value>
</image>
<data>10/20,10.5/26.25</data>
</scoord>
<value>12.5</value>
<unit>
<value>mm</value>
<scheme>
<designator>UCUM</designator>
<version>1.4</version>
</scheme>
<meaning>millimetre</meaning>
</unit>
<qualifier>
{About}
</qualifier>
</num>
</container>
<tcoord type="SEGMENT">
<relationship>CONTAINS</relationship>
[Beat]
<waveform>
<relationship>SELECTED FROM</relationship>
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.9.1.1">TwelveLeadECGWaveformStorage</sopclass>
<instance uid="1.2.3.3"/>
<channels>1/2</channels>
</value>
</waveform>
<data type="TIME OFFSET">1.5,2</data>
</tcoord>
<composite>
<relationship>CONTAINS</relationship>
[Prior]
<value>
<sopclass uid="1.2.840.10008.5.1.4.1.1.88.11">BasicTextSR</sopclass>
<instance uid="1.2.3.4"/>
</value>
</composite>
</container>
</content>
</document>
</report>
)xml"));
}

TEST_F(SampleReport, RendersHtml) {
  EXPECT_EQ(renumbered(htmlOf(report_, report_html::fullData | report_html::footer)),
            R"html(<html>
<head>
<title>Comprehensive SR Document</title>
<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-1">
</head>
<body>
<table>
<tr>
<td><b>Patient:</b></td>
<td>Dr. Jane Doe (female, *1970-01-02, #P1)</td>
</tr>
<tr>
<td><b>Referring Physician:</b></td>
<td>Al Poe</td>
</tr>
<tr>
<td><b>Manufacturer:</b></td>
<td>ZARVO</td>
</tr>
<tr>
<td><b>Completion Flag:</b></td>
<td>COMPLETE</td>
</tr>
<tr>
<td></td>
<td>Signed off</td>
</tr>
<tr>
<td><b>Predecessor Docs:</b></td>
<td><a href="http://localhost/dicom.cgi?composite=1.2.840.10008.5.1.4.1.1.88.22+1.2.3.5">Enhanced SR Document</a></td>
</tr>
<tr>
<td><b>Identical Docs:</b></td>
<td><a href="http://localhost/dicom.cgi?composite=1.2.840.10008.5.1.4.1.1.88.33+1.2.3.6">Comprehensive SR Document</a></td>
</tr>
<tr>
<td><b>Verification Flag:</b></td>
<td>VERIFIED</td>
</tr>
<tr>
<td></td>
<td>2024-03-01 12:00:00 - Ann Roe, Clinic</td>
</tr>
<tr>
<td><b>Content Date/Time:</b></td>
<td>2024-03-01 10:11:12</td>
</tr>
</table>
<hr>
<h1>Report</h1>
<p><small>
<u>Observation Context</u>: Observer = Ann Roe
<br>
<u>Observation Context</u>: Device = 1.2.3
<br>
<u>Acquisition Context</u>: Day = 2024-02-29
<br>
<u>Acquisition Context</u>: Hour = 08:15:00
</small></p>
<p>
<b>Onset:</b><br>
2024-02-28 23:30:00
</p>
<p>
<b>History:</b> <small>(observed: 2024-02-29 08:20:00)</small><br>
Cough.<br>
No fever.
</p>
<p>
<h2>Findings</h2>
<u>Mass</u>
<sup><small><a name="footnote_src_1_1" href="#footnote_dst_1_1">1</a></small></sup>
<a name="content_item_2">
<u>12.5 mm</u> [About]
</a>
<sup><small><a name="footnote_src_2_2" href="#footnote_dst_2_2">2</a></small></sup>
<p><small>
<b><a name="footnote_dst_1_1" href="#footnote_src_1_1">Footnote 1</a></b>
<br>
<u>Inferred from</u>: Content Item <a href="#content_item_2">by-reference</a>
</small></p>
<p><small>
<b><a name="footnote_dst_2_2" href="#footnote_src_2_2">Footnote 2</a></b>
<br>
<u>Inferred from</u>: Spatial Coordinates [<a name="annex_src_1" href="#annex_dst_1">Annex 1</a>]
</small></p>
</p>
<p>
<b>Beat:</b><br>
Segment[for more details see <a name="annex_src_3" href="#annex_dst_3">Annex 3</a>]

<p><small>
<u>Selected from</u>: Waveform [<a name="annex_src_4" href="#annex_dst_4">Annex 4</a>]
</small></p>
</p>
<p>
<b>Prior:</b><br>
<a href="http://localhost/dicom.cgi?composite=1.2.840.10008.5.1.4.1.1.88.11+1.2.3.4">BasicTextSR</a>
</p>
<h1>Annex</h1>
<h2><a name="annex_dst_1" href="#annex_src_1">Annex 1</a></h2>
Circle
<p>
<b>Graphic Data:</b><br>10/20,10.5/26.25</p>
<br>
<u>Selected from</u>: Image [<a name="annex_src_2" href="#annex_dst_2">Annex 2</a>]
</small></p>
<h2><a name="annex_dst_2" href="#annex_src_2">Annex 2</a></h2>
<b>Image:</b><br>
<a href="http://localhost/dicom.cgi?image=1.2.840.10008.5.1.4.1.1.2+1.2.3.1&pstate=1.2.840.10008.5.1.4.1.1.11.1+1.2.3.2&frames=1+3">CT image with GSPS</a>
<p>
<b>Referenced Frame Number:</b><br>1,3</p>
<h2><a name="annex_dst_3" href="#annex_src_3">Annex 3</a></h2>
<p>
<b>Referenced Time Offsets:</b><br>1.5,2</p>
<h2><a name="annex_dst_4" href="#annex_src_4">Annex 4</a></h2>
<b>Waveform:</b><br>
<a href="http://localhost/dicom.cgi?waveform=1.2.840.10008.5.1.4.1.1.9.1.1+1.2.3.3&channels=1+2">TwelveLeadECGWaveformStorage</a>
<p>
<b>Referenced Waveform Channels:</b><br>1/2</p>
<hr>
<small>
This page was generated from a DICOM Structured Reporting document by <a href="http://zarvo.example/plaro">ZARVO PLARO</a> 3.5.4.
</small>
</body>
</html>
)html");
}

}  // namespace
}  // namespace zolpren::test
