#include "cuifxcontrolpanelitem.h"

#include <QMetaObject>
#include <QVBoxLayout>

CUIFXControlPanelitem::CUIFXControlPanelitem(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXControlPanelitem"));
    resize(236, 235);
    m_pVerticalLayoutWidget = new QWidget(this);
    m_pVerticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    m_pVerticalLayoutWidget->setGeometry(0, 0, 231, 231);
    m_pVboxLayout = new QVBoxLayout(m_pVerticalLayoutWidget);
    m_pVboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_pVboxLayout->setSpacing(0);
    m_pVboxLayout->setContentsMargins(0, 0, 0, 0);
    // Items lay out their own children; the empty holder of fixed size would
    // only stick out below a shorter item.
    m_pVerticalLayoutWidget->hide();
    QMetaObject::connectSlotsByName(this);
}
