/*
 * Builds the windows' fonts: each public function hands its family list, most wanted first, and
 * its size to FontOf, and CorsivaFont also sets italic.
 */
#include "shell/ui/window_fonts.h"

#include <QStringList>

namespace talmiro {

namespace {
QFont FontOf(const QStringList& families, int points) {
    QFont font;
    font.setFamilies(families);
    font.setPointSize(points);
    return font;
}
}  // namespace

QFont SansSerifFont(int points) {
    return FontOf({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Sans Serif"}, points);
}

QFont TimesFont(int points) {
    return FontOf({"Times New Roman", "Liberation Serif", "DejaVu Serif", "Serif"}, points);
}

QFont CorsivaFont(int points) {
    QFont font =
        FontOf({"Monotype Corsiva", "URW Chancery L", "Z003", "DejaVu Serif", "Serif"}, points);
    // Italic holds for whichever family is picked, so the plain serif fallbacks also slant.
    font.setItalic(true);
    return font;
}

}  // namespace talmiro
