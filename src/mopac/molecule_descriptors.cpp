#include "mopac/molecule_descriptors.h"

#include <string_view>
#include <vector>

#include "common/element_parameters.h"
#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/output_identity.h"
#include "common/run_state.h"
#include "common/shape_coordinate_file.h"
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
#include "shape/shape_coordinates_file.h"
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

// The steps of one record of the second pass, in the order they are tested;
// several may apply to one record.
constexpr RecordStep kRecordSteps[] = {
    {"ReadPkaValue", PkaRows, ReadPkaValue},
    {"ReadMolecularDimensions", DimensionRows, ReadMolecularDimensions},
    {"TrackHeatOfFormation", HeatRecords, TrackHeatOfFormation},
    {"ReadOrbitalEnergies", EigenvalueRows, ReadOrbitalEnergies},
    {"ReadFrontierRow", HomoEigenvectorRows, ReadFrontierRow},
    {"WriteFrontierColumns", NetChargeTitle, AtRecord<WriteFrontierColumns>},
    {"ReadNetCharge", NetChargeRows, ReadNetCharge},
    {"ReadDipole", DipoleSumRow, ReadDipole},
    {"ReadCoordinates", CoordinateRows, ReadCoordinates},
    {"AssignElementParameters", CoordinateRows, AtRecord<AssignElementParameters>},
    // AtomTable is complete: every charge, coordinate and element parameter
    // stands before the bonding contributions.
    {"MatchReferenceAtoms", BondingContributionTitle, AtRecord<MatchReferenceAtoms>},
    {"ComputeElementChargeStatistics", BondingContributionTitle,
     AtRecord<ComputeElementChargeStatistics>},
    {"DescribeGeometry", BondingContributionTitle, AtRecord<DescribeGeometry>},
    {"ReadBondingContributions", BondingContributionRows, ReadBondingContributions},
    {"WriteBondingContributionColumns", BondOrdersTitle, AtRecord<WriteBondingContributionColumns>},
    {"ReadBondOrderRecord", BondOrderRecords, ReadBondOrderRecord},
    {"WriteBondClassColumns", CpuTimeRecord, AtRecord<WriteBondClassColumns>},
    {"WriteBondCountColumns", BondCountRecord, AtRecord<WriteBondCountColumns>},
    {"WritePairClassColumns", BondCountRecord, AtRecord<WritePairClassColumns>},
    {"ComputeFreeValenceStatistics", BondCountRecord, AtRecord<ComputeFreeValenceStatistics>},
};

void HandleRecord(Run& run, std::string_view record) {
    for (const RecordStep& step : kRecordSteps) {
        if (!step.takes(run, run.RecordCounter, record)) continue;
        Note(run, step.name);
        step.procedure(run, record);
    }
}

// The descriptor groups that need the whole molecule, in their fixed order:
// the ring perception prunes BondIndexMatrix, so every other reader of it
// runs first.
void RunPostLoopGroups(Run& run) {
    using Group = void (*)(Run&);
    struct Step {
        std::string_view name;
        Group group;
    };
    static constexpr Step kGroups[] = {
        {"OrientMoleculeAndFitShape", OrientMoleculeAndFitShape},
        {"ComputeShapeChargeDescriptors", ComputeShapeChargeDescriptors},
        {"ComputeShapeMoments", ComputeShapeMoments},
        {"ComputePkaDimensionColumns", ComputePkaDimensionColumns},
        {"CountAtomAndBondTypes", CountAtomAndBondTypes},
        {"ComputeBondIndexStatistics", ComputeBondIndexStatistics},
        {"ComputeRingDescriptors", ComputeRingDescriptors},
        {"ComputeWaterProbeDescriptors", ComputeWaterProbeDescriptors},
        {"DescribeFragments", DescribeFragments},
        {"ComputeFragmentColumns", ComputeFragmentColumns},
        {"RegisterFragmentTypes", RegisterFragmentTypes},
        {"ComputeFragmentEntropy", ComputeFragmentEntropy},
    };
    for (const Step& step : kGroups) {
        Note(run, step.name, false);
        step.group(run);
    }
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
    if (!reader.Open(run.PathOf(run.CurrentFileName))) {
        StopForUnreadableOutput(run);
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

    Note(run, "ReadMopacOutput", false);
    ReadMopacOutput(run);
    // A refused output leaves the model, the shape file and the row as they
    // are: the run stops after this molecule.
    if (run.StopFlag == 1) return;

    // Nothing of the molecule before survives into this one.
    run.Molecule = FreshMoleculeModel();

    Note(run, "SecondPass", false);
    ItemReader reader;
    std::vector<std::string_view> records;
    if (!ReadSecondPassRecords(run, reader, records)) return;

    AppendShapeCoordinateLine(run, "newmol");

    for (run.RecordCounter = 1; run.RecordCounter <= run.RecMopacDone; ++run.RecordCounter)
        HandleRecord(run, records[static_cast<std::size_t>(run.RecordCounter - 1)]);

    RunPostLoopGroups(run);
}

}  // namespace talmiro
