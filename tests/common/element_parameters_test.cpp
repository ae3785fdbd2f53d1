/*
 * Tests how one atom's element field becomes its AtomTable parameters and how unknown elements are
 * reported. AssignAtom fills the run fields the record loop would and calls
 * AssignElementParameters, which writes radius, mass and valence into columns 4, 5 and 7 of the
 * atom's row. An unknown or misplaced symbol gets radius 2, mass 100 and valence 3, and the first
 * one in a run adds a warning to the report. The later tests check the element table and the mass
 * windows by which ElementByMass names elements back from a stored mass.
 */
#include "common/element_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/element_recognition.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ReadCrLfLines;
using testing::TempDir;

constexpr long kHybrid = 40;

// Reads atom k's element field as the record loop does and assigns it.
void AssignAtom(talmiro::Run& run, long k, const std::string& field) {
    run.RecHybrid = kHybrid;
    // For k = 3 this gives RecordCounter 50, seven records past the hybrid record at 40, and the
    // expectations then look in row 3.
    run.RecordCounter = kHybrid + 7 + k;
    run.AtomSymbol = field;
    AssignElementParameters(run);
}

// One element field as read from the record, with the radius, mass and valence expected in columns
// 4, 5 and 7.
struct FieldCase {
    const char* field;
    double radius;
    double mass;
    double valence;
};

// Lets a failing case print its field in quotes, so that leading and trailing blanks show.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << '"' << c.field << '"';
}

class ElementField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ElementField, GivesTheEntryOrTheDefault) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    run->CurrentFileName = "mol.out";
    AssignAtom(*run, 3, GetParam().field);
    EXPECT_EQ(run->Molecule.AtomTable(3, 4), GetParam().radius);
    EXPECT_EQ(run->Molecule.AtomTable(3, 5), GetParam().mass);
    EXPECT_EQ(run->Molecule.AtomTable(3, 7), GetParam().valence);
    // Nothing else of the row, nor any other row, is touched.
    for (long c : {1L, 2L, 3L, 6L, 8L}) EXPECT_EQ(run->Molecule.AtomTable(3, c), 0.0);
    // Rows 2 and 4 are checked to show the writes land in row 3 and not in a neighbour.
    EXPECT_EQ(run->Molecule.AtomTable(2, 5), 0.0);
    EXPECT_EQ(run->Molecule.AtomTable(4, 5), 0.0);
}

// Placement decides recognition: "C" counts at positions 2 to 4 and "Cl" from 1-2 to 3-4, written
// only as Cl; every other form, short and empty fields included, takes the defaults 2, 100 and 3.
INSTANTIATE_TEST_SUITE_P(
    Forms, ElementField,
    ::testing::Values(
        FieldCase{" C   ", 1.70, 12.01, 4}, FieldCase{"  C  ", 1.70, 12.01, 4},
        FieldCase{"   C ", 1.70, 12.01, 4}, FieldCase{"C    ", 2, 100, 3},  // symbol at position 1
        FieldCase{"    C", 2, 100, 3},                                      // symbol at position 5
        FieldCase{"Cl   ", 1.75, 35.45, 7}, FieldCase{" Cl  ", 1.75, 35.45, 7},
        FieldCase{"  Cl ", 1.75, 35.45, 7}, FieldCase{"   Cl", 2, 100, 3},  // positions 4-5
        FieldCase{" CL  ", 2, 100, 3}, FieldCase{" cl  ", 2, 100, 3}, FieldCase{"CL", 2, 100, 3},
        FieldCase{"cl", 2, 100, 3}, FieldCase{" C", 2, 100, 3},   // cut short by a short record
        FieldCase{"", 2, 100, 3}, FieldCase{" Xx  ", 2, 100, 3},  // no such element
        FieldCase{" H   ", 1.20, 1.01, 1}, FieldCase{" F   ", 1.47, 19.00, 0.01},
        FieldCase{" Cs  ", 2.00, 132.91, 3}, FieldCase{"  O  ", 1.52, 16.00, 2},
        FieldCase{" Co  ", 2.00, 58.93, 5}, FieldCase{" Ni  ", 1.63, 58.69, 4}));

