// The 3-D grid descriptors of one molecule: hand-built molecules with values
// worked out by hand, real outputs against the test's own reading of them,
// and the outputs that can no longer be read.

#include "shape/grid_descriptors.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/output_identity.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "mopac/mopac_output_builder.h"
#include "shape/probe_distance.h"
#include "support/output_parse.h"
#include "support/report_lines.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::BuilderAtom;

constexpr double kProgramPi = 3.1415927;
// Every edge keeps its side of the origin: the box from -2.5 d to 2.5 d.
constexpr GridBoxSigns kOrdinarySigns{1.0, -1.0, 1.0, -1.0, 1.0, -1.0};

// Column of family offset at grid point g.
long At(long offset, long g) {
    return offset + g;
}

// The grid point number of (ix, iy, iz), each 1..5.
long Point(long ix, long iy, long iz) {
    return 25 * (ix - 1) + 5 * (iy - 1) + iz;
}

class GridDescriptorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = testing::MakeRun(dir_.Path());
        run_->CalibrationCount = 3;
        run_->MoleculeIndex = 1;
    }

    // Writes the output of a molecule of these atoms, and the atom count
    // that its first pass would have put in column 1 of row.
    void WriteMolecule(const std::string& name, const std::vector<BuilderAtom>& atoms,
                       long row = 1) {
        testing::MopacOutputPlan plan;
        plan.name = name;
        plan.atoms = atoms;
        testing::WriteFile(dir_ / (name + ".out"),
                           testing::JoinLines(testing::BuildMopacOutputLines(plan)));
        testing::SetDescriptorCell(*run_, row, 1, static_cast<double>(atoms.size()));
    }

    // Computes row's grid columns for name with the ordinary box of d.
    void Compute(const std::string& name, double d, long row = 1) {
        BuildGridBox(*run_, kOrdinarySigns, d);
        run_->MoleculeIndex = row;
        run_->CurrentMoleculeName = name;
        ComputeGridDescriptors(*run_);
    }

    double Value(long column, long row = 1) const {
        const Cell& cell = run_->DescriptorTable(row, column);
        EXPECT_TRUE(cell.IsNumber()) << "column " << column;
        return cell.Number();
    }

    std::vector<std::string> Report() const {
        const fs::path path = dir_ / kReportFileName;
        return fs::exists(path) ? testing::ReadCrLfLines(path) : std::vector<std::string>{};
    }

    testing::TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

// A worked example: at the origin (point 63 of the box of
// d = 2, whose cell centres are exactly -4, -2, 0, 2, 4), a carbon at
// (3, 0, 0) with charge -0.25 and an oxygen at (0, 0, 4) with charge +0.5.
// The hydrogens, charged and close to the point, play no part.
TEST_F(GridDescriptorsTest, WorkedExampleAtTheOrigin) {
    WriteMolecule("Example", {{"C", 3.0, 0.0, 0.0, -0.25},
                              {"O", 0.0, 0.0, 4.0, 0.5},
                              {"H", 0.0, 2.0, 0.0, 0.3},
                              {"H", 0.0, -1.5, 0.0, -0.3}});
    const std::uint64_t handOvers = run_->EventHandOvers();
    Compute("Example", 2.0);
    ASSERT_NE(run_->StopFlag, 1);
    // The window may repaint at the start of every ix, iy and iz step.
    EXPECT_EQ(run_->EventHandOvers() - handOvers, 5u + 25u + 125u);
    const long origin = 63;
    EXPECT_EQ(Value(At(kNegativeFieldOffset, origin)), -0.25 / 9.0);
    EXPECT_EQ(Value(At(kPositiveFieldOffset, origin)), 0.03125);
    EXPECT_EQ(Value(At(kChargeFieldOffset, origin)), 0.5 / 16.0 + -0.25 / 9.0);
    // r_i = 3, r_j = 4, d_ij = 5: c = 0 exactly, the angle pi / 2 with the
    // program's pi; n = 2, so the mean is that angle.
    EXPECT_EQ(Value(At(kMeanAngleOffset, origin)), 1.57079635);
    EXPECT_EQ(Value(At(kMaxAngleOffset, origin)), 1.57079635);
    EXPECT_EQ(Value(537), Value(At(kMeanAngleOffset, origin)));
    EXPECT_EQ(Value(1037), Value(At(kChargeFieldOffset, origin)));
}

