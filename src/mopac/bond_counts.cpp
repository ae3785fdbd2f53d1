#include "mopac/bond_counts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "common/bond_index_classes.h"
#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/heavy_atoms.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// One element-pair window: the open interval of the mass product (compared in
// single precision) and the column that counts it in each class group,
// kNoWindow where the group has no such window.
struct PairWindow {
    float low, high;
    std::array<long, kBondClassGroups> column;
    bool Holds(float m) const { return m > low && m < high; }
};

constexpr long kNoWindow = 0;

// Rows in the order of BondPairWindow; columns single, aromatic, double,
// triple.  The O-H single column is counted in OHBondCount.
constexpr std::array<PairWindow, kBondPairWindows> kPairWindows = {{
    // O-H 16.16
    {15.5f, 16.5f, {kOhBondCountColumn, kNoWindow, kNoWindow, kNoWindow}},
    // N-H 14.15
    {13.5f, 14.5f, {kNhBondCountColumn, kNoWindow, kNoWindow, kNoWindow}},
    // S-H 32.39, P-H 31.28
    {31.0f, 33.0f, {kShBondCountColumn, kNoWindow, kNoWindow, kNoWindow}},
    // C-C 144.24
    {143.0f,
     145.0f,
     {kNoWindow, kAromaticCcBondCountColumn, kDoubleCcBondCountColumn, kTripleCcBondCountColumn}},
    // C-N 168.26
    {167.0f,
     169.0f,
     {kSingleCnBondCountColumn, kAromaticCnBondCountColumn, kDoubleCnBondCountColumn,
      kTripleCnBondCountColumn}},
    // C-O 192.16
    {191.0f,
     193.0f,
     {kSingleCoBondCountColumn, kAromaticCoBondCountColumn, kDoubleCoBondCountColumn, kNoWindow}},
    // N-O 224.16
    {223.0f,
     225.0f,
     {kSingleNoBondCountColumn, kAromaticNoBondCountColumn, kDoubleNoBondCountColumn, kNoWindow}},
    // S-O 513.12
    {513.0f,
     513.2f,
     {kSingleSoBondCountColumn, kAromaticSoBondCountColumn, kDoubleSoBondCountColumn, kNoWindow}},
}};

// The count columns with a share of BondCount beside them, in the same
// order: the share of the count in kFirstWindowColumn + k is in
// kFirstWindowShareColumn + k.
constexpr long kFirstWindowColumn = kSingleCoBondCountColumn;
constexpr long kLastWindowColumn = kTripleCnBondCountColumn;
constexpr long kFirstWindowShareColumn = kSingleCoBondShareColumn;
static_assert(kTripleCnBondShareColumn - kFirstWindowShareColumn ==
              kLastWindowColumn - kFirstWindowColumn);

