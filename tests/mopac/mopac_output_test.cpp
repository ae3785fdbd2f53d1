#include "mopac/mopac_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/mopac_records.h"
#include "mopac_test_support.h"

namespace talmiro {
namespace {

using testing::BuildMopacOutputLines;
using testing::LineIndexOf;
using testing::MopacOutputPlan;
using testing::RecordOfLine;
using testing::RepeatAnalysisBlock;

const std::vector<std::string> kMethodReason = {
    "     This molecule is not analyzed by AM1 / PM3 / PM6 method."};

std::vector<std::string> TooSmallBlock(const std::string& name) {
    return testing::AttentionBlock({"     Regarding " + name + " molecule ...",
                                    "     Too small molecule for TALMIRO program.",
                                    "     You must remove this molecule out of database."});
}

class FirstPass : public testing::MopacRunTest {
protected:
    void ReadLines(const std::vector<std::string>& lines, const std::string& name = "Ethanol") {
        WriteOutput(name, lines);
        Select(name);
        ReadMopacOutput(*run_);
    }
    void ReadFixture(const std::string& folder, const std::string& name) {
        CopyFixture(folder, name);
        Select(name);
        ReadMopacOutput(*run_);
    }
    // The record that the builder's line beginning with text starts.
    static long RecordOf(const std::vector<std::string>& lines, const std::string& text) {
        return RecordOfLine(lines, LineIndexOf(lines, text));
    }
};

// 1-Propanol, PM6: every value as printed in the file.  Record numbers are
// the file's line numbers (grep -n) plus one for the comma on banner line 5.
TEST_F(FirstPass, RealPm6OutputGivesItsColumnsSectionsAndAtomCount) {
    ReadFixture("legacy-pm6", "1-Propanol");
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->CurrentFileName, "1-Propanol.out");
    EXPECT_TRUE(Report().empty());

    EXPECT_EQ(run_->AtomCount, 12);  // "Empirical Formula: C3 H8 O  =    12 atoms"
    EXPECT_EQ(Column(1).Number(), 12.0);
    EXPECT_DOUBLE_EQ(Column(135).Number(), 107.41);
    EXPECT_EQ(Column(136).GetKind(), Cell::Kind::Single);
    EXPECT_EQ(Column(136).Number(), static_cast<double>(91.19f));
    EXPECT_EQ(Column(138).Number(), 13.0);
    EXPECT_DOUBLE_EQ(Column(178).Number(), -768.28589 / 1000.0);
    EXPECT_DOUBLE_EQ(Column(179).Number(), -2582.33624 / 1000.0);
    EXPECT_DOUBLE_EQ(Column(180).Number(), 1814.05035 / 1000.0);
    EXPECT_DOUBLE_EQ(run_->TotalEnergy, -768.28589);
    EXPECT_DOUBLE_EQ(run_->CosmoArea, 107.41);
    EXPECT_EQ(run_->CosmoVolume, 91.19f);
    EXPECT_EQ(run_->FilledLevels, 13.0);
    EXPECT_EQ(run_->EmpiricalFormulaRecord, "Empirical Formula: C3 H8 O  =    12 atoms");

    EXPECT_EQ(run_->RecPka, 68);
    EXPECT_EQ(run_->RecGradientNorm, 72);
    EXPECT_EQ(run_->RecMolecularDimensions, 77);
    EXPECT_EQ(run_->RecEigenHomoMinus8, 91);  // "Root No.       5 ..." (HOMO 13 - 8)
    EXPECT_EQ(run_->RecEigenHomo, 123);       // "Root No.      13 ..."
    EXPECT_EQ(run_->RecNet, 155);
    EXPECT_EQ(run_->RecHybrid, 172);
    EXPECT_EQ(run_->RecBondingContr, 194);
    EXPECT_EQ(run_->RecBondOrders, 203);
    EXPECT_EQ(run_->RecBondOrdersMinus5, 198);
    EXPECT_EQ(run_->RecCpuTime, 226);
    EXPECT_EQ(run_->RecMopacDone, 228);
    EXPECT_EQ(run_->RecordCounter, 229);

