#include "shape/orientation.h"

#include "common/run_state.h"

namespace talmiro {

void OrientMoleculeAndFitShape(Run&) {}

}  // namespace talmiro
