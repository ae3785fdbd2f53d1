#pragma once

#include <string>
#include <vector>

#include "common/run_state.h"
#include "mopac_test_support.h"

namespace talmiro::testing {

// Bond-index limits of the three methods, as the first pass sets them.
struct MethodLimits {
    const char* name;
    double limit1, limit2;
    float limit3;
};
inline constexpr MethodLimits kAm1Limits = {"AM1", 1.017, 1.417, 1.817f};
inline constexpr MethodLimits kPm3Limits = {"PM3", 1.024, 1.424, 1.824f};
inline constexpr MethodLimits kPm6Limits = {"PM6", 1.0506, 1.4406, 1.8306f};

// One atom of a hand-built molecule: table mass and net charge.
struct ModelAtom {
    double mass;
    double charge = 0.0;
};

inline constexpr double kH = 1.01, kB = 10.81, kC = 12.01, kN = 14.01, kO = 16.00, kF = 19.00,
                        kP = 30.97, kS = 32.07, kCl = 35.45, kAs = 74.92, kBr = 79.90, kI = 126.90;

// A run whose molecule model is fresh, with the given atoms, the limits of a
// method and a record counter well before the end of the bond-order block.
class BondModelTest : public MopacRunTest {
protected:
    void SetUp() override {
        MopacRunTest::SetUp();
        run_->Molecule = MoleculeModel{};
        SetLimits(kPm6Limits);
        run_->RecCpuTime = 1000;
        run_->RecordCounter = 500;
    }

    void SetLimits(const MethodLimits& limits) {
        run_->BondIndexLimit1 = limits.limit1;
        run_->BondIndexLimit2 = limits.limit2;
        run_->BondIndexLimit3 = limits.limit3;
    }

    void SetAtoms(const std::vector<ModelAtom>& atoms) {
        run_->AtomCount = static_cast<long>(atoms.size());
        for (long k = 1; k <= run_->AtomCount; ++k) {
            run_->Molecule.AtomTable(k, kAtomMass) = atoms[static_cast<std::size_t>(k - 1)].mass;
            run_->Molecule.AtomTable(k, kAtomCharge) =
                atoms[static_cast<std::size_t>(k - 1)].charge;
        }
    }

    // The pair (i, j) with bond index b, partner j in slot 1, as the reader
    // forms it before it hands the pair to its steps.
    BondOrderPair MakePair(long i, long j, double b) {
        run_->Molecule.PairPartnerList(1) = j;
        BondOrderPair pair;
        pair.PairSlot = 1;
        pair.PairAtomI = i;
        pair.PairBondIndex = b;
        pair.PairMassProduct = static_cast<float>(run_->Molecule.AtomTable(j, kAtomMass) *
                                                  run_->Molecule.AtomTable(i, kAtomMass));
        return pair;
    }

    BondOrderValues& Bonds() { return run_->Molecule.Bonds; }
};

}  // namespace talmiro::testing
