// The fragment family on the 120 example outputs, read through the whole
// per-molecule procedure, against what this test works out itself from a
// token parse of each output (symbols, charges, coordinates, bond orders).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "mopac/molecule_descriptors.h"
#include "support/example_outputs.h"
#include "support/hand_built_molecule.h"
#include "support/output_parse.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

// Compute copies each example output from this directory into the work directory before the run
// describes it, so the examples themselves are never written to.
const std::filesystem::path kExamples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
// The bond index at or above which a C-C bond joins two atoms into one fragment; Joins also uses
// it for any bond without hydrogen.
constexpr double kPm6Limit1 = 1.0506;

// MoleculeFragments and its cursor as DescribeFragments leaves them (the
// registry after it zeroes column 113).
class FragmentSnapshot : public StepObserver {
public:
    // Must be called before ComputeMoleculeDescriptors, since StepCalled only fires through the
    // run's Observer pointer, which this replaces.
    void Watch(Run& run) {
        run_ = &run;
        run.Observer = this;
    }
    // Copies the whole table at the named step, so later steps that change MoleculeFragments do
    // not reach the snapshot; each molecule's copy replaces the previous one.
    void StepCalled(std::string_view step, long) override {
        if (step != "ComputeFragmentColumns") return;
        fragments = run_->Molecule.MoleculeFragments;
        cursor = run_->Molecule.Fragments.FragmentRowCursor;
    }
    // Rows 1..cursor-1 are fragments; columns 1..110 hold atom numbers up to the first Empty cell,
    // 111 the charge spread, 113 the mass, 114 the atom count (negative for a polar fragment) and
    // 115 the label.
    Table2<Cell> fragments{"FragmentSnapshot"};
    // One past the last filled fragment row, so FragmentCount is cursor - 1; it stays 0 until the
    // step has run.
    long cursor = 0;

private:
    const Run* run_ = nullptr;
};

// The shared parse plus what Read takes itself: the Cartesian coordinates and the COSMO volume.
struct Output {
    testing::ParsedOutput parsed;
    std::vector<std::array<double, 3>> xyz;  // atom k at k - 1
    // Single precision because strtof reads it; column 214 is checked against the log of this
    // float, widened to double.
    float cosmoVolume = 0.0f;
};

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string s; in >> s;) t.push_back(s);
    return t;
}

// Each CARTESIAN COORDINATES header clears the list, so the last block in the file wins; a later
// COSMO VOLUME line likewise replaces an earlier one.
Output Read(const std::filesystem::path& path) {
    Output out;
    out.parsed = testing::ParseOutput(path);
    std::ifstream in(path);
    bool coordinates = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("COSMO VOLUME") != std::string::npos)
            out.cosmoVolume = std::strtof(line.substr(line.find('=') + 1).c_str(), nullptr);
        if (line.find("CARTESIAN COORDINATES") != std::string::npos) {
            coordinates = true;
            out.xyz.clear();
            continue;
        }
        const std::vector<std::string> t = Tokens(line);
        // Only five-token rows whose first token begins with a digit count as atom rows;
        // everything else is skipped without ending the block.
        if (!coordinates || t.size() != 5 || !std::isdigit(static_cast<unsigned char>(t[0][0])))
            continue;
        // A row numbered out of sequence ends the block: after atoms 1..12, a row starting with 1
        // stops reading, so another numbered table cannot append to the coordinates.
        if (std::stoul(t[0]) != out.xyz.size() + 1) {
            coordinates = false;
            continue;
        }
        out.xyz.push_back({std::stod(t[2]), std::stod(t[3]), std::stod(t[4])});
    }
    return out;
}

double MassOf(const std::string& symbol) {
    return testing::ParametersOf(symbol).Mass;
}

// The join rule of the fragments, on symbols: a C-C bond below the single
// bond limit is cut, and so is one of a carbon below charge 0.502 with an
// atom neither carbon nor hydrogen.
bool Joins(const std::string& a, double qa, const std::string& b, double qb, double index) {
    // Order matters: the C-C test comes first, so a C-C bond below the limit is cut even though
    // the later rules would join it; for C-H the C-C test fails and the hydrogen rule joins.
    // Example: C-O at index 0.9 with carbon charge 0.40 is not C-C, has no H, is below the limit
    // and fails 0.40 >= 0.502, so it is cut.
    if (a == "C" && b == "C") return index >= kPm6Limit1;
    if (a == "H" || b == "H") return true;
    if (index >= kPm6Limit1) return true;
    if (a == "C") return qa >= 0.502;
    if (b == "C") return qb >= 0.502;
    return true;
}

// Walks parent links to the root, the atom that is its own parent; there is no path compression,
// so chains may be long.
long Find(std::vector<long>& parent, long a) {
    while (parent[static_cast<std::size_t>(a)] != a) a = parent[static_cast<std::size_t>(a)];
    return a;
}

