#pragma once

#include <QKeyEvent>

namespace talmiro {

// Return, or Enter on the keypad, without Ctrl, Alt or Shift: the key that
// presses a window's default button.
inline bool IsPlainEnter(const QKeyEvent& event) {
    const bool enterKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enterKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace talmiro
