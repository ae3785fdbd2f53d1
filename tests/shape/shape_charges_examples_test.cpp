// The exposed-atom and centroid columns of real outputs through the
// per-molecule procedure, against the test's own reading of the outputs: the
// exposure worked out from the coordinates, the radii and the bond orders.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "mopac/molecule_descriptors.h"
#include "support/output_parse.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

using Vector = std::array<double, 3>;

fs::path ExamplePath(const std::string& name) {
    return fs::path(TALMIRO_EXAMPLES_DIR) / "esol" / (name + ".out");
}

// The last coordinate block of an output, by whitespace tokens:
// "     1        Cl                  0.9581     0.0338    -0.0636"
std::vector<Vector> ReadCoordinates(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::size_t block = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("CARTESIAN COORDINATES") != std::string::npos) block = i;
    std::vector<Vector> coordinates;
    for (std::size_t i = block + 1; i < lines.size(); ++i) {
        std::istringstream tokens(lines[i]);
        std::string number, symbol;
        Vector v{};
        if (tokens >> number >> symbol >> v[0] >> v[1] >> v[2] && std::isdigit(number[0]) &&
            std::stoul(number) == coordinates.size() + 1) {
            coordinates.push_back(v);
        } else if (!coordinates.empty()) {
            break;
        }
    }
    return coordinates;
}

