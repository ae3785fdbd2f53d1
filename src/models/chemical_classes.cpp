#include "models/chemical_classes.h"

#include "common/run_state.h"

namespace talmiro {

void ClassifyMolecules(Run&) {}

}  // namespace talmiro