    EXPECT_EQ(run_->BondIndexLimit1, 1.0506);
    EXPECT_EQ(run_->BondIndexLimit2, 1.4406);
    EXPECT_EQ(run_->BondIndexLimit3, 1.8306f);
}

// The same molecule computed with each method; the third limit is single
// precision and compares as the float it is.
TEST_F(FirstPass, MethodRecordSetsTheBondIndexLimits) {
    struct Case {
        const char* folder;
        double limit1, limit2, limit3AsDouble;
    };
    const Case cases[] = {
        {"legacy-am1", 1.017, 1.417, 1.8170000315},
        {"legacy-pm3", 1.024, 1.424, 1.8240000010},
        {"legacy-pm6", 1.0506, 1.4406, 1.8306000233},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ReadFixture(c.folder, "1-Bromopropane");
        EXPECT_EQ(run_->StopFlag, 0);
        EXPECT_EQ(run_->AtomCount, 11);  // "C3 H7 Br  =    11 atoms"
        EXPECT_EQ(run_->BondIndexLimit1, c.limit1);
        EXPECT_EQ(run_->BondIndexLimit2, c.limit2);
        EXPECT_NEAR(static_cast<double>(run_->BondIndexLimit3), c.limit3AsDouble, 1e-10);
        EXPECT_EQ(Count(3).Number(), 1.0);  // bromine
    }
    EXPECT_TRUE(Report().empty());
}

// A comma splits a line into two records: every record after it moves up
// by one and the atom count does not change (a comma in the banner, which
// moves the method line off record 15, is a case of another layout below).
TEST_F(FirstPass, ACommaShiftsEveryLaterRecord) {
    std::vector<std::string> lines = BuildMopacOutputLines();
    ReadLines(lines);
    ASSERT_EQ(run_->StopFlag, 0);
    const long dimensions = run_->RecMolecularDimensions, net = run_->RecNet,
               hybrid = run_->RecHybrid, done = run_->RecMopacDone;
    EXPECT_EQ(net, RecordOf(lines, "NET ATOMIC"));
    EXPECT_EQ(hybrid, RecordOf(lines, "HYBRID"));
    EXPECT_EQ(done, RecordOf(lines, "== MOPAC DONE =="));
    EXPECT_EQ(run_->AtomCount, 9);

    lines[LineIndexOf(lines, "COMPUTATION TIME")] += ", WALL CLOCK";
    ReadLines(lines);
    ASSERT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->RecMolecularDimensions, dimensions);
    EXPECT_EQ(run_->RecEigenHomoMinus8, RecordOf(lines, "Root No"));
    EXPECT_EQ(run_->RecNet, net + 1);
    EXPECT_EQ(run_->RecHybrid, hybrid + 1);
    EXPECT_EQ(run_->RecBondingContr, RecordOf(lines, "BONDING CONTR"));
    EXPECT_EQ(run_->RecBondOrders, RecordOf(lines, "BOND ORDERS"));
    EXPECT_EQ(run_->RecCpuTime, RecordOf(lines, "TOTAL CPU TIME"));
    EXPECT_EQ(run_->RecMopacDone, done + 1);
    EXPECT_EQ(run_->AtomCount, 9);
}

TEST_F(FirstPass, KeywordsAreMatchedWithTheirCapitals) {
    std::vector<std::string> lines = BuildMopacOutputLines();
    lines[LineIndexOf(lines, "TOTAL ENERGY")] =
        "          Total Energy            =       -700.12345 EV";
    lines[LineIndexOf(lines, "COSMO VOLUME")] =
        "          Cosmo Volume            =         87.65 CUBIC ANGSTROMS";
    ReadLines(lines);
    ASSERT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->TotalEnergy, 0.0);
    EXPECT_TRUE(Column(178).IsEmpty());
    EXPECT_TRUE(Column(136).IsEmpty());
    EXPECT_DOUBLE_EQ(Column(179).Number(), -2500.54321 / 1000.0);
    EXPECT_DOUBLE_EQ(Column(135).Number(), 98.76);
}

// The method name only has to begin record 15; the end marker only has to
// begin its record, and the first such record ends the pass.
TEST_F(FirstPass, MethodAndEndMarkerAreRecognisedAtTheStartOfTheirRecords) {
    MopacOutputPlan plan;
    plan.methodLine = "AM1X CALCULATION RESULTS";
    std::vector<std::string> lines = BuildMopacOutputLines(plan);
    lines.back() = " X == MOPAC DONE ==";
    lines.push_back(" == MOPAC DONE == AT THE END OF THE JOB");
    lines.push_back(" == MOPAC DONE ==");
    ReadLines(lines);
    ASSERT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->BondIndexLimit1, 1.017);
    EXPECT_EQ(run_->RecMopacDone, RecordOf(lines, "== MOPAC DONE == AT"));
}

