/*
 * Tests how molecules are sorted into chemical classes and which files that sorting saves. Each
 * test fills the descriptor rows of a Run with indicator columns and then calls
 * AssignChemicalClass alone, or ClassifyMolecules followed by FinishSaving. It then checks the
 * class table, the class file, the QSPR tables of the largest class and the attention notice in
 * the report. The helpers work from a class back to its columns: SubsetsInClassOrder gives the
 * order of S, SetIndicatorsForClass writes the columns that give a class, and MakeClassRun puts
 * calibration rows before prediction rows. The later tests put links, read-only files, a size
 * limit, an unprivileged user and a name-taking hook in the way of the run. They check that no
 * file the run did not write is replaced and that each failure is named in the notice.
 */
#include "models/chemical_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "disk/regular_file.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::FileNamesIn;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The 16 subsets of {b, c, d, e} in the order of the classes, built by enumeration: by size,
// then the subsets of one size in lexicographic order of their members b, c, d, e.
std::vector<std::array<bool, 4>> SubsetsInClassOrder() {
    // Collects the arrangements size by size. Sizes 0 to 4 have 1, 4, 6, 4 and 1 arrangements, 16
    // in all.
    std::vector<std::array<bool, 4>> subsets;
    for (int size = 0; size <= 4; ++size) {
        std::array<bool, 4> chosen{};
        // Putting the trues first gives the largest arrangement, since true sorts above false.
        // prev_permutation then walks down through every arrangement of this size until it wraps
        // and returns false. For size 1 this gives b, c, d, e in turn, which are S = 1 to 4. Sizes
        // 0 and 4 have a single arrangement each.
        std::fill(chosen.begin(), chosen.begin() + size, true);
        do subsets.push_back(chosen);
        while (std::prev_permutation(chosen.begin(), chosen.end()));
    }
    return subsets;
}

using ColumnValues = std::vector<std::pair<long, double>>;

// Writes each (column, value) pair into the row's descriptor cells. An empty list leaves the row
// as it is, so its columns stay Empty.
void SetColumns(Run& run, long row, const ColumnValues& values) {
    for (const auto& [column, value] : values) testing::SetDescriptorCell(run, row, column, value);
}

// A run of calibration rows only, each row named m<row>, property "1".
std::unique_ptr<Run> RunWithRows(const std::filesystem::path& dir, long rows) {
    auto run = testing::MakeRun(dir);
    run->TableFileName = "table";
    run->CalibrationCount = rows;
    for (long i = 1; i <= rows; ++i) {
        testing::SetDescriptorCell(*run, i, kMoleculeNameColumn, "m" + std::to_string(i));
        // Property "1" makes every row a molecule with a measured value. The class tests that use
        // this helper only read the class columns.
        testing::SetDescriptorCell(*run, i, kPropertyColumn, "1");
    }
    return run;
}

// Three A levels, three f levels and 16 subsets give 144 rows, one for each class from 1 to 144.
TEST(AssignChemicalClass, EveryIndicatorCombinationHasItsOwnClass) {
    const auto subsets = SubsetsInClassOrder();
    ASSERT_EQ(subsets.size(), 16u);
    // Each indicator is set through each of its columns in turn.
    const std::vector<ColumnValues> ohNhLevels[3] = {
        {ColumnValues{}},
        {{{29, 1}}, {{30, 3}}, {{29, 1}, {30, 0}}},
        {{{29, 2}}, {{29, 1}, {30, 1}}, {{29, 4}}, {{29, 3}, {30, 2}}},
    };
    // Level f = 0 leaves columns 196 and 54 Empty or zero. Level f = 1 has 196 at 6 with 54 absent
    // or zero. Level f = 2 has 54 positive. Each level lists several ways to reach it.
    const std::vector<ColumnValues> aromaticLevels[3] = {
        {{}, {{196, 0}, {54, 0}}},
        {{{196, 6}}, {{196, 6}, {54, 0}}},
        {{{196, 5}, {54, 1}}, {{196, 6}, {54, 2}}},
    };
    // The columns of b (38, 42), c (41, 44), d (12) and e (7 to 10), in the member order of
    // SubsetsInClassOrder. A 1 in any one of a member's columns turns that member on.
    const std::vector<long> featureColumns[4] = {{38, 42}, {41, 44}, {12}, {7, 8, 9, 10}};

    TempDir dir;
    auto run = RunWithRows(dir.Path(), 144);
    std::vector<int> expected;
    long row = 0;
    for (int a = 0; a < 3; ++a)
        for (int f = 0; f < 3; ++f)
            for (std::size_t s = 0; s < 16; ++s) {
                ++row;
                // The row number modulo the number of choices rotates through each level's
                // variants and each member's columns as the rows advance. For example, row 50
                // takes O-H variant 50 % 3 = 2, which is {29: 1, 30: 0}.
                const auto pick = [row](const auto& choices) {
                    return choices[static_cast<std::size_t>(row) % choices.size()];
                };
                SetColumns(*run, row, pick(ohNhLevels[a]));
                SetColumns(*run, row, pick(aromaticLevels[f]));
                for (std::size_t k = 0; k < 4; ++k)
                    if (subsets[s][k])
                        testing::SetDescriptorCell(*run, row, pick(featureColumns[k]), 1);
                // The loop order makes each row's expected class equal its row number. Row 50 has
                // a = 1, f = 0 and s = 1, so it expects 48 + 0 + 1 + 1 = 50.
                expected.push_back(48 * a + 16 * f + static_cast<int>(s) + 1);
            }
    AssignChemicalClass(*run);

    std::set<long> classes;
    for (long i = 1; i <= 144; ++i) {
        // Column 3 of the class table holds the class as a number.
        const long cls = static_cast<long>(run->ClassTable(i, 3).Number());
        EXPECT_EQ(cls, expected[static_cast<std::size_t>(i - 1)]) << "row " << i;
        classes.insert(cls);
    }
    // 144 different classes, the lowest 1 and the highest 144, means every class from 1 to 144 is
    // reached exactly once.
    EXPECT_EQ(classes.size(), 144u);
    EXPECT_EQ(*classes.begin(), 1);
    EXPECT_EQ(*classes.rbegin(), 144);
}

