/*
 * Keeps a patient chart's file next to the text its items gave for it, so that a save can patch
 * the stored text instead of replacing it. keep() fills m_kept after a read; save() has prepare()
 * build m_prepared, hands the bytes to the store callback and, when they were stored or kept for
 * sending, lets stored() turn the prepared state into the kept one. After any other answer
 * m_prepared stays, and mergeOnto() can put the same change onto the server's copy.
 */
#include "ckeptchart.h"

#include "cchartmanager.h"
#include "cpatientchartmaker.h"

#include "datetimetext.h"
#include "logsink.h"
#include "spatientdisplayinfo.h"

#include <QGraphicsItem>
#include <QXmlStreamReader>

#include <memory>

namespace kalvora {

// Every early return comes after clear(), so a refused file leaves nothing kept. A missing
// encoding passes and a declared one is compared without regard to case; the round trip through
// QString then catches bytes that are not valid UTF-8, because decoding replaces them and the
// result no longer equals the input.
void CKeptChart::keep(CChartManager* manager, const QByteArray& file)
{
    clear();
    // Only UTF-8 text is written into; any other file is written anew when saved.
    QXmlStreamReader declaration(file);
    declaration.readNext();
    const QString encoding = declaration.documentEncoding().toString();
    const QString text = QString::fromUtf8(file);
    if (!manager || (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        || text.toUtf8() != file)
        return;
    CPatientChartMaker maker(manager);
    std::unique_ptr<CPatientChartInfo> items(maker.takeChartInfo(false));
    QByteArray written;
    if (!items || !CPatientChartMaker::writeChartFile(manager->chartType(), items.get(), &written))
        return;
    m_kept.file = text;
    m_kept.items = QString::fromUtf8(written);
    m_kept.places = maker.takenPlaces();
    // What the chart made for itself, no element of the file, is not stored.
    for (auto it = m_kept.places.begin(); it != m_kept.places.end(); ++it) {
        if (!it.value().isEmpty())
            continue;
        // The mark goes into the table and onto the items, because prepare() takes the places from
        // the items anew and looks for it there.
        it.value() = unstoredPlace();
        for (QGraphicsItem* item : maker.takenItems().value(it.key()))
            CPatientChartMaker::setPlace(item, unstoredPlace());
    }
}

void CKeptChart::clear()
{
    m_kept = SKeptChartFile();
    m_prepared = SKeptChartFile();
    m_placed.clear();
    m_items.clear();
}

// Tries to patch the kept file first and falls back to the items' own text when nothing is kept or
// the patch fails. `file` is written only for eReady.
CKeptChart::EPrepared CKeptChart::prepare(CChartManager* manager, QByteArray* file)
{
    m_prepared = SKeptChartFile();
    m_preparedPlaces.clear();
    m_placed.clear();
    m_items.clear();
    if (!manager)
        return EPrepared::eFailed;
    CPatientChartMaker maker(manager);
    std::unique_ptr<CPatientChartInfo> document(maker.takeChartInfo(false));
    QByteArray items;
    if (!document || !CPatientChartMaker::writeChartFile(manager->chartType(), document.get(), &items))
        return EPrepared::eFailed;
    m_prepared.items = QString::fromUtf8(items);
    m_items = maker.takenItems();
    const QHash<QString, QString> places = maker.takenPlaces();
    m_preparedPlaces = places;
    QString written;
    const bool patched = !isEmpty()
        && changeChartFile(manager->chartType(), m_kept, m_prepared.items, places,
                           dateToString(currentDate(), getDateFormat()), &written, &m_placed);
    if (!isEmpty() && !patched)
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral(": The stored chart file does not take the changes; it is written anew."));
    if (patched) {
        // Returning here leaves m_prepared.file empty, which mergeOnto() reads as no change to
        // merge.
        if (written == m_kept.file)
            return EPrepared::eSameAsKept;
        // Items marked as not stored have no element in the patched file; without these entries
        // stored() would count them as lost and drop the kept file.
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            if (it.value() == unstoredPlace())
                m_placed.insert(it.key(), unstoredPlace());
        }
    } else {
        // Written anew: every element stands where the items' file has it.
        written = m_prepared.items;
        m_placed.clear();
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            m_placed.insert(it.key(), it.key());
    }
    m_prepared.file = written;
    *file = written.toUtf8();
    return EPrepared::eReady;
}

EStoreResult CKeptChart::save(CChartManager* manager, const FStore& store)
{
    QByteArray file;
    const EPrepared prepared = prepare(manager, &file);
    if (prepared == EPrepared::eFailed)
        return EStoreResult::eFailed;
    if (prepared == EPrepared::eSameAsKept) {
        // What the server or the outbox holds already: nothing sent, nothing dated anew.
        manager->clearModified();
        return EStoreResult::eStored;
    }
    const EStoreResult result = store ? store(file) : EStoreResult::eFailed;
    if (result == EStoreResult::eStored || result == EStoreResult::eKeptUnsent) {
        stored();
        manager->clearModified();
    }
    return result;
}

SXmlMerge CKeptChart::mergeOnto(const QByteArray& server, EMergeWinner winner) const
{
    const QString theirs = QString::fromUtf8(server);
    if (isEmpty() || m_prepared.file.isEmpty() || theirs.toUtf8() != server) {
        SXmlMerge none;
        none.error = QStringLiteral("no change of a kept chart, or the server's copy is not UTF-8 text");
        return none;
    }
    // The date this save stamped is no change of the user's.
    const QString mine = withModifiedDates(m_prepared.file, modifiedDates(m_kept.file));
    SXmlMerge merged = mergeThreeWay(m_kept.file.toUtf8(), mine.toUtf8(), server, chartElementIdentity, winner,
                                     chartChangeWords);
    if (merged.ok && merged.document != server) {
        const QString text = QString::fromUtf8(merged.document);
        const QString today = dateToString(currentDate(), getDateFormat());
        QStringList dates = modifiedDates(text);
        for (QString& date : dates)
            date = today;
        merged.document = withModifiedDates(text, dates).toUtf8();
    }
    return merged;
}

// Must run before the pages change again, since m_items holds plain pointers to the items that
// prepare() found. Each item gets the place its element has in the file just stored, so the next
// patch finds it.
void CKeptChart::stored()
{
    m_kept.file = m_prepared.file;
    m_kept.items = m_prepared.items;
    m_kept.places.clear();
    bool lost = false;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        QString place = m_placed.value(it.key());
        if (place.isEmpty()) {
            Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                       QStringLiteral(": Chart item without a place in the stored file (%1)").arg(it.key()));
            lost = true;
            place = unstoredPlace();
        }
        m_kept.places.insert(it.key(), place);
        for (QGraphicsItem* item : it.value())
            CPatientChartMaker::setPlace(item, place);
    }
    m_prepared = SKeptChartFile();
    m_placed.clear();
    m_items.clear();
    // What cannot be placed is not lost: the next save writes the file anew.
    if (lost)
        m_kept = SKeptChartFile();
}

} // namespace kalvora