// A record that merely begins with "NET" before the real title is
// overwritten by it; one after the HYBRID line leaves no atom rows.
TEST_F(FirstPass, TheLastNetRecordCounts) {
    std::vector<std::string> lines = BuildMopacOutputLines();
    lines.insert(lines.begin() + static_cast<long>(LineIndexOf(lines, "SCF FIELD")),
                 " NET CHANGE OF THE HEAT OF FORMATION IN THE LAST CYCLE 0.00001");
    ReadLines(lines);
    ASSERT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->RecNet, RecordOf(lines, "NET ATOMIC"));
    EXPECT_EQ(run_->AtomCount, 9);

    lines = BuildMopacOutputLines();
    lines.insert(lines.begin() + static_cast<long>(LineIndexOf(lines, "CARTESIAN")), " NET DIPOLE");
    ReadLines(lines);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(run_->RecNet, RecordOf(lines, "NET DIPOLE"));
    EXPECT_EQ(Report(),
              RepeatAnalysisBlock("Ethanol", {"     The MOPAC output has no atom rows between its "
                                              "NET ATOMIC CHARGES title and its HYBRID line."}));
}

TEST_F(FirstPass, NineFilledLevelsPass) {
    MopacOutputPlan plan;
    plan.filledLevels = "9";
    ReadLines(BuildMopacOutputLines(plan));
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(Column(138).Number(), 9.0);
    EXPECT_EQ(run_->AtomCount, 9);
}

// The pass ends at the filled-levels record: its column is written, the
// sections after it are never found and the atom count is not derived.
TEST_F(FirstPass, FewerThanNineFilledLevelsStopTheRun) {
    MopacOutputPlan plan;
    plan.filledLevels = "8.99";
    ReadLines(BuildMopacOutputLines(plan));
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Column(138).Number(), 8.99);
    EXPECT_DOUBLE_EQ(Column(178).Number(), -700.12345 / 1000.0);
    EXPECT_EQ(run_->RecNet, 0);
    EXPECT_EQ(run_->AtomCount, 0);
    EXPECT_TRUE(Column(1).IsEmpty());
    EXPECT_TRUE(Column(434).IsEmpty());
    EXPECT_EQ(Report(), TooSmallBlock("Ethanol"));

    // Methanol: "NO. OF FILLED LEVELS    =          7".
    testing::WriteOwnReport(*run_, "");  // a new report for the next case
    ReadFixture("legacy-bad", "methanol_small");
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Column(138).Number(), 7.0);
    EXPECT_EQ(Report(), TooSmallBlock("methanol_small"));
}

TEST_F(FirstPass, AnotherMethodOnRecord15StopsTheRun) {
    MopacOutputPlan plan;
    plan.method = "PM7";
    ReadLines(BuildMopacOutputLines(plan));
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(run_->BondIndexLimit1, 0.0);
    EXPECT_EQ(run_->RecordCounter, 15);
    EXPECT_EQ(run_->RecNet, 0);
    EXPECT_TRUE(Column(1).IsEmpty());
    EXPECT_EQ(Report(), RepeatAnalysisBlock("Ethanol", kMethodReason));

    // The real PM7 output of the layout read, and a method line of MNDO.
    testing::WriteOwnReport(*run_, "");  // a new report for the next case
    ReadFixture("legacy-bad", "pm7_method");
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(), RepeatAnalysisBlock("pm7_method", kMethodReason));

    testing::WriteOwnReport(*run_, "");
    plan.methodLine = "MNDO CALCULATION RESULTS";
    ReadLines(BuildMopacOutputLines(plan));
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(), RepeatAnalysisBlock("Ethanol", kMethodReason));
}