// Counts a pair of mass product m in the window of the class group that
// holds it, if any.
void CountInWindows(BondOrderValues& bonds, float m, BondClassGroup group) {
    for (std::size_t w = 0; w < kPairWindows.size(); ++w) {
        const PairWindow& window = kPairWindows[w];
        if (window.column[group] == kNoWindow || !window.Holds(m)) continue;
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

bool IsXhWindowMassProduct(float massProduct) {
    return kPairWindows[kWindowOH].Holds(massProduct) ||
           kPairWindows[kWindowNH].Holds(massProduct) || kPairWindows[kWindowSH].Holds(massProduct);
}

void CountBondPair(Run& run, const BondOrderPair& pair) {
    BondOrderValues& bonds = run.Molecule.Bonds;
    const double b = pair.PairBondIndex;
    const float m = pair.PairMassProduct;
    const double limit1 = run.BondIndexLimit1;
    const double limit3 = run.BondIndexLimit3;  // the single-precision value, widened exactly

    bonds.BondIndexSum += b;
    if (m > kHeavyPairMassProduct) {
        ++bonds.HeavyBondCount;
        if (b > bonds.MaxHeavyBondIndex) bonds.MaxHeavyBondIndex = static_cast<float>(b);
        bonds.HeavyBondIndexSum += b;
    }
    if (IsStoredBondIndex(b) && b <= kWeakContactMax) ++bonds.BondClassCount[1];
    if (b > kWeakContactMax && b <= kSingleBondMax) {
        ++bonds.BondClassCount[2];
        CountInWindows(bonds, m, kGroupSingle);
    }
    if (b > kSingleBondMax && b <= limit1) {
        ++bonds.BondClassCount[3];
        CountInWindows(bonds, m, kGroupSingle);
    }
    if (b > kStrongSingleMin && b <= limit1) ++bonds.BondClassCount[4];
    if (b > limit1 && b <= limit3) {
        ++bonds.AromaticBondCount;
        const double offset = b - run.BondIndexLimit2;
        const double score = 1000.0 - 6250.0 * (offset * offset);
        if (score < bonds.AromaticScoreMin) bonds.AromaticScoreMin = score;
        if (score > bonds.AromaticScoreMax) bonds.AromaticScoreMax = score;
        bonds.AromaticScoreSum += score;
        CountInWindows(bonds, m, kGroupAromatic);
    }
    if (b > limit3 && b <= kDoubleBondMax) {
        ++bonds.BondClassCount[6];
        CountInWindows(bonds, m, kGroupDouble);
    }
    if (b > kDoubleBondMax && b <= kTripleBondMax) {
        ++bonds.BondClassCount[7];
        CountInWindows(bonds, m, kGroupTriple);
    }
}

void WriteBondClassColumns(Run& run) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    SetDescriptor(run, kWeakContactCountColumn, static_cast<double>(bonds.BondClassCount[1]));
    SetDescriptor(run, kWeakSingleBondCountColumn, static_cast<double>(bonds.BondClassCount[2]));
    SetDescriptor(run, kSingleBondCountColumn, static_cast<double>(bonds.BondClassCount[3]));
    SetDescriptor(run, kAromaticBondCountColumn, static_cast<double>(bonds.AromaticBondCount));
    SetDescriptor(run, kDoubleBondCountColumn, static_cast<double>(bonds.BondClassCount[6]));
    SetDescriptor(run, kTripleBondCountColumn, static_cast<double>(bonds.BondClassCount[7]));
}

namespace {

// The per-bond values of the energies.  A heat of formation that no record
// lowered from its start value, and an energy record the output lacks (its
// first-pass column stays Empty), give no value here either.
void WriteEnergyPerBondColumns(Run& run, double bc) {
    const double heat = run.Molecule.Energy.MinHeatOfFormation;
    if (heat < EnergyOrbitalValues{}.MinHeatOfFormation)
        SetRatio(run, kHeatPerBondColumn, heat, bc);
    else
        ClearDescriptor(run, kHeatPerBondColumn);
    struct EnergyPerBond {
        long firstPassColumn, column;
        double energy;
    };
    const std::array<EnergyPerBond, 3> energies = {{
        {kTotalEnergyColumn, kTotalEnergyPerBondColumn, run.TotalEnergy},
        {kElectronicEnergyColumn, kElectronicEnergyPerBondColumn, run.ElectronicEnergy},
        {kCoreCoreRepulsionColumn, kCoreCoreRepulsionPerBondColumn, run.CoreCoreRepulsion},
    }};
    for (const EnergyPerBond& e : energies) {
        if (run.DescriptorTable(run.MoleculeIndex, e.firstPassColumn).IsEmpty())
            ClearDescriptor(run, e.column);
        else
            SetRatio(run, e.column, e.energy, bc);
    }
}

// A Balaban-type index on the heavy-atom graph with the bond count of the
// bond orders (2.0001 in place of 2 in the cycle term, so never 0).
void WriteBalabanColumns(Run& run) {
    const double hbc = static_cast<double>(run.Molecule.Bonds.HeavyBondCount);
    const double hac = static_cast<double>(run.Molecule.Composition.HeavyAtomCount);
    const Cell& connectivity = run.Molecule.SurfaceTopology.DistanceSumConnectivity;
    if (connectivity.IsEmpty()) {
        ClearDescriptor(run, kBalabanIndexColumn);
        ClearDescriptor(run, kBalabanPerHeavyAtomColumn);
        return;
    }
    const double j = (connectivity.Number() * hbc) / ((hbc - hac) + 2.0001);
    SetDescriptor(run, kBalabanIndexColumn, j);
    SetRatio(run, kBalabanPerHeavyAtomColumn, j, hac);
}

// The multiple and strong single bonds, counted and over the heavy-atom
// bonds, and the aromatic bond scores.
void WriteHeavyBondColumns(Run& run) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    const std::array<long, kBondClassLast + 1>& c = bonds.BondClassCount;
    const double aromatic = static_cast<double>(bonds.AromaticBondCount);
    const double hbc = static_cast<double>(bonds.HeavyBondCount);
    const double multiple = aromatic + static_cast<double>(c[6] + c[7]);
    const double strongSingle = static_cast<double>(c[4]);
    SetDescriptor(run, kHeavyBondCountColumn, hbc);
    SetRatio(run, kMultipleBondsPerHeavyBondColumn, multiple, hbc);
    SetDescriptor(run, kMultipleBondCountColumn, multiple);
    SetDescriptor(run, kStrongSingleBondCountColumn, strongSingle);
    SetDescriptor(run, kAromaticOrStrongSingleBondCountColumn, aromatic + strongSingle);
    SetRatio(run, kAromaticOrStrongSingleBondPercentColumn, 100.0 * (aromatic + strongSingle), hbc);
    SetRatio(run, kStrongSingleBondPercentColumn, 100.0 * strongSingle, hbc);
    SetRatio(run, kAromaticBondsPerHeavyBondColumn, aromatic, hbc);
    if (bonds.AromaticBondCount > 0) {
        SetDescriptor(run, kMinAromaticScoreColumn, bonds.AromaticScoreMin);
        SetDescriptor(run, kMeanAromaticScoreColumn, bonds.AromaticScoreSum / aromatic);
        SetDescriptor(run, kMaxAromaticScoreColumn, bonds.AromaticScoreMax);
    }
}

// The mean bond index and the share of each bond class in the bonds.
void WriteBondShareColumns(Run& run, double bc) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    const std::array<long, kBondClassLast + 1>& c = bonds.BondClassCount;
    SetRatio(run, kMeanBondIndexColumn, bonds.BondIndexSum, bc);
    SetRatio(run, kWeakSingleBondShareColumn, static_cast<double>(c[2]), bc);
    SetRatio(run, kSingleBondShareColumn, static_cast<double>(c[3]), bc);
    if (bc == 0.0)
        ClearDescriptor(run, kAromaticBondShareColumn);
    else
        SetSingleDescriptor(run, kAromaticBondShareColumn,
                            static_cast<double>(bonds.AromaticBondCount) / bc);
    SetRatio(run, kDoubleBondShareColumn, static_cast<double>(c[6]), bc);
    SetRatio(run, kTripleBondShareColumn, static_cast<double>(c[7]), bc);
}