TEST(AssignChemicalClass, TheCasesOfTheClassDefinition) {
    struct Case {
        const char* what;
        ColumnValues columns;
        int expectedClass;
    };
    // Worked cases. "Phosphorus and a halogen" is S = {d, e} = 10, so class 11. "More than 7
    // rings" leaves 54 and 196 Empty, so f = 0, and A = 1 with a halogen gives 48 + 4 + 1 = 53.
    // "All features" gives 96 + 32 + 15 + 1 = 144. Any negative or fractional count gives class 0.
    const Case cases[] = {
        {"nothing", {}, 1},
        {"explicit zeros everywhere",
         {{7, 0},
          {8, 0},
          {9, 0},
          {10, 0},
          {12, 0},
          {29, 0},
          {30, 0},
          {38, 0},
          {41, 0},
          {42, 0},
          {44, 0},
          {54, 0},
          {196, 0}},
         1},
        {"one O-H", {{29, 1}, {30, 0}}, 49},
        {"three N-H, no O-H", {{29, 0}, {30, 3}}, 49},
        {"one O-H and one N-H", {{29, 1}, {30, 1}}, 97},
        {"four O-H", {{29, 4}}, 97},
        {"N-O of column 38 alone", {{38, 1}}, 2},
        {"N-O of column 42 alone", {{42, 2}}, 2},
        {"C=N of column 41", {{41, 1}}, 3},
        {"C#N of column 44", {{44, 1}}, 3},
        {"one iodine", {{10, 1}}, 5},
        {"phosphorus and a halogen", {{12, 1}, {7, 1}}, 11},
        {"carbon-only aromatic ring", {{196, 6}, {54, 0}}, 17},
        {"aromatic ring with a heavier atom", {{196, 6}, {54, 1}}, 33},
        {"more than 7 rings: 54 and 196 Empty", {{29, 1}, {8, 2}}, 53},
        {"all features, a > 1, f = 2",
         {{29, 2}, {42, 1}, {44, 1}, {12, 1}, {9, 1}, {196, 8}, {54, 2}},
         144},
        {"a = 2, b only, f = 2", {{29, 2}, {38, 1}, {196, 6}, {54, 1}}, 130},
        {"a negative", {{29, -1}}, 0},
        {"a between 0 and 1", {{29, 0.5}}, 0},
        {"b = -1", {{38, -1}}, 0},
        {"d = -1", {{12, -2}}, 0},
        {"f negative", {{196, -1}, {54, 0}}, 0},
    };
    TempDir dir;
    // Row i of the run holds the columns of cases[i - 1]. Every row is a calibration row.
    auto run = RunWithRows(dir.Path(), std::size(cases));
    for (long i = 1; i <= static_cast<long>(std::size(cases)); ++i)
        SetColumns(*run, i, cases[i - 1].columns);
    AssignChemicalClass(*run);
    for (long i = 1; i <= static_cast<long>(std::size(cases)); ++i)
        EXPECT_EQ(run->ClassTable(i, 3).Number(), cases[i - 1].expectedClass) << cases[i - 1].what;
}

