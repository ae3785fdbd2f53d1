#pragma once

#include <string>
#include <vector>

namespace talmiro {

// The text of a file of these lines, each ended by CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

}  // namespace talmiro