// The X-H single bonds, each count with its share of the bonds.
void WriteXhBondColumns(Run& run, double bc) {
    BondOrderValues& bonds = run.Molecule.Bonds;
    SetCountDescriptor(run, kOhBondCountColumn, bonds.OHBondCount);
    SetRatio(run, kOhBondShareColumn, bonds.OHBondCount, bc);
    const double nh = WindowCount(bonds, kWindowNH, kGroupSingle);
    const double sh = WindowCount(bonds, kWindowSH, kGroupSingle);
    SetDescriptor(run, kNhBondCountColumn, nh);
    SetRatio(run, kNhBondShareColumn, nh, bc);
    SetDescriptor(run, kShBondCountColumn, sh);
    SetRatio(run, kShBondShareColumn, sh, bc);
    bonds.XHBondCount = bonds.OHBondCount + bonds.PairWindowCount[kWindowNH][kGroupSingle] +
                        bonds.PairWindowCount[kWindowSH][kGroupSingle];
    SetDescriptor(run, kXhBondCountColumn, static_cast<double>(bonds.XHBondCount));
    SetDescriptor(
        run, kXhBondsPlusHeteroAtomsColumn,
        static_cast<double>(bonds.XHBondCount + run.Molecule.Composition.HeteroAtomCount));
}

