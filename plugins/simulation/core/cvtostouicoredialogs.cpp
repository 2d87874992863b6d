// The simulation tab's morphing and comparing commands: both open their
// dialog on the current data set with copies of the original tracing, the
// movement model and the warping history, and the tab's scale of the
// cephalogram on the photograph.
#include "cvtostouicore.h"

#include "cuifxmessagedialog.h"
#include "cvtostocomparingdialog.h"
#include "cvtostomorphingdialog.h"
#include "logsink.h"
#include "cwarpinghistorytablemodel.h"
#include "translation.h"

namespace kalvora {

namespace {

void noDataWarning(QWidget* parent)
{
    showMessageBox(msg("WARNING"), msg("VTO/STO data does not exist. Please retry after adding the data."), 2, parent);
}

template <typename TDialog>
void runSimulationDialog(CVTOSTOUICore& core, QWidget* parent, const char* component,
                         const QVector<SWarpingHistoryItem>& history)
{
    TDialog dialog(1, parent);
    dialog.setComponentName(component);
    dialog.setRecordsetData(core.getCurrentRecordset(), core.currentEntry());
    dialog.setOriginalOverlay(core.originalOverlay());
    dialog.setMovementModel(core.movement());
    dialog.setWarpingHistory(history);
    dialog.setCephalogramScale(core.cephalogramScale());
    dialog.exec();
}

} // namespace

void CVTOSTOUICore::slotMorphing()
{
    log(Logsink::Info, QStringLiteral("Morphing"));
    if (!m_bSimulationExists) {
        noDataWarning(mainWidget());
        return;
    }
    const QVector<SWarpingHistoryItem> history = m_pHistoryModel->getWarpingHistoryList();
    runSimulationDialog<CVtoStoMorphingDialog>(*this, mainWidget(), logComponent(), history);
}

void CVTOSTOUICore::slotComparing()
{
    log(Logsink::Info, QStringLiteral("Comparing"));
    if (!m_bSimulationExists) {
        noDataWarning(mainWidget());
        return;
    }
    const QVector<SWarpingHistoryItem> history = m_pHistoryModel->getWarpingHistoryList();
    runSimulationDialog<CVtoStoComparingDialog>(*this, mainWidget(), logComponent(), history);
}

} // namespace kalvora
