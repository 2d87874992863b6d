#include "ccontrolitemlayoutmanager.h"

#include <QPushButton>

CControlitemLayoutManager::CControlitemLayoutManager(QWidget* parent)
    : CControlitemOneButton(parent, "CControlitemLayoutManager", 240, 56, "btnControlCloseLayoutManager", 40,
                            "Close Layout Manager")
{
    connect(m_pButton, &QPushButton::clicked, this, &CControlitemLayoutManager::signalClickClose);
}
