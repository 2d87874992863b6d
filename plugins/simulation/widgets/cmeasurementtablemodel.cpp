/*
 * Holds the measurement rows and answers the view's requests for them. Each row is a name with a
 * vector laid out as value, mean, deviation and, for a before/after row, the later value. The two
 * add methods build that layout and hand it to appendRow(), which also sets the column count.
 * data() then picks the shown value by column and colours it through valueColor(), using the mean
 * and deviation that no column displays.
 */
#include "cmeasurementtablemodel.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QColor>
#include <QtMath>

CMeasurementTableModel::CMeasurementTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CMeasurementTableModel::appendRow(const Row& row, int columns)
{
    // The last added row decides the columns; views are told of the change.
    if (columns > m_columnCount) {
        // Column ranges are inclusive: going from 2 to 3 columns inserts 2..2, and from the
        // initial 0 to 2 inserts 0..1. The count changes between the begin and end calls, as Qt's
        // model protocol requires.
        beginInsertColumns(QModelIndex(), m_columnCount, columns - 1);
        m_columnCount = columns;
        endInsertColumns();
    } else if (columns < m_columnCount) {
        beginRemoveColumns(QModelIndex(), columns, m_columnCount - 1);
        m_columnCount = columns;
        endRemoveColumns();
    }
    const int at = m_rows.size();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(row);
    endInsertRows();
}

void CMeasurementTableModel::addResultRow(const QString& name, double value, double mean, double sd)
{
    appendRow(Row(name, {value, mean, sd}), 2);
}

void CMeasurementTableModel::addBeforeAfterRow(const QString& name, double before, double mean, double sd, double after)
{
    appendRow(Row(name, {before, mean, sd, after}), 3);
}

// The column count is kept, so the headers stay until the next added row sets it again.
void CMeasurementTableModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

CMeasurementTableModel::Row CMeasurementTableModel::getRow(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return Row();
    return m_rows.at(index);
}

int CMeasurementTableModel::rowCount(const QModelIndex&) const
{
    return m_rows.size();
}

int CMeasurementTableModel::columnCount(const QModelIndex&) const
{
    return m_columnCount;
}

QString CMeasurementTableModel::valueColor(double value, double mean, double sd)
{
    QString mean_, over, under;
    // Without settings the three names stay empty, and data() then builds an invalid QColor from
    // them.
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData()) {
        const auto* analysis = settings->getSharingSettingData()->getAnalysis();
        mean_ = analysis->getChartMeanTextColor();
        over = analysis->getChartOverTextColor();
        under = analysis->getChartUnderTextColor();
    }
    if (mean == kMissing || sd == kMissing)
        return mean_;
    const double d = value - mean;
    // With mean 80 and deviation 3, 84 is over and 76 is under, while 83 keeps the mean colour,
    // because a distance equal to the deviation still counts as inside.
    if (qAbs(d) > sd)
        return d > 0 ? over : under;
    return mean_;
}

QString CMeasurementTableModel::valueText(double value) const
{
    return value == kMissing ? kalvora::msg("Insufficient") : QString::number(value, 'f', 2);
}

QVariant CMeasurementTableModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    const QVector<double>& v = row.second;
    // Column 1 reads index 0 and column 2 reads index 3. A result row has three values, so index 3
    // fails the size checks below and yields no text or colour.
    const int valueAt = index.column() == 1 ? 0 : index.column() == 2 ? 3 : -1;
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return row.first;
        if (valueAt >= 0 && valueAt < v.size())
            return valueText(v.at(valueAt));
        return QVariant();
    }
    if (role == Qt::ForegroundRole) {
        if (index.column() == 0)
            return QColor(QStringLiteral("black"));
        if (valueAt >= 0 && valueAt < v.size())
            return QColor(valueColor(v.at(valueAt), v.value(1), v.value(2)));
        return QVariant();
    }
    return QVariant();
}

QVariant CMeasurementTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return kalvora::msg("Measurement Name");
    case 1:
        return m_columnCount > 2 ? kalvora::msg("Before") : kalvora::msg("Result");
    case 2:
        return kalvora::msg("After");
    default:
        return QVariant();
    }
}
