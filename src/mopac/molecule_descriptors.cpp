#include "mopac/molecule_descriptors.h"

#include <string_view>
#include <vector>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/run_state.h"
#include "common/shape_coordinate_file.h"
#include "mopac/bond_counts.h"
#include "mopac/bond_orders.h"
#include "mopac/element_charge_statistics.h"
#include "mopac/energy_orbitals.h"
#include "mopac/fragment_registry.h"
#include "mopac/geometry.h"
#include "mopac/mopac_output.h"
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

// The steps of one record of the second pass, in the order they are tested;
// several may apply to one record.  Each step is a test on the record number
// (or the record's start) alone: the sections' order in a valid output, which
// the first pass checked, puts every value a step needs before it.
void HandleRecord(Run& run, std::string_view record) {
    const long r = run.RecordCounter;
    if (run.RecPka > 0 && (r == run.RecPka + 1 || r == run.RecGradientNorm - 3)) {
        Note(run, "ReadPkaValue");
        ReadPkaValue(run, record);
    }
    if (r >= run.RecMolecularDimensions + 3 && r <= run.RecMolecularDimensions + 5) {
        Note(run, "ReadMolecularDimensions");
        ReadMolecularDimensions(run, record);
    }
    if (record.starts_with("CYCLE") || record.starts_with("FINAL HEAT")) {
        Note(run, "TrackHeatOfFormation");
        TrackHeatOfFormation(run, record);
    }
    if (r == run.RecEigenHomoMinus8 + 4 || r == run.RecEigenHomo + 4) {
        Note(run, "ReadOrbitalEnergies");
        ReadOrbitalEnergies(run, record);
    }
    if (r > run.RecEigenHomo + 5 && r < run.RecNet - 2) {
        Note(run, "ReadFrontierRow");
        ReadFrontierRow(run, record);
    }
    if (r == run.RecNet) {
        Note(run, "WriteFrontierColumns");
        WriteFrontierColumns(run);
    }
    if (r > run.RecNet + 2 && r < run.RecHybrid - 2) {
        Note(run, "ReadNetCharge");
        ReadNetCharge(run, record);
    }
    if (r == run.RecHybrid + 1) {
        Note(run, "ReadDipole");
        ReadDipole(run, record);
    }
    if (r > run.RecHybrid + 7 && r < 2 * run.RecHybrid - run.RecNet + 3) {
        Note(run, "ReadCoordinates");
        ReadCoordinates(run, record);
    }
    if (r == run.RecBondingContr) {
        Note(run, "MatchReferenceAtoms");
        MatchReferenceAtoms(run);
        Note(run, "ComputeElementChargeStatistics");
        ComputeElementChargeStatistics(run);
        Note(run, "DescribeGeometry");
        DescribeGeometry(run);
    }
    if (r > run.RecBondingContr + 1 && r <= run.RecBondOrdersMinus5) {
        Note(run, "ReadBondingContributions");
        ReadBondingContributions(run, record);
    }
    if (r == run.RecBondOrders) {
        Note(run, "WriteBondingContributionColumns");
        WriteBondingContributionColumns(run);
    }
    if (r > run.RecBondOrders + 1 && r < run.RecCpuTime - 2) {
        Note(run, "ReadBondOrderRecord");
        ReadBondOrderRecord(run, record);
    }
    if (r == run.RecCpuTime) {
        Note(run, "WriteBondClassColumns");
        WriteBondClassColumns(run);
    }
    if (r == run.RecCpuTime + 2) {
        Note(run, "WriteBondCountColumns");
        WriteBondCountColumns(run);
        Note(run, "WritePairClassColumns");
        WritePairClassColumns(run);
        Note(run, "ComputeFreeValenceStatistics");
        ComputeFreeValenceStatistics(run);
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
// have changed since the first pass: one that cannot be opened, or that no
// longer holds the end marker at the record where the first pass found it,
// stops the run with the first pass's block for it, before the molecule
// leaves any trace in the shape coordinate file.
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
    return true;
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
    run.Molecule = MoleculeModel{};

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
