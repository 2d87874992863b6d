#pragma once
// A combo of the analyses defined for a modality, "None" first; reports the
// chosen analysis by name (empty for "None").

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QComboBox;

class CControlitemAnalysis : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemAnalysis(QWidget* parent = nullptr);
    ~CControlitemAnalysis() override;

    void setAnalysesByModality(const QString& modality);
    void setAnalysisList(const QStringList& labels, const QStringList& names, const QString& current);
    void selectAnalysisByName(const QString& name);
    void selectAnalysisByText(const QString& text);
    QString getSelectedAnalysis() const;
    bool blockComboSignals(bool bBlock);

    // The name other callers use for a refill by modality.
    void setModality(const QString& modality) { setAnalysesByModality(modality); }

signals:
    void signalChangedAnalysis(QString strAnalysisName);

private slots:
    void slotSelectedAnalysis(int nIndex);

private:
    void resetToNone();

    QComboBox* m_pCmbAnalysis = nullptr;
};
