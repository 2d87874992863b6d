// The simulation tab's morphing and comparing commands: both open their
// dialog on the current data set with copies of the original tracing, the
// movement model and the warping history.
#include "cvtostouicore.h"

#include "cuifxmessagedialog.h"
#include "cvtostocomparingdialog.h"
#include "cvtostomorphingdialog.h"
#include "logsink.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "warpinghistorytag.h"

namespace kalvora {

namespace {

QString msg(const char* text) { return translate("messages", text); }

void noDataWarning(QWidget* parent)
{
    showMessageBox(msg("WARNING"), msg("VTO/STO data does not exist. Please retry after adding the data."), 2, parent);
}

// The starting row followed by the rows of the data set's record in the cephalogram's tag.
QVector<SWarpingHistoryItem> storedHistory(CVTOSTOUICore& core)
{
    SWarpingHistoryItem primitive;
    primitive.name = QStringLiteral("Primitive");
    primitive.label = primitive.name;
    QVector<SWarpingHistoryItem> rows {primitive};
    CRecordsetImage ceph = core.getRecordsetImageByType(CVTOSTOUICore::eKindCephaloLateral);
    const QSharedPointer<CTagInfo> tag = ceph.getKVATag(core.getCurrentRecordset().getRecordsetKey(), false);
    if (!tag)
        return rows;
    const CTagWarpingHistoryList record = tag->getSimulation()->getWarpingHistoryList(core.currentEntry().getName());
    rows += warpingHistoryRows(record, [&core](const QString& name) { return core.getLandmarkLabel(name); });
    return rows;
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
    dialog.exec();
}

} // namespace

void CVTOSTOUICore::slotMorphing()
{
    log(Logsink::Info, QStringLiteral("Morphing"));
    const QVector<SWarpingHistoryItem> history = storedHistory(*this);
    if (!m_bSimulationExists && history.size() < 2) {
        noDataWarning(mainWidget());
        return;
    }
    runSimulationDialog<CVtoStoMorphingDialog>(*this, mainWidget(), logComponent(), history);
}

void CVTOSTOUICore::slotComparing()
{
    log(Logsink::Info, QStringLiteral("Comparing"));
    const QVector<SWarpingHistoryItem> history = storedHistory(*this);
    if (!m_bSimulationExists && history.size() < 2) {
        noDataWarning(mainWidget());
        return;
    }
    runSimulationDialog<CVtoStoComparingDialog>(*this, mainWidget(), logComponent(), history);
}

} // namespace kalvora
