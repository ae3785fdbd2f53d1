#include "mopac/energy_orbitals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/element_parameters.h"
#include "common/mopac_records.h"
#include "common/number_rules.h"
#include "mopac_test_support.h"

namespace talmiro {
namespace {

// The record-level steps of the second pass, each fed records as the item
// reader hands them over (leading blanks skipped), with the record numbers of
// the sections set by hand.
class EnergyOrbitals : public testing::MopacRunTest {
protected:
    EnergyOrbitalValues& Energy() { return run_->Molecule.Energy; }
    double Number(long column) const { return Column(column).Number(); }

    // The three distance records of the MOLECULAR DIMENSIONS block; the
    // distance is the record's last 9 characters, so each is given with the
    // 7 characters MOPAC prints.
    void Dimensions(const std::vector<std::string>& distances) {
        run_->RecMolecularDimensions = 100;
        for (long k = 0; k < 3; ++k) {
            run_->RecordCounter = 103 + k;
            ReadMolecularDimensions(
                *run_, "H    13   Cl     1     " + distances[static_cast<std::size_t>(k)]);
        }
    }
    // The HOMO - 8 and HOMO eigenvalue lines.
    void Eigenvalues(const std::string& homoMinus8Line, const std::string& homoLine) {
        run_->RecEigenHomoMinus8 = 200;
        run_->RecEigenHomo = 300;
        run_->RecordCounter = 204;
        ReadOrbitalEnergies(*run_, homoMinus8Line);
        run_->RecordCounter = 304;
        ReadOrbitalEnergies(*run_, homoLine);
    }
};

// The shape index of dimensions d1, d2, d3 as written out for the test.
double ShapeIndex(double d1, double d2, double d3) {
    const double a = d2 / d1, b = d3 / d1, c = d3 / d2;
    const double g1 = std::pow(1 - std::sqrt(((c - 1) * (c - 1) + b * b + a * a) / 3), 3);
    const double g2 = std::pow(1 - std::sqrt((c * c + b * b + (a - 1) * (a - 1)) / 3), 3);
    const double g3 =
        std::pow(1 - std::sqrt(((c - 1) * (c - 1) + (b - 1) * (b - 1) + (a - 1) * (a - 1)) / 3), 3);
    return (g1 + 2 * g2 + 3 * g3) / (g1 + g2 + g3);
}

TEST_F(EnergyOrbitals, DimensionsGiveTheirColumnsAndRatios) {
    Dimensions({"9.00000", "4.00000", "1.00000"});
    EXPECT_EQ(Number(68), 10.0);
    EXPECT_EQ(Number(69), 5.0);
    EXPECT_EQ(Number(70), 2.0);
    EXPECT_DOUBLE_EQ(Number(444), 0.4);
    EXPECT_DOUBLE_EQ(Number(445), 0.2);
    EXPECT_DOUBLE_EQ(Number(446), 0.5);
    EXPECT_DOUBLE_EQ(Number(443), Round4HalfUp(ShapeIndex(10, 5, 2)));
    EXPECT_DOUBLE_EQ(Energy().MolecularDimension3, 2.0);
    // Columns 68 to 70 are rounded, the ratios are not.
    Dimensions({"4.88778", "2.88265", "1.77423"});
    EXPECT_DOUBLE_EQ(Number(68), 5.8878);
    EXPECT_DOUBLE_EQ(Number(446), 3.88265 / 5.88778);
}

// A sphere, a rod and a disc lie near 3, 1 and 2.  For equal dimensions
// g3 = 1 and g1 = g2 = (1 - sqrt(2/3))^3.
TEST_F(EnergyOrbitals, TheShapeIndexTellsSphereRodAndDisc) {
    const double g = std::pow(1 - std::sqrt(2.0 / 3.0), 3);
    Dimensions({"4.00000", "4.00000", "4.00000"});
    EXPECT_DOUBLE_EQ(Number(443), Round4HalfUp((g + 2 * g + 3) / (g + g + 1)));
    EXPECT_LT(Number(443), 3.0);
    EXPECT_GT(Number(443), 2.9);

    Dimensions({"9.00000", "0.00000", "0.00000"});
    EXPECT_GT(Number(443), 1.0);
    EXPECT_LT(Number(443), 1.1);
    Dimensions({"9.00000", "9.00000", "0.00000"});
    EXPECT_GT(Number(443), 2.0);
    EXPECT_LT(Number(443), 2.1);
}

// A first or second dimension of 0 leaves the quotients that divide by it,
// and the shape index, Empty.
TEST_F(EnergyOrbitals, AZeroDimensionLeavesItsQuotientsEmpty) {
    Dimensions({"-1.0000", "4.00000", "1.00000"});
    EXPECT_EQ(Number(68), 0.0);
    EXPECT_FALSE(Column(68).IsEmpty());
    EXPECT_TRUE(Column(445).IsEmpty());
    EXPECT_TRUE(Column(446).IsEmpty());
    EXPECT_DOUBLE_EQ(Number(444), 0.4);
    EXPECT_TRUE(Column(443).IsEmpty());

    Dimensions({"4.00000", "-1.0000", "1.00000"});
    EXPECT_TRUE(Column(444).IsEmpty());
    EXPECT_DOUBLE_EQ(Number(445), 0.4);
    EXPECT_EQ(Number(446), 0.0);
    EXPECT_TRUE(Column(443).IsEmpty());
}

// Every HEAT of a cycle record counts; the final heat writes the lowest heat
// so far, and later cycles lower the minimum but not the column.
TEST_F(EnergyOrbitals, TheLowestHeatOfFormation) {
    EXPECT_EQ(Energy().MinHeatOfFormation, 10000.0);
    EXPECT_FALSE(Energy().HeatOfFormationFound);
    TrackHeatOfFormation(*run_, "CYCLE:     1 TIME:   0.004 GRAD.:    22.829 HEAT: -34.21562");
    EXPECT_TRUE(Energy().HeatOfFormationFound);
    TrackHeatOfFormation(*run_, "CYCLE:     2 HEAT: -36.50000 TIME:  0.004 HEAT: -33.12345");
    EXPECT_EQ(Energy().MinHeatOfFormation, -36.5);
    EXPECT_TRUE(Column(137).IsEmpty());

    // The final heat's window, characters 33 to 40, cuts its last digits.
    TrackHeatOfFormation(
        *run_, "FINAL HEAT OF FORMATION =        -35.01565 KCAL/MOL =    -146.50549 KJ/MOL");
    EXPECT_EQ(Number(137), -36.5);
    TrackHeatOfFormation(*run_, "CYCLE:    31 TIME:   0.004 GRAD.:     0.829 HEAT: -40.00000");
    EXPECT_EQ(Energy().MinHeatOfFormation, -40.0);
    EXPECT_EQ(Number(137), -36.5);
}

// A cycle record's HEAT counts when it starts at character 6 to the record's
// size - 5; its number stands in characters p + 5 to p + 12.
TEST_F(EnergyOrbitals, ACycleHeatCountsWhereItsWindowAllows) {
    struct Case {
        const char* record;
        bool found;
        double heat;
    };
    const Case cases[] = {
        {"CYCLEHEAT -12.5", true, -12.5},  // at character 6, the first it may
        {"CYCLE: HEAT -3", true, -3.0},
        {"CYCLE:  HEAT-3", true, 3.0},     // at size - 5, the last it may; the sign cut off
        {"CYCLE:  HEAT3", false, 0.0},     // at size - 4
        {"CYCLE: 1 HEAT", false, 0.0},     // at size - 3
        {"CYCLE HEAT: -2.0 HEAT: -4.5", true, -4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        run_->Molecule = MoleculeModel{};
        TrackHeatOfFormation(*run_, c.record);
        EXPECT_EQ(Energy().HeatOfFormationFound, c.found);
        if (c.found) {
            EXPECT_EQ(Energy().MinHeatOfFormation, c.heat);
        }
    }
}

TEST_F(EnergyOrbitals, TheFinalHeatKeepsASignItsWindowCutsOff) {
    TrackHeatOfFormation(*run_, "FINAL HEAT OF FORMATION =        -35.01565 KCAL/MOL");
    EXPECT_DOUBLE_EQ(Number(137), -35.015);
    run_->Molecule = MoleculeModel{};
    // The sign stands in character 32.
    TrackHeatOfFormation(*run_, "FINAL HEAT OF FORMATION =      -1035.01565 KCAL/MOL");
    EXPECT_DOUBLE_EQ(Number(137), -1035.01565);
}

// The eigenvalue lines of 1-Chloro-2-methylpropane.  The fixed windows cut
// E(LUMO) to 0.96 (characters 9 to 16 of "-10.535     0.966") and E(LUMO + 1)
// to 3.63; every column follows from the four energies by hand.
TEST_F(EnergyOrbitals, OrbitalEnergiesAndTheirGaps) {
    Eigenvalues("-15.243   -14.127   -13.551   -13.145   -12.466   -12.174   -11.778   -10.570",
                "-10.535     0.966     3.638     3.960     4.281     5.161     5.478     5.553");
    EXPECT_DOUBLE_EQ(Energy().EHomoMinus1, -10.57);
    EXPECT_DOUBLE_EQ(Energy().EHomo, -10.535);
    EXPECT_DOUBLE_EQ(Energy().ELumo, 0.96);
    EXPECT_DOUBLE_EQ(Energy().ELumoPlus1, 3.63);
    const std::pair<long, double> expected[] = {
        {321, 11.535},      {322, 10.96},       {323, 3.63},        {324, -10.57},
        {325, 11.4951},     {326, 11.5301},     {327, 14.1651},     {328, 14.2001},
        {329, 1 / 11.4951}, {330, 1 / 11.5301}, {331, 1 / 14.1651}, {332, 1 / 14.2001},
    };
    for (const auto& [column, value] : expected)
        EXPECT_NEAR(Number(column), value, 1e-12) << column;
}

// A gap of exactly 0 has no reciprocal: its column stays Empty.
TEST_F(EnergyOrbitals, AZeroGapLeavesItsReciprocalEmpty) {
    Eigenvalues("-12.000", std::string("0.0001  ") + "  0.0000" + "  " + "  1.0000");
    EXPECT_EQ(Number(325), 0.0);
    EXPECT_FALSE(Column(325).IsEmpty());
    EXPECT_TRUE(Column(329).IsEmpty());
    EXPECT_NEAR(Number(331), 1 / (1.0 - 0.0001 + 0.0001), 1e-12);
}

// Eigenvector rows as the HOMO block prints them: the HOMO coefficient in
// characters 14 to 19, the LUMO coefficient in 24 to 29.
std::string Row(const std::string& orbital, const std::string& symbol, int atom, double homo,
                double lumo) {
    char text[96];
    std::snprintf(text, sizeof text, "%-2s  %-2s%4d%10.4f%10.4f%10.4f", orbital.c_str(),
                  symbol.c_str(), atom, homo, lumo, 0.1234);
    return text;
}

struct Coefficients {
    double homo[4], lumo[4];
};

// s1, s2, s3 of one group of four rows, as the frontier indices define them.
std::array<double, 3> Indices(const Coefficients& c, double eHomo, double eLumo) {
    double hh = 0, ll = 0, h = 0, l = 0;
    for (int i = 0; i < 4; ++i) {
        hh += c.homo[i] * c.homo[i];
        ll += c.lumo[i] * c.lumo[i];
        h += c.homo[i];
        l += c.lumo[i];
    }
    return {ll / (eLumo + 10), hh / (1 - eHomo), h * l / (eLumo - eHomo + 0.0001)};
}

// Only whole C, N and O symbols count, grouped by atom: the nine rows of a
// chlorine atom, a hydrogen row inside a carbon's group, cobalt and sodium
// rows and an atom whose group breaks off all leave the groups of the
// others as they are.
TEST_F(EnergyOrbitals, FrontierIndicesFromTheCarbonNitrogenAndOxygenRows) {
    Eigenvalues("-12.000", "-10.500     0.800     3.500");
    const double eHomo = -10.5, eLumo = 0.8;
    const Coefficients carbon2 = {{0.11, -0.22, 0.33, 0.05}, {0.41, 0.02, -0.31, 0.12}};
    const Coefficients carbon4 = {{0.01, 0.52, -0.13, 0.25}, {-0.21, 0.32, 0.11, 0.02}};
    const Coefficients oxygen5 = {{-0.31, 0.12, 0.03, 0.45}, {0.06, -0.12, 0.51, 0.22}};
    const char* p[] = {"S", "Px", "Py", "Pz"};
    std::vector<std::string> rows;
    for (const char* d : {"S", "Px", "Py", "Pz", "x2", "xz", "z2", "yz", "xy"})
        rows.push_back(Row(d, "Cl", 1, 0.5, 0.5));
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Row(p[i], "C", 2, carbon2.homo[i], carbon2.lumo[i]));
        if (i == 1) rows.push_back(Row("S", "H", 9, 0.7, 0.7));
    }
    for (int i = 0; i < 3; ++i) rows.push_back(Row(p[i], "C", 3, 0.9, 0.9));  // no pz row
    for (int i = 0; i < 4; ++i) rows.push_back(Row(p[i], "C", 4, carbon4.homo[i], carbon4.lumo[i]));
    for (int i = 0; i < 4; ++i) rows.push_back(Row(p[i], "Co", 6, 0.8, 0.8));
    rows.push_back(Row("S", "Na", 7, 0.8, 0.8));
    for (int i = 0; i < 4; ++i) rows.push_back(Row(p[i], "O", 5, oxygen5.homo[i], oxygen5.lumo[i]));
    for (const std::string& row : rows) ReadFrontierRow(*run_, row);
    WriteFrontierColumns(*run_);