// An output whose record 15 is no method line at all is laid out otherwise:
// the block says so, names the line a user finds in an editor where the
// method line belongs and shows it as written, and names the MOPAC version
// when the output's banner names one, instead of blaming the method and
// asking for the calculation again.  A record ends at a comma as at a line
// end, so that line is the 15th only in an output without commas before it.
TEST_F(FirstPass, AnOutputOfAnotherLayoutIsRefusedForItsLayout) {
    const std::string notMethod = " is not a method line such as \"PM6 CALCULATION RESULTS\":";
    auto layoutBlock = [](const std::string& name, const std::vector<std::string>& where,
                          const std::string& version) {
        std::vector<std::string> message = {
            "     Regarding " + name + " molecule ...",
            "     Its output " + name +
                ".out is not in the MOPAC output layout that TALMIRO reads:"};
        message.insert(message.end(), where.begin(), where.end());
        if (!version.empty()) message.push_back("     The output was written by " + version + ".");
        message.push_back(
            "     TALMIRO reads the method line as the 15th line of an output; a comma ends a "
            "line there as a line end does.");
        message.push_back("     See \"Which MOPAC outputs\" in the README of TALMIRO.");
        return testing::AttentionBlock(message);
    };

    // Today's MOPAC: the method line is line 10, line 15 a keyword's
    // description (as `sed -n 15p` shows it), and the banner names
    // "MOPAC v22.0.6".
    ReadFixture("legacy-bad", "unconverted_mopac22");
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(run_->RecordCounter, 15);
    EXPECT_EQ(Report(),
              layoutBlock("unconverted_mopac22",
                          {"     its line 15" + notMethod,
                           "     \" *  T=         - A TIME OF 172800.0 SECONDS REQUESTED\""},
                          "MOPAC v22.0.6"));

    // An example's output whose banner lost its comma: the method line, line
    // 14, was record 15 only through that comma; line 15 now stands there.
    // Its banner names the version whose results it rewrote.
    {
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        std::vector<std::string> lines = testing::FileLines(
            std::filesystem::path(TALMIRO_FIXTURES_DIR) / "legacy-pm6" / "1-Propanol.out");
        std::string& banner = lines[4];
        const std::size_t version = banner.find("V22.0.6, REWRITTEN");
        ASSERT_NE(version, std::string::npos);
        banner.erase(version + 7, 1);  // the comma
        ReadLines(lines, "1-Propanol");
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(Report(), layoutBlock("1-Propanol",
                                        {"     its line 15" + notMethod,
                                         "     \"" + std::string(55, ' ') + "(CONVERTED LAYOUT)\""},
                                        "MOPAC V22.0.6"));
    }

    // The builder's banner: method line on line 14 (its line 5 holds a
    // comma), line 13 empty, line 15 "(CONVERTED LAYOUT)"; line 22 the title.
    struct Case {
        const char* what;
        std::string banner;  // replaces line 3 of the banner when not empty
        std::function<void(std::vector<std::string>&)> change;
        std::vector<std::string> where;
        std::string version;
    };
    const auto commaOnLine7 = [](std::vector<std::string>& lines) { lines[6] += ","; };
    const std::vector<std::string> emptyLine13 = {"     its line 13" + notMethod, "     \"\""};
    // Of a line of 6 controls and marks, 40 dashes and 70 letters é, the
    // first 100 characters hold 54 of the é.
    std::string firstEs;
    for (int k = 0; k < 54; ++k) firstEs += "\xC3\xA9";
    const std::vector<Case> cases = {
        {"a comma on line 7: the empty line 13 stands at record 15", "", commaOnLine7, emptyLine13,
         ""},
        {"a banner of MOPAC2016", " **    MOPAC2016 (Version: 16.093L)   **", commaOnLine7,
         emptyLine13, "MOPAC2016"},
        {"a version with a capital V", " **    MOPAC V7.1   **", commaOnLine7, emptyLine13,
         "MOPAC V7.1"},
        {"the comma of line 5 deleted",
         "",
         [](std::vector<std::string>& lines) { lines[4].erase(lines[4].find(','), 1); },
         {"     its line 15" + notMethod,
          "     \"" + std::string(55, ' ') + "(CONVERTED LAYOUT)\""},
         ""},
        {"record 15 after the first comma of line 13",
         "",
         [](std::vector<std::string>& lines) { lines[12] = " x, y,z"; },
         {"     its line 13 after comma 1" + notMethod, "     \" x, y,z\""},
         ""},
        // A version named below the banner (here in the title) names no
        // program that wrote the output.
        {"a version in the title alone", "",
         [&commaOnLine7](std::vector<std::string>& lines) {
             commaOnLine7(lines);
             lines[21] = " Ethanol, from a MOPAC v7.1 geometry";
         },
         emptyLine13, ""},
        // Control characters are shown as "?", a long line cut after 100
        // characters, never inside one.
        {"a line of control characters and 120 characters",
         "",
         [](std::vector<std::string>& lines) {
             lines[14] = "\x1B[31m\a" + std::string(40, '-');
             for (int k = 0; k < 70; ++k) lines[14] += "\xC3\xA9";
             lines[4].erase(lines[4].find(','), 1);
         },
         {"     its line 15" + notMethod,
          "     \"?[31m?" + std::string(40, '-') + firstEs + "...\""},
         ""},
        {"no record 15 at all",
         "",
         [](std::vector<std::string>& lines) {
             lines.resize(10);
             lines.push_back(" == MOPAC DONE ==");
         },
         {"     it ends with == MOPAC DONE == on its line 11 before any method line such as "
          "\"PM6 CALCULATION RESULTS\"."},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        std::vector<std::string> lines = BuildMopacOutputLines();
        ASSERT_EQ(lines[13].substr(30), "PM6 CALCULATION RESULTS");
        ASSERT_EQ(lines[21], " Ethanol");
        if (!c.banner.empty()) lines[2] = c.banner;
        c.change(lines);
        ReadLines(lines);
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(run_->BondIndexLimit1, 0.0);
        EXPECT_EQ(Report(), layoutBlock("Ethanol", c.where, c.version));
    }
}

// With 10 filled levels the headers are searched for " 2 " and " 10 ".
TEST_F(FirstPass, RootNumberSearch) {
    const std::string bothRoots =
        "   Root No.       2         3         4         5         6         7         8         9 "
        "       10        11";
    struct Case {
        const char* what;
        std::string first, second;
        bool minus8Found, homoFound;
    };
    const std::vector<Case> cases = {
        {"usual headers", "", "", true, true},
        {"both roots in one header", bothRoots, "   Root No.      11        12", true, false},
        {"HOMO last in its record", "", "   Root No.       3        10", true, false},
        {"HOMO - 8 last in its record", "   Root No.       2", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = BuildMopacOutputLines();
        const std::size_t first = LineIndexOf(lines, "Root No");
        std::size_t second = first + 1;
        while (lines[second].find("Root No") == std::string::npos) ++second;
        if (!c.first.empty()) lines[first] = c.first;
        if (!c.second.empty()) lines[second] = c.second;
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        ReadLines(lines);

        EXPECT_EQ(run_->RecEigenHomoMinus8, c.minus8Found ? RecordOfLine(lines, first) : 0);
        EXPECT_EQ(run_->RecEigenHomo, c.homoFound ? RecordOfLine(lines, second) : 0);
        std::vector<std::string> reasons;
        if (!c.minus8Found)
            reasons.push_back("     The MOPAC output has no eigenvector block of root HOMO - 8.");
        if (!c.homoFound)
            reasons.push_back("     The MOPAC output has no eigenvector block of root HOMO.");
        EXPECT_EQ(run_->StopFlag, reasons.empty() ? 0 : 1);
        if (!reasons.empty()) {
            EXPECT_EQ(Report(), RepeatAnalysisBlock("Ethanol", reasons));
        }
    }
}

// A molecule read after another keeps nothing of it: optional records it
// lacks leave their columns Empty and their values 0, and a section it
// lacks is missing, not borrowed.
TEST_F(FirstPass, NothingCarriesOverFromTheMoleculeBefore) {
    ReadFixture("legacy-pm6", "1-Propanol");
    ASSERT_EQ(run_->StopFlag, 0);
    ASSERT_EQ(run_->RecPka, 68);

    MopacOutputPlan plan;
    plan.energies = false;
    plan.cosmo = false;
    ReadLines(BuildMopacOutputLines(plan));
    ASSERT_EQ(run_->StopFlag, 0);
    for (long column : {135L, 136L, 178L, 179L, 180L})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;
    EXPECT_EQ(run_->TotalEnergy, 0.0);
    EXPECT_EQ(run_->ElectronicEnergy, 0.0);
    EXPECT_EQ(run_->CoreCoreRepulsion, 0.0);
    EXPECT_EQ(run_->CosmoArea, 0.0);
    EXPECT_EQ(run_->CosmoVolume, 0.0f);
    EXPECT_EQ(run_->RecPka, -1);
    EXPECT_EQ(run_->RecGradientNorm, RecordOf(BuildMopacOutputLines(plan), "GRADIENT NORM"));
    EXPECT_EQ(Count(9).Number(), 1.0);  // ethanol's one oxygen, not propanol's
    EXPECT_EQ(Count(4).Number(), 2.0);

    ReadFixture("legacy-pm6", "1-Propanol");
    std::vector<std::string> lines = BuildMopacOutputLines();
    testing::EraseLines(lines, "Empirical Formula");
    testing::EraseLines(lines, "BOND ORDERS");
    ReadLines(lines);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(run_->RecBondOrders, 0);
    EXPECT_EQ(run_->EmpiricalFormulaRecord, "");
    EXPECT_EQ(Report(), RepeatAnalysisBlock("Ethanol",
                                            {"     The MOPAC output has no Empirical Formula line.",
                                             "     The MOPAC output has no BOND ORDERS section."}));
}

TEST_F(FirstPass, AMissingRequiredSectionStopsTheRun) {
    const std::string no = "     The MOPAC output has no ";
    struct Case {
        const char* erased;
        std::vector<std::string> reasons;
    };
    const std::vector<Case> cases = {
        // Without filled levels neither eigenvector header can be told.
        {"NO. OF FILLED",
         {no + "NO. OF FILLED LEVELS line.", no + "eigenvector block of root HOMO - 8.",
          no + "eigenvector block of root HOMO."}},
        {"Root No",
         {no + "eigenvector block of root HOMO - 8.", no + "eigenvector block of root HOMO."}},
        {"MOLECULAR DIMENSIONS", {no + "MOLECULAR DIMENSIONS section."}},
        {"Empirical Formula", {no + "Empirical Formula line."}},
        {"NET ATOMIC", {no + "NET ATOMIC CHARGES section."}},
        {"HYBRID", {no + "HYBRID line in its dipole table."}},
        {"BONDING CONTR", {no + "BONDING CONTRIBUTION section."}},
        {"BOND ORDERS", {no + "BOND ORDERS section."}},
        {"TOTAL CPU TIME", {no + "TOTAL CPU TIME line."}},
        {"== MOPAC DONE ==", {"     The MOPAC output ends without its == MOPAC DONE == line."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erased);
        std::vector<std::string> lines = BuildMopacOutputLines();
        testing::EraseLines(lines, c.erased);
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        ReadLines(lines);
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_TRUE(Column(1).IsEmpty());
        EXPECT_EQ(Report(), RepeatAnalysisBlock("Ethanol", c.reasons));
    }
}

TEST_F(FirstPass, RealFaultyOutputsAndAMissingFileStopTheRun) {
    struct Case {
        const char* name;
        std::string reason;
    };
    const Case cases[] = {
        {"no_end_marker", "     The MOPAC output ends without its == MOPAC DONE == line."},
        {"no_bond_orders", "     The MOPAC output has no BOND ORDERS section."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        ReadFixture("legacy-bad", c.name);
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(Report(), RepeatAnalysisBlock(c.name, {c.reason}));
    }
}

// An output the first pass cannot open (one exempt from the pre-check, or
// one gone since) is told by its true reason, and no computation cures it:
// the block asks for none.
TEST_F(FirstPass, AnOutputThatCannotBeOpenedIsToldWhy) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"Absent", [] {}, "     Its output Absent.out is not in the folder."},
        {"bromobutane",
         [this] {
             testing::WriteFile(dir_ / "Bromobutane.out", "");
             testing::WriteFile(dir_ / "BROMOBUTANE.OUT", "");
         },
         "     Its output bromobutane.out is not in the folder; BROMOBUTANE.OUT and "
         "Bromobutane.out there differ from that name in the case of letters only."},
        {"Folder", [this] { std::filesystem::create_directory(dir_ / "Folder.out"); },
         "     Its output Folder.out cannot be opened: Not a regular file."},
        {"Dangling",
         [this] { std::filesystem::create_symlink(dir_ / "nowhere.out", dir_ / "Dangling.out"); },
         "     Its output Dangling.out cannot be opened: No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        c.make();
        Select(c.name);
        ReadMopacOutput(*run_);
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(run_->CurrentFileName, std::string(c.name) + ".out");
        EXPECT_EQ(Report(),
                  testing::AttentionBlock(
                      {"     Regarding " + std::string(c.name) + " molecule ...", c.reason}));
    }
}

// Sections found in another order than the second pass reads them.
TEST_F(FirstPass, ASectionOutOfOrderStopsTheRun) {
    auto move = [](std::vector<std::string>& lines, const char* what, const char* before) {
        const std::string line = lines[LineIndexOf(lines, what)];
        testing::EraseLines(lines, what);
        lines.insert(lines.begin() + static_cast<long>(LineIndexOf(lines, before)), line);
    };
    const std::string its = "     The MOPAC output has its ";

    std::vector<std::string> lines = BuildMopacOutputLines();
    move(lines, "TOTAL CPU TIME", "BOND ORDERS");
    ReadLines(lines);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(),
              RepeatAnalysisBlock("Ethanol",
                                  {its + "TOTAL CPU TIME line before its BOND ORDERS section."}));

    testing::WriteOwnReport(*run_, "");  // a new report for the next case
    lines = BuildMopacOutputLines();
    move(lines, "BONDING CONTR", "NO.       ATOM");
    ReadLines(lines);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(), RepeatAnalysisBlock("Ethanol",
                                            {its + "BONDING CONTRIBUTION section before the end of "
                                                   "its CARTESIAN COORDINATES."}));

    // The two eigenvector headers swapped.
    testing::WriteOwnReport(*run_, "");  // a new report for the next case
    lines = BuildMopacOutputLines();
    const std::size_t first = LineIndexOf(lines, "Root No");
    std::size_t second = first + 1;
    while (lines[second].find("Root No") == std::string::npos) ++second;
    std::swap(lines[first], lines[second]);
    ReadLines(lines);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(),
              RepeatAnalysisBlock("Ethanol", {its + "eigenvector block of root HOMO before its "
                                                    "eigenvector block of root HOMO - 8."}));
}

