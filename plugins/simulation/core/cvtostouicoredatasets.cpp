// Named simulation data sets: their warping history in the lateral
// cephalogram's tag, their entries on the server, switching between them,
// the patient-information position; and the before/after measurements.

#include "cvtostouicore.h"

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "canalysischartdialog.h"
#include "canalysisresultwidget.h"
#include "ccephanalyzing.h"
#include "ccontrolitemhistoryvto.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemvtodata.h"
#include "ccontrolitemvtomovement.h"
#include "ccontrolitemvtoresult.h"
#include "cmeasurementtablemodel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "cuifxmessagedialog.h"
#include "cvtodatalistdialog.h"
#include "cvtodatanamedialog.h"
#include "cvtostosettingdialog.h"
#include "cwarpinghistorytablemodel.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "vtosto/crecordsetvtostolist.h"
#include "hub/ccommonstore.h"
#include "standardvalue.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "layout/clayout.h"
#include "tag/ctaginfo.h"
#include "translation.h"
#include "view/cview2d.h"
#include "warpinghistorytag.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace kalvora {

namespace {

// Keeps each simulation plan in two places: its movements as a named record in the lateral image's
// tag, and its name and date as an entry on the server. Saving writes the tag first and the entry
// second, with an outbox item held across both, and a refused entry rolls the tag back.
// m_currentRecordset and m_currentEntry say which plan the history model belongs to, so the old
// plan is left before they change and the new one is loaded after. Tag stores go through
// saveImageTag, which leaves word of a merge in m_bStoredOntoOther for the methods here to act on.
// The results part measures the original tracing and, if there are movements, the moved one, and
// fills one table from both.
const QString kModality = QStringLiteral("Cephalo_Lateral");
const QString kForeground = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
const QString kPatientInfo = QStringLiteral("PatientInfoOverlay");

// Gives null for a null widget as well as for a selected view of another type, so callers need
// just one test.
viewdeck::CView2D* selected2DView(viewdeck::CWidget* widget)
{
    return widget ? qobject_cast<viewdeck::CView2D*>(widget->selectedView()) : nullptr;
}

// The pointer can be null, and callers test it before each use.
CRecordsetData* recordsetData() { return CCommonstore::getInstance().getRecordsetData(); }

// An empty file name stands for "no lateral image found". The null pointer returned then makes the
// callers stop before they touch a tag.
QSharedPointer<CTagInfo> tagOf(CRecordsetImage& image)
{
    if (image.getFileName().isEmpty())
        return QSharedPointer<CTagInfo>();
    return image.getKVATag(SRecordsetKey(), false);
}

// Both records make the same history rows.
bool sameMovements(const CTagWarpingHistoryList& a, const CTagWarpingHistoryList& b)
{
    // Rows are built without a label function, since labels are display text and take no part in
    // the comparison. The records' names and dates are not compared either, which lets a caller
    // pass a record with a null date.
    const QVector<SWarpingHistoryItem> first = warpingHistoryRows(a, nullptr);
    const QVector<SWarpingHistoryItem> second = warpingHistoryRows(b, nullptr);
    if (first.size() != second.size())
        return false;
    for (int i = 0; i < first.size(); ++i) {
        const SWarpingHistoryItem& x = first.at(i);
        const SWarpingHistoryItem& y = second.at(i);
        // Values are compared exactly: a shift of 2.0 against 2.1 in one row makes the whole
        // history count as changed. The order of rows matters too, because the same movements in
        // another order can give another tracing.
        if (x.name != y.name || x.kind != y.kind || x.x != y.x || x.y != y.y || x.angle != y.angle)
            return false;
    }
    return true;
}

} // namespace

// ---- the history of a data set in the tag ----