TEST(AssignChemicalClass, KeepsNameTokenAndPositionOfEveryRowWithAPerMoleculeCaption) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    RecordingProgress window;
    run->Progress = &window;
    // Three calibration rows, then two prediction rows. The prediction rows get the token "?"
    // whatever their property cell holds.
    run->CalibrationCount = 3;
    run->PredictionCount = 2;
    const char* names[] = {"ethanol", "zero", "odd", "p-one", "p-two"};
    for (long i = 1; i <= 5; ++i)
        testing::SetDescriptorCell(*run, i, kMoleculeNameColumn, names[i - 1]);
    testing::SetDescriptorCell(*run, 1, kPropertyColumn, "-0.77");
    testing::SetDescriptorCell(*run, 2, kPropertyColumn, "0");
    // The token is copied as text, so "n/a" is kept and is no reason to drop the row.
    testing::SetDescriptorCell(*run, 3, kPropertyColumn, "n/a");
    // A prediction row's cell is not read.
    testing::SetDescriptorCell(*run, 4, kPropertyColumn, "5");
    SetColumns(*run, 1, {{29, 1}});
    SetColumns(*run, 4, {{29, 1}});  // same indicators, same class, wherever the row stands
    AssignChemicalClass(*run);

    const auto& table = run->ClassTable;
    // The table has four columns: the name, the property token, the class and the row's position
    // in the descriptor table. Row 0 and column 0 stay Empty.
    EXPECT_EQ(table.LastRow(), 5);
    EXPECT_EQ(table.LastColumn(), 4);
    const char* tokens[] = {"-0.77", "0", "n/a", "?", "?"};
    const int classes[] = {49, 1, 1, 49, 1};
    for (long i = 1; i <= 5; ++i) {
        EXPECT_EQ(table(i, 1).Text(), names[i - 1]);
        EXPECT_EQ(table(i, 2).Text(), tokens[i - 1]);
        // Rows 1 and 4 have one O-H each, so class 49. The other rows have no indicators, so class
        // 1.
        EXPECT_EQ(table(i, 3).Number(), classes[i - 1]);
        EXPECT_EQ(table(i, 4).Number(), i);
    }
    for (long c = 0; c <= 4; ++c) EXPECT_TRUE(table(0, c).IsEmpty());
    for (long r = 0; r <= 5; ++r) EXPECT_TRUE(table(r, 0).IsEmpty());

    // One caption per molecule, in row order, with no call to pump events.
    std::vector<std::string> captions;
    for (const auto& call : window.Calls()) captions.push_back(call.text);
    EXPECT_EQ(captions, (std::vector<std::string>{"The classification of the molecule ethanol",
                                                  "The classification of the molecule zero",
                                                  "The classification of the molecule odd",
                                                  "The classification of the molecule p-one",
                                                  "The classification of the molecule p-two"}));
    EXPECT_EQ(window.DoEventsCount(), 0);
}

// ---- The class table file and the QSPR table of the largest class ----

// One molecule of a synthetic run: its property token ("?" for a prediction molecule) and the
// class that its indicator columns give.
struct Molecule {
    std::string name;
    std::string token;
    // A class from 0 to 144, turned into indicator columns by SetIndicatorsForClass.
    int cls;
};

// Sets the indicator columns of a row so that they give class cls (0 with a negative O-H count).
void SetIndicatorsForClass(Run& run, long row, int cls) {
    // A negative O-H count is one of the inputs that give class 0.
    if (cls == 0) {
        testing::SetDescriptorCell(run, row, 29, -1);
        return;
    }
    // k = cls - 1 splits as 48·A + 16·f + s. For class 74, k = 73 gives A = 1, f = 25 / 16 = 1 and
    // s = 73 % 16 = 9, the subset {c, e}. The columns are then 29 = 1, 44 = 1, 9 = 1, 196 = 6 and
    // 54 = 0.
    const int k = cls - 1;
    const auto subset = SubsetsInClassOrder()[static_cast<std::size_t>(k % 16)];
    const int aromatic = k % 48 / 16;
    // Every indicator column is written, zeros included, with one column per member: 38 for b, 44
    // for c, 12 for d and 9 for e.
    SetColumns(run, row,
               {{29, k / 48},
                {38, subset[0]},
                {44, subset[1]},
                {12, subset[2]},
                {9, subset[3]},
                {196, aromatic > 0 ? 6 : 0},
                {54, aromatic == 2 ? 1 : 0}});
}

// The calibration molecules must come before the prediction molecules, as in a table.
std::unique_ptr<Run> MakeClassRun(const std::filesystem::path& dir, const std::string& table,
                                  const std::vector<Molecule>& molecules) {
    // A "?" token marks a prediction row, which gets no property cell. Any other token becomes the
    // calibration row's property. The run knows the two kinds only by their counts, so a
    // calibration row after a prediction row fails the expectation.
    auto run = testing::MakeRun(dir);
    run->TableFileName = table;
    long row = 0;
    for (const Molecule& m : molecules) {
        ++row;
        testing::SetDescriptorCell(*run, row, kMoleculeNameColumn, m.name);
        if (m.token == "?") {
            ++run->PredictionCount;
        } else {
            EXPECT_EQ(run->PredictionCount, 0) << "calibration after prediction";
            ++run->CalibrationCount;
            testing::SetDescriptorCell(*run, row, kPropertyColumn, m.token);
        }
        SetIndicatorsForClass(*run, row, m.cls);
    }
    return run;
}

