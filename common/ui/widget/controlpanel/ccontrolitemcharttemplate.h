#pragma once
// The analysis chart templates of an analysis type, from the server's system
// files of kind 20; the file name of the current one is announced.

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QListWidget;
class QListWidgetItem;

class CControlitemChartTemplate : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    static constexpr int kChartTemplateFileKind = 20;

    // Reads the server's template list (a blocking call of at most the list wait).
    explicit CControlitemChartTemplate(QWidget* parent = nullptr);
    ~CControlitemChartTemplate() override;

    void setAnalysisType(int nType);

signals:
    void signalChartTemplateChanged(QString strTemplateFileName);

protected slots:
    void slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);

private:
    void fillTemplateList();

    QStringList m_templateFileNames;
    int m_nAnalysisType = 0;
    QListWidget* m_pLstTemplate = nullptr;
};
