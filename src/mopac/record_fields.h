#pragma once

// The field access of a MOPAC record lives with the other record-level
// services in common/, where the 3-D pass reaches it too.
#include "common/record_fields.h"