// Every line ends with CR LF, the last included, as in the files the run writes.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The attention block as ReadCrLfLines returns it. It holds two empty lines, the heading, the
// class-table lines, an empty line, the largest-class lines and a closing empty line.
std::vector<std::string> Notice(const std::vector<std::string>& classLines,
                                const std::vector<std::string>& tableLines) {
    std::vector<std::string> lines = {"", "", "ATTENTION!"};
    lines.insert(lines.end(), classLines.begin(), classLines.end());
    lines.push_back("");
    lines.insert(lines.end(), tableLines.begin(), tableLines.end());
    lines.push_back("");
    return lines;
}

std::vector<std::string> SavedClasses(const std::string& name) {
    return {"The saved table " + name + " includes the identified chemical classes",
            "in the original database."};
}

std::vector<std::string> Largest(const std::string& name) {
    return {"The new QSPR table " + name + " includes the largest chemical class",
            "in the original database."};
}

// Groups c = 4, p = 0 (score 4), c = 3, p = 3 (score 6), c = 1, p = 0 (score 1), in table
// order far apart.
const std::vector<Molecule> kThreeGroups = {
    {"m1", "1.1", 1},  {"m2", "2.2", 17}, {"m3", "-3.3", 1}, {"m4", "4.4", 49},
    {"m5", "5.5", 17}, {"m6", "6.6", 1},  {"m7", "7.7", 17}, {"m8", "8", 1},
    {"m9", "?", 17},   {"m10", "?", 17},  {"m11", "?", 17},
};
// The class file lists the groups by rising class, each in table order, with an empty line between
// groups. A prediction row keeps its "?" token.
const std::string kThreeGroupsClassFile = CrLf({
    "Cases\tProperty\tClass",
    "m1\t1.1\t1",
    "m3\t-3.3\t1",
    "m6\t6.6\t1",
    "m8\t8\t1",
    "",
    "m2\t2.2\t17",
    "m5\t5.5\t17",
    "m7\t7.7\t17",
    "m9\t?\t17",
    "m10\t?\t17",
    "m11\t?\t17",
    "",
    "m4\t4.4\t49",
});
// A largest-class table is named from the table name's first character, the group's count c of
// rows with a numeric property and its count p of prediction rows. It holds only the name and
// property columns.
const std::string kX40 = CrLf({"Cases\tProperty", "m1\t1.1", "m3\t-3.3", "m6\t6.6", "m8\t8"});
const std::string kX33 =
    CrLf({"Cases\tProperty", "m2\t2.2", "m5\t5.5", "m7\t7.7", "m9\t?", "m10\t?", "m11\t?"});

// Groups are looked at in class order. Class 1 scores 4, more than nothing, so x40 is saved. Class
// 17 scores 6, so x33 is saved. Class 49 scores 1 and is passed over. The notice names the last
// table saved.
TEST(ClassFiles, EachBetterGroupIsSavedAndTheNoticeNamesTheLast) {
    TempDir dir;
    auto run = MakeClassRun(dir.Path(), "xenon", kThreeGroups);
    RecordingProgress window;
    run->Progress = &window;
    ClassifyMolecules(*run);
    FinishSaving(*run);

    EXPECT_EQ(ReadFile(dir / "xenonClasses"), kThreeGroupsClassFile);
    EXPECT_EQ(ReadFile(dir / "x40"), kX40);
    EXPECT_EQ(ReadFile(dir / "x33"), kX33);
    EXPECT_EQ(FileNamesIn(dir.Path()),
              (std::set<std::string>{"xenonClasses", "x40", "x33", kReportFileName}));
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
              Notice(SavedClasses("xenonClasses"), Largest("x33")));
    EXPECT_EQ(window.Caption(), "Wait few minutes ...");
    EXPECT_EQ(window.Calls().size(), 12u);  // 11 molecules, then the wait
    // Index 10 is the eleventh call, the caption of the last molecule. The wait caption follows
    // it.
    EXPECT_EQ(window.Calls()[10].text, "The classification of the molecule m11");
}

struct GroupCase {
    const char* what;
    std::vector<Molecule> molecules;
    std::set<std::string> tables;  // the largest-class tables on disk afterwards
    std::vector<std::string> lastLines;
};