struct OriginCase {
    const char* what;
    std::vector<BuilderAtom> atoms;
    double mean, largest, negative, positive, total;
};

// Cases at the origin whose values follow from the definition by hand.
TEST_F(GridDescriptorsTest, HandWorkedCasesAtTheOrigin) {
    const double halfPi = kProgramPi / 2.0;
    const std::vector<OriginCase> cases = {
        {"opposite sides: c = -1 gives pi - arctan(0)",
         {{"C", -2.0, 0.0, 0.0, 0.0}, {"C", 3.0, 0.0, 0.0, 0.0}},
         kProgramPi,
         kProgramPi,
         0.0,
         0.0,
         0.0},
        {"one side on one line: c = 1 gives 0",
         {{"C", 2.0, 0.0, 0.0, 0.0}, {"C", 3.0, 0.0, 0.0, 0.0}},
         0.0,
         0.0,
         0.0,
         0.0,
         0.0},
        // With these coordinates the law of cosines rounds to
        // 1.0000000000000002 and -1.0000000000000007 (worked out in double
        // arithmetic outside the program).
        {"rounding takes c above 1: clamped to 1",
         {{"C", 5.0139, 0.0, 0.0, 0.0}, {"C", 4.651, 0.0, 0.0, 0.0}},
         0.0,
         0.0,
         0.0,
         0.0,
         0.0},
        {"rounding takes c below -1: clamped to -1",
         {{"C", 4.6186, 0.0, 0.0, 0.0}, {"C", -6.8002, 0.0, 0.0, 0.0}},
         kProgramPi,
         kProgramPi,
         0.0,
         0.0,
         0.0},
        {"an atom within 1 angstrom leaves the sums and its pairs, but counts in n",
         {{"C", 0.5, 0.0, 0.0, -1.0}, {"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 4.0, 0.0, 0.5}},
         (2.0 * halfPi / 3.0) / 2.0,
         halfPi,
         -0.25 / 9.0,
         0.5 / 16.0,
         -0.25 / 9.0 + 0.5 / 16.0},
        {"an atom at exactly 1 angstrom is within",
         {{"C", 1.0, 0.0, 0.0, -1.0}, {"N", 0.0, 0.0, 3.0, 0.3}},
         0.0,
         0.0,
         0.0,
         0.3 / 9.0,
         0.3 / 9.0},
        {"one heavy atom: no pair, the angles 0",
         {{"C", 3.0, 0.0, 0.0, -0.4},
          {"H", 3.6, 0.9, 0.0, 0.1},
          {"H", 3.6, -0.9, 0.0, 0.1},
          {"H", 2.4, 0.0, 0.9, 0.1},
          {"H", 2.4, 0.0, -0.9, 0.1}},
         0.0,
         0.0,
         -0.4 / 9.0,
         0.0,
         -0.4 / 9.0},
    };
    long row = 0;
    for (const OriginCase& c : cases) {
        ++row;
        const std::string name = "Case" + std::to_string(row);
        WriteMolecule(name, c.atoms, row);
        Compute(name, 2.0, row);
        ASSERT_NE(run_->StopFlag, 1) << c.what;
        EXPECT_EQ(Value(At(kMeanAngleOffset, 63), row), c.mean) << c.what;
        EXPECT_EQ(Value(At(kMaxAngleOffset, 63), row), c.largest) << c.what;
        EXPECT_EQ(Value(At(kNegativeFieldOffset, 63), row), c.negative) << c.what;
        EXPECT_EQ(Value(At(kPositiveFieldOffset, 63), row), c.positive) << c.what;
        EXPECT_EQ(Value(At(kChargeFieldOffset, 63), row), c.total) << c.what;
        // Every cell of the row is written, a number.
        for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
            ASSERT_TRUE(run_->DescriptorTable(row, column).IsNumber()) << c.what << column;
    }
}

// Hydrogens never count, whatever their charge or place, and n counts the
// heavy atoms only: the molecule without them gives the same 625 values.
TEST_F(GridDescriptorsTest, HydrogensPlayNoPartAnywhereOnTheGrid) {
    const std::vector<BuilderAtom> heavy = {{"C", 0.3, 0.2, 0.1, -0.2},
                                            {"O", 1.5, -0.4, 0.7, -0.5},
                                            {"N", -1.1, 0.9, -0.6, 0.25},
                                            {"Cl", 0.4, -1.8, -1.2, 0.1}};
    std::vector<BuilderAtom> withHydrogens = heavy;
    withHydrogens.push_back({"H", 1.0, 1.0, 1.0, 0.9});
    withHydrogens.push_back({"H", -1.8, 0.0, 1.8, -0.7});
    withHydrogens.push_back({"H", 3.6, 3.6, 3.6, 0.4});
    WriteMolecule("Bare", heavy, 1);
    WriteMolecule("Full", withHydrogens, 2);
    Compute("Bare", 1.8, 1);
    Compute("Full", 1.8, 2);
    for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
        EXPECT_EQ(Value(column, 1), Value(column, 2)) << column;
}

// ---------------------------------------------------------------------------
// Real outputs.

struct OwnReading {
    std::vector<std::string> symbols;
    std::vector<std::array<double, 3>> xyz;
    std::vector<double> charges;
};

// The charges by the support parser; the coordinates by whitespace tokens of
// the lines after "CARTESIAN COORDINATES":
//   "     1         C                  1.3970     0.0000     0.0000"
OwnReading ReadOwn(const fs::path& path) {
    const testing::ParsedOutput parsed = testing::ParseOutput(path);
    OwnReading own;
    own.symbols = parsed.symbols;
    own.charges = parsed.charges;
    std::ifstream in(path);
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("CARTESIAN COORDINATES") != std::string::npos) {
            inBlock = true;
            own.xyz.clear();
            continue;
        }
        if (!inBlock) continue;
        std::istringstream tokens(line);
        std::string number, symbol;
        std::array<double, 3> p{};
        if (tokens >> number >> symbol >> p[0] >> p[1] >> p[2] && !number.empty() &&
            std::isdigit(static_cast<unsigned char>(number[0]))) {
            own.xyz.push_back(p);
        } else if (!own.xyz.empty()) {
            inBlock = false;
        }
    }
    return own;
}

