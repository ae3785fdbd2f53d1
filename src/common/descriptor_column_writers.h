#pragma once

#include <array>
#include <string_view>

namespace talmiro {

// The map of DescriptorTable columns 1..470: for every whole-molecule column
// the one procedure that writes it into the molecule's row.  Every column has
// exactly one writer, and each writer touches only its own columns, so a
// column's value (or its Empty cell) is explained by one procedure alone.
//
// Writers, in the order the per-molecule procedure calls them:
// - first pass over the output: ReadMopacOutput, which calls
//   CountFormulaElements;
// - record steps: ReadMolecularDimensions, TrackHeatOfFormation,
//   ReadOrbitalEnergies, WriteFrontierColumns, ReadDipole;
// - at the BONDING CONTR record: ComputeElementChargeStatistics, then the
//   geometry block DescribeGeometry: ComputeCompositionDescriptors,
//   ComputeBoxDescriptors, ComputeAtomicSurfaces, ComputeGridVolume,
//   ComputeTopologicalIndices, ComputeMomentsOfInertia;
// - after the bond orders: WriteBondingContributionColumns (at BOND
//   ORDERS), WriteBondClassColumns (at TOTAL CPU TIME), then two records
//   later WriteBondCountColumns, WritePairClassColumns and
//   ComputeFreeValenceStatistics;
// - after the record loop: OrientMoleculeAndFitShape,
//   ComputeShapeChargeDescriptors, ComputePkaDimensionColumns,
//   CountAtomAndBondTypes, ComputeBondIndexStatistics,
//   ComputeRingDescriptors, ComputeWaterProbeDescriptors, DescribeFragments,
//   ComputeFragmentColumns, ComputeFragmentEntropy.
struct DescriptorColumnRange {
    long first;
    long last;
    std::string_view writer;
};

inline constexpr std::array<DescriptorColumnRange, 112> kDescriptorColumnWriters = {{
    {1, 1, "ReadMopacOutput"},
    {2, 16, "ComputeCompositionDescriptors"},
    {17, 17, "ComputeAtomicSurfaces"},
    {18, 19, "WriteBondCountColumns"},
    {20, 20, "ComputeRingDescriptors"},
    {21, 23, "WriteBondClassColumns"},
    {24, 24, "WriteBondCountColumns"},
    {25, 25, "WriteBondClassColumns"},
    {26, 26, "WriteBondCountColumns"},
    {27, 28, "WriteBondClassColumns"},
    {29, 46, "WriteBondCountColumns"},
    {47, 48, "ComputeBondIndexStatistics"},
    {49, 50, "WriteBondCountColumns"},
    {51, 52, "ComputeTopologicalIndices"},
    {53, 53, "ComputeCompositionDescriptors"},
    {54, 54, "ComputeRingDescriptors"},
    {55, 56, "WriteBondCountColumns"},
    {57, 58, "ComputeFragmentColumns"},
    {59, 59, "WriteBondCountColumns"},
    {60, 60, "ComputeCompositionDescriptors"},
    {61, 61, "ComputeGridVolume"},
    {62, 62, "ComputeAtomicSurfaces"},
    {63, 66, "ComputeBoxDescriptors"},
    {67, 67, "ComputeShapeChargeDescriptors"},
    {68, 70, "ReadMolecularDimensions"},
    {71, 73, "ComputeMomentsOfInertia"},
    {74, 106, "ComputeElementChargeStatistics"},
    {107, 108, "ComputeBondIndexStatistics"},
    {109, 124, "WritePairClassColumns"},
    {125, 128, "ReadDipole"},
    {129, 130, "ComputeElementChargeStatistics"},
    {131, 134, "ComputeAtomicSurfaces"},
    {135, 136, "ReadMopacOutput"},
    {137, 137, "TrackHeatOfFormation"},
    {138, 138, "ReadMopacOutput"},
    {139, 140, "WriteBondingContributionColumns"},
    {141, 168, "ComputeFreeValenceStatistics"},
    {169, 177, "WriteFrontierColumns"},
    {178, 180, "ReadMopacOutput"},
    {181, 182, "ComputeFragmentColumns"},
    {183, 202, "ComputeRingDescriptors"},
    {203, 206, "ComputePkaDimensionColumns"},
    {207, 214, "DescribeFragments"},
    {215, 215, "ComputeShapeChargeDescriptors"},
    {216, 216, "DescribeFragments"},
    {217, 229, "ComputeCompositionDescriptors"},
    {230, 231, "WriteBondCountColumns"},
    {232, 234, "ComputeRingDescriptors"},
    {235, 235, "ComputeFragmentColumns"},
    {236, 236, "ComputeRingDescriptors"},
    {237, 237, "ComputeCompositionDescriptors"},
    {238, 240, "WriteBondCountColumns"},
    {241, 243, "ComputeBondIndexStatistics"},
    {244, 247, "WriteBondCountColumns"},
    {248, 248, "ComputeShapeChargeDescriptors"},
    {249, 261, "ComputeCompositionDescriptors"},
    {262, 269, "WritePairClassColumns"},
    {270, 282, "ComputeFreeValenceStatistics"},
    {283, 291, "ComputeCompositionDescriptors"},
    {292, 292, "ComputeFragmentColumns"},
    {293, 293, "ComputePkaDimensionColumns"},
    {294, 297, "ComputeShapeChargeDescriptors"},
    {298, 299, "ComputeFragmentColumns"},
    {300, 300, "ComputePkaDimensionColumns"},
    {301, 301, "ComputeMomentsOfInertia"},
    {302, 302, "ComputeBoxDescriptors"},
    {303, 304, "ComputeGridVolume"},
    {305, 308, "ComputeCompositionDescriptors"},
    {309, 309, "ComputeRingDescriptors"},
    {310, 314, "ComputeAtomicSurfaces"},
    {315, 318, "ComputeWaterProbeDescriptors"},
    {319, 319, "ComputeElementChargeStatistics"},
    {320, 320, "ComputeBoxDescriptors"},
    {321, 332, "ReadOrbitalEnergies"},
    {333, 357, "WriteBondCountColumns"},
    {358, 358, "ComputeRingDescriptors"},
    {359, 359, "WriteBondCountColumns"},
    {360, 362, "ComputeGridVolume"},
    {363, 364, "ComputeAtomicSurfaces"},
    {365, 367, "ComputeGridVolume"},
    {368, 373, "ComputeMomentsOfInertia"},
    {374, 375, "ComputeTopologicalIndices"},
    {376, 377, "WriteBondCountColumns"},
    {378, 391, "ComputeTopologicalIndices"},
    {392, 392, "ComputeElementChargeStatistics"},
    {393, 394, "ComputeAtomicSurfaces"},
    {395, 402, "ComputeGridVolume"},
    {403, 406, "ComputeAtomicSurfaces"},
    {407, 407, "ComputeElementChargeStatistics"},
    {408, 412, "ComputeAtomicSurfaces"},
    {413, 413, "WriteBondCountColumns"},
    {414, 416, "ComputeCompositionDescriptors"},
    {417, 420, "WriteBondCountColumns"},
    {421, 432, "ComputeWaterProbeDescriptors"},
    {433, 433, "ComputeRingDescriptors"},
    {434, 434, "CountFormulaElements"},
    {435, 435, "ComputeCompositionDescriptors"},
    {436, 436, "ComputeShapeChargeDescriptors"},
    {437, 437, "CountAtomAndBondTypes"},
    {438, 439, "ComputeTopologicalIndices"},
    {440, 442, "ComputeShapeChargeDescriptors"},
    {443, 446, "ReadMolecularDimensions"},
    {447, 447, "ComputeShapeChargeDescriptors"},
    {448, 448, "OrientMoleculeAndFitShape"},
    {449, 460, "ComputeShapeChargeDescriptors"},
    {461, 461, "OrientMoleculeAndFitShape"},
    {462, 462, "ComputeShapeChargeDescriptors"},
    {463, 463, "ComputeFragmentEntropy"},
    {464, 465, "ComputeAtomicSurfaces"},
    {466, 466, "ComputeCompositionDescriptors"},
    {467, 467, "ComputeFragmentEntropy"},
    {468, 470, "ComputeShapeChargeDescriptors"},
}};

// The procedure that writes the column; empty outside 1..470.
std::string_view DescriptorColumnWriter(long column);

}  // namespace talmiro
