/*
 * Fixes the numbering of DescriptorTable's columns, one row per molecule: the name at 0, the
 * whole-molecule descriptors at 1..470, four unwritten columns at 471..474, the grid descriptors
 * at 475..1099 and the property at 1100. Each whole-molecule descriptor has its own named
 * constant, and the writer list generates the ColumnWriter enumeration in the order the
 * per-molecule procedure calls the writers. DescriptorColumn ties a column number to its single
 * writer and a description. kDescriptorColumns and its two lookups trace any column number back to
 * the procedure that fills it. Because users go through these constants, renumbering here reaches
 * them all on the next compile.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace talmiro {

// The columns of DescriptorTable, whose rows are the molecules: the
// molecule's name, the whole-molecule descriptors (each named below), four
// columns no procedure writes or names, the five families of 3-D grid
// descriptors (shape/grid_descriptors.h) and the property.
inline constexpr long kMoleculeNameColumn = 0;
// Starts right after the name column, so the whole-molecule block is numbered from 1, and the
// kDescriptorColumns entry for column c sits at index c − 1: column 1 at index 0, column 470 at
// index 469.
inline constexpr long kFirstWmDescriptorColumn = 1;
// Also sizes kDescriptorColumns, so it has to equal the highest constant in the list below
// (kBoxFaceSpreadColumn, 470). Raising it moves kFirstUnusedColumn along with it, but not the
// literal bounds that follow.
inline constexpr long kLastWmDescriptorColumn = 470;
// Derived as 470 + 1 = 471, so it tracks the whole-molecule block; with kLastUnusedColumn at 474
// the gap is 471..474, four columns.
inline constexpr long kFirstUnusedColumn = kLastWmDescriptorColumn + 1;
// A literal, not derived. Raising kLastWmDescriptorColumn to 471 makes the range 472..474, three
// columns; raising it to 474 leaves none, with first 475 above last 474.
inline constexpr long kLastUnusedColumn = 474;
// Set by hand to kLastUnusedColumn + 1 = 475, so the grid block follows the unused gap directly;
// moving either unused bound means changing this one too.
inline constexpr long kFirstGridColumn = 475;
// 475..1099 is 1099 − 475 + 1 = 625 columns in all for the five grid families.
inline constexpr long kLastGridColumn = 1099;
// One past the grid block, so a row spans columns 0..1100, 1101 cells in all, with the property
// after every descriptor rather than next to the name.
inline constexpr long kPropertyColumn = 1100;

// The whole-molecule columns that the parabolics and the sums and products
// take as candidates: the first 201 whole-molecule descriptors.
inline constexpr long kFirstWmCandidateColumn = kFirstWmDescriptorColumn;
// Ends at kWeakBondExcessColumn, so the candidates are columns 1..201, 201 of them.
// kMinRingAromaticityColumn (202) falls outside even though kMaxRingAromaticityColumn (197) is
// inside. Inserting a column anywhere below 202 pushes the old column 201 out of the set unless
// this literal moves with it.
inline constexpr long kLastWmCandidateColumn = 201;

// The whole-molecule descriptor columns, by number.  Every procedure that
// writes or reads one of them names it by its constant here, never by its
// number; kDescriptorColumns (descriptor_columns.cpp) says, for each, the
// procedure that writes it and what it holds.
inline constexpr long kAtomCountColumn = 1;
inline constexpr long kMolarMassColumn = 2;
// The thirteen element counts run 3..15 in the order H, C, N, O, F, Cl, Br, I, S, P, As, B, Si.
// The charge and mass-percent blocks put arsenic after silicon instead, so no single offset maps a
// count onto those columns.
inline constexpr long kHydrogenCountColumn = 3;
inline constexpr long kCarbonCountColumn = 4;
inline constexpr long kNitrogenCountColumn = 5;
inline constexpr long kOxygenCountColumn = 6;
inline constexpr long kFluorineCountColumn = 7;
inline constexpr long kChlorineCountColumn = 8;
inline constexpr long kBromineCountColumn = 9;
inline constexpr long kIodineCountColumn = 10;
inline constexpr long kSulfurCountColumn = 11;
inline constexpr long kPhosphorusCountColumn = 12;
inline constexpr long kArsenicCountColumn = 13;
inline constexpr long kBoronCountColumn = 14;
inline constexpr long kSiliconCountColumn = 15;
inline constexpr long kHeaviestOtherAtomMassColumn = 16;
inline constexpr long kLargestOtherAtomRadiusColumn = 17;
inline constexpr long kBondCountColumn = 18;
inline constexpr long kHeavyBondCountColumn = 19;
inline constexpr long kCyclomaticNumberColumn = 20;
inline constexpr long kWeakContactCountColumn = 21;
// The bond classes 22..28 have share columns at 337..341, but only for weak single, single,
// aromatic, double and triple. The strong single and aromatic-or-strong-single counts (24, 26) get
// percent columns at 230 and 231 instead.
inline constexpr long kWeakSingleBondCountColumn = 22;
inline constexpr long kSingleBondCountColumn = 23;
inline constexpr long kStrongSingleBondCountColumn = 24;
inline constexpr long kAromaticBondCountColumn = 25;
inline constexpr long kAromaticOrStrongSingleBondCountColumn = 26;
inline constexpr long kDoubleBondCountColumn = 27;
inline constexpr long kTripleBondCountColumn = 28;
// The sixteen typed bond counts 29..44 map one to one onto the share columns 342..357 by share =
// count + 313; for example, kAromaticCcBondCountColumn 35 maps to kAromaticCcBondShareColumn 348.
inline constexpr long kOhBondCountColumn = 29;
inline constexpr long kNhBondCountColumn = 30;
inline constexpr long kShBondCountColumn = 31;
inline constexpr long kSingleCoBondCountColumn = 32;
inline constexpr long kSingleCnBondCountColumn = 33;
inline constexpr long kSingleNoBondCountColumn = 34;
inline constexpr long kAromaticCcBondCountColumn = 35;
inline constexpr long kAromaticCoBondCountColumn = 36;
inline constexpr long kAromaticCnBondCountColumn = 37;
inline constexpr long kAromaticNoBondCountColumn = 38;
inline constexpr long kDoubleCcBondCountColumn = 39;
inline constexpr long kDoubleCoBondCountColumn = 40;
inline constexpr long kDoubleCnBondCountColumn = 41;
inline constexpr long kDoubleNoBondCountColumn = 42;
inline constexpr long kTripleCcBondCountColumn = 43;
inline constexpr long kTripleCnBondCountColumn = 44;
// The maxima for C–C and other heavy bonds (47, 48) have their means at 241 and 243. The mean
// block 239..243 also holds kMeanHeteroBondIndexColumn (242), which has no maximum in this block.
inline constexpr long kMaxHeavyBondIndexColumn = 45;
inline constexpr long kBondIndexSumColumn = 46;
inline constexpr long kMaxCcBondIndexColumn = 47;
inline constexpr long kMaxOtherHeavyBondIndexColumn = 48;
// The minimum and maximum aromatic scores sit together at 49 and 50. Their mean is at 238, outside
// the candidate range that ends at 201.
inline constexpr long kMinAromaticScoreColumn = 49;
inline constexpr long kMaxAromaticScoreColumn = 50;
inline constexpr long kMaxCarbonHeavyNeighbourCountColumn = 51;
inline constexpr long kMaxOtherHeavyNeighbourCountColumn = 52;
inline constexpr long kHeavyAtomCountColumn = 53;
inline constexpr long kHeavierThanCarbonAromaticAtomCountColumn = 54;
inline constexpr long kMultipleBondsPerHeavyBondColumn = 55;
inline constexpr long kMultipleBondCountColumn = 56;
inline constexpr long kHeavyAtomsPerFragmentColumn = 57;
inline constexpr long kMinFragmentMassColumn = 58;
inline constexpr long kXhBondCountColumn = 59;
inline constexpr long kHeteroAtomCountColumn = 60;
inline constexpr long kGridVolumeColumn = 61;
inline constexpr long kExposedSurfaceColumn = 62;
inline constexpr long kEllipsoidSurfaceColumn = 63;
inline constexpr long kBoxVolumeColumn = 64;
inline constexpr long kEllipsoidVolumeColumn = 65;
inline constexpr long kSphereVolumeColumn = 66;
inline constexpr long kMaxCentroidDistanceColumn = 67;
inline constexpr long kFirstDimensionColumn = 68;
inline constexpr long kSecondDimensionColumn = 69;
inline constexpr long kThirdDimensionColumn = 70;
// The X, Y, Z order here matches that of the dipole components at 126..128 and of both gyration
// triples at 368..373.
inline constexpr long kInertiaXColumn = 71;
inline constexpr long kInertiaYColumn = 72;
inline constexpr long kInertiaZColumn = 73;
// The per-element charge extremes run 74..99 as max then min for each of thirteen elements, so
// each maximum lands on an even column and its minimum on the next odd one. The element order is
// H, C, N, O, F, Cl, Br, I, S, P, B, Si, As, which differs from the counts at 3..15.
inline constexpr long kHydrogenMaxChargeColumn = 74;
inline constexpr long kHydrogenMinChargeColumn = 75;
inline constexpr long kCarbonMaxChargeColumn = 76;
inline constexpr long kCarbonMinChargeColumn = 77;
inline constexpr long kNitrogenMaxChargeColumn = 78;
inline constexpr long kNitrogenMinChargeColumn = 79;
inline constexpr long kOxygenMaxChargeColumn = 80;
inline constexpr long kOxygenMinChargeColumn = 81;
inline constexpr long kFluorineMaxChargeColumn = 82;
inline constexpr long kFluorineMinChargeColumn = 83;
inline constexpr long kChlorineMaxChargeColumn = 84;
inline constexpr long kChlorineMinChargeColumn = 85;
inline constexpr long kBromineMaxChargeColumn = 86;
inline constexpr long kBromineMinChargeColumn = 87;
inline constexpr long kIodineMaxChargeColumn = 88;
inline constexpr long kIodineMinChargeColumn = 89;
inline constexpr long kSulfurMaxChargeColumn = 90;
inline constexpr long kSulfurMinChargeColumn = 91;
inline constexpr long kPhosphorusMaxChargeColumn = 92;
inline constexpr long kPhosphorusMinChargeColumn = 93;
inline constexpr long kBoronMaxChargeColumn = 94;
inline constexpr long kBoronMinChargeColumn = 95;
inline constexpr long kSiliconMaxChargeColumn = 96;
inline constexpr long kSiliconMinChargeColumn = 97;
inline constexpr long kArsenicMaxChargeColumn = 98;
inline constexpr long kArsenicMinChargeColumn = 99;
inline constexpr long kMostNegativeHeteroChargeColumn = 100;
inline constexpr long kHeavyAtomMaxChargeColumn = 101;
inline constexpr long kHeavyAtomMinChargeColumn = 102;
inline constexpr long kOtherElementMaxChargeColumn = 103;
inline constexpr long kMaxChargeColumn = 104;
inline constexpr long kMinChargeColumn = 105;
inline constexpr long kAbsoluteChargeSumColumn = 106;
inline constexpr long kMaxCarbonBoundHydrogenChargeColumn = 107;
inline constexpr long kMaxOtherBoundHydrogenChargeColumn = 108;
inline constexpr long kChPairTermMinColumn = 109;
inline constexpr long kChPairTermMaxColumn = 110;
inline constexpr long kOhPairTermMinColumn = 111;
inline constexpr long kOhPairTermMaxColumn = 112;
inline constexpr long kNhPairTermMinColumn = 113;
inline constexpr long kNhPairTermMaxColumn = 114;
inline constexpr long kShPairTermMinColumn = 115;
inline constexpr long kShPairTermMaxColumn = 116;
inline constexpr long kCfPairTermMinColumn = 117;
inline constexpr long kCfPairTermMaxColumn = 118;
inline constexpr long kCclPairTermMinColumn = 119;
inline constexpr long kCclPairTermMaxColumn = 120;
inline constexpr long kCbrPairTermMinColumn = 121;
inline constexpr long kCbrPairTermMaxColumn = 122;
inline constexpr long kCiPairTermMinColumn = 123;
inline constexpr long kCiPairTermMaxColumn = 124;
// Total first, then X, Y, Z. The per-volume columns 395..398 and the squared per-volume columns
// 399..402 repeat this total-then-components order.
inline constexpr long kDipoleColumn = 125;
inline constexpr long kDipoleXColumn = 126;
inline constexpr long kDipoleYColumn = 127;
inline constexpr long kDipoleZColumn = 128;
inline constexpr long kChargeRangeColumn = 129;
inline constexpr long kChargeRangePerSquaredDistanceColumn = 130;
// The positive, neutral and negative surfaces at 131..133 have shares at 404..406 in that order.
// The difference at 134 has its share at 403, ahead of them rather than after.
inline constexpr long kPositiveSurfaceColumn = 131;
inline constexpr long kNeutralSurfaceColumn = 132;
inline constexpr long kNegativeSurfaceColumn = 133;
inline constexpr long kSurfaceDifferenceColumn = 134;
inline constexpr long kCosmoAreaColumn = 135;
inline constexpr long kCosmoVolumeColumn = 136;
inline constexpr long kHeatOfFormationColumn = 137;
inline constexpr long kFilledLevelsColumn = 138;
inline constexpr long kMaxBondingContributionColumn = 139;
inline constexpr long kMinBondingContributionColumn = 140;
// The free-valence extremes run 141..166, again max then min, but here each maximum is on an odd
// column. The element order is H, C, N, O, F, Cl, Br, I, S, P, As, B, Si, as in the counts; the
// means at 270..282 follow this order too.
inline constexpr long kHydrogenMaxFreeValenceColumn = 141;
inline constexpr long kHydrogenMinFreeValenceColumn = 142;
inline constexpr long kCarbonMaxFreeValenceColumn = 143;
inline constexpr long kCarbonMinFreeValenceColumn = 144;
inline constexpr long kNitrogenMaxFreeValenceColumn = 145;
inline constexpr long kNitrogenMinFreeValenceColumn = 146;
inline constexpr long kOxygenMaxFreeValenceColumn = 147;
inline constexpr long kOxygenMinFreeValenceColumn = 148;
inline constexpr long kFluorineMaxFreeValenceColumn = 149;
inline constexpr long kFluorineMinFreeValenceColumn = 150;
inline constexpr long kChlorineMaxFreeValenceColumn = 151;
inline constexpr long kChlorineMinFreeValenceColumn = 152;
inline constexpr long kBromineMaxFreeValenceColumn = 153;
inline constexpr long kBromineMinFreeValenceColumn = 154;
inline constexpr long kIodineMaxFreeValenceColumn = 155;
inline constexpr long kIodineMinFreeValenceColumn = 156;
inline constexpr long kSulfurMaxFreeValenceColumn = 157;
inline constexpr long kSulfurMinFreeValenceColumn = 158;
inline constexpr long kPhosphorusMaxFreeValenceColumn = 159;
inline constexpr long kPhosphorusMinFreeValenceColumn = 160;
inline constexpr long kArsenicMaxFreeValenceColumn = 161;
inline constexpr long kArsenicMinFreeValenceColumn = 162;
inline constexpr long kBoronMaxFreeValenceColumn = 163;
inline constexpr long kBoronMinFreeValenceColumn = 164;
inline constexpr long kSiliconMaxFreeValenceColumn = 165;
inline constexpr long kSiliconMinFreeValenceColumn = 166;
inline constexpr long kOtherElementMaxValencyColumn = 167;
inline constexpr long kOtherElementMaxFreeValenceColumn = 168;
// For each of C, N and O there are three columns in the order LUMO, HOMO, HOMO–LUMO index
// (169..177). The means at 283..291 repeat the same element and index order, so mean = max + 114
// throughout; for example, 172 maps to 286.
inline constexpr long kCarbonMaxLumoIndexColumn = 169;
inline constexpr long kCarbonMaxHomoIndexColumn = 170;
inline constexpr long kCarbonMaxHomoLumoIndexColumn = 171;
inline constexpr long kNitrogenMaxLumoIndexColumn = 172;
inline constexpr long kNitrogenMaxHomoIndexColumn = 173;
inline constexpr long kNitrogenMaxHomoLumoIndexColumn = 174;
inline constexpr long kOxygenMaxLumoIndexColumn = 175;
inline constexpr long kOxygenMaxHomoIndexColumn = 176;
inline constexpr long kOxygenMaxHomoLumoIndexColumn = 177;
// Total energy, electronic energy and core–core repulsion, in this order, have per-bond columns at
// 418..420 in the same order.
inline constexpr long kTotalEnergyColumn = 178;
inline constexpr long kElectronicEnergyColumn = 179;
inline constexpr long kCoreCoreRepulsionColumn = 180;
inline constexpr long kFragmentCountColumn = 181;
inline constexpr long kMaxFragmentMassColumn = 182;
// Rings by size follow at 186..194: one column each for three- through ten-membered rings, then
// kLargeRingCountColumn.
inline constexpr long kRingCountColumn = 183;
inline constexpr long kRingAtomCountColumn = 184;
inline constexpr long kRingSurplusColumn = 185;
inline constexpr long kThreeRingCountColumn = 186;
inline constexpr long kFourRingCountColumn = 187;
inline constexpr long kFiveRingCountColumn = 188;
inline constexpr long kSixRingCountColumn = 189;
inline constexpr long kSevenRingCountColumn = 190;
inline constexpr long kEightRingCountColumn = 191;
inline constexpr long kNineRingCountColumn = 192;
inline constexpr long kTenRingCountColumn = 193;
inline constexpr long kLargeRingCountColumn = 194;
inline constexpr long kAromaticRingCountColumn = 195;
inline constexpr long kAromaticAtomCountColumn = 196;
inline constexpr long kMaxRingAromaticityColumn = 197;
inline constexpr long kRingBondCountColumn = 198;
inline constexpr long kWholeSkeletonRingCountColumn = 199;
inline constexpr long kRotatableBondCountColumn = 200;
// The last candidate column. kLastWmCandidateColumn is set to the literal 201, not to this
// constant, so the two have to be kept equal by hand.
inline constexpr long kWeakBondExcessColumn = 201;
inline constexpr long kMinRingAromaticityColumn = 202;
// The second pKa column comes before the first (203 before 204). The difference and product at 205
// and 206 belong to this pair, so readers should go by these constants rather than assume the
// first pKa comes first.
inline constexpr long kSecondPkaColumn = 203;
inline constexpr long kFirstPkaColumn = 204;
inline constexpr long kPkaDifferenceColumn = 205;
inline constexpr long kPkaProductColumn = 206;
// The fragment spread minimum, mean and maximum are at 207..209, followed by four combined columns
// at 210..213, all outside the candidate range.
inline constexpr long kMinFragmentSpreadColumn = 207;
inline constexpr long kMeanFragmentSpreadColumn = 208;
inline constexpr long kMaxFragmentSpreadColumn = 209;
inline constexpr long kMinTimesMeanFragmentSpreadColumn = 210;
inline constexpr long kMaxTimesMeanFragmentSpreadColumn = 211;
inline constexpr long kFragmentSpreadRangeColumn = 212;
inline constexpr long kMaxTimesMinFragmentSpreadColumn = 213;
inline constexpr long kCosmoVolumeSpreadTermColumn = 214;
inline constexpr long kCosmoVolumeWaterTermColumn = 215;
inline constexpr long kCosmoVolumeTermProductColumn = 216;
// For the mass percentages, percent = count + 214 from hydrogen (3 to 217) through phosphorus (12
// to 226). Boron, silicon and arsenic take 227, 228 and 229, while their counts sit at 14, 15 and
// 13.
inline constexpr long kHydrogenMassPercentColumn = 217;
inline constexpr long kCarbonMassPercentColumn = 218;
inline constexpr long kNitrogenMassPercentColumn = 219;
inline constexpr long kOxygenMassPercentColumn = 220;
inline constexpr long kFluorineMassPercentColumn = 221;
inline constexpr long kChlorineMassPercentColumn = 222;
inline constexpr long kBromineMassPercentColumn = 223;
inline constexpr long kIodineMassPercentColumn = 224;
inline constexpr long kSulfurMassPercentColumn = 225;
inline constexpr long kPhosphorusMassPercentColumn = 226;
inline constexpr long kBoronMassPercentColumn = 227;
inline constexpr long kSiliconMassPercentColumn = 228;
inline constexpr long kArsenicMassPercentColumn = 229;
// These are the percent columns for the strong-single (24) and aromatic-or-strong-single (26)
// counts, which have no entries among the shares at 337..341.
inline constexpr long kStrongSingleBondPercentColumn = 230;
inline constexpr long kAromaticOrStrongSingleBondPercentColumn = 231;
inline constexpr long kRingAtomShareColumn = 232;
inline constexpr long kAromaticAtomShareColumn = 233;
inline constexpr long kRotatableBondPercentColumn = 234;
inline constexpr long kMaxFragmentMassPercentColumn = 235;
inline constexpr long kRingBondPercentColumn = 236;
inline constexpr long kMeanAtomMassColumn = 237;
inline constexpr long kMeanAromaticScoreColumn = 238;
inline constexpr long kMeanBondIndexColumn = 239;
inline constexpr long kHeavyBondIndexPerNonHydrogenBondColumn = 240;
inline constexpr long kMeanCcBondIndexColumn = 241;
inline constexpr long kMeanHeteroBondIndexColumn = 242;
inline constexpr long kMeanOtherHeavyBondIndexColumn = 243;
inline constexpr long kXhBondsPlusHeteroAtomsColumn = 244;
// The sulfur–oxygen bond counts sit here, apart from the typed counts at 29..44 and outside the
// candidate range. Unlike those counts, they have no share columns.
inline constexpr long kSingleSoBondCountColumn = 245;
inline constexpr long kAromaticSoBondCountColumn = 246;
inline constexpr long kDoubleSoBondCountColumn = 247;
inline constexpr long kMeanCentroidDistanceColumn = 248;
// The mean charges per element follow the same order as the extremes at 74..99 (H through P, then
// B, Si, As), with one column per element instead of two.
inline constexpr long kHydrogenMeanChargeColumn = 249;
inline constexpr long kCarbonMeanChargeColumn = 250;
inline constexpr long kNitrogenMeanChargeColumn = 251;
inline constexpr long kOxygenMeanChargeColumn = 252;
inline constexpr long kFluorineMeanChargeColumn = 253;
inline constexpr long kChlorineMeanChargeColumn = 254;
inline constexpr long kBromineMeanChargeColumn = 255;
inline constexpr long kIodineMeanChargeColumn = 256;
inline constexpr long kSulfurMeanChargeColumn = 257;
inline constexpr long kPhosphorusMeanChargeColumn = 258;
inline constexpr long kBoronMeanChargeColumn = 259;
inline constexpr long kSiliconMeanChargeColumn = 260;
inline constexpr long kArsenicMeanChargeColumn = 261;
inline constexpr long kChPairTermMeanColumn = 262;
inline constexpr long kOhPairTermMeanColumn = 263;
inline constexpr long kNhPairTermMeanColumn = 264;
inline constexpr long kShPairTermMeanColumn = 265;
inline constexpr long kCfPairTermMeanColumn = 266;
inline constexpr long kCclPairTermMeanColumn = 267;
inline constexpr long kCbrPairTermMeanColumn = 268;
inline constexpr long kCiPairTermMeanColumn = 269;
inline constexpr long kHydrogenMeanFreeValenceColumn = 270;
inline constexpr long kCarbonMeanFreeValenceColumn = 271;
inline constexpr long kNitrogenMeanFreeValenceColumn = 272;
inline constexpr long kOxygenMeanFreeValenceColumn = 273;
inline constexpr long kFluorineMeanFreeValenceColumn = 274;
inline constexpr long kChlorineMeanFreeValenceColumn = 275;
inline constexpr long kBromineMeanFreeValenceColumn = 276;
inline constexpr long kIodineMeanFreeValenceColumn = 277;
inline constexpr long kSulfurMeanFreeValenceColumn = 278;
inline constexpr long kPhosphorusMeanFreeValenceColumn = 279;
inline constexpr long kArsenicMeanFreeValenceColumn = 280;
inline constexpr long kBoronMeanFreeValenceColumn = 281;
inline constexpr long kSiliconMeanFreeValenceColumn = 282;
inline constexpr long kCarbonMeanLumoIndexColumn = 283;
inline constexpr long kCarbonMeanHomoIndexColumn = 284;
inline constexpr long kCarbonMeanHomoLumoIndexColumn = 285;
inline constexpr long kNitrogenMeanLumoIndexColumn = 286;
inline constexpr long kNitrogenMeanHomoIndexColumn = 287;
inline constexpr long kNitrogenMeanHomoLumoIndexColumn = 288;
inline constexpr long kOxygenMeanLumoIndexColumn = 289;
inline constexpr long kOxygenMeanHomoIndexColumn = 290;
inline constexpr long kOxygenMeanHomoLumoIndexColumn = 291;
inline constexpr long kMeanFragmentMassColumn = 292;
inline constexpr long kMeanDimensionColumn = 293;
inline constexpr long kCentroidDistanceSpreadColumn = 294;
inline constexpr long kExposedDistanceSpreadColumn = 295;
inline constexpr long kCentroidDistanceVariationColumn = 296;
inline constexpr long kExposedDistanceVariationColumn = 297;
inline constexpr long kFragmentMassEvennessColumn = 298;
inline constexpr long kFragmentChargeEvennessColumn = 299;
inline constexpr long kDimensionSpreadColumn = 300;
inline constexpr long kInertiaAnisotropyColumn = 301;
inline constexpr long kBoxMeanEdgeRatioColumn = 302;
inline constexpr long kEllipsoidMismatchColumn = 303;
inline constexpr long kBoxSphereRatioColumn = 304;
inline constexpr long kAllPairMassTermColumn = 305;
inline constexpr long kBondedPairMassTermColumn = 306;
inline constexpr long kAllPairChargeTermColumn = 307;
inline constexpr long kBondedPairChargeTermColumn = 308;
inline constexpr long kRingSurplusShareColumn = 309;
inline constexpr long kPositiveChargeWeightedSurfaceColumn = 310;
inline constexpr long kNeutralChargeWeightedSurfaceColumn = 311;
inline constexpr long kNegativeChargeWeightedSurfaceColumn = 312;
inline constexpr long kChargeWeightedSurfaceColumn = 313;
inline constexpr long kChargeWeightedSurfaceDifferenceColumn = 314;
// There are four hydrogen-bond sums: donor and all-hydrogen, each plain and then water. Only the
// donor sums (315, 316) get the per-size columns at 421..432.
inline constexpr long kDonorHBondSumColumn = 315;
inline constexpr long kDonorWaterHBondSumColumn = 316;
inline constexpr long kAllHydrogenHBondSumColumn = 317;
inline constexpr long kAllHydrogenWaterHBondSumColumn = 318;
inline constexpr long kHeteroHydrogenChargeColumn = 319;
inline constexpr long kCosmoShapeColumn = 320;
inline constexpr long kOneMinusHomoEnergyColumn = 321;
inline constexpr long kLumoEnergyPlus10Column = 322;
inline constexpr long kLumoPlus1EnergyColumn = 323;
inline constexpr long kHomoMinus1EnergyColumn = 324;
// The four gaps at 325..328 pair HOMO or HOMO−1 with LUMO or LUMO+1. The inverse columns at
// 329..332 list the same pairings in the same order, so inverse = gap + 4.
inline constexpr long kHomoLumoGapColumn = 325;
inline constexpr long kHomoMinus1LumoGapColumn = 326;
inline constexpr long kHomoLumoPlus1GapColumn = 327;
inline constexpr long kHomoMinus1LumoPlus1GapColumn = 328;
inline constexpr long kInverseHomoLumoGapColumn = 329;
inline constexpr long kInverseHomoMinus1LumoGapColumn = 330;
inline constexpr long kInverseHomoLumoPlus1GapColumn = 331;
inline constexpr long kInverseHomoMinus1LumoPlus1GapColumn = 332;
// Plain and inverse ratios alternate here (333/334, 335/336), unlike the gaps, where all four
// plain columns come before all four inverse ones.
inline constexpr long kWienerBondIndexRatioColumn = 333;
inline constexpr long kInverseWienerBondIndexRatioColumn = 334;
inline constexpr long kAromaticWienerBondIndexRatioColumn = 335;
inline constexpr long kInverseAromaticWienerBondIndexRatioColumn = 336;
inline constexpr long kWeakSingleBondShareColumn = 337;
inline constexpr long kSingleBondShareColumn = 338;
inline constexpr long kAromaticBondShareColumn = 339;
inline constexpr long kDoubleBondShareColumn = 340;
inline constexpr long kTripleBondShareColumn = 341;
inline constexpr long kOhBondShareColumn = 342;
inline constexpr long kNhBondShareColumn = 343;
inline constexpr long kShBondShareColumn = 344;
inline constexpr long kSingleCoBondShareColumn = 345;
inline constexpr long kSingleCnBondShareColumn = 346;
inline constexpr long kSingleNoBondShareColumn = 347;
inline constexpr long kAromaticCcBondShareColumn = 348;
inline constexpr long kAromaticCoBondShareColumn = 349;
inline constexpr long kAromaticCnBondShareColumn = 350;
inline constexpr long kAromaticNoBondShareColumn = 351;
inline constexpr long kDoubleCcBondShareColumn = 352;
inline constexpr long kDoubleCoBondShareColumn = 353;
inline constexpr long kDoubleCnBondShareColumn = 354;
inline constexpr long kDoubleNoBondShareColumn = 355;
inline constexpr long kTripleCcBondShareColumn = 356;
inline constexpr long kTripleCnBondShareColumn = 357;
inline constexpr long kCyclomaticPercentColumn = 358;
inline constexpr long kAromaticBondsPerHeavyBondColumn = 359;
inline constexpr long kDensityColumn = 360;
inline constexpr long kVolumePerMassColumn = 361;
inline constexpr long kVolumePerAtomColumn = 362;
inline constexpr long kSurfacePerMassColumn = 363;
inline constexpr long kSurfacePerAtomColumn = 364;
inline constexpr long kVolumePerSurfaceColumn = 365;
inline constexpr long kVolumePerOneMinusHomoColumn = 366;
inline constexpr long kVolumePerHomoLumoGapColumn = 367;
// Per mass for X, Y, Z, then per surface in the same axis order at 371..373, matching the inertia
// columns 71..73.
inline constexpr long kGyrationXPerMassColumn = 368;
inline constexpr long kGyrationYPerMassColumn = 369;
inline constexpr long kGyrationZPerMassColumn = 370;
inline constexpr long kGyrationXPerSurfaceColumn = 371;
inline constexpr long kGyrationYPerSurfaceColumn = 372;
inline constexpr long kGyrationZPerSurfaceColumn = 373;
// Nine topological indices span 374..391, each directly followed by its per-heavy-atom column.
// Each index therefore sits on an even column and its per-heavy-atom partner on the next odd one.
inline constexpr long kRandicIndexColumn = 374;
inline constexpr long kRandicPerHeavyAtomColumn = 375;
inline constexpr long kBalabanIndexColumn = 376;
inline constexpr long kBalabanPerHeavyAtomColumn = 377;
inline constexpr long kTwiceDistanceTwoPairsColumn = 378;
inline constexpr long kTwiceDistanceTwoPairsPerHeavyAtomColumn = 379;
inline constexpr long kZagrebIndexColumn = 380;
inline constexpr long kZagrebPerHeavyAtomColumn = 381;
inline constexpr long kDistanceTwoConnectivityColumn = 382;
inline constexpr long kDistanceTwoConnectivityPerHeavyAtomColumn = 383;
inline constexpr long kWienerIndexColumn = 384;
// WriteBondCountColumns reads this column through this constant as well, so moving it updates the
// writer and that reader together on recompiling.
inline constexpr long kWienerPerHeavyAtomColumn = 385;
inline constexpr long kHararyIndexColumn = 386;
inline constexpr long kHararyPerHeavyAtomColumn = 387;
inline constexpr long kReciprocalDistanceConnectivityColumn = 388;
inline constexpr long kReciprocalDistanceConnectivityPerHeavyAtomColumn = 389;
inline constexpr long kHyperWienerIndexColumn = 390;
inline constexpr long kHyperWienerPerHeavyAtomColumn = 391;
inline constexpr long kMeanAbsoluteChargeColumn = 392;
inline constexpr long kAbsoluteChargeTimesSurfaceColumn = 393;
inline constexpr long kAbsoluteChargePerSurfaceColumn = 394;
inline constexpr long kDipolePerVolumeColumn = 395;
inline constexpr long kDipoleXPerVolumeColumn = 396;
inline constexpr long kDipoleYPerVolumeColumn = 397;
inline constexpr long kDipoleZPerVolumeColumn = 398;
inline constexpr long kSquaredDipolePerVolumeColumn = 399;
inline constexpr long kSquaredDipoleXPerVolumeColumn = 400;
inline constexpr long kSquaredDipoleYPerVolumeColumn = 401;
inline constexpr long kSquaredDipoleZPerVolumeColumn = 402;
inline constexpr long kSurfaceDifferenceShareColumn = 403;
inline constexpr long kPositiveSurfaceShareColumn = 404;
inline constexpr long kNeutralSurfaceShareColumn = 405;
inline constexpr long kNegativeSurfaceShareColumn = 406;
inline constexpr long kChargeSpreadColumn = 407;
inline constexpr long kPositiveChargeWeightedShareColumn = 408;
inline constexpr long kNegativeChargeWeightedShareColumn = 409;
inline constexpr long kChargeWeightedSurfaceShareColumn = 410;
inline constexpr long kNeutralChargeWeightedShareColumn = 411;
inline constexpr long kChargeWeightedDifferenceShareColumn = 412;
inline constexpr long kAbsoluteChargeTimesMeanBondIndexColumn = 413;
// The normalised radius entropy sits here, apart from kRadiusEntropyColumn (435) and the entropy
// run at 434..439.
inline constexpr long kNormalisedRadiusEntropyColumn = 414;
inline constexpr long kHeatPerMassColumn = 415;
inline constexpr long kHeatPerAtomColumn = 416;
inline constexpr long kHeatPerBondColumn = 417;
inline constexpr long kTotalEnergyPerBondColumn = 418;
inline constexpr long kElectronicEnergyPerBondColumn = 419;
inline constexpr long kCoreCoreRepulsionPerBondColumn = 420;
// There are twelve hydrogen-bond size columns: donor per atom, mass, volume and surface
// (421..424); donor times the same four (425..428); then donor-water per the four (429..432). The
// water sum has no "times" columns.
inline constexpr long kDonorHBondPerAtomColumn = 421;
inline constexpr long kDonorHBondPerMassColumn = 422;
inline constexpr long kDonorHBondPerVolumeColumn = 423;
inline constexpr long kDonorHBondPerSurfaceColumn = 424;
inline constexpr long kDonorHBondTimesAtomsColumn = 425;
inline constexpr long kDonorHBondTimesMassColumn = 426;
inline constexpr long kDonorHBondTimesVolumeColumn = 427;
inline constexpr long kDonorHBondTimesSurfaceColumn = 428;
inline constexpr long kDonorWaterHBondPerAtomColumn = 429;
inline constexpr long kDonorWaterHBondPerMassColumn = 430;
inline constexpr long kDonorWaterHBondPerVolumeColumn = 431;
inline constexpr long kDonorWaterHBondPerSurfaceColumn = 432;
inline constexpr long kCyclesPerRingColumn = 433;
// The entropies at 434..439 are not the only ones: more sit at 414, 463, 466 and 467. Code that
// selects entropy columns by this range alone takes six of the ten.
inline constexpr long kFormulaEntropyColumn = 434;
inline constexpr long kRadiusEntropyColumn = 435;
inline constexpr long kChargeClassEntropyColumn = 436;
inline constexpr long kBondIndexEntropyColumn = 437;
inline constexpr long kDistanceEntropyColumn = 438;
inline constexpr long kDistanceSumEntropyColumn = 439;
inline constexpr long kOctanolLikenessColumn = 440;
// DescribeFragments reads this column through this constant. The likeness ratio at 442 follows it
// and kOctanolLikenessColumn (440).
inline constexpr long kWaterLikenessColumn = 441;
inline constexpr long kLikenessRatioColumn = 442;
inline constexpr long kShapeIndexColumn = 443;
inline constexpr long kDimensionRatio32Column = 444;
inline constexpr long kDimensionRatio31Column = 445;
inline constexpr long kDimensionRatio21Column = 446;
inline constexpr long kExposedDistanceSkewnessColumn = 447;
inline constexpr long kEllipsoidShapeVariationColumn = 448;
// The exposed-atom block at 449..460 holds the count, then the absolute charge sum, mean and
// scaled mean. After those come the positive and the negative charge, each as sum, mean and max,
// then the span and the weak-charge share.
inline constexpr long kExposedAtomCountColumn = 449;
inline constexpr long kExposedAbsoluteChargeSumColumn = 450;
inline constexpr long kExposedAbsoluteChargeMeanColumn = 451;
inline constexpr long kScaledExposedAbsoluteChargeMeanColumn = 452;
inline constexpr long kExposedPositiveChargeSumColumn = 453;
inline constexpr long kExposedPositiveChargeMeanColumn = 454;
inline constexpr long kExposedPositiveChargeMaxColumn = 455;
inline constexpr long kExposedNegativeChargeSumColumn = 456;
inline constexpr long kExposedNegativeChargeMeanColumn = 457;
inline constexpr long kExposedNegativeChargeMaxColumn = 458;
inline constexpr long kExposedChargeSpanColumn = 459;
inline constexpr long kExposedWeakChargeShareColumn = 460;
inline constexpr long kMeanEllipsoidShapeColumn = 461;
inline constexpr long kRelativeCentroidDistanceColumn = 462;
inline constexpr long kFragmentTypeEntropyColumn = 463;
inline constexpr long kStrongChargeSurfaceColumn = 464;
inline constexpr long kStrongChargeSurfacePercentColumn = 465;
inline constexpr long kMassShareEntropyColumn = 466;
inline constexpr long kCommonFragmentTypeEntropyColumn = 467;
inline constexpr long kExposedCountTermColumn = 468;
inline constexpr long kEccentricitySpreadColumn = 469;
// kLastWmDescriptorColumn is the literal 470 rather than this constant. Adding a column after this
// one therefore means raising that literal, which also grows kDescriptorColumns by one entry.
inline constexpr long kBoxFaceSpreadColumn = 470;

// The procedures that write whole-molecule columns, in the order the
// per-molecule procedure calls them.  X is applied to each name in turn:
// the list gives ColumnWriter its enumerators and their names, and
// mopac/column_writers.cpp, which sees every writer, checks that each names
// a procedure of the writers' form.  So renaming a writer fails to compile
// until this list and the registry's entries follow it.
#define TALMIRO_COLUMN_WRITERS(X)                                                     \
    /* the first pass over the output, and the formula counts it calls */             \
    X(ReadMopacOutput)                                                                \
    X(CountFormulaElements)                                                           \
    /* record steps */                                                                \
    X(ReadMolecularDimensions)                                                        \
    X(TrackHeatOfFormation)                                                           \
    X(ReadOrbitalEnergies)                                                            \
    X(WriteFrontierColumns)                                                           \
    X(ReadDipole)                                                                     \
    /* at the BONDING CONTR record: the charge statistics, then the geometry block */ \
    /* DescribeGeometry */                                                            \
    X(ComputeElementChargeStatistics)                                                 \
    X(ComputeCompositionDescriptors)                                                  \
    X(ComputeBoxDescriptors)                                                          \
    X(ComputeAtomicSurfaces)                                                          \
    X(ComputeGridVolume)                                                              \
    X(ComputeTopologicalIndices)                                                      \
    X(ComputeMomentsOfInertia)                                                        \
    /* after the bond orders: at BOND ORDERS, at TOTAL CPU TIME, then two records */  \
    /* later */                                                                       \
    X(WriteBondingContributionColumns)                                                \
    X(WriteBondClassColumns)                                                          \
    X(WriteBondCountColumns)                                                          \
    X(WritePairClassColumns)                                                          \
    X(ComputeFreeValenceStatistics)                                                   \
    /* after the record loop */                                                       \
    X(OrientMoleculeAndFitShape)                                                      \
    X(ComputeShapeChargeDescriptors)                                                  \
    X(ComputePkaDimensionColumns)                                                     \
    X(CountAtomAndBondTypes)                                                          \
    X(ComputeBondIndexStatistics)                                                     \
    X(ComputeRingDescriptors)                                                         \
    X(ComputeWaterProbeDescriptors)                                                   \
    X(DescribeFragments)                                                              \
    X(ComputeFragmentColumns)                                                         \
    X(ComputeFragmentEntropy)

