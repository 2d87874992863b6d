/*
 * Declares a panel item that only announces the click; opening anything is up to whoever receives
 * signalSuperimpositionSettings().
 */
#pragma once
// One button that asks for the superimposition definition editor.

#include "cuifxcontrolpanelitem.h"

class QPushButton;

class CControlitemSuperimpositionSetting : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemSuperimpositionSetting(QWidget* parent = nullptr);
    ~CControlitemSuperimpositionSetting() override;

    QPushButton* getButton() const { return m_pButton; }

signals:
    void signalSuperimpositionSettings();

private:
    // Deleted through its Qt parent, not by the destructor.
    QPushButton* m_pButton = nullptr;
};