// Values at point p from the test's reading: the fields as sums of q / r^2
// over the non-hydrogens with r^2 > 1, the angles by the arc cosine of the
// normalised dot product; the mean over all n (n - 1) / 2 heavy pairs.
std::array<double, 5> ExpectedAt(const OwnReading& own, const std::array<double, 3>& p) {
    std::vector<std::size_t> heavy;
    for (std::size_t k = 0; k < own.symbols.size(); ++k)
        if (own.symbols[k] != "H") heavy.push_back(k);
    double negative = 0.0, positive = 0.0, total = 0.0;
    std::vector<std::array<double, 3>> v;
    std::vector<double> r;
    for (std::size_t k : heavy) {
        const std::array<double, 3> d = {own.xyz[k][0] - p[0], own.xyz[k][1] - p[1],
                                         own.xyz[k][2] - p[2]};
        const double square = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        v.push_back(d);
        r.push_back(std::sqrt(square));
        if (square <= 1.0) continue;
        const double q = own.charges[k];
        (q < 0 ? negative : positive) += q / square;
        total += q / square;
    }
    double sum = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i)
        for (std::size_t j = i + 1; j < v.size(); ++j) {
            if (r[i] <= 1.0 || r[j] <= 1.0) continue;
            const double dot = v[i][0] * v[j][0] + v[i][1] * v[j][1] + v[i][2] * v[j][2];
            const double angle = std::acos(std::max(-1.0, std::min(1.0, dot / (r[i] * r[j]))));
            sum += angle;
            largest = std::max(largest, angle);
        }
    const double n = static_cast<double>(heavy.size());
    return {n >= 2 ? sum / (n * (n - 1) / 2) : 0.0, largest, negative, positive, total};
}

class RealGridTest : public GridDescriptorsTest {
protected:
    void Copy(const std::string& name) {
        fs::copy_file(fs::path(TALMIRO_EXAMPLES_DIR) / "esol-aligned" / (name + ".out"),
                      dir_ / (name + ".out"), fs::copy_options::overwrite_existing);
    }
};

