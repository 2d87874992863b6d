#include "ccontrolitemrecent.h"

#include "itemform.h"
#include "translation.h"

#include <QPushButton>

CControlitemRecent::CControlitemRecent(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemRecent"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 107);
    struct SButton {
        const char* name = nullptr;
        const char* text = nullptr;
        void (CControlitemRecent::*signal)() = nullptr;
    };
    static const SButton buttons[] = {
        {"btnControlRecentViewed", "Recently Viewed", &CControlitemRecent::signalRecentViewed},
        {"btnControlRecentScheduled", "Recently Scheduled", &CControlitemRecent::signalRecentScheduled},
        {"btnControlRecentAdded", "Recently Added", &CControlitemRecent::signalRecentAdded}};
    int row = 0;
    for (const SButton& b : buttons) {
        auto* button = new QPushButton(kalvora::translate("messages", b.text));
        button->setObjectName(QLatin1String(b.name));
        button->setFixedHeight(26);
        grid->addWidget(button, row++, 0);
        connect(button, &QPushButton::clicked, this, b.signal);
    }
}

CControlitemRecent::~CControlitemRecent() = default;