    const auto c2 = Indices(carbon2, eHomo, eLumo), c4 = Indices(carbon4, eHomo, eLumo),
               o5 = Indices(oxygen5, eHomo, eLumo);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Number(169 + static_cast<long>(i)), 100 * std::max(c2[i], c4[i]), 1e-12);
        EXPECT_NEAR(Energy().FrontierIndexSum[kFrontierCarbon][i], c2[i] + c4[i], 1e-14);
        // No nitrogen: 0, not -10000.
        EXPECT_EQ(Number(172 + static_cast<long>(i)), 0.0);
        EXPECT_NEAR(Number(175 + static_cast<long>(i)), 100 * o5[i], 1e-12);
    }
}

// With 1 - E(HOMO) = 0 the index divided by it is 0, not infinite.
TEST_F(EnergyOrbitals, AZeroFrontierDenominatorGivesZero) {
    Eigenvalues("-12.000", "1.000000  2.00000");
    for (const char* orbital : {"S", "Px", "Py", "Pz"})
        ReadFrontierRow(*run_, Row(orbital, "N", 1, 0.5, 0.5));
    WriteFrontierColumns(*run_);
    EXPECT_DOUBLE_EQ(Number(172), 100 * 4 * 0.25 / 12.0);
    EXPECT_EQ(Number(173), 0.0);
    EXPECT_DOUBLE_EQ(Number(174), 100 * 2.0 * 2.0 / 1.0001);
}

