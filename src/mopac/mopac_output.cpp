#include "mopac/mopac_output.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/number_rules.h"
#include "common/output_identity.h"
#include "common/record_fields.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "mopac/formula_elements.h"
#include "mopac/output_faults.h"
#include "mopac/output_sections.h"

namespace talmiro {

namespace {

// How the method line of the layout read ends, whatever the method.
constexpr std::string_view kMethodLineEnd = "CALCULATION RESULTS";

// The methods read, each with its bond-index limits (the third single
// precision), by the start of record 15.
struct MethodRead {
    std::string_view name;
    double limit1, limit2;
    float limit3;
};
constexpr MethodRead kMethodsRead[] = {
    {"AM1", 1.017, 1.417, 1.817f}, {"PM3", 1.024, 1.424, 1.824f}, {"PM6", 1.0506, 1.4406, 1.8306f}};

const MethodRead* MethodOfRecord(std::string_view record) {
    for (const MethodRead& method : kMethodsRead)
        if (record.starts_with(method.name)) return &method;
    return nullptr;
}

// Fewer doubly occupied levels leave no room for the HOMO - 8 block.
constexpr double kMinFilledLevels = 9.0;

// Energies and COSMO values stand right-aligned in characters 28 to 42.
constexpr long kValueFirst = 28;
constexpr long kValueLast = 42;

// Section keywords, tested at the start of a record, capitals as written.
constexpr std::string_view kTotalEnergy = "TOTAL ENERGY";
constexpr std::string_view kElectronicEnergy = "ELECTRONIC ENERGY";
constexpr std::string_view kCoreCore = "CORE-CORE";
constexpr std::string_view kCosmoArea = "COSMO AREA";
constexpr std::string_view kCosmoVolume = "COSMO VOLUME";
constexpr std::string_view kFilledLevels = "NO. OF FILLED";
constexpr std::string_view kRootNo = "Root No";
constexpr std::string_view kPka = "Atom      pKa";
constexpr std::string_view kGradientNorm = "GRADIENT NORM";
constexpr std::string_view kMolecularDimensions = "MOLECULAR DIMENSIONS";
constexpr std::string_view kEmpiricalFormula = "Empirical Formula";
constexpr std::string_view kNet = kNetKeyword;
constexpr std::string_view kHybrid = kHybridKeyword;
constexpr std::string_view kBondingContr = "BONDING CONTR";
constexpr std::string_view kBondOrders = "BOND ORDERS";
constexpr std::string_view kCpuTime = "TOTAL CPU TIME";
constexpr std::string_view kEndMarker = kMopacDoneMarker;

// How the report names each section when it is missing or misplaced.
constexpr const char* kFilledName = "NO. OF FILLED LEVELS line";
constexpr const char* kHomoMinus8Name = "eigenvector block of root HOMO - 8";
constexpr const char* kHomoName = "eigenvector block of root HOMO";
constexpr const char* kDimensionsName = "MOLECULAR DIMENSIONS section";
constexpr const char* kFormulaName = "Empirical Formula line";
constexpr const char* kNetName = "NET ATOMIC CHARGES section";
constexpr const char* kHybridName = "HYBRID line in its dipole table";
constexpr const char* kBondingName = "BONDING CONTRIBUTION section";
constexpr const char* kBondOrdersName = "BOND ORDERS section";
constexpr const char* kCpuTimeName = "TOTAL CPU TIME line";

// Every run-stopping block of this pass begins by naming the molecule.
void StopWithBlock(Run& run, const std::vector<std::string>& lines) {
    // The run stops either way; a block the report cannot take is said in
    // the results window.
    static_cast<void>(AppendAttentionBlock(run, lines));
    run.StopFlag = 1;
}

void StopWithBlock(Run& run, const std::string& firstLine, const std::vector<std::string>& reasons,
                   const std::string& lastLine) {
    std::vector<std::string> lines{firstLine};
    lines.insert(lines.end(), reasons.begin(), reasons.end());
    lines.push_back(lastLine);
    StopWithBlock(run, lines);
}

void StopToRepeatAnalysis(Run& run, const std::vector<std::string>& reasons) {
    StopWithBlock(run, RegardingLine(run.CurrentMoleculeName), reasons,
                  "     You must repeat the MOPAC analysis for this molecule.");
}

void StopForMethod(Run& run) {
    StopToRepeatAnalysis(run, {"     This molecule is not analyzed by AM1 / PM3 / PM6 method."});
}

// Record 15 of the layout read is the method line, such as
//   PM6 CALCULATION RESULTS
// A method line of another method (MNDO, PM7) is an output of that layout
// computed with the wrong method; anything else there means the file is laid
// out otherwise (today's MOPAC puts its method line at record 10), and
// repeating the calculation would not help.
bool IsMethodLine(std::string_view record) {
    return record.find(kMethodLineEnd) != std::string_view::npos;
}

// `at`: where record 15 starts in the output's text or, when the output ends
// before it (`endsBefore`), where its end marker starts.
void StopForLayout(Run& run, std::string_view outputText, std::size_t at, bool endsBefore) {
    std::vector<std::string> lines{RegardingLine(run.CurrentMoleculeName)};
    for (std::vector<std::string> part :
         {LayoutFaultLines(run.CurrentFileName, outputText, at, endsBefore), LayoutAdviceLines()})
        lines.insert(lines.end(), part.begin(), part.end());
    StopWithBlock(run, lines);
}

void StopTooSmall(Run& run) {
    StopWithBlock(run, RegardingLine(run.CurrentMoleculeName),
                  {"     Too small molecule for TALMIRO program."},
                  "     You must remove this molecule out of database.");
}

void StopTooLarge(Run& run) {
    const std::vector<std::string> message = TooLargeMoleculeMessage(run.CurrentMoleculeName);
    StopWithBlock(run, message.front(), {message.begin() + 1, message.end() - 1}, message.back());
}

std::string NoSectionLine(const char* section) {
    return std::string("     The MOPAC output has no ") + section + ".";
}

// A molecule never inherits a section position or a value from the one
// read before it: a section its output lacks must show as missing.
void ResetFirstPassValues(Run& run) {
    run.StopFlag = 0;
    static_cast<OutputRecords&>(run) = OutputRecords{};
    run.FirstReadOutputs(run.MoleculeIndex) = OutputIdentity{};
    run.BondIndexLimit1 = 0.0;
    run.BondIndexLimit2 = 0.0;
    run.BondIndexLimit3 = 0.0f;

    // An optional record the output lacks leaves its column Empty.
    for (long column : {kAtomCountColumn, kCosmoAreaColumn, kCosmoVolumeColumn, kFilledLevelsColumn,
                        kTotalEnergyColumn, kElectronicEnergyColumn, kCoreCoreRepulsionColumn,
                        kFormulaEntropyColumn})
        ClearDescriptor(run, column);
}

// Record 15, after the banner:
//   PM6 CALCULATION RESULTS
// The third limit is single precision, as its comparisons expect.
bool PassesMethodCheck(Run& run, std::string_view record) {
    run.BondIndexLimit1 = 0.0;
    if (const MethodRead* method = MethodOfRecord(record)) {
        run.BondIndexLimit1 = method->limit1;
        run.BondIndexLimit2 = method->limit2;
        run.BondIndexLimit3 = method->limit3;
    }
    return run.BondIndexLimit1 != 0.0;
}

// An eigenvector block header:
//   Root No.       5         6         7         8         9        10        11        12
// The header that lists root HOMO - 8 (or, failing that, root HOMO) as a
// blank-delimited number is that block's; the earlier position wins, so a
// header listing both counts as the HOMO - 8 block.  A root that ends its
// record has no blank after it and is not found.
void SearchRootNumbers(Run& run, std::string_view record) {
    const std::string homoMinus8 = " " + FixedNumberText(run.FilledLevels - 8.0) + " ";
    const std::string homo = " " + FixedNumberText(run.FilledLevels) + " ";
    const std::size_t atMinus8 = record.find(homoMinus8);
    const std::size_t atHomo = record.find(homo);
    if (atMinus8 != std::string_view::npos &&
        (atHomo == std::string_view::npos || atMinus8 <= atHomo))
        run.RecEigenHomoMinus8 = run.RecordCounter;
    else if (atHomo != std::string_view::npos)
        run.RecEigenHomo = run.RecordCounter;
}

// Energies and COSMO values:
//   TOTAL ENERGY            =       -768.28589 EV
//   COSMO VOLUME            =         91.19 CUBIC ANGSTROMS
double ValueField(std::string_view record) {
    return RecordNumber(record, kValueFirst, kValueLast);
}

enum class RecordOutcome { Continue, EndMarker, Stopped };

// The keyword tests of one record, each independent of the others; a
// keyword met again overwrites what its earlier record set.
RecordOutcome TestKeywords(Run& run, std::string_view record, long& filledRecord) {
    const long r = run.RecordCounter;
    if (record.starts_with(kTotalEnergy)) {
        run.TotalEnergy = ValueField(record);
        SetDescriptor(run, kTotalEnergyColumn, run.TotalEnergy / 1000.0);
    }
    if (record.starts_with(kElectronicEnergy)) {
        run.ElectronicEnergy = ValueField(record);
        SetDescriptor(run, kElectronicEnergyColumn, run.ElectronicEnergy / 1000.0);
    }
    if (record.starts_with(kCoreCore)) {
        run.CoreCoreRepulsion = ValueField(record);
        SetDescriptor(run, kCoreCoreRepulsionColumn, run.CoreCoreRepulsion / 1000.0);
    }
    if (record.starts_with(kCosmoArea)) {
        run.CosmoArea = ValueField(record);
        SetDescriptor(run, kCosmoAreaColumn, run.CosmoArea);
    }
    if (record.starts_with(kCosmoVolume)) {
        run.CosmoVolume = SingleOf(ValueField(record));
        SetSingleDescriptor(run, kCosmoVolumeColumn, run.CosmoVolume);
    }
    // NO. OF FILLED LEVELS    =         13
    if (record.starts_with(kFilledLevels)) {
        run.FilledLevels = RecordNumber(record, 33, 42);
        filledRecord = r;
        SetDescriptor(run, kFilledLevelsColumn, run.FilledLevels);
        if (run.FilledLevels < kMinFilledLevels) {
            StopTooSmall(run);
            return RecordOutcome::Stopped;
        }
    }
    if (record.starts_with(kRootNo)) SearchRootNumbers(run, record);
    if (record.starts_with(kPka)) run.RecPka = r;
    if (record.starts_with(kGradientNorm)) run.RecGradientNorm = r;
    if (record.starts_with(kMolecularDimensions)) run.RecMolecularDimensions = r;
    if (record.starts_with(kEmpiricalFormula)) run.EmpiricalFormulaRecord = record;
    if (record.starts_with(kNet)) run.RecNet = r;
    if (record.starts_with(kHybrid)) run.RecHybrid = r;
    if (record.starts_with(kBondingContr)) run.RecBondingContr = r;
    if (record.starts_with(kBondOrders)) {
        run.RecBondOrders = r;
        run.RecBondOrdersMinus5 = r - kLastBondingContributionBeforeBondOrders;
    }
    if (record.starts_with(kCpuTime)) run.RecCpuTime = r;
    if (record.starts_with(kEndMarker)) {
        run.RecMopacDone = r;
        return RecordOutcome::EndMarker;
    }
    return RecordOutcome::Continue;
}

// What the second pass needs and cannot do without: every section it reads
// by position, and at least one atom between the net-charge title and the
// HYBRID line.
std::vector<std::string> MissingSections(const Run& run, long filledRecord) {
    std::vector<std::string> lines;
    auto need = [&lines](bool present, const char* section) {
        if (!present) lines.push_back(NoSectionLine(section));
    };
    need(filledRecord > 0, kFilledName);
    need(run.RecEigenHomoMinus8 > 0, kHomoMinus8Name);
    need(run.RecEigenHomo > 0, kHomoName);
    need(run.RecMolecularDimensions > 0, kDimensionsName);
    need(!run.EmpiricalFormulaRecord.empty(), kFormulaName);
    need(run.RecNet > 0, kNetName);
    need(run.RecHybrid > 0, kHybridName);
    need(run.RecBondingContr > 0, kBondingName);
    need(run.RecBondOrders > 0, kBondOrdersName);
    need(run.RecCpuTime > 0, kCpuTimeName);
    if (run.RecNet > 0 && run.RecHybrid > 0 && run.AtomCount <= 0)
        lines.push_back(
            "     The MOPAC output has no atom rows between its NET ATOMIC CHARGES title and its "
            "HYBRID line.");
    return lines;
}

// The second pass takes its values by record number, so a section out of
// its place would be read as another one: the orbital energies before the
// eigenvector rows that divide by them, every charge and coordinate before
// the bonding-contribution record, the bond orders before the CPU time.
std::vector<std::string> MisplacedSections(const Run& run, long filledRecord) {
    std::vector<std::string> lines;
    auto before = [&lines](long earlier, long later, const char* earlierName,
                           const char* laterName) {
        if (earlier >= later)
            lines.push_back(std::string("     The MOPAC output has its ") + laterName +
                            " before its " + earlierName + ".");
    };
    before(filledRecord, run.RecEigenHomoMinus8, kFilledName, kHomoMinus8Name);
    before(run.RecEigenHomoMinus8, run.RecEigenHomo, kHomoMinus8Name, kHomoName);
    before(run.RecEigenHomo, run.RecNet, kHomoName, kNetName);
    const long lastCoordinateRecord = run.RecHybrid + kCoordinateRecordOffset + run.AtomCount;
    if (lastCoordinateRecord >= run.RecBondingContr)
        lines.push_back(std::string("     The MOPAC output has its ") + kBondingName +
                        " before the end of its CARTESIAN COORDINATES.");
    before(run.RecBondingContr, run.RecBondOrders, kBondingName, kBondOrdersName);
    before(run.RecBondOrders, run.RecCpuTime, kBondOrdersName, kCpuTimeName);
    return lines;
}

}  // namespace

bool IsRecordOfAnotherLayout(std::string_view methodRecord) {
    return MethodOfRecord(methodRecord) == nullptr && !IsMethodLine(methodRecord);
}

void StopForUnopenedOutput(Run& run, const FileError& error) {
    FolderNames names(run.Directory);
    std::vector<std::string> lines{RegardingLine(run.CurrentMoleculeName)};
    const std::vector<std::string> reasons =
        UnopenedOutputLines(run.PathOf(run.CurrentFileName), error, names);
    lines.insert(lines.end(), reasons.begin(), reasons.end());
    StopWithBlock(run, lines);
}

void StopForOutputWithoutEndMarker(Run& run) {
    StopToRepeatAnalysis(run, {"     The MOPAC output ends without its == MOPAC DONE == line."});
}

long FirstAtomWithUnusableCoordinates(const Run& run,
                                      const std::vector<std::string_view>& records) {
    for (long k = 1; k <= run.AtomCount; ++k) {
        const long index = run.RecHybrid + kCoordinateRecordOffset + k - 1;
        if (index < 0 || index >= static_cast<long>(records.size()) ||
            !CoordinatesUsable(records[static_cast<std::size_t>(index)]))
            return k;
    }
    return 0;
}

void StopForUnusableCoordinates(Run& run, long atom) {
    StopToRepeatAnalysis(
        run, {"     The coordinates of atom " + std::to_string(atom) + " cannot be used."});
}

void ReadMopacOutput(Run& run) {
    run.CurrentFileName = MopacOutputFileName(run.CurrentMoleculeName);
    ResetFirstPassValues(run);

    ItemReader reader;
    if (FileError error; !reader.Open(run.PathOf(run.CurrentFileName), run.Files(), &error)) {
        StopForUnopenedOutput(run, error);
        return;
    }
    // Every later read of this output in the run must find these bytes.
    KeepFirstReadOutput(run, reader.Text());

    long filledRecord = 0;
    bool reachedEndMarker = false;
    // Views into the reader's copy of the file, for the coordinate records
    // that only the sections found in the end locate.
    std::vector<std::string_view> records;
    run.RecordCounter = 1;
    while (!reader.AtEnd()) {
        const std::string_view record = reader.Next();
        records.push_back(record);
        if (run.RecordCounter == kMethodRecord && !PassesMethodCheck(run, record)) {
            if (IsRecordOfAnotherLayout(record))
                StopForLayout(run, reader.Text(), reader.LastItemStart(), false);
            else
                StopForMethod(run);
            return;
        }
        const RecordOutcome outcome = TestKeywords(run, record, filledRecord);
        if (outcome == RecordOutcome::Stopped) return;
        ++run.RecordCounter;
        if (outcome == RecordOutcome::EndMarker) {
            reachedEndMarker = true;
            break;
        }
    }

    if (!reachedEndMarker) {
        StopForOutputWithoutEndMarker(run);
        return;
    }
    // An end marker before record 15 leaves no method line where the layout
    // read has one.
    if (run.RecMopacDone < kMethodRecord) {
        StopForLayout(run, reader.Text(), reader.LastItemStart(), true);
        return;
    }

    if (run.RecNet > 0 && run.RecHybrid > 0)
        run.AtomCount = run.RecHybrid - run.RecNet - kChargeTableFrame;
    std::vector<std::string> faults = MissingSections(run, filledRecord);
    if (faults.empty()) faults = MisplacedSections(run, filledRecord);
    if (!faults.empty()) {
        StopToRepeatAnalysis(run, faults);
        return;
    }
    // AtomTable has no row for atom 101: stop before any atom is read.
    if (run.AtomCount > kMaxAtoms) {
        StopTooLarge(run);
        return;
    }
    // Nothing of the molecule is computed from a coordinate that no molecule
    // can have.
    if (const long atom = FirstAtomWithUnusableCoordinates(run, records); atom > 0) {
        StopForUnusableCoordinates(run, atom);
        return;
    }

    SetCountDescriptor(run, kAtomCountColumn, static_cast<std::int32_t>(run.AtomCount));
    CountFormulaElements(run);
    // A formula that lists more atoms than the output has rows for describes
    // another molecule: its composition would be nonsense.
    if (run.FormulaElementCounts(run.MoleculeIndex, kFormulaOtherAtomsColumn).Number() < 0.0) {
        ClearDescriptor(run, kFormulaEntropyColumn);
        StopToRepeatAnalysis(run,
                             {"     The Empirical Formula line does not match the atom rows."});
    }
}

}  // namespace talmiro
