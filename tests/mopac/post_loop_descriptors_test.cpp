#include "mopac/post_loop_descriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bond_test_support.h"
#include "mopac/molecule_descriptors.h"
#include "support/hand_built_molecule.h"
#include "support/output_parse.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

using testing::kAm1Limits;
using testing::kB;
using testing::kC;
using testing::kCl;
using testing::kH;
using testing::kN;
using testing::kO;
using testing::kP;
using testing::kPm3Limits;
using testing::kPm6Limits;
using testing::kS;
using testing::MethodLimits;

const std::filesystem::path kFixtures = TALMIRO_FIXTURES_DIR;
const std::filesystem::path kExamples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// The pKa of the first and of the last row of an output's pKa block, read
// as the second token of the rows between the "Atom pKa" header and the
// first empty line.
std::pair<double, double> PkaRowsOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<double> values;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> t = Tokens(line);
        if (inBlock && t.empty()) break;
        if (inBlock) values.push_back(std::stod(t.at(1)));
        if (t.size() >= 2 && t[0] == "Atom" && t[1] == "pKa") inBlock = true;
    }
    EXPECT_FALSE(values.empty()) << path;
    return {values.front(), values.back()};
}

// ---------------------------------------------------------------- pKa

class PkaColumns : public testing::MopacRunTest {
protected:
    void Compute(const std::string& name) {
        Select(name);
        ComputeMoleculeDescriptors(*run_);
        ASSERT_EQ(run_->StopFlag, 0);
    }
    void ExpectPka(double first, double second) {
        EXPECT_EQ(Column(203).Number(), second);
        EXPECT_EQ(Column(204).Number(), first);
        EXPECT_EQ(Column(205).Number(), second - first);
        EXPECT_EQ(Column(206).Number(), second * first);
    }
};

TEST_F(PkaColumns, WithoutAPkaBlockBothValuesAreTwenty) {
    CopyFixture("legacy-pm6", "2-Butanone");
    Compute("2-Butanone");
    EXPECT_EQ(Column(203).Number(), 20.0);
    EXPECT_EQ(Column(204).Number(), 20.0);
    EXPECT_EQ(Column(205).Number(), 0.0);
    EXPECT_EQ(Column(206).Number(), 400.0);
}

// 1-Propanol's block has one row, "12     14.623       12     14.623", four
// records above GRADIENT NORM: it gives both values.
TEST_F(PkaColumns, OneRowGivesBothValues) {
    CopyFixture("legacy-pm6", "1-Propanol");
    Compute("1-Propanol");
    ExpectPka(14.623, 14.623);
    EXPECT_EQ(Column(205).Number(), 0.0);
}

// Blocks of two and four rows give their first and their last row (values
// read off the outputs by hand, and again by this test's own reading).
TEST_F(PkaColumns, LongerBlocksGiveTheirFirstAndLastRow) {
    const struct {
        const char* name;
        double first, last;
    } cases[] = {{"Norethisterone", 14.389, 14.590},
                 {"phenolphthalein", 8.953, 9.052},
                 {"Erythritol", 12.399, 14.618},
                 {"Riboflavin", 10.110, 13.113}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".out";
        std::filesystem::copy_file(kExamples / file, dir_ / file);
        Compute(c.name);
        EXPECT_EQ(PkaRowsOf(dir_ / file), std::make_pair(c.first, c.last));
        ExpectPka(c.first, c.last);
    }
}

TEST_F(PkaColumns, WithoutGradientNormTheSecondValueKeepsItsStart) {
    testing::MopacOutputPlan plan;
    plan.pka = true;
    std::vector<std::string> lines = testing::BuildMopacOutputLines(plan);
    testing::EraseLines(lines, "GRADIENT NORM");
    WriteOutput("Ethanol", lines);
    Compute("Ethanol");
    ExpectPka(15.123, 20.0);
}

