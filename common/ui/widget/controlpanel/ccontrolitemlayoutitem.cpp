#include "ccontrolitemlayoutitem.h"

#include <QPushButton>

namespace kalvora {

CControlitemLayoutItem::CControlitemLayoutItem(QWidget* parent)
    : CControlitemOneButton(parent, "CControlitemLayoutItem", 240, 42, "btnControlLMViewAdd", 26, "Add View Window")
{
    connect(m_pButton, &QPushButton::clicked, this, &CControlitemLayoutItem::signalAddViewWindow);
}

} // namespace kalvora