// AtomTable has rows for 100 atoms: 100 pass, 101 stop the run before any
// atom is read.
TEST_F(FirstPass, MoreThanHundredAtomsStopTheRun) {
    MopacOutputPlan plan;
    plan.atoms = testing::AlkaneAtoms(32);  // C32 H66, 98 atoms
    plan.atoms.push_back({"Ar", 60.0, 0.0, 0.0, 0.0});
    plan.atoms.push_back({"Ar", 65.0, 0.0, 0.0, 0.0});
    ReadLines(BuildMopacOutputLines(plan), "C32H66Ar2");
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->AtomCount, 100);
    EXPECT_EQ(Column(1).Number(), 100.0);
    EXPECT_EQ(Count(14).Number(), 2.0);  // the two argon atoms

    plan.atoms = testing::AlkaneAtoms(33);  // C33 H68, 101 atoms
    ReadLines(BuildMopacOutputLines(plan), "C33H68");
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(run_->AtomCount, 101);
    EXPECT_TRUE(Column(1).IsEmpty());
    EXPECT_TRUE(Column(434).IsEmpty());
    EXPECT_EQ(Report(),
              testing::AttentionBlock({"     Analyzing C33H68 molecule ...",
                                       "     Too large molecule for TALMIRO program.",
                                       "     You must remove this molecule out of database."}));
}

