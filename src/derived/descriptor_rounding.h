#pragma once

namespace talmiro {

struct Run;

// Rounds the descriptor table in place before the models and the descriptor
// table files read it.
void ScreenDescriptors(Run& run);

}  // namespace talmiro
