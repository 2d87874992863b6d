/*
 * Presents a list of saved records as a two-column Qt table, with the name and the formatted
 * creation date. Each change to the vector is paired with the matching Qt model notification,
 * which attached views rely on to follow it. The model works in memory only, so the dialog updates
 * the server first and then mirrors a rename or deletion here.
 */
#include "cvtodatatablemodel.h"

#include "datetime/datetimetext.h"
#include "logsink.h"
#include "patient/spatientdisplayinfo.h"
#include "translation.h"

namespace {

const char* const kSource = "data\\warpinghistory\\cvtodatatablemodel";

// The caller passes its own __LINE__, because expanding the macro in here would give the same line
// for each failure.
void reportIndex(const char* expression, const char* function, int line)
{
    Logsink::GetInstance().Assert(expression, nullptr, function, kSource, line, static_cast<const char*>(nullptr));
}

} // namespace

CVtoDataTableModel::CVtoDataTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

CVtoDataTableModel::~CVtoDataTableModel() = default;

int CVtoDataTableModel::rowCount(const QModelIndex&) const
{
    return m_vecVTOData.size();
}

int CVtoDataTableModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant CVtoDataTableModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_vecVTOData.size())
        return QVariant();
    const kalvora::CRecordsetVTOSTO& entry = m_vecVTOData.at(index.row()).vtosto;
    if (index.column() == 0)
        return entry.getName();
    if (index.column() == 1)
        return kalvora::dateTimeToString(entry.getCreatedDateTime(), kalvora::getDateFormat());
    return QVariant();
}

QVariant CVtoDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return kalvora::msg("Name");
    if (section == 1)
        return kalvora::msg("Created Date");
    return QVariant();
}

void CVtoDataTableModel::addRecordsetVTOSTO(const SRecordsetVTOSTO& data)
{
    // The size before the append is the new row's number: with three records, row 3 is announced
    // and then filled.
    const int row = m_vecVTOData.size();
    beginInsertRows(QModelIndex(), row, row);
    m_vecVTOData.append(data);
    endInsertRows();
}

void CVtoDataTableModel::clearRecordsetVTOSTO()
{
    // A reset also makes attached views drop their selection, so the dialog finds no selected row
    // after a refill.
    beginResetModel();
    m_vecVTOData.clear();
    endResetModel();
}

void CVtoDataTableModel::deleteRecordsetVTOSTO(int nIndex)
{
    if (!(nIndex >= 0 && nIndex < m_vecVTOData.count())) {
        reportIndex("nIndex >= 0 && nIndex < m_vecVTOData.count()", "CVtoDataTableModel::deleteRecordsetVTOSTO", __LINE__);
        return;
    }
    beginRemoveRows(QModelIndex(), nIndex, nIndex);
    m_vecVTOData.remove(nIndex);
    endRemoveRows();
}

SRecordsetVTOSTO CVtoDataTableModel::getRecordsetVTOSTO(int index) const
{
    if (!(index >= 0 && index < m_vecVTOData.count())) {
        reportIndex("index >= 0 && index < m_vecVTOData.count()", "CVtoDataTableModel::getRecordsetVTOSTO", __LINE__);
        return SRecordsetVTOSTO();
    }
    // This is a copy, so the caller can go on using the record after its row is deleted or
    // overwritten.
    return m_vecVTOData.at(index);
}

void CVtoDataTableModel::updateRecordsetVTOSTO(int nIndex, const SRecordsetVTOSTO& data)
{
    if (!(nIndex >= 0 && nIndex < m_vecVTOData.count())) {
        reportIndex("nIndex >= 0 && nIndex < m_vecVTOData.count()", "CVtoDataTableModel::updateRecordsetVTOSTO", __LINE__);
        return;
    }
    m_vecVTOData[nIndex] = data;
    // The parameter is called nIndex, so index() still reaches the inherited method; the two
    // corners span the whole row.
    emit dataChanged(index(nIndex, 0), index(nIndex, columnCount() - 1));
}
