#pragma once
// What a view's Qt Quick scene draws of its overlays: the painters shown on a
// shown overlay layer, counted by the kind of their record.

#include "overlays/overlayimpl.h"
#include "overlays/overlayitem.h"

#include <QList>
#include <QMap>
#include <QQuickItem>
#include <QString>

namespace ktest {

inline QMap<QString, int> drawnOverlayKinds(QQuickItem* root)
{
    QMap<QString, int> drawn;
    QList<QQuickItem*> items {root};
    for (int i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    for (QQuickItem* item : qAsConst(items)) {
        auto* layer = qobject_cast<Overlays::OverlayItem*>(item);
        if (!layer || !layer->isVisible())
            continue;
        for (auto* painter : layer->findChildren<Overlays::OverlayImpl*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (painter->isVisible() && painter->overlay())
                ++drawn[QString::fromLatin1(painter->overlay()->metaObject()->className()).section(QLatin1String("::"), -1)];
        }
    }
    return drawn;
}

} // namespace ktest
