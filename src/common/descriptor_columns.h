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
inline constexpr long kFirstWmDescriptorColumn = 1;
inline constexpr long kLastWmDescriptorColumn = 470;
inline constexpr long kFirstUnusedColumn = 471;
inline constexpr long kLastUnusedColumn = 474;
inline constexpr long kFirstGridColumn = 475;
inline constexpr long kLastGridColumn = 1099;
inline constexpr long kPropertyColumn = 1100;

// The whole-molecule columns that the parabolics and the sums and products
// take as candidates: the first 201 whole-molecule descriptors.
inline constexpr long kFirstWmCandidateColumn = 1;
inline constexpr long kLastWmCandidateColumn = 201;

// The whole-molecule descriptor columns, by number.  Every procedure that
// writes or reads one of them names it by its constant here, never by its
// number; kDescriptorColumns below says, for each, the procedure that writes
// it and what it holds.
inline constexpr long kAtomCountColumn = 1;
inline constexpr long kMolarMassColumn = 2;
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
inline constexpr long kWeakSingleBondCountColumn = 22;
inline constexpr long kSingleBondCountColumn = 23;
inline constexpr long kStrongSingleBondCountColumn = 24;
inline constexpr long kAromaticBondCountColumn = 25;
inline constexpr long kAromaticOrStrongSingleBondCountColumn = 26;
inline constexpr long kDoubleBondCountColumn = 27;
inline constexpr long kTripleBondCountColumn = 28;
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
inline constexpr long kMaxHeavyBondIndexColumn = 45;
inline constexpr long kBondIndexSumColumn = 46;
inline constexpr long kMaxCcBondIndexColumn = 47;
inline constexpr long kMaxOtherHeavyBondIndexColumn = 48;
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
inline constexpr long kInertiaXColumn = 71;
inline constexpr long kInertiaYColumn = 72;
inline constexpr long kInertiaZColumn = 73;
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
inline constexpr long kDipoleColumn = 125;
inline constexpr long kDipoleXColumn = 126;
inline constexpr long kDipoleYColumn = 127;
inline constexpr long kDipoleZColumn = 128;
inline constexpr long kChargeRangeColumn = 129;
inline constexpr long kChargeRangePerSquaredDistanceColumn = 130;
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
inline constexpr long kCarbonMaxLumoIndexColumn = 169;
inline constexpr long kCarbonMaxHomoIndexColumn = 170;
inline constexpr long kCarbonMaxHomoLumoIndexColumn = 171;
inline constexpr long kNitrogenMaxLumoIndexColumn = 172;
inline constexpr long kNitrogenMaxHomoIndexColumn = 173;
inline constexpr long kNitrogenMaxHomoLumoIndexColumn = 174;
inline constexpr long kOxygenMaxLumoIndexColumn = 175;
inline constexpr long kOxygenMaxHomoIndexColumn = 176;
inline constexpr long kOxygenMaxHomoLumoIndexColumn = 177;
inline constexpr long kTotalEnergyColumn = 178;
inline constexpr long kElectronicEnergyColumn = 179;
inline constexpr long kCoreCoreRepulsionColumn = 180;
inline constexpr long kFragmentCountColumn = 181;
inline constexpr long kMaxFragmentMassColumn = 182;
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
inline constexpr long kWeakBondExcessColumn = 201;
inline constexpr long kMinRingAromaticityColumn = 202;
inline constexpr long kSecondPkaColumn = 203;
inline constexpr long kFirstPkaColumn = 204;
inline constexpr long kPkaDifferenceColumn = 205;
inline constexpr long kPkaProductColumn = 206;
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
inline constexpr long kSingleSoBondCountColumn = 245;
inline constexpr long kAromaticSoBondCountColumn = 246;
inline constexpr long kDoubleSoBondCountColumn = 247;
inline constexpr long kMeanCentroidDistanceColumn = 248;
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
inline constexpr long kHomoLumoGapColumn = 325;
inline constexpr long kHomoMinus1LumoGapColumn = 326;
inline constexpr long kHomoLumoPlus1GapColumn = 327;
inline constexpr long kHomoMinus1LumoPlus1GapColumn = 328;
inline constexpr long kInverseHomoLumoGapColumn = 329;
inline constexpr long kInverseHomoMinus1LumoGapColumn = 330;
inline constexpr long kInverseHomoLumoPlus1GapColumn = 331;
inline constexpr long kInverseHomoMinus1LumoPlus1GapColumn = 332;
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
inline constexpr long kGyrationXPerMassColumn = 368;
inline constexpr long kGyrationYPerMassColumn = 369;
inline constexpr long kGyrationZPerMassColumn = 370;
inline constexpr long kGyrationXPerSurfaceColumn = 371;
inline constexpr long kGyrationYPerSurfaceColumn = 372;
inline constexpr long kGyrationZPerSurfaceColumn = 373;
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
inline constexpr long kNormalisedRadiusEntropyColumn = 414;
inline constexpr long kHeatPerMassColumn = 415;
inline constexpr long kHeatPerAtomColumn = 416;
inline constexpr long kHeatPerBondColumn = 417;
inline constexpr long kTotalEnergyPerBondColumn = 418;
inline constexpr long kElectronicEnergyPerBondColumn = 419;
inline constexpr long kCoreCoreRepulsionPerBondColumn = 420;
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
inline constexpr long kFormulaEntropyColumn = 434;
inline constexpr long kRadiusEntropyColumn = 435;
inline constexpr long kChargeClassEntropyColumn = 436;
inline constexpr long kBondIndexEntropyColumn = 437;
inline constexpr long kDistanceEntropyColumn = 438;
inline constexpr long kDistanceSumEntropyColumn = 439;
inline constexpr long kOctanolLikenessColumn = 440;
inline constexpr long kWaterLikenessColumn = 441;
inline constexpr long kLikenessRatioColumn = 442;
inline constexpr long kShapeIndexColumn = 443;
inline constexpr long kDimensionRatio32Column = 444;
inline constexpr long kDimensionRatio31Column = 445;
inline constexpr long kDimensionRatio21Column = 446;
inline constexpr long kExposedDistanceSkewnessColumn = 447;
inline constexpr long kEllipsoidShapeVariationColumn = 448;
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
inline constexpr long kBoxFaceSpreadColumn = 470;

// One whole-molecule column: its number, the one procedure that writes it
// into the molecule's row, and what it holds.  Every column has exactly one
// writer, and each writer touches only its own columns, so a column's value
// (or its Empty cell) is explained by one procedure alone.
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
//
// A column read by a later step or another subsystem (the water likeness
// term by DescribeFragments, the Wiener index per heavy atom by
// WriteBondCountColumns, the element, bond and aromatic atom counts by the
// chemical classes, the shape columns by the similarity table) is read
// through the same constant.
struct DescriptorColumn {
    long column;
    std::string_view writer;
    std::string_view holds;
};

