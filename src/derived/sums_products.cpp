#include "derived/sums_products.h"

#include "common/run_state.h"

namespace talmiro {

void CombineWmDescriptors(Run&) {}

void Combine3DDescriptors(Run&) {}

}  // namespace talmiro