TEST_F(RealGridTest, FieldsAndAnglesAgreeWithTheTestsOwnReadingAtEveryPoint) {
    const double distances[] = {1.8, 1.8 + 5 * 0.1999};
    for (const std::string name :
         {"fensulfothion", "1_2_4_5-Tetrabromobenzene", "Benzene", "p-Aminophenol"}) {
        Copy(name);
        const OwnReading own = ReadOwn(dir_ / (name + ".out"));
        ASSERT_EQ(own.xyz.size(), own.charges.size()) << name;
        testing::SetDescriptorCell(*run_, 1, 1, static_cast<double>(own.charges.size()));
        for (double d : distances) {
            Compute(name, d);
            ASSERT_NE(run_->StopFlag, 1) << name;
            for (long ix = 1; ix <= 5; ++ix)
                for (long iy = 1; iy <= 5; ++iy)
                    for (long iz = 1; iz <= 5; ++iz) {
                        const long g = Point(ix, iy, iz);
                        const std::array<double, 3> p = {static_cast<double>(ix - 3) * d,
                                                         static_cast<double>(iy - 3) * d,
                                                         static_cast<double>(iz - 3) * d};
                        const std::array<double, 5> expected = ExpectedAt(own, p);
                        const long offsets[] = {kMeanAngleOffset, kMaxAngleOffset,
                                                kNegativeFieldOffset, kPositiveFieldOffset,
                                                kChargeFieldOffset};
                        for (std::size_t f = 0; f < 5; ++f)
                            ASSERT_NEAR(Value(At(offsets[f], g)), expected[f], 1e-6)
                                << name << " d " << d << " point " << g << " family " << f;
                    }
        }
    }
}

// The values as the definition computes them, step by step from AtomTable
// (which the call leaves holding the molecule as read): every atom's and
// every pair's distances afresh at every point, the mass tests on each atom.
std::vector<double> DefinitionValues(const Run& run) {
    const Table2<double>& a = run.Molecule.AtomTable;
    const long atoms = run.AtomCount;
    auto centre = [](double lower, double cell, long i) {
        return ((lower + static_cast<double>(i - 1) * cell) +
                (lower + static_cast<double>(i) * cell)) /
               2;
    };
    auto distance = [](double x1, double y1, double z1, double x2, double y2, double z2) {
        return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
    };
    std::vector<double> values(kLastGridColumn + 1, 0.0);
    long g = 1;
    for (long ix = 1; ix <= 5; ++ix)
        for (long iy = 1; iy <= 5; ++iy)
            for (long iz = 1; iz <= 5; ++iz, ++g) {
                const double x = centre(run.GridXMin, run.GridCellSizeX, ix);
                const double y = centre(run.GridYMin, run.GridCellSizeY, iy);
                const double z = centre(run.GridZMin, run.GridCellSizeZ, iz);
                double negative = 0, positive = 0, total = 0;
                for (long k = 1; k <= atoms; ++k) {
                    if (!(a(k, kAtomMass) > 2)) continue;
                    const double r2 = (a(k, 1) - x) * (a(k, 1) - x) +
                                      (a(k, 2) - y) * (a(k, 2) - y) + (a(k, 3) - z) * (a(k, 3) - z);
                    if (r2 > 1) {
                        const double t = a(k, kAtomCharge) / r2;
                        if (a(k, kAtomCharge) < 0) negative = negative + t;
                        if (a(k, kAtomCharge) > 0) positive = positive + t;
                        total = total + t;
                    }
                }
                long n = atoms;
                for (long k = 1; k <= atoms; ++k)
                    if (a(k, kAtomMass) < 2) --n;
                double s = 0, p = 0;
                for (long i = 1; i <= atoms - 1; ++i) {
                    if (!(a(i, kAtomMass) > 2)) continue;
                    const double ri = distance(a(i, 1), a(i, 2), a(i, 3), x, y, z);
                    if (!(ri > 1)) continue;
                    for (long j = i + 1; j <= atoms; ++j) {
                        if (!(a(j, kAtomMass) > 2)) continue;
                        const double dij =
                            distance(a(i, 1), a(i, 2), a(i, 3), a(j, 1), a(j, 2), a(j, 3));
                        const double rj = distance(a(j, 1), a(j, 2), a(j, 3), x, y, z);
                        if (!(rj > 1)) continue;
                        double c = (ri * ri + rj * rj - dij * dij) / 2 / ri / rj;
                        double theta = 0;
                        if (c > 0) {
                            if (c > 1) c = 1;
                            theta = std::atan(std::sqrt((1 / c) / c - 1));
                        } else if (c == 0) {
                            theta = kProgramPi / 2;
                        } else {
                            if (c < -1) c = -1;
                            theta = kProgramPi - std::atan(std::sqrt((1 / c) / c - 1));
                        }
                        s = s + theta;
                        if (theta - p > 0) p = theta;
                    }
                }
                values[kMeanAngleOffset + g] = n >= 2 ? ((2 * s) / n) / (n - 1) : 0;
                values[kMaxAngleOffset + g] = p;
                values[kNegativeFieldOffset + g] = negative;
                values[kPositiveFieldOffset + g] = positive;
                values[kChargeFieldOffset + g] = total;
            }
    return values;
}

