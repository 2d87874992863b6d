/*
 * Two checks over the selected data sets that return their verdict whether or not a message is
 * shown, so callers can also use them silently. The photo check stops at the first data set
 * lacking either key, and it passes an empty list because there is nothing to miss.
 */
#include "superimpositionchecks.h"

#include "cuifxmessagedialog.h"
#include "translation.h"

namespace kalvora {

bool checkTwoDataSets(const QVector<SSimulationDataItem>& dataSets, bool showMessage, QWidget* parent)
{
    const bool enough = dataSets.size() > 1;
    if (!enough && showMessage)
        showMessageBox(msg("WARNING"), msg("Select at least two simulation data."),
                       2, parent, true, false);
    return enough;
}

bool checkLateralPhotos(const QVector<SSimulationDataItem>& dataSets, bool showMessage, QWidget* parent)
{
    bool complete = true;
    for (const SSimulationDataItem& dataSet : dataSets) {
        if (dataSet.imageKey.isEmpty() || dataSet.photoKey.isEmpty()) {
            complete = false;
            break;
        }
    }
    if (!complete && showMessage)
        showMessageBox(msg("WARNING"),
                       msg("Morphing and Comparing requires lateral photo."), 1, parent, true, false);
    return complete;
}

} // namespace kalvora