TEST(ClassFiles, WhichGroupsAreSaved) {
    // The scores named in these cases match c times the square root of p + 1. That gives 4 · 1 = 4
    // against 2 · sqrt(4) = 4, and 1 · sqrt(18) against 3 · sqrt(2). A group is saved only when it
    // scores more than every earlier group, so an equal later group is not.
    const GroupCase cases[] = {
        {"an equal score is not saved: 4 then 2 * sqrt(4)",
         {{"a", "1", 1},
          {"b", "1", 1},
          {"c", "1", 1},
          {"d", "1", 1},
          {"e", "1", 2},
          {"f", "1", 2},
          {"g", "?", 2},
          {"h", "?", 2},
          {"i", "?", 2}},
         {"x40"},
         Largest("x40")},
        {"an equal score in irrational roots: sqrt(18) then 3 * sqrt(2)",
         [] {
             // Class 1 has c = 1 and p = 17, which gives x117. Class 2 has c = 3 and p = 1, which
             // ties it.
             std::vector<Molecule> m = {{"a", "1", 1}, {"b", "1", 2}, {"c", "1", 2}, {"d", "1", 2}};
             for (int i = 0; i < 17; ++i) m.push_back({"p" + std::to_string(i), "?", 1});
             m.push_back({"q", "?", 2});
             return m;
         }(),
         {"x117"},
         Largest("x117")},
        {"a prediction-only group scores 0",
         {{"a", "1", 5}, {"b", "1", 5}, {"c", "?", 1}, {"d", "?", 1}},
         {"x20"},
         Largest("x20")},
        {"the last group is scored too",
         [] {
             // Class 144 comes last, and with c = 10 it beats class 1 (c = 2), so both x20 and
             // x100 are saved.
             std::vector<Molecule> m = {{"a", "1", 1}, {"b", "1", 1}};
             for (int i = 0; i < 10; ++i) m.push_back({"c" + std::to_string(i), "2", 144});
             return m;
         }(),
         {"x20", "x100"},
         Largest("x100")},
        {"a measured 0 counts, a token that is no number does not",
         {{"a", "0", 1}, {"b", "abc", 1}, {"c", "0.00", 1}, {"d", "-1e-3", 1}, {"e", "3", 9}},
         {"x30"},
         Largest("x30")},
        {"class 0 sorts first and is scored like any other",
         {{"a", "1", 1}, {"b", "1", 0}, {"c", "1", 1}, {"d", "1", 0}, {"e", "1", 0}},
         {"x30"},
         Largest("x30")},
        {"one class: no table",
         {{"a", "1", 33}, {"b", "2", 33}, {"c", "?", 33}},
         {},
         {"The analyzed database includes only one chemical class."}},
        {"no group with a measured property",
         {{"a", "abc", 1}, {"b", "?", 2}},
         {},
         {"No chemical class includes a molecule with a measured property."}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto run = MakeClassRun(dir.Path(), "xylol", c.molecules);
        ClassifyMolecules(*run);
        FinishSaving(*run);
        std::set<std::string> tables = FileNamesIn(dir.Path());
        // With the class file and the report taken out, only the largest-class tables remain to
        // compare.
        tables.erase("xylolClasses");
        tables.erase(kReportFileName);
        EXPECT_EQ(tables, c.tables);
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
                  Notice(SavedClasses("xylolClasses"), c.lastLines));
    }
}

TEST(ClassFiles, ASavedGroupKeepsItsUncountedRowsAndStartsAtItsFirstRow) {
    TempDir dir;
    auto run = MakeClassRun(dir.Path(), "xylol",
                            {{"a", "1", 9}, {"b", "abc", 5}, {"c", "0", 5}, {"d", "2", 5}});
    ClassifyMolecules(*run);
    FinishSaving(*run);
    // c = 2 ("0" and "2"), p = 0.
    EXPECT_EQ(ReadFile(dir / "x20"), CrLf({"Cases\tProperty", "b\tabc", "c\t0", "d\t2"}));
    // Class 5 comes before class 9 in the class file, though row a stands first in the table.
    EXPECT_EQ(ReadFile(dir / "xylolClasses"),
              CrLf({"Cases\tProperty\tClass", "b\tabc\t5", "c\t0\t5", "d\t2\t5", "", "a\t1\t9"}));
}

TEST(ClassFiles, OneClassWritesAllRowsWithoutAnEmptyLine) {
    TempDir dir;
    // A single class writes the class file and no largest-class table.
    auto run = MakeClassRun(dir.Path(), "ab", {{"z", "1", 3}, {"y", "2", 3}, {"x", "?", 3}});
    ClassifyMolecules(*run);
    FinishSaving(*run);
    EXPECT_EQ(ReadFile(dir / "abClasses"),
              CrLf({"Cases\tProperty\tClass", "z\t1\t3", "y\t2\t3", "x\t?\t3"}));
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::set<std::string>{"abClasses", kReportFileName}));
}

