/*
 * Saves a new recordset and the race of its patient as one outbox item, so that a program that
 * ends half way can finish both. save() runs the steps: the item is kept before the add, marked as
 * stored once the add succeeds, and taken away when the race is stored too; a step left open
 * releases the item to the outbox. send() walks the same steps for the outbox from the JSON
 * details that keep() wrote, so both must agree on the field names. The attempt id names the item
 * and goes with each add.
 */
#include "cnewrecordsetsave.h"

#include "ccreatebase.h"
#include "chttpclient.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "translation.h"

#include <QJsonArray>
#include <QSet>

#include <optional>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

QString describeSave(const COutbox::SItem& item)
{
    const QJsonObject fields = item.details.value(QStringLiteral("recordset")).toObject();
    return msg("New recordset %1 of patient %2")
        .arg(fields.value(QStringLiteral("createdDate")).toString(), item.chartNo);
}

// The outbox finishes new recordsets through this.
[[maybe_unused]] const bool kSendsRecordsetSaves =
    COutbox::setSender(COutbox::eRecordset, {&CNewRecordsetSave::send, &describeSave, {}, {}, {}});

// Writes a key as date and number, such as 2024-03-05/2. The number keeps two recordsets of one
// day apart. keep() and send() must build the same text, because send() looks the listed keys up
// among the stored ones.
QString keyText(const SRecordsetKey& key)
{
    return key.createdDate.toString(Qt::ISODate) + QLatin1Char('/') + QString::number(key.number);
}

QJsonObject fieldsOf(const CRecordset& recordset)
{
    return {{QStringLiteral("stage"), recordset.getStage()},
            {QStringLiteral("createdDate"), recordset.getCreatedDate().toString(Qt::ISODate)},
            {QStringLiteral("classification"), recordset.getClassification()},
            {QStringLiteral("dentalAge"), recordset.getDentalAge()},
            {QStringLiteral("description"), recordset.getDescription()}};
}

// The number 1 is only a filler: fieldsOf() keeps no number and sameFields() compares none. A date
// that does not parse gives an empty recordset, which send() turns down.
CRecordset recordsetOf(const QJsonObject& fields)
{
    return CRecordset(fields.value(QStringLiteral("stage")).toString(),
                      SRecordsetKey(QDate::fromString(fields.value(QStringLiteral("createdDate")).toString(), Qt::ISODate), 1),
                      fields.value(QStringLiteral("dentalAge")).toInt(),
                      fields.value(QStringLiteral("classification")).toString(),
                      fields.value(QStringLiteral("description")).toString());
}

bool sameFields(const CRecordset& a, const CRecordset& b)
{
    return a.getStage() == b.getStage() && a.getCreatedDate() == b.getCreatedDate()
           && a.getClassification() == b.getClassification() && a.getDentalAge() == b.getDentalAge()
           && a.getDescription() == b.getDescription();
}

// The patient's race on the server as the server holds the patient now
// (read first: the record another read holds may be behind it).
int putRace(kprestclient::CHttpClient* client, const QString& chartNo, const QString& race)
{
    CPatientData patient(client);
    if (patient.loadPatientFromServer(chartNo) != 0)
        return -1;
    CPatientInfo info = patient.getPatientInfo();
    // An equal race counts as done without an update, so a finish that runs again after the race
    // was stored sends nothing more than the read.
    if (info.getRace() == race)
        return 0;
    info.setRace(race);
    return patient.updatePatientOnServer(chartNo, info);
}

} // namespace

bool CNewRecordsetSave::keep(const SSave& save)
{
    // Without an attempt id the item has no name, and send() refuses an item without a chart
    // number, so neither is kept; save() then goes on without an outbox item.
    if (save.attemptId.isEmpty() || save.chartNo.isEmpty())
        return false;
    COutbox::SItem item;
    item.kind = COutbox::eRecordset;
    item.name = save.attemptId;
    // The mark holds the whole save: it is the item's file.
    item.path = COutbox::markPath(COutbox::eRecordset, save.attemptId);
    item.chartNo = save.chartNo;
    item.details = QJsonObject {{QStringLiteral("recordset"), fieldsOf(save.recordset)},
                                {QStringLiteral("attemptId"), save.attemptId}};
    if (save.storesRace)
        item.details.insert(QStringLiteral("race"), save.race);
    // The field is left out when the listing is not known. An empty array means something else:
    // the patient had no recordset, so in send() a listed one with the same fields counts as new.
    if (save.beforeKnown) {
        QJsonArray before;
        for (const SRecordsetKey& key : save.before)
            before.append(keyText(key));
        item.details.insert(QStringLiteral("before"), before);
    }
    return COutbox::keepHeld(item);
}