// The reduced scan finds what the first pass found and touches nothing else.
TEST_F(FirstPass, ReducedScanAgreesWithTheFirstPass) {
    std::vector<std::string> shifted = BuildMopacOutputLines();
    shifted[LineIndexOf(shifted, "SCF FIELD")] += ", AFTER 22, CYCLES";
    WriteOutput("Shifted", shifted);
    for (const char* name : {"1-Propanol", "1-Chloro-2-methylpropane", "2-Butanone", "Shifted"}) {
        SCOPED_TRACE(name);
        if (std::string(name) != "Shifted") CopyFixture("legacy-pm6", name);
        Select(name);
        ReadMopacOutput(*run_);
        ASSERT_EQ(run_->StopFlag, 0);
        const long net = run_->RecNet, hybrid = run_->RecHybrid, done = run_->RecMopacDone,
                   atoms = run_->AtomCount, bondOrders = run_->RecBondOrders;
        const double energy = run_->TotalEnergy;

        run_->RecNet = run_->RecHybrid = run_->RecMopacDone = run_->AtomCount = 77;
        run_->StopFlag = 1;
        run_->CurrentFileName.clear();
        ScanChargeTablePositions(*run_);
        EXPECT_EQ(run_->CurrentFileName, std::string(name) + ".out");
        EXPECT_EQ(run_->RecNet, net);
        EXPECT_EQ(run_->RecHybrid, hybrid);
        EXPECT_EQ(run_->RecMopacDone, done);
        EXPECT_EQ(run_->AtomCount, atoms);
        EXPECT_EQ(run_->RecordCounter, done + 1);
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(run_->RecBondOrders, bondOrders);
        EXPECT_EQ(run_->TotalEnergy, energy);
    }
    EXPECT_EQ(run_->AtomCount, 9);
    EXPECT_TRUE(Report().empty());
}