TEST(ClassFiles, NamesAreCutToFiveCharactersAndALaterGroupReplacesItsOwnFile) {
    {
        // c = 123, p = 45 gives t12345, cut to t1234; then c = 1234, p = 0 gives t12340, cut to
        // t1234 as well, and replaces the file of the first group.
        std::vector<Molecule> molecules;
        for (int i = 1; i <= 123; ++i) molecules.push_back({"a" + std::to_string(i), "1", 1});
        for (int i = 1; i <= 1234; ++i) molecules.push_back({"b" + std::to_string(i), "1", 2});
        // Class 1's prediction rows come last, so that every calibration row stands before them,
        // as MakeClassRun requires.
        for (int i = 1; i <= 45; ++i) molecules.push_back({"p" + std::to_string(i), "?", 1});
        TempDir dir;
        auto run = MakeClassRun(dir.Path(), "toluenes", molecules);
        ClassifyMolecules(*run);
        FinishSaving(*run);
        // The class file takes the table name's first five characters: "toluenes" gives
        // tolueClasses.
        EXPECT_EQ(FileNamesIn(dir.Path()),
                  (std::set<std::string>{"tolueClasses", "t1234", kReportFileName}));
        const auto lines = ReadCrLfLines(dir / "t1234");
        // A header line and the 1234 rows of class 2, so the file holds only the later group.
        ASSERT_EQ(lines.size(), 1235u);
        EXPECT_EQ(lines[1], "b1\t1");
        EXPECT_EQ(lines[1234], "b1234\t1");
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
                  Notice(SavedClasses("tolueClasses"), Largest("t1234")));
    }
    {
        // Class 1 has c = 1, which gives a10. Class 2 has c = 150 and p = 20, which gives a15020,
        // cut to a1502.
        std::vector<Molecule> molecules = {{"first", "1", 1}};
        for (int i = 1; i <= 150; ++i) molecules.push_back({"c" + std::to_string(i), "1", 2});
        for (int i = 1; i <= 20; ++i) molecules.push_back({"p" + std::to_string(i), "?", 2});
        TempDir dir;
        auto run = MakeClassRun(dir.Path(), "alkanes", molecules);
        ClassifyMolecules(*run);
        FinishSaving(*run);
        EXPECT_EQ(FileNamesIn(dir.Path()),
                  (std::set<std::string>{"alkanClasses", "a10", "a1502", kReportFileName}));
        // A header, 150 calibration rows and 20 prediction rows.
        EXPECT_EQ(ReadCrLfLines(dir / "a1502").size(), 171u);
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
                  Notice(SavedClasses("alkanClasses"), Largest("a1502")));
    }
}

// The class table takes the name's first five characters, "éther" (six bytes).
TEST(ClassFiles, ATableNameBeginningWithAMultiByteCharacterKeepsItWhole) {
    TempDir dir;
    {
        const auto classRun = MakeClassRun(dir.Path(), "\xC3\xA9thers",
                                           {{"a", "1", 1}, {"b", "1", 2}, {"c", "1", 2}});
        ClassifyMolecules(*classRun);
        FinishSaving(*classRun);
    }
    // The largest-class tables begin with the whole two-byte é. Class 1 with c = 1 gives é10, and
    // class 2 with c = 2 gives é20.
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::set<std::string>{"\xC3\xA9ther"
                                                              "Classes",
                                                              "\xC3\xA9"
                                                              "10",
                                                              "\xC3\xA9"
                                                              "20",
                                                              kReportFileName}));
}

TEST(ClassFiles, TheInputTableAndForeignFilesAreNeverReplaced) {
    // The input table is passed over even when it holds what the new table would.
    for (const std::string& input : {CrLf({"Cases\tProperty", "m1\t1.1"}), kX40}) {
        TempDir dir;
        // Class 1's table name is x40, the name of the input, so it takes x40_2. The user's x33
        // and x33_2 push class 17's table to x33_3.
        WriteFile(dir / "x40", input);  // the input table
        WriteFile(dir / "x33", "a file of the user\n");
        WriteFile(dir / "x33_2", "another file of the user\n");
        auto run = MakeClassRun(dir.Path(), "x40", kThreeGroups);
        ClassifyMolecules(*run);
        FinishSaving(*run);
        EXPECT_EQ(ReadFile(dir / "x40"), input);
        EXPECT_EQ(ReadFile(dir / "x33"), "a file of the user\n");
        EXPECT_EQ(ReadFile(dir / "x33_2"), "another file of the user\n");
        EXPECT_EQ(ReadFile(dir / "x40_2"), kX40);
        EXPECT_EQ(ReadFile(dir / "x33_3"), kX33);
        // The class file is named from the table name "x40", so it is x40Classes.
        EXPECT_EQ(ReadFile(dir / "x40Classes"), kThreeGroupsClassFile);
        EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
                  Notice(SavedClasses("x40Classes"), Largest("x33_3")));
    }
}

TEST(ClassFiles, AnEarlierClassTablePickedAsInputIsNotOverwritten) {
    TempDir dir;
    const std::string input = CrLf({"Cases\tProperty\tClass", "m1\t1.1\t1"});
    WriteFile(dir / "xenonClasses", input);
    // The first five characters are "xenon", so the class file's name equals the input's and goes
    // to xenonClasses_2. The largest-class tables, named from "x", are x40 and x33 as usual.
    auto run = MakeClassRun(dir.Path(), "xenonClasses", kThreeGroups);
    ClassifyMolecules(*run);
    FinishSaving(*run);
    EXPECT_EQ(ReadFile(dir / "xenonClasses"), input);
    EXPECT_EQ(ReadFile(dir / "xenonClasses_2"), kThreeGroupsClassFile);
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
              Notice(SavedClasses("xenonClasses_2"), Largest("x33")));
}

