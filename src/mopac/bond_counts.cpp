#include "mopac/bond_counts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "common/descriptor_cells.h"
#include "common/element_recognition.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// Bounds of the classes that do not depend on the method.
constexpr double kWeakContactMax = 0.7;
constexpr double kSingleBondMax = 0.93;
constexpr double kStrongSingleMin = 1.009;
constexpr double kDoubleBondMax = 2.5;
constexpr double kTripleBondMax = 3.4;
// Pairs above this mass product are heavy-atom bonds.
constexpr float kHeavyPairMassProduct = 115.0f;

// One element-pair window: the open interval of the mass product (compared in
// single precision) and the column that counts it in each class group, 0 where
// the group has no such window.
struct PairWindow {
    float low, high;
    std::array<long, kBondClassGroups> column;
};

// Rows in the order of BondPairWindow; columns single, aromatic, double,
// triple.  The O-H single column is counted in OHBondCount.
constexpr std::array<PairWindow, kBondPairWindows> kPairWindows = {{
    {15.5f, 16.5f, {29, 0, 0, 0}},         // O-H 16.16
    {13.5f, 14.5f, {30, 0, 0, 0}},         // N-H 14.15
    {31.0f, 33.0f, {31, 0, 0, 0}},         // S-H 32.39, P-H 31.28
    {143.0f, 145.0f, {0, 35, 39, 43}},     // C-C 144.24
    {167.0f, 169.0f, {33, 37, 41, 44}},    // C-N 168.26
    {191.0f, 193.0f, {32, 36, 40, 0}},     // C-O 192.16
    {223.0f, 225.0f, {34, 38, 42, 0}},     // N-O 224.16
    {513.0f, 513.2f, {245, 246, 247, 0}},  // S-O 513.12
}};

// The count columns with a share of BondCount beside them: column 32 + k has
// its share in column 345 + k.
constexpr long kFirstWindowColumn = 32;
constexpr long kLastWindowColumn = 44;
constexpr long kFirstWindowShareColumn = 345;

void CountInWindows(BondOrderValues& bonds, BondClassGroup group) {
    const float m = bonds.PairMassProduct;
    for (std::size_t w = 0; w < kPairWindows.size(); ++w) {
        const PairWindow& window = kPairWindows[w];
        if (window.column[group] == 0 || !(m > window.low && m < window.high)) continue;
        if (w == kWindowOH && group == kGroupSingle) {
            // A 16-bit count: an output that repeats its rows past its range
            // keeps the largest count instead of wrapping round.
            if (bonds.OHBondCount < std::numeric_limits<std::int16_t>::max()) ++bonds.OHBondCount;
        } else
            ++bonds.PairWindowCount[w][group];
    }
}

// The count of a window in a class group, OHBondCount for O-H single bonds.
double WindowCount(const BondOrderValues& bonds, BondPairWindow window, BondClassGroup group) {
    if (window == kWindowOH && group == kGroupSingle) return bonds.OHBondCount;
    return static_cast<double>(bonds.PairWindowCount[window][group]);
}

// numerator / denominator into column, Empty for a zero denominator.
void SetRatio(Run& run, long column, double numerator, double denominator) {
    if (denominator == 0.0)
        ClearDescriptor(run, column);
    else
        SetDescriptor(run, column, numerator / denominator);
}

}  // namespace