// A GRADIENT NORM record before the block names no pKa row: the record three
// before it is not read as one.
TEST_F(PkaColumns, AGradientNormBeforeTheBlockNamesNoRow) {
    testing::MopacOutputPlan plan;
    plan.pka = true;
    std::vector<std::string> lines = testing::BuildMopacOutputLines(plan);
    const std::size_t gradient = testing::LineIndexOf(lines, "GRADIENT NORM");
    const std::string gradientLine = lines[gradient];
    lines.erase(lines.begin() + static_cast<long>(gradient));
    // Three lines above it a number stands at characters 5 to 14.
    const std::size_t block = testing::LineIndexOf(lines, "pKa for hydroxyl");
    lines.insert(lines.begin() + static_cast<long>(block), gradientLine);
    lines.insert(lines.begin() + static_cast<long>(block) - 2, "1234567.5  trap");
    WriteOutput("Ethanol", lines);
    Compute("Ethanol");
    ExpectPka(15.123, 20.0);
}

TEST(PkaDimensionColumns, MeanAndSpreadOfTheDimensions) {
    auto run = testing::MakeMoleculeRun();
    EnergyOrbitalValues& energy = run->Molecule.Energy;
    energy.MolecularDimension1 = 2.0;
    energy.MolecularDimension2 = 3.0;
    energy.MolecularDimension3 = 4.0;
    ComputePkaDimensionColumns(*run);
    // Mean 3; spread sqrt((1 + 0 + 1) / 2) = 1, 100 / 3 percent of the mean.
    EXPECT_EQ(run->DescriptorTable(1, 293).Number(), 3.0);
    EXPECT_NEAR(run->DescriptorTable(1, 300).Number(), 33.3333, 1e-12);

    // Without dimensions the spread has no mean to be a percent of.
    run->Molecule.Energy = EnergyOrbitalValues{};
    ComputePkaDimensionColumns(*run);
    EXPECT_EQ(run->DescriptorTable(1, 293).Number(), 0.0);
    EXPECT_TRUE(run->DescriptorTable(1, 300).IsEmpty());
}

// ------------------------------------------------- bond-index statistics

class BondIndexStatistics : public testing::BondModelTest {
protected:
    void Bond(long i, long j, double b) {
        run_->Molecule.BondIndexMatrix(i, j) = b;
        run_->Molecule.BondIndexMatrix(j, i) = b;
    }
};

// A molecule built so that every pass has something to take and to leave:
//   1 C -0.10   2 C 0.05   3 O -0.40   4 N -0.30   5 H 0.20   6 H 0.35
//   7 H 0.10    8 Cl -0.05 9 C 0
TEST_F(BondIndexStatistics, FivePassesOverTheBonds) {
    SetAtoms({{kC, -0.10},
              {kC, 0.05},
              {kO, -0.40},
              {kN, -0.30},
              {kH, 0.20},
              {kH, 0.35},
              {kH, 0.10},
              {kCl, -0.05},
              {kC, 0.0}});
    Bond(1, 2, 1.0);
    Bond(2, 9, 1.5);
    Bond(2, 3, 0.95);
    Bond(1, 4, 1.2);
    Bond(1, 5, 0.9);
    Bond(2, 6, 0.3);   // hydrogen 6 in a C-H pair ...
    Bond(3, 6, 0.8);   // ... and in an O-H pair
    Bond(4, 7, 0.85);  // a later, weaker hydrogen lowers nothing
    Bond(5, 7, 0.25);  // hydrogen with hydrogen: a pair that is not C-H
    Bond(2, 8, 0.98);
    Bond(1, 3, 0.24);  // not above 0.24: no bond here
    ComputeBondIndexStatistics(*run_);

    // Bonds to N or O: 2-3, 1-4, 3-6, 4-7.
    EXPECT_NEAR(Column(242).Number(), (0.95 + 1.2 + 0.8 + 0.85) / 4, 1e-15);
    // Hydrogens of C-H pairs: 5 (0.20) and 6 (0.35).
    EXPECT_EQ(Column(107).Number(), 0.35);
    // Hydrogens of other pairs: 6 (0.35), 7 (0.10), 5 and 7 (0.20, 0.10).
    EXPECT_EQ(Column(108).Number(), 0.35);
    // C-C: 1-2 and 2-9.
    EXPECT_EQ(Column(47).Number(), 1.5);
    EXPECT_EQ(Column(241).Number(), 1.25);
    // Heavy atoms not both carbon: 2-3, 1-4, 2-8.
    EXPECT_EQ(Column(48).Number(), 1.2);
    EXPECT_NEAR(Column(243).Number(), (0.95 + 1.2 + 0.98) / 3, 1e-15);
}