TEST(ClassFiles, ARerunLeavesIdenticalTablesAsTheyAre) {
    TempDir dir;
    {
        const auto classRun = MakeClassRun(dir.Path(), "xenon", kThreeGroups);
        ClassifyMolecules(*classRun);
        FinishSaving(*classRun);
    }
    // Sets both tables two days back. An unchanged time afterwards shows the rerun did not write
    // them.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(dir / "x40", past);
    std::filesystem::last_write_time(dir / "x33", past);
    // Removed so that the report checked below comes from the second run alone.
    std::filesystem::remove(dir / kReportFileName);

    {
        const auto classRun = MakeClassRun(dir.Path(), "xenon", kThreeGroups);

        ClassifyMolecules(*classRun);

        FinishSaving(*classRun);
    }
    EXPECT_EQ(std::filesystem::last_write_time(dir / "x40"), past);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "x33"), past);
    EXPECT_EQ(ReadFile(dir / "x40"), kX40);
    // No _2 names appear. A table that already holds what this run would write, and is not the
    // input, stays in place.
    EXPECT_EQ(FileNamesIn(dir.Path()),
              (std::set<std::string>{"xenonClasses", "x40", "x33", kReportFileName}));
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
              Notice(SavedClasses("xenonClasses"), Largest("x33")));
}

// A shared folder (sticky, as /tmp is) where another user's link holds the class table's name:
// the run, without privileges, may make files there but not take that name.  The notice says
// why; the tables of the largest class are saved.
TEST(ClassFiles, AFileThatCannotBeWrittenIsReportedAndNotNamedAsSaved) {
    TempDir dir;
    // 01777 is every permission plus the sticky bit. Under it a user may remove or rename only
    // their own entries.
    std::filesystem::permissions(dir.Path(), static_cast<std::filesystem::perms>(01777));
    // A dangling link at the class file's name, made before the run goes unprivileged.
    std::filesystem::create_symlink(dir / "no-such-directory" / "file", dir / "xenonClasses");
    EXPECT_TRUE(testing::RunUnprivileged([&] {
        {
            const auto classRun = MakeClassRun(dir.Path(), "xenon", kThreeGroups);
            ClassifyMolecules(*classRun);
            FinishSaving(*classRun);
        }
        return true;
    }));
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
              Notice({"The table xenonClasses of the identified chemical classes could not be "
                      "saved: Operation not permitted."},
                     Largest("x33")));
    // symlink_status looks at the link itself, not where it leads, so this shows the link is still
    // there.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir / "xenonClasses")));
    EXPECT_EQ(ReadFile(dir / "x33"), kX33);
}

// A largest-class table looks at its name itself, as every writer of the run does: a link there
// is a file this run did not write, whether it leads nowhere, to a file of the user or to a file
// that holds exactly the table.  The link stays as it is, and the table takes the next name.
TEST(ClassFiles, ALinkAtALargestClassTablesNameIsPassedOver) {
    for (const std::string& table : {std::string("x40"), std::string("x33")}) {
        for (const std::string& leadsTo :
             {std::string("nowhere"), std::string("user"), std::string("same content")}) {
            SCOPED_TRACE(table + " linked to " + leadsTo);
            TempDir dir;
            // What the table at this name would hold.
            const std::string content = table == "x40" ? kX40 : kX33;
            if (leadsTo == "user") WriteFile(dir / "elsewhere", "a file of the user\n");
            if (leadsTo == "same content") WriteFile(dir / "elsewhere", content);
            // A relative target, resolved from dir. For "nowhere" no file named elsewhere is made,
            // so the link dangles.
            std::filesystem::create_symlink("elsewhere", dir / table);
            {
                const auto classRun = MakeClassRun(dir.Path(), "xenon", kThreeGroups);
                ClassifyMolecules(*classRun);
                FinishSaving(*classRun);
            }
            EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir / table)));
            if (leadsTo != "nowhere") {
                EXPECT_EQ(ReadFile(dir / "elsewhere"),
                          leadsTo == "user" ? std::string("a file of the user\n") : content);
            }
            EXPECT_EQ(ReadFile(dir / (table + "_2")), content);
            // A link at x33 moves the last saved table to x33_2. A link at x40 leaves x33 as the
            // last name.
            EXPECT_EQ(
                ReadCrLfLines(dir / kReportFileName),
                Notice(SavedClasses("xenonClasses"), Largest(table == "x33" ? "x33_2" : "x33")));
        }
    }
}

