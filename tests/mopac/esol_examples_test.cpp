#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/mopac_records.h"
#include "mopac/molecule_descriptors.h"
#include "mopac/mopac_output.h"
#include "mopac_test_support.h"
#include "support/example_outputs.h"

namespace talmiro {
namespace {

using testing::FileLines;

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

bool StartsWith(const std::string& line, const std::string& text) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.compare(start, text.size(), text) == 0;
}

// An atom as this test reads it from the output's tables, by whitespace
// tokens alone.
struct ParsedAtom {
    std::string symbol;
    double x = 0, y = 0, z = 0, charge = 0;
};

// The last net-charge table before the end marker (rows: number, symbol,
// charge, ...; it ends at the DIPOLE line) and the Cartesian coordinates after
// it (rows: number, symbol, x, y, z; they end at an empty line).
std::vector<ParsedAtom> ParseAtoms(const std::vector<std::string>& lines) {
    std::size_t end = 0;
    while (end < lines.size() && !StartsWith(lines[end], "== MOPAC DONE ==")) ++end;
    std::size_t net = 0;
    for (std::size_t k = 0; k < end; ++k)
        if (StartsWith(lines[k], "NET ATOMIC CHARGES")) net = k;
    std::vector<ParsedAtom> atoms;
    for (std::size_t k = net + 3; k < end && !StartsWith(lines[k], "DIPOLE"); ++k) {
        const std::vector<std::string> t = Tokens(lines[k]);
        atoms.push_back({t.at(1), 0, 0, 0, std::stod(t.at(2))});
    }
    std::size_t coordinates = net;
    while (!StartsWith(lines[coordinates], "CARTESIAN COORDINATES")) ++coordinates;
    for (std::size_t a = 0; a < atoms.size(); ++a) {
        const std::vector<std::string> t = Tokens(lines[coordinates + 4 + a]);
        EXPECT_EQ(t.at(1), atoms[a].symbol);
        atoms[a].x = std::stod(t.at(2));
        atoms[a].y = std::stod(t.at(3));
        atoms[a].z = std::stod(t.at(4));
    }
    return atoms;
}

// Radius, mass and highest valence of the elements of the examples, as the
// element table lists them.
struct ElementValues {
    double radius, mass, valence;
};
const std::map<std::string, ElementValues> kElements = {
    {"H", {1.20, 1.01, 1}},   {"C", {1.70, 12.01, 4}},    {"N", {1.55, 14.01, 5}},
    {"O", {1.52, 16.00, 2}},  {"F", {1.47, 19.00, 0.01}}, {"Cl", {1.75, 35.45, 7}},
    {"Br", {1.85, 79.90, 7}}, {"I", {1.98, 126.90, 7}},   {"S", {1.80, 32.07, 6}},
    {"P", {1.80, 30.97, 5}},
};

double Distance(double dx, double dy, double dz) {
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// For every example output, the model after the second pass holds what this
// test's own token parse finds: the atoms' net charges, their interatomic
// distances (the coordinates themselves may be moved by the geometry step)
// and the radius, mass and highest valence of their elements.
TEST(EsolExamples, TheModelAgreesWithATokenParseOfEveryOutput) {
    testing::EsolExampleRun run;
    ASSERT_EQ(run.Names().size(), 120u);
    long checkedAtoms = 0;
    run.ForEachMolecule([&](const testing::EsolExampleRun::Molecule& molecule) {
        const std::vector<ParsedAtom> parsed = ParseAtoms(FileLines(molecule.output));
        const long n = static_cast<long>(parsed.size());
        ASSERT_EQ(run->AtomCount, n);
        const Table2<double>& atoms = run->Molecule.AtomTable;
        for (long i = 1; i <= n; ++i) {
            const ParsedAtom& atom = parsed[static_cast<std::size_t>(i - 1)];
            const auto element = kElements.find(atom.symbol);
            ASSERT_NE(element, kElements.end()) << atom.symbol;
            EXPECT_EQ(atoms(i, kAtomCharge), atom.charge) << i;
            EXPECT_EQ(atoms(i, kAtomRadius), element->second.radius) << i;
            EXPECT_EQ(atoms(i, kAtomMass), element->second.mass) << i;
            EXPECT_EQ(atoms(i, kAtomHighestValence), element->second.valence) << i;
            for (long j = 1; j < i; ++j) {
                const ParsedAtom& other = parsed[static_cast<std::size_t>(j - 1)];
                const double expected =
                    Distance(atom.x - other.x, atom.y - other.y, atom.z - other.z);
                const double actual = Distance(atoms(i, kAtomX) - atoms(j, kAtomX),
                                               atoms(i, kAtomY) - atoms(j, kAtomY),
                                               atoms(i, kAtomZ) - atoms(j, kAtomZ));
                EXPECT_NEAR(actual, expected, 1e-9) << i << "-" << j;
            }
            ++checkedAtoms;
        }
        for (long i = n + 1; i <= kMaxAtoms; ++i)
            for (long c = 1; c <= 8; ++c) EXPECT_EQ(atoms(i, c), 0.0);
    });
    EXPECT_GT(checkedAtoms, 1000);
    EXPECT_FALSE(std::filesystem::exists(run.Dir() / "rezultat.rez"));
}

// The frontier-orbital columns 169 to 177 computed by this test from the HOMO
// eigenvector block of an output, with the fields the procedure reads:
// E(HOMO) characters 1 to 8 and E(LUMO) 9 to 16 of the eigenvalue line, the
// HOMO and LUMO coefficients characters 14 to 19 and 24 to 29 of a row (all
// after the leading blanks).  sound: a row counts when its whole element
// symbol is C, N or O and rows group by atom; otherwise the literal rule: the
// row's fifth character alone decides and rows group in fours as they come.
std::array<double, 9> FrontierColumns(const std::vector<std::string>& lines, bool sound) {
    auto stripped = [](const std::string& line) {
        const std::size_t start = line.find_first_not_of(" \t");
        return start == std::string::npos ? std::string() : line.substr(start);
    };
    auto field = [](const std::string& text, std::size_t p, std::size_t q) {
        if (text.size() < p) return 0.0;
        std::string part = text.substr(p - 1, q - p + 1);
        part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
        return part.empty() ? 0.0 : std::strtod(part.c_str(), nullptr);
    };
    std::size_t k = 0;
    while (!StartsWith(lines[k], "NO. OF FILLED LEVELS")) ++k;
    const std::string homo = Tokens(lines[k]).back();
    while (!(StartsWith(lines[k], "Root No.") && Tokens(lines[k]).at(2) == homo)) ++k;
    const std::string energies = stripped(lines[k + 4]);
    const double eHomo = field(energies, 1, 8), eLumo = field(energies, 9, 16);

    std::array<double, 9> maxima;
    maxima.fill(-100);
    std::vector<std::array<double, 2>> group;
    std::string groupAtom;
    for (std::size_t row = k + 6; !stripped(lines[row]).empty(); ++row) {
        const std::string text = stripped(lines[row]);
        const std::vector<std::string> t = Tokens(text);
        const std::string element = sound ? t.at(1) : text.substr(4, 1);
        const std::size_t e = element == "C" ? 0 : element == "N" ? 1 : element == "O" ? 2 : 3;
        if (e == 3) continue;
        if (sound && !group.empty() && t.at(2) != groupAtom) group.clear();
        groupAtom = t.at(2);
        group.push_back({field(text, 14, 19), field(text, 24, 29)});
        if (group.size() < 4) continue;
        double hh = 0, ll = 0, h = 0, l = 0;
        for (const auto& [ch, cl] : group) {
            hh += ch * ch;
            ll += cl * cl;
            h += ch;
            l += cl;
        }
        const double s[3] = {ll / (eLumo + 10), hh / (1 - eHomo), h * l / (eLumo - eHomo + 0.0001)};
        for (std::size_t i = 0; i < 3; ++i) maxima[3 * e + i] = std::max(maxima[3 * e + i], s[i]);
        group.clear();
    }
    for (double& m : maxima) m = std::fabs(m) == 100 ? 0.0 : 100 * m;
    return maxima;
}

class FrontierColumnsOfRealOutputs : public testing::MopacRunTest {};

// A chlorine atom's nine eigenvector rows neither count as carbon nor shift
// the groups of four of the atoms after it; without chlorine the columns are
// those of the literal grouping.
TEST_F(FrontierColumnsOfRealOutputs, ComeFromTheCarbonNitrogenAndOxygenRowsAlone) {
    for (const char* name : {"1-Chloro-2-methylpropane", "1-Propanol"}) {
        SCOPED_TRACE(name);
        CopyFixture("legacy-pm6", name);
        Select(name);
        ComputeMoleculeDescriptors(*run_);
        ASSERT_EQ(run_->StopFlag, 0);
        const std::vector<std::string> lines = FileLines(dir_ / (std::string(name) + ".out"));
        const std::array<double, 9> sound = FrontierColumns(lines, true);
        for (long c = 169; c <= 177; ++c)
            EXPECT_NEAR(Column(c).Number(), sound[static_cast<std::size_t>(c - 169)], 1e-12) << c;
        const std::array<double, 9> literal = FrontierColumns(lines, false);
        if (std::string(name) == "1-Propanol") {
            EXPECT_EQ(literal, sound);
        } else {
            // The literal rule gives 7.34 for column 170 here.
            EXPECT_NEAR(literal[1], 7.34, 0.01);
            EXPECT_NEAR(Column(170).Number(), 0.51, 0.01);
        }
    }
}

// The example working directory: every molecule of its QSPR table passes
// the first pass, with the atom count its own formula line states
// ("Empirical Formula: C3 H8 O  =    12 atoms"), every atom an element with
// a column of its own, and the reduced scan agreeing.
TEST(EsolExamples, EveryOutputPassesTheFirstPass) {
    // Each output is read from a copy, so a stop would write its report
    // block there and never into the example folder.
    testing::EsolExampleRun run;
    ASSERT_EQ(run.Names().size(), 120u);
    run.ForEachMolecule(
        [&](const testing::EsolExampleRun::Molecule& molecule) {
            const long k = molecule.row;
            EXPECT_EQ(run->BondIndexLimit1, 1.0506);

            const std::string& formula = run->EmpiricalFormulaRecord;
            const std::size_t equals = formula.find('=');
            ASSERT_NE(equals, std::string::npos);
            EXPECT_EQ(run->AtomCount, std::stol(formula.substr(equals + 1)));
            EXPECT_EQ(run->FormulaElementCounts(k, 14).Number(), 0.0);
            EXPECT_GT(run->DescriptorTable(k, 434).Number(), 0.0);

            const long net = run->RecNet, hybrid = run->RecHybrid, atoms = run->AtomCount;
            ScanChargeTablePositions(*run);
            EXPECT_EQ(run->RecNet, net);
            EXPECT_EQ(run->RecHybrid, hybrid);
            EXPECT_EQ(run->AtomCount, atoms);
        },
        ReadMopacOutput);
    EXPECT_FALSE(std::filesystem::exists(run.Dir() / "rezultat.rez"));
}

}  // namespace
}  // namespace talmiro
