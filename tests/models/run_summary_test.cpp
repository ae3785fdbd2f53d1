/*
 * Checks byte for byte the report text that WriteRunSummary writes, and the PadToField and
 * Round2HalfUp helpers it uses. The fixture's SetUp makes a run in a temporary directory with a
 * fixed set of counts and options. Each test changes some of those fields and may call Significant
 * to place ranked fragment types in FragmentPercents. Written() then writes the report and reads
 * the file back. The expected text is built from lines joined with CR LF, so line ends and
 * trailing blanks count too.
 */
#include "models/run_summary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "models/report_text.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Builds runs of spaces for the padded fields of the expected table rows.
std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}

// The lines joined with the report's CR LF ends, for byte-exact comparison.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A 99-dash separator line; every expected report has one after the options and one at the very
// end.
const std::string kRule(99, '-');

// r and rSquared are integers scaled by 10000, as the expected output shows: r 5000 prints as 0.5,
// -3120 as -0.312, and rSquared 2500 stands for 0.25.
struct SignificantType {
    std::string label;
    std::string specimen;
    std::int32_t r;
    std::int32_t rSquared;
};

class RunSummaryTest : public ::testing::Test {
protected:
    // These defaults (25 + 3 molecules, WM parabolics on, sums and products off, 3D off, 37
    // columns, no significant types) are the ones that kHead25And3 and the first test expect.
    void SetUp() override {
        run_ = testing::MakeRun(dir_.Path());
        run_->CalibrationCount = 25;
        run_->PredictionCount = 3;
        run_->OptWmParabolics = 1;
        run_->OptWmSumsProducts = 0;
        run_->Opt3D = 0;
        run_->OverlappedAtomCount = 1;
        run_->FragmentColumnCount = 37;
        run_->FragmentCount = 0;
    }

    // Puts the significant types into the leading ranked columns, as the
    // ranking leaves them.
    void Significant(const std::vector<SignificantType>& types) {
        // The rows for a type sit below the molecule rows: r² at +1, label at +4, r at +5 and
        // specimen at +6. Ranked type n goes in column n, counting from 1.
        const long molecules = run_->CalibrationCount + run_->PredictionCount;
        // 501 columns leaves room for the 500-column case; rows 2 and 3 below the molecules are
        // not set here.
        run_->FragmentPercents.Dimension(molecules + 6, 501);
        long c = 0;
        for (const SignificantType& t : types) {
            ++c;
            run_->FragmentPercents(molecules + 1, c) = t.rSquared;
            run_->FragmentPercents(molecules + 4, c) = t.label;
            run_->FragmentPercents(molecules + 5, c) = t.r;
            run_->FragmentPercents(molecules + 6, c) = t.specimen;
        }
    }