// Table masses of elements outside the named set of the bond tests.
constexpr double kBe = 9.01, kLi = 6.94, kSi = 28.09, kSe = 78.96;

// Phosphorus and sulfur bonds count with nitrogen and oxygen; boron,
// silicon and selenium do not.  The C-C statistics take every pair whose
// mass product lies in 144 .. 144.5, and beryllium with oxygen (144.16) is
// such a pair:
//   1 C   2 S   3 P   4 B   5 Si   6 Se   7 Be   8 O   9 C
TEST_F(BondIndexStatistics, PhosphorusSulfurAndTheBerylliumOxygenProduct) {
    SetAtoms({{kC}, {kS}, {kP}, {kB}, {kSi}, {kSe}, {kBe}, {kO}, {kC}});
    Bond(1, 2, 0.9);
    Bond(1, 3, 1.1);
    Bond(1, 4, 0.8);
    Bond(5, 9, 0.7);
    Bond(6, 9, 0.6);
    Bond(7, 8, 0.5);
    Bond(1, 9, 1.4);
    ComputeBondIndexStatistics(*run_);

    // Bonds to N, O, P or S: 1-2, 1-3, 7-8.
    EXPECT_NEAR(Column(242).Number(), (0.9 + 1.1 + 0.5) / 3, 1e-15);
    // C-C by the product: 1-9 and 7-8.
    EXPECT_EQ(Column(47).Number(), 1.4);
    EXPECT_NEAR(Column(241).Number(), (1.4 + 0.5) / 2, 1e-15);
    // Heavy atoms not both carbon: every bond but 1-9.
    EXPECT_EQ(Column(48).Number(), 1.1);
    EXPECT_NEAR(Column(243).Number(), (0.9 + 1.1 + 0.8 + 0.7 + 0.6 + 0.5) / 6, 1e-15);
    EXPECT_EQ(Column(107).Number(), 0.0);
    EXPECT_EQ(Column(108).Number(), 0.0);
}

TEST_F(BondIndexStatistics, WithoutSuchBondsTheColumnsAreZero) {
    // Methane whose hydrogens carry negative charges.
    SetAtoms({{kC, 0.4}, {kH, -0.1}, {kH, -0.1}, {kH, -0.1}, {kH, -0.1}});
    for (long h = 2; h <= 5; ++h) Bond(1, h, 0.97);
    ComputeBondIndexStatistics(*run_);
    for (long c : {242L, 107L, 108L, 47L, 241L, 48L, 243L}) {
        EXPECT_TRUE(Column(c).IsNumber()) << c;
        EXPECT_EQ(Column(c).Number(), 0.0) << c;
    }
}

// Benzene, from the bond orders this test reads itself: column 47 is the
// largest C-C bond index, 241 the mean of the six ring bonds; the matrix is
// read before the ring perception prunes it.
TEST(BondIndexStatisticsOfBenzene, ComeFromTheRingBonds) {
    testing::TempDir dir;
    auto run = testing::MakeRun(dir.Path());
    run->CalibrationCount = 1;
    testing::DimensionMoleculeTables(*run);
    run->MoleculeIndex = 1;
    run->CurrentMoleculeName = "Benzene";
    std::filesystem::copy_file(kExamples / "Benzene.out", dir / "Benzene.out");
    ComputeMoleculeDescriptors(*run);
    ASSERT_EQ(run->StopFlag, 0);

    const testing::ParsedOutput parsed = testing::ParseOutput(dir / "Benzene.out");
    double largest = 0.0, sum = 0.0, hydrogenCharge = 0.0;
    int ringBonds = 0;
    for (const auto& [pair, b] : parsed.bondOrders) {
        if (!(b > 0.24)) continue;
        const std::string& a = parsed.symbols.at(pair.first - 1);
        const std::string& c = parsed.symbols.at(pair.second - 1);
        if (a == "C" && c == "C") {
            largest = std::max(largest, b);
            sum += b;
            ++ringBonds;
        } else if (a == "H" || c == "H") {
            const int h = a == "H" ? pair.first : pair.second;
            hydrogenCharge = std::max(hydrogenCharge, parsed.charges.at(h - 1));
        }
    }
    ASSERT_EQ(ringBonds, 6);
    const auto column = [&run](long c) { return run->DescriptorTable(1, c).Number(); };
    EXPECT_EQ(column(47), largest);
    EXPECT_NEAR(column(241), sum / 6, 1e-15);
    EXPECT_GT(column(241), 1.3);
    EXPECT_EQ(column(107), hydrogenCharge);
    for (long c : {242L, 108L, 48L, 243L}) EXPECT_EQ(column(c), 0.0) << c;
}

