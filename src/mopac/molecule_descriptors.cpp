#include "mopac/molecule_descriptors.h"

#include <string_view>
#include <vector>

#include "common/element_parameters.h"
#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/output_identity.h"
#include "common/run_state.h"
#include "mopac/bond_counts.h"
#include "mopac/bond_orders.h"
#include "mopac/element_charge_statistics.h"
#include "mopac/energy_orbitals.h"
#include "mopac/fragment_registry.h"
#include "mopac/geometry.h"
#include "mopac/mopac_output.h"
#include "mopac/output_sections.h"
#include "mopac/pair_class_columns.h"
#include "mopac/post_loop_descriptors.h"
#include "mopac/reference_alignment.h"
#include "shape/orientation.h"
#include "shape/shape_charges.h"
#include "shape/shape_moments.h"
#include "topology/fragment_description.h"
#include "topology/fragment_entropy.h"
#include "topology/free_valence.h"
#include "topology/rings.h"
#include "topology/type_counts.h"

namespace talmiro {

namespace {

// Tells a test's observer which step runs now, at which record (0 after the
// record loop); nothing in production.
void Note(Run& run, std::string_view step, bool inRecordLoop = true) {
    if (run.Observer) run.Observer->StepCalled(step, inRecordLoop ? run.RecordCounter : 0);
}

// Which records a step takes: r is the record's number (RecordCounter).
// Each is a test on the record number, or on the record's start, alone: the
// sections' order in a valid output, which the first pass checked, puts
// every value a step needs before it.  The offsets are shown on the sections
// they count in mopac/output_sections.h and common/mopac_records.h.

bool PkaRows(const Run& run, long r, std::string_view) {
    return run.RecPka > 0 && (r == run.RecPka + kFirstPkaRowOffset ||
                              r == run.RecGradientNorm - kLastPkaRowBeforeGradientNorm);
}

bool DimensionRows(const Run& run, long r, std::string_view) {
    const long first = run.RecMolecularDimensions + kFirstDimensionRowOffset;
    return r >= first && r < first + kDimensionRows;
}

bool HeatRecords(const Run&, long, std::string_view record) {
    return record.starts_with(kCycleKeyword) || record.starts_with(kFinalHeatKeyword);
}

bool EigenvalueRows(const Run& run, long r, std::string_view) {
    return r == run.RecEigenHomoMinus8 + kEigenvalueRowOffset ||
           r == run.RecEigenHomo + kEigenvalueRowOffset;
}

bool HomoEigenvectorRows(const Run& run, long r, std::string_view) {
    return r >= run.RecEigenHomo + kFirstEigenvectorRowOffset &&
           r <= run.RecNet - kLastEigenvectorRowBeforeNet;
}

bool NetChargeTitle(const Run& run, long r, std::string_view) {
    return r == run.RecNet;
}

// One net-charge record and one coordinate record for each of the AtomCount
// atoms, as the first pass counted them between the net-charge title and
// the HYBRID line.
bool NetChargeRows(const Run& run, long r, std::string_view) {
    const long before = run.RecNet + kNetChargeRecordOffset;
    return r > before && r <= before + run.AtomCount;
}

bool DipoleSumRow(const Run& run, long r, std::string_view) {
    return r == run.RecHybrid + kDipoleSumRowOffset;
}

bool CoordinateRows(const Run& run, long r, std::string_view) {
    const long before = run.RecHybrid + kCoordinateRecordOffset;
    return r > before && r <= before + run.AtomCount;
}

bool BondingContributionTitle(const Run& run, long r, std::string_view) {
    return r == run.RecBondingContr;
}

bool BondingContributionRows(const Run& run, long r, std::string_view) {
    return r >= run.RecBondingContr + kFirstBondingContributionOffset &&
           r <= run.RecBondOrdersMinus5;
}

bool BondOrdersTitle(const Run& run, long r, std::string_view) {
    return r == run.RecBondOrders;
}

bool BondOrderRecords(const Run& run, long r, std::string_view) {
    return r >= run.RecBondOrders + kFirstBondOrderRecordOffset &&
           r <= run.RecCpuTime - kLastBondOrderRecordBeforeCpuTime;
}

bool CpuTimeRecord(const Run& run, long r, std::string_view) {
    return r == run.RecCpuTime;
}

bool BondCountRecord(const Run& run, long r, std::string_view) {
    return r == run.RecCpuTime + kBondCountRecordOffset;
}

// A step that works on the molecule read so far, at one record it does not
// read itself.
template <void (*Step)(Run&)>
void AtRecord(Run& run, std::string_view) {
    Step(run);
}

struct RecordStep {
    std::string_view name;  // as the observer sees it
    bool (*takes)(const Run& run, long r, std::string_view record);
    void (*procedure)(Run& run, std::string_view record);
};

// A step under its procedure's own name, whether it reads the record or only
// works at it: renaming the procedure renames the step.
// clang-format off
#define TALMIRO_RECORD_STEP(procedure, takes) {#procedure, takes, procedure}
#define TALMIRO_AT_RECORD_STEP(procedure, takes) {#procedure, takes, AtRecord<procedure>}
// clang-format on

// The steps of one record of the second pass, in the order they are tested;
// several may apply to one record.
constexpr RecordStep kRecordSteps[] = {
    TALMIRO_RECORD_STEP(ReadPkaValue, PkaRows),
    TALMIRO_RECORD_STEP(ReadMolecularDimensions, DimensionRows),
    TALMIRO_RECORD_STEP(TrackHeatOfFormation, HeatRecords),
    TALMIRO_RECORD_STEP(ReadOrbitalEnergies, EigenvalueRows),
    TALMIRO_RECORD_STEP(ReadFrontierRow, HomoEigenvectorRows),
    TALMIRO_AT_RECORD_STEP(WriteFrontierColumns, NetChargeTitle),
    TALMIRO_RECORD_STEP(ReadNetCharge, NetChargeRows),
    TALMIRO_RECORD_STEP(ReadDipole, DipoleSumRow),
    TALMIRO_RECORD_STEP(ReadCoordinates, CoordinateRows),
    TALMIRO_AT_RECORD_STEP(AssignElementParameters, CoordinateRows),
    // AtomTable is complete: every charge, coordinate and element parameter
    // stands before the bonding contributions.
    TALMIRO_AT_RECORD_STEP(MatchReferenceAtoms, BondingContributionTitle),
    TALMIRO_AT_RECORD_STEP(ComputeElementChargeStatistics, BondingContributionTitle),
    TALMIRO_AT_RECORD_STEP(DescribeGeometry, BondingContributionTitle),
    TALMIRO_RECORD_STEP(ReadBondingContributions, BondingContributionRows),
    TALMIRO_AT_RECORD_STEP(WriteBondingContributionColumns, BondOrdersTitle),
    TALMIRO_RECORD_STEP(ReadBondOrderRecord, BondOrderRecords),
    TALMIRO_AT_RECORD_STEP(WriteBondClassColumns, CpuTimeRecord),
    TALMIRO_AT_RECORD_STEP(WriteBondCountColumns, BondCountRecord),
    TALMIRO_AT_RECORD_STEP(WritePairClassColumns, BondCountRecord),
    TALMIRO_AT_RECORD_STEP(ComputeFreeValenceStatistics, BondCountRecord),
};

#undef TALMIRO_AT_RECORD_STEP
#undef TALMIRO_RECORD_STEP

void HandleRecord(Run& run, std::string_view record) {
    for (const RecordStep& step : kRecordSteps) {
        if (!step.takes(run, run.RecordCounter, record)) continue;
        Note(run, step.name);
        step.procedure(run, record);
    }
}

// A procedure of the whole molecule under its own name, as the observer
// sees it.
struct NamedStep {
    std::string_view name;
    void (*procedure)(Run& run);
};
// clang-format off
#define TALMIRO_NAMED_STEP(procedure) {#procedure, procedure}
// clang-format on

// Tells the observer the step, outside the record loop, and runs it.
void RunNamedStep(Run& run, const NamedStep& step) {
    Note(run, step.name, false);
    step.procedure(run);
}

// The first pass over the output.
constexpr NamedStep kFirstPass = TALMIRO_NAMED_STEP(ReadMopacOutput);

// The descriptor groups that need the whole molecule, in their fixed order:
// the ring perception prunes BondIndexMatrix, so every other reader of it
// runs first.
constexpr NamedStep kPostLoopGroups[] = {
    TALMIRO_NAMED_STEP(OrientMoleculeAndFitShape),
    TALMIRO_NAMED_STEP(ComputeShapeChargeDescriptors),
    TALMIRO_NAMED_STEP(ComputeShapeMoments),
    TALMIRO_NAMED_STEP(ComputePkaDimensionColumns),
    TALMIRO_NAMED_STEP(CountAtomAndBondTypes),
    TALMIRO_NAMED_STEP(ComputeBondIndexStatistics),
    TALMIRO_NAMED_STEP(ComputeRingDescriptors),
    TALMIRO_NAMED_STEP(ComputeWaterProbeDescriptors),
    TALMIRO_NAMED_STEP(DescribeFragments),
    TALMIRO_NAMED_STEP(ComputeFragmentColumns),
    TALMIRO_NAMED_STEP(RegisterFragmentTypes),
    TALMIRO_NAMED_STEP(ComputeFragmentEntropy),
};

#undef TALMIRO_NAMED_STEP

void RunPostLoopGroups(Run& run) {
    for (const NamedStep& group : kPostLoopGroups) RunNamedStep(run, group);
}

// The records of the second pass, 1 to RecMopacDone, as views into the
// reader's copy of the file.  The output is read again by name, so it may
// have changed since the first pass: one that cannot be opened, that no
// longer holds the end marker at the record where the first pass found it,
// or whose coordinate records now hold a coordinate that cannot be used,
// stops the run with the first pass's block for it; one that keeps its
// layout but not its bytes would mix values of two files into the row, and
// stops the run with the block of an output that changed.  Either way the
// molecule leaves no trace in the shape coordinate file.
bool ReadSecondPassRecords(Run& run, ItemReader& reader, std::vector<std::string_view>& records) {
    if (FileError error; !reader.Open(run.PathOf(run.CurrentFileName), run.Files(), &error)) {
        StopForUnopenedOutput(run, error);
        return false;
    }
    records.reserve(static_cast<std::size_t>(run.RecMopacDone));
    for (long r = 1; r <= run.RecMopacDone; ++r) {
        if (reader.AtEnd()) break;
        records.push_back(reader.Next());
    }
    if (records.empty() || static_cast<long>(records.size()) != run.RecMopacDone ||
        !records.back().starts_with(kMopacDoneMarker)) {
        StopForOutputWithoutEndMarker(run);
        return false;
    }
    if (const long atom = FirstAtomWithUnusableCoordinates(run, records); atom > 0) {
        StopForUnusableCoordinates(run, atom);
        return false;
    }
    if (!SameAsFirstReadOutput(run, reader.Text())) {
        AppendOutputChangedBlock(run, "the WM descriptors", OutputChangedLine(run));
        run.StopFlag = 1;
        return false;
    }
    return true;
}

// The model as every molecule starts it.  A copy assigned over the model
// of the molecule before reuses its tables' storage, where a newly built
// model would allocate and zero fresh memory (some 800 kB) for every
// molecule.
const MoleculeModel& FreshMoleculeModel() {
    static const MoleculeModel fresh;
    return fresh;
}

}  // namespace

void ComputeMoleculeDescriptors(Run& run) {
    // Lets the molecule loop's progress lines appear before the work starts.
    run.DoEvents();

    RunNamedStep(run, kFirstPass);
    // A refused output leaves the model, the shape file and the row as they
    // are: the run stops after this molecule.
    if (run.StopFlag == 1) return;

    // Nothing of the molecule before survives into this one.
    run.Molecule = FreshMoleculeModel();

    Note(run, "SecondPass", false);
    ItemReader reader;
    std::vector<std::string_view> records;
    if (!ReadSecondPassRecords(run, reader, records)) return;

    for (run.RecordCounter = 1; run.RecordCounter <= run.RecMopacDone; ++run.RecordCounter)
        HandleRecord(run, records[static_cast<std::size_t>(run.RecordCounter - 1)]);

    RunPostLoopGroups(run);
}

}  // namespace talmiro
