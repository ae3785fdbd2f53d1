#include "shell/qspr_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "support/des_cells.h"
#include "support/example_outputs.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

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

// A text as a spreadsheet saves "Unicode text": UTF-16 code units, little-
// or big-endian, with or without the byte-order mark U+FEFF.
std::string Utf16(std::u16string_view text, bool bigEndian, bool byteOrderMark) {
    std::u16string units = byteOrderMark ? u"\uFEFF" : u"";
    units += text;
    std::string bytes;
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

const std::u16string_view kUnicodeText =
    u"Molecule\tlogS\r\nhexane\t-3.84\r\n\u00C4thanol\t0.5\r\nheptane\t?\r\n";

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

// A table of `count` molecule lines under `header`: "m0", "m1", ... each
// with `value` after `separator`.
std::string TableOfLines(const std::string& header, const std::string& separator,
                         const std::string& value, int count) {
    std::string content = header + "\n";
    for (int i = 0; i < count; ++i) content += "m" + std::to_string(i) + separator + value + "\n";
    return content;
}

// What a refusal says of a line that holds a comma, after the line.
const std::vector<std::string> kCommaNote = {
    "A comma ends a name or a value as the end of a line does.",
    "Write names with another character in place of a comma (2_4-Dimethylpentane) and name "
    "their outputs so;",
    "write decimals with a point (-0.82)."};

// The lines of a refusal, then what the comma note says: that a comma
// ends an item, the pieces it made of the line and the one refused, then the
// advice.
std::vector<std::string> WithCommaNote(std::vector<std::string> lines, const std::string& pieces) {
    lines.insert(lines.end(), {kCommaNote[0], pieces});
    lines.insert(lines.end(), kCommaNote.begin() + 1, kCommaNote.end());
    return lines;
}

// What a refusal of a spreadsheet's CSV says to save instead: the first
// window lists only names without a dot, and a spreadsheet adds ".txt".
const std::vector<std::string> kSaveWithoutADot = {
    "Save the table as text with TABs between its columns under a name without a dot",
    "(logP and not logP.txt): the first window lists only names without a dot."};

// The refusal of a table of comma-separated values, its line `number` shown.
std::vector<std::string> CommaSeparated(const std::string& number, const std::string& line) {
    std::vector<std::string> lines{
        "it is a table of comma-separated values (a spreadsheet's CSV) as line " + number +
            " shows:",
        "\"" + line + "\"",
        "In a QSPR table a name and its value are kept apart by a TAB or blanks."};
    lines.insert(lines.end(), kSaveWithoutADot.begin(), kSaveWithoutADot.end());
    return lines;
}

// The refusal of a spreadsheet's CSV with semicolons: which lines show it
// ("lines 1 and 2 show"), those lines as written, then that a semicolon
// keeps nothing apart, how a table keeps a name and its value apart and
// writes a decimal, and what to save.
std::vector<std::string> SemicolonSeparated(const std::string& shown,
                                            const std::vector<std::string>& written) {
    std::vector<std::string> lines{
        "it is a spreadsheet's CSV with semicolons between its columns as " + shown};
    for (const std::string& line : written) lines.push_back("\"" + line + "\"");
    lines.insert(lines.end(),
                 {"A semicolon keeps nothing apart: in a QSPR table a name and its value are "
                  "kept apart",
                  "by a TAB or blanks and decimals are written with a point (-0.82)."});
    lines.insert(lines.end(), kSaveWithoutADot.begin(), kSaveWithoutADot.end());
    return lines;
}

const std::string kUtf16Refusal =
    "it is UTF-16 text (a spreadsheet's \"Unicode text\"); save it as plain text (UTF-8).";

// A refusal of one line names the file's own line number (blank lines
// count) and shows the line as written, never an item cut out of it.
INSTANTIATE_TEST_SUITE_P(
    EveryReason, QsprTableRefusal,
    ::testing::Values(
        RefusalCase{"Missing", "", true, {"the file cannot be read: No such file or directory."}},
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
        RefusalCase{"TooManyLines",
                    TableOfLines("H P", " ", "1", 3001),
                    false,
                    {"it holds more than 3000 molecule lines."}},
        RefusalCase{"NameAlone",
                    "H P\na 1\r\n\r\nb\r\n",
                    false,
                    {"line 4 has no property or ? after the molecule name:", "\"b\""}},
        RefusalCase{"NameWithSlash",
                    "H P\na 1\n../b 2\n",
                    false,
                    {"the molecule name ../b on line 3 contains / and no file name may hold it:",
                     "\"../b 2\""}},
        // A NUL would cut "tab\0x.out" to "tab", the table itself.
        RefusalCase{"NameWithNul",
                    std::string("H P\na 1\ntab\0x 2\n", 16),
                    false,
                    {"the molecule name tab?x on line 3 contains a control character (code 0) "
                     "and no file name may hold one:",
                     "\"tab?x 2\""}},
        // Cut at its NUL, "rezultat.rez\0x.out" would name the earlier
        // report, taken for an input the new report may not replace.
        RefusalCase{"ReportsNameWithNul",
                    std::string("H P\na 1\nrezultat.rez\0x 1.5\n", 27),
                    false,
                    {"the molecule name rezultat.rez?x on line 3 contains a control character "
                     "(code 0) and no file name may hold one:",
                     "\"rezultat.rez?x 1.5\""}},
        RefusalCase{"NameWithEscape",
                    "H P\na 1\nb\x1b[1m 2\n",
                    false,
                    {"the molecule name b?[1m on line 3 contains a control character (code 27) "
                     "and no file name may hold one:",
                     "\"b?[1m 2\""}},
        RefusalCase{"NameWithDelete",
                    "H P\na 1\nb ?\nc\x7f ?\n",
                    false,
                    {"the molecule name c? on line 4 contains a control character (code 127) "
                     "and no file name may hold one:",
                     "\"c? ?\""}},
        // A comma ends an item as a line end does: the line is shown as the
        // user wrote it, with what the comma did.  An IUPAC name, a decimal
        // comma (whose "KS-105 -0" reads as a molecule of property -0).
        // The line as a whole has its property: the refusal concerns one of
        // the pieces the comma made, and shows them all.
        RefusalCase{
            "CommaInAName", "Molecule logS\nhexane -3.84\n2,4-dimethylpentane -4.26\n", false,
            WithCommaNote({"a piece of line 3 has no property or ? after the molecule name:",
                           "\"2,4-dimethylpentane -4.26\""},
                          "This line reads as the pieces \"2\" and \"4-dimethylpentane "
                          "-4.26\"; the piece refused is \"2\".")},
        RefusalCase{
            "DecimalComma", "Molecule logS\nKS-104 1.5\nKS-105 -0,82\n", false,
            WithCommaNote({"a piece of line 3 has no property or ? after the molecule name:",
                           "\"KS-105 -0,82\""},
                          "This line reads as the pieces \"KS-105 -0\" and \"82\"; the "
                          "piece refused is \"82\".")},
        RefusalCase{
            "DecimalCommaSecondLine", "Molecule\tlogS\n1-Bromobutane -2,37\n1-Bromopropane -1.73\n",
            false,
            WithCommaNote({"a piece of line 2 has no property or ? after the molecule name:",
                           "\"1-Bromobutane -2,37\""},
                          "This line reads as the pieces \"1-Bromobutane -2\" and "
                          "\"37\"; the piece refused is \"37\".")},
        // A table saved as CSV is refused as one, its first line shown.
        RefusalCase{"CommaSeparatedValues", "Molecule,logS\nhexane,-3.84\nheptane,-4.53\n", false,
                    CommaSeparated("1", "Molecule,logS")},
        RefusalCase{"CommaSeparatedHeaderAlone", "Molecule,logS\n", false,
                    CommaSeparated("1", "Molecule,logS")},
        // Headers of several words, after blank lines, with CR LF.
        RefusalCase{"CommaSeparatedValuesOfManyColumns",
                    "\r\n\r\nCompound ID,Minimum Degree,measured log solubility in mols per "
                    "litre,smiles\r\nAmigdalin,1,-0.77,OCC3OC(OCC2OC(OC(C#N)c1ccccc1)C(O)C(O)C2O)"
                    "C(O)C3O\r\n",
                    false,
                    CommaSeparated("3",
                                   "Compound ID,Minimum Degree,measured log solubility in "
                                   "mols per litre,smiles")},
        // A name that holds a comma is quoted in CSV.
        RefusalCase{"CommaSeparatedValuesWithQuotedNames",
                    "\"Molecule\",\"logS\"\n\"2,4-Dimethylpentane\",-4.26\nhexane,-3.84\n", false,
                    CommaSeparated("1", "\"Molecule\",\"logS\"")},
        // 1600 molecules make 3202 items: no count of them is the table's.
        RefusalCase{"CommaSeparatedValuesOfManyLines",
                    TableOfLines("Molecule,logS", ",", "1", 1600), false,
                    CommaSeparated("1", "Molecule,logS")},
        // A spreadsheet's CSV where a comma is the decimal sign joins its
        // columns by semicolons; so may one with decimal points.  Its first
        // two lines are shown (blank lines count), and the advice for a
        // comma in a name is not given.
        RefusalCase{
            "SemicolonsAndDecimalCommas",
            "Molecule;logS\n1-Bromobutane;-2,37\n1-Bromopropane;-1,73\n", false,
            SemicolonSeparated("lines 1 and 2 show:", {"Molecule;logS", "1-Bromobutane;-2,37"})},
        RefusalCase{"SemicolonsAndDecimalPoints", "Molecule;logS\nn-BuBr;2.75\nn-PrBr;2.10\n",
                    false,
                    SemicolonSeparated("lines 1 and 2 show:", {"Molecule;logS", "n-BuBr;2.75"})},
        RefusalCase{"SemicolonsAfterBlankLinesWithCrLf",
                    "\r\n\r\nMolecule;logS\r\n\r\nhexane;-3,84\r\nheptane;-4,53\r\n", false,
                    SemicolonSeparated("lines 3 and 5 show:", {"Molecule;logS", "hexane;-3,84"})},
        RefusalCase{"SemicolonHeaderAlone", "Molecule;logS\n", false,
                    SemicolonSeparated("line 1 shows:", {"Molecule;logS"})},
        // Quoted names; a header whose comma is its own, not a column's.
        RefusalCase{
            "SemicolonsWithQuotedNamesAndACommaInTheHeader",
            "\"Compound ID\";\"logS (mol/L, 25 C)\"\n\"benzoic acid\";-1,55\n", false,
            SemicolonSeparated("lines 1 and 2 show:", {"\"Compound ID\";\"logS (mol/L, 25 C)\"",
                                                       "\"benzoic acid\";-1,55"})},
        // 3001 lines of one item each: no count of them is the table's.
        RefusalCase{"SemicolonsOfManyLines", TableOfLines("Molecule;logS", ";", "1.5", 3001), false,
                    SemicolonSeparated("lines 1 and 2 show:", {"Molecule;logS", "m0;1.5"})},
        // Empty pieces are no pieces: the blank between two commas is passed over.
        RefusalCase{
            "CommaSeparatedValuesWithCas",
            "Molecule logS\nhexane , -3.84,,110-54-3\nheptane -4.53\n", false,
            WithCommaNote({"a piece of line 2 has no property or ? after the molecule name:",
                           "\"hexane , -3.84,,110-54-3\""},
                          "This line reads as the pieces \"hexane\" \"-3.84\" and "
                          "\"110-54-3\"; the piece refused is \"hexane\".")},
        // The class of a line is its last character: a third column after
        // the ? (a CAS number, as spreadsheets keep one) makes it a measured
        // line whose property is the ?.
        RefusalCase{"ThirdColumnAfterTheQuestionMark",
                    "Molecule\tlogS\nhexane\t-3.84\nheptane\t-4.53\nSimetryn\t?\t1014-70-6\n",
                    false,
                    {"the molecule Simetryn on line 4 has ? for its property but more after the ?:",
                     "\"Simetryn\t?\t1014-70-6\"",
                     "A line to predict must end with its ?; here \"1014-70-6\" follows it."}},
        RefusalCase{"StarAfterTheQuestionMark",
                    "H P\na 1\nb 2\nc ? *\n",
                    false,
                    {"the molecule c on line 4 has ? for its property but more after the ?:",
                     "\"c ? *\"", "A line to predict must end with its ?; here \"*\" follows it."}},
        // A value pasted from a document looks like a number on the screen.
        RefusalCase{"MinusSign",
                    "H P\na 1\nToluene \xE2\x88\x92"
                    "2.21\n",
                    false,
                    {"the property of the molecule Toluene on line 3 is not a number:",
                     "\"Toluene \xE2\x88\x92"
                     "2.21\"",
                     "The line holds the character U+2212 (minus sign) where the table takes "
                     "\"-\" (hyphen-minus)."}},
        RefusalCase{"EnDash",
                    "H P\na 1\nToluene\t\xE2\x80\x93"
                    "2.21\n",
                    false,
                    {"the property of the molecule Toluene on line 3 is not a number:",
                     "\"Toluene\t\xE2\x80\x93"
                     "2.21\"",
                     "The line holds the character U+2013 (en dash) where the table takes "
                     "\"-\" (hyphen-minus)."}},
        RefusalCase{
            "NoBreakSpaceBetweenNameAndValue",
            "H P\na 1\nToluene\xC2\xA0-2.21\n",
            false,
            {"line 3 has no property or ? after the molecule name:", "\"Toluene\xC2\xA0-2.21\"",
             "The line holds the character U+00A0 (no-break space) where the table takes "
             "a blank or a TAB."}},
        RefusalCase{"NoBreakSpaceAfterValue",
                    "H P\na 1\nToluene -2.21\xC2\xA0\n",
                    false,
                    {"the property of the molecule Toluene on line 3 is not a number:",
                     "\"Toluene -2.21\xC2\xA0\"",
                     "The line holds the character U+00A0 (no-break space) where the table takes "
                     "a blank or a TAB."}},
        // A name may hold a dash of any kind, as its output's name does: a
        // value refused for another reason says nothing of it.
        RefusalCase{"EnDashInANameIsNoReason",
                    "H P\na 1\nN\xE2\x80\x93x 2.5x\n",
                    false,
                    {"the property of the molecule N\xE2\x80\x93x on line 3 is not a number:",
                     "\"N\xE2\x80\x93x 2.5x\""}},
        // "Unicode text" of a spreadsheet, in every byte order, with its
        // byte-order mark or without.
        RefusalCase{"Utf16LittleEndian", Utf16(kUnicodeText, false, true), false, {kUtf16Refusal}},
        RefusalCase{"Utf16BigEndian", Utf16(kUnicodeText, true, true), false, {kUtf16Refusal}},
        RefusalCase{"Utf16LittleEndianWithoutMark",
                    Utf16(kUnicodeText, false, false),
                    false,
                    {kUtf16Refusal}},
        RefusalCase{
            "Utf16BigEndianWithoutMark", Utf16(kUnicodeText, true, false), false, {kUtf16Refusal}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// What the report says of a first line taken as the header: the line as
// written, then what becomes of its molecule (LeftOut, MaybeLeftOut).
std::vector<std::string> HeaderNote(const std::string& line, std::vector<std::string> sequel) {
    std::vector<std::string> note{
        "", "ATTENTION!",
        "     The first line of the table is taken as its header line:", "     \"" + line + "\""};
    note.insert(note.end(), sequel.begin(), sequel.end());
    return note;
}

// The molecule's output is in the folder.
std::vector<std::string> LeftOut(const std::string& molecule) {
    return {"     so the molecule " + molecule +
            " is not in this run; to analyze it put a header line first."};
}

// No output of that name is in the folder: the line may be a header after
// all, and the molecule would need its output as well.
std::vector<std::string> MaybeLeftOut(const std::string& molecule) {
    return {"     so if " + molecule +
                " is a molecule it is not in this run; to analyze it put a header line first",
            "     and its output " + molecule + ".out in the folder."};
}

// The table window's OK on the table "tab" of `table`, in a folder that
// also holds `outputs` (empty files): whether the run went on, the run and
// its report then.
struct Started {
    bool accepted;
    std::unique_ptr<Run> run;
    std::vector<std::string> report;
};

Started StartOn(const std::string& table, const std::vector<std::string>& outputs) {
    TempDir dir;
    WriteFile(dir / "tab", table);
    for (const std::string& output : outputs) WriteFile(dir / output, "");
    Started started{false, testing::MakeRun(dir.Path()), {}};
    started.run->TableFileName = "tab";
    started.accepted = StartRun(*started.run);
    started.report = ReadCrLfLines(dir / kReportFileName);
    return started;
}

// The report's header, then each block in turn.
std::vector<std::string> ReportOf(const std::vector<std::vector<std::string>>& blocks) {
    std::vector<std::string> lines = kHeader;
    for (const std::vector<std::string>& block : blocks)
        lines.insert(lines.end(), block.begin(), block.end());
    return lines;
}

// The note of the molecules a table lists more than once, one line each.
std::vector<std::string> RepeatsNote(const std::vector<std::string>& molecules) {
    std::vector<std::string> note{"", "ATTENTION!",
                                  "     The table lists these molecules more than once; each of "
                                  "their lines counts as a molecule:"};
    for (const std::string& molecule : molecules) note.push_back("     " + molecule);
    return note;
}

// The first line is the header by rule.  When it reads as a molecule line
// (a number or ? as its second word), the report says that it was taken as
// the header and its molecule is not in the run, whatever the folder holds;
// the run goes on with the lines after it.  A UTF-8 byte-order mark before
// the first line is no part of it.
TEST(QsprTable, AFirstLineThatReadsAsAMoleculeIsNamedAsTheHeader) {
    struct Case {
        const char* what;
        std::string table;
        std::string noted;  // the line the note shows; "" for no note
        std::vector<std::string> sequel;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<Case> cases = {
        {"a molecule and its value", "hexane\t-3.84\r\nheptane -4.53\noctane -5.24\n",
         "hexane\t-3.84", LeftOut("hexane")},
        {"a molecule to predict", "\n  hexane ?\nheptane -4.53\noctane -5.24\n", "  hexane ?",
         LeftOut("hexane")},
        {"a header naming the property", "Molecule logS\nheptane -4.53\noctane -5.24\n", "", {}},
        {"a header after a byte-order mark",
         bom + "Molecule logS\nheptane -4.53\noctane -5.24\n",
         "",
         {}},
        {"a word after an output's name", "hexane logS\nheptane -4.53\noctane -5.24\n", "", {}},
        {"a molecule after a byte-order mark", bom + "hexane\t-3.84\nheptane -4.53\noctane -5.24\n",
         "hexane\t-3.84", LeftOut("hexane")},
        {"a number after a name without output", "hexanol 1\nheptane -4.53\noctane -5.24\n",
         "hexanol 1", MaybeLeftOut("hexanol")},
        {"a molecule whose output differs in case", "Hexane -3.84\nheptane -4.53\noctane -5.24\n",
         "Hexane -3.84", MaybeLeftOut("Hexane")},
        // The molecule is in the run all the same, by a later line.
        {"a molecule listed again later",
         "hexane -3.84\nheptane -4.53\nhexane -3.8\n",
         "hexane -3.84",
         {"     so this line is not in this run; hexane is in it from line 3."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Started started = StartOn(c.table, {"hexane.out"});
        ASSERT_TRUE(started.accepted);
        EXPECT_EQ(started.run->CalibrationCount, 2);
        EXPECT_EQ(started.run->TableLines(1).Text(), "heptane -4.53");
        EXPECT_EQ(started.report,
                  c.noted.empty() ? kHeader : ReportOf({HeaderNote(c.noted, c.sequel)}));
    }
}

// The header line keeps no byte-order mark: its words are the property's
// name and the rest, as the user sees them.
TEST(QsprTable, AByteOrderMarkIsNoPartOfTheHeader) {
    const Started started = StartOn("\xEF\xBB\xBFMolecule\tlogS\r\na 1\r\nb 2\r\n", {});
    ASSERT_TRUE(started.accepted);
    EXPECT_EQ(started.run->TableLines(0).Text(), "Molecule\tlogS");
    EXPECT_EQ(started.run->TableLineCount, 2);
}

// A table refused after its first line was taken as the header says so
// first: the refusal that follows (one measured molecule, no molecule line)
// then reads with its reason.
TEST(QsprTable, TheHeaderNoteComesBeforeARefusal) {
    struct Case {
        const char* what;
        std::string table;
        std::string noted;
        std::vector<std::string> sequel;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"one measured molecule left", "1-Butanol 0.1\n1-Pentanol -0.6\n1-Propanol ?\n",
         "1-Butanol 0.1", LeftOut("1-Butanol"),
         "it needs at least two molecules with a measured property; it has 1."},
        {"no molecule line left", "1-Propanol ?\n", "1-Propanol ?", MaybeLeftOut("1-Propanol"),
         "it holds no molecule line after its header line."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Started started = StartOn(c.table, {"1-Butanol.out"});
        EXPECT_FALSE(started.accepted);
        EXPECT_EQ(started.report,
                  ReportOf({HeaderNote(c.noted, c.sequel),
                            testing::AttentionBlock({"     The QSPR table tab cannot be analyzed:",
                                                     "     " + c.reason})}));
    }
}

// A molecule on two lines is two molecules of the run, as the table says,
// and the report names it with every line it stands on (file lines, blank
// ones counted), each name once, in the order first met.  Names compare as
// written: "Hexane" and "hexane" name two outputs.
TEST(QsprTable, AMoleculeListedTwiceIsNamedWithItsLines) {
    const Started started = StartOn(
        "Molecule logS\nhexane -3.84\nheptane -4.53\n\nhexane -3.84\nHexane -3.8\n"
        "octane -5.24\nheptane\t-4.5\nheptane ?\n",
        {});
    ASSERT_TRUE(started.accepted);
    EXPECT_EQ(started.run->CalibrationCount, 6);
    EXPECT_EQ(started.run->PredictionCount, 1);
    EXPECT_EQ(
        started.report,
        ReportOf({RepeatsNote({"hexane is on lines 2 and 5", "heptane is on lines 3 8 and 9"})}));

    // Commas may put one molecule on a line more than once.
    const Started commas = StartOn(
        "Molecule logS\nhexane -3.84,hexane -3.84\nheptane -4.53,heptane -4.5,octane -5.24\n"
        "heptane -4.5\n",
        {});
    ASSERT_TRUE(commas.accepted);
    EXPECT_EQ(commas.run->CalibrationCount, 6);
    EXPECT_EQ(commas.report, ReportOf({RepeatsNote({"hexane is twice on line 2",
                                                    "heptane is on lines 3 (twice) and 4"})}));
}

// Without a header line and with a molecule twice, both notes stand before
// the analysis, the header note first; the molecule of the header line is
// none of the run's.
TEST(QsprTable, TheHeaderNoteAndTheRepeatsBothStand) {
    const Started started =
        StartOn("hexane -3.84\nheptane -4.53\nheptane -4.53\noctane -5.24\n", {"hexane.out"});
    ASSERT_TRUE(started.accepted);
    EXPECT_EQ(started.run->CalibrationCount, 3);
    EXPECT_EQ(started.report, ReportOf({HeaderNote("hexane -3.84", LeftOut("hexane")),
                                        RepeatsNote({"heptane is on lines 2 and 3"})}));
}

// A whole run of a table that lists a molecule twice: the report names it
// before the analysis, and the run fits it twice, as the table says.  Each
// of its lines is a calibration row of its own, read from the one output,
// with the same cells in every file.
TEST(QsprTable, AMoleculeListedTwiceIsFittedTwice) {
    TempDir dir;
    const std::vector<std::string> molecules = {"1-Butanol", "Benzene", "1-Pentanol",
                                                "1-Bromobutane", "Toluene"};
    for (const std::string& molecule : molecules)
        std::filesystem::copy_file(testing::EsolExampleDir() / (molecule + ".out"),
                                   dir / (molecule + ".out"));
    std::filesystem::copy_file(testing::EsolExampleDir() / "descript.txt", dir / "descript.txt");
    WriteFile(dir / "tab",
              "Molecule\tlogS\n1-Butanol\t0.0\nBenzene\t-1.64\n1-Pentanol\t-0.6\n"
              "1-Butanol\t0.0\n1-Bromobutane\t-2.37\nToluene\t?\n");
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(testing::RunWhole(*run, "tab", testing::kNoOptions));

    const std::vector<std::string> report = ReadCrLfLines(dir / kReportFileName);
    const std::vector<std::string> opening =
        ReportOf({RepeatsNote({"1-Butanol is on lines 2 and 5"})});
    ASSERT_GE(report.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(report.begin(),
                                       report.begin() + static_cast<long>(opening.size())),
              opening);
    EXPECT_TRUE(testing::EndsWithClosingRemark(report));
    // Five lines with a measured value, one of them a repeat.
    EXPECT_NE(
        std::find(report.begin(), report.end(), "     Number of molecules in calibration set:  5"),
        report.end());

    // Rows in table order, calibration first: the repeat is row 4.
    for (const char* file : {"tabwho.des", "tabfrg.des", "tabvfr.des"}) {
        SCOPED_TRACE(file);
        const auto cells = testing::DesCells(dir / file);
        ASSERT_EQ(cells.size(), 7u);  // the header and six molecules
        std::vector<std::string> names;
        for (std::size_t r = 1; r < cells.size(); ++r) names.push_back(cells[r].at(0));
        EXPECT_EQ(names, (std::vector<std::string>{"1-Butanol", "Benzene", "1-Pentanol",
                                                   "1-Butanol", "1-Bromobut", "Toluene"}));
        EXPECT_EQ(cells[1], cells[4]);
    }
}

// A molecule name may hold a semicolon: a line where the name is followed
// by a TAB or a blank and a value reads as before, whether the header or
// the other lines hold semicolons.  "hexane; -3.84" names "hexane;", whose
// output is "hexane;.out".
TEST(QsprTable, TablesWithSemicolonsThatReadAreStillRead) {
    struct Case {
        const char* what;
        std::string table;
        std::string firstMolecule;  // the stored line
    };
    const std::vector<Case> cases = {
        {"names with semicolons between TABs", "Molecule\tlogS\nA;B\t1.5\nC;D\t2\n", "A;B\t1.5"},
        {"a header with a semicolon", "Molecule;logS\na;b 1.5\nc 2\n", "a;b 1.5"},
        {"a blank after each semicolon", "Molecule;logS\nhexane; -3.84\nheptane; -4.53\n",
         "hexane; -3.84"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Started started = StartOn(c.table, {});
        ASSERT_TRUE(started.accepted);
        EXPECT_EQ(started.run->CalibrationCount, 2);
        EXPECT_EQ(started.run->TableLines(1).Text(), c.firstMolecule);
        EXPECT_EQ(started.report, kHeader);
    }
}

// The refusal of a table "tab" that cannot be read, for `reason`.
std::vector<std::string> CannotBeRead(const std::string& reason) {
    return ReportOf({testing::AttentionBlock({"     The QSPR table tab cannot be analyzed:",
                                              "     the file cannot be read: " + reason + "."})});
}

// A table that cannot be read is refused with why, in the system's words
// where the system gave them.
TEST(QsprTable, ATableThatCannotBeReadIsRefusedWithWhy) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a link to itself",
         [](const std::filesystem::path& tab) { std::filesystem::create_symlink("tab", tab); },
         "Too many levels of symbolic links"},
        {"a folder",
         [](const std::filesystem::path& tab) { std::filesystem::create_directory(tab); },
         "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir / "tab");
        auto run = testing::MakeRun(dir.Path());
        run->TableFileName = "tab";
        EXPECT_FALSE(StartRun(*run));
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), CannotBeRead(c.reason));
    }
}

// A table the user may not read.  Run as a user without privileges: root
// reads a file of mode 000.
TEST(QsprTable, ATableTheUserMayNotReadIsRefusedWithPermissionDenied) {
    TempDir dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    WriteFile(dir / "tab", "Molecule\tlogS\na\t1\nb\t2\n");
    std::filesystem::permissions(dir / "tab", std::filesystem::perms::none);
    EXPECT_TRUE(testing::RunUnprivileged([&dir] {
        auto run = testing::MakeRun(dir.Path());
        run->TableFileName = "tab";
        return !StartRun(*run);
    }));
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName), CannotBeRead("Permission denied"));
}

TEST(QsprTable, ExactlyThreeThousandMoleculeLinesAreAccepted) {
    TempDir dir;
    WriteFile(dir / "tab", TableOfLines("H P", " ", "1", 3000));
    auto run = testing::MakeRun(dir.Path());
    run->TableFileName = "tab";
    ASSERT_TRUE(StartRun(*run));
    EXPECT_EQ(run->CalibrationCount, 3000);
    EXPECT_EQ(run->TableLines(3000).Text(), "m2999 1");
}

}  // namespace
}  // namespace talmiro
