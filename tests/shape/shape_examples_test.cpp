// The orientation, the shape coordinate file and the distance moments on the
// 120 example outputs, checked against the test's own reading of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "mopac/molecule_descriptors.h"
#include "shape/orientation.h"
#include "support/output_parse.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

using Vector = std::array<double, 3>;

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// What the test reads from an output by whitespace tokens: the last
// coordinate block, the first and third molecular dimensions and the number
// of non-hydrogen atoms of the formula line.
struct OutputGeometry {
    std::vector<std::string> symbols;
    std::vector<Vector> coordinates;
    double dimension1 = 0.0, dimension3 = 0.0;
    int formulaHeavyAtoms = 0;
};

OutputGeometry ReadGeometry(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    OutputGeometry out;
    std::size_t block = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("CARTESIAN COORDINATES") != std::string::npos) block = i;
        if (line.find("MOLECULAR DIMENSIONS") != std::string::npos) {
            // "            H    12    H     5     4.75408"
            out.dimension1 = std::stod(Tokens(lines.at(i + 3)).back()) + 1.0;
            out.dimension3 = std::stod(Tokens(lines.at(i + 5)).back()) + 1.0;
        }
        if (line.find("Empirical Formula:") != std::string::npos) {
            // "           Empirical Formula: C3 H8 O  =    12 atoms"
            const std::string formula =
                line.substr(line.find(':') + 1, line.find('=') - line.find(':') - 1);
            for (const std::string& token : Tokens(formula)) {
                std::size_t digits = 0;
                while (digits < token.size() && std::isalpha(token[digits])) ++digits;
                const int count = digits < token.size() ? std::stoi(token.substr(digits)) : 1;
                if (token.substr(0, digits) != "H") out.formulaHeavyAtoms += count;
            }
        }
    }
    // "     1         C                  0.9581    -0.0657    -0.0842"
    for (std::size_t i = block + 1; i < lines.size(); ++i) {
        const std::vector<std::string> t = Tokens(lines[i]);
        if (t.size() == 5 && std::isdigit(t[0][0]) &&
            std::stoul(t[0]) == out.coordinates.size() + 1) {
            out.symbols.push_back(t[1]);
            out.coordinates.push_back({std::stod(t[2]), std::stod(t[3]), std::stod(t[4])});
        } else if (!out.coordinates.empty()) {
            break;
        }
    }
    return out;
}

double Distance(const Vector& a, const Vector& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double TripleProduct(const Vector& o, const Vector& a, const Vector& b, const Vector& c) {
    const Vector u = {a[0] - o[0], a[1] - o[1], a[2] - o[2]};
    const Vector v = {b[0] - o[0], b[1] - o[1], b[2] - o[2]};
    const Vector w = {c[0] - o[0], c[1] - o[1], c[2] - o[2]};
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
           u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// The twelve moments by their definition: mean, variance and skewness of
// the heavy atoms' distances to the centroid, the atom nearest to it, the
// atom farthest from it (skewness on charge-weighted distances) and the atom
// farthest from that one, rounded half up to four decimals.
std::array<double, 12> Moments(const std::vector<Vector>& atoms,
                               const std::vector<double>& charges) {
    const double n = static_cast<double>(atoms.size());
    Vector centroid{};
    for (const Vector& a : atoms)
        for (std::size_t c = 0; c < 3; ++c) centroid[c] += a[c] / n;
    auto extreme = [&](const Vector& from, bool nearest) {
        std::size_t found = 0;
        for (std::size_t a = 1; a < atoms.size(); ++a) {
            const double d = Distance(atoms[a], from);
            const double best = Distance(atoms[found], from);
            if (nearest ? d < best : d > best) found = a;
        }
        return atoms[found];
    };
    const Vector farthest = extreme(centroid, false);
    const std::array<Vector, 4> points = {centroid, extreme(centroid, true), farthest,
                                          extreme(farthest, false)};
    std::array<double, 12> out{};
    for (std::size_t p = 0; p < 4; ++p) {
        std::vector<double> d;
        for (const Vector& a : atoms) d.push_back(Distance(a, points[p]));
        double mean = 0;
        for (double v : d) mean += v / n;
        double variance = 0;
        for (double v : d) variance += (v - mean) * (v - mean) / (n - 1);
        double skewness = 0;
        for (std::size_t a = 0; a < d.size(); ++a) {
            const double weight = p == 2 ? 1 + charges[a] : 1;
            skewness += std::pow((weight * d[a] - mean) / (std::sqrt(variance) + 0.0001), 3);
        }
        skewness *= n / ((n - 1) * (n - 2));
        out[3 * p] = std::floor(mean * 10000 + 0.5) / 10000;
        out[3 * p + 1] = std::floor(variance * 10000 + 0.5) / 10000;
        out[3 * p + 2] = std::floor(skewness * 10000 + 0.5) / 10000;
    }
    return out;
}

std::vector<std::string> ExampleNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TALMIRO_EXAMPLES_DIR) / "esol"))
        if (entry.path().extension() == ".out") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::path ExamplePath(const std::string& name) {
    return fs::path(TALMIRO_EXAMPLES_DIR) / "esol" / (name + ".out");
}

