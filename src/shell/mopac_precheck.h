#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "disk/regular_file.h"
#include "mopac/output_faults.h"

namespace talmiro {

struct Run;

// Why the passes cannot read an output, as the report says it under the
// molecule's name: none when they can.
struct OutputFault {
    std::vector<std::string> reasons;
    // Not in the layout read: the block then says once where that layout
    // has its method line.
    bool anotherLayout = false;
};

// The pre-check of the output at `path`: it is not in the folder or cannot
// be opened (output_faults.h: UnopenedOutputLines), its record 15 is no
// method line (IsRecordOfAnotherLayout) or it ends before that record, or it
// holds no item that begins with the end marker.
OutputFault PreCheckOutput(const std::filesystem::path& path, const FileRules& rules,
                           FolderNames& names);

// Makes sure the passes can read every MOPAC output before a long run is
// spent: the outputs (except those of lines ending "*") that are not there,
// cannot be opened, are in another layout or lack the end marker are listed
// in the report, the first 50 of them by name, each with why, and the others
// counted, and WrongMopacCount tells the driver to skip the pipeline.  Also
// dimensions the pair-class distance table with its names and, when every
// output passes, the per-molecule count tables and the pair-class headers.
void CheckMopacOutputs(Run& run);

}  // namespace talmiro
