#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace talmiro::testing {

// The atom and bond type codes in type number order (type k is entry k - 1),
// as the 'qsc' report and files show them.  Typed here from the type list
// itself, never taken from the program, so the tests can hold the program's
// table and its count against it.
inline std::vector<std::string> TypeCodeList() {
    std::istringstream codes(
        "sCs sCa sCd sCt aCa aCd dCd sHs sNs sNa sNd aNa aNd sOs aOa sXs sSs sSa sSd aSa sPs sPa "
        "sPd sBs sBd sFs sLs sRs sIs CsC CaC CdC CtC HsC CsN CaN CdN CtN CsO CaO CdO CsS CaS CdS "
        "CsP CaP CdP BsC CsF CsL CsR CsI HsN HsO HsS HsP HsB NsO NaO NdO NsS NaS NdS NsP NaP NdP "
        "BsN NsF NsL NsR NsI OsS OaS OdS OsP OaP OdP BsO OsF OsL OsR OsI PsS PaS PdS BsS FsS SsL "
        "SsR SsI FsP PsL PsR PsI BsF BsL BsR BsI CsX OsX BsB NsN NaN NdN OsO XsX PsP PaP PdP SsS "
        "sOa sAs");
    std::vector<std::string> list;
    for (std::string code; codes >> code;) list.push_back(code);
    return list;
}

}  // namespace talmiro::testing
