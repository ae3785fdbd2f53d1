#include "shell/qspr_table.h"

#include <gtest/gtest.h>

#include "common/report_file.h"
#include "common/run_state.h"
#include "support/report_lines.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ReadCrLfLines;
using testing::TempDir;
using testing::WriteFile;

const std::vector<std::string> kHeader = testing::ReportHeader("tab");

TEST(QsprTable, TheThreeLineExampleCountsTwoCalibrationAndOnePrediction) {
    TempDir dir;
    WriteFile(dir / "tab", "Name\tlogS\nalpha 1.5\nbeta 2.25 *\ngamma ?\n");
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "tab";
    ASSERT_TRUE(StartRun(*run));
    EXPECT_EQ(run->TableLineCount, 3);
    EXPECT_EQ(run->CalibrationCount, 2);
    EXPECT_EQ(run->PredictionCount, 1);
    EXPECT_EQ(run->TableLines(2).Text(), "beta 2.25 *");
    EXPECT_EQ(ClassOfLine(run->TableLines(1).Text()), LineClass::Calibration);
    EXPECT_EQ(ClassOfLine(run->TableLines(2).Text()), LineClass::Unchecked);
    EXPECT_EQ(ClassOfLine(run->TableLines(3).Text()), LineClass::Prediction);
    // The report holds the header alone.
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), kHeader);
}

TEST(QsprTable, BlankLinesAreSkippedAndCrLfReadsLikeLf) {
    TempDir dir;
    WriteFile(dir / "tab", "\r\nName logS\r\n\r\n  a 1\r\nb 2\r\n\r\nc ?\r\nd ?");
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "tab";
    ASSERT_TRUE(StartRun(*run));
    EXPECT_EQ(run->TableLineCount, 4);
    EXPECT_EQ(run->TableLines(0).Text(), "Name logS");
    EXPECT_EQ(run->TableLines(1).Text(), "a 1");
    EXPECT_EQ(run->TableLines(4).Text(), "d ?");
    EXPECT_EQ(run->CalibrationCount, 2);
    EXPECT_EQ(run->PredictionCount, 2);
}

TEST(QsprTable, ANewRunOverwritesAnEarlierReport) {
    TempDir dir;
    WriteFile(dir / kReportFileName, "old\r\n");
    WriteFile(dir / "tab", "H P\na 1\nb 2\n");
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "tab";
    ASSERT_TRUE(StartRun(*run));
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), kHeader);
}

TEST(QsprTable, TokensAndNames) {
    EXPECT_EQ(SplitTokens("name\t1.5"), SplitTokens("name   1.5"));
    EXPECT_EQ(SplitTokens("  a \t b  c d "), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitTokens(""), std::vector<std::string>{});
    EXPECT_EQ(SplitTokens("Molecule logS")[1], "logS");
    EXPECT_EQ(MoleculeNameOf("2-Butanone -0.19"), "2-Butanone");
    EXPECT_EQ(MoleculeNameOf("2-Butanone\t-0.19"), "2-Butanone");
    EXPECT_EQ(MoleculeNameOf("x ?"), "x");
    // A line ending in a blank after the "?" is classed by the blank.
    EXPECT_EQ(ClassOfLine("x ? "), LineClass::Calibration);
}

struct RefusalCase {
    const char* name;
    std::string content;  // "" with unreadable: no file at all
    bool missing;
    // The lines after "The QSPR table tab cannot be analyzed:", without their
    // five leading blanks.
    std::vector<std::string> reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class QsprTableRefusal : public ::testing::TestWithParam<RefusalCase> {};

// An earlier run's report stands in the folder: the refusal is told in the
// report made anew in its place.
TEST_P(QsprTableRefusal, RefusedWithAnAttentionBlockAfterTheHeader) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / kReportFileName, "an earlier run's report\r\n");
    if (!c.missing) WriteFile(dir / "tab", c.content);
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "tab";
    EXPECT_FALSE(StartRun(*run));
    EXPECT_EQ(run->ReportWriteFailure, "");
    std::vector<std::string> expected = kHeader;
    expected.insert(expected.end(), {"", "     A T T E N T I O N !", "",
                                     "     The QSPR table tab cannot be analyzed:"});
    for (const std::string& line : c.reason) expected.push_back("     " + line);
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), expected);
}

