#pragma once
// The checks before comparing, morphing and the manual adjustment, each with
// its warning to the user.

#include "vtosto/ssimulationdataitem.h"

#include <QVector>

class QWidget;

namespace kalvora {

// More than one data set; otherwise "Select at least two simulation data." when asked.
bool checkTwoDataSets(const QVector<SSimulationDataItem>& dataSets, bool showMessage, QWidget* parent);
// Every data set has a cephalogram and a lateral photo key; otherwise
// "Morphing and Comparing requires lateral photo." when asked.
bool checkLateralPhotos(const QVector<SSimulationDataItem>& dataSets, bool showMessage, QWidget* parent);

} // namespace kalvora
