/*
 * Keeps an ordered list of movements as a four-column table whose row 0 is a fixed starting entry.
 * The constructor adds that entry and the removing methods keep it, so the list is never empty.
 * Adding after an earlier row works like an undo history: the later rows are dropped first.
 * Offsets stay in pixels and are scaled for display alone.
 */
#include "cwarpinghistorytablemodel.h"
#include "showntext.h"
#include "translation.h"

CWarpingHistoryTableModel::CWarpingHistoryTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // The remaining fields keep their defaults, so this row has the primitive kind and shows 0.00
    // for both offsets and the angle.
    SWarpingHistoryItem primitive;
    primitive.name = kalvora::msg("Primitive");
    primitive.label = primitive.name;
    m_vecHistory.append(primitive);
}

CWarpingHistoryTableModel::~CWarpingHistoryTableModel() = default;

int CWarpingHistoryTableModel::rowCount(const QModelIndex&) const
{
    return m_vecHistory.size();
}

int CWarpingHistoryTableModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant CWarpingHistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_vecHistory.size())
        return QVariant();
    const SWarpingHistoryItem& item = m_vecHistory.at(index.row());
    switch (index.column()) {
    case 0:
        return item.label;
    case 1:
        // An offset of 12.5 pixels at a spacing of 0.1 shows as 1.25; the angle below is not
        // scaled.
        return QString::number(item.x * m_pixelSpacing, 'f', 2);
    case 2:
        return QString::number(item.y * m_pixelSpacing, 'f', 2);
    case 3:
        return QString::number(item.angle, 'f', 2);
    default:
        return QVariant();
    }
}

QVariant CWarpingHistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 3)
        return QVariant();
    if (role == Qt::ToolTipRole)
        return kalvora::plainToolTip(headerData(section, orientation, Qt::DisplayRole).toString());
    if (role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return kalvora::msg("Landmark");
        case 1:
            return QStringLiteral("X");
        case 2:
            return QStringLiteral("Y");
        default:
            return kalvora::msg("Angle");
        }
    }
    if (role == Qt::TextAlignmentRole)
        return section == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    return QVariant();
}

void CWarpingHistoryTableModel::addWarpingHistory(int nSelectedRow, const SWarpingHistoryItem& item)
{
    // With five rows and row 1 selected, last is 4, rows 2 to 4 go and the item becomes the new
    // row 2. A selection of -1 or of the last row removes nothing.
    const int last = m_vecHistory.size() - 1;
    if (nSelectedRow >= 0 && nSelectedRow < last) {
        beginRemoveRows(QModelIndex(), nSelectedRow + 1, last);
        m_vecHistory.resize(nSelectedRow + 1);
        endRemoveRows();
    }
    const int row = m_vecHistory.size();
    beginInsertRows(QModelIndex(), row, row);
    m_vecHistory.append(item);
    endInsertRows();
}

void CWarpingHistoryTableModel::deleteLastWarpingHistory()
{
    if (m_vecHistory.size() <= 1)
        return;
    const int last = m_vecHistory.size() - 1;
    beginRemoveRows(QModelIndex(), last, last);
    m_vecHistory.removeLast();
    endRemoveRows();
}

void CWarpingHistoryTableModel::resetWarpingHistory()
{
    if (m_vecHistory.size() <= 1)
        return;
    // The check above keeps this range valid; with only row 0 present it would run from 1 to 0.
    beginRemoveRows(QModelIndex(), 1, m_vecHistory.size() - 1);
    m_vecHistory.resize(1);
    endRemoveRows();
}
