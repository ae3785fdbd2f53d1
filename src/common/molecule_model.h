#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "common/cell.h"
#include "common/table.h"

namespace talmiro {

// What the first pass finds in a molecule's output: the record numbers of
// its sections and the values read on the way.  Set afresh by the first pass
// of every molecule (one assignment), so an absent section never keeps the
// position it had in the molecule before.
struct OutputRecords {
    long AtomCount = 0;
    long RecordCounter = 0;  // number of the output record just read

    // Record numbers of the output's sections.
    long RecMolecularDimensions = 0;
    long RecPka = -1;
    long RecGradientNorm = -1;
    long RecEigenHomoMinus8 = 0;
    long RecEigenHomo = 0;
    long RecNet = 0;
    long RecHybrid = 0;
    long RecBondingContr = 0;
    long RecBondOrders = 0;
    long RecBondOrdersMinus5 = 0;
    long RecCpuTime = 0;
    long RecMopacDone = 0;

    // Values of the first pass over the output.
    double FilledLevels = 0.0;
    double TotalEnergy = 0.0;
    double ElectronicEnergy = 0.0;
    double CoreCoreRepulsion = 0.0;
    double CosmoArea = 0.0;
    float CosmoVolume = 0.0f;
    std::string EmpiricalFormulaRecord;