// The blocks of a shape coordinate file: each the coordinate lines between
// "newmol" and "finmol".
std::vector<std::vector<Vector>> ReadBlocks(const fs::path& path) {
    std::vector<std::vector<Vector>> blocks;
    bool open = false;
    for (const std::string& line : testing::ReadCrLfLines(path)) {
        if (line == "newmol") {
            EXPECT_FALSE(open);
            blocks.emplace_back();
            open = true;
        } else if (line == "finmol") {
            EXPECT_TRUE(open);
            open = false;
        } else {
            EXPECT_TRUE(open);
            // "1.5201\t0.0001\t0.0001\t"
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
            EXPECT_EQ(line.back(), '\t');
            const std::vector<std::string> t = Tokens(line);
            EXPECT_EQ(t.size(), 3u) << line;
            if (t.size() == 3 && !blocks.empty())
                blocks.back().push_back({std::stod(t[0]), std::stod(t[1]), std::stod(t[2])});
        }
    }
    EXPECT_FALSE(open);
    return blocks;
}

class ShapeExamples : public ::testing::Test {
protected:
    void SetUp() override {
        names_ = ExampleNames();
        ASSERT_EQ(names_.size(), 120u);
        run_ = testing::MakeRun(dir_.Path());
        run_->TableFileName = "esolA";
        run_->CalibrationCount = static_cast<long>(names_.size());
        testing::DimensionMoleculeTables(*run_);
    }
    // Molecule m (1..120) through the per-molecule procedure.
    void Compute(long m) {
        const std::string& name = names_[static_cast<std::size_t>(m - 1)];
        fs::copy_file(ExamplePath(name), dir_ / (name + ".out"),
                      fs::copy_options::overwrite_existing);
        run_->MoleculeIndex = m;
        run_->CurrentMoleculeName = name;
        ComputeMoleculeDescriptors(*run_);
        ASSERT_EQ(run_->StopFlag, 0) << name;
    }