// Xx and Qq are both unknown in first.out, and Zz in second.out, yet only Xx is reported, because
// the count is already 1 by then.
TEST(ElementWarning, IsWrittenOncePerRunForTheFirstUnknownAtom) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    ASSERT_TRUE(CreateReport(*run, {"header"}));

    run->CurrentFileName = "first.out";
    AssignAtom(*run, 1, "  C  ");
    AssignAtom(*run, 2, " Xx  ");
    AssignAtom(*run, 3, " Qq  ");
    // The next molecule, also with an unknown element.
    run->Molecule.AtomTable.Fill(1, 100, 1, 8, 0.0);
    run->CurrentFileName = "second.out";
    AssignAtom(*run, 1, " Zz  ");

    // The header written by CreateReport comes first, then a blank line and three warning lines;
    // the field is quoted whole, trailing blanks included.
    EXPECT_EQ(
        ReadCrLfLines(dir / kReportFileName),
        (std::vector<std::string>{"header", "", "ATTENTION!",
                                  "first.out FILE INCLUDES THE NON-PARAMETERIZED ELEMENT Xx  ",
                                  "REMOVING OF THIS FILE OUT OF DATABASE IS RECOMMENDED."}));
    EXPECT_EQ(run->NonParameterizedWarningCount, 1);
    // The defaults are written even for atoms that add no warning.
    EXPECT_EQ(run->Molecule.AtomTable(1, 4), 2.0);
    EXPECT_EQ(run->Molecule.AtomTable(1, 5), 100.0);
    EXPECT_EQ(run->Molecule.AtomTable(1, 7), 3.0);
}

// A warning the report file cannot take is kept with the report's unwritten
// lines, and so said all the same: the next unknown atom adds no second one.
TEST(ElementWarning, AWarningTheReportCannotTakeIsKeptOnce) {
    TempDir dir;
    // The report's directory is never created, so the report file cannot be written.
    auto run = testing::MakeRun(dir / "gone");
    run->CurrentFileName = "first.out";
    AssignAtom(*run, 1, " Xx  ");
    run->CurrentFileName = "second.out";
    AssignAtom(*run, 1, " Yy  ");
    EXPECT_EQ(run->UnwrittenReport.lines,
              (std::vector<std::string>{"", "ATTENTION!",
                                        "first.out FILE INCLUDES THE NON-PARAMETERIZED ELEMENT Xx  ",
                                        "REMOVING OF THIS FILE OUT OF DATABASE IS RECOMMENDED."}));
    EXPECT_EQ(run->NonParameterizedWarningCount, 1);
}

TEST(ElementWarning, ANewRunWarnsAgainOnceItsCountIsReset) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    run->CurrentFileName = "a.out";
    AssignAtom(*run, 1, " Xx  ");
    // With the count back at 0, the next unknown atom is reported as the first of a new run.
    run->NonParameterizedWarningCount = 0;  // what the run set-up does
    run->CurrentFileName = "b.out";
    AssignAtom(*run, 1, " Yy  ");
    auto lines = ReadCrLfLines(dir / kReportFileName);
    // Without CreateReport there is no header: two four-line warnings put the file lines at
    // indices 2 and 6.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "a.out FILE INCLUDES THE NON-PARAMETERIZED ELEMENT Xx  ");
    EXPECT_EQ(lines[6], "b.out FILE INCLUDES THE NON-PARAMETERIZED ELEMENT Yy  ");
}

TEST(ElementParameters, UnknownElementReplacesValuesLeftInTheRow) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    AssignAtom(*run, 5, "  C  ");
    // Mass 100 replaces the 12.01 left by carbon, so the row reads back as Other.
    AssignAtom(*run, 5, " Xx  ");  // the row was not cleared in between
    EXPECT_EQ(run->Molecule.AtomTable(5, 5), 100.0);
    EXPECT_EQ(ElementByMass(run->Molecule.AtomTable(5, 5)), Element::Other);
}

TEST(ElementParameters, AtomNumbersOutsideTheTableAreSkipped) {
    TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    AssignAtom(*run, 0, "  C  ");
    AssignAtom(*run, 101, "  C  ");
    // Atom -3 is skipped before its element is looked at, so its unknown symbol adds no warning.
    AssignAtom(*run, -3, " Xx  ");
    AssignAtom(*run, 100, "  N  ");
    EXPECT_EQ(run->Molecule.AtomTable(0, 5), 0.0);
    // Row 100 is the last one the table takes; 101 is skipped like 0.
    EXPECT_EQ(run->Molecule.AtomTable(100, 5), 14.01);
    EXPECT_EQ(run->NonParameterizedWarningCount, 0);
}

