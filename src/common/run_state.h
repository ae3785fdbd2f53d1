#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/cell.h"
#include "common/descriptor_cell_table.h"
#include "common/descriptor_columns.h"
#include "common/molecule_model.h"
#include "common/progress_surface.h"
#include "common/step_observer.h"
#include "common/table.h"
#include "disk/appended_file.h"
#include "disk/file_saver.h"
#include "disk/monotonic_clock.h"
#include "disk/regular_file.h"
#include "disk/run_inputs.h"

namespace talmiro {

// The 3-D grid passes' reading of each molecule's output, kept for the whole
// 3-D stage; its layout belongs to the shape subsystem.
struct GridMoleculeCache;

// Fixed rows of DescriptorTable, known to every subsystem; its columns are
// those of common/descriptor_columns.h.
inline constexpr long kColumnNameRow = 0;
inline constexpr long kRSquaredRow = 3001;
inline constexpr long kDescriptorTableLastRow = 3002;
// TableLines holds the header and at most this many molecule lines.
inline constexpr long kMaxMoleculeLines = 3000;
inline constexpr long kMaxWrongMopacNames = 50;
// Row 0 of a derived descriptor table holds this over a column not (yet) used.
inline constexpr std::string_view kUnusedColumnMarker = "xxx";

// PairTable's columns: the descriptor (x) and the property (y).
inline constexpr long kPairX = 1;
inline constexpr long kPairY = 2;

// ChargeSetTable: the water set in one column, the octanol set in another,
// each a list that ends at its first 0 within rows 1..kChargeSetLastRow.
inline constexpr long kWaterChargeSetColumn = 1;
inline constexpr long kOctanolChargeSetColumn = 2;
inline constexpr long kChargeSetLastRow = 67;
inline constexpr long kChargeSetLastColumn = 4;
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

// The lines of the report blocks that could not be written, and of every
// block after the first of them, in run order.
// A run's report holds a few hundred lines; the first kMaxBytes of text are
// kept all the same, whatever a full disk does, and lines beyond them only
// counted.
struct UnwrittenReportLines {
    std::vector<std::string> lines;
    std::size_t bytes = 0;  // the text of `lines`
    long droppedLines = 0;  // beyond kMaxBytes: counted, not kept
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    bool Empty() const { return lines.empty() && droppedLines == 0; }
    long Count() const { return static_cast<long>(lines.size()) + droppedLines; }
};

// A report block held until the saves it tells of have ended
// (AppendToReportOnceSaved, report_file.h), and every block after it.
struct HeldReportBlock {
    std::vector<Ticket> awaited;
    // Makes the block's lines on the run's thread once the saves have
    // ended; it may note what they came to in the run.
    std::function<std::vector<std::string>()> lines;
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
    // Set by CountOverlappedAtoms: the 3-D grid stage runs, so the grid
    // columns are computed and saved.
    bool Run3DStage = false;
    int WrongMopacCount = 0;

    double GridXMax = 0.0, GridXMin = 0.0, GridYMax = 0.0, GridYMin = 0.0, GridZMax = 0.0;
    float GridZMin = 0.0f;
    // Edges of one cell of the probe grid (angstroms), set with the grid box
    // by the probe atom distance search.
    double GridCellSizeX = 0.0, GridCellSizeY = 0.0, GridCellSizeZ = 0.0;
    // 1 while the probe atom distance search runs its trials.
    int ProbeSearchActive = 0;

    Cell ProbeAtomDistance;  // stays Empty when no distance is tried

    // Input and results of ComputeCorrelation: x in column kPairX, y in
    // column kPairY, rows 1..N.  Plain doubles (Empty reads as 0), since the
    // routine runs hundreds of thousands of times per run.
    Table2<double> PairTable{"PairTable", kMaxMoleculeLines, kPairY};
    double CorrelationR = 0.0;
    double CorrelationR2 = 0.0;
    double CorrelationSee = 0.0;

    DescriptorCellTable DescriptorTable{"DescriptorTable", kDescriptorTableLastRow,
                                        kPropertyColumn};