// Reading once per stage and keeping the pair distances must not change a
// bit: the same values as the step-by-step definition, on a first call and
// on later calls with other boxes (the search's trials).
TEST_F(RealGridTest, KeptReadingsGiveTheDefinitionsValuesBitForBit) {
    for (const std::string name : {"fensulfothion", "1_2_4_5-Tetrabromobenzene", "Benzene"}) {
        Copy(name);
        testing::SetDescriptorCell(
            *run_, 1, 1, static_cast<double>(ReadOwn(dir_ / (name + ".out")).charges.size()));
        for (int trial = 0; trial < 23; trial += 7) {
            Compute(name, 1.8 + trial * 0.1999);
            ASSERT_NE(run_->StopFlag, 1);
            const std::vector<double> expected = DefinitionValues(*run_);
            for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
                ASSERT_EQ(Value(column), expected[static_cast<std::size_t>(column)])
                    << name << " trial " << trial << " column " << column;
        }
    }
}

// A box whose x extremes were both negative: both x edges at -2.5 d, the
// cell edge 0, every point at x = -2.5 d.  The definition still holds.
TEST_F(RealGridTest, AFlatAxisPutsEveryPointOnOneEdge) {
    Copy("fensulfothion");
    testing::SetDescriptorCell(*run_, 1, 1, 35.0);
    BuildGridBox(*run_, {-1.0, -1.0, 1.0, -1.0, 1.0, -1.0}, 2.2);
    EXPECT_EQ(run_->GridCellSizeX, 0.0);
    run_->CurrentMoleculeName = "fensulfothion";
    ComputeGridDescriptors(*run_);
    const std::vector<double> expected = DefinitionValues(*run_);
    for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
        ASSERT_EQ(Value(column), expected[static_cast<std::size_t>(column)]) << column;
    // Points that differ in ix alone coincide.
    for (long g = 1; g <= 25; ++g)
        EXPECT_EQ(Value(At(kChargeFieldOffset, g)), Value(At(kChargeFieldOffset, g + 100)));
}

// ---------------------------------------------------------------------------
// The reading kept between calls, and outputs that changed.