void CVTOSTOUICore::loadWarpingHistory()
{
    // The model and flag are emptied before anything is looked up, so every early return below
    // leaves an empty history and not the rows of the plan shown before.
    m_bSimulationExists = false;
    m_pHistoryModel->resetWarpingHistory();
    if (m_pHistoryItem)
        m_pHistoryItem->clearSelection();
    if (m_currentEntry.getName().isEmpty())
        return;
    // The image is searched from the selected view, so the history comes from the tag of the
    // cephalogram on screen.
    CRecordsetImage ceph = findRecordsetImage(m_pViewWidget->selectedView(), kModality);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    if (!tag)
        return;
    // The lookup is by name, and the name of the returned record tells whether it was found; the
    // test below relies on that.
    const CTagWarpingHistoryList record = tag->getSimulation()->getWarpingHistoryList(m_currentEntry.getName());
    // A listed plan whose history the tag lacks does not show as one of no movements.
    if (record.getName() != m_currentEntry.getName()) {
        log(Logsink::Warning, QStringLiteral("The tag of %1 holds no history of the simulation %2")
                                  .arg(ceph.getFileName(), m_currentEntry.getName()));
        showMessageBox(msg("WARNING"),
                       msg("The movements of the simulation %1 are missing from the tag of %2.")
                           .arg(m_currentEntry.getName(), ceph.getFileName()),
                       2, mainWidget());
        return;
    }
    // Labels are made while loading, through getLandmarkLabel, so the rows carry the landmark's
    // display name next to its stored name.
    const QVector<SWarpingHistoryItem> rows =
        warpingHistoryRows(record, [this](const QString& name) { return getLandmarkLabel(name); });
    for (const SWarpingHistoryItem& row : rows) {
        // Index -1 means that no row is selected, the same value the drag code passes without a
        // selection. Stored rows therefore enter the model in the order of the record.
        m_pHistoryModel->addWarpingHistory(-1, row);
        SControlPointMovement movement;
        movement.x = row.x;
        movement.y = row.y;
        movement.angle = row.angle;
        addMovementToPanel(row.name, movement);
    }
}

// Puts the model's rows into the tag under the given name and stores the tag. The name need not be
// that of the current plan: saveAsDataSet passes a new one before m_currentEntry carries it.
bool CVTOSTOUICore::writeWarpingHistory(const QString& name)
{
    CRecordsetImage ceph = findRecordsetImage(m_pViewWidget->selectedView(), kModality);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    if (!tag)
        return false;
    // The record is dated today on each write, which is why resaveCurrentDataSet compares the
    // movements first and skips this call when they are equal.
    putWarpingHistoryRecord(*tag->getSimulation(), makeWarpingHistoryRecord(name, QDate::currentDate(),
                                                                            m_pHistoryModel->getWarpingHistoryList()));
    if (!saveImageTag(ceph))
        return false;
    // After a merge the tag may hold another version of this plan, so the screen is brought in
    // line with it. For a name that is not yet current, the flag stays set and saveAsDataSet
    // handles it once the entry is registered.
    if (m_bStoredOntoOther && name == m_currentEntry.getName())
        showStoredPlan();
    return true;
}

void CVTOSTOUICore::showStoredPlan()
{
    // The flag is lowered first, as the merge it reports is being dealt with now. Redo steps go as
    // well, since they were taken from a history that is about to be replaced.
    m_bStoredOntoOther = false;
    m_vecRedo.clear();
    if (m_pMovementItem)
        m_pMovementItem->resetControlPointMovements();
    // The order matters: loading fills the model and the panel, then the replay resets the panel
    // and applies the rows to the tracing. Without that reset the panel would count each movement
    // twice.
    loadWarpingHistory();
    replayWarpingHistory();
    // The merge brought the other workstation's plans into the tag: its rows too.
    if (CRecordsetData* data = recordsetData()) {
        data->reloadRecordsetVTOSTODataListFromServer(currentRecordsetKey());
        if (m_pVtoDataItem)
            m_pVtoDataItem->reloadKeepingSelection();
    }
    // The redraw comes last because it shows the tracing that the replay has rebuilt and the
    // current entry's text.
    updateSimulation();
}

