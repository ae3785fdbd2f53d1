#include "mopac/molecule_descriptors.h"

#include "common/run_state.h"
#include "mopac/mopac_output.h"

namespace talmiro {

void ComputeMoleculeDescriptors(Run& run) {
    // Lets the molecule loop's progress lines appear before the work starts.
    run.DoEvents();

    ReadMopacOutput(run);
    // A refused output leaves the model, the shape file and the row as they
    // are: the run stops after this molecule.
    if (run.StopFlag == 1) return;

    // Still to come here, in this order: the reset of the molecule model and
    // of every per-molecule accumulator; the "newmol" line of the shape
    // coordinate file; the second pass, record by record up to RecMopacDone,
    // handing each record to the descriptor steps keyed to its number; then
    // the post-loop descriptor groups.
}

}  // namespace talmiro
