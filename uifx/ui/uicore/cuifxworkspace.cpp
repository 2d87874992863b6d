#include "cuifxworkspace.h"

#include <QCoreApplication>
#include <QGridLayout>

CUIFXWorkspace::CUIFXWorkspace(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXWorkspace"));
    resize(1134, 783);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    m_pWdgTabWorkspace = new QWidget(this);
    m_pWdgTabWorkspace->setObjectName(QStringLiteral("wdgTabWorkspace"));
    m_pWdgTabWorkspace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pGrlTabWorkspace = new QGridLayout(m_pWdgTabWorkspace);
    m_pGrlTabWorkspace->setObjectName(QStringLiteral("grlTabWorkspace"));
    m_pGrlTabWorkspace->setSpacing(0);
    m_pGrlTabWorkspace->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_pWdgTabWorkspace, 0, 1, 1, 1);

    m_pWdgControlPanelSub = new QWidget(this);
    m_pWdgControlPanelSub->setObjectName(QStringLiteral("wdgControlPanelSub"));
    m_pWdgControlPanelSub->setMinimumWidth(240);
    m_pWdgControlPanelSub->setMaximumWidth(320);
    m_pGrlControlPanelSub = new QGridLayout(m_pWdgControlPanelSub);
    m_pGrlControlPanelSub->setObjectName(QStringLiteral("grlControlPanelSub"));
    m_pGrlControlPanelSub->setSpacing(0);
    m_pGrlControlPanelSub->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_pWdgControlPanelSub, 0, 2, 1, 1);

    setWindowTitle(QCoreApplication::translate("CUIFXWorkspace", "Form"));
    QMetaObject::connectSlotsByName(this);
}

void CUIFXWorkspace::setWidget(QWidget* widget)
{
    if (widget)
        m_pGrlTabWorkspace->addWidget(widget);
}

void CUIFXWorkspace::setControlPanel(QWidget* widget)
{
    if (widget)
        m_pGrlControlPanelSub->addWidget(widget);
}

void CUIFXWorkspace::setControlPanelWidth(int width)
{
    m_pWdgControlPanelSub->setFixedWidth(width);
}

void CUIFXWorkspace::setControlPanelVisible(bool visible)
{
    m_pWdgControlPanelSub->setVisible(visible);
}