// Saves the present movements as a plan called name. There are three ways to end after the tag is
// written: registered, refused with the tag put back, or unsettled with the tag left alone. True
// is returned just for the first.
bool CVTOSTOUICore::saveAsDataSet(const QString& name)
{
    CRecordsetImage ceph = findRecordsetImage(m_pViewWidget->selectedView(), kModality);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    // The full set of records is taken before the write, so that a refusal can put back a plan of
    // the same name that this save replaced, which removing the new record could not do.
    const QVector<CTagWarpingHistoryList> before =
        tag ? tag->getSimulation()->getWarpingHistoryLists() : QVector<CTagWarpingHistoryList>();
    const SRecordsetKey key = currentRecordsetKey();
    CRecordsetData* data = recordsetData();
    // The tag and then the row: one outbox item from before the first step,
    // so that a program ended between them lists the plan after its restart.
    const CRecordsetVTOSTOList::SPlanSave kept {data ? data->getChartNo() : QString(), key, name,
                                                CRecordsetImage::getKVATagFileName(key, ceph.getFileName())};
    // Without a valid key and an image file there would be nothing to complete after a restart, so
    // no item is made.
    if (data && key.isValid() && !ceph.getFileName().isEmpty())
        CRecordsetVTOSTOList::keepPlanSave(kept);
    // The tag was not stored, so there is no plan to list and the outbox item is withdrawn. A log
    // line is enough here, because saveImageTag shows its own message when a store fails.
    if (!writeWarpingHistory(name)) {
        CRecordsetVTOSTOList::takePlanSave(kept);
        log(Logsink::Warning, QStringLiteral("Failed to save VTO/STO history for %1").arg(name));
        return false;
    }
    // Kept so that both failure branches can make the former plan current again.
    const CRecordsetVTOSTO previous = m_currentEntry;
    // The entry is dated by the recordset, at midnight, and not by the moment of saving: a
    // recordset of 3 March gives 3 March 00:00 even if the plan is saved in May.
    const QDateTime created(key.createdDate, QTime(0, 0));
    m_currentEntry = CRecordsetVTOSTO(name, created, created);
    // With no recordset data the result is -1. The unsettled test needs the data object, so this
    // case runs into the refusal branch below and the tag is restored.
    const int result = data ? data->addRecordsetVTOSTODataToServer(key, m_currentEntry) : -1;
    if (result != 0 && data && data->isVTOSTOCreateUnsettled(key, name)) {
        // Its answer lost and not found since: the entry may be stored, so its
        // history stays in the tag; the outbox item stays too and lists it
        // once (as does saving it again under that name).
        CRecordsetVTOSTOList::releasePlanSave(kept);
        // The plan may exist on the server but is not confirmed, so the former entry stays current
        // and the caller gets false.
        m_currentEntry = previous;
        log(Logsink::Warning, QStringLiteral("VTO/STO data %1 may have been registered (%2)").arg(name).arg(result));
        showMessageBox(msg("WARNING"),
                       kalvora::createOutcomeText(kpquellarclient::CCreateBase::eUnchecked, result,
                                                  msg("The VTO/STO data \"%1\"").arg(name)),
                       2, mainWidget());
        return false;
    }
    if (result != 0) {
        // A refused registration leaves the tag's records as they were and says so.
        CRecordsetVTOSTOList::takePlanSave(kept);
        m_currentEntry = previous;
        if (tag) {
            // The earlier records replace the whole list and the tag is stored a second time,
            // since the first store already carried the new plan.
            tag->getSimulation()->setWarpingHistoryLists(before);
            saveImageTag(ceph);
        }
        log(Logsink::Warning, QStringLiteral("Failed to register VTO/STO data %1 (%2)").arg(name).arg(result));
        showMessageBox(msg("WARNING"), msg("Failed to save the VTO/STO data."), 2, mainWidget());
        return false;
    }
    CRecordsetVTOSTOList::takePlanSave(kept);
    // The flag is read and lowered before the selection changes, because each later tag store
    // would overwrite it. If the plan was saved under the name already current,
    // writeWarpingHistory has shown the merged plan and the flag is false by now.
    const bool merged = std::exchange(m_bStoredOntoOther, false);
    // Selecting the new entry makes the list agree with m_currentEntry, which already names it.
    if (m_pVtoDataItem)
        m_pVtoDataItem->selectVtoData(SRecordsetVTOSTO(m_currentRecordset, m_currentEntry));
    // Merged onto another workstation's tag that held a plan of this name: shown as stored.
    if (merged)
        showStoredPlan();
    updateSimulation();
    return true;
}