void CountBondPair(Run& run) {
    BondOrderValues& bonds = run.Molecule.Bonds;
    const double b = bonds.PairBondIndex;
    const double limit1 = run.BondIndexLimit1;
    const double limit3 = run.BondIndexLimit3;  // the single-precision value, widened exactly

    bonds.BondIndexSum += b;
    if (bonds.PairMassProduct > kHeavyPairMassProduct) {
        ++bonds.HeavyBondCount;
        if (b > bonds.MaxHeavyBondIndex) bonds.MaxHeavyBondIndex = static_cast<float>(b);
        bonds.HeavyBondIndexSum += b;
    }
    if (b >= 0.24 && b <= kWeakContactMax) ++bonds.BondClassCount[1];
    if (b > kWeakContactMax && b <= kSingleBondMax) {
        ++bonds.BondClassCount[2];
        CountInWindows(bonds, kGroupSingle);
    }
    if (b > kSingleBondMax && b <= limit1) {
        ++bonds.BondClassCount[3];
        CountInWindows(bonds, kGroupSingle);
    }
    if (b > kStrongSingleMin && b <= limit1) ++bonds.BondClassCount[4];
    if (b > limit1 && b <= limit3) {
        ++bonds.AromaticBondCount;
        const double offset = b - run.BondIndexLimit2;
        const double score = 1000.0 - 6250.0 * (offset * offset);
        if (score < bonds.AromaticScoreMin) bonds.AromaticScoreMin = score;
        if (score > bonds.AromaticScoreMax) bonds.AromaticScoreMax = score;
        bonds.AromaticScoreSum += score;
        CountInWindows(bonds, kGroupAromatic);
    }
    if (b > limit3 && b <= kDoubleBondMax) {
        ++bonds.BondClassCount[6];
        CountInWindows(bonds, kGroupDouble);
    }
    if (b > kDoubleBondMax && b <= kTripleBondMax) {
        ++bonds.BondClassCount[7];
        CountInWindows(bonds, kGroupTriple);
    }
}

void WriteBondClassColumns(Run& run) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    SetDescriptor(run, 21, static_cast<double>(bonds.BondClassCount[1]));
    SetDescriptor(run, 22, static_cast<double>(bonds.BondClassCount[2]));
    SetDescriptor(run, 23, static_cast<double>(bonds.BondClassCount[3]));
    SetDescriptor(run, 25, static_cast<double>(bonds.AromaticBondCount));
    SetDescriptor(run, 27, static_cast<double>(bonds.BondClassCount[6]));
    SetDescriptor(run, 28, static_cast<double>(bonds.BondClassCount[7]));
}