// A disk that fills while the class files are written: the earlier class table stays whole, no
// table is left cut short or half made, and the notice names each as not saved.
TEST(ClassFiles, AFullDiskKeepsTheEarlierClassTableWholeAndLeavesNoPartOfATable) {
    std::vector<Molecule> molecules;
    for (int i = 1; i <= 40; ++i)
        molecules.push_back({"a-rather-long-molecule-name-" + std::to_string(i), "1.5", 1});
    for (int i = 1; i <= 60; ++i)
        molecules.push_back({"another-rather-long-molecule-name-" + std::to_string(i), "2.5", 2});
    TempDir dir;
    // An earlier class file whose content differs from what the run would write, to show that a
    // failed save leaves it whole.
    const std::string earlier = CrLf({"precious earlier class table", "OLD-CONTENT"});
    WriteFile(dir / "xenonClasses", earlier);
    auto run = MakeClassRun(dir.Path(), "xenon", molecules);
    {
        // Room for the notice, not for any of the tables (each above 1400 bytes).
        testing::FileSizeLimit full(1000);
        ClassifyMolecules(*run);
        FinishSaving(*run);
    }
    EXPECT_EQ(ReadFile(dir / "xenonClasses"), earlier);
    // Only the earlier class file and the report remain: there is no x400, no x600 and no partly
    // written file.
    EXPECT_EQ(FileNamesIn(dir.Path()), (std::set<std::string>{"xenonClasses", kReportFileName}));
    // Each failure has its own line. Only the last group's table, x600 from c = 60, is called the
    // table of the largest chemical class. x400 comes from class 1 with c = 40.
    EXPECT_EQ(
        ReadCrLfLines(dir / kReportFileName),
        Notice({"The table xenonClasses of the identified chemical classes could not be saved: "
                "File too large."},
               {"The new QSPR table x400 could not be saved: File too large.",
                "The new QSPR table x600 of the largest chemical class could not be saved: File "
                "too large."}));
}

// Another program that takes every name a largest-class table is given, as soon as it is given,
// never holds the run: the table's save ends as not saved (File exists) once its owner has been
// asked for a next name a hundred times in a row, long before that program here would stop, and
// the notice names the last name given; nothing it made is replaced, and the other tables are
// saved.
TEST(ClassFiles, ATableWhoseEveryNextNameIsTakenAtOnceEndsNotSaved) {
    // The taker would go on for 2000 names, and the save asks for at most 100 next names, so the
    // counts below show which of the two stopped first.
    constexpr int kTakerStopsAfter = 2000;
    constexpr int kNextNamesAtMost = 100;
    TempDir dir;
    auto run = MakeClassRun(dir.Path(), "xenon", kThreeGroups);
    // The seam is called on the saver's threads, several at once.
    std::mutex mutex;
    int taken = 0;
    std::string lastTaken;
    // Before each step on a name starting with x33, while under the limit, the hook writes a file
    // at that name first. The name is therefore always taken when the run reaches it.
    run->BeforeNameStep = [&](NameStep, const std::filesystem::path& name) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (name.filename().string().starts_with("x33") && taken < kTakerStopsAfter) {
            ++taken;
            lastTaken = name.filename().string();
            WriteFile(name, "another program's file\n");
        }
        return 0;
    };
    ClassifyMolecules(*run);
    FinishSaving(*run);
    EXPECT_GE(taken, 1);
    EXPECT_LT(taken, kTakerStopsAfter);
    // The first name and each next one.
    EXPECT_EQ(taken, 1 + kNextNamesAtMost);
    EXPECT_TRUE(lastTaken.starts_with("x33")) << lastTaken;
    EXPECT_EQ(ReadFile(dir / "x40"), kX40);
    EXPECT_EQ(ReadCrLfLines(dir / kReportFileName),
              Notice(SavedClasses("xenonClasses"),
                     {"The new QSPR table " + lastTaken +
                      " of the largest chemical class could not be saved: File exists."}));
    // Every x33 file still holds the taker's content, so none was replaced by the table.
    for (const std::string& name : FileNamesIn(dir.Path())) {
        if (!name.starts_with("x33")) continue;
        EXPECT_EQ(ReadFile(dir / name), "another program's file\n") << name;
    }
}

// A class table its owner made read-only is left as it is and named as not saved, though the
// folder lets anyone replace it; the new tables beside it are saved.
TEST(ClassFiles, AReadOnlyClassTableIsLeftAsItIs) {
    TempDir dir;
    // perms::all is 0777 with no sticky bit, so any user may replace entries in the folder.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const std::string earlier = CrLf({"Cases\tProperty\tClass", "m1\t1.1\t1"});
    WriteFile(dir / "xenonClasses", earlier);
    // Read-only for owner, group and others.
    std::filesystem::permissions(dir / "xenonClasses", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    auto run = MakeClassRun(dir.Path(), "xenon", kThreeGroups);
    EXPECT_TRUE(testing::RunUnprivileged([&] {
        ClassifyMolecules(*run);
        FinishSaving(*run);
        return true;
    }));
    // The earlier content is unchanged, and the notice gives Permission denied, while the
    // largest-class table beside it is saved.
    EXPECT_EQ(ReadFile(dir / "xenonClasses"), earlier);
    EXPECT_EQ(ReadFile(dir / "x33"), kX33);
    EXPECT_EQ(
        ReadCrLfLines(dir / kReportFileName),
        Notice({"The table xenonClasses of the identified chemical classes could not be saved: "
                "Permission denied."},
               Largest("x33")));
}

}  // namespace
}  // namespace talmiro