// ------------------------------------------------------------ water probe

struct WaterCase {
    const char* file;  // folder/name under the fixtures or the examples
    bool example;
    const MethodLimits* method;
    bool rewriteMethod;  // the PM6 output read as one of the method named
};

struct Water {
    double hydrogen, oxygen, c;
};
const std::map<std::string, Water> kWaters = {{"AM1", {0.1914, -0.3827, 1.1481}},
                                              {"PM3", {0.1793, -0.3586, 1.0758}},
                                              {"PM6", {0.3095, -0.619, 1.8571}}};

// The water-probe sums from the charges and bond orders this test reads
// itself: the hydrogens of the bonded pairs up to the method's first limit
// (donors when the partner is O, N, S or P), the negatively charged atoms
// heavier than carbon, one water.
std::array<double, 4> WaterSums(const testing::ParsedOutput& parsed, double limit1,
                                const Water& water) {
    struct Hydrogen {
        double charge;
        bool donor;
    };
    std::vector<Hydrogen> hydrogens;
    for (const auto& [pair, b] : parsed.bondOrders) {
        const std::string& a = parsed.symbols.at(pair.first - 1);
        const std::string& c = parsed.symbols.at(pair.second - 1);
        if (b < 0.24 || b > limit1 || (a == "H") == (c == "H")) continue;
        const int h = a == "H" ? pair.first : pair.second;
        const std::string& partner = a == "H" ? c : a;
        const double q = parsed.charges.at(h - 1);
        if (q > 0)
            hydrogens.push_back(
                {q, partner == "O" || partner == "N" || partner == "S" || partner == "P"});
    }
    std::vector<double> acceptors;
    for (std::size_t k = 0; k < parsed.symbols.size(); ++k)
        if (parsed.symbols[k] != "H" && parsed.symbols[k] != "C" && parsed.charges[k] < 0)
            acceptors.push_back(parsed.charges[k]);

    const std::size_t nH = hydrogens.size(), nA = acceptors.size();
    hydrogens.push_back({water.hydrogen, false});
    hydrogens.push_back({water.hydrogen, false});
    acceptors.push_back(water.oxygen);
    std::array<double, 4> w{};
    for (std::size_t i = 0; i < hydrogens.size(); ++i)
        for (std::size_t j = 0; j < acceptors.size(); ++j) {
            const double t = hydrogens[i].charge - acceptors[j];
            const bool molecule = i < nH && j < nA;
            if (hydrogens[i].donor && molecule) w[0] += t;
            if (hydrogens[i].donor) w[1] += t;
            if (molecule) w[2] += t;
            w[3] += t;
        }
    w[1] -= water.c;
    w[3] -= water.c;
    return w;
}

class WaterProbe : public testing::MopacRunTest {};

