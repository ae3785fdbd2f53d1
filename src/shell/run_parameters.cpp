#include "shell/run_parameters.h"

#include "common/run_state.h"

namespace talmiro {

void SetRunParameters(Run&) {}

void StoreOptions(Run&, const OptionsInput&) {}

}  // namespace talmiro
