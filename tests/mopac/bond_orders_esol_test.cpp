#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bond_test_support.h"
#include "mopac/molecule_descriptors.h"
#include "support/example_outputs.h"

namespace talmiro {
namespace {

using testing::MethodLimits;

// The bond-order and bonding-contribution blocks of an output, read line by
// line and token by token (no record numbers, no character positions).
struct ParsedOutput {
    std::vector<std::string> symbols;  // index = atom number, [0] unused
    // printed[i][j] for j <= i: the value printed in row i, column j; -1
    // where nothing is printed.
    std::vector<std::vector<double>> printed;
    std::vector<std::string> contributionLines;
};

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

bool Contains(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

ParsedOutput ParseOutput(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ParsedOutput parsed;
    std::size_t k = 0;
    while (!Contains(lines.at(k), "BONDING CONTRIBUTION")) ++k;
    for (++k; !Contains(lines.at(k), "BOND ORDERS"); ++k)
        parsed.contributionLines.push_back(lines[k]);
    std::vector<long> partners;
    for (++k; !Contains(lines.at(k), "TOTAL CPU TIME"); ++k) {
        const std::vector<std::string> tokens = Tokens(lines[k]);
        if (tokens.empty() || tokens[0][0] == '-') continue;
        // A header alternates symbols and atom numbers; a row is a symbol,
        // an atom number and values with a point.
        if (tokens.size() == 2 || tokens[2].find('.') == std::string::npos) {
            partners.clear();
            for (std::size_t t = 1; t < tokens.size(); t += 2)
                partners.push_back(std::stol(tokens[t]));
            continue;
        }
        const long i = std::stol(tokens[1]);
        if (static_cast<long>(parsed.symbols.size()) <= i) {
            parsed.symbols.resize(static_cast<std::size_t>(i + 1));
            parsed.printed.resize(static_cast<std::size_t>(i + 1));
        }
        parsed.symbols[static_cast<std::size_t>(i)] = tokens[0];
        std::vector<double>& row = parsed.printed[static_cast<std::size_t>(i)];
        row.resize(static_cast<std::size_t>(i + 1), -1.0);
        for (std::size_t t = 2; t < tokens.size(); ++t)
            row.at(static_cast<std::size_t>(partners.at(t - 2))) =
                std::strtod(tokens[t].c_str(), nullptr);
    }
    return parsed;
}

double MassOf(const std::string& symbol) {
    static const std::map<std::string, double> kMasses = {
        {"H", 1.01},  {"C", 12.01}, {"N", 14.01},  {"O", 16.00},  {"F", 19.00},
        {"P", 30.97}, {"S", 32.07}, {"Cl", 35.45}, {"Br", 79.90}, {"I", 126.90}};
    return kMasses.at(symbol);
}

// The bond-index classes and element-pair windows, counted from the parse:
// expected value per descriptor column.
std::map<long, double> ExpectedBondColumns(const ParsedOutput& parsed, const MethodLimits& limits) {
    long c[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    long heavy = 0;
    std::map<long, double> windows;
    for (long column :
         {29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 245, 246, 247})
        windows[column] = 0;
    // Window bounds of the mass product and the column of each class group
    // (single, aromatic, double, triple).
    struct Window {
        float low, high;
        long single, aromatic, doubleBond, triple;
    };
    const Window table[] = {{15.5f, 16.5f, 29, 0, 0, 0},      {13.5f, 14.5f, 30, 0, 0, 0},
                            {31.0f, 33.0f, 31, 0, 0, 0},      {143.0f, 145.0f, 0, 35, 39, 43},
                            {167.0f, 169.0f, 33, 37, 41, 44}, {191.0f, 193.0f, 32, 36, 40, 0},
                            {223.0f, 225.0f, 34, 38, 42, 0},  {513.0f, 513.2f, 245, 246, 247, 0}};
    const auto count = [&](float m, int group) {
        for (const Window& w : table) {
            if (!(m > w.low && m < w.high)) continue;
            const long column = group == 0   ? w.single
                                : group == 1 ? w.aromatic
                                : group == 2 ? w.doubleBond
                                             : w.triple;
            if (column != 0) windows[column] += 1;
        }
    };
    for (std::size_t i = 1; i < parsed.printed.size(); ++i) {
        for (std::size_t j = 1; j < i; ++j) {
            const double b = parsed.printed[i][j];
            if (b < 0.24) continue;
            const float m =
                static_cast<float>(MassOf(parsed.symbols[j]) * MassOf(parsed.symbols[i]));
            if (m < 2.0f) continue;
            if (m > 115.0f) ++heavy;
            if (b <= 0.7) {
                ++c[1];
            } else if (b <= 0.93) {
                ++c[2];
                count(m, 0);
            } else if (b <= limits.limit1) {
                ++c[3];
                if (b > 1.009) ++c[4];
                count(m, 0);
            } else if (b <= static_cast<double>(limits.limit3)) {
                ++c[5];
                count(m, 1);
            } else if (b <= 2.5) {
                ++c[6];
                count(m, 2);
            } else if (b <= 3.4) {
                ++c[7];
                count(m, 3);
            }
        }
    }
    std::map<long, double> expected = windows;
    expected[18] = static_cast<double>(c[2] + c[3] + c[5] + c[6] + c[7]);
    expected[19] = static_cast<double>(heavy);
    expected[21] = static_cast<double>(c[1]);
    expected[22] = static_cast<double>(c[2]);
    expected[23] = static_cast<double>(c[3]);
    expected[24] = static_cast<double>(c[4]);
    expected[25] = static_cast<double>(c[5]);
    expected[26] = static_cast<double>(c[5] + c[4]);
    expected[27] = static_cast<double>(c[6]);
    expected[28] = static_cast<double>(c[7]);
    return expected;
}

class EsolBondOrders : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = testing::MakeRun(work_.Path());
        run_->CalibrationCount = kMolecules;
        testing::DimensionMoleculeTables(*run_);
    }

    // Reads the output through the per-molecule procedure as molecule k.
    void Compute(const std::filesystem::path& output, long k) {
        const std::string name = output.stem().string();
        std::filesystem::copy_file(output, work_ / (name + ".out"),
                                   std::filesystem::copy_options::overwrite_existing);
        run_->MoleculeIndex = k;
        run_->CurrentMoleculeName = name;
        unpruned_.Watch(*run_);
        ComputeMoleculeDescriptors(*run_);
        ASSERT_EQ(run_->StopFlag, 0);
    }
    // The matrix as the bond orders built it (the ring perception prunes it
    // after the type counts).
    const Table2<double>& Matrix() const { return unpruned_.matrix; }
    // The matrix and the valencies hold the printed values of at least 0.24,
    // every pair of two atoms in both of its cells.
    void ExpectThePrintedMatrix(const ParsedOutput& parsed) const {
        const long atoms = static_cast<long>(parsed.symbols.size()) - 1;
        ASSERT_EQ(atoms, run_->AtomCount);
        const Table2<double>& matrix = Matrix();
        long mismatches = 0;
        for (long i = 0; i <= 150; ++i) {
            for (long j = 0; j <= 150; ++j) {
                double expected = 0.0;
                if (i != j && i >= 1 && j >= 1 && i <= atoms && j <= atoms) {
                    const double b = i > j ? parsed.printed[static_cast<std::size_t>(i)]
                                                           [static_cast<std::size_t>(j)]
                                           : parsed.printed[static_cast<std::size_t>(j)]
                                                           [static_cast<std::size_t>(i)];
                    if (b >= 0.24) expected = b;
                }
                if (matrix(i, j) != expected) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        for (long i = 1; i <= atoms; ++i) {
            const double diagonal =
                parsed.printed[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)];
            EXPECT_EQ(run_->Molecule.AtomTable(i, kAtomValency), diagonal >= 0.24 ? diagonal : 0.0)
                << i;
        }
    }
    double Column(long column) const {
        return run_->DescriptorTable(run_->MoleculeIndex, column).Number();
    }

    static constexpr long kMolecules = 130;
    testing::TempDir work_;
    std::unique_ptr<talmiro::Run> run_;
    testing::UnprunedMatrix unpruned_;
};

const std::filesystem::path kExamples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
const std::filesystem::path kFixtures = TALMIRO_FIXTURES_DIR;

// For every example: the bond-index matrix and the valencies equal the
// printed values (those of at least 0.24), the class and window counts
// those made here from the same parse, the bonding-contribution columns the
// printed positive numbers as far as the reading window holds them.
TEST_F(EsolBondOrders, EveryExampleAgreesWithATokenParseOfItsBlocks) {
    const std::vector<std::string> names = testing::EsolExampleNames();
    ASSERT_EQ(names.size(), 120u);
    for (long k = 1; k <= static_cast<long>(names.size()); ++k) {
        const std::string& name = names[static_cast<std::size_t>(k - 1)];
        SCOPED_TRACE(name);
        const std::filesystem::path output = kExamples / (name + ".out");
        Compute(output, k);
        const ParsedOutput parsed = ParseOutput(output);
        ExpectThePrintedMatrix(parsed);

        for (const auto& [column, value] : ExpectedBondColumns(parsed, testing::kPm6Limits))
            EXPECT_EQ(Column(column), value) << "column " << column;

        // The window of a bonding contribution holds 3 decimals, 4 for a
        // number that opens its line with a one-digit integer part.
        double largest = 0.0, smallest = 100.0;
        for (const std::string& contributionLine : parsed.contributionLines) {
            const std::vector<std::string> tokens = Tokens(contributionLine);
            for (std::size_t t = 0; t < tokens.size(); ++t) {
                const std::size_t point = tokens[t].find('.');
                const bool whole = t == 0 && point == 1;
                const double v =
                    std::strtod(tokens[t].substr(0, point + (whole ? 5 : 4)).c_str(), nullptr);
                if (v <= 0.0) continue;
                largest = std::max(largest, v);
                smallest = std::min(smallest, v);
            }
        }
        EXPECT_EQ(Column(139), largest);
        EXPECT_EQ(Column(140), smallest);
    }
}

// Values read off the outputs by hand.
TEST_F(EsolBondOrders, BondsOfKnownStructures) {
    {
        SCOPED_TRACE("Benzene");
        Compute(kExamples / "Benzene.out", 1);
        // Six ring bonds of 1.4402 and 1.4410, next to T2 = 1.4406: scores
        // 1000 - 6250 * 0.0004^2 = 999.999.
        EXPECT_EQ(Column(25), 6.0);
        EXPECT_EQ(Column(35), 6.0);
        EXPECT_EQ(Column(18), 12.0);  // and six C-H bonds
        EXPECT_NEAR(Column(49), 999.999, 1e-9);
        EXPECT_NEAR(Column(50), 999.999, 1e-9);
        EXPECT_NEAR(Column(238), 999.999, 1e-9);
        EXPECT_EQ(Column(27), 0.0);
    }
    {
        SCOPED_TRACE("2-Butanone");
        Compute(kExamples / "2-Butanone.out", 2);
        // C3=O4 1.8549: the one double bond, a C-O one.
        EXPECT_EQ(Column(27), 1.0);
        EXPECT_EQ(Column(40), 1.0);
        EXPECT_EQ(Column(25), 0.0);
        EXPECT_EQ(Matrix()(4, 3), 1.8549);
        EXPECT_EQ(run_->Molecule.AtomTable(4, kAtomValency), 2.0208);
    }
    {
        SCOPED_TRACE("1-Propanol");
        Compute(kFixtures / "legacy-pm6" / "1-Propanol.out", 3);
        // O4-H12 0.8926: the one O-H bond (class 2); C3-O4 0.9498 a single C-O.
        EXPECT_EQ(Column(29), 1.0);
        EXPECT_EQ(Column(32), 1.0);
        EXPECT_EQ(Column(22), 1.0);
        EXPECT_EQ(Column(18), 11.0);
    }
}

// Two real outputs whose last atom (17) is the hydrogen of the hetero atom
// six before it (11), printed once, in the first slot of the block's last
// row: the N-H and O-H bonds are bonds like any other.  N-Methylaniline has
// the one benzene ring, Pentanoic acid none: each molecule is one piece, so
// the cyclomatic number is its ring count, and no ring is missed or made up.
TEST_F(EsolBondOrders, TheTailPairOfTwoRealOutputsIsABond) {
    struct Case {
        const char* name;
        double tailIndex;
        long xhColumn;  // O-H 29, N-H 30
        double rings;
    };
    const Case cases[] = {{"N-Methylaniline", 0.9073, 30, 1}, {"Pentanoic_acid", 0.8582, 29, 0}};
    long k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path output =
            kFixtures / "legacy-pm6" / (std::string(c.name) + ".out");
        Compute(output, ++k);
        const ParsedOutput parsed = ParseOutput(output);
        ExpectThePrintedMatrix(parsed);
        EXPECT_EQ(Matrix()(17, 11), c.tailIndex);
        EXPECT_EQ(Matrix()(11, 17), c.tailIndex);
        EXPECT_EQ(run_->Molecule.Bonds.TailPairCount, 1);
        EXPECT_EQ(Column(c.xhColumn), 1.0);
        EXPECT_EQ(Column(18), 16.0 + c.rings);  // 17 atoms in one piece
        for (const auto& [column, value] : ExpectedBondColumns(parsed, testing::kPm6Limits))
            EXPECT_EQ(Column(column), value) << "column " << column;
        EXPECT_EQ(Column(20), c.rings);
        EXPECT_EQ(Column(183), c.rings);
        EXPECT_EQ(Column(185), 0.0);
    }
}

// 2-Hydroxypyridine (the hydroxy tautomer) in all three methods: seven ring
// and C-O bonds above the first limit, five X-H bonds below it.  The scores
// are computed here from the printed indices and each method's T2.
TEST_F(EsolBondOrders, TwoHydroxypyridineInEveryMethod) {
    struct Case {
        std::filesystem::path output;
        MethodLimits limits;
        double oh;                     // O1-H8
        std::vector<double> aromatic;  // O1-C2, C2-C3, C3-C4, C4-C5, C5-C6, C2-N7, C6-N7
        long singleClass2;             // O-H 0.878 (PM6) is class 2, else class 3
    };
    const Case cases[] = {
        {kFixtures / "legacy-am1" / "2-Hydroxypyridine.out",
         testing::kAm1Limits,
         0.9320,
         {1.0699, 1.3126, 1.4334, 1.4184, 1.3742, 1.3597, 1.4441},
         0},
        {kFixtures / "legacy-pm3" / "2-Hydroxypyridine.out",
         testing::kPm3Limits,
         0.9417,
         {1.0779, 1.3330, 1.4401, 1.4185, 1.4002, 1.3726, 1.4424},
         0},
        {kExamples / "2-Hydroxypyridine.out",
         testing::kPm6Limits,
         0.8780,
         {1.0736, 1.3105, 1.4498, 1.4297, 1.4013, 1.3642, 1.4296},
         1},
    };
    long k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits.name);
        Compute(c.output, ++k);
        EXPECT_EQ(run_->BondIndexLimit1, c.limits.limit1);
        EXPECT_EQ(run_->BondIndexLimit3, c.limits.limit3);
        EXPECT_EQ(Matrix()(8, 1), c.oh);
        EXPECT_EQ(Column(25), 7.0);
        EXPECT_EQ(Column(35), 4.0);
        EXPECT_EQ(Column(36), 1.0);
        EXPECT_EQ(Column(37), 2.0);
        EXPECT_EQ(Column(29), 1.0);
        EXPECT_EQ(Column(22), static_cast<double>(c.singleClass2));
        EXPECT_EQ(Column(23), static_cast<double>(5 - c.singleClass2));
        EXPECT_EQ(Column(18), 12.0);
        EXPECT_EQ(Column(19), 7.0);
        double lowest = 1000.0, highest = 0.0, sum = 0.0;
        for (double b : c.aromatic) {
            const double s = 1000.0 - 6250.0 * (b - c.limits.limit2) * (b - c.limits.limit2);
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
            sum += s;
        }
        EXPECT_NEAR(Column(49), lowest, 1e-9);
        EXPECT_NEAR(Column(50), highest, 1e-9);
        EXPECT_NEAR(Column(238), sum / 7.0, 1e-9);
        // The O-H hydrogen is listed with its flag, the four C-H ones without;
        // after the record loop the water probe adds its two hydrogens, no
        // donors, with the method's charge.
        long flagged = 0, listed = 0;
        const Table2<double>& hydrogens = run_->Molecule.HBondHydrogenList;
        for (long row = 1; row <= hydrogens.LastRow(); ++row) {
            if (hydrogens(row, kHBondHydrogenCharge) == 0.0) continue;
            ++listed;
            if (hydrogens(row, kHBondDonorFlag) == 1.0) ++flagged;
        }
        EXPECT_EQ(listed, 7);
        EXPECT_EQ(flagged, 1);
        const std::string method = c.limits.name;
        const double water = method == "AM1" ? 0.1914 : method == "PM3" ? 0.1793 : 0.3095;
        EXPECT_EQ(hydrogens(6, kHBondHydrogenCharge), water);
        EXPECT_EQ(hydrogens(7, kHBondHydrogenCharge), water);
    }
}

}  // namespace
}  // namespace talmiro