// An output that vanished since the first pass reads as no atoms.
TEST_F(FirstPass, ReducedScanOfAMissingOutputFindsNoAtom) {
    run_->AtomCount = 12;
    Select("Absent");
    ScanChargeTablePositions(*run_);
    EXPECT_EQ(run_->AtomCount, 0);
    EXPECT_EQ(run_->RecNet, 0);
    EXPECT_TRUE(Report().empty());
}

// A COSMO volume beyond single precision leaves its cell Empty instead of
// putting an infinity into the table; the value itself stays infinite, so
// nothing computed from it reaches a table either.
TEST_F(FirstPass, AVolumeBeyondSinglePrecisionLeavesItsColumnEmpty) {
    MopacOutputPlan plan;
    plan.cosmoVolume = "1.0E39";
    ReadLines(BuildMopacOutputLines(plan));
    ASSERT_EQ(run_->StopFlag, 0);
    EXPECT_TRUE(Column(136).IsEmpty());
    EXPECT_TRUE(std::isinf(run_->CosmoVolume));
    EXPECT_DOUBLE_EQ(Column(135).Number(), 98.76);
}

// A formula that lists more atoms than the output has rows describes another
// molecule: the run stops with the reader's block instead of writing a
// composition from a negative count.
TEST_F(FirstPass, AFormulaWithMoreAtomsThanRowsStopsTheRun) {
    MopacOutputPlan plan;
    plan.formula = "C2 H7 O";  // ten atoms for the nine rows of ethanol
    ReadLines(BuildMopacOutputLines(plan));
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Count(14).Number(), -1.0);
    EXPECT_TRUE(Column(434).IsEmpty());
    EXPECT_EQ(Report(),
              RepeatAnalysisBlock(
                  "Ethanol", {"     The Empirical Formula line does not match the atom rows."}));

    // As many atoms as rows, or fewer (an element without a column of its
    // own), passes.
    plan.formula = "C2 H5 O";
    ReadLines(BuildMopacOutputLines(plan), "Fewer");
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(Count(14).Number(), 1.0);
}

