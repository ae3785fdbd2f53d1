#pragma once

#include <string_view>

namespace talmiro {

// Where the second pass finds the records it reads, counted from the section
// records the first pass notes (RecPka, RecNet, ...).  Each block below is a
// section of a real output as the item reader gives it (leading blanks
// skipped), with the records that an offset counts marked on the right.
// The net-charge and coordinate records are counted in common/mopac_records.h.

// The pKa block, optional:
//   Atom      pKa       Atom      pKa          <- RecPka
//   14      8.554       13      8.628          <- RecPka + 1, the first pKa
//   13      8.628       14      8.554          <- RecGradientNorm - 3, the second
//   (blank)
//   (blank)
//   GRADIENT NORM           =          0.86457 <- RecGradientNorm
inline constexpr long kFirstPkaRowOffset = 1;
inline constexpr long kLastPkaRowBeforeGradientNorm = 3;

// The molecular dimensions:
//   MOLECULAR DIMENSIONS (Angstroms)           <- RecMolecularDimensions
//   (blank)
//   Atom       Atom       Distance
//   H    12    H     5     4.75408             <- + 3, the first of three
//   H    11    H     9     3.03304
//   H     8    H     7     2.77536             <- + 5, the last
inline constexpr long kFirstDimensionRowOffset = 3;
inline constexpr long kDimensionRows = 3;

// An eigenvector block, HOMO - 8's or HOMO's, and after HOMO's the net-charge
// title:
//   Root No.      13        14        15  ...  <- RecEigenHomoMinus8, RecEigenHomo
//   (blank)
//   13        14        15  ...
//   (blank)
//   -10.446     2.714     3.869  ...           <- + 4, the eigenvalues
//   (blank)
//   S   C    1   -0.0127    0.0977  ...        <- + 6, the first eigenvector row
//   ...
//   S   H   12    0.0084    0.2905  ...        <- RecNet - 3, HOMO's last row
//   (blank)
//   (blank)
//   NET ATOMIC CHARGES AND DIPOLE CONTRIBUTIONS  <- RecNet
inline constexpr long kEigenvalueRowOffset = 4;
inline constexpr long kFirstEigenvectorRowOffset = 6;
inline constexpr long kLastEigenvectorRowBeforeNet = 3;

// The dipole table after the net charges:
//   DIPOLE           X         Y         Z       TOTAL
//   POINT-CHG.    -1.829    -0.576     0.980     2.153
//   HYBRID         0.241    -0.179     0.318     0.437  <- RecHybrid
//   SUM           -1.588    -0.756     1.298     2.186  <- + 1
inline constexpr long kDipoleSumRowOffset = 1;

// The bonding contributions and the bond orders:
//   BONDING CONTRIBUTION OF EACH M.O.          <- RecBondingContr
//   (blank)
//   1.4027  1.7562  1.8082  ...                <- + 2, the first contribution record
//   ...
//   -1.9768 -1.9568 -1.9563 -1.9279            <- RecBondOrders - 5 (RecBondOrdersMinus5)
//   (blank)   four times
//   BOND ORDERS AND VALENCIES                  <- RecBondOrders
//   (blank)
//   C   1     C   2     C   3  ...             <- + 2, the first header
//   -----------------------------------------
//   C     1    3.9303
//   ...
//   H    12    0.0099    0.9078                <- RecCpuTime - 3, the last row
//   (blank)
//   (blank)
//   TOTAL CPU TIME:             0.04 SECONDS   <- RecCpuTime
//   (blank)
//   == MOPAC DONE ==                           <- RecCpuTime + 2
inline constexpr long kFirstBondingContributionOffset = 2;
inline constexpr long kLastBondingContributionBeforeBondOrders = 5;
inline constexpr long kFirstBondOrderRecordOffset = 2;
inline constexpr long kLastBondOrderRecordBeforeCpuTime = 3;
inline constexpr long kBondCountRecordOffset = 2;

// The optimisation records that hold heats of formation, wherever they stand:
//   CYCLE:     1 TIME:   0.000 TIME LEFT:  2.00D  GRAD.:    28.102 HEAT: -60.84178
//   FINAL HEAT OF FORMATION =        -62.01478 KCAL/MOL =    -259.46984 KJ/MOL
inline constexpr std::string_view kCycleKeyword = "CYCLE";
inline constexpr std::string_view kFinalHeatKeyword = "FINAL HEAT";

}  // namespace talmiro
