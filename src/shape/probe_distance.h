#pragma once

namespace talmiro {

struct Run;

// Searches the probe atom distance that makes the grid columns correlate best with the property,
// and turns the grid box extremes into the probe grid box.
void ChooseProbeAtomDistance(Run& run);

}  // namespace talmiro