    // The element field of the coordinate record being read (5 characters,
    // fewer when the record is shorter).
    std::string AtomSymbol;
};

// Bounds of the molecule model's tables.
inline constexpr long kMaxAtoms = 100;
inline constexpr long kMaxBondedAtoms = 150;  // bond-index, heavy-atom and fragment tables
inline constexpr long kMaxFragments = 150;
inline constexpr long kMaxFragmentAtoms = 110;
inline constexpr long kPairPartnerSlots = 10;

// The columns of the model's tables (MoleculeModel below).  Every reader and
// writer of a table goes through these names; a column given as a range
// (atom numbers, adjacency) runs from 1 to the bound above.

// AtomTable, one row per atom in output order.
inline constexpr long kAtomX = 1;  // coordinates (angstroms)
inline constexpr long kAtomY = 2;
inline constexpr long kAtomZ = 3;
inline constexpr long kAtomRadius = 4;          // van der Waals radius
inline constexpr long kAtomMass = 5;            // atomic mass
inline constexpr long kAtomCharge = 6;          // net charge
inline constexpr long kAtomHighestValence = 7;  // of the element
// The atom's own entry (the diagonal) of the bond-order block.
inline constexpr long kAtomValency = 8;

// BondIndexMatrix: columns 1..kMaxBondedAtoms the partner atoms, then the
// bonds each atom keeps once the ring perception has stripped the chains.
inline constexpr long kBondIndexPrunedDegree = kMaxBondedAtoms + 1;

// HeavyAtomConnections, one row per heavy atom in heavy-atom numbering:
// columns 1..kMaxBondedAtoms the geometric adjacency (1 bonded), then
inline constexpr long kHeavyAtomNeighbours = kMaxBondedAtoms + 1;  // heavy neighbours
inline constexpr long kHeavyAtomHydrogens = kMaxBondedAtoms + 2;   // bonded hydrogens
// The fewest connections (heavy neighbours + hydrogens) among its heavy
// neighbours; 1 when it bears a hydrogen, 7 when it has no neighbour.
inline constexpr long kHeavyAtomNeighbourCode = kMaxBondedAtoms + 3;

// TopologicalDistances, heavy-atom numbering: columns 1..kMaxBondedAtoms the
// topological distance to each heavy atom, then the row's sum.
inline constexpr long kHeavyAtomDistanceSum = kMaxBondedAtoms + 1;

// SingleBondList, one heavy-atom single bond per row.
inline constexpr long kSingleBondFirstAtom = 1;
inline constexpr long kSingleBondSecondAtom = 2;
// 1 when one of the two atoms also has a triple bond (set by the ring
// perception, which then does not count the bond as rotatable).
inline constexpr long kSingleBondTripleNeighbour = 3;

// MoleculeFragments, one fragment per row: columns
// kFragmentFirstAtom..kMaxFragmentAtoms its atom numbers (in the order the
// fragment builder joined them), then its description.
inline constexpr long kFragmentFirstAtom = 1;
// Largest hydrogen charge minus the smallest heteroatom charge.
inline constexpr long kFragmentSpread = 111;
inline constexpr long kFragmentAbsoluteCharge = 112;  // sum of |net charge|
inline constexpr long kFragmentMass = 113;
// The number of atoms, negative when one of them is a polar hydrogen.
inline constexpr long kFragmentSignedAtomCount = 114;
inline constexpr long kFragmentLabel = 115;     // element symbols and counts
inline constexpr long kFragmentFileName = 116;  // row 1 only: the output's file name
static_assert(kFragmentSpread == kMaxFragmentAtoms + 1, "the description follows the atoms");

// OrbitalBlock, rows s, px, py, pz of one atom: its frontier-orbital
// coefficients.
inline constexpr long kOrbitalHomo = 1;
inline constexpr long kOrbitalLumo = 2;

// HBondHydrogenList: columns 1 and 2 one positively charged hydrogen of a
// bonded pair per row (the water probe adds the water's two); column 3, with
// rows of its own, the charges of the water probe's hydrogen-bond acceptors.
inline constexpr long kHBondHydrogenCharge = 1;
inline constexpr long kHBondDonorFlag = 2;  // 1 for an O-H, N-H or S-H hydrogen
inline constexpr long kHBondAcceptorCharge = 3;

// Each group of per-molecule accumulators below starts, through its default
// member initialisers, at the values its descriptors need; the whole model is
// reset by one assignment per molecule, so no accumulator can be forgotten.

// Energies, orbitals, molecular dimensions.
// FrontierIndexSum and FrontierIndexMax: first index the element, second the
// index (s1 from the LUMO, s2 from the HOMO, s3 from their product).
inline constexpr std::size_t kFrontierCarbon = 0;
inline constexpr std::size_t kFrontierNitrogen = 1;
inline constexpr std::size_t kFrontierOxygen = 2;
using FrontierIndices = std::array<std::array<double, 3>, 3>;
struct EnergyOrbitalValues {
    // The lowest heat of formation (kcal/mol) of the "CYCLE" and "FINAL HEAT"
    // records read so far.  While HeatOfFormationFound is false the output
    // gave none, and the start value 10000 is no heat: nothing may use it.
    double MinHeatOfFormation = 10000.0;
    bool HeatOfFormationFound = false;
    // Orbital energies (eV).
    double EHomoMinus1 = 0.0;
    double EHomo = 0.0;
    double ELumo = 0.0;
    double ELumoPlus1 = 0.0;
    // The frontier denominators: E(LUMO) + 10, 1 - E(HOMO) and
    // E(LUMO) - E(HOMO) + 0.0001.
    double LumoDenominator = 0.0;
    double HomoDenominator = 0.0;
    double GapDenominator = 0.0;
    // Rows of the current atom's group held in OrbitalBlock (0..4), and the
    // atom's number.
    long FrontierRowCount = 0;
    long FrontierAtom = 0;
    FrontierIndices FrontierIndexSum{};
    FrontierIndices FrontierIndexMax{
        {{-100.0, -100.0, -100.0}, {-100.0, -100.0, -100.0}, {-100.0, -100.0, -100.0}}};
    // The three molecular dimensions plus 1 (angstroms) and the shape index
    // of their ratios; 0 until the molecule's own dimension records are read.
    double MolecularDimension1 = 0.0;
    double MolecularDimension2 = 0.0;
    double MolecularDimension3 = 0.0;
    double DimensionShapeIndex = 0.0;

