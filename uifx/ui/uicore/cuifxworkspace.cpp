/*
 * Puts the main widget and a side panel next to each other and keeps the side panel between two
 * width bounds. setControlPanel and setControlPanelWidth change the panel or the bounds, and both
 * end in fitControlPanel, which raises the bounds to the panel's minimum size hint. The event
 * filter on the side area repeats that step when the panel's needs change later.
 */
#include "cuifxworkspace.h"
#include "translation.h"

#include <QCoreApplication>
#include <QEvent>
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
    m_pWdgControlPanelSub->setMinimumWidth(m_nPanelMinimum);
    m_pWdgControlPanelSub->setMaximumWidth(m_nPanelMaximum);
    m_pWdgControlPanelSub->installEventFilter(this);
    m_pGrlControlPanelSub = new QGridLayout(m_pWdgControlPanelSub);
    m_pGrlControlPanelSub->setObjectName(QStringLiteral("grlControlPanelSub"));
    m_pGrlControlPanelSub->setSpacing(0);
    m_pGrlControlPanelSub->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_pWdgControlPanelSub, 0, 2, 1, 1);

    setWindowTitle(kalvora::msg("Form"));
    QMetaObject::connectSlotsByName(this);
}

void CUIFXWorkspace::setWidget(QWidget* widget)
{
    if (widget)
        m_pGrlTabWorkspace->addWidget(widget);
}

void CUIFXWorkspace::setControlPanel(QWidget* widget)
{
    if (!widget)
        return;
    m_pGrlControlPanelSub->addWidget(widget);
    m_pControlPanel = widget;
    // The panel may already need more than the bounds allow, so it is fitted at once.
    fitControlPanel();
}

void CUIFXWorkspace::setControlPanelWidth(int width)
{
    m_nPanelMinimum = width;
    m_nPanelMaximum = width;
    // With no panel set, fitControlPanel returns early and this call alone applies the width.
    m_pWdgControlPanelSub->setFixedWidth(width);
    fitControlPanel();
}

void CUIFXWorkspace::fitControlPanel()
{
    if (!m_pControlPanel)
        return;
    // A readable panel holds over the set width.
    const int needed = m_pControlPanel->minimumSizeHint().width();
    // Bounds of 240 and 320 become 297 and 320 for a panel that needs 297, and 350 and 350 for one
    // that needs 350. A panel without a size hint reports -1 and leaves them alone. The members
    // keep the set values, so the area can shrink again when the need falls.
    m_pWdgControlPanelSub->setMinimumWidth(qMax(m_nPanelMinimum, needed));
    m_pWdgControlPanelSub->setMaximumWidth(qMax(m_nPanelMaximum, needed));
}

bool CUIFXWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    // The panel asks for a new layout when its items' widths change.
    if (watched == m_pWdgControlPanelSub && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        fitControlPanel();
    return QWidget::eventFilter(watched, event);
}

void CUIFXWorkspace::setControlPanelVisible(bool visible)
{
    // The layout skips a hidden area, so the main widget gets its width; the bounds stay for the
    // next show.
    m_pWdgControlPanelSub->setVisible(visible);
}