// Stores the current plan again if its movements differ from the tag's. True means the tag holds
// them, whether or not a write was needed; false means no named plan, no tag or a failed store.
bool CVTOSTOUICore::resaveCurrentDataSet()
{
    if (m_currentEntry.getName().isEmpty())
        return false;
    CRecordsetImage ceph = findRecordsetImage(m_pViewWidget->selectedView(), kModality);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    if (!tag)
        return false;
    // A data set with the movements it was stored with is not saved again: its date stays.
    const QString name = m_currentEntry.getName();
    const CTagWarpingHistoryList stored = tag->getSimulation()->getWarpingHistoryList(name);
    // A record of another name means the tag lacks this plan, and it is then written even if the
    // model has no movements. The null date is harmless since dates are not compared.
    if (stored.getName() == name
        && sameMovements(stored, makeWarpingHistoryRecord(name, QDate(), m_pHistoryModel->getWarpingHistoryList())))
        return true;
    return writeWarpingHistory(name);
}

// Changes which plan is current but loads nothing: the callers follow it with reloadSimulation or
// updateSimulation.
void CVTOSTOUICore::setCurrentVtoData(const SRecordsetVTOSTO& data)
{
    m_currentRecordset = data.recordset;
    m_currentEntry = data.vtosto;
    setCurrentRecordsetKey(data.recordset.getRecordsetKey());
    // Emitted after the members are set, so a receiver that asks this object for the current entry
    // gets the new one.
    emit signalVtoDataSelected(data);
    if (CRecordsetData* records = recordsetData()) {
        const QVector<CRecordset> recordsets = records->getRecordsets();
        // Stays -1 if the key is not in the list, and that value is then passed on as the selected
        // index. With keys A, B, C and a plan of B, the index is 1.
        int index = -1;
        for (int i = 0; i < recordsets.size(); ++i) {
            if (recordsets.at(i).getRecordsetKey() == data.recordset.getRecordsetKey()) {
                index = i;
                break;
            }
        }
        records->setSelectedRecordsetIdx(index);
    }
}

void CVTOSTOUICore::savePatientInfoOverlay()
{
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    if (!view)
        return;
    CRecordsetImage ceph = findRecordsetImage(view, kModality);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    if (!tag)
        return;
    // An overlay that is not found is recognised by its name differing from the one asked for.
    const viewdeck::SOverlayInfo overlay = view->getOverlay(kPatientInfo, QString());
    // Without the overlay on the view the stored position stays.
    if (overlay.strName != kPatientInfo || overlay.points.isEmpty())
        return;
    // The box shows the current patient's line, which is not stored: the tag
    // keeps its own text and style, and only a moved box changes its place.
    CTagText record = tag->getAnnotations()->getPatientInfo();
    // The first point is taken as the left and top of the box. With a stored place of (20, 30), a
    // box still at (20, 30) returns without a store, while one at (25, 30) sets left to 25 and
    // stores the tag.
    const QVector2D at = overlay.points.first();
    if (at.x() == record.getLeft() && at.y() == record.getTop())
        return;
    record.setLeft(at.x());
    record.setTop(at.y());
    tag->getAnnotations()->setPatientInfo(record);
    saveImageTag(ceph);
}

// Plans in the list can belong to recordsets other than the current one. For the current one the
// image comes from the selected view; for others it is looked up in the plan's own recordset.
CRecordsetImage CVTOSTOUICore::lateralImageOf(const SRecordsetVTOSTO& data)
{
    if (data.recordset.getRecordsetKey() == m_currentRecordset.getRecordsetKey())
        return findRecordsetImage(m_pViewWidget->selectedView(), kModality);
    return getImageOfRecordset(data.recordset, kModality);
}

// Takes the plan out of its recordset's tag and stores the tag. The server entry is not touched
// here.
bool CVTOSTOUICore::removeWarpingHistoryEntry(const SRecordsetVTOSTO& data)
{
    CRecordsetImage ceph = lateralImageOf(data);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    if (!tag)
        return false;
    removeWarpingHistoryRecord(*tag->getSimulation(), data.vtosto.getName());
    return saveImageTag(ceph);
}

bool CVTOSTOUICore::renameWarpingHistoryEntry(const SRecordsetVTOSTO& oldData, const SRecordsetVTOSTO& newData)
{
    CRecordsetImage ceph = lateralImageOf(oldData);
    const QSharedPointer<CTagInfo> tag = tagOf(ceph);
    if (!tag)
        return false;
    // The image was chosen by the old data and just the name is taken from the new, so a rename
    // stays within one tag.
    renameWarpingHistoryRecord(*tag->getSimulation(), oldData.vtosto.getName(), newData.vtosto.getName());
    return saveImageTag(ceph);
}

