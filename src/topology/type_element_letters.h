#pragma once

#include "common/element_recognition.h"
#include "common/type_code_table.h"

namespace talmiro {

// The element letter of the type strings; '\0' for an element that has no
// type (arsenic, selenium, tellurium, metals, unknown elements).  A hydrogen
// is 'H' here: the letter 'A' is decided by its charge, for atom types only.
constexpr char TypeElementLetter(Element element) {
    switch (element) {
        case Element::H:
            return 'H';
        case Element::B:
            return 'B';
        case Element::C:
            return 'C';
        case Element::N:
            return 'N';
        case Element::O:
            return 'O';
        case Element::F:
            return 'F';
        case Element::P:
            return 'P';
        case Element::S:
            return 'S';
        case Element::I:
            return 'I';
        case Element::Si:
            return 'X';
        case Element::Cl:
            return 'L';
        case Element::Br:
            return 'R';
        default:
            return '\0';
    }
}

}  // namespace talmiro
