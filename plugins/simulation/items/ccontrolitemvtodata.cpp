/*
 * Fills a combo box from the common store and keeps a full SRecordsetVTOSTO in the item data of
 * each row, so lookups read the rows and not the store. Rows are identified by recordset key plus
 * data set name, never by index, because a reload can move them. Reloading is silent;
 * selectVtoData is the way to change the row and let signalCurrentIndexChanged tell the owner.
 */
#include "ccontrolitemvtodata.h"

#include "controlitemform.h"
#include "data/recordset/crecordsetdata.h"
#include "datetime/datetimetext.h"
#include "hub/ccommonstore.h"
#include "patient/spatientdisplayinfo.h"

#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

const QString kCephalo = QStringLiteral("Cephalo_Lateral");
const QString kPhoto = QStringLiteral("Photo_Lateral");

} // namespace

CControlItemVTOData::CControlItemVTOData(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlItemVTOData"));
    setFixedWidth(282);
    resize(282, 42);
    QVBoxLayout* layout = simulationform::column(this);
    m_pCmbRecordset = new QComboBox(this);
    m_pCmbRecordset->setObjectName(QStringLiteral("cmbControlRecordset"));
    m_pCmbRecordset->setFixedHeight(26);
    // The combo box's default delegate ignores item rules of a style sheet; a QStyledItemDelegate
    // applies them.
    m_pCmbRecordset->setItemDelegate(new QStyledItemDelegate(m_pCmbRecordset));
    layout->addWidget(m_pCmbRecordset);
    connect(m_pCmbRecordset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlItemVTOData::slotSelectedRecordset);
}

QString CControlItemVTOData::getVtoDataText(const SRecordsetVTOSTO& data)
{
    return QStringLiteral("%1 (%2)").arg(
        data.vtosto.getName(), kalvora::dateTimeToString(data.vtosto.getCreatedDateTime(), kalvora::getDateFormat()));
}

void CControlItemVTOData::slotSelectedRecordset(int nIndex)
{
    emit signalCurrentIndexChanged(nIndex);
}

// Leaves the list with no row selected and sends no signal, so the caller has to select a row
// afterwards. Without recordset data the list is simply empty.
void CControlItemVTOData::reloadVtoDataList()
{
    // clear() and the first addItem() both change the current index, which would otherwise reach
    // the owner while the list is half built.
    const QSignalBlocker blocker(m_pCmbRecordset);
    m_pCmbRecordset->clear();
    kalvora::CRecordsetData* recordsets = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (recordsets) {
        for (const kalvora::CRecordset& recordset : recordsets->getRecordsets()) {
            const kalvora::SRecordsetKey key = recordset.getRecordsetKey();
            // value(0) yields a default entry when there is no image of that modality, where at(0)
            // would be out of range.
            const QString cephalo = recordsets->getRecordsetImagesByModality(key, kCephalo).value(0).getFileName();
            const QString photo = recordsets->getRecordsetImagesByModality(key, kPhoto).value(0).getFileName();
            if (cephalo.isEmpty() || photo.isEmpty())
                continue;
            // The plain row comes before the recordset's data sets, which findRecordsetItem relies
            // on. With two data sets for A, no photo for B and none saved for C, the rows are A,
            // A's first, A's second, C.
            SRecordsetVTOSTO plain;
            plain.recordset = recordset;
            m_pCmbRecordset->addItem(recordset.toString(1), QVariant::fromValue(plain));
            for (const kalvora::CRecordsetVTOSTO& entry : recordsets->getRecordsetVTOSTODataList(key)) {
                SRecordsetVTOSTO data;
                data.recordset = recordset;
                data.vtosto = entry;
                m_pCmbRecordset->addItem(getVtoDataText(data), QVariant::fromValue(data));
            }
        }
    }
    m_pCmbRecordset->setCurrentIndex(-1);
}

