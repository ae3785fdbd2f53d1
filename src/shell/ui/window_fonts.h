#pragma once

#include <QFont>

namespace talmiro {

// The windows' typefaces, each followed by look-alikes for systems that do
// not have it.
QFont SansSerifFont(int points = 8);
QFont TimesFont(int points = 10);
QFont CorsivaFont(int points = 12);

}  // namespace talmiro
