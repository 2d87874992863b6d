#pragma once
// A stored patient chart file as read or last stored, with what the items on
// the manager's pages wrote for it then. A save writes into it only what the
// items changed since (chartfilechanges.h); a chart that was never stored is
// written as its items give it.

#include "chartfilechanges.h"
#include "transfer/coutbox.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

class CChartManager;
class QGraphicsItem;

namespace kalvora {

class CKeptChart
{
public:
    // Stores a chart file: what happened to it (CPatientChartMaker::storeChartFile).
    using FStore = std::function<EStoreResult(const QByteArray& file)>;

    // Keeps `file`, just read and made into the manager's pages; nothing is
    // kept (the next save writes the file anew) when it is not UTF-8 text.
    void keep(CChartManager* manager, const QByteArray& file);
    void clear();
    bool isEmpty() const { return m_kept.file.isEmpty(); }
    QByteArray file() const { return m_kept.file.toUtf8(); }

    // Saves the manager's pages: the file for the items as they are now goes
    // to `store`, unless it would be the kept file itself (which the server
    // or the outbox holds). The pages are marked unmodified here and only
    // here, when the server holds them or the outbox keeps them (eStored,
    // eKeptUnsent, or nothing to store); any other answer leaves them as
    // they are. No answer of `store` reads as "nothing to store".
    [[nodiscard]] EStoreResult save(CChartManager* manager, const FStore& store);

    // The change `store` was given last, put onto `server` (another
    // workstation's copy stored since the kept one) by the three-way merge of
    // stored documents, the kept file its base: each element takes this
    // window's text only where this window changed it, every other element
    // stays as the server holds it, byte for byte, elements no reader knows
    // included. An element both changed takes `winner`'s text and is one of
    // the result's conflicts. The modified date is each save's own: dated
    // anew when the result is not the server's copy. Not ok when the copies
    // do not read.
    SXmlMerge mergeOnto(const QByteArray& server, EMergeWinner winner) const;

private:
    enum class EPrepared { eFailed, eSameAsKept, eReady };
    EPrepared prepare(CChartManager* manager, QByteArray* file);
    // After the prepared file was stored, with the pages as prepare found them:
    // it is the kept file and the items hold their places in it.
    void stored();

    SKeptChartFile m_kept;
    SKeptChartFile m_prepared;
    QHash<QString, QString> m_preparedPlaces;
    QHash<QString, QString> m_placed;
    QHash<QString, QList<QGraphicsItem*>> m_items;
};

} // namespace kalvora
