#include "ccontrolitemonebutton.h"

#include "translation.h"

#include <QGridLayout>
#include <QPushButton>

CControlitemOneButton::CControlitemOneButton(QWidget* parent, const char* objectName, int width, int height,
                                             const char* buttonName, int buttonHeight, const char* text)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QLatin1String(objectName));
    resize(width, height);
    setFixedWidth(width);
    auto* outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdgControlPanelitem"));
    outer->addWidget(panel, 0, 0);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(8);
    grid->setContentsMargins(10, 8, 10, 8);
    m_pButton = new QPushButton(kalvora::translate("messages", text), panel);
    m_pButton->setObjectName(QLatin1String(buttonName));
    m_pButton->setFixedHeight(buttonHeight);
    grid->addWidget(m_pButton, 0, 0);
}