double Distance(const Vector& a, const Vector& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double HalfUp(double x) {
    return std::floor(x * 10000 + 0.5) / 10000;
}

// The van der Waals radii of the element table for the elements of these
// molecules.
double Radius(const std::string& symbol) {
    static const std::map<std::string, double> radii = {{"H", 1.2}, {"C", 1.7}, {"Cl", 1.75}};
    return radii.at(symbol);
}

// Which atoms are exposed: every hydrogen; a heavy atom whose heavy
// neighbours (radius above 1.3, no farther apart than the radius sum over
// 1.87, or 1.6 with a radius above 1.78) and bonded hydrogens (bond order
// above 0.24) number less than 3.
std::vector<bool> Exposed(const testing::ParsedOutput& parsed,
                          const std::vector<Vector>& coordinates) {
    const std::size_t n = parsed.symbols.size();
    std::vector<bool> exposed(n, true);
    for (std::size_t a = 0; a < n; ++a) {
        if (parsed.symbols[a] == "H") continue;
        int degree = 0;
        for (std::size_t b = 0; b < n; ++b) {
            if (b == a) continue;
            const double ra = Radius(parsed.symbols[a]), rb = Radius(parsed.symbols[b]);
            if (parsed.symbols[b] == "H") {
                const auto key = std::make_pair(static_cast<int>(std::min(a, b)) + 1,
                                                static_cast<int>(std::max(a, b)) + 1);
                const auto found = parsed.bondOrders.find(key);
                if (found != parsed.bondOrders.end() && found->second > 0.24) ++degree;
            } else if (rb > 1.3) {
                const double t = ra > 1.78 || rb > 1.78 ? 1.6 : 1.87;
                if (Distance(coordinates[a], coordinates[b]) <= (ra + rb) / t) ++degree;
            }
        }
        exposed[a] = degree < 3;
    }
    return exposed;
}

// The columns of the shape-charge step, with the charge-class row.
constexpr std::array<long, 28> kColumns = {67,  215, 248, 294, 295, 296, 297, 436, 440, 441,
                                           442, 447, 449, 450, 451, 452, 453, 454, 455, 456,
                                           457, 458, 459, 460, 462, 468, 469, 470};

class ShapeChargeExamples : public ::testing::Test {
protected:
    // A run of the named molecules in rows 1, 2, ... in that order.
    std::unique_ptr<talmiro::Run> RunMolecules(const std::vector<std::string>& names) {
        auto run = testing::MakeRun(dir_.Path());
        run->TableFileName = "esolA";
        run->CalibrationCount = static_cast<long>(names.size());
        testing::DimensionMoleculeTables(*run);
        for (std::size_t m = 0; m < names.size(); ++m) {
            fs::copy_file(ExamplePath(names[m]), dir_ / (names[m] + ".out"),
                          fs::copy_options::overwrite_existing);
            run->MoleculeIndex = static_cast<long>(m) + 1;
            run->CurrentMoleculeName = names[m];
            ComputeMoleculeDescriptors(*run);
            EXPECT_EQ(run->StopFlag, 0) << names[m];
        }
        return run;
    }

    testing::TempDir dir_;
};

TEST_F(ShapeChargeExamples, ExposedAtomsAndCentroidDistancesOfRealOutputs) {
    const std::vector<std::string> names = {"Benzene", "Dichloromethane", "Coronene"};
    // By the structures: benzene's and coronene's carbons all have three
    // connections, so only their hydrogens are exposed; dichloromethane's
    // carbon has four, its chlorines one each.
    const std::vector<long> exposedByStructure = {6, 4, 12};
    const std::unique_ptr<talmiro::Run> run = RunMolecules(names);
    for (std::size_t m = 0; m < names.size(); ++m) {
        const long row = static_cast<long>(m) + 1;
        const testing::ParsedOutput parsed = testing::ParseOutput(ExamplePath(names[m]));
        const std::vector<Vector> coordinates = ReadCoordinates(ExamplePath(names[m]));
        ASSERT_EQ(coordinates.size(), parsed.symbols.size()) << names[m];
        const std::vector<bool> exposed = Exposed(parsed, coordinates);

        long count = 0, negatives = 0;
        double absoluteSum = 0.0;
        for (std::size_t a = 0; a < exposed.size(); ++a) {
            if (!exposed[a]) continue;
            ++count;
            absoluteSum += std::abs(parsed.charges[a]);
            if (parsed.charges[a] < 0) ++negatives;
        }
        EXPECT_EQ(count, exposedByStructure[m]) << names[m];
        EXPECT_EQ(run->DescriptorTable(row, 449).Number(), count) << names[m];
        EXPECT_NEAR(run->DescriptorTable(row, 450).Number(), absoluteSum, 1e-9) << names[m];

        // Distances from the centroid do not depend on the frame: the
        // coordinates as printed give them.
        const double n = static_cast<double>(coordinates.size());
        Vector centroid{};
        for (const Vector& v : coordinates)
            for (std::size_t c = 0; c < 3; ++c) centroid[c] += v[c] / n;
        double largest = 0.0, mean = 0.0;
        for (const Vector& v : coordinates) {
            largest = std::max(largest, Distance(v, centroid));
            mean += Distance(v, centroid) / n;
        }
        double squares = 0.0;
        for (const Vector& v : coordinates)
            squares += (Distance(v, centroid) - mean) * (Distance(v, centroid) - mean);
        // The oriented coordinates carry rounding of their own: a value on a
        // rounding edge may land one step away.
        const double step = 1e-4 + 1e-9;
        EXPECT_NEAR(run->DescriptorTable(row, 67).Number(), HalfUp(largest), step) << names[m];
        EXPECT_NEAR(run->DescriptorTable(row, 248).Number(), HalfUp(mean), step) << names[m];
        EXPECT_NEAR(run->DescriptorTable(row, 294).Number(), HalfUp(std::sqrt(squares / (n - 1))),
                    step)
            << names[m];
        // Every column a number, but the mean negative charge of a molecule
        // whose exposed atoms are all positive (the hydrocarbons' hydrogens).
        for (long c : kColumns)
            EXPECT_EQ(run->DescriptorTable(row, c).IsNumber(), c != 457 || negatives > 0)
                << names[m] << " " << c;
        EXPECT_EQ(negatives > 0, names[m] == "Dichloromethane");
    }
}

TEST_F(ShapeChargeExamples, BenzenesHydrogensAgainstWater) {
    // Benzene's six exposed hydrogens carry 0.143626 .. 0.143657: within
    // water's range -0.6188..0.3094 (width 0.09282) all lie 0.7624 above
    // the low end, in bin 9.  Molecule: one bin, entropy 0.  Water: bin 1
    // once, bin 10 twice.  Together: 1, 6, 2 of 9.
    const std::unique_ptr<talmiro::Run> run = RunMolecules({"Benzene"});
    auto entropy = [](const std::vector<double>& counts, double total) {
        double h = 0.0;
        for (double c : counts) h -= c / total * std::log(c / total);
        return h;
    };
    const double both = entropy({1, 6, 2}, 9);
    const double water =
        1 / (1 + both) * ((1 + entropy({1, 2}, 3)) / (1 + both)) * (1.0 / 3) * (2.0 / 3);  // 0.1064
    EXPECT_NEAR(run->DescriptorTable(1, 441).Number(), water, 1e-12);
    // The COSMO volume, 108.64 as a single-precision number.
    EXPECT_NEAR(run->DescriptorTable(1, 215).Number(),
                std::log(static_cast<double>(108.64f)) / (0.5 + water), 1e-12);  // 7.7308
}

TEST_F(ShapeChargeExamples, AMoleculeAfterAnotherGetsWhatItGetsAlone) {
    // Chlorthalidone first: exposed sulfonyl oxygens near -0.93 that would
    // widen the charge range, and many exposed atoms; then dichloromethane,
    // whose row must not remember them.
    const std::unique_ptr<talmiro::Run> pair = RunMolecules({"Chlorthalidone", "Dichloromethane"});
    const std::unique_ptr<talmiro::Run> alone = RunMolecules({"Dichloromethane"});
    for (long c : kColumns) {
        const Cell& after = pair->DescriptorTable(2, c);
        const Cell& single = alone->DescriptorTable(1, c);
        EXPECT_EQ(after.IsEmpty(), single.IsEmpty()) << c;
        EXPECT_EQ(after.Number(), single.Number()) << c;
    }
    for (long k = 1; k <= 14; ++k)
        EXPECT_EQ(pair->ChargeClassCounts(2, k).Number(), alone->ChargeClassCounts(1, k).Number())
            << k;
}

}  // namespace
}  // namespace talmiro
