#include "mopac/molecule_descriptors.h"

#include <string_view>

#include "common/input_items.h"
#include "common/run_state.h"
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

// The steps of one record of the second pass, in the order they are tested;
// several may apply to one record.  Each step is a test on the record number
// (or the record's start) alone: the sections' order in a valid output, which
// the first pass checked, puts every value a step needs before it.
void HandleRecord(Run& run, std::string_view record) {
    const long r = run.RecordCounter;
    if (run.RecPka > 0 && (r == run.RecPka + 1 || r == run.RecGradientNorm - 3))
        ReadPkaValue(run, record);
    if (r >= run.RecMolecularDimensions + 3 && r <= run.RecMolecularDimensions + 5)
        ReadMolecularDimensions(run, record);
    if (record.starts_with("CYCLE") || record.starts_with("FINAL HEAT"))
        TrackHeatOfFormation(run, record);
    if (r == run.RecEigenHomoMinus8 + 4 || r == run.RecEigenHomo + 4)
        ReadOrbitalEnergies(run, record);
    if (r > run.RecEigenHomo + 5 && r < run.RecNet - 2) ReadFrontierRow(run, record);
    if (r == run.RecNet) WriteFrontierColumns(run);
    if (r > run.RecNet + 2 && r < run.RecHybrid - 2) ReadNetCharge(run, record);
    if (r == run.RecHybrid + 1) ReadDipole(run, record);
    if (r > run.RecHybrid + 7 && r < 2 * run.RecHybrid - run.RecNet + 3)
        ReadCoordinates(run, record);
    if (r == run.RecBondingContr) {
        MatchReferenceAtoms(run);
        ComputeElementChargeStatistics(run);
        DescribeGeometry(run);
    }
    if (r > run.RecBondingContr + 1 && r <= run.RecBondOrdersMinus5)
        ReadBondingContributions(run, record);
    if (r == run.RecBondOrders) WriteBondingContributionColumns(run);
    if (r > run.RecBondOrders + 1 && r < run.RecCpuTime - 2) ReadBondOrderRecord(run, record);
    if (r == run.RecCpuTime) WriteBondClassColumns(run);
    if (r == run.RecCpuTime + 2) {
        WriteBondCountColumns(run);
        WritePairClassColumns(run);
        ComputeFreeValenceStatistics(run);
    }
}

// The descriptor groups that need the whole molecule, in their fixed order:
// the ring perception prunes BondIndexMatrix, so every other reader of it
// runs first.
void RunPostLoopGroups(Run& run) {
    OrientMoleculeAndFitShape(run);
    ComputeShapeChargeDescriptors(run);
    ComputeShapeMoments(run);
    ComputePkaDimensionColumns(run);
    CountAtomAndBondTypes(run);
    ComputeBondIndexStatistics(run);
    ComputeRingDescriptors(run);
    ComputeWaterProbeDescriptors(run);
    DescribeFragments(run);
    ComputeFragmentColumns(run);
    RegisterFragmentTypes(run);
    ComputeFragmentEntropy(run);
}

}  // namespace

void ComputeMoleculeDescriptors(Run& run) {
    // Lets the molecule loop's progress lines appear before the work starts.
    run.DoEvents();

    ReadMopacOutput(run);
    // A refused output leaves the model, the shape file and the row as they
    // are: the run stops after this molecule.
    if (run.StopFlag == 1) return;

    // Nothing of the molecule before survives into this one.
    run.Molecule = MoleculeModel{};

    // Opens the molecule's block of the shape coordinate file; its
    // coordinate lines and "finmol" follow in the orientation.
    AppendShapeFileLines(run, {"newmol"});

    ItemReader reader;
    reader.Open(run.PathOf(run.CurrentFileName));
    for (run.RecordCounter = 1; run.RecordCounter <= run.RecMopacDone; ++run.RecordCounter)
        HandleRecord(run, reader.Next());

    RunPostLoopGroups(run);
}

}  // namespace talmiro
