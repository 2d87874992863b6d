/*
 * Forwards a click on the base class's m_pButton as signalCreateImage, without passing on the
 * checked state.
 */
#include "ccontrolitemcreateimage.h"

#include <QPushButton>

CControlitemCreateImage::CControlitemCreateImage(QWidget* parent)
    : CControlitemOneButton(parent, "CControlitemCreateImage", 282, 42, "btnControlCreate3DPhoto", 26,
                            "Create 3D Photo")
{
    connect(m_pButton, &QPushButton::clicked, this, &CControlitemCreateImage::signalCreateImage);
}
