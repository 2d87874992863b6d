#pragma once
// The analysis result panel: the analysis selector and the measurement table.

#include "cuifxcontrolpanelitem.h"

#include <QModelIndex>
#include <QPoint>

class QComboBox;
class CMeasurementTableModel;
class CMeasurementTableView;

class CControlitemVTOResult : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemVTOResult(QWidget* parent = nullptr);

    QString getAnalysisName() const;
    void setModel(CMeasurementTableModel* model);
    // Sizes the table's columns after the model's columns changed.
    void resizeColumns();
    CMeasurementTableView* table() const { return m_pTable; }
    QComboBox* analysisBox() const { return m_pCmbAnalysis; }

signals:
    void signalAnalysisChanged(QString name);
    void signalEnterMeasurement(QModelIndex index, QPoint point, int nHeight);
    void signalLeaveMeasurement();

public slots:
    void slotAnalysisChagned();

private:
    void fillAnalyses();

    QComboBox* m_pCmbAnalysis = nullptr;
    CMeasurementTableView* m_pTable = nullptr;
};