// A writer of whole-molecule columns, by its procedure's name.
enum class ColumnWriter : int {
// Expands each writer to its name followed by a comma. The comma after the last writer is allowed
// in an enumerator list, so no entry needs special handling. The macro is undefined straight after
// use, so its name stays free for other expansions.
#define TALMIRO_COLUMN_WRITER_ENUMERATOR(writer) writer,
    // Enumerators take the values 0, 1, 2 and so on in list order: ReadMopacOutput is 0 and
    // ComputeFragmentEntropy, the twenty-ninth, is 28. Reordering the list renumbers every writer
    // from the moved one on, so stored integer values of ColumnWriter do not survive a reorder.
    TALMIRO_COLUMN_WRITERS(TALMIRO_COLUMN_WRITER_ENUMERATOR)
#undef TALMIRO_COLUMN_WRITER_ENUMERATOR
};

// The name of the writer's procedure, as the per-molecule procedure names
// its steps to the observer.
std::string_view ColumnWriterName(ColumnWriter writer);

// One whole-molecule column: its number, the one procedure that writes it
// into the molecule's row, and what it holds.  Every column has exactly one
// writer, and each writer touches only its own columns, so a column's value
// (or its Empty cell) is explained by one procedure alone.
//
// A column read by a later step or another subsystem (the water likeness
// term by DescribeFragments, the Wiener index per heavy atom by
// WriteBondCountColumns, the element, bond and aromatic atom counts by the
// chemical classes, the shape columns by the similarity table) is read
// through the same constant.
struct DescriptorColumn {
    // The column number, in 1..470. Since the table is in column order starting at 1, the entry at
    // index i should hold i + 1.
    long column;
    // The single procedure that writes the column, whose name ColumnWriterName gives.
    ColumnWriter writer;
    // A view rather than an owned string, so the text it points at has to outlive the entry; this
    // also makes entries cheap to copy.
    std::string_view holds;
};

// Every whole-molecule column's entry, in column order (defined, and
// checked to be in order, in descriptor_columns.cpp, so that the many files
// that only need the constants do not compile the table).
extern const std::array<DescriptorColumn, kLastWmDescriptorColumn> kDescriptorColumns;

// The entry of a whole-molecule column; nullptr outside 1..470.
const DescriptorColumn* DescriptorColumnEntry(long column);
// The name of the procedure that writes the column; empty outside 1..470.
std::string_view DescriptorColumnWriter(long column);

}  // namespace talmiro
