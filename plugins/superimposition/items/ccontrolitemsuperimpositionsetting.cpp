/*
 * Places one button in an item frame and forwards its click as a signal, keeping no state of its
 * own.
 */
#include "ccontrolitemsuperimpositionsetting.h"

#include "itemform.h"
#include "translation.h"

#include <QPushButton>

CControlitemSuperimpositionSetting::CControlitemSuperimpositionSetting(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemSuperimpositionSetting"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 42);
    setWindowTitle(QStringLiteral("Form"));
    m_pButton = new QPushButton;
    m_pButton->setObjectName(QStringLiteral("btnControlSuperimpositionSettings"));
    m_pButton->setFixedHeight(26);
    m_pButton->setText(kalvora::msg("Superimposition Settings"));
    // The button was created without a parent; the layout hands it to the widget it is installed
    // on, which then deletes it.
    grid->addWidget(m_pButton, 0, 0);
    // Signal connected to signal: the checked argument of clicked() is dropped.
    connect(m_pButton, &QPushButton::clicked, this, &CControlitemSuperimpositionSetting::signalSuperimpositionSettings);
}

CControlitemSuperimpositionSetting::~CControlitemSuperimpositionSetting() = default;
