#include "common/run_state.h"

namespace talmiro {}  // namespace talmiro