// MOPAC prints a coordinate with four decimals in a field of ten
// characters, -9999.9999 .. 99999.9999: a field that holds one number of
// magnitude below 1E5 (blanks around it) is a coordinate, anything else
// describes no molecule and stops the run before anything of the molecule is
// computed.
TEST_F(FirstPass, ACoordinateNoMoleculeCanHaveStopsTheRun) {
    struct Case {
        const char* field;
        bool usable;
    };
    const Case cases[] = {
        // The ends of what the field can show, and numbers within.
        {"99999.9999", true},
        {"-9999.9999", true},
        {"-99999.999", true},
        {"9.99999E4", true},
        {"-0.0000", true},
        {"0", true},
        {"1.5E2", true},
        // 1E5 and beyond.
        {"100000", false},
        {"1E5", false},
        {"1.0E+05", false},
        {"-100000.", false},
        {"1E308", false},
        {"-1E308", false},
        // Beyond the range of a double, both ways.
        {"1E400", false},
        {"1E-400", false},
        // No number, or not only one.
        {"", false},
        {"NaN", false},
        {"-inf", false},
        {"**********", false},
        {"1.0057A", false},
        {"1.00 57", false},
        {"1.0.5", false},
        {"+-1", false},
        {"E5", false},
    };
    // The x, y and z fields, as ReadCoordinates reads them.
    const long fields[3][2] = {{27, 36}, {38, 47}, {49, 58}};
    const std::vector<std::string> refused =
        RepeatAnalysisBlock("Ethanol", {"     The coordinates of atom 3 cannot be used."});
    for (const Case& c : cases) {
        for (const auto& field : fields) {
            SCOPED_TRACE(std::string("\"") + c.field + "\" at " + std::to_string(field[0]));
            std::vector<std::string> lines = BuildMopacOutputLines();
            testing::SetRecordField(lines[testing::CoordinateLineIndex(lines, 3)], field[0],
                                    field[1], c.field);
            testing::WriteOwnReport(*run_, "");  // a new report for the next case
            ReadLines(lines);
            if (c.usable) {
                EXPECT_EQ(run_->StopFlag, 0);
                EXPECT_TRUE(Report().empty());
                EXPECT_EQ(Column(1).Number(), 9.0);
            } else {
                EXPECT_EQ(run_->StopFlag, 1);
                EXPECT_EQ(Report(), refused);
                EXPECT_TRUE(Column(1).IsEmpty());
                EXPECT_TRUE(Column(434).IsEmpty());
            }
        }
    }
}

// A hydrogen's coordinates are checked as a heavy atom's, and the block
// names the first atom whose coordinates cannot be used.
TEST_F(FirstPass, TheFirstAtomWithACoordinateNoMoleculeCanHaveIsNamed) {
    std::vector<std::string> lines = BuildMopacOutputLines();
    testing::SetRecordField(lines[testing::CoordinateLineIndex(lines, 9)], 38, 47, "1E308");
    ReadLines(lines);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(),
              RepeatAnalysisBlock("Ethanol", {"     The coordinates of atom 9 cannot be used."}));

    testing::SetRecordField(lines[testing::CoordinateLineIndex(lines, 5)], 49, 58, "-2E5");
    testing::WriteOwnReport(*run_, "");  // a new report for the next case
    ReadLines(lines);
    EXPECT_EQ(Report(),
              RepeatAnalysisBlock("Ethanol", {"     The coordinates of atom 5 cannot be used."}));
}

}  // namespace
}  // namespace talmiro