// ---- the data-set commands ----

void CVTOSTOUICore::slotSaveVTO()
{
    log(Logsink::Info, QStringLiteral("Save VTO/STO Data"));
    if (m_currentRecordset.isEmpty())
        return;
    CVTODataNameDialog dialog(m_currentRecordset, false, mainWidget());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // saveAsDataSet reports its own failures, so there is no else branch.
    if (saveAsDataSet(dialog.getName()))
        log(Logsink::Info, QStringLiteral("VTO/STO saved."));
}

void CVTOSTOUICore::slotEditVTO()
{
    log(Logsink::Info, QStringLiteral("Edit VTO/STO List"));
    if (m_currentRecordset.isEmpty())
        return;
    // The dialog gets the addresses of this object's lists, not copies of its own. They are
    // members, so they outlive the modal dialog.
    CVTODataListDialog dialog(m_currentRecordset, &m_vecControlPoints, &m_vecVTOSTOSettings, mainWidget());
    connect(this, &CVTOSTOUICore::signalVtoDataSaved, &dialog, &CVTODataListDialog::slotVtoDataSaved);
    connect(this, &CVTOSTOUICore::signalVtoDataSelected, &dialog,
            QOverload<const SRecordsetVTOSTO&>::of(&CVTODataListDialog::slotVtoDataSelected));
    // While exec() runs, the dialog asks for saves, renames and removals by signal, and this
    // object changes the tag and the panel at once. The connections end when the local dialog is
    // destroyed.
    connect(&dialog, &CVTODataListDialog::signalVtoDataSaveRequest, this, &CVTOSTOUICore::saveAsDataSet);
    connect(&dialog, &CVTODataListDialog::signalVtoDataUpdated, this, &CVTOSTOUICore::slotVTODataUpdated);
    connect(&dialog, &CVTODataListDialog::signalVtoDataRemoved, this, &CVTOSTOUICore::slotVTODataRemoved);
    if (dialog.exec() == QDialog::Accepted)
        log(Logsink::Info, QStringLiteral("VTO/STO edited."));
}

