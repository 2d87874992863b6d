/*
 * Builds a panel item whose push buttons pass each click straight on as a signal of the item, with
 * no handler or stored state in between. A single table ties object name, caption and signal
 * together, and the constructor's loop turns its rows into widgets.
 */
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
    // QT_TRANSLATE_NOOP only marks the captions for extraction; the lookup happens in the loop, so
    // this static table never holds text of one language.
    static const SButton buttons[] = {
        {"btnControlRecentViewed", QT_TRANSLATE_NOOP("messages", "Recently Viewed"), &CControlitemRecent::signalRecentViewed},
        {"btnControlRecentScheduled", QT_TRANSLATE_NOOP("messages", "Recently Scheduled"), &CControlitemRecent::signalRecentScheduled},
        {"btnControlRecentAdded", QT_TRANSLATE_NOOP("messages", "Recently Added"), &CControlitemRecent::signalRecentAdded},
    };
    int row = 0;
    // Table order is display order: the first entry goes to grid row 0, the second to row 1.
    for (const SButton& b : buttons) {
        auto* button = new QPushButton(kalvora::msg(b.text));
        button->setObjectName(QLatin1String(b.name));
        button->setFixedHeight(26);
        grid->addWidget(button, row++, 0);
        connect(button, &QPushButton::clicked, this, b.signal);
    }
}

CControlitemRecent::~CControlitemRecent() = default;