int CNewRecordsetSave::save(const SSave& save, CRecordsetData* data, CPatientData* patients, int* outcome)
{
    if (outcome)
        *outcome = kpquellarclient::CCreateBase::eNotSent;
    if (!data)
        return -1;
    // Kept before the add goes out; a program that ends during the add would otherwise leave no
    // trace of it. A failed keep does not stop the save, and `kept` then skips the outbox calls
    // below.
    const bool kept = keep(save);
    int added = kpquellarclient::CCreateBase::eNotSent;
    const int result = data->addRecordsetToServer(save.recordset, &added, save.attemptId);
    if (outcome)
        *outcome = added;
    if (result != 0) {
        // In doubt, the outbox (or the next try) settles it; refused, nothing waits.
        if (kept && kpquellarclient::CCreateBase::inDoubt(added))
            release(save.attemptId);
        else if (kept)
            take(save.attemptId);
        return result;
    }
    // Noted before the race is tried: if the program ends in between, send() skips the add and
    // goes on with the race.
    if (kept)
        noteStored(save.attemptId);
    // A race that fails does not fail the save: 0 is returned because the recordset is stored, and
    // a kept item is released to send the race later.
    const bool raceStored = !save.storesRace || storeRace(save.chartNo, save.race, patients) == 0;
    if (kept && raceStored)
        take(save.attemptId);
    else if (kept)
        release(save.attemptId);
    return 0;
}

int CNewRecordsetSave::storeRace(const QString& chartNo, const QString& race, CPatientData* shown)
{
    const int result = putRace(CCommonstore::getInstance().getHttpClient(), chartNo, race);
    if (result != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to store the race of patient %1").arg(chartNo));
        return result;
    }
    if (shown && shown->getPatientInfo().getChartNo() == chartNo) {
        CPatientInfo patient = shown->getPatientInfo();
        patient.setRace(race);
        // The patient also carries a copy of the server's record; both get the race, or the two
        // would disagree about it.
        if (std::optional<kpquellarclient::x9ds::SPatientInfo> read = patient.getServerRecord()) {
            read->strRace = race;
            patient.setServerRecord(*read);
        }
        shown->setPatientInfo(patient);
    }
    return result;
}

void CNewRecordsetSave::noteStored(const QString& attemptId)
{
    COutbox::noteHeld(COutbox::eRecordset, attemptId,
                      [](QJsonObject& details) { details.insert(QStringLiteral("stored"), true); });
}

void CNewRecordsetSave::take(const QString& attemptId) { COutbox::takeHeld(COutbox::eRecordset, attemptId); }

void CNewRecordsetSave::release(const QString& attemptId) { COutbox::releaseHeld(COutbox::eRecordset, attemptId); }

bool CNewRecordsetSave::holds(const QString& attemptId) { return COutbox::holds(COutbox::eRecordset, attemptId); }

int CNewRecordsetSave::send(const COutbox::SItem& item)
{
    // A save still running in save() owns its item; sending it here too could add the recordset
    // while that add is under way.
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const QString attemptId = item.details.value(QStringLiteral("attemptId")).toString();
    const CRecordset recordset = recordsetOf(item.details.value(QStringLiteral("recordset")).toObject());
    if (!client || attemptId.isEmpty() || item.chartNo.isEmpty() || recordset.isEmpty())
        return -1;
    if (!item.details.value(QStringLiteral("stored")).toBool()) {
        CRecordsetData data(client);
        data.setChartNo(item.chartNo);
        bool found = false;
        if (item.details.contains(QStringLiteral("before"))) {
            // The program may have ended after the add was stored and before
            // that was noted: a recordset listed now and not before, with
            // these fields, is this one.
            if (data.loadRecordsetsFromServer() != 0 || data.isRecordsetListUnreadable())
                return -1;
            QSet<QString> before;
            for (const QJsonValue& key : item.details.value(QStringLiteral("before")).toArray())
                before.insert(key.toString());
            // Example: with 2024-03-05/1 in `before`, a listed 2024-03-05/2 with equal fields
            // counts as found, while 2024-03-05/1 does not, even if its fields are equal.
            for (const CRecordset& listed : data.getRecordsets())
                found = found || (!before.contains(keyText(listed.getRecordsetKey())) && sameFields(listed, recordset));
        }
        if (!found) {
            // The add of the same identity settles one whose answer was lost first.
            int outcome = 0;
            const int result = data.addRecordsetToServer(recordset, &outcome, attemptId);
            if (result != 0)
                return result;
        }
        log(Logsink::Info, QStringLiteral("New recordset %1 of %2 %3 after a restart")
                               .arg(recordset.getCreatedDate().toString(Qt::ISODate), item.chartNo,
                                    found ? QStringLiteral("found stored") : QStringLiteral("added")));
        noteStored(attemptId);
    }
    if (!item.details.contains(QStringLiteral("race")))
        return 0;
    const int result = putRace(client, item.chartNo, item.details.value(QStringLiteral("race")).toString());
    if (result == 0)
        log(Logsink::Info, QStringLiteral("Race of %1 stored after its new recordset").arg(item.chartNo));
    return result;
}

} // namespace kalvora