void CVTOSTOUICore::slotVTODataSelected(int nIndex)
{
    Q_UNUSED(nIndex)
    if (!m_pVtoDataItem)
        return;
    // The override cursor is a stack in Qt, so this call needs the restore at the end; there is no
    // return between the two. The list is disabled meanwhile to keep a second choice from starting
    // during the load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pVtoDataItem->setEnabled(false);
    // Leaving comes before setCurrentVtoData, while m_currentEntry and the history model still
    // belong to the old plan.
    leaveSimulation();
    m_vecRedo.clear();
    if (m_pMovementItem)
        m_pMovementItem->resetControlPointMovements();
    m_pMeasurementModel->clearRows();
    setCurrentVtoData(m_pVtoDataItem->getCurrentVtoData());
    reloadSimulation();
    // Tested again because the calls since the first test may have removed the panel item.
    if (m_pVtoDataItem)
        m_pVtoDataItem->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void CVTOSTOUICore::slotVTODataListLoadingCompleted()
{
    getCurrentRecordset();
    // Without the list item there is no selection to drive the load, so the simulation is reloaded
    // directly.
    if (!m_pVtoDataItem) {
        reloadSimulation();
        return;
    }
    m_pVtoDataItem->reloadVtoDataList();
    // The rebuilt list is given the current entry again, so that a refresh does not move the user
    // to another plan.
    m_pVtoDataItem->selectVtoData(SRecordsetVTOSTO(m_currentRecordset, m_currentEntry));
}

void CVTOSTOUICore::slotVTODataAdded(SRecordsetVTOSTO data)
{
    if (m_pVtoDataItem)
        m_pVtoDataItem->selectVtoData(data);
    updateSimulation();
}

void CVTOSTOUICore::slotVTODataRemoved(SRecordsetVTOSTO data)
{
    // A removed current data set is not stored again when the selection moves on.
    if (m_currentRecordset.getRecordsetKey() == data.recordset.getRecordsetKey()
        && m_currentEntry.getName() == data.vtosto.getName()) {
        m_currentEntry = CRecordsetVTOSTO();
        m_bUnsavedMoves = false;
    }
    // The tag is handled before the list row, because removing the row may move the selection and
    // with it the image on the view.
    removeWarpingHistoryEntry(data);
    if (m_pVtoDataItem)
        m_pVtoDataItem->removeVtoData(data);
}

void CVTOSTOUICore::slotVTODataUpdated(SRecordsetVTOSTO oldData, SRecordsetVTOSTO newData)
{
    renameWarpingHistoryEntry(oldData, newData);
    if (m_pVtoDataItem)
        m_pVtoDataItem->updateVtoData(oldData, newData);
    // Plans are matched by recordset and name together, since two recordsets can each have a plan
    // of the same name. If the renamed plan is the current one, m_currentEntry must follow;
    // otherwise the next resave would miss the old name in the tag and write it there again.
    if (m_currentRecordset.getRecordsetKey() == oldData.recordset.getRecordsetKey()
        && m_currentEntry.getName() == oldData.vtosto.getName()) {
        setCurrentVtoData(newData);
        updateSimulation();
    }
}

void CVTOSTOUICore::doRecordsetVTOSTOAction(const SRecordsetKey& key, const QString& name)
{
    qDebug() << "doRecordsetVTOSTOAction:" << m_pVtoDataItem.data();
    if (!m_pVtoDataItem)
        return;
    const SRecordsetVTOSTO found = m_pVtoDataItem->findVtoData(key, name);
    qDebug() << (QStringLiteral("doRecordsetVTOSTOAction:rs is ") + (found.recordset.isEmpty() ? "1" : "0"));
    // A plan that is not in the list gives an empty recordset and leaves the selection as it is.
    if (!found.recordset.isEmpty())
        m_pVtoDataItem->selectVtoData(found);
}

void CVTOSTOUICore::slotVTOSettings()
{
    log(Logsink::Info, QStringLiteral("VTO/STO Settings"));
    CVTOSTOSettingDialog dialog(mainWidget());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Accepted settings are read again before the recordsets are fetched; a cancelled dialog
    // leaves both alone.
    loadVtoStoSettings();
    if (CRecordsetData* data = recordsetData())
        data->loadRecordsetsFromServer();
}

// ---- results ----

void CVTOSTOUICore::slotAnalysisChanged(QString strName)
{
    // Rebuilds the measurement table for one analysis. Values are computed up to twice, matched by
    // measurement name, and laid out in the order of the analysis definition.
    log(Logsink::Debug, QStringLiteral("Analysis changed: %1").arg(strName));
    if (m_currentRecordset.isEmpty())
        return;
    // The model's first row is no movement, so two rows are the least that give a before and an
    // after.
    const bool movements = m_pHistoryModel->rowCount() > 1;
    CCephAnalyzing engine;
    // One engine serves both runs. It is cleared and set up in full each time, so no landmark of
    // the original tracing remains when the moved one is measured.
    const auto setUp = [&](const QVector<viewdeck::SOverlayInfo>& landmarks) {
        engine.clear();
        engine.setPixelSpacing(float(m_calibration.first), float(m_calibration.second));
        engine.setImageSize(float(m_imageSize.width()), float(m_imageSize.height()));
        engine.setModality(kModality);
        engine.setAnalysisName(strName);
        engine.setLandmarks(landmarks);
        engine.analyze();
        return engine.measurementValues();
    };
    const QHash<QString, double> before = setUp(m_originalOverlay.getOverlays());
    QHash<QString, double> after;
    if (movements)
        after = setUp(m_movement.overlay().getOverlays());

    m_pMeasurementModel->clearRows();
    CAnalysisData* definitions = CCommonstore::getInstance().getAnalysisData();
    // An unknown analysis name gives null, and the table then stays empty after the clearing
    // above.
    const CAnalysis* analysis = definitions ? definitions->getAnalysisByModalityAndName(kModality, strName) : nullptr;
    const QString chosen = m_pResultItem ? m_pResultItem->getAnalysisName() : strName;
    if (analysis) {
        for (const SMeasurementsGroup& group : analysis->getMeasurementGroups()) {
            for (const SMeasurementDisplayInfo& measurement : group.measurements) {
                // A value the engine cannot compute is missing, not 0.
                const double valueBefore = before.value(measurement.name, CMeasurementTableModel::kMissing);
                float sd = 0.0f;
                float mean = 0.0f;
                double normMean = CMeasurementTableModel::kMissing;
                double normSd = CMeasurementTableModel::kMissing;
                // A measurement without a norm still gets its row, with mean and deviation marked
                // missing, so the user sees the value itself.
                if (findStandardValue(measurement.name, kModality, chosen, &sd, &mean, m_currentRecordset)) {
                    normMean = mean;
                    normSd = sd;
                } else {
                    log(Logsink::Warning, QStringLiteral("No standard data for measurement: %1").arg(measurement.name));
                }
                if (movements)
                    m_pMeasurementModel->addBeforeAfterRow(measurement.name, valueBefore, normMean, normSd,
                                                           after.value(measurement.name,
                                                                       CMeasurementTableModel::kMissing));
                else
                    m_pMeasurementModel->addResultRow(measurement.name, valueBefore, normMean, normSd);
            }
        }
    }
    if (m_pResultItem)
        m_pResultItem->resizeColumns();
}

void CVTOSTOUICore::slotLandmarkMovement()
{
    log(Logsink::Info, QStringLiteral("LandmarkMovement"));
    if (m_pResultContainer)
        m_pResultContainer->hide();
    if (m_pMovementContainer)
        m_pMovementContainer->show();
}

void CVTOSTOUICore::slotAnalysisResult()
{
    log(Logsink::Info, QStringLiteral("AnalysisResult"));
    if (m_pMovementContainer)
        m_pMovementContainer->hide();
    if (m_pResultContainer)
        m_pResultContainer->show();
    // Results are not recomputed while their panel is hidden (see updateSimulation), so the table
    // may be out of date and is filled again on showing.
    if (m_bVtoStoEnabled && m_pResultItem && !m_pResultItem->isHidden())
        slotAnalysisChanged(m_pResultItem->getAnalysisName());
}

void CVTOSTOUICore::slotEnterMeasurement(QModelIndex index, QPoint pos, int nHeight)
{
    if (!m_pResultWidget || !index.isValid())
        return;
    const CMeasurementTableModel::Row row = m_pMeasurementModel->getRow(index.row());
    if (row.first.isEmpty())
        return;
    const QVector<double>& v = row.second;
    // Rows hold three values for a plain result and a fourth after movements. Fewer than three
    // cannot be shown, and v[3] may be read just when the size is at least 4.
    if (v.size() < 3)
        return;
    if (v.size() < 4)
        m_pResultWidget->setResult(row.first, float(v[1]), float(v[2]), float(v[0]));
    else
        m_pResultWidget->setBeforeAfter(row.first, float(v[1]), float(v[2]), float(v[0]), float(v[3]));
    m_pResultWidget->hide();
    // Centres the box on the pointer: with a width of 200 and x at 500, its left edge is asked for
    // at 400. It is hidden during the move so that it does not jump on screen.
    m_pResultWidget->moveInsideScreen(QPoint(pos.x() - m_pResultWidget->width() / 2, pos.y()), nHeight);
    m_pResultWidget->show();
}

void CVTOSTOUICore::slotLeaveMeasurement()
{
    if (m_pResultWidget)
        m_pResultWidget->hide();
}

void CVTOSTOUICore::slotAnalysisChart()
{
    log(Logsink::Info, QStringLiteral("Analysis Chart"));
    // A QPointer, because the dialog runs its own event loop in which the button could be
    // destroyed; the pointer then turns null. The button is disabled so the chart cannot be opened
    // twice.
    QPointer<QWidget> sender = qobject_cast<QWidget*>(QObject::sender());
    if (sender)
        sender->setEnabled(false);
    // Movements and the patient box are stored before the dialog is built.
    resaveCurrentDataSet();
    savePatientInfoOverlay();
    viewdeck::CView2D* view = selected2DView(m_pViewWidget);
    const bool patientInfoVisible = view && view->getOverlayVisible(kPatientInfo);
    CAnalysisChartDialog dialog(0, QStringLiteral("Ricketts"), m_currentRecordset.toString(1),
                                m_currentEntry.toString(), patientInfoVisible, m_bPartnerIntegrated, mainWidget());
    dialog.exec();
    if (sender)
        sender->setEnabled(true);
}

} // namespace kalvora
