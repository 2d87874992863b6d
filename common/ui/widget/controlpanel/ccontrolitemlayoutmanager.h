#pragma once
// The layout designer's "Close Layout Manager" item.

#include "ccontrolitemonebutton.h"

class CControlitemLayoutManager : public CControlitemOneButton
{
    Q_OBJECT
public:
    explicit CControlitemLayoutManager(QWidget* parent = nullptr);
signals:
    void signalClickClose();
};