// 63 distinct symbols, 31 of them with the default radius 2, and no mass equal to the default 100,
// so a stored 100 always means an unknown element.
TEST(ElementParameterTable, HoldsTheStatedProperties) {
    std::set<std::string_view> symbols;
    int radiusTwo = 0;
    for (const ElementParameters& e : ElementParameterTable) {
        symbols.insert(e.Symbol);
        if (e.Radius == 2.0) ++radiusTwo;
        EXPECT_GE(e.Radius, 1.20) << e.Symbol;
        // Masses carry two decimals.
        EXPECT_NEAR(e.Mass * 100, std::round(e.Mass * 100), 1e-9) << e.Symbol;
        EXPECT_NE(e.Mass, 100.0);
    }
    EXPECT_EQ(symbols.size(), 63u);
    EXPECT_EQ(radiusTwo, 31);
    // No two masses closer than 0.24 (cobalt and nickel are the closest).
    double closest = 1e9;
    for (std::size_t a = 0; a < ElementParameterTable.size(); ++a)
        for (std::size_t b = a + 1; b < ElementParameterTable.size(); ++b)
            closest = std::min(
                closest, std::fabs(ElementParameterTable[a].Mass - ElementParameterTable[b].Mass));
    // The closest pair is 0.24 apart, cobalt at 58.93 and nickel at 58.69.
    EXPECT_NEAR(closest, 0.24, 1e-9);
}

// Each recognised mass lies at least 0.70 from every other table mass and from 100, so the windows
// around them cannot overlap.
TEST(ElementByMass, RecognisesTheFifteenNamedElementsAndNothingElse) {
    int named = 0;
    for (const ElementParameters& e : ElementParameterTable) {
        Element element = ElementByMass(e.Mass);
        if (element == Element::Other) continue;
        ++named;
        EXPECT_EQ(SymbolOf(element), e.Symbol);
        EXPECT_EQ(TableMassOf(element), e.Mass);  // the same double, for equality tests
        EXPECT_TRUE(IsElement(e.Mass, element));
        // Every other table mass, and the default, lies at least 0.70 away.
        for (const ElementParameters& other : ElementParameterTable)
            if (&other != &e) {
                EXPECT_GE(std::fabs(other.Mass - e.Mass), 0.70 - 1e-9) << e.Symbol;
            }
        EXPECT_GE(std::fabs(100.0 - e.Mass), 0.70);
    }
    EXPECT_EQ(named, kNamedElementCount);
    EXPECT_EQ(ElementByMass(kDefaultElementMass), Element::Other);
    EXPECT_FALSE(IsElement(100.0, Element::C));
    EXPECT_FALSE(IsElement(12.01, Element::Other));
}

// 12.05 lies 0.04 above carbon's 12.01 and is still C, while 11.95 and 12.07 lie 0.06 away and are
// not; 127.25, halfway between iodine and tellurium, is neither.
TEST(ElementByMass, WindowsReachHalfAWidthOfOneTwentiethEachSide) {
    struct Case {
        double mass;
        Element element;
    };
    for (Case c :
         {Case{12.01, Element::C}, Case{11.97, Element::C}, Case{12.05, Element::C},
          Case{11.95, Element::Other}, Case{12.07, Element::Other}, Case{126.90, Element::I},
          Case{127.60, Element::Te}, Case{127.25, Element::Other}, Case{79.90, Element::Br},
          Case{78.96, Element::Se}, Case{1.01, Element::H}, Case{0.0, Element::Other},
          Case{-5.0, Element::Other}, Case{300.0, Element::Other}}) {
        EXPECT_EQ(ElementByMass(c.mass), c.element) << c.mass;
        if (c.element != Element::Other) {
            EXPECT_TRUE(IsElement(c.mass, c.element)) << c.mass;
        }
    }
    // Nitrogen's mass lies outside carbon's window.
    EXPECT_FALSE(IsElement(14.01, Element::C));
}

}  // namespace
}  // namespace talmiro
