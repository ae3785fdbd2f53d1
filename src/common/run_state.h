#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/cell.h"
#include "common/molecule_model.h"
#include "common/progress_surface.h"
#include "common/table.h"

namespace talmiro {

// Fixed rows and columns of DescriptorTable, known to every subsystem.
inline constexpr long kColumnNameRow = 0;
inline constexpr long kRSquaredRow = 3001;
inline constexpr long kDescriptorTableLastRow = 3002;
inline constexpr long kMoleculeNameColumn = 0;
inline constexpr long kLastWmDescriptorColumn = 470;
inline constexpr long kFirstUnusedColumn = 471;
inline constexpr long kLastUnusedColumn = 474;
inline constexpr long kFirstGridColumn = 475;
inline constexpr long kLastGridColumn = 1099;
inline constexpr long kPropertyColumn = 1100;
// TableLines holds the header and at most this many molecule lines.
inline constexpr long kMaxMoleculeLines = 3000;
inline constexpr long kMaxWrongMopacNames = 50;

inline constexpr std::array<double, 3> kWaterReferenceCharges = {-0.6188, 0.3094, 0.3094};
inline constexpr std::array<double, 19> kOctanolReferenceCharges = {
    -0.5611, 0.3031, 0.1444, 0.1469, 0.1469, 0.1259, 0.1259, 0.1329, 0.1329, 0.1314,
    0.1314,  0.1342, 0.1342, 0.132,  0.132,  0.155,  0.1551, 0.1079, 0.1079};

// PairClassDistanceTable: ten atom classes; the unordered class pair (a, b),
// a <= b, is number J, and columns 5J-4 .. 5J hold the count, sum, mean,
// minimum and maximum of its distances.
inline constexpr std::array<const char*, 10> kAtomGroupLabels = {"C", "X",  "O",  "N",  "S",
                                                                 "P", "OH", "NH", "SH", "PH"};
inline constexpr std::array<const char*, 5> kPairClassStatisticNames = {"num", "sum", "ave", "min",
                                                                        "max"};
inline constexpr int kPairClassCount = 55;
inline constexpr long kPairClassLastColumn = 275;
constexpr int PairClassNumber(int a, int b) {
    return 45 - (10 - a) * (11 - a) / 2 + b;
}

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The module-wide run variables, owned by the application shell.
struct ModuleState {
    std::string TableFileName;
    Table1<Cell> TableLines{"TableLines", kMaxMoleculeLines};
    long TableLineCount = 0;
    Table2<Cell> TableTokens{"TableTokens", kMaxMoleculeLines, 2};
    long CalibrationCount = 0;  // N
    long PredictionCount = 0;   // M
    std::string CurrentMoleculeName;
    std::string CurrentFileName;

    int MaxSignificantFragments = 0;
    double MinRSquared = 0.0;
    double ProbeSearchThreshold = 0.0;
    double ProbeDistanceMin = 0.0;
    double ProbeDistanceMax = 0.0;

    int OptWmParabolics = 0;
    int OptWmSumsProducts = 0;
    int Opt3D = 0;
    int Opt3DSumsProducts = 0;
    int Opt3DParabolics = 0;

    int OverlappedAtomCount = 0;
    long LastDescriptorColumn = 0;
    int WrongMopacCount = 0;

    double GridXMax = 0.0, GridXMin = 0.0, GridYMax = 0.0, GridYMin = 0.0, GridZMax = 0.0;
    float GridZMin = 0.0f;

    double BondIndexLimit1 = 0.0;
    double BondIndexLimit2 = 0.0;
    float BondIndexLimit3 = 0.0f;

    Cell ProbeAtomDistance;  // stays Empty when no distance is tried

    // Input and results of ComputeCorrelation: x in column 1, y in column 2,
    // rows 1..N.  Plain doubles (Empty reads as 0), since the routine runs
    // hundreds of thousands of times per run.
    Table2<double> PairTable{"PairTable", kMaxMoleculeLines, 2};
    double CorrelationR = 0.0;
    double CorrelationR2 = 0.0;
    double CorrelationSee = 0.0;

    Table2<Cell> DescriptorTable{"DescriptorTable", kDescriptorTableLastRow, kPropertyColumn};

    long SignificantDescriptorCount = 0;
    long FragmentCount = 0;
    long QscPredictorCount = 0;
    long FragmentColumnCount = 0;
    double PropertyMean = 0.0;
    double FisherF = 0.0;
    Table2<Cell> ClassTable{"ClassTable"};
};

// The values the computation window keeps for the shell, with the model of
// the molecule being read.
struct ComputationWindowState : OutputRecords {
    MoleculeModel Molecule;
    long MoleculeIndex = 0;
    int StopFlag = 0;  // Empty at start reads as 0: "not 1"
    std::string PilotMolecule;
    float MinFragmentEntropy = 0.0f;
    int NonParameterizedWarningCount = 0;
    Table1<Cell> WrongMopacNames{"WrongMopacNames", kMaxWrongMopacNames};
    Table1<std::string> AtomGroupLabels{"AtomGroupLabels", 10};
    Table2<Cell> ReferenceMatch{"ReferenceMatch", 2, 20};
};

// The run-wide work tables, dimensioned once per run before the first
// molecule; row r of each belongs to the molecule in row r of DescriptorTable.
struct WorkTables {
    Table2<Cell> FragmentCounts{"FragmentCounts"};
    Table2<Cell> FragmentPercents{"FragmentPercents"};
    Table2<Cell> TypeCounts{"TypeCounts"};
    Table2<Cell> QscTable{"QscTable"};
    Table1<std::int16_t> TypeUsed{"TypeUsed"};
    Table2<float> ShapeMomentTable{"ShapeMomentTable"};
    Table2<Cell> ParabolaData{"ParabolaData"};
    Table2<Cell> ChargeSetTable{"ChargeSetTable"};
    Table2<Cell> PairClassDistanceTable{"PairClassDistanceTable"};
    Table2<Cell> FormulaElementCounts{"FormulaElementCounts"};
    Table2<Cell> ChargeClassCounts{"ChargeClassCounts"};
    Table2<Cell> BondIndexClassCounts{"BondIndexClassCounts"};
    // Scratch of the sums and products and of the molar-refractivity table:
    // rows 0..N+M+1 by columns 0..1000, dimensioned by its first user.
    Table2<Cell> CombinedTable{"CombinedTable"};
};

// Everything one run shares, handed to every procedure as one reference.
// The three stores stay separate types, as the program splits them; the
// environment (working directory, clock, progress window) comes last.
struct Run : ModuleState, ComputationWindowState, WorkTables {
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Every file is opened by bare name in this directory.
    std::filesystem::path Directory = ".";
    std::function<LocalDateTime()> Clock;  // empty: the system's local time
    ProgressSurface* Progress = &nullProgress;

    std::filesystem::path PathOf(const std::string& bareName) const { return Directory / bareName; }
    LocalDateTime Now() const;
    // Hands control to the event loop once.
    void DoEvents() { Progress->DoEvents(); }

private:
    NullProgress nullProgress;
};

// The first 5 characters of TableFileName, or the whole name when shorter.
std::string TablePrefix(const Run& run);

}  // namespace talmiro