TEST_F(WaterProbe, SumsPerMethodFromTheOutputsChargesAndBonds) {
    const WaterCase cases[] = {
        {"legacy-pm6/1-Propanol", false, &kPm6Limits, false},
        {"legacy-pm6/1-Propanol", false, &kAm1Limits, true},
        {"legacy-pm6/1-Propanol", false, &kPm3Limits, true},
        {"legacy-am1/2-Hydroxypyridine", false, &kAm1Limits, false},
        {"legacy-pm3/2-Hydroxypyridine", false, &kPm3Limits, false},
        {"2-Hydroxypyridine", true, &kPm6Limits, false},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.method->name);
        const std::filesystem::path source = c.example ? kExamples / (std::string(c.file) + ".out")
                                                       : kFixtures / (std::string(c.file) + ".out");
        const std::string name = source.stem().string();
        std::string text = testing::ReadFile(source);
        if (c.rewriteMethod) {
            const std::size_t at = text.find("PM6 CALCULATION RESULTS");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, 3, c.method->name);
        }
        testing::WriteFile(dir_ / (name + ".out"), text);
        Select(name);
        ComputeMoleculeDescriptors(*run_);
        ASSERT_EQ(run_->StopFlag, 0);
        ASSERT_EQ(run_->BondIndexLimit1, c.method->limit1);

        const std::array<double, 4> w = WaterSums(testing::ParseOutput(dir_ / (name + ".out")),
                                                  c.method->limit1, kWaters.at(c.method->name));
        EXPECT_GT(w[0], 0.0);  // both molecules have an O-H donor and an acceptor
        for (long k = 0; k < 4; ++k) EXPECT_NEAR(Column(315 + k).Number(), w[k], 1e-12) << k;
        const double sizes[4] = {static_cast<double>(run_->AtomCount), Column(2).Number(),
                                 Column(61).Number(), Column(62).Number()};
        for (long k = 0; k < 4; ++k) {
            ASSERT_GT(sizes[k], 0.0);
            EXPECT_NEAR(Column(421 + k).Number(), 100 * w[0] / sizes[k], 1e-9) << k;
            EXPECT_NEAR(Column(425 + k).Number(), w[0] * sizes[k] / 100, 1e-9) << k;
            EXPECT_NEAR(Column(429 + k).Number(), 100 * w[1] / sizes[k], 1e-9) << k;
        }
        std::filesystem::remove(dir_ / (name + ".out"));
    }
}

class WaterProbeModel : public testing::BondModelTest {
protected:
    // Puts a hydrogen into the list as the bond-order reader does.
    void ListHydrogen(double charge, bool donor) {
        Table2<double>& list = run_->Molecule.HBondHydrogenList;
        long row = 1;
        while (list(row, kHBondHydrogenCharge) != 0.0) ++row;
        list(row, kHBondHydrogenCharge) = charge;
        list(row, kHBondDonorFlag) = donor ? 1.0 : 0.0;
    }
    void SetSizes(double volume, double surface) {
        testing::SetDescriptorCell(*run_, 1, 61, volume);
        testing::SetDescriptorCell(*run_, 1, 62, surface);
    }
};

// Without donor hydrogens W1 is 0 and W2 is minus the method's constant.
TEST_F(WaterProbeModel, WithoutDonorsOnlyTheConstantRemainsInW2) {
    SetLimits(kAm1Limits);
    SetAtoms({{kC, 0.1}, {kO, -0.3}, {kH, 0.05}, {kH, 0.05}, {kH, 0.1}});
    run_->Molecule.Composition.MolarMass = 31.04;
    ListHydrogen(0.05, false);
    ListHydrogen(0.05, false);
    SetSizes(40.0, 60.0);
    ComputeWaterProbeDescriptors(*run_);
    EXPECT_EQ(Column(315).Number(), 0.0);
    for (long c = 421; c <= 428; ++c) EXPECT_EQ(Column(c).Number(), 0.0) << c;
    EXPECT_DOUBLE_EQ(Column(316).Number(), -1.1481);
    EXPECT_DOUBLE_EQ(Column(429).Number(), -114.81 / 5);
    // W3: the two listed hydrogens with the oxygen, 2 x (0.05 + 0.3).
    EXPECT_DOUBLE_EQ(Column(317).Number(), 0.7);
    // The acceptors in the list: the oxygen, then the water's.
    EXPECT_EQ(run_->Molecule.HBondHydrogenList(1, kHBondAcceptorCharge), -0.3);
    EXPECT_EQ(run_->Molecule.HBondHydrogenList(2, kHBondAcceptorCharge), -0.3827);
    EXPECT_EQ(run_->Molecule.HBondHydrogenList(3, kHBondHydrogenCharge), 0.1914);
    EXPECT_EQ(run_->Molecule.HBondHydrogenList(4, kHBondHydrogenCharge), 0.1914);
}

