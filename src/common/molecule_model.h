#pragma once

#include <string>

#include "common/table.h"

namespace talmiro {

// The model of the molecule being read: atoms, charges, coordinates and the
// record positions of its output's sections.  It is rebuilt for every
// molecule and lives with the computation window's state.
struct MoleculeModel {
    // Row k = atom k in output order.  Columns: 1-3 x, y, z (angstroms);
    // 4 van der Waals radius; 5 atomic mass; 6 net charge; 7 highest valence
    // of the element; 8 valency.
    Table2<double> AtomTable{"AtomTable", 100, 8};
    // The element field of the coordinate record being read (5 characters,
    // fewer when the record is shorter).
    std::string AtomSymbol;

    long AtomCount = 0;
    long RecordCounter = 0;  // number of the output record just read

    // Record numbers of the output's sections.
    long RecMolecularDimensions = 0;
    long RecPka = -1;
    long RecGradientNorm = -1;
    long RecEigenHomoMinus8 = 0;
    long RecEigenHomo = 0;
    long RecNet = 0;
    long RecHybrid = 0;
    long RecBondingContr = 0;
    long RecBondOrders = 0;
    long RecBondOrdersMinus5 = 0;
    long RecCpuTime = 0;
    long RecMopacDone = 0;

    // Values of the first pass over the output.
    double FilledLevels = 0.0;
    double TotalEnergy = 0.0;
    double ElectronicEnergy = 0.0;
    double CoreCoreRepulsion = 0.0;
    double CosmoArea = 0.0;
    float CosmoVolume = 0.0f;
    std::string EmpiricalFormulaRecord;
};

}  // namespace talmiro