// The fragments as atom sets: union-find over the atoms of the pairs handed
// to the builder (index at least 0.24, no hydrogen pair), joined by the rule.
std::set<std::set<long>> ExpectedFragments(const testing::ParsedOutput& p) {
    const long n = static_cast<long>(p.symbols.size());
    // Atom numbers are 1-based, so slot 0 is allocated but never used.
    std::vector<long> parent(static_cast<std::size_t>(n + 1));
    std::iota(parent.begin(), parent.end(), 0);
    std::set<long> seen;
    for (const auto& [pair, b] : p.bondOrders) {
        const auto [i, j] = pair;
        const std::string& si = p.symbols[static_cast<std::size_t>(i - 1)];
        const std::string& sj = p.symbols[static_cast<std::size_t>(j - 1)];
        // A skipped pair marks neither atom as seen; an atom that appears in no kept pair belongs
        // to no expected fragment, which the test's placed == n check would catch.
        if (b < 0.24 || (si == "H" && sj == "H")) continue;
        seen.insert(i);
        seen.insert(j);
        if (Joins(si, p.charges[static_cast<std::size_t>(i - 1)], sj,
                  p.charges[static_cast<std::size_t>(j - 1)], b))
            parent[static_cast<std::size_t>(Find(parent, i))] = Find(parent, j);
    }
    std::map<long, std::set<long>> groups;
    // Atoms sharing a root form one fragment; building sets of sets makes the comparison
    // independent of fragment and atom order.
    for (long a : seen) groups[Find(parent, a)].insert(a);
    std::set<std::set<long>> out;
    for (auto& [root, atoms] : groups) out.insert(atoms);
    return out;
}

class EsolFragments : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = testing::MakeRun(work_.Path());
        // All 120 rows count as calibration molecules, so every example row may feed the
        // calibration-only values.
        run_->CalibrationCount = 120;
        testing::DimensionMoleculeTables(*run_);
        snapshot_.Watch(*run_);
    }

    void Compute(const std::string& name, long row) {
        // overwrite_existing keeps a repeat copy into the same work directory from failing.
        std::filesystem::copy_file(kExamples / (name + ".out"), work_ / (name + ".out"),
                                   std::filesystem::copy_options::overwrite_existing);
        run_->MoleculeIndex = row;
        run_->CurrentMoleculeName = name;
        ComputeMoleculeDescriptors(*run_);
        ASSERT_EQ(run_->StopFlag, 0);
    }
    long FragmentCount() const { return snapshot_.cursor - 1; }
    std::vector<long> AtomsOf(long row) const {
        std::vector<long> atoms;
        // Stops at the first Empty atom cell, or after 110 atom columns.
        for (long c = 1; c <= 110 && !snapshot_.fragments(row, c).IsEmpty(); ++c)
            atoms.push_back(static_cast<long>(snapshot_.fragments(row, c).Number()));
        return atoms;
    }
    std::multiset<std::string> FragmentLabels() const {
        // A multiset, because labels repeat within a molecule, as 1-Propanol's two CH2 fragments
        // do.
        std::multiset<std::string> labels;
        for (long r = 1; r <= FragmentCount(); ++r)
            labels.insert(snapshot_.fragments(r, 115).Text());
        return labels;
    }
    const Cell& Column(long column) const {
        // Reads the row of the current MoleculeIndex, so it is meaningful only after Compute has
        // set it.
        return run_->DescriptorTable(run_->MoleculeIndex, column);
    }

    testing::TempDir work_;
    std::unique_ptr<talmiro::Run> run_;
    FragmentSnapshot snapshot_;
};

void ExpectClose(const Cell& cell, double expected, double relative, const char* what) {
    EXPECT_FALSE(cell.IsEmpty()) << what;
    // The tolerance is relative above magnitude 1 and absolute below it: expected 56.3 with 1e-12
    // allows 5.63e-11, expected 0.02 allows 1e-12.
    EXPECT_NEAR(cell.Number(), expected, relative * std::max(1.0, std::fabs(expected))) << what;
}

