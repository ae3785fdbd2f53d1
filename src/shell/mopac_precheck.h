#pragma once

#include <filesystem>

#include "common/regular_file.h"

namespace talmiro {

struct Run;

// True when the output holds an item that begins with the end marker.  A
// missing, empty or unreadable output holds none.
bool HasMopacDoneMarker(const std::filesystem::path& output, const FileRules& rules = FileRules{});

// Makes sure every MOPAC calculation ran to its end before a long run is
// spent: the outputs that lack the end marker (except those of lines ending
// "*") are listed in the report and WrongMopacCount tells the driver to skip
// the pipeline.  Also dimensions the pair-class distance table with its
// names and, when every output is complete, the per-molecule count tables
// and the pair-class headers.
void CheckMopacOutputs(Run& run);

}  // namespace talmiro
