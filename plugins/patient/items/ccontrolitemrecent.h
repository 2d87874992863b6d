#pragma once
// Three buttons for the recently viewed, scheduled and added patients.

#include "cuifxcontrolpanelitem.h"

class CControlitemRecent : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemRecent(QWidget* parent = nullptr);
    ~CControlitemRecent() override;

signals:
    void signalRecentViewed();
    void signalRecentAdded();
    void signalRecentScheduled();
};