TEST_F(GridDescriptorsTest, AChangedOutputIsReadAgainAndAnUnchangedOneGivesTheSameValues) {
    WriteMolecule("Mol", {{"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 0.0, 4.0, 0.5}});
    Compute("Mol", 2.0);
    const double before = Value(At(kChargeFieldOffset, 63));
    Compute("Mol", 2.0);
    EXPECT_EQ(Value(At(kChargeFieldOffset, 63)), before);

    // Same size, other charge; its time moved on so the change is seen
    // whatever the file system's clock resolution.
    const fs::path path = dir_ / "Mol.out";
    const auto time = fs::last_write_time(path);
    WriteMolecule("Mol", {{"C", 3.0, 0.0, 0.0, -0.75}, {"O", 0.0, 0.0, 4.0, 0.5}});
    fs::last_write_time(path, time + std::chrono::seconds(2));
    Compute("Mol", 2.0);
    EXPECT_EQ(Value(At(kNegativeFieldOffset, 63)), -0.75 / 9.0);
    EXPECT_EQ(Value(At(kChargeFieldOffset, 63)), -0.75 / 9.0 + 0.5 / 16.0);
    EXPECT_TRUE(Report().empty());
}

// In a whole run the first pass keeps what it read, and a reading again
// must find it: a file saved anew with the same bytes reads as unchanged; one
// with another charge stops the run, though its size and atom count are
// those read before.
TEST_F(GridDescriptorsTest, AReadingAgainMustFindWhatTheFirstPassRead) {
    WriteMolecule("Mol", {{"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 0.0, 4.0, 0.5}});
    const fs::path path = dir_ / "Mol.out";
    KeepFirstReadOutput(*run_, testing::ReadFile(path));
    Compute("Mol", 2.0);
    ASSERT_NE(run_->StopFlag, 1);
    const double before = Value(At(kChargeFieldOffset, 63));
    const auto size = fs::file_size(path);
    const auto time = fs::last_write_time(path);

    testing::WriteFile(path, testing::ReadFile(path));
    fs::last_write_time(path, time + std::chrono::seconds(2));
    Compute("Mol", 2.2);
    Compute("Mol", 2.0);
    EXPECT_NE(run_->StopFlag, 1);
    EXPECT_EQ(Value(At(kChargeFieldOffset, 63)), before);
    EXPECT_TRUE(Report().empty());

    WriteMolecule("Mol", {{"C", 3.0, 0.0, 0.0, -0.75}, {"O", 0.0, 0.0, 4.0, 0.5}});
    ASSERT_EQ(fs::file_size(path), size);
    fs::last_write_time(path, time + std::chrono::seconds(4));
    Compute("Mol", 2.0);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(Report(), testing::AttentionBlock(
                            {"     Regarding Mol molecule ...",
                             "     Its MOPAC output cannot be read again for the 3D descriptors.",
                             "     The file Mol.out has changed since the run first read it.",
                             "     The MOPAC outputs must stay unchanged until the run ends."}));
    for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
        ASSERT_TRUE(run_->DescriptorTable(1, column).IsEmpty()) << column;
}

// What the kept reading restores is what reading the output leaves: the
// atoms with their element parameters, the record numbers, the file name.
TEST_F(GridDescriptorsTest, TheKeptReadingLeavesTheRunAsReadingTheOutputDoes) {
    WriteMolecule(
        "Mol", {{"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 0.0, 4.0, 0.5}, {"H", 3.5, 0.9, 0.0, 0.1}});
    run_->Molecule.AtomTable(50, 8) = 7.0;  // left from an earlier molecule
    Compute("Mol", 2.0);
    const Table2<double> first = run_->Molecule.AtomTable;
    const long recNet = run_->RecNet, recHybrid = run_->RecHybrid;
    EXPECT_EQ(run_->AtomCount, 3);
    EXPECT_EQ(run_->CurrentFileName, "Mol.out");
    EXPECT_EQ(first(1, kAtomMass), 12.01);
    EXPECT_EQ(first(2, kAtomRadius), 1.52);
    EXPECT_EQ(first(3, kAtomHighestValence), 1.0);
    EXPECT_EQ(first(2, kAtomCharge), 0.5);
    EXPECT_EQ(first(2, kAtomZ), 4.0);
    EXPECT_EQ(first(50, 8), 0.0);

    run_->Molecule.AtomTable = Table2<double>{"AtomTable", kMaxAtoms, 8};
    run_->AtomCount = 0;
    run_->RecNet = run_->RecHybrid = 0;
    run_->CurrentFileName.clear();
    Compute("Mol", 3.0);
    EXPECT_EQ(run_->AtomCount, 3);
    EXPECT_EQ(run_->RecNet, recNet);
    EXPECT_EQ(run_->RecHybrid, recHybrid);
    EXPECT_EQ(run_->CurrentFileName, "Mol.out");
    for (long k = 0; k <= kMaxAtoms; ++k)
        for (long c = 0; c <= 8; ++c) ASSERT_EQ(run_->Molecule.AtomTable(k, c), first(k, c));
}

struct BrokenOutput {
    const char* what;
    // Changes the molecule's output (lines) or the run before the call.
    void (*spoil)(std::vector<std::string>& lines, Run& run);
    bool removeFile;
    const char* reason;
};

TEST_F(GridDescriptorsTest, AnOutputThatCannotBeReadAgainStopsTheRunWithItsBlock) {
    const std::vector<BrokenOutput> cases = {
        {"no file", [](std::vector<std::string>&, talmiro::Run&) {}, true,
         "     The file Mol.out cannot be opened."},
        {"cut before the end marker",
         [](std::vector<std::string>& lines, talmiro::Run&) {
             lines.resize(testing::LineIndexOf(lines, "BOND ORDERS"));
         },
         false, "     The file Mol.out ends before its == MOPAC DONE == line."},
        {"no charge table",
         [](std::vector<std::string>& lines, talmiro::Run&) {
             testing::EraseLines(lines, "NET ATOMIC CHARGES");
         },
         false, "     The file Mol.out has no net atomic charges and coordinates to read."},
        {"another atom count than the first pass",
         [](std::vector<std::string>&, talmiro::Run& run) {
             testing::SetDescriptorCell(run, 1, 1, 4.0);
         },
         false, "     The file Mol.out now holds 3 atoms where the run read 4 before."},
        {"a coordinate no molecule can have",
         [](std::vector<std::string>& lines, talmiro::Run&) {
             testing::SetRecordField(lines[testing::CoordinateLineIndex(lines, 2)], 49, 58,
                                     "-1E308");
         },
         false, "     The file Mol.out now holds coordinates of atom 2 that cannot be used."},
        {"another charge than the first pass read",
         [](std::vector<std::string>& lines, talmiro::Run& run) {
             KeepFirstReadOutput(run, testing::JoinLines(lines));
             testing::SetRecordField(lines[testing::LineIndexOf(lines, "NET ATOMIC") + 4], 22, 32,
                                     "0.111111");
         },
         false, "     The file Mol.out has changed since the run first read it."},
    };
    for (const BrokenOutput& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        run_ = testing::MakeRun(dir.Path());
        run_->MoleculeIndex = 1;
        testing::MopacOutputPlan plan;
        plan.name = "Mol";
        plan.atoms = {
            {"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 0.0, 4.0, 0.5}, {"H", 3.5, 0.9, 0.0, 0.1}};
        std::vector<std::string> lines = testing::BuildMopacOutputLines(plan);
        testing::SetDescriptorCell(*run_, 1, 1, 3.0);
        // Grid values of an earlier trial, which must not survive.
        testing::SetDescriptorCell(*run_, 1, 600, 1.5);
        c.spoil(lines, *run_);
        if (!c.removeFile) testing::WriteFile(dir / "Mol.out", testing::JoinLines(lines));
        BuildGridBox(*run_, kOrdinarySigns, 1.8);
        run_->CurrentMoleculeName = "Mol";
        ComputeGridDescriptors(*run_);

        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(
            testing::ReadCrLfLines(dir / kReportFileName),
            testing::AttentionBlock(
                {"     Regarding Mol molecule ...",
                 "     Its MOPAC output cannot be read again for the 3D descriptors.", c.reason,
                 "     The MOPAC outputs must stay unchanged until the run ends."}));
        for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
            ASSERT_TRUE(run_->DescriptorTable(1, column).IsEmpty()) << column;
        // Nothing that is not a coordinate entered the atom rows.
        for (long k = 1; k <= kMaxAtoms; ++k)
            for (long axis = kAtomX; axis <= kAtomZ; ++axis)
                ASSERT_LT(std::abs(run_->Molecule.AtomTable(k, axis)), 1e5) << k << " " << axis;
    }
}

// A file cut after its first reading in the stage is seen at the next call.
TEST_F(GridDescriptorsTest, AnOutputCutBetweenTwoCallsStopsTheRun) {
    WriteMolecule("Mol", {{"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 0.0, 4.0, 0.5}});
    Compute("Mol", 2.0);
    ASSERT_NE(run_->StopFlag, 1);
    std::string text = testing::ReadFile(dir_ / "Mol.out");
    testing::WriteFile(dir_ / "Mol.out", text.substr(0, text.size() / 2));
    Compute("Mol", 2.2);
    EXPECT_EQ(run_->StopFlag, 1);
    const std::vector<std::string> report = Report();
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[5], "     The file Mol.out ends before its == MOPAC DONE == line.");
}

}  // namespace
}  // namespace talmiro
