#include "ccontrolitemonebutton.h"

#include "itemform.h"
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
    QGridLayout* grid = buildItemPanel(this);
    QWidget* panel = grid->parentWidget();
    m_pButton = new QPushButton(kalvora::msg(text), panel);
    m_pButton->setObjectName(QLatin1String(buttonName));
    m_pButton->setFixedHeight(buttonHeight);
    grid->addWidget(m_pButton, 0, 0);
}
