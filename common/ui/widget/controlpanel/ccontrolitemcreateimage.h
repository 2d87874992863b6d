#pragma once
// The viewer's "Create 3D Photo" item.

#include "ccontrolitemonebutton.h"

class CControlitemCreateImage : public CControlitemOneButton
{
    Q_OBJECT
public:
    explicit CControlitemCreateImage(QWidget* parent = nullptr);
signals:
    void signalCreateImage();
};