// An atom-number field that holds no atom number (9E99, a fraction, a
// sign) is atom 0: four carbon rows that all hold it form a group like any
// other, and a row that holds it after the rows of atom 2 breaks their group
// off like any change of atom.
TEST_F(EnergyOrbitals, AFrontierRowWithoutAnAtomNumberIsAtomZero) {
    const Coefficients carbon = {{0.11, -0.22, 0.33, 0.05}, {0.41, 0.02, -0.31, 0.12}};
    const char* p[] = {"S", "Px", "Py", "Pz"};
    for (const char* field : {"9E99", "-9E9", "1.50", "  -3"}) {
        SCOPED_TRACE(field);
        Energy() = EnergyOrbitalValues{};
        Eigenvalues("-12.000", "-10.500     0.800     3.500");
        for (int i = 0; i < 2; ++i) ReadFrontierRow(*run_, Row(p[i], "C", 2, 0.9, 0.9));
        for (int i = 0; i < 4; ++i) {
            std::string row = Row(p[i], "C", 1, carbon.homo[i], carbon.lumo[i]);
            row.replace(6, 4, field);
            ReadFrontierRow(*run_, row);
        }
        WriteFrontierColumns(*run_);
        const auto expected = Indices(carbon, -10.5, 0.8);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(Number(169 + static_cast<long>(i)), 100 * expected[i], 1e-12);
    }
}