// The acceptors are the negatively charged atoms heavier than carbon and
// boron, in atom order; lithium, beryllium, carbon and hydrogen are none,
// nor is an atom without a negative charge.
TEST_F(WaterProbeModel, AcceptorsAreTheAtomsHeavierThanCarbonAndBoron) {
    SetAtoms({{kLi, -0.1},
              {kB, -0.2},
              {kBe, -0.3},
              {kC, -0.15},
              {kSi, -0.4},
              {kH, -0.05},
              {kN, -0.25},
              {kS, 0.1},
              {kB, 0.05}});
    run_->Molecule.Composition.MolarMass = 200.0;
    SetSizes(100.0, 150.0);
    ComputeWaterProbeDescriptors(*run_);
    const Table2<double>& list = run_->Molecule.HBondHydrogenList;
    EXPECT_EQ(list(1, kHBondAcceptorCharge), -0.2);
    EXPECT_EQ(list(2, kHBondAcceptorCharge), -0.4);
    EXPECT_EQ(list(3, kHBondAcceptorCharge), -0.25);
    EXPECT_EQ(list(4, kHBondAcceptorCharge), -0.619);  // the water's oxygen (PM6)
    EXPECT_EQ(list(5, kHBondAcceptorCharge), 0.0);
}

// Nothing listed and no acceptor: W4 holds the water alone,
// 2 x (hydrogen - oxygen) - c.
TEST_F(WaterProbeModel, TheWaterAloneInW4PerMethod) {
    const std::pair<const MethodLimits*, double> methods[] = {
        {&kAm1Limits, 0.0001}, {&kPm3Limits, 0.0}, {&kPm6Limits, -0.0001}};
    for (const auto& [method, expected] : methods) {
        SCOPED_TRACE(method->name);
        run_->Molecule = MoleculeModel{};
        SetLimits(*method);
        SetAtoms({{kC, 0.2}, {kH, -0.05}, {kH, -0.05}, {kH, -0.05}, {kH, -0.05}});
        run_->Molecule.Composition.MolarMass = 16.05;
        SetSizes(30.0, 50.0);
        ComputeWaterProbeDescriptors(*run_);
        EXPECT_NEAR(Column(318).Number(), expected, 1e-12);
        EXPECT_EQ(Column(315).Number(), 0.0);
        EXPECT_EQ(Column(317).Number(), 0.0);
    }
}

// A volume or a surface of 0 leaves the columns that divide by it Empty; the
// products with it are 0.
TEST_F(WaterProbeModel, AZeroSizeLeavesItsQuotientsEmpty) {
    SetAtoms({{kO, -0.4}, {kH, 0.2}, {kH, 0.2}});
    run_->Molecule.Composition.MolarMass = 18.02;
    ListHydrogen(0.2, true);
    ListHydrogen(0.2, true);
    SetSizes(0.0, 0.0);
    ComputeWaterProbeDescriptors(*run_);
    EXPECT_DOUBLE_EQ(Column(315).Number(), 1.2);  // 2 x (0.2 + 0.4)
    for (long c : {423L, 424L, 431L, 432L}) EXPECT_TRUE(Column(c).IsEmpty()) << c;
    for (long c : {427L, 428L}) EXPECT_EQ(Column(c).Number(), 0.0) << c;
    EXPECT_DOUBLE_EQ(Column(421).Number(), 40.0);
}

// 104 listed hydrogens: the water's two rows go past the list's 105 rows,
// which grows for them; every pair still counts.
TEST_F(WaterProbeModel, TheWaterRowsFitBeyondAFullList) {
    SetAtoms({{kO, -0.5}});
    run_->Molecule.Composition.MolarMass = 16.0;
    SetSizes(20.0, 30.0);
    for (int k = 0; k < 104; ++k) ListHydrogen(0.1, k % 2 == 0);
    ComputeWaterProbeDescriptors(*run_);
    const Table2<double>& list = run_->Molecule.HBondHydrogenList;
    ASSERT_GE(list.LastRow(), 106);
    EXPECT_EQ(list(105, kHBondHydrogenCharge), 0.3095);
    EXPECT_EQ(list(106, kHBondHydrogenCharge), 0.3095);
    // W4: 104 hydrogens and the water's two, each with the oxygen and the
    // water oxygen.
    const double expected =
        104 * ((0.1 + 0.5) + (0.1 + 0.619)) + 2 * ((0.3095 + 0.5) + (0.3095 + 0.619)) - 1.8571;
    EXPECT_NEAR(Column(318).Number(), expected, 1e-9);
    EXPECT_NEAR(Column(315).Number(), 52 * 0.6, 1e-12);
}

}  // namespace
}  // namespace talmiro
