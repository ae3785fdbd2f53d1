#pragma once

#include <array>
#include <cstdint>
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

// AtomTable columns.
inline constexpr long kAtomX = 1;
inline constexpr long kAtomY = 2;
inline constexpr long kAtomZ = 3;
inline constexpr long kAtomRadius = 4;
inline constexpr long kAtomMass = 5;
inline constexpr long kAtomCharge = 6;
inline constexpr long kAtomHighestValence = 7;
inline constexpr long kAtomValency = 8;

// Each group of per-molecule accumulators below starts, through its default
// member initialisers, at the values its descriptors need; the whole model is
// reset by one assignment per molecule, so no accumulator can be forgotten.

// Energies, orbitals, molecular dimensions.
struct EnergyOrbitalValues {
    double MinHeatOfFormation = 10000.0;
    // Frontier indices of C, N, O (first index 0..2) for k = 1 (LUMO),
    // 2 (HOMO), 3 (their product) (second index 0..2).
    std::array<std::array<double, 3>, 3> FrontierIndexSum{};
    std::array<std::array<double, 3>, 3> FrontierIndexMax{};
    double MolecularDimension1 = 0.0;
    double MolecularDimension2 = 0.0;
    double MolecularDimension3 = 0.0;
    double DimensionShapeIndex = 0.0;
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
};

// Geometry: the molecule's radius-padded extremes.
struct GeometryValues {
    double BoxXMin = 100.0, BoxXMax = -100.0;
    double BoxYMin = 100.0, BoxYMax = -100.0;
    double BoxZMin = 100.0, BoxZMax = -100.0;
};

// Atomic surfaces, grid volume, moments of inertia, topological indices.
struct SurfaceTopologyValues {
    Cell DistanceSumConnectivity;
};

// The bond-order pair handed to the composition and fragment procedures, with
// the accumulators of the bond-order reading and the bond counts.
struct BondOrderValues {
    long PairAtomI = 0;
    std::int16_t PairSlot = 0;
    double PairBondIndex = 0.0;
    float PairMassProduct = 0.0f;
    long BondCount = 0;
    long HeavyBondCount = 0;
};

// Pair-class terms (C-H, O-H, N-H, S-H, C-F, C-Cl, C-Br, C-I).
struct PairClassValues {};

// Post-loop descriptors: pKa values and the water probe.
struct PostLoopValues {};

// Fragments of the molecule.
struct FragmentValues {
    long FragmentRowCursor = 0;
    double MinFragmentMass = 1000.0;
    double MaxFragmentMass = 0.0;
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
    // Row k = atom k in output order: x, y, z (angstroms), van der Waals
    // radius, atomic mass, net charge, highest valence of the element,
    // valency (see the kAtom... columns).
    Table2<double> AtomTable{"AtomTable", kMaxAtoms, 8};
    // Bond index of atoms i and j, both ways, when at least 0.24; column 151
    // the degree written by the ring perception.
    Table2<double> BondIndexMatrix{"BondIndexMatrix", kMaxBondedAtoms, 151};
    // Heavy-atom numbering: columns 1..150 adjacency, 151 heavy neighbours,
    // 152 bonded hydrogens, 153 neighbour code.
    Table2<double> HeavyAtomConnections{"HeavyAtomConnections", kMaxBondedAtoms, 153};
    // Heavy-atom topological distances, column 151 the row sums.
    Table2<double> TopologicalDistances{"TopologicalDistances", kMaxBondedAtoms, 151};
    // One heavy-atom single bond per row: columns 1, 2 the atoms, 3 a flag.
    Table2<long> SingleBondList{"SingleBondList", 100, 3};
    // One fragment per row: columns 1..110 atom numbers, 111..115 fragment
    // properties (115 the label), 116 (row 1) the output file name.
    Table2<Cell> MoleculeFragments{"MoleculeFragments", kMaxFragments, 116};
    // Partner atom numbers of the bond-order block being read.
    Table1<long> PairPartnerList{"PairPartnerList", kPairPartnerSlots};
    // Frontier-orbital coefficients of one atom: rows s, px, py, pz;
    // column 1 HOMO, column 2 LUMO.
    Table2<double> OrbitalBlock{"OrbitalBlock", 4, 2};
    // Positively charged hydrogens of bonded pairs: column 1 the charge,
    // 2 an O-H/N-H/S-H flag, 3 the water probe's value.
    Table2<double> HBondHydrogenList{"HBondHydrogenList", 105, 3};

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