void CControlItemVTOData::reloadKeepingSelection()
{
    // Has to be read before the reload, which drops the current index.
    const SRecordsetVTOSTO shown = getCurrentVtoData();
    reloadVtoDataList();
    // The blocker inside reloadVtoDataList has ended by now, so setting the index needs its own.
    const QSignalBlocker blocker(m_pCmbRecordset);
    int index = findItem(shown.recordset.getRecordsetKey(), shown.vtosto.getName());
    // Only a row without a data set name falls back to its recordset. A named data set that is
    // gone leaves nothing selected, and no signal tells the owner.
    if (index < 0 && shown.vtosto.getName().isEmpty())
        index = findRecordsetItem(shown.recordset.getRecordsetKey());
    m_pCmbRecordset->setCurrentIndex(index);
}

SRecordsetVTOSTO CControlItemVTOData::itemData(int index) const
{
    return m_pCmbRecordset->itemData(index).value<SRecordsetVTOSTO>();
}

int CControlItemVTOData::findItem(const kalvora::SRecordsetKey& key, const QString& name) const
{
    for (int i = 0; i < m_pCmbRecordset->count(); ++i) {
        const SRecordsetVTOSTO data = itemData(i);
        if (data.recordset.getRecordsetKey() == key && data.vtosto.getName() == name)
            return i;
    }
    return -1;
}

// Returns the first row of the recordset, which is its plain row after a reload.
int CControlItemVTOData::findRecordsetItem(const kalvora::SRecordsetKey& key) const
{
    for (int i = 0; i < m_pCmbRecordset->count(); ++i) {
        if (itemData(i).recordset.getRecordsetKey() == key)
            return i;
    }
    return -1;
}

// Tries the exact row, then the same after a reload, then the recordset's first row, then row 0.
// If the row is found at once and is already current, no signal is sent; after a reload the index
// is -1, so selecting a row does send one.
void CControlItemVTOData::selectVtoData(const SRecordsetVTOSTO& data)
{
    const kalvora::SRecordsetKey key = data.recordset.getRecordsetKey();
    const QString name = data.vtosto.getName();
    int index = findItem(key, name);
    if (index < 0) {
        reloadVtoDataList();
        index = findItem(key, name);
    }
    if (index < 0)
        index = findRecordsetItem(key);
    if (index < 0) {
        if (m_pCmbRecordset->count() == 0) {
            // The reload emptied the list silently, so the owner is told here that nothing is
            // selected.
            emit signalCurrentIndexChanged(-1);
            return;
        }
        if (m_pCmbRecordset->currentIndex() == 0) {
            emit signalCurrentIndexChanged(0);
            return;
        }
        index = 0;
    }
    m_pCmbRecordset->setCurrentIndex(index);
}

// Signals are not blocked: removing the current row makes the combo box pick another one and
// report it.
void CControlItemVTOData::removeVtoData(const SRecordsetVTOSTO& data)
{
    const int index = findItem(data.recordset.getRecordsetKey(), data.vtosto.getName());
    if (index >= 0)
        m_pCmbRecordset->removeItem(index);
}

// The row is searched by the old key and name, so oldData must be as it was before a rename. Text
// and data are replaced in place, which leaves the current index alone and sends no
// signalCurrentIndexChanged.
void CControlItemVTOData::updateVtoData(const SRecordsetVTOSTO& oldData, const SRecordsetVTOSTO& newData)
{
    const int index = findItem(oldData.recordset.getRecordsetKey(), oldData.vtosto.getName());
    if (index < 0)
        return;
    m_pCmbRecordset->setItemText(index, getVtoDataText(newData));
    m_pCmbRecordset->setItemData(index, QVariant::fromValue(newData));
}

// With nothing selected the result is a default SRecordsetVTOSTO, not an error.
SRecordsetVTOSTO CControlItemVTOData::getCurrentVtoData() const
{
    const int index = m_pCmbRecordset->currentIndex();
    return index < 0 ? SRecordsetVTOSTO() : itemData(index);
}

SRecordsetVTOSTO CControlItemVTOData::findVtoData(const kalvora::SRecordsetKey& key, const QString& name) const
{
    const int index = findItem(key, name);
    return index < 0 ? SRecordsetVTOSTO() : itemData(index);
}