// For every example: the fragments are the components of the join rule,
// every atom in exactly one; the masses add up to the molar mass; the spread
// columns, the pair-class columns and the free-valence columns are those
// worked out here from the parse.
TEST_F(EsolFragments, EveryExampleAgreesWithItsOwnParse) {
    const std::vector<std::string> names = testing::EsolExampleNames();
    ASSERT_EQ(names.size(), 120u);
    long row = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Compute(name, ++row);
        const Output out = Read(kExamples / (name + ".out"));
        const testing::ParsedOutput& p = out.parsed;
        const long n = static_cast<long>(p.symbols.size());
        ASSERT_EQ(n, run_->AtomCount);
        // A count mismatch here means Read lost or truncated the last coordinate block.
        ASSERT_EQ(static_cast<long>(out.xyz.size()), n);

        // Fragments as atom sets, each atom once.
        std::set<std::set<long>> fragments;
        long placed = 0;
        for (long r = 1; r <= FragmentCount(); ++r) {
            const std::vector<long> atoms = AtomsOf(r);
            placed += static_cast<long>(atoms.size());
            fragments.insert(std::set<long>(atoms.begin(), atoms.end()));
        }
        EXPECT_EQ(fragments, ExpectedFragments(p));
        // Together with the set equality, the total matching the atom count means no atom sits in
        // two fragments.
        EXPECT_EQ(placed, n);
        // The row after the last fragment must be empty, so the cursor does not undercount the
        // filled rows.
        EXPECT_TRUE(snapshot_.fragments(FragmentCount() + 1, 1).IsEmpty());

        // Masses, labels' atom counts and spreads per fragment.
        double massSum = 0.0, spreadSum = 0.0;
        double smin = 1e300, smax = -1e300;
        for (long r = 1; r <= FragmentCount(); ++r) {
            // hmax starts at 0 and xmin at 0, so a spread is never below 0, and a fragment with no
            // hydrogen and no qualifying heteroatom has spread 0.
            double mass = 0.0, hmax = 0.0, xmin = 0.0;
            bool polar = false;
            for (long a : AtomsOf(r)) {
                const std::string& s = p.symbols[static_cast<std::size_t>(a - 1)];
                const double q = p.charges[static_cast<std::size_t>(a - 1)];
                const double m = MassOf(s);
                mass += m;
                if (s == "H") {
                    hmax = std::max(hmax, q);
                    polar = polar || q > 0.34;
                } else if (s != "C" && q > -1.0) {
                    xmin = std::min(xmin, q);
                }
            }
            massSum += snapshot_.fragments(r, 113).Number();
            EXPECT_NEAR(snapshot_.fragments(r, 113).Number(), mass, 1e-9) << r;
            const long count = static_cast<long>(AtomsOf(r).size());
            EXPECT_EQ(snapshot_.fragments(r, 114).Number(), polar ? -count : count) << r;
            const double spread = hmax - xmin;
            EXPECT_NEAR(snapshot_.fragments(r, 111).Number(), spread, 1e-12) << r;
            smin = std::min(smin, spread);
            smax = std::max(smax, spread);
            spreadSum += spread;
        }
        EXPECT_NEAR(massSum, Column(2).Number(), 1e-9);
        // An unweighted mean over fragments, not over atoms.
        const double mean = spreadSum / static_cast<double>(FragmentCount());
        ExpectClose(Column(207), smin, 1e-12, "207");
        ExpectClose(Column(208), mean, 1e-12, "208");
        ExpectClose(Column(209), smax, 1e-12, "209");
        ExpectClose(Column(212), smax - smin, 1e-12, "212");
        ASSERT_GT(out.cosmoVolume, 0.0f);
        // The same formula as the Benzene worked example: ln(108.64) / (0.143657 + 0.5).
        const double volumeTerm = std::log(static_cast<double>(out.cosmoVolume)) / (mean + 0.5);
        ExpectClose(Column(214), volumeTerm, 1e-12, "214");
        // Column 216 is Empty exactly when 215 is, otherwise it is the product.
        if (Column(215).IsEmpty())
            EXPECT_TRUE(Column(216).IsEmpty());
        else
            ExpectClose(Column(216), volumeTerm * Column(215).Number(), 1e-12, "216");

        // Pair classes by the two atoms' symbols.
        const std::map<std::set<std::string>, int> classes = {
            {{"C", "H"}, 0}, {{"O", "H"}, 1},  {{"N", "H"}, 2},  {{"S", "H"}, 3},
            {{"C", "F"}, 4}, {{"C", "Cl"}, 5}, {{"C", "Br"}, 6}, {{"C", "I"}, 7}};
        // Class k fills columns 109 + 2k (minimum), 110 + 2k (maximum) and 262 + k (mean); for
        // C-I, k = 7 gives 123, 124 and 269.
        std::vector<std::vector<double>> terms(8);
        for (const auto& [pair, b] : p.bondOrders) {
            if (b < 0.24) continue;
            const auto [i, j] = pair;
            // The key is a set of symbols, so the order of i and j in the pair does not matter,
            // and an X-X pair collapses to one symbol and matches no class.
            const auto found = classes.find({p.symbols[static_cast<std::size_t>(i - 1)],
                                             p.symbols[static_cast<std::size_t>(j - 1)]});
            if (found == classes.end()) continue;
            const auto& a = out.xyz[static_cast<std::size_t>(i - 1)];
            const auto& c = out.xyz[static_cast<std::size_t>(j - 1)];
            const double r2 = (a[0] - c[0]) * (a[0] - c[0]) + (a[1] - c[1]) * (a[1] - c[1]) +
                              (a[2] - c[2]) * (a[2] - c[2]);
            // Example: charges 0.1 and -0.2 at 1.1 Å give -100 x (-0.02) / 1.21 = 1.6529.
            terms[static_cast<std::size_t>(found->second)].push_back(
                -100.0 * p.charges[static_cast<std::size_t>(i - 1)] *
                p.charges[static_cast<std::size_t>(j - 1)] / r2);
        }
        for (int k = 0; k < 8; ++k) {
            const std::vector<double>& t = terms[static_cast<std::size_t>(k)];
            // The C-I minimum is held in single precision.
            const double tolerance = k == 7 ? 1e-6 : 1e-9;
            // A class with no pair gives 0 for both extremes but leaves the mean Empty.
            if (t.empty()) {
                EXPECT_EQ(Column(109 + 2 * k).Number(), 0.0) << k;
                EXPECT_EQ(Column(110 + 2 * k).Number(), 0.0) << k;
                EXPECT_TRUE(Column(262 + k).IsEmpty()) << k;
                continue;
            }
            ExpectClose(Column(109 + 2 * k), *std::min_element(t.begin(), t.end()), tolerance,
                        "pair-class minimum");
            ExpectClose(Column(110 + 2 * k), *std::max_element(t.begin(), t.end()), 1e-9,
                        "pair-class maximum");
            ExpectClose(Column(262 + k),
                        std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size()),
                        1e-9, "pair-class mean");
        }

        // Free valences: table highest valence minus the printed diagonal
        // (kept from 0.24 up).
        const std::vector<std::pair<std::string, long>> elements = {
            {"H", 141}, {"C", 143}, {"N", 145}, {"O", 147},  {"F", 149}, {"Cl", 151}, {"Br", 153},
            {"I", 155}, {"S", 157}, {"P", 159}, {"As", 161}, {"B", 163}, {"Si", 165}};
        // Matched to elements by position: element e's mean is meanColumns[e], e.g. H to 270 and
        // Si to 282.
        const std::vector<long> meanColumns = {270, 271, 272, 273, 274, 275, 276,
                                               277, 278, 279, 280, 281, 282};
        for (std::size_t e = 0; e < elements.size(); ++e) {
            const auto& [symbol, column] = elements[e];
            std::vector<double> free;
            for (long a = 1; a <= n; ++a) {
                if (p.symbols[static_cast<std::size_t>(a - 1)] != symbol) continue;
                const double diagonal = p.valencies.at(static_cast<std::size_t>(a - 1));
                // A diagonal below 0.24 counts as 0, so the free valence is then the highest
                // valence itself; carbon with diagonal 3.95 gives 4 - 3.95 = 0.05.
                free.push_back(testing::ParametersOf(symbol).HighestValence -
                               (diagonal >= 0.24 ? diagonal : 0.0));
            }
            // As with the pair classes, an absent element gives 0 extremes and an Empty mean.
            if (free.empty()) {
                EXPECT_EQ(Column(column).Number(), 0.0) << symbol;
                EXPECT_EQ(Column(column + 1).Number(), 0.0) << symbol;
                EXPECT_TRUE(Column(meanColumns[e]).IsEmpty()) << symbol;
                continue;
            }
            ExpectClose(Column(column), *std::max_element(free.begin(), free.end()), 1e-12,
                        "largest free valence");
            ExpectClose(Column(column + 1), *std::min_element(free.begin(), free.end()), 1e-12,
                        "smallest free valence");
            ExpectClose(
                Column(meanColumns[e]),
                std::accumulate(free.begin(), free.end(), 0.0) / static_cast<double>(free.size()),
                1e-12, "mean free valence");
        }
    }
}

// Labels read off the outputs by hand.
TEST_F(EsolFragments, LabelsOfKnownStructures) {
    using Labels = std::multiset<std::string>;
    // Clatom is the label of a chlorine that forms a fragment by itself.
    const std::vector<std::pair<std::string, Labels>> cases = {
        {"Benzene", {"C6H6"}},
        {"Toluene", {"C6H5", "CH3"}},
        {"1-Propanol", {"CH3", "CH2", "CH2", "HO"}},
        {"Acetophenone", {"C6H5", "CO", "CH3"}},
        {"Dichloromethane", {"CH2", "Clatom", "Clatom"}},
        {"Methyl_benzoate", {"C6H5", "CO2", "CH3"}},
    };
    // Each case takes its own row, 1 to 6, of the fixture's descriptor table.
    long row = 0;
    for (const auto& [name, labels] : cases) {
        SCOPED_TRACE(name);
        Compute(name, ++row);
        EXPECT_EQ(FragmentLabels(), labels);
    }
}

}  // namespace
}  // namespace talmiro
