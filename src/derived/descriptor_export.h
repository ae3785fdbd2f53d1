#pragma once

namespace talmiro {

struct Run;

// Writes the remaining descriptor table files and their report lines.
void SaveDescriptorTables(Run& run);

}  // namespace talmiro