    long SignificantDescriptorCount = 0;
    long FragmentCount = 0;
    long QscPredictorCount = 0;
    long FragmentColumnCount = 0;
    double PropertyMean = 0.0;
    // The F of the last model fit; 0 when that fit's F has no value.
    double FisherF = 0.0;
    // The 'frg' model: its predictor count, and whether this run saved its
    // descriptor table file (the closing notes name only files saved), set
    // as the file's held report block is written, as QscDesWritten is.
    long FrgPredictorCount = 0;
    bool FrgDesWritten = false;
    bool QscDesWritten = false;
    // The descriptor table files this run wrote that cut their cells to 10
    // characters, molecule names included, in the order written: the report
    // names them beside the molecules whose names a cut makes one.
    std::vector<std::string> CutNameFiles;
    // The work tables of the two linear models, rows 0..3002 by columns
    // 0..101 and rows 0..100 by columns 0..101, dimensioned by the model
    // that fits; every cell a number, so plain doubles.
    Table2<double> RegressionData{"RegressionData"};
    Table2<double> NormalMatrix{"NormalMatrix"};
    Table2<Cell> ClassTable{"ClassTable"};

    // The first failed write of the report in this run (its folder and the
    // reason), empty while every write succeeded; the results window says it.
    std::string ReportWriteFailure;
    // The lines of the first report block that could not be written and of
    // every block after it, which the report file therefore lacks; the
    // results window shows them.
    UnwrittenReportLines UnwrittenReport;
    // The blocks held behind a save not yet ended, in run order; written
    // in that order as the saves end (report_file.h).
    std::deque<HeldReportBlock> HeldReport;
    // While RunGuarded writes its internal-error block: a held block whose
    // save ended in a program fault not yet told is then left held, its
    // block written at the next writing, rather than inside the block that
    // tells of another.
    bool WritingInternalError = false;
    // The saves' program faults whose internal-error block is written: one
    // block for each, however many notes await the save.
    std::vector<std::exception_ptr> ToldSaveFaults;
    // The report file this run made (CreateReport), open for its blocks,
    // which go to this very file whatever its name holds by then, never
    // through a link or another file's second name put in its place.
    AppendedFile ReportFile;
    // The files this run reads (the QSPR table, "descript.txt", the MOPAC
    // outputs): no name the run writes is replaced or appended to while it
    // holds one of them.  Noted from the start of the run (StartRun).
    RunInputs Inputs;
};

// The size and content hash of a molecule's output as its first pass read
// it (common/output_identity.h keeps and compares them).
struct OutputIdentity {
    bool known = false;  // no first pass has read this row's output yet
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};

// The values the computation window keeps for the shell, with the model of
// the molecule being read and the values its first pass sets.
struct ComputationWindowState : OutputRecords {
    MoleculeModel Molecule;
    long MoleculeIndex = 0;
    int StopFlag = 0;  // Empty at start reads as 0: "not 1"
    // The bond-index limits of the molecule's method (AM1, PM3 or PM6),
    // cleared and then set by its first pass; the third in single
    // precision, as its comparisons expect.
    double BondIndexLimit1 = 0.0;
    double BondIndexLimit2 = 0.0;
    float BondIndexLimit3 = 0.0f;
    std::string PilotMolecule;
    float MinFragmentEntropy = 0.0f;
    int NonParameterizedWarningCount = 0;
    // A block could not be appended to the shape coordinate file: said once
    // in the report, no later block of the run is written, and the file is
    // not named as saved.
    bool ShapeFileWriteFailed = false;
    Table1<Cell> WrongMopacNames{"WrongMopacNames", kMaxWrongMopacNames};
    Table1<std::string> AtomGroupLabels{"AtomGroupLabels", 10};
    Table2<Cell> ReferenceMatch{"ReferenceMatch", 2, 20};

