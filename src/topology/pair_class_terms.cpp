#include "topology/pair_class_terms.h"

#include "common/run_state.h"

namespace talmiro {

void AccumulatePairClassTerm(Run&) {}

}  // namespace talmiro