    bool operator==(const EnergyOrbitalValues&) const = default;
};

// Element composition and masses.
struct CompositionValues {
    double MolarMass = 0.0;
    // Atoms of C, H, N, O, F, Cl, Br, I, S, P, Si, B, As, indexed by Element.
    std::array<long, 16> ElementCount{};
    long HeavyAtomCount = 0;
    std::int16_t HeteroAtomCount = 0;
};

// Per-element charge statistics.
struct ElementChargeValues {
    // Net-charge sums of H, C, N, O, F, Cl, Br, I, S, P, B, Si, As, indexed by Element.
    std::array<double, 16> ElementChargeSum{};
    double TotalAbsoluteCharge = 0.0;
    // Largest and smallest net charge of each named element, indexed by
    // Element; an element without atoms keeps its start value.  The iodine
    // minimum only ever holds single-precision values.
    std::array<double, 16> ElementChargeMax = [] {
        std::array<double, 16> start{};
        start.fill(-100.0);
        return start;
    }();
    std::array<double, 16> ElementChargeMin = [] {
        std::array<double, 16> start{};
        start.fill(100.0);
        return start;
    }();
    // Over every atom but hydrogen.
    double AllAtomChargeMax = -100.0;
    double AllAtomChargeMin = 100.0;
    // Over all atoms, with the atom that holds each (0: none yet).
    double LargestCharge = -100.0;
    long LargestChargeAtom = 0;
    double SmallestCharge = 100.0;
    long SmallestChargeAtom = 0;
};

// Geometry: the molecule's radius-padded extremes, and how many turns each
// rotation loop of the mass frame took (10 means it stopped at its cap).
struct GeometryValues {
    double BoxXMin = 100.0, BoxXMax = -100.0;
    double BoxYMin = 100.0, BoxYMax = -100.0;
    double BoxZMin = 100.0, BoxZMax = -100.0;
    int TurnsAboutY = 0;
    int TurnsAboutZ = 0;
    int TurnsAboutX = 0;
};

// Atomic surfaces, grid volume, moments of inertia, topological indices.
struct SurfaceTopologyValues {
    // Sum over geometrically bonded heavy-atom pairs of 1/sqrt(s_i s_j), s the
    // topological distance sums; read by the bond counts of the same molecule.
    Cell DistanceSumConnectivity;
    // Points that the burial test found inside an atom sphere: one atom's
    // sample points after the surfaces, the grid's points after the volume.
    long InsideCount = 0;
};

// The bond-order pair (BondOrderPair): the pair of the bond-order block
// being processed, which the reader hands, as an argument, to each procedure
// that takes a pair.  PairAtomI is atom i (the row's atom), PairSlot the
// ordinal of the value in its row, so that atom j is PairPartnerList(PairSlot)
// of the molecule model, PairBondIndex its bond index and PairMassProduct the
// product of the two atomic masses in single precision.  The reader looks
// atom j up once and checks the pair once: AccumulatePairClassTerm,
// RecordHBondHydrogen and AddBondToFragments receive j beside the pair, so
// none looks it up or checks it again.  When they and CountBondPair receive
// the pair, PairSlot is within 1..10 and both atoms within 1..AtomCount,
// i != j, PairBondIndex >= 0.24 and PairMassProduct >= 2; they read it and
// cannot change it.  The reader holds it while it reads one row; the
// molecule model holds no pair, only the block's partners.
struct BondOrderPair {
    long PairAtomI = 0;
    std::int16_t PairSlot = 0;
    double PairBondIndex = 0.0;
    float PairMassProduct = 0.0f;
};

// Bond-index classes (b = PairBondIndex; T1, T3 the method's limits):
// 1: 0.24..0.7, 2: (0.7, 0.93], 3: (0.93, T1], 4: (1.009, T1] (inside 3),
// 5 aromatic: (T1, T3], 6 double: (T3, 2.5], 7 triple: (2.5, 3.4].
inline constexpr int kBondClassLast = 7;
// Element-pair windows of the mass product (PairWindowCount rows) and the
// class groups they are counted in (columns).
enum BondPairWindow : int {
    kWindowOH,
    kWindowNH,
    kWindowSH,
    kWindowCC,
    kWindowCN,
    kWindowCO,
    kWindowNO,
    kWindowSO,
    kBondPairWindows
};
enum BondClassGroup : int {
    kGroupSingle,
    kGroupAromatic,
    kGroupDouble,
    kGroupTriple,
    kBondClassGroups
};

// The accumulators of the bond-order reading and of the bond counts.
struct BondOrderValues {
    // Largest and smallest positive bonding-contribution number.
    double BondingContrMax = 0.0;
    double BondingContrMin = 100.0;
    // Occurrences of the pair of the last atom and the atom six before it.
    long TailPairCount = 0;