void WriteBondCountColumns(Run& run) {
    BondOrderValues& bonds = run.Molecule.Bonds;
    const std::array<long, kBondClassLast + 1>& c = bonds.BondClassCount;
    const double aromatic = static_cast<double>(bonds.AromaticBondCount);
    const double bc = static_cast<double>(c[2] + c[3] + bonds.AromaticBondCount + c[6] + c[7]);
    const double hbc = static_cast<double>(bonds.HeavyBondCount);
    const double hac = static_cast<double>(run.Molecule.Composition.HeavyAtomCount);
    bonds.BondCount = c[2] + c[3] + bonds.AromaticBondCount + c[6] + c[7];
    SetDescriptor(run, 18, bc);

    // Energies per bond.  A heat of formation that no record lowered from its
    // start value, and an energy record the output lacks (its first-pass
    // column stays Empty), give no value here either.
    const long row = run.MoleculeIndex;
    if (run.Molecule.Energy.MinHeatOfFormation < EnergyOrbitalValues{}.MinHeatOfFormation)
        SetRatio(run, 417, run.Molecule.Energy.MinHeatOfFormation, bc);
    else
        ClearDescriptor(run, 417);
    struct EnergyPerBond {
        long firstPassColumn, column;
        double energy;
    };
    const std::array<EnergyPerBond, 3> energies = {{
        {178, 418, run.TotalEnergy},
        {179, 419, run.ElectronicEnergy},
        {180, 420, run.CoreCoreRepulsion},
    }};
    for (const EnergyPerBond& e : energies) {
        if (run.DescriptorTable(row, e.firstPassColumn).IsEmpty())
            ClearDescriptor(run, e.column);
        else
            SetRatio(run, e.column, e.energy, bc);
    }

    SetDescriptor(run, 46, bonds.BondIndexSum);

    // A Balaban-type index on the heavy-atom graph with the bond count of the
    // bond orders (2.0001 in place of 2 in the cycle term, so never 0).
    const Cell& connectivity = run.Molecule.SurfaceTopology.DistanceSumConnectivity;
    if (connectivity.IsEmpty()) {
        ClearDescriptor(run, 376);
        ClearDescriptor(run, 377);
    } else {
        const double j = (connectivity.Number() * hbc) / ((hbc - hac) + 2.0001);
        SetDescriptor(run, 376, j);
        SetRatio(run, 377, j, hac);
    }

    const double multiple = aromatic + static_cast<double>(c[6] + c[7]);
    const double strongSingle = static_cast<double>(c[4]);
    SetDescriptor(run, 19, hbc);
    SetRatio(run, 55, multiple, hbc);
    SetDescriptor(run, 56, multiple);
    SetDescriptor(run, 24, strongSingle);
    SetDescriptor(run, 26, aromatic + strongSingle);
    SetRatio(run, 231, 100.0 * (aromatic + strongSingle), hbc);
    SetRatio(run, 230, 100.0 * strongSingle, hbc);
    SetRatio(run, 359, aromatic, hbc);
    if (bonds.AromaticBondCount > 0) {
        SetDescriptor(run, 49, bonds.AromaticScoreMin);
        SetDescriptor(run, 238, bonds.AromaticScoreSum / aromatic);
        SetDescriptor(run, 50, bonds.AromaticScoreMax);
    }
    SetRatio(run, 239, bonds.BondIndexSum, bc);
    SetRatio(run, 337, static_cast<double>(c[2]), bc);
    SetRatio(run, 338, static_cast<double>(c[3]), bc);
    if (bc == 0.0)
        ClearDescriptor(run, 339);
    else
        SetSingleDescriptor(run, 339, aromatic / bc);
    SetRatio(run, 340, static_cast<double>(c[6]), bc);
    SetRatio(run, 341, static_cast<double>(c[7]), bc);

    // The X-H single bonds.
    run.DescriptorTable(row, 29) = Cell(bonds.OHBondCount);
    SetRatio(run, 342, bonds.OHBondCount, bc);
    const double nh = WindowCount(bonds, kWindowNH, kGroupSingle);
    const double sh = WindowCount(bonds, kWindowSH, kGroupSingle);
    SetDescriptor(run, 30, nh);
    SetRatio(run, 343, nh, bc);
    SetDescriptor(run, 31, sh);
    SetRatio(run, 344, sh, bc);
    bonds.XHBondCount = bonds.OHBondCount + bonds.PairWindowCount[kWindowNH][kGroupSingle] +
                        bonds.PairWindowCount[kWindowSH][kGroupSingle];
    SetDescriptor(run, 59, static_cast<double>(bonds.XHBondCount));
    SetDescriptor(
        run, 244,
        static_cast<double>(bonds.XHBondCount + run.Molecule.Composition.HeteroAtomCount));

    // The heavy-atom windows of every class group, each count followed by its
    // share; the S-O counts have no share.
    for (std::size_t w = kWindowCC; w < kPairWindows.size(); ++w) {
        for (std::size_t g = 0; g < kBondClassGroups; ++g) {
            const long column = kPairWindows[w].column[g];
            if (column == 0) continue;
            const double count =
                WindowCount(bonds, static_cast<BondPairWindow>(w), static_cast<BondClassGroup>(g));
            SetDescriptor(run, column, count);
            if (column >= kFirstWindowColumn && column <= kLastWindowColumn)
                SetRatio(run, kFirstWindowShareColumn + (column - kFirstWindowColumn), count, bc);
        }
    }

    if (bc == 0.0)
        ClearDescriptor(run, 413);
    else
        SetDescriptor(run, 413,
                      run.Molecule.ElementCharges.TotalAbsoluteCharge * (bonds.BondIndexSum / bc));
    const double hydrogens = static_cast<double>(
        run.Molecule.Composition.ElementCount[static_cast<std::size_t>(Element::H)]);
    SetRatio(run, 240, bonds.HeavyBondIndexSum, bc - hydrogens);
    SetSingleDescriptor(run, 45, bonds.MaxHeavyBondIndex);

    // Column 385 over the heavy bond-index sum, and its inverses; an Empty
    // input or a zero divisor leaves the chain Empty from there on.
    const Cell input = run.DescriptorTable(row, 385);
    if (input.IsEmpty() || bonds.HeavyBondIndexSum == 0.0) {
        for (long column : {333L, 334L, 335L, 336L}) ClearDescriptor(run, column);
        return;
    }
    const double c333 = input.Number() / bonds.HeavyBondIndexSum;
    SetDescriptor(run, 333, c333);
    SetRatio(run, 334, 1.0, c333);
    const double c335 = c333 / (aromatic / hbc + 1.0);
    SetDescriptor(run, 335, c335);
    SetRatio(run, 336, 1.0, c335);
}

}  // namespace talmiro
