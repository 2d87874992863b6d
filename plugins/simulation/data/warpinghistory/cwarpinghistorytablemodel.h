#pragma once
// The warping history of a simulation: "Primitive" and then every applied
// movement, shown in millimetres through the cephalogram's pixel spacing.

#include "swarpinghistoryitem.h"
#include "vtosto/srecordsetvtosto.h"

#include <QAbstractTableModel>
#include <QVector>

class CWarpingHistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CWarpingHistoryTableModel(QObject* parent = nullptr);
    ~CWarpingHistoryTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Drops the rows after a selected earlier row, then appends the item.
    void addWarpingHistory(int nSelectedRow, const SWarpingHistoryItem& item);
    void deleteLastWarpingHistory();
    void resetWarpingHistory();
    QVector<SWarpingHistoryItem> getWarpingHistoryList() const { return m_vecHistory; }
    void setPixelSpacing(double pixelSpacing) { m_pixelSpacing = pixelSpacing; }
    double getPixelSpacing() const { return m_pixelSpacing; }

private:
    QVector<SWarpingHistoryItem> m_vecHistory;
    double m_pixelSpacing = 1.0;
};