    std::vector<std::string> names_;
    testing::TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

TEST_F(ShapeExamples, EveryBlockIsTheMoleculeInTheFrameAndTheMomentsAreItsOwn) {
    for (long m = 1; m <= 120; ++m) Compute(m);
    const std::vector<std::vector<Vector>> blocks = ReadBlocks(dir_ / "esolASHP.des");
    ASSERT_EQ(blocks.size(), 120u);
    int chiralChecks = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string& name = names_[i];
        const OutputGeometry read = ReadGeometry(ExamplePath(name));
        const testing::ParsedOutput parsed = testing::ParseOutput(ExamplePath(name));
        std::vector<Vector> heavy;
        std::vector<double> charges;
        for (std::size_t a = 0; a < read.symbols.size(); ++a) {
            if (read.symbols[a] == "H") continue;
            heavy.push_back(read.coordinates[a]);
            charges.push_back(parsed.charges.at(a));
        }
        const std::vector<Vector>& block = blocks[i];
        ASSERT_EQ(static_cast<int>(block.size()), read.formulaHeavyAtoms) << name;
        ASSERT_EQ(block.size(), heavy.size()) << name;

        // A rigid motion: every distance kept, and no reflection (the
        // handedness of a spread-out heavy quadruple kept: the first atom,
        // the one farthest from it, the one farthest from both and the one
        // farthest from the plane of the three).
        for (std::size_t a = 0; a < heavy.size(); ++a)
            for (std::size_t b = a + 1; b < heavy.size(); ++b)
                EXPECT_NEAR(Distance(block[a], block[b]), Distance(heavy[a], heavy[b]), 3e-4)
                    << name << " " << a << " " << b;
        std::array<std::size_t, 4> q{};
        for (std::size_t a = 0; a < heavy.size(); ++a) {
            if (Distance(heavy[a], heavy[0]) > Distance(heavy[q[1]], heavy[0])) q[1] = a;
        }
        for (std::size_t a = 0; a < heavy.size(); ++a) {
            const double own = Distance(heavy[a], heavy[0]) + Distance(heavy[a], heavy[q[1]]);
            if (own > Distance(heavy[q[2]], heavy[0]) + Distance(heavy[q[2]], heavy[q[1]]))
                q[2] = a;
        }
        for (std::size_t a = 0; a < heavy.size(); ++a) {
            if (std::abs(TripleProduct(heavy[0], heavy[q[1]], heavy[q[2]], heavy[a])) >
                std::abs(TripleProduct(heavy[0], heavy[q[1]], heavy[q[2]], heavy[q[3]])))
                q[3] = a;
        }
        const double before = TripleProduct(heavy[0], heavy[q[1]], heavy[q[2]], heavy[q[3]]);
        if (std::abs(before) > 1.0) {
            EXPECT_GT(before * TripleProduct(block[0], block[q[1]], block[q[2]], block[q[3]]), 0.0)
                << name;
            ++chiralChecks;
        }

        // First heavy atom at the origin, the second on the +x axis, the
        // farthest from the x axis in the xy plane at y >= 0.
        for (double v : block[0]) EXPECT_LE(std::abs(v), 0.0002 + 1e-9) << name;
        if (block.size() > 1) {
            EXPECT_GT(block[1][0], 0.0) << name;
            EXPECT_LE(std::abs(block[1][1]), 0.1) << name;
            EXPECT_LE(std::abs(block[1][2]), 0.1) << name;
        }
        double farthest = 0;
        for (const Vector& v : block) farthest = std::max(farthest, std::hypot(v[1], v[2]));
        bool placed = false;
        for (const Vector& v : block)
            if (std::hypot(v[1], v[2]) > farthest - 2e-4 && v[1] >= 0 && std::abs(v[2]) <= 0.1)
                placed = true;
        EXPECT_TRUE(placed) << name;

        // The moments of the read (unoriented) coordinates.
        const std::array<double, 12> expected = Moments(heavy, charges);
        for (long c = 1; c <= 12; ++c)
            EXPECT_NEAR(run_->ShapeMomentTable(static_cast<long>(i) + 1, c),
                        expected[static_cast<std::size_t>(c - 1)], 1e-4 + 1e-5)
                << name << " column " << c;
    }
    // Most examples are not flat.
    EXPECT_GT(chiralChecks, 60);
}

// With the whole model as the per-molecule procedure builds it (bonds,
// heavy-atom graph, dimensions): the hydrogens of every heavy atom add up to
// the formula's, and the shape columns are numbers.
TEST_F(ShapeExamples, HydrogenCountsAndShapeColumnsWithTheWholeModel) {
    for (long m = 1; m <= 120; ++m) {
        Compute(m);
        const std::string& name = names_[static_cast<std::size_t>(m - 1)];
        const testing::ParsedOutput parsed = testing::ParseOutput(ExamplePath(name));
        const OutputGeometry read = ReadGeometry(ExamplePath(name));
        const MoleculeModel& model = run_->Molecule;
        const long heavyCount = model.Composition.HeavyAtomCount;
        ASSERT_GT(heavyCount, 0) << name;

        double hydrogens = 0;
        for (long k = 1; k <= heavyCount; ++k) {
            hydrogens += model.HeavyAtomConnections(k, kHeavyAtomHydrogens);
            const double code = model.HeavyAtomConnections(k, kHeavyAtomNeighbourCode);
            EXPECT_TRUE(code >= 1 && code <= 7) << name << " " << k;
        }
        EXPECT_EQ(hydrogens, parsed.hydrogenCount) << name;
        const Cell& mean = run_->DescriptorTable(m, 461);
        const Cell& variation = run_->DescriptorTable(m, 448);
        ASSERT_TRUE(mean.IsNumber() && variation.IsNumber()) << name;
        EXPECT_GT(mean.Number(), 0.0) << name;
        EXPECT_GE(variation.Number(), 0.0) << name;

        // Surface atoms worked out by hand from the structures: in Benzene
        // the six hydrogens (each carbon bears one); in 2,2-Dimethylbutane
        // the hydrogens and the quaternary carbon 3, whose four neighbours
        // have four connections each.
        std::vector<long> surface;
        for (long a = 1; a <= run_->AtomCount; ++a)
            if (model.Shape.SurfaceAtomShape(a) > 0) surface.push_back(a);
        if (name == "Benzene") {
            EXPECT_EQ(surface, (std::vector<long>{7, 8, 9, 10, 11, 12}));
        }
        if (name == "2_2-Dimethylbutane") {
            std::vector<long> expected = {3};
            for (long a = 7; a <= 20; ++a) expected.push_back(a);
            EXPECT_EQ(surface, expected);
        }
    }
}

}  // namespace
}  // namespace talmiro
