// The registry's writers are procedures of these names.  The registry lives
// in common/, which sees no subsystem; here, where the per-molecule
// procedure's subsystems are all in view, each name of
// TALMIRO_COLUMN_WRITERS must name a procedure that takes the run (a step
// after a record, or one called inside a step) or the run and a record (a
// record step).  A writer renamed without the list, or a list entry that
// names no such procedure, fails to compile here.

#include <string_view>

#include "common/descriptor_columns.h"
#include "mopac/atomic_surfaces.h"
#include "mopac/bond_counts.h"
#include "mopac/bond_orders.h"
#include "mopac/box_ellipsoid.h"
#include "mopac/element_charge_statistics.h"
#include "mopac/energy_orbitals.h"
#include "mopac/formula_elements.h"
#include "mopac/fragment_registry.h"
#include "mopac/grid_volume.h"
#include "mopac/moments_of_inertia.h"
#include "mopac/mopac_output.h"
#include "mopac/pair_class_columns.h"
#include "mopac/post_loop_descriptors.h"
#include "mopac/topological_indices.h"
#include "shape/orientation.h"
#include "shape/shape_charges.h"
#include "topology/composition.h"
#include "topology/fragment_description.h"
#include "topology/fragment_entropy.h"
#include "topology/free_valence.h"
#include "topology/rings.h"
#include "topology/type_counts.h"

namespace talmiro {

namespace {

// Only a procedure of one of the writers' two forms converts; a name that
// has several overloads passes through the one of the writer's form.
constexpr bool IsColumnWriter(void (*)(Run&)) {
    return true;
}
constexpr bool IsColumnWriter(void (*)(Run&, std::string_view)) {
    return true;
}

#define TALMIRO_CHECK_COLUMN_WRITER(writer) \
    static_assert(IsColumnWriter(writer), #writer " is a writer of the registry");
TALMIRO_COLUMN_WRITERS(TALMIRO_CHECK_COLUMN_WRITER)
#undef TALMIRO_CHECK_COLUMN_WRITER

}  // namespace

}  // namespace talmiro
