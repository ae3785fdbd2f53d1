/*
 * Joins lines into one text, every line, the last included, ending in CR LF.
 */
#include "common/text_files.h"

namespace talmiro {

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) (text += line) += "\r\n";
    return text;
}

}  // namespace talmiro