    // The parabola fit and the parabolic descriptors.
    long CandidateColumn = 0;
    Table2<Cell> ParabolaMatrix{"ParabolaMatrix", 20, 21};
    // Beside the coefficients, FitParabola leaves whether its x*x term was
    // dropped as linearly dependent on x (the fit is then a line or a
    // constant), and whether some result could not be computed (its cell
    // then keeps 0).
    bool ParabolaSquareDropped = false;
    bool ParabolaFitFailed = false;
    Table2<Cell> WmParabolicTable{"WmParabolicTable"};
    Table2<Cell> ThreeDParabolicTable{"ThreeDParabolicTable"};
    long ParabolicCount = 0;
    // Row f: x, y, z of reference point f, the pilot molecule's atom f as
    // read; set while the pilot is handled, then kept for the whole run.
    Table2<double> ReferenceCoordinates{"ReferenceCoordinates", 20, 3};
    // Filled by the first 3-D grid pass that reads a molecule's output.
    std::shared_ptr<GridMoleculeCache> GridMolecules;
    // Row r: the content of molecule r's output as its first pass read it,
    // which every later read of that output in the run must find again.
    Table1<OutputIdentity> FirstReadOutputs{"FirstReadOutputs", kMaxMoleculeLines};
};

// FormulaElementCounts columns 1..14: thirteen counted elements and the
// other atoms.
inline constexpr long kFormulaElementLastColumn = 14;
// The atom and bond type codes of TypeCounts, QscTable and TypeUsed: 1..112.
inline constexpr long kTypeCodeCount = 112;

// The run-wide work tables, dimensioned once per run before the first
// molecule (CombinedTable by its first user).  Row r (1..N+M) of each
// belongs to the molecule in row r of DescriptorTable, and FragmentPercents
// has rows below them (common/fragment_tables.h), but for three tables that
// are not by molecule: TypeUsed goes by type code, ChargeSetTable holds the
// reference charge sets, and CombinedTable is the scratch of the sums and
// products.  ParabolaData holds only the calibration molecules (rows 1..N)
// and, below them, the fit.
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
// Its three stores stay separate types: the run variables the shell sets and
// reads, the computation window's values with the molecule being read, and
// the work tables of the descriptors and models.  The environment (working
// directory, clocks, progress window) comes last.
struct Run : ModuleState, ComputationWindowState, WorkTables {
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Every file is opened by bare name in this directory.
    std::filesystem::path Directory = ".";
    std::function<LocalDateTime()> Clock;  // empty: the system's local time
    // What spaces the hand-overs that wait on time: the computation window's
    // repaints and the waits for the descriptor file threads.  Tests hand
    // in a clock they step.
    const MonotonicClock* Monotonic = &steadyClock;
    ProgressSurface* Progress = &nullProgress;
    // Tests and the benchmark only: sees every descriptor step of the
    // per-molecule procedure and every step of the pipeline.
    StepObserver* Observer = nullptr;
    // Tests and the benchmark only: FileRules::beforeFlush of every file of
    // the run, called with the path of the file or folder about to be
    // flushed.
    std::function<int(const std::filesystem::path&)> BeforeFlush;
    // Tests only: FileRules::beforeNameStep of every file of the run, called
    // before each step that gives a file a name only while nothing holds it.
    std::function<int(NameStep, const std::filesystem::path&)> BeforeNameStep;

    std::filesystem::path PathOf(const std::string& bareName) const { return Directory / bareName; }
    LocalDateTime Now() const;
    // Hands control to the event loop.  Inner loops hand over about 10^5
    // times per molecule and the window repaints every 30 ms at most, so
    // only the first and then every 256th hand-over reaches the window.
    void DoEvents() {
        if (eventHandOvers_++ % kEventHandOverInterval == 0) Progress->DoEvents();
    }
    // As many hand-overs at once as `count` calls of DoEvents with nothing
    // in between: the window gets control once if any of them would reach it.
    void DoEvents(std::uint64_t count) {
        if (count == 0) return;
        const std::uint64_t first = eventHandOvers_;
        eventHandOvers_ += count;
        const std::uint64_t reaching =
            (first + kEventHandOverInterval - 1) / kEventHandOverInterval;
        if (reaching * kEventHandOverInterval < eventHandOvers_) Progress->DoEvents();
    }
    std::uint64_t EventHandOvers() const { return eventHandOvers_; }
    // Gives the window control now, outside the count: for steps that work
    // through run-sized tables, files or outputs with no inner loop that
    // hands over, at points a few milliseconds of work apart at most.  The
    // window repaints at most every 30 ms whatever it is given, so these
    // points cost next to nothing.
    void HandOverToWindow() { Progress->DoEvents(); }
    // What the run's openings of files follow (disk/regular_file.h): a file
    // under a lease is waited for by the run's clock, the window getting
    // its events between the tries on this thread, and the run's inputs
    // are noted as they are read and never written.
    // The folders the saves of the run's files share are flushed once for
    // the names given together.
    FileRules Files() {
        return FileRules{Monotonic,
                         [this] { HandOverToWindow(); },
                         std::this_thread::get_id(),
                         &Inputs,
                         BeforeFlush,
                         &Saves.Folders(),
                         BeforeNameStep};
    }
    static constexpr std::uint64_t kEventHandOverInterval = 256;

private:
    SteadyClock steadyClock;
    NullProgress nullProgress;
    std::uint64_t eventHandOvers_ = 0;

public:
    // The saves of the run's files, on threads of their own
    // (disk/file_saver.h).  Declared last, so that its threads have ended
    // before anything of the run they use goes.
    FileSaver Saves;
};

// ChargeSetTable dimensioned and cleared, with the water and octanol
// reference charges in their columns.
void LoadReferenceChargeSets(Run& run);

// The first 5 characters of TableFileName, or the whole name when shorter.
std::string TablePrefix(const Run& run);

}  // namespace talmiro