    // Each call rewrites the report from the current run state, so any fields must be set before
    // it is called.
    std::string Written() {
        WriteRunSummary(*run_);
        return ReadFile(dir_ / kReportFileName);
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// The shared head of the report for the SetUp counts and options. Tests that change these spell
// out their own head.
const std::vector<std::string> kHead25And3 = {
    "",
    "     Number of molecules in calibration set:  25",
    "     Number of molecules in prediction set:  3",
    "",
    "     In this analysis your options were",
    "",
    "        - computation of the parabolics (WM descriptors)",
    "",
    "        - without computation of the sums and products (WM descriptors)",
    "",
};

// With 3D off there is a single "without" line for 3D and no 3D sub-options. With 0 significant
// types, no table appears between the two rules.
TEST_F(RunSummaryTest, ThreeDOffThirtySevenTypesNoneSignificant) {
    std::vector<std::string> expected = kHead25And3;
    expected.insert(expected.end(),
                    {"        - without computation of the 3D descriptors", "", kRule, "",
                     "       The molecules in analyzed database include 37 molecular fragments.",
                     "       There are 0 significant molecular fragments.", kRule});
    EXPECT_EQ(Written(), Lines(expected));
}

// FragmentColumnCount 500 is reported as "over 500". With an overlap of 2, the pilot molecule and
// probe distance set here do not appear. The report states instead that the 3D descriptors are not
// computed and saved.
TEST_F(RunSummaryTest, ThreeDOnWithTwoOverlappedAtomsAndFiveHundredTypes) {
    run_->OptWmParabolics = 0;
    run_->OptWmSumsProducts = 1;
    run_->Opt3D = 1;
    run_->OverlappedAtomCount = 2;
    run_->FragmentColumnCount = 500;
    run_->PilotMolecule = "Benzene";
    run_->ProbeAtomDistance = 3.35;
    EXPECT_EQ(Written(),
              Lines({"",
                     "     Number of molecules in calibration set:  25",
                     "     Number of molecules in prediction set:  3",
                     "",
                     "     In this analysis your options were",
                     "",
                     "        - without computation of the parabolics (WM descriptors)",
                     "",
                     "        - computation of the sums and products (WM descriptors)",
                     "",
                     "        - computation of the 3D descriptors",
                     "          number of overlaped heavy atoms is  2",
                     "",
                     "     The 3D descriptors are not computed and saved.",
                     "",
                     kRule,
                     "",
                     "       The molecules in analyzed database include over 500 molecular "
                     "fragments.",
                     "       There are 0 significant molecular fragments.",
                     kRule}));
}

// Overlap 3: both 3-D option lines, two empty lines, the pilot molecule and
// the probe atom distance (four decimals, rounded half up, a blank before).
// Three significant types: a 4-character label (26 blanks after it), a
// 25-character specimen (10 blanks after it), a 31-character label (written
// whole, one blank after it); N = 21 with r² 0.25 gives F = 20 * 0.25 / 0.75
// = 6.67; r² 0.0973 gives 20 * 0.0973 / 0.9027 = 2.1557... = 2.16; an r² of
// 1 has no F.
TEST_F(RunSummaryTest, ThreeDOnWithThreeOverlappedAtomsAndThreeSignificantTypes) {
    // Only calibration molecules count toward N, so N is 21 here and the F factor is N - 1 = 20.
    run_->CalibrationCount = 21;
    run_->PredictionCount = 0;
    run_->Opt3D = 1;
    run_->Opt3DSumsProducts = 1;
    run_->Opt3DParabolics = 0;
    run_->OverlappedAtomCount = 3;
    run_->Run3DStage = true;
    run_->PilotMolecule = "1-Propanol";
    // Printed as 2.4568: four decimals, half rounded up.
    run_->ProbeAtomDistance = 2.45678;
    run_->FragmentColumnCount = 12;
    run_->FragmentCount = 3;
    const std::string longLabel = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
    const std::string longSpecimen = "abcdefghijklmnopqrstu.out";
    // The blank counts in the expected rows depend on these lengths, so the asserts stop a changed
    // literal from hiding as a spacing failure.
    ASSERT_EQ(longLabel.size(), 31u);
    ASSERT_EQ(longSpecimen.size(), 25u);
    // Four types are placed but FragmentCount is 3, so the "Beyond" row must not be printed; the
    // table reads only the first FragmentCount columns. The 31-character label keeps a single
    // blank after it, which shifts its specimen one column right.
    Significant({{"C6H5", "Benzene.out", 5000, 2500},
                 {"C2H5O", longSpecimen, -3120, 973},
                 {longLabel, "x.out", 10000, 10000},
                 {"Beyond", "y.out", 100, 100}});
    // The correlation is always followed by 26 blanks, whatever its width: "0.5", "-0.312" and "1"
    // all get 26, so this column is not fixed-width.
    EXPECT_EQ(
        Written(),
        Lines({"",
               "     Number of molecules in calibration set:  21",
               "     Number of molecules in prediction set:  0",
               "",
               "     In this analysis your options were",
               "",
               "        - computation of the parabolics (WM descriptors)",
               "",
               "        - without computation of the sums and products (WM descriptors)",
               "",
               "        - computation of the 3D descriptors",
               "          number of overlaped heavy atoms is  3",
               "",
               "        - computation of the sums (3D descriptors)",
               "",
               "        - without computation of the parabolics (3D descriptors)",
               "",
               "",
               "     Pilot - molecule : 1-Propanol",
               "     Probe atom distance:  2.4568 angstroms",
               "",
               kRule,
               "",
               "       The molecules in analyzed database include 12 molecular fragments.",
               "       There are 3 significant molecular fragments.",
               "",
               "             In presence of the chemical and statistical outliers",
               "                    regardless of diversity and similarity",
               "                   THE MOST SIGNIFICANT MOLECULAR FRAGMENTS",
               "          by correlation of the 'mass percents' and 'Property values'",
               "                                   are",
               "",
               "       Fragment                 Specimen                 Correlation              "
               "    Fisher function F",
               Blanks(7) + "C6H5" + Blanks(26) + "Benzene.out" + Blanks(19) + "0.5" + Blanks(26) +
                   "6.67",
               Blanks(7) + "C2H5O" + Blanks(25) + longSpecimen + Blanks(10) + "-0.312" +
                   Blanks(26) + "2.16",
               Blanks(7) + longLabel + " " + "x.out" + Blanks(25) + "1" + Blanks(26) + "undefined",
               "",
               "        Correlation sign + means 'large mass percent of this fragment increase the "
               "Property value'.",
               "        Correlation sign - means 'large mass percent of this fragment decrease the "
               "Property value'.",
               "",
               kRule}));
}

// With N = 1 the factor N - 1 is 0, so F = 0 * 0.04 / 0.96 = 0 and prints as "0".
TEST_F(RunSummaryTest, OneCalibrationMoleculeGivesAnFOfZero) {
    run_->CalibrationCount = 1;
    run_->PredictionCount = 0;
    run_->FragmentCount = 1;
    Significant({{"CH3", "Methane.out", -2000, 400}});
    const std::string text = Written();
    // The search is bounded by CR LF on both sides, so it matches only a whole table row. "CH3"
    // gets 30 - 3 = 27 blanks, and the 11-character specimen gets 19.
    EXPECT_NE(text.find("\r\n" + Blanks(7) + "CH3" + Blanks(27) + "Methane.out" + Blanks(19) +
                        "-0.2" + Blanks(26) + "0\r\n"),
              std::string::npos);
}

// The specimen's field counts characters: "Жёлтый-кот.out" (14
// characters, 23 bytes) is followed by 30 - 14 = 16 blanks, as an ASCII
// name of 14 characters is, and "Жёлтый-кот-кот.out" (18 characters, 30
// bytes) by 12.  With N = 3 and r² = 0.25, F = 2 * 0.25 / 0.75 = 0.67.
TEST_F(RunSummaryTest, AUtf8SpecimenFillsItsFieldByCharacters) {
    run_->CalibrationCount = 3;
    run_->PredictionCount = 0;
    run_->FragmentCount = 2;
    const std::string cat =
        "\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9-\xD0\xBA\xD0\xBE\xD1\x82";
    const std::string longer = cat + "-\xD0\xBA\xD0\xBE\xD1\x82.out";
    // Guards the byte length that makes byte-counted padding differ from the character-counted
    // padding expected below.
    ASSERT_EQ(cat.size(), 19u);
    Significant({{"CH3", cat + ".out", 5000, 2500}, {"CH2", longer, 5000, 2500}});
    const std::string text = Written();
    EXPECT_NE(text.find("\r\n" + Blanks(7) + "CH3" + Blanks(27) + cat + ".out" + Blanks(16) +
                        "0.5" + Blanks(26) + "0.67\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n" + Blanks(7) + "CH2" + Blanks(27) + longer + Blanks(12) + "0.5" +
                        Blanks(26) + "0.67\r\n"),
              std::string::npos);
}

// The field width here is 30 characters, the same as the label and specimen columns of the report
// table.
TEST(ReportText, LabelsFillTheirFieldAndALongerOneKeepsOneBlank) {
    EXPECT_EQ(PadToField("C6H5", 30), "C6H5" + Blanks(26));
    EXPECT_EQ(PadToField("", 30), Blanks(30));
    EXPECT_EQ(PadToField(std::string(30, 'x'), 30), std::string(30, 'x'));
    // A label longer than the field is never cut. It gets exactly one blank, whether it is 31 or
    // 40 characters long.
    EXPECT_EQ(PadToField(std::string(31, 'x'), 30), std::string(31, 'x') + " ");
    EXPECT_EQ(PadToField(std::string(40, 'x'), 30), std::string(40, 'x') + " ");
    // The width counts characters: "Cé" (three bytes) is followed by 28.
    EXPECT_EQ(PadToField("C\xC3\xA9", 30), "C\xC3\xA9" + Blanks(28));
    // A byte that begins no whole UTF-8 character counts alone: "Раствор" in
    // cp1251 is seven.
    EXPECT_EQ(PadToField("\xD0\xE0\xF1\xF2\xE2\xEE\xF0", 30),
              "\xD0\xE0\xF1\xF2\xE2\xEE\xF0" + Blanks(23));
}

TEST(ReportText, TwoDecimalsHalfUp) {
    EXPECT_NEAR(Round2HalfUp(6.6666666), 6.67, 1e-12);
    EXPECT_NEAR(Round2HalfUp(0.125), 0.13, 1e-12);
    // Half goes toward positive infinity rather than away from zero: -0.125 gives -0.12, not
    // -0.13.
    EXPECT_NEAR(Round2HalfUp(-0.125), -0.12, 1e-12);
    // Zero comes back as exactly 0.0, so an F of zero prints as "0".
    EXPECT_EQ(Round2HalfUp(0.0), 0.0);
}

}  // namespace
}  // namespace talmiro