// The SUM line of the dipole table; a component of -10 D or below keeps its
// sign although its window starts after it.
TEST_F(EnergyOrbitals, DipoleColumns) {
    ReadDipole(*run_, "SUM            2.245     0.037     0.486     2.298");
    EXPECT_EQ(Number(125), 2.298);
    EXPECT_EQ(Number(126), 2.245);
    EXPECT_EQ(Number(127), 0.037);
    EXPECT_EQ(Number(128), 0.486);
    ReadDipole(*run_, "SUM          -12.245   -10.037     0.486    16.298");
    EXPECT_EQ(Number(126), -12.245);
    EXPECT_EQ(Number(127), -10.037);
    EXPECT_EQ(Number(125), 16.298);
}

// Coordinates and net charges go to the atom's row; the element field
// gives the element parameters, as the second pass runs the two steps on a
// coordinate record.
TEST_F(EnergyOrbitals, ChargesAndCoordinatesOfOneAtom) {
    run_->RecNet = 40;
    run_->RecHybrid = 60;
    run_->RecordCounter = 44;  // atom 2
    ReadNetCharge(*run_, "2          C          -0.205283        4.2053     1.12799     3.07730");
    run_->RecordCounter = 69;  // atom 2
    ReadCoordinates(*run_, "2         C                  2.8040     0.0123    -0.0667");
    EXPECT_EQ(run_->AtomSymbol, " C   ");
    AssignElementParameters(*run_);
    run_->RecordCounter = 68;  // atom 1
    ReadCoordinates(*run_, "1        Cl                  1.0143     0.1034    -0.1854");
    EXPECT_EQ(run_->AtomSymbol, "Cl   ");
    AssignElementParameters(*run_);
    const Table2<double>& atoms = run_->Molecule.AtomTable;
    EXPECT_EQ(atoms(2, kAtomCharge), -0.205283);
    EXPECT_EQ(atoms(2, kAtomX), 2.8040);
    EXPECT_EQ(atoms(2, kAtomY), 0.0123);
    EXPECT_EQ(atoms(2, kAtomZ), -0.0667);
    EXPECT_EQ(atoms(2, kAtomMass), 12.01);
    EXPECT_EQ(atoms(1, kAtomX), 1.0143);
    EXPECT_EQ(atoms(1, kAtomZ), -0.1854);
    EXPECT_EQ(atoms(1, kAtomMass), 35.45);
    EXPECT_EQ(atoms(1, kAtomRadius), 1.75);
    EXPECT_EQ(atoms(1, kAtomHighestValence), 7.0);
    EXPECT_EQ(atoms(1, kAtomCharge), 0.0);
}