    // Pairs per bond-index class, indexed 1..4, 6, 7; the aromatic class 5
    // is AromaticBondCount (entries 0 and 5 stay 0).
    std::array<long, kBondClassLast + 1> BondClassCount{};
    long AromaticBondCount = 0;
    // Pairs per element-pair window and class group; the O-H single count is
    // held apart as OHBondCount (a 16-bit integer), its entry here stays 0.
    std::array<std::array<long, kBondClassGroups>, kBondPairWindows> PairWindowCount{};
    std::int16_t OHBondCount = 0;
    double BondIndexSum = 0.0;
    // Pairs whose mass product exceeds 115.
    long HeavyBondCount = 0;
    double HeavyBondIndexSum = 0.0;
    float MaxHeavyBondIndex = 0.0f;
    // Aromaticity scores 1000 - 6250 (b - T2)^2 of the class-5 pairs.
    double AromaticScoreMin = 1000.0;
    double AromaticScoreMax = 0.0;
    double AromaticScoreSum = 0.0;
    // Formed two records after TOTAL CPU TIME: classes 2, 3, 5, 6, 7, and the
    // O-H + N-H + S-H window counts.
    long BondCount = 0;
    long XHBondCount = 0;
};

// Pair classes of the charge-interaction term, in their fixed order; the
// index of PairClassValues' arrays.
enum PairTermClass : int {
    kTermCH,
    kTermOH,
    kTermNH,
    kTermSH,
    kTermCF,
    kTermCCl,
    kTermCBr,
    kTermCI,
    kPairTermClasses
};

// Per pair class: the number of pairs met and the sum, smallest and largest
// of their terms t = -100 qi qj / r^2.  The extremes start at +/-infinity, so
// they are the true extremes of the terms met (a class whose only term is 140
// has minimum and maximum 140); a class without terms writes 0 for both.
// Nothing may reset them to +/-100.  The C-I minimum is written in single
// precision; rounding to single precision keeps the order of values, so the
// double kept here gives the same result as a single-precision accumulator.
// A count needs no wide type: a molecule of at most 100 atoms has fewer than
// 5000 pairs, far inside even a 16-bit integer.  AccumulatePairClassTerm
// adds each term through AddTerm; WritePairClassColumns reads them once, two
// records after TOTAL CPU TIME.
inline constexpr double kNoPairTerm = std::numeric_limits<double>::infinity();
struct PairClassValues {
    std::array<long, kPairTermClasses> PairClassCount{};
    std::array<double, kPairTermClasses> PairClassSum{};
    std::array<double, kPairTermClasses> PairClassMin{kNoPairTerm, kNoPairTerm, kNoPairTerm,
                                                      kNoPairTerm, kNoPairTerm, kNoPairTerm,
                                                      kNoPairTerm, kNoPairTerm};
    std::array<double, kPairTermClasses> PairClassMax{-kNoPairTerm, -kNoPairTerm, -kNoPairTerm,
                                                      -kNoPairTerm, -kNoPairTerm, -kNoPairTerm,
                                                      -kNoPairTerm, -kNoPairTerm};

