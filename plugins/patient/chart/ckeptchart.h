#pragma once
// A stored patient chart file as read or last stored, with what the items on
// the manager's pages wrote for it then. A save writes into it only what the
// items changed since (chartfilechanges.h); a chart that was never stored is
// written as its items give it.

#include "chartfilechanges.h"

#include <QByteArray>
#include <QHash>
#include <QList>

class CChartManager;
class QGraphicsItem;

namespace kalvora {

class CKeptChart
{
public:
    enum EPrepared { eFailed = 0, eUnchanged = 1, eReady = 2 };

    // Keeps `file`, just read and made into the manager's pages; nothing is
    // kept (the next save writes the file anew) when it is not UTF-8 text.
    void keep(CChartManager* manager, const QByteArray& file);
    void clear();
    bool isEmpty() const { return m_kept.file.isEmpty(); }
    QByteArray file() const { return m_kept.file.toUtf8(); }

    // The file to store for the items as they are now; eUnchanged when it
    // would be the kept file itself.
    EPrepared prepare(CChartManager* manager, QByteArray* file);
    // After the prepared file was stored, with the pages as prepare found them:
    // it is the kept file and the items hold their places in it.
    void stored();

private:
    SKeptChartFile m_kept;
    SKeptChartFile m_prepared;
    QHash<QString, QString> m_placed;
    QHash<QString, QList<QGraphicsItem*>> m_items;
};

} // namespace kalvora