// The element field, which the report quotes for an unknown element, is
// characters 10 to 14 and never part of a UTF-8 character; the coordinates
// stand at their bytes, as in every real output.
TEST_F(EnergyOrbitals, TheElementFieldHoldsWholeCharacters) {
    struct Case {
        std::string head;  // the record up to its element field's end
        const char* field;
    };
    const std::string nine = "1" + std::string(8, ' ');  // characters 1 to 9
    const Case cases[] = {
        {nine + " C   ", " C   "},
        // "é" as character 14: the field ends after its second byte.
        {nine + " K  \xC3\xA9", " K  \xC3\xA9"},
        // "é" as character 9: the field starts after it.
        {"1" + std::string(7, ' ') + "\xC3\xA9 Cl  ", " Cl  "},
        // A character of four bytes as character 13.
        {nine + " Xx\xF0\x9D\x84\x9E ", " Xx\xF0\x9D\x84\x9E "},
    };
    run_->RecHybrid = 60;
    run_->RecordCounter = 68;  // atom 1
    for (const Case& c : cases) {
        const std::string record =
            c.head + std::string(26 - c.head.size(), ' ') + "    0.9772     0.0841    -0.0388";
        ReadCoordinates(*run_, record);
        EXPECT_EQ(run_->AtomSymbol, c.field) << record;
        EXPECT_EQ(run_->Molecule.AtomTable(1, kAtomX), 0.9772);
    }
}

}  // namespace
}  // namespace talmiro
