#pragma once
// The three tracing buttons of the analysis tab's control panel: automatic
// tracing, start and end of manual tracing. Clicks become signals; the UI core
// switches each button on or off.

#include "cuifxcontrolpanelitem.h"

class QPushButton;

class CControlitemTracing : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemTracing(QWidget* parent = nullptr);

    void setStartTracingEnabled(bool enabled);
    void setTracingWithNIMBRELEnabled(bool enabled);
    void setEndTracingEnabled(bool enabled);

signals:
    void signalTracingWithNIMBREL();
    void signalStartTracing();
    void signalEndTracing();

private:
    QPushButton* m_pBtnNimbrel = nullptr;
    QPushButton* m_pBtnStart = nullptr;
    QPushButton* m_pBtnEnd = nullptr;
};
