#include "shell/pipeline.h"

#include "common/run_state.h"

namespace talmiro {

void RunPipeline(Run&) {}

}  // namespace talmiro
