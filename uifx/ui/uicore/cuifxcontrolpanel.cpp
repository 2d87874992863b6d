#include "cuifxcontrolpanel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

CUIFXControlPanel::CUIFXControlPanel(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXControlPanel"));
    resize(400, 300);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setWidgetResizable(true);
    // Right-to-left puts the vertical scroll bar on the left edge.
    m_pScrollArea->setLayoutDirection(Qt::RightToLeft);

    m_pScrollContent = new QWidget();
    m_pScrollContent->setObjectName(QStringLiteral("scrollAreaControllPanel"));
    m_pScrollContent->setGeometry(0, 0, 383, 300);
    m_pScrollContent->setLayoutDirection(Qt::LeftToRight);
    m_pGrlControlPanel = new QVBoxLayout(m_pScrollContent);
    m_pGrlControlPanel->setObjectName(QStringLiteral("grlControlPanel"));
    m_pGrlControlPanel->setSpacing(0);
    m_pGrlControlPanel->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea->setWidget(m_pScrollContent);
    gridLayout->addWidget(m_pScrollArea, 0, 0, 1, 1);

    setWindowTitle(QCoreApplication::translate("CUIFXControlPanel", "Form"));
    QMetaObject::connectSlotsByName(this);

    m_pScrollContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CUIFXControlPanel::addItem(QWidget* item)
{
    if (!item)
        return;
    item->setParent(m_pScrollContent);
    m_pGrlControlPanel->addWidget(item);
}

void CUIFXControlPanel::addStretch()
{
    auto* spacer = new QWidget(m_pScrollContent);
    spacer->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    spacer->setMinimumHeight(0);
    m_pGrlControlPanel->addWidget(spacer);
}

void CUIFXControlPanel::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_pScrollArea->setVerticalScrollBarPolicy(policy);
}