inline constexpr std::array<DescriptorColumn, kLastWmDescriptorColumn> kDescriptorColumns = {{
    {kAtomCountColumn, "ReadMopacOutput", "number of atoms"},
    {kMolarMassColumn, "ComputeCompositionDescriptors", "molar mass"},
    {kHydrogenCountColumn, "ComputeCompositionDescriptors", "number of H atoms"},
    {kCarbonCountColumn, "ComputeCompositionDescriptors", "number of C atoms"},
    {kNitrogenCountColumn, "ComputeCompositionDescriptors", "number of N atoms"},
    {kOxygenCountColumn, "ComputeCompositionDescriptors", "number of O atoms"},
    {kFluorineCountColumn, "ComputeCompositionDescriptors", "number of F atoms"},
    {kChlorineCountColumn, "ComputeCompositionDescriptors", "number of Cl atoms"},
    {kBromineCountColumn, "ComputeCompositionDescriptors", "number of Br atoms"},
    {kIodineCountColumn, "ComputeCompositionDescriptors", "number of I atoms"},
    {kSulfurCountColumn, "ComputeCompositionDescriptors", "number of S atoms"},
    {kPhosphorusCountColumn, "ComputeCompositionDescriptors", "number of P atoms"},
    {kArsenicCountColumn, "ComputeCompositionDescriptors", "number of As atoms"},
    {kBoronCountColumn, "ComputeCompositionDescriptors", "number of B atoms"},
    {kSiliconCountColumn, "ComputeCompositionDescriptors", "number of Si atoms"},
    {kHeaviestOtherAtomMassColumn, "ComputeCompositionDescriptors",
     "mass of the heaviest other-element atom, 0 without one"},
    {kLargestOtherAtomRadiusColumn, "ComputeAtomicSurfaces",
     "largest van der Waals radius of the other-element atoms"},
    {kBondCountColumn, "WriteBondCountColumns", "number of bonds: bond index 0.7 to 3.4"},
    {kHeavyBondCountColumn, "WriteBondCountColumns", "number of heavy-atom bonds"},
    {kCyclomaticNumberColumn, "ComputeRingDescriptors", "cyclomatic number of the bond graph"},
    {kWeakContactCountColumn, "WriteBondClassColumns", "weak contacts: bond index 0.24 to 0.7"},
    {kWeakSingleBondCountColumn, "WriteBondClassColumns",
     "weak single bonds: bond index 0.7 to 0.93"},
    {kSingleBondCountColumn, "WriteBondClassColumns", "single bonds: bond index 0.93 to limit 1"},
    {kStrongSingleBondCountColumn, "WriteBondCountColumns",
     "strong single bonds: bond index 1.009 to limit 1"},
    {kAromaticBondCountColumn, "WriteBondClassColumns",
     "aromatic bonds: bond index limit 1 to limit 3"},
    {kAromaticOrStrongSingleBondCountColumn, "WriteBondCountColumns",
     "aromatic plus strong single bonds"},
    {kDoubleBondCountColumn, "WriteBondClassColumns", "double bonds: bond index limit 3 to 2.5"},
    {kTripleBondCountColumn, "WriteBondClassColumns", "triple bonds: bond index 2.5 to 3.4"},
    {kOhBondCountColumn, "WriteBondCountColumns", "number of O-H bonds"},
    {kNhBondCountColumn, "WriteBondCountColumns", "number of N-H bonds"},
    {kShBondCountColumn, "WriteBondCountColumns", "number of S-H (and P-H) bonds"},
    {kSingleCoBondCountColumn, "WriteBondCountColumns", "number of single C-O bonds"},
    {kSingleCnBondCountColumn, "WriteBondCountColumns", "number of single C-N bonds"},
    {kSingleNoBondCountColumn, "WriteBondCountColumns", "number of single N-O bonds"},
    {kAromaticCcBondCountColumn, "WriteBondCountColumns", "number of aromatic C-C bonds"},
    {kAromaticCoBondCountColumn, "WriteBondCountColumns", "number of aromatic C-O bonds"},
    {kAromaticCnBondCountColumn, "WriteBondCountColumns", "number of aromatic C-N bonds"},
    {kAromaticNoBondCountColumn, "WriteBondCountColumns", "number of aromatic N-O bonds"},
    {kDoubleCcBondCountColumn, "WriteBondCountColumns", "number of double C-C bonds"},
    {kDoubleCoBondCountColumn, "WriteBondCountColumns", "number of double C-O bonds"},
    {kDoubleCnBondCountColumn, "WriteBondCountColumns", "number of double C-N bonds"},
    {kDoubleNoBondCountColumn, "WriteBondCountColumns", "number of double N-O bonds"},
    {kTripleCcBondCountColumn, "WriteBondCountColumns", "number of triple C-C bonds"},
    {kTripleCnBondCountColumn, "WriteBondCountColumns", "number of triple C-N bonds"},
    {kMaxHeavyBondIndexColumn, "WriteBondCountColumns",
     "largest heavy-atom bond index (single precision)"},
    {kBondIndexSumColumn, "WriteBondCountColumns", "sum of the bond indices"},
    {kMaxCcBondIndexColumn, "ComputeBondIndexStatistics", "largest C-C bond index"},
    {kMaxOtherHeavyBondIndexColumn, "ComputeBondIndexStatistics",
     "largest bond index of the other heavy-atom pairs"},
    {kMinAromaticScoreColumn, "WriteBondCountColumns", "smallest aromatic bond score"},
    {kMaxAromaticScoreColumn, "WriteBondCountColumns", "largest aromatic bond score"},
    {kMaxCarbonHeavyNeighbourCountColumn, "ComputeTopologicalIndices",
     "largest heavy-neighbour count of a carbon atom"},
    {kMaxOtherHeavyNeighbourCountColumn, "ComputeTopologicalIndices",
     "largest heavy-neighbour count of a heavy atom other than carbon"},
    {kHeavyAtomCountColumn, "ComputeCompositionDescriptors", "number of heavy atoms"},
    {kHeavierThanCarbonAromaticAtomCountColumn, "ComputeRingDescriptors",
     "aromatic ring atoms with atomic mass above 12.5"},
    {kMultipleBondsPerHeavyBondColumn, "WriteBondCountColumns",
     "multiple bonds (aromatic, double, triple) per heavy-atom bond"},
    {kMultipleBondCountColumn, "WriteBondCountColumns",
     "number of multiple bonds (aromatic, double, triple)"},
    {kHeavyAtomsPerFragmentColumn, "ComputeFragmentColumns", "heavy atoms per fragment"},
    {kMinFragmentMassColumn, "ComputeFragmentColumns", "smallest fragment mass"},
    {kXhBondCountColumn, "WriteBondCountColumns", "number of X-H bonds (O-H, N-H, S-H)"},
    {kHeteroAtomCountColumn, "ComputeCompositionDescriptors",
     "number of heteroatoms (N, O, S, F, Cl, Br, I)"},
    {kGridVolumeColumn, "ComputeGridVolume", "van der Waals volume counted on a grid"},
    {kExposedSurfaceColumn, "ComputeAtomicSurfaces", "total exposed atomic surface"},
    {kEllipsoidSurfaceColumn, "ComputeBoxDescriptors", "surface of the ellipsoid on the box edges"},
    {kBoxVolumeColumn, "ComputeBoxDescriptors", "volume of the padded box"},
    {kEllipsoidVolumeColumn, "ComputeBoxDescriptors", "volume of the ellipsoid on the box edges"},
    {kSphereVolumeColumn, "ComputeBoxDescriptors", "volume of the sphere on the longest box edge"},
    {kMaxCentroidDistanceColumn, "ComputeShapeChargeDescriptors",
     "largest atom distance from the centroid"},
    {kFirstDimensionColumn, "ReadMolecularDimensions", "first molecular dimension + 1 (angstroms)"},
    {kSecondDimensionColumn, "ReadMolecularDimensions",
     "second molecular dimension + 1 (angstroms)"},
    {kThirdDimensionColumn, "ReadMolecularDimensions", "third molecular dimension + 1 (angstroms)"},
    {kInertiaXColumn, "ComputeMomentsOfInertia", "moment of inertia about x"},
    {kInertiaYColumn, "ComputeMomentsOfInertia", "moment of inertia about y"},
    {kInertiaZColumn, "ComputeMomentsOfInertia", "moment of inertia about z"},
    {kHydrogenMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the H atoms"},
    {kHydrogenMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the H atoms"},
    {kCarbonMaxChargeColumn, "ComputeElementChargeStatistics", "largest net charge of the C atoms"},
    {kCarbonMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the C atoms"},
    {kNitrogenMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the N atoms"},
    {kNitrogenMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the N atoms"},
    {kOxygenMaxChargeColumn, "ComputeElementChargeStatistics", "largest net charge of the O atoms"},
    {kOxygenMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the O atoms"},
    {kFluorineMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the F atoms"},
    {kFluorineMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the F atoms"},
    {kChlorineMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the Cl atoms"},
    {kChlorineMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the Cl atoms"},
    {kBromineMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the Br atoms"},
    {kBromineMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the Br atoms"},
    {kIodineMaxChargeColumn, "ComputeElementChargeStatistics", "largest net charge of the I atoms"},
    {kIodineMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the I atoms"},
    {kSulfurMaxChargeColumn, "ComputeElementChargeStatistics", "largest net charge of the S atoms"},
    {kSulfurMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the S atoms"},
    {kPhosphorusMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the P atoms"},
    {kPhosphorusMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the P atoms"},
    {kBoronMaxChargeColumn, "ComputeElementChargeStatistics", "largest net charge of the B atoms"},
    {kBoronMinChargeColumn, "ComputeElementChargeStatistics", "smallest net charge of the B atoms"},
    {kSiliconMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the Si atoms"},
    {kSiliconMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the Si atoms"},
    {kArsenicMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the As atoms"},
    {kArsenicMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the As atoms"},
    {kMostNegativeHeteroChargeColumn, "ComputeElementChargeStatistics",
     "smallest of the N, O, S and P charge minima"},
    {kHeavyAtomMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of the atoms heavier than 5"},
    {kHeavyAtomMinChargeColumn, "ComputeElementChargeStatistics",
     "smallest net charge of the atoms heavier than 5"},
    {kOtherElementMaxChargeColumn, "ComputeElementChargeStatistics",
     "largest net charge of an other-element atom, at least 0"},
    {kMaxChargeColumn, "ComputeElementChargeStatistics", "largest net charge"},
    {kMinChargeColumn, "ComputeElementChargeStatistics", "smallest net charge"},
    {kAbsoluteChargeSumColumn, "ComputeElementChargeStatistics", "sum of the absolute net charges"},
    {kMaxCarbonBoundHydrogenChargeColumn, "ComputeBondIndexStatistics",
     "largest H charge in a C-H bond"},
    {kMaxOtherBoundHydrogenChargeColumn, "ComputeBondIndexStatistics",
     "largest H charge in a bond other than C-H"},
    {kChPairTermMinColumn, "WritePairClassColumns", "smallest C-H charge term -100 qi qj / r2"},
    {kChPairTermMaxColumn, "WritePairClassColumns", "largest C-H charge term -100 qi qj / r2"},
    {kOhPairTermMinColumn, "WritePairClassColumns", "smallest O-H charge term -100 qi qj / r2"},
    {kOhPairTermMaxColumn, "WritePairClassColumns", "largest O-H charge term -100 qi qj / r2"},
    {kNhPairTermMinColumn, "WritePairClassColumns", "smallest N-H charge term -100 qi qj / r2"},
    {kNhPairTermMaxColumn, "WritePairClassColumns", "largest N-H charge term -100 qi qj / r2"},
    {kShPairTermMinColumn, "WritePairClassColumns", "smallest S-H charge term -100 qi qj / r2"},
    {kShPairTermMaxColumn, "WritePairClassColumns", "largest S-H charge term -100 qi qj / r2"},
    {kCfPairTermMinColumn, "WritePairClassColumns", "smallest C-F charge term -100 qi qj / r2"},
    {kCfPairTermMaxColumn, "WritePairClassColumns", "largest C-F charge term -100 qi qj / r2"},
    {kCclPairTermMinColumn, "WritePairClassColumns", "smallest C-Cl charge term -100 qi qj / r2"},
    {kCclPairTermMaxColumn, "WritePairClassColumns", "largest C-Cl charge term -100 qi qj / r2"},
    {kCbrPairTermMinColumn, "WritePairClassColumns", "smallest C-Br charge term -100 qi qj / r2"},
    {kCbrPairTermMaxColumn, "WritePairClassColumns", "largest C-Br charge term -100 qi qj / r2"},
    {kCiPairTermMinColumn, "WritePairClassColumns",
     "smallest C-I charge term -100 qi qj / r2 (single precision)"},
    {kCiPairTermMaxColumn, "WritePairClassColumns", "largest C-I charge term -100 qi qj / r2"},
    {kDipoleColumn, "ReadDipole", "dipole moment, total"},
    {kDipoleXColumn, "ReadDipole", "dipole moment, x"},
    {kDipoleYColumn, "ReadDipole", "dipole moment, y"},
    {kDipoleZColumn, "ReadDipole", "dipole moment, z"},
    {kChargeRangeColumn, "ComputeElementChargeStatistics", "largest minus smallest net charge"},
    {kChargeRangePerSquaredDistanceColumn, "ComputeElementChargeStatistics",
     "charge range / squared distance of its two atoms"},
    {kPositiveSurfaceColumn, "ComputeAtomicSurfaces",
     "surface of the positive atoms (q above 0.05)"},
    {kNeutralSurfaceColumn, "ComputeAtomicSurfaces",
     "surface of the near-neutral atoms (abs q up to 0.05)"},
    {kNegativeSurfaceColumn, "ComputeAtomicSurfaces",
     "surface of the negative atoms (q below -0.05)"},
    {kSurfaceDifferenceColumn, "ComputeAtomicSurfaces", "positive minus negative surface"},
    {kCosmoAreaColumn, "ReadMopacOutput", "COSMO area"},
    {kCosmoVolumeColumn, "ReadMopacOutput", "COSMO volume (single precision)"},
    {kHeatOfFormationColumn, "TrackHeatOfFormation", "lowest heat of formation, at FINAL HEAT"},
    {kFilledLevelsColumn, "ReadMopacOutput", "number of filled levels"},
    {kMaxBondingContributionColumn, "WriteBondingContributionColumns",
     "largest positive bonding contribution"},
    {kMinBondingContributionColumn, "WriteBondingContributionColumns",
     "smallest positive bonding contribution"},
    {kHydrogenMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the H atoms"},
    {kHydrogenMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the H atoms"},
    {kCarbonMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the C atoms"},
    {kCarbonMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the C atoms"},
    {kNitrogenMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the N atoms"},
    {kNitrogenMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the N atoms"},
    {kOxygenMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the O atoms"},
    {kOxygenMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the O atoms"},
    {kFluorineMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the F atoms"},
    {kFluorineMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the F atoms"},
    {kChlorineMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the Cl atoms"},
    {kChlorineMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the Cl atoms"},
    {kBromineMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the Br atoms"},
    {kBromineMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the Br atoms"},
    {kIodineMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the I atoms"},
    {kIodineMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the I atoms"},
    {kSulfurMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the S atoms"},
    {kSulfurMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the S atoms"},
    {kPhosphorusMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the P atoms"},
    {kPhosphorusMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the P atoms"},
    {kArsenicMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the As atoms"},
    {kArsenicMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the As atoms"},
    {kBoronMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the B atoms"},
    {kBoronMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the B atoms"},
    {kSiliconMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the Si atoms"},
    {kSiliconMinFreeValenceColumn, "ComputeFreeValenceStatistics",
     "smallest free valence of the Si atoms"},
    {kOtherElementMaxValencyColumn, "ComputeFreeValenceStatistics",
     "largest valency of the other-element atoms"},
    {kOtherElementMaxFreeValenceColumn, "ComputeFreeValenceStatistics",
     "largest free valence of the other-element atoms"},
    {kCarbonMaxLumoIndexColumn, "WriteFrontierColumns",
     "100 x largest LUMO frontier index s1 of the C atoms"},
    {kCarbonMaxHomoIndexColumn, "WriteFrontierColumns",
     "100 x largest HOMO frontier index s2 of the C atoms"},
    {kCarbonMaxHomoLumoIndexColumn, "WriteFrontierColumns",
     "100 x largest HOMO-LUMO frontier index s3 of the C atoms"},
    {kNitrogenMaxLumoIndexColumn, "WriteFrontierColumns",
     "100 x largest LUMO frontier index s1 of the N atoms"},
    {kNitrogenMaxHomoIndexColumn, "WriteFrontierColumns",
     "100 x largest HOMO frontier index s2 of the N atoms"},
    {kNitrogenMaxHomoLumoIndexColumn, "WriteFrontierColumns",
     "100 x largest HOMO-LUMO frontier index s3 of the N atoms"},
    {kOxygenMaxLumoIndexColumn, "WriteFrontierColumns",
     "100 x largest LUMO frontier index s1 of the O atoms"},
    {kOxygenMaxHomoIndexColumn, "WriteFrontierColumns",
     "100 x largest HOMO frontier index s2 of the O atoms"},
    {kOxygenMaxHomoLumoIndexColumn, "WriteFrontierColumns",
     "100 x largest HOMO-LUMO frontier index s3 of the O atoms"},
    {kTotalEnergyColumn, "ReadMopacOutput", "total energy / 1000 (eV)"},
    {kElectronicEnergyColumn, "ReadMopacOutput", "electronic energy / 1000 (eV)"},
    {kCoreCoreRepulsionColumn, "ReadMopacOutput", "core-core repulsion / 1000 (eV)"},
    {kFragmentCountColumn, "ComputeFragmentColumns", "number of fragments"},
    {kMaxFragmentMassColumn, "ComputeFragmentColumns", "largest fragment mass"},
    {kRingCountColumn, "ComputeRingDescriptors", "number of rings found"},
    {kRingAtomCountColumn, "ComputeRingDescriptors", "number of ring atoms"},
    {kRingSurplusColumn, "ComputeRingDescriptors", "rings found minus the cyclomatic number"},
    {kThreeRingCountColumn, "ComputeRingDescriptors", "number of rings of 3 atoms"},
    {kFourRingCountColumn, "ComputeRingDescriptors", "number of rings of 4 atoms"},
    {kFiveRingCountColumn, "ComputeRingDescriptors", "number of rings of 5 atoms"},
    {kSixRingCountColumn, "ComputeRingDescriptors", "number of rings of 6 atoms"},
    {kSevenRingCountColumn, "ComputeRingDescriptors", "number of rings of 7 atoms"},
    {kEightRingCountColumn, "ComputeRingDescriptors", "number of rings of 8 atoms"},
    {kNineRingCountColumn, "ComputeRingDescriptors", "number of rings of 9 atoms"},
    {kTenRingCountColumn, "ComputeRingDescriptors", "number of rings of 10 atoms"},
    {kLargeRingCountColumn, "ComputeRingDescriptors", "number of rings larger than 10 atoms"},
    {kAromaticRingCountColumn, "ComputeRingDescriptors", "number of aromatic rings"},
    {kAromaticAtomCountColumn, "ComputeRingDescriptors", "number of aromatic ring atoms"},
    {kMaxRingAromaticityColumn, "ComputeRingDescriptors",
     "largest ring aromaticity index, 0 without one"},
    {kRingBondCountColumn, "ComputeRingDescriptors", "number of ring bonds"},
    {kWholeSkeletonRingCountColumn, "ComputeRingDescriptors",
     "rings whose size equals the heavy-atom count"},
    {kRotatableBondCountColumn, "ComputeRingDescriptors",
     "rotatable bonds plus the weak-bond excess"},
    {kWeakBondExcessColumn, "ComputeRingDescriptors", "weak-bond excess of the rings"},
    {kMinRingAromaticityColumn, "ComputeRingDescriptors",
     "smallest ring aromaticity index, 1000 without one"},
    {kSecondPkaColumn, "ComputePkaDimensionColumns", "second pKa value, 20 without one"},
    {kFirstPkaColumn, "ComputePkaDimensionColumns", "first pKa value, 20 without one"},
    {kPkaDifferenceColumn, "ComputePkaDimensionColumns", "second minus first pKa"},
    {kPkaProductColumn, "ComputePkaDimensionColumns", "second times first pKa"},
    {kMinFragmentSpreadColumn, "DescribeFragments", "smallest fragment charge spread"},
    {kMeanFragmentSpreadColumn, "DescribeFragments", "mean fragment charge spread"},
    {kMaxFragmentSpreadColumn, "DescribeFragments", "largest fragment charge spread"},
    {kMinTimesMeanFragmentSpreadColumn, "DescribeFragments",
     "smallest times mean fragment charge spread"},
    {kMaxTimesMeanFragmentSpreadColumn, "DescribeFragments",
     "largest times mean fragment charge spread"},
    {kFragmentSpreadRangeColumn, "DescribeFragments",
     "largest minus smallest fragment charge spread"},
    {kMaxTimesMinFragmentSpreadColumn, "DescribeFragments",
     "largest times smallest fragment charge spread"},
    {kCosmoVolumeSpreadTermColumn, "DescribeFragments",
     "ln(COSMO volume) / (mean fragment charge spread + 0.5)"},
    {kCosmoVolumeWaterTermColumn, "ComputeShapeChargeDescriptors",
     "ln(COSMO volume) / (0.5 + water likeness)"},
    {kCosmoVolumeTermProductColumn, "DescribeFragments", "the two COSMO volume terms multiplied"},
    {kHydrogenMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of H"},
    {kCarbonMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of C"},
    {kNitrogenMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of N"},
    {kOxygenMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of O"},
    {kFluorineMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of F"},
    {kChlorineMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of Cl"},
    {kBromineMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of Br"},
    {kIodineMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of I"},
    {kSulfurMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of S"},
    {kPhosphorusMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of P"},
    {kBoronMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of B"},
    {kSiliconMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of Si"},
    {kArsenicMassPercentColumn, "ComputeCompositionDescriptors", "mass percent of As"},
    {kStrongSingleBondPercentColumn, "WriteBondCountColumns",
     "100 x strong single bonds / heavy-atom bonds"},
    {kAromaticOrStrongSingleBondPercentColumn, "WriteBondCountColumns",
     "100 x (aromatic + strong single bonds) / heavy-atom bonds"},
    {kRingAtomShareColumn, "ComputeRingDescriptors", "ring atoms / heavy atoms"},
    {kAromaticAtomShareColumn, "ComputeRingDescriptors", "aromatic ring atoms / heavy atoms"},
    {kRotatableBondPercentColumn, "ComputeRingDescriptors",
     "100 x rotatable bonds (with the weak-bond excess) / heavy-atom bonds"},
    {kMaxFragmentMassPercentColumn, "ComputeFragmentColumns",
     "largest fragment mass in percent of the molar mass"},
    {kRingBondPercentColumn, "ComputeRingDescriptors", "100 x ring bonds / heavy-atom bonds"},
    {kMeanAtomMassColumn, "ComputeCompositionDescriptors", "mean atomic mass"},
    {kMeanAromaticScoreColumn, "WriteBondCountColumns", "mean aromatic bond score"},
    {kMeanBondIndexColumn, "WriteBondCountColumns", "mean bond index"},
    {kHeavyBondIndexPerNonHydrogenBondColumn, "WriteBondCountColumns",
     "heavy-atom bond index sum / (bonds - H atoms)"},
    {kMeanCcBondIndexColumn, "ComputeBondIndexStatistics", "mean C-C bond index"},
    {kMeanHeteroBondIndexColumn, "ComputeBondIndexStatistics",
     "mean bond index of the bonds to N, O, P or S"},
    {kMeanOtherHeavyBondIndexColumn, "ComputeBondIndexStatistics",
     "mean bond index of the other heavy-atom pairs"},
    {kXhBondsPlusHeteroAtomsColumn, "WriteBondCountColumns", "X-H bonds plus heteroatoms"},
    {kSingleSoBondCountColumn, "WriteBondCountColumns", "number of single S-O bonds"},
    {kAromaticSoBondCountColumn, "WriteBondCountColumns", "number of aromatic S-O bonds"},
    {kDoubleSoBondCountColumn, "WriteBondCountColumns", "number of double S-O bonds"},
    {kMeanCentroidDistanceColumn, "ComputeShapeChargeDescriptors",
     "mean atom distance from the centroid"},
    {kHydrogenMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the H atoms"},
    {kCarbonMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the C atoms"},
    {kNitrogenMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the N atoms"},
    {kOxygenMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the O atoms"},
    {kFluorineMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the F atoms"},
    {kChlorineMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the Cl atoms"},
    {kBromineMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the Br atoms"},
    {kIodineMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the I atoms"},
    {kSulfurMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the S atoms"},
    {kPhosphorusMeanChargeColumn, "ComputeCompositionDescriptors",
     "mean net charge of the P atoms"},
    {kBoronMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the B atoms"},
    {kSiliconMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the Si atoms"},
    {kArsenicMeanChargeColumn, "ComputeCompositionDescriptors", "mean net charge of the As atoms"},
    {kChPairTermMeanColumn, "WritePairClassColumns", "mean C-H charge term -100 qi qj / r2"},
    {kOhPairTermMeanColumn, "WritePairClassColumns", "mean O-H charge term -100 qi qj / r2"},
    {kNhPairTermMeanColumn, "WritePairClassColumns", "mean N-H charge term -100 qi qj / r2"},
    {kShPairTermMeanColumn, "WritePairClassColumns", "mean S-H charge term -100 qi qj / r2"},
    {kCfPairTermMeanColumn, "WritePairClassColumns", "mean C-F charge term -100 qi qj / r2"},
    {kCclPairTermMeanColumn, "WritePairClassColumns", "mean C-Cl charge term -100 qi qj / r2"},
    {kCbrPairTermMeanColumn, "WritePairClassColumns", "mean C-Br charge term -100 qi qj / r2"},
    {kCiPairTermMeanColumn, "WritePairClassColumns", "mean C-I charge term -100 qi qj / r2"},
    {kHydrogenMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the H atoms"},
    {kCarbonMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the C atoms"},
    {kNitrogenMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the N atoms"},
    {kOxygenMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the O atoms"},
    {kFluorineMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the F atoms"},
    {kChlorineMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the Cl atoms"},
    {kBromineMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the Br atoms"},
    {kIodineMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the I atoms"},
    {kSulfurMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the S atoms"},
    {kPhosphorusMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the P atoms"},
    {kArsenicMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the As atoms"},
    {kBoronMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the B atoms"},
    {kSiliconMeanFreeValenceColumn, "ComputeFreeValenceStatistics",
     "mean free valence of the Si atoms"},
    {kCarbonMeanLumoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean LUMO frontier index s1 of the C atoms"},
    {kCarbonMeanHomoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean HOMO frontier index s2 of the C atoms"},
    {kCarbonMeanHomoLumoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean HOMO-LUMO frontier index s3 of the C atoms"},
    {kNitrogenMeanLumoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean LUMO frontier index s1 of the N atoms"},
    {kNitrogenMeanHomoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean HOMO frontier index s2 of the N atoms"},
    {kNitrogenMeanHomoLumoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean HOMO-LUMO frontier index s3 of the N atoms"},
    {kOxygenMeanLumoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean LUMO frontier index s1 of the O atoms"},
    {kOxygenMeanHomoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean HOMO frontier index s2 of the O atoms"},
    {kOxygenMeanHomoLumoIndexColumn, "ComputeCompositionDescriptors",
     "100 x mean HOMO-LUMO frontier index s3 of the O atoms"},
    {kMeanFragmentMassColumn, "ComputeFragmentColumns", "mean fragment mass (single precision)"},
    {kMeanDimensionColumn, "ComputePkaDimensionColumns",
     "mean of the three molecular dimensions (angstroms)"},
    {kCentroidDistanceSpreadColumn, "ComputeShapeChargeDescriptors",
     "standard deviation of the atom distances from the centroid"},
    {kExposedDistanceSpreadColumn, "ComputeShapeChargeDescriptors",
     "standard deviation of the exposed atoms' distances from their centroid"},
    {kCentroidDistanceVariationColumn, "ComputeShapeChargeDescriptors",
     "coefficient of variation of the centroid distances, percent"},
    {kExposedDistanceVariationColumn, "ComputeShapeChargeDescriptors",
     "coefficient of variation of the exposed atoms' centroid distances, percent"},
    {kFragmentMassEvennessColumn, "ComputeFragmentColumns",
     "mean fragment mass / (1 + standard deviation of the fragment masses)"},
    {kFragmentChargeEvennessColumn, "ComputeFragmentColumns",
     "total absolute charge / (1 + standard deviation of the fragment charge sums)"},
    {kDimensionSpreadColumn, "ComputePkaDimensionColumns",
     "spread of the molecular dimensions in percent of their mean"},
    {kInertiaAnisotropyColumn, "ComputeMomentsOfInertia",
     "inertia anisotropy sqrt(Imax^2 - Imin^2) / Imax"},
    {kBoxMeanEdgeRatioColumn, "ComputeBoxDescriptors",
     "box mean edge / (mean edge - geometric mean edge)"},
    {kEllipsoidMismatchColumn, "ComputeGridVolume",
     "1 - surface ratio x volume ratio to the ellipsoid"},
    {kBoxSphereRatioColumn, "ComputeGridVolume", "box volume x pi/6 / sphere volume"},
    {kAllPairMassTermColumn, "ComputeCompositionDescriptors",
     "sum of mi mj / r2 over all atom pairs"},
    {kBondedPairMassTermColumn, "ComputeCompositionDescriptors",
     "sum of mi mj / r2 over the geometrically bonded pairs"},
    {kAllPairChargeTermColumn, "ComputeCompositionDescriptors",
     "sum of abs(qi - qj) / r2 over all atom pairs"},
    {kBondedPairChargeTermColumn, "ComputeCompositionDescriptors",
     "sum of abs(qi - qj) / r2 over the geometrically bonded pairs"},
    {kRingSurplusShareColumn, "ComputeRingDescriptors",
     "ring surplus / (2^c - c - 1), c the cyclomatic number"},
    {kPositiveChargeWeightedSurfaceColumn, "ComputeAtomicSurfaces",
     "charge-weighted surface of the positive atoms"},
    {kNeutralChargeWeightedSurfaceColumn, "ComputeAtomicSurfaces",
     "charge-weighted surface of the near-neutral atoms"},
    {kNegativeChargeWeightedSurfaceColumn, "ComputeAtomicSurfaces",
     "charge-weighted surface of the negative atoms"},
    {kChargeWeightedSurfaceColumn, "ComputeAtomicSurfaces", "charge-weighted surface of all atoms"},
    {kChargeWeightedSurfaceDifferenceColumn, "ComputeAtomicSurfaces",
     "positive minus negative charge-weighted surface"},
    {kDonorHBondSumColumn, "ComputeWaterProbeDescriptors",
     "hydrogen-bond sum, donor H to acceptors (W1)"},
    {kDonorWaterHBondSumColumn, "ComputeWaterProbeDescriptors",
     "hydrogen-bond sum, donor H to acceptors, with the water (W2)"},
    {kAllHydrogenHBondSumColumn, "ComputeWaterProbeDescriptors",
     "hydrogen-bond sum, every H to acceptors (W3)"},
    {kAllHydrogenWaterHBondSumColumn, "ComputeWaterProbeDescriptors",
     "hydrogen-bond sum, every H to acceptors, with the water (W4)"},
    {kHeteroHydrogenChargeColumn, "ComputeElementChargeStatistics",
     "most negative heteroatom charge + 2 x largest H charge"},
    {kCosmoShapeColumn, "ComputeBoxDescriptors",
     "COSMO area / COSMO volume x geometric mean box edge"},
    {kOneMinusHomoEnergyColumn, "ReadOrbitalEnergies", "1 - E(HOMO)"},
    {kLumoEnergyPlus10Column, "ReadOrbitalEnergies", "E(LUMO) + 10"},
    {kLumoPlus1EnergyColumn, "ReadOrbitalEnergies", "E(LUMO + 1)"},
    {kHomoMinus1EnergyColumn, "ReadOrbitalEnergies", "E(HOMO - 1)"},
    {kHomoLumoGapColumn, "ReadOrbitalEnergies", "E(LUMO) - E(HOMO) + 0.0001"},
    {kHomoMinus1LumoGapColumn, "ReadOrbitalEnergies", "E(LUMO) - E(HOMO - 1) + 0.0001"},
    {kHomoLumoPlus1GapColumn, "ReadOrbitalEnergies", "E(LUMO + 1) - E(HOMO) + 0.0001"},
    {kHomoMinus1LumoPlus1GapColumn, "ReadOrbitalEnergies", "E(LUMO + 1) - E(HOMO - 1) + 0.0001"},
    {kInverseHomoLumoGapColumn, "ReadOrbitalEnergies", "1 / the HOMO-LUMO gap"},
    {kInverseHomoMinus1LumoGapColumn, "ReadOrbitalEnergies", "1 / the (HOMO - 1)-LUMO gap"},
    {kInverseHomoLumoPlus1GapColumn, "ReadOrbitalEnergies", "1 / the HOMO-(LUMO + 1) gap"},
    {kInverseHomoMinus1LumoPlus1GapColumn, "ReadOrbitalEnergies",
     "1 / the (HOMO - 1)-(LUMO + 1) gap"},
    {kWienerBondIndexRatioColumn, "WriteBondCountColumns",
     "Wiener index per heavy atom / heavy-atom bond index sum"},
    {kInverseWienerBondIndexRatioColumn, "WriteBondCountColumns",
     "1 / the Wiener bond-index ratio"},
    {kAromaticWienerBondIndexRatioColumn, "WriteBondCountColumns",
     "Wiener bond-index ratio / (aromatic bonds per heavy-atom bond + 1)"},
    {kInverseAromaticWienerBondIndexRatioColumn, "WriteBondCountColumns",
     "1 / the aromatic Wiener bond-index ratio"},
    {kWeakSingleBondShareColumn, "WriteBondCountColumns",
     "share of weak single bonds in the bonds"},
    {kSingleBondShareColumn, "WriteBondCountColumns", "share of single bonds in the bonds"},
    {kAromaticBondShareColumn, "WriteBondCountColumns",
     "share of aromatic bonds in the bonds (single precision)"},
    {kDoubleBondShareColumn, "WriteBondCountColumns", "share of double bonds in the bonds"},
    {kTripleBondShareColumn, "WriteBondCountColumns", "share of triple bonds in the bonds"},
    {kOhBondShareColumn, "WriteBondCountColumns", "share of O-H bonds in the bonds"},
    {kNhBondShareColumn, "WriteBondCountColumns", "share of N-H bonds in the bonds"},
    {kShBondShareColumn, "WriteBondCountColumns", "share of S-H bonds in the bonds"},
    {kSingleCoBondShareColumn, "WriteBondCountColumns", "share of single C-O bonds in the bonds"},
    {kSingleCnBondShareColumn, "WriteBondCountColumns", "share of single C-N bonds in the bonds"},
    {kSingleNoBondShareColumn, "WriteBondCountColumns", "share of single N-O bonds in the bonds"},
    {kAromaticCcBondShareColumn, "WriteBondCountColumns",
     "share of aromatic C-C bonds in the bonds"},
    {kAromaticCoBondShareColumn, "WriteBondCountColumns",
     "share of aromatic C-O bonds in the bonds"},
    {kAromaticCnBondShareColumn, "WriteBondCountColumns",
     "share of aromatic C-N bonds in the bonds"},
    {kAromaticNoBondShareColumn, "WriteBondCountColumns",
     "share of aromatic N-O bonds in the bonds"},
    {kDoubleCcBondShareColumn, "WriteBondCountColumns", "share of double C-C bonds in the bonds"},
    {kDoubleCoBondShareColumn, "WriteBondCountColumns", "share of double C-O bonds in the bonds"},
    {kDoubleCnBondShareColumn, "WriteBondCountColumns", "share of double C-N bonds in the bonds"},
    {kDoubleNoBondShareColumn, "WriteBondCountColumns", "share of double N-O bonds in the bonds"},
    {kTripleCcBondShareColumn, "WriteBondCountColumns", "share of triple C-C bonds in the bonds"},
    {kTripleCnBondShareColumn, "WriteBondCountColumns", "share of triple C-N bonds in the bonds"},
    {kCyclomaticPercentColumn, "ComputeRingDescriptors", "100 x cyclomatic number / heavy atoms"},
    {kAromaticBondsPerHeavyBondColumn, "WriteBondCountColumns",
     "aromatic bonds / heavy-atom bonds"},
    {kDensityColumn, "ComputeGridVolume", "molar mass / grid volume"},
    {kVolumePerMassColumn, "ComputeGridVolume", "grid volume / molar mass"},
    {kVolumePerAtomColumn, "ComputeGridVolume", "grid volume per atom"},
    {kSurfacePerMassColumn, "ComputeAtomicSurfaces", "exposed surface / molar mass"},
    {kSurfacePerAtomColumn, "ComputeAtomicSurfaces", "exposed surface per atom"},
    {kVolumePerSurfaceColumn, "ComputeGridVolume", "grid volume / exposed surface"},
    {kVolumePerOneMinusHomoColumn, "ComputeGridVolume", "grid volume / (1 - E(HOMO))"},
    {kVolumePerHomoLumoGapColumn, "ComputeGridVolume", "grid volume / HOMO-LUMO gap"},
    {kGyrationXPerMassColumn, "ComputeMomentsOfInertia",
     "radius of gyration about x per unit mass"},
    {kGyrationYPerMassColumn, "ComputeMomentsOfInertia",
     "radius of gyration about y per unit mass"},
    {kGyrationZPerMassColumn, "ComputeMomentsOfInertia",
     "radius of gyration about z per unit mass"},
    {kGyrationXPerSurfaceColumn, "ComputeMomentsOfInertia",
     "radius of gyration about x per unit surface"},
    {kGyrationYPerSurfaceColumn, "ComputeMomentsOfInertia",
     "radius of gyration about y per unit surface"},
    {kGyrationZPerSurfaceColumn, "ComputeMomentsOfInertia",
     "radius of gyration about z per unit surface"},
    {kRandicIndexColumn, "ComputeTopologicalIndices", "Randic connectivity index"},
    {kRandicPerHeavyAtomColumn, "ComputeTopologicalIndices", "Randic index per heavy atom"},
    {kBalabanIndexColumn, "WriteBondCountColumns", "Balaban-type index J"},
    {kBalabanPerHeavyAtomColumn, "WriteBondCountColumns", "Balaban-type index J per heavy atom"},
    {kTwiceDistanceTwoPairsColumn, "ComputeTopologicalIndices",
     "twice the number of heavy-atom pairs at topological distance 2"},
    {kTwiceDistanceTwoPairsPerHeavyAtomColumn, "ComputeTopologicalIndices",
     "twice the distance-2 pairs per heavy atom"},
    {kZagrebIndexColumn, "ComputeTopologicalIndices", "second Zagreb index"},
    {kZagrebPerHeavyAtomColumn, "ComputeTopologicalIndices", "second Zagreb index per heavy atom"},
    {kDistanceTwoConnectivityColumn, "ComputeTopologicalIndices", "distance-2 connectivity sum"},
    {kDistanceTwoConnectivityPerHeavyAtomColumn, "ComputeTopologicalIndices",
     "distance-2 connectivity per heavy atom"},
    {kWienerIndexColumn, "ComputeTopologicalIndices", "Wiener index"},
    {kWienerPerHeavyAtomColumn, "ComputeTopologicalIndices", "Wiener index per heavy atom"},
    {kHararyIndexColumn, "ComputeTopologicalIndices", "Harary index"},
    {kHararyPerHeavyAtomColumn, "ComputeTopologicalIndices", "Harary index per heavy atom"},
    {kReciprocalDistanceConnectivityColumn, "ComputeTopologicalIndices",
     "reciprocal-distance connectivity sum"},
    {kReciprocalDistanceConnectivityPerHeavyAtomColumn, "ComputeTopologicalIndices",
     "reciprocal-distance connectivity per heavy atom"},
    {kHyperWienerIndexColumn, "ComputeTopologicalIndices", "hyper-Wiener index"},
    {kHyperWienerPerHeavyAtomColumn, "ComputeTopologicalIndices",
     "hyper-Wiener index per heavy atom"},
    {kMeanAbsoluteChargeColumn, "ComputeElementChargeStatistics", "mean absolute net charge"},
    {kAbsoluteChargeTimesSurfaceColumn, "ComputeAtomicSurfaces",
     "sum of the absolute charges x exposed surface / 1000"},
    {kAbsoluteChargePerSurfaceColumn, "ComputeAtomicSurfaces",
     "sum of the absolute charges / exposed surface"},
    {kDipolePerVolumeColumn, "ComputeGridVolume", "total dipole / grid volume"},
    {kDipoleXPerVolumeColumn, "ComputeGridVolume", "dipole x / grid volume"},
    {kDipoleYPerVolumeColumn, "ComputeGridVolume", "dipole y / grid volume"},
    {kDipoleZPerVolumeColumn, "ComputeGridVolume", "dipole z / grid volume"},
    {kSquaredDipolePerVolumeColumn, "ComputeGridVolume", "squared total dipole / grid volume"},
    {kSquaredDipoleXPerVolumeColumn, "ComputeGridVolume", "squared dipole x / grid volume"},
    {kSquaredDipoleYPerVolumeColumn, "ComputeGridVolume", "squared dipole y / grid volume"},
    {kSquaredDipoleZPerVolumeColumn, "ComputeGridVolume", "squared dipole z / grid volume"},
    {kSurfaceDifferenceShareColumn, "ComputeAtomicSurfaces",
     "positive minus negative surface / exposed surface"},
    {kPositiveSurfaceShareColumn, "ComputeAtomicSurfaces", "positive surface / exposed surface"},
    {kNeutralSurfaceShareColumn, "ComputeAtomicSurfaces", "near-neutral surface / exposed surface"},
    {kNegativeSurfaceShareColumn, "ComputeAtomicSurfaces", "negative surface / exposed surface"},
    {kChargeSpreadColumn, "ComputeElementChargeStatistics",
     "1000 x sd(positive charges) x sd(negative charges) / sd(all charges)"},
    {kPositiveChargeWeightedShareColumn, "ComputeAtomicSurfaces",
     "positive charge-weighted surface / charge-weighted surface"},
    {kNegativeChargeWeightedShareColumn, "ComputeAtomicSurfaces",
     "negative charge-weighted surface / charge-weighted surface"},
    {kChargeWeightedSurfaceShareColumn, "ComputeAtomicSurfaces",
     "charge-weighted surface / exposed surface"},
    {kNeutralChargeWeightedShareColumn, "ComputeAtomicSurfaces",
     "near-neutral charge-weighted surface / charge-weighted surface"},
    {kChargeWeightedDifferenceShareColumn, "ComputeAtomicSurfaces",
     "charge-weighted surface difference / charge-weighted surface"},
    {kAbsoluteChargeTimesMeanBondIndexColumn, "WriteBondCountColumns",
     "sum of the absolute charges x mean bond index"},
    {kNormalisedRadiusEntropyColumn, "ComputeCompositionDescriptors",
     "radius-class entropy / ln(number of atoms)"},
    {kHeatPerMassColumn, "ComputeCompositionDescriptors", "heat of formation / molar mass"},
    {kHeatPerAtomColumn, "ComputeCompositionDescriptors", "heat of formation per atom"},
    {kHeatPerBondColumn, "WriteBondCountColumns", "heat of formation per bond"},
    {kTotalEnergyPerBondColumn, "WriteBondCountColumns", "total energy per bond"},
    {kElectronicEnergyPerBondColumn, "WriteBondCountColumns", "electronic energy per bond"},
    {kCoreCoreRepulsionPerBondColumn, "WriteBondCountColumns", "core-core repulsion per bond"},
    {kDonorHBondPerAtomColumn, "ComputeWaterProbeDescriptors", "100 x W1 / number of atoms"},
    {kDonorHBondPerMassColumn, "ComputeWaterProbeDescriptors", "100 x W1 / molar mass"},
    {kDonorHBondPerVolumeColumn, "ComputeWaterProbeDescriptors", "100 x W1 / grid volume"},
    {kDonorHBondPerSurfaceColumn, "ComputeWaterProbeDescriptors", "100 x W1 / exposed surface"},
    {kDonorHBondTimesAtomsColumn, "ComputeWaterProbeDescriptors", "W1 x number of atoms / 100"},
    {kDonorHBondTimesMassColumn, "ComputeWaterProbeDescriptors", "W1 x molar mass / 100"},
    {kDonorHBondTimesVolumeColumn, "ComputeWaterProbeDescriptors", "W1 x grid volume / 100"},
    {kDonorHBondTimesSurfaceColumn, "ComputeWaterProbeDescriptors", "W1 x exposed surface / 100"},
    {kDonorWaterHBondPerAtomColumn, "ComputeWaterProbeDescriptors", "100 x W2 / number of atoms"},
    {kDonorWaterHBondPerMassColumn, "ComputeWaterProbeDescriptors", "100 x W2 / molar mass"},
    {kDonorWaterHBondPerVolumeColumn, "ComputeWaterProbeDescriptors", "100 x W2 / grid volume"},
    {kDonorWaterHBondPerSurfaceColumn, "ComputeWaterProbeDescriptors",
     "100 x W2 / exposed surface"},
    {kCyclesPerRingColumn, "ComputeRingDescriptors", "cyclomatic number / rings found"},
    {kFormulaEntropyColumn, "CountFormulaElements",
     "composition entropy of the empirical formula (bits)"},
    {kRadiusEntropyColumn, "ComputeCompositionDescriptors", "radius-class entropy"},
    {kChargeClassEntropyColumn, "ComputeShapeChargeDescriptors",
     "charge-class entropy of the exposed atoms (bits)"},
    {kBondIndexEntropyColumn, "CountAtomAndBondTypes",
     "bond-index class entropy of the heavy-atom pairs (bits)"},
    {kDistanceEntropyColumn, "ComputeTopologicalIndices", "topological distance entropy"},
    {kDistanceSumEntropyColumn, "ComputeTopologicalIndices", "topological distance-sum entropy"},
    {kOctanolLikenessColumn, "ComputeShapeChargeDescriptors",
     "octanol likeness of the exposed-charge histogram"},
    {kWaterLikenessColumn, "ComputeShapeChargeDescriptors",
     "water likeness of the exposed-charge histogram"},
    {kLikenessRatioColumn, "ComputeShapeChargeDescriptors", "octanol over water likeness"},
    {kShapeIndexColumn, "ReadMolecularDimensions",
     "rod-disc-sphere shape index from the dimension ratios"},
    {kDimensionRatio32Column, "ReadMolecularDimensions", "dimension ratio d3 / d2"},
    {kDimensionRatio31Column, "ReadMolecularDimensions", "dimension ratio d3 / d1"},
    {kDimensionRatio21Column, "ReadMolecularDimensions", "dimension ratio d2 / d1"},
    {kExposedDistanceSkewnessColumn, "ComputeShapeChargeDescriptors",
     "skewness of the exposed atoms' centroid distances"},
    {kEllipsoidShapeVariationColumn, "OrientMoleculeAndFitShape",
     "coefficient of variation of the ellipsoid shape values, percent"},
    {kExposedAtomCountColumn, "ComputeShapeChargeDescriptors", "number of exposed atoms"},
    {kExposedAbsoluteChargeSumColumn, "ComputeShapeChargeDescriptors",
     "sum of the absolute exposed-atom charges"},
    {kExposedAbsoluteChargeMeanColumn, "ComputeShapeChargeDescriptors",
     "mean absolute exposed-atom charge"},
    {kScaledExposedAbsoluteChargeMeanColumn, "ComputeShapeChargeDescriptors",
     "mean absolute exposed charge scaled by the COSMO volume"},
    {kExposedPositiveChargeSumColumn, "ComputeShapeChargeDescriptors",
     "sum of the non-negative exposed charges"},
    {kExposedPositiveChargeMeanColumn, "ComputeShapeChargeDescriptors",
     "mean non-negative exposed charge"},
    {kExposedPositiveChargeMaxColumn, "ComputeShapeChargeDescriptors",
     "largest non-negative exposed charge"},
    {kExposedNegativeChargeSumColumn, "ComputeShapeChargeDescriptors",
     "sum of the negative exposed charges"},
    {kExposedNegativeChargeMeanColumn, "ComputeShapeChargeDescriptors",
     "mean negative exposed charge"},
    {kExposedNegativeChargeMaxColumn, "ComputeShapeChargeDescriptors",
     "largest absolute negative exposed charge"},
    {kExposedChargeSpanColumn, "ComputeShapeChargeDescriptors",
     "non-negative minus negative exposed charge sum"},
    {kExposedWeakChargeShareColumn, "ComputeShapeChargeDescriptors",
     "share of exposed atoms with absolute charge below 0.18"},
    {kMeanEllipsoidShapeColumn, "OrientMoleculeAndFitShape",
     "mean ellipsoid shape value of the surface atoms"},
    {kRelativeCentroidDistanceColumn, "ComputeShapeChargeDescriptors",
     "largest centroid distance / first dimension"},
    {kFragmentTypeEntropyColumn, "ComputeFragmentEntropy", "fragment-type entropy of all types"},
    {kStrongChargeSurfaceColumn, "ComputeAtomicSurfaces",
     "surface of the strongly charged atoms (abs q above 0.18)"},
    {kStrongChargeSurfacePercentColumn, "ComputeAtomicSurfaces",
     "strongly charged surface in percent of the exposed surface"},
    {kMassShareEntropyColumn, "ComputeCompositionDescriptors",
     "composition entropy of the element mass shares"},
    {kCommonFragmentTypeEntropyColumn, "ComputeFragmentEntropy",
     "fragment-type entropy of the types above 1 percent"},
    {kExposedCountTermColumn, "ComputeShapeChargeDescriptors",
     "exposed-count term 1 + 2 / exposed atoms"},
    {kEccentricitySpreadColumn, "ComputeShapeChargeDescriptors",
     "coefficient of variation of the heavy-atom eccentricity ratios"},
    {kBoxFaceSpreadColumn, "ComputeShapeChargeDescriptors",
     "spread of the exposed atoms' distances to the nearest box face"},
}};

// Entry k holds column k + 1: the table lists every column 1..470 once, in
// order.  scripts/check_columns adds what a compiler cannot see: no number
// has two constants, every constant has its entry, and no source names a
// column by its number.
constexpr bool DescriptorColumnsInOrder() {
    for (std::size_t k = 0; k < kDescriptorColumns.size(); ++k)
        if (kDescriptorColumns[k].column != kFirstWmDescriptorColumn + static_cast<long>(k))
            return false;
    return true;
}
static_assert(DescriptorColumnsInOrder());

// The entry of a whole-molecule column; nullptr outside 1..470.
const DescriptorColumn* DescriptorColumnEntry(long column);
// The procedure that writes the column; empty outside 1..470.
std::string_view DescriptorColumnWriter(long column);

}  // namespace talmiro
