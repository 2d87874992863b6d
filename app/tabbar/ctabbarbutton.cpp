/*
 * Gives each tab button a fixed height of 28 and a width that can grow from 80, whichever
 * constructor runs.
 */
#include "tabbar/ctabbarbutton.h"

CTabBarButton::CTabBarButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    initSize();
}

CTabBarButton::CTabBarButton(QWidget* parent)
    : QPushButton(parent)
{
    initSize();
    setCheckable(true);
}

void CTabBarButton::initSize()
{
    setMinimumSize(80, 28);
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
