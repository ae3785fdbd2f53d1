#pragma once

#include <stdexcept>
#include <string>

namespace talmiro {

// Raised when the program itself goes wrong (a table index outside its
// bounds, an impossible state).  Nothing in the computation catches it: the
// pipeline driver turns it into an "internal error" attention block and
// goes to the results window, so a fault never becomes memory corruption.
class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace talmiro