    // Adds one term to its class.
    void AddTerm(PairTermClass pairClass, double term) {
        const auto k = static_cast<std::size_t>(pairClass);
        PairClassCount[k] += 1;
        PairClassSum[k] += term;
        if (term < PairClassMin[k]) PairClassMin[k] = term;
        if (term > PairClassMax[k]) PairClassMax[k] = term;
    }
};

// Post-loop descriptors: the pKa values kept while the output is read (the
// first and the last row of its pKa block); 20 for an output without one.
inline constexpr double kNoPkaValue = 20.0;
struct PostLoopValues {
    double FirstPka = kNoPkaValue;
    double SecondPka = kNoPkaValue;
};

// Fragments of the molecule.
struct FragmentValues {
    // While the bond-order pairs are handed over: the row the last free-row
    // search of the fragment builder found.  After DescribeFragments: the
    // number of fragments plus 1 (1 when the molecule has none).
    long FragmentRowCursor = 0;
    // The lightest and the heaviest fragment, set by DescribeFragments (0
    // and 0 when the molecule has no fragment).
    double MinFragmentMass = 1000.0;
    double MaxFragmentMass = 0.0;
    // The fragment builder's index of MoleculeFragments rows 1..150, kept in
    // step with the table by AddBondToFragments, its only writer while the
    // pairs are handed over: the row of each atom (0: in no row), the atoms
    // in each row, and the filled rows (1..FilledFragmentRows, compact).
    std::array<long, kMaxBondedAtoms + 1> AtomFragmentRow{};
    std::array<long, kMaxFragments + 1> FragmentAtomCount{};
    long FilledFragmentRows = 0;
};

// Shape and charge distribution.
struct ShapeValues {
    // The largest van der Waals radius of the molecule.
    double MaxAtomRadius = 0.0;
    // Shape value of each surface atom by atom number, 0 for the others.
    Table1<double> SurfaceAtomShape{"SurfaceAtomShape", kMaxAtoms};
};

// The model of the molecule being read: atoms, charges, coordinates, bonds
// and fragments, with every per-molecule accumulator.  Rebuilt for every
// molecule after its first pass; row 0 and column 0 of every table stay 0.
struct MoleculeModel {
    // The columns of each table are the constants above.
    // Row k = atom k in output order (kAtomX .. kAtomValency).
    Table2<double> AtomTable{"AtomTable", kMaxAtoms, kAtomValency};
    // Bond index of atoms i and j, both ways, when at least 0.24, and the
    // degree written by the ring perception.
    Table2<double> BondIndexMatrix{"BondIndexMatrix", kMaxBondedAtoms, kBondIndexPrunedDegree};
    // Heavy-atom adjacency, neighbours, hydrogens and neighbour code.
    Table2<double> HeavyAtomConnections{"HeavyAtomConnections", kMaxBondedAtoms,
                                        kHeavyAtomNeighbourCode};
    // Heavy-atom topological distances and their row sums.
    Table2<double> TopologicalDistances{"TopologicalDistances", kMaxBondedAtoms,
                                        kHeavyAtomDistanceSum};
    // One heavy-atom single bond per row.  Starts with rows 1..100 and grows
    // by need while the bond orders are read, so no pair is ever dropped:
    // readers go to LastRow().
    Table2<long> SingleBondList{"SingleBondList", 100, kSingleBondTripleNeighbour};
    // One fragment per row: its atoms and its description.
    Table2<Cell> MoleculeFragments{"MoleculeFragments", kMaxFragments, kFragmentFileName};
    // Partner atom numbers of the bond-order block being read.
    Table1<long> PairPartnerList{"PairPartnerList", kPairPartnerSlots};
    // Frontier-orbital coefficients of one atom: rows s, px, py, pz.
    Table2<double> OrbitalBlock{"OrbitalBlock", 4, kOrbitalLumo};
    // Positively charged hydrogens of bonded pairs, and the water probe's
    // acceptors.  Starts with rows 1..105 and grows by need while the bond
    // orders are read: readers go to LastRow().
    Table2<double> HBondHydrogenList{"HBondHydrogenList", 105, kHBondAcceptorCharge};

    EnergyOrbitalValues Energy;
    CompositionValues Composition;
    ElementChargeValues ElementCharges;
    GeometryValues Geometry;
    SurfaceTopologyValues SurfaceTopology;
    BondOrderValues Bonds;
    PairClassValues PairClasses;
    PostLoopValues PostLoop;
    FragmentValues Fragments;
    ShapeValues Shape;
};

}  // namespace talmiro
