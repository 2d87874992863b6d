#pragma once
// The layout designer's "Add View Window" item.

#include "ccontrolitemonebutton.h"

namespace kalvora {

class CControlitemLayoutItem : public CControlitemOneButton
{
    Q_OBJECT
public:
    explicit CControlitemLayoutItem(QWidget* parent = nullptr);
signals:
    void signalAddViewWindow();
};

} // namespace kalvora