std::string ManyLines(int count) {
    std::string content = "H P\n";
    for (int i = 0; i < count; ++i) content += "m" + std::to_string(i) + " 1\n";
    return content;
}

// What a refusal says of a line that holds a comma, after the line.
const std::vector<std::string> kCommaNote = {
    "A comma ends a name or a value as the end of a line does.",
    "Write names with another character in place of a comma (2_4-Dimethylpentane) and name "
    "their outputs so;",
    "write decimals with a point (-0.82)."};

std::vector<std::string> WithCommaNote(std::vector<std::string> lines) {
    lines.insert(lines.end(), kCommaNote.begin(), kCommaNote.end());
    return lines;
}

// A refusal of one line names the file's own line number (blank lines
// count) and shows the line as written, never an item cut out of it.
INSTANTIATE_TEST_SUITE_P(
    EveryReason, QsprTableRefusal,
    ::testing::Values(
        RefusalCase{"Missing", "", true, {"the file cannot be read."}},
        RefusalCase{"Empty", "", false, {"the file holds no line."}},
        RefusalCase{"BlankLinesOnly", "\r\n \r\n\t\n", false, {"the file holds no line."}},
        RefusalCase{"HeaderOnly",
                    "Molecule logS\n",
                    false,
                    {"it holds no molecule line after its header line."}},
        RefusalCase{"NoCalibration",
                    "H P\na ?\nb ?\n",
                    false,
                    {"it needs at least two molecules with a measured property; it has 0."}},
        RefusalCase{"OneCalibration",
                    "H P\na 1.5\nb ?\n",
                    false,
                    {"it needs at least two molecules with a measured property; it has 1."}},
        RefusalCase{"PredictionFirst",
                    "H P\na 1\nb ?\n\nc 2\n",
                    false,
                    {"the molecule lines ending with ? must follow all the other molecule "
                     "lines; line 5 comes after one:",
                     "\"c 2\""}},
        RefusalCase{"PropertyWithLetters",
                    "H P\na 1\nb 2.5x\n",
                    false,
                    {"the property of the molecule b on line 3 is not a number:", "\"b 2.5x\""}},
        // A value that ends in a full stop is shown in its line, not
        // followed by another one.
        RefusalCase{"PropertyEndingInAFullStop",
                    "H P\na 1\nb\tn.d.\n",
                    false,
                    {"the property of the molecule b on line 3 is not a number:", "\"b\tn.d.\""}},
        RefusalCase{"UncheckedWithoutNumber",
                    "H P\na 1\nb *\n",
                    false,
                    {"the property of the molecule b on line 3 is not a number:", "\"b *\""}},
        RefusalCase{
            "TooManyLines", ManyLines(3001), false, {"it holds more than 3000 molecule lines."}},
        RefusalCase{"NameAlone",
                    "H P\na 1\r\n\r\nb\r\n",
                    false,
                    {"line 4 has no property or ? after the molecule name:", "\"b\""}},
        RefusalCase{"NameWithSlash",
                    "H P\na 1\n../b 2\n",
                    false,
                    {"the molecule name ../b on line 3 contains /, which no file name may hold:",
                     "\"../b 2\""}},
        // A NUL would cut "tab\0x.out" to "tab", the table itself.
        RefusalCase{"NameWithNul",
                    std::string("H P\na 1\ntab\0x 2\n", 16),
                    false,
                    {"the molecule name tab?x on line 3 contains a control character (code 0), "
                     "which no file name may hold:",
                     "\"tab?x 2\""}},
        // Cut at its NUL, "rezultat.rez\0x.out" would name the earlier
        // report, taken for an input the new report may not replace.
        RefusalCase{"ReportsNameWithNul",
                    std::string("H P\na 1\nrezultat.rez\0x 1.5\n", 27),
                    false,
                    {"the molecule name rezultat.rez?x on line 3 contains a control character "
                     "(code 0), which no file name may hold:",
                     "\"rezultat.rez?x 1.5\""}},
        RefusalCase{"NameWithEscape",
                    "H P\na 1\nb\x1b[1m 2\n",
                    false,
                    {"the molecule name b?[1m on line 3 contains a control character (code 27), "
                     "which no file name may hold:",
                     "\"b?[1m 2\""}},
        RefusalCase{"NameWithDelete",
                    "H P\na 1\nb ?\nc\x7f ?\n",
                    false,
                    {"the molecule name c? on line 4 contains a control character (code 127), "
                     "which no file name may hold:",
                     "\"c? ?\""}},
        // A comma ends an item as a line end does: the line is shown as the
        // user wrote it, with what the comma did.  An IUPAC name, a decimal
        // comma (whose "KS-105 -0" reads as a molecule of property -0), a
        // table of comma-separated values (its header "Molecule" alone, its
        // "logS" a molecule line without a property).
        RefusalCase{"CommaInAName", "Molecule logS\nhexane -3.84\n2,4-dimethylpentane -4.26\n",
                    false,
                    WithCommaNote({"line 3 has no property or ? after the molecule name:",
                                   "\"2,4-dimethylpentane -4.26\""})},
        RefusalCase{"DecimalComma", "Molecule logS\nKS-104 1.5\nKS-105 -0,82\n", false,
                    WithCommaNote({"line 3 has no property or ? after the molecule name:",
                                   "\"KS-105 -0,82\""})},
        RefusalCase{"CommaSeparatedValues", "Molecule,logS\nhexane,-3.84\nheptane,-4.53\n", false,
                    WithCommaNote({"line 1 has no property or ? after the molecule name:",
                                   "\"Molecule,logS\""})}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The first line is the header by rule.  When it reads as a molecule line
// (a number or ? after a name whose output is in the folder), the report
// says that it was taken as the header and its molecule is not in the run;
// the run goes on with the lines after it.
TEST(QsprTable, AFirstLineThatReadsAsAMoleculeIsNamedAsTheHeader) {
    struct Case {
        const char* what;
        std::string table;
        std::string noted;  // the line the note shows; "" for no note
    };
    const std::vector<Case> cases = {
        {"a molecule and its value", "hexane\t-3.84\r\nheptane -4.53\noctane -5.24\n",
         "hexane\t-3.84"},
        {"a molecule to predict", "\n  hexane ?\nheptane -4.53\noctane -5.24\n", "  hexane ?"},
        {"a header naming the property", "Molecule logS\nheptane -4.53\noctane -5.24\n", ""},
        // hexanol has no output here, so the line may well be a header.
        {"a number after a name without output", "hexanol 1\nheptane -4.53\noctane -5.24\n", ""},
        {"a word after an output's name", "hexane logS\nheptane -4.53\noctane -5.24\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir / "tab", c.table);
        WriteFile(dir / "hexane.out", "");
        auto run = testing::MakeRun(dir.Path());
        run->TableFileName = "tab";
        ASSERT_TRUE(StartRun(*run));
        EXPECT_EQ(run->CalibrationCount, 2);
        std::vector<std::string> expected = kHeader;
        if (!c.noted.empty()) {
            expected.insert(
                expected.end(),
                {"", "ATTENTION!", "     The first line of the table is taken as its header line:",
                 "     \"" + c.noted + "\"",
                 "     so the molecule hexane is not in this run; to analyze it put a "
                 "header line first."});
        }
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), expected);
    }
}

TEST(QsprTable, ExactlyThreeThousandMoleculeLinesAreAccepted) {
    TempDir dir;
    WriteFile(dir / "tab", ManyLines(3000));
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "tab";
    ASSERT_TRUE(StartRun(*run));
    EXPECT_EQ(run->CalibrationCount, 3000);
    EXPECT_EQ(run->TableLines(3000).Text(), "m2999 1");
}

}  // namespace
}  // namespace talmiro
