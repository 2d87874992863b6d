#pragma once
// The saved simulation data sets of one recordset: name and created date.

#include "swarpinghistoryitem.h"
#include "vtosto/srecordsetvtosto.h"

#include <QAbstractTableModel>
#include <QVector>

class CVtoDataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CVtoDataTableModel(QObject* parent = nullptr);
    ~CVtoDataTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void addRecordsetVTOSTO(const SRecordsetVTOSTO& data);
    void clearRecordsetVTOSTO();
    // An index outside the table is reported and changes nothing; the getter
    // then gives an empty record.
    void deleteRecordsetVTOSTO(int nIndex);
    SRecordsetVTOSTO getRecordsetVTOSTO(int index) const;
    void updateRecordsetVTOSTO(int nIndex, const SRecordsetVTOSTO& data);

private:
    QVector<SRecordsetVTOSTO> m_vecVTOData;
};