// The heavy-atom windows of every class group, each count followed by its
// share; the S-O counts have no share.
void WriteWindowColumns(Run& run, double bc) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    for (std::size_t w = kWindowCC; w < kPairWindows.size(); ++w) {
        for (std::size_t g = 0; g < kBondClassGroups; ++g) {
            const long column = kPairWindows[w].column[g];
            if (column == kNoWindow) continue;
            const double count =
                WindowCount(bonds, static_cast<BondPairWindow>(w), static_cast<BondClassGroup>(g));
            SetDescriptor(run, column, count);
            if (column >= kFirstWindowColumn && column <= kLastWindowColumn)
                SetRatio(run, kFirstWindowShareColumn + (column - kFirstWindowColumn), count, bc);
        }
    }
}

// The bond-index sums with the charges and the heavy-atom bonds.
void WriteBondIndexColumns(Run& run, double bc) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    if (bc == 0.0)
        ClearDescriptor(run, kAbsoluteChargeTimesMeanBondIndexColumn);
    else
        SetDescriptor(run, kAbsoluteChargeTimesMeanBondIndexColumn,
                      run.Molecule.ElementCharges.TotalAbsoluteCharge * (bonds.BondIndexSum / bc));
    const double hydrogens = static_cast<double>(
        run.Molecule.Composition.ElementCount[static_cast<std::size_t>(Element::H)]);
    SetRatio(run, kHeavyBondIndexPerNonHydrogenBondColumn, bonds.HeavyBondIndexSum, bc - hydrogens);
    SetSingleDescriptor(run, kMaxHeavyBondIndexColumn, bonds.MaxHeavyBondIndex);
}

// The Wiener index per heavy atom over the heavy bond-index sum, and its
// inverses; an Empty input or a zero divisor leaves the chain Empty from
// there on.
void WriteWienerBondIndexColumns(Run& run) {
    const BondOrderValues& bonds = run.Molecule.Bonds;
    const Cell input = run.DescriptorTable(run.MoleculeIndex, kWienerPerHeavyAtomColumn);
    if (input.IsEmpty() || bonds.HeavyBondIndexSum == 0.0) {
        for (long column :
             {kWienerBondIndexRatioColumn, kInverseWienerBondIndexRatioColumn,
              kAromaticWienerBondIndexRatioColumn, kInverseAromaticWienerBondIndexRatioColumn})
            ClearDescriptor(run, column);
        return;
    }
    const double aromatic = static_cast<double>(bonds.AromaticBondCount);
    const double hbc = static_cast<double>(bonds.HeavyBondCount);
    const double ratio = input.Number() / bonds.HeavyBondIndexSum;
    SetDescriptor(run, kWienerBondIndexRatioColumn, ratio);
    SetRatio(run, kInverseWienerBondIndexRatioColumn, 1.0, ratio);
    const double aromaticRatio = ratio / (aromatic / hbc + 1.0);
    SetDescriptor(run, kAromaticWienerBondIndexRatioColumn, aromaticRatio);
    SetRatio(run, kInverseAromaticWienerBondIndexRatioColumn, 1.0, aromaticRatio);
}

}  // namespace

void WriteBondCountColumns(Run& run) {
    BondOrderValues& bonds = run.Molecule.Bonds;
    const std::array<long, kBondClassLast + 1>& c = bonds.BondClassCount;
    // The bonds: weak single, single, aromatic, double and triple.
    bonds.BondCount = c[2] + c[3] + bonds.AromaticBondCount + c[6] + c[7];
    const double bc = static_cast<double>(bonds.BondCount);
    SetDescriptor(run, kBondCountColumn, bc);
    SetDescriptor(run, kBondIndexSumColumn, bonds.BondIndexSum);
    WriteEnergyPerBondColumns(run, bc);
    WriteBalabanColumns(run);
    WriteHeavyBondColumns(run);
    WriteBondShareColumns(run, bc);
    WriteXhBondColumns(run, bc);
    WriteWindowColumns(run, bc);
    WriteBondIndexColumns(run, bc);
    WriteWienerBondIndexColumns(run);
}

}  // namespace talmiro
