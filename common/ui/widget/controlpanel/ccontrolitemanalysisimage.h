#pragma once
// The chart window's chart image: a combo of the images the chart can show
// and two check boxes that show the tracing and the X-ray on it. A control
// that reports a change is disabled for 500 ms to swallow repeated clicks.

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

class CControlitemAnalysisImage : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 500;

    explicit CControlitemAnalysisImage(QWidget* parent = nullptr);
    ~CControlitemAnalysisImage() override;

    // Silent: the change reaches none of this item's signals.
    void setImageList(const QStringList& images, const QString& imageType, bool bSilent);
    void setCurrentImage(const QString& text, bool bSilent);
    void setTracingChecked(bool bChecked, bool bSilent);
    void setXrayChecked(bool bChecked, bool bSilent);

signals:
    void signalAnalysisImageSelectionChanged(QString strCurrent);
    void signalCheckedAnalysis(bool bChecked);
    void signalCheckedXray(bool bChecked);

protected slots:
    void slotIndexChanged(const QString& strCurrent);
    void slotCheckedAnalysis(bool bChecked);
    void slotCheckedXray(bool bChecked);

private:
    void connectCombo(bool bConnect);
    void connectTracing(bool bConnect);
    void connectXray(bool bConnect);
    void holdBriefly(QWidget* widget);

    QComboBox* m_pCmbImage = nullptr;
    QCheckBox* m_pChkTracing = nullptr;
    QCheckBox* m_pChkXray = nullptr;
    bool m_bXrayAllowed = false;
};
