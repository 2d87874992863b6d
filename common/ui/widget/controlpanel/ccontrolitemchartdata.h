#pragma once
// Up to three data sets of an analysis chart: recordsets of the current
// patient with an image of the chart's analysis type and, for lateral charts,
// their treatment-simulation entries. Each later combo offers only what the
// earlier ones have not taken (compared by text). Entries carry the record as
// a "CRecordset" or "CRecordsetVTOSTO" variant.

#include "cuifxcontrolpanelitem.h"
#include "data/recordset/crecordset.h"

#include <QVariant>
#include <QVector>

class QComboBox;

class CControlitemChartData : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemChartData(QWidget* parent = nullptr);
    ~CControlitemChartData() override;

    void setAnalysisType(int nType);
    int analysisType() const { return m_nAnalysisType; }
    QVariant getFirstChartData(QString& text) const;
    QVariant getSecondChartData(QString& text) const;
    QVariant getThirdChartData(QString& text) const;
    void selectFirstChartData(const QString& fallbackText, const QString& preferredText);

signals:
    void signalChartDataSelectionChanged();

protected slots:
    void slotIndexChanged1st(const QString& strCurrent);
    void slotIndexChanged2nd(const QString& strCurrent);
    void slotIndexChanged3rd(const QString& strCurrent);
    void slotLoadVtoData();

private:
    void fillChartData();
    bool hasImageOfType(const kalvora::CRecordset& recordset) const;
    // Appends the offered entries whose text is none of `taken`.
    void appendEntries(QComboBox* combo, const QStringList& taken) const;

    int m_nAnalysisType = 0;
    QVector<kalvora::CRecordset> m_recordsets;
    QComboBox* m_pCmb1st = nullptr;
    QComboBox* m_pCmb2nd = nullptr;
    QComboBox* m_pCmb3rd = nullptr;
};
