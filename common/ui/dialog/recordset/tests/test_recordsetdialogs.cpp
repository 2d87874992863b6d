// The smart recordset and recordset add dialogs against the imaging server
// stand-in (demo patients K0001 with recordsets on 2024-02-01 and 2024-08-20,
// K0003 without any): slots and their refusals, dental age, description limit
// and race choice; adding and editing with the requests they send; the race
// list; the image select dialog in image and capture mode.
#include "buttonpicture.h"
#include "layoutcheck.h"
#include "cimageselectdialog.h"
#include "cimagingserverstandin.h"
#include "crecordsetimagelistwidgetitem.h"
#include "crecordsetlistwidgetitem.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "cpatientsmartrecordset.h"
#include "crecordsetadddialog.h"
#include "transfer/coutbox.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "racelist.h"
#include "sthumbnailinfo.h"

#include "appfolders.h"
#include "ccreatebase.h"
#include "data/recordset/crecordsetlist.h"

#include <QComboBox>
#include <QDateEdit>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QListView>
#include <QListWidget>
#include <QSlider>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace kalvora;

namespace {

// Builds what a picker hands to setImages(): text 0 is the file name, 1 the modality, 2 an ISO
// date and time. The default time comes back through getImportedDateTime() in
// smartSlotsAndDuplicates(), so a change to it has to be made there too.
SThumbnailInfo chosen(const QString& fileName, const QString& modality, const QString& when = QStringLiteral("2024-05-02T09:30:00"))
{
    SThumbnailInfo info;
    info.setUrlText(0, fileName);
    info.setUrlText(1, modality);
    info.setUrlText(2, when);
    return info;
}

// Goes through the dialog's own OK button, so its checks run as they do for a user. click()
// returns after the handler has finished, including a message box shown in it. The dialogs are not
// run with exec(), so result() stays 0 until OK is accepted, and a refused dialog can be corrected
// and pressed again.
void pressOk(QDialog* dialog)
{
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one server, one
// hub and the data stored so far. A test that changes a demo recordset therefore puts it back, and
// tests that add recordsets use days of their own, because a day already taken is refused.
class TestRecordsetDialogs : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Held by pointer because it is tied to one server run: it is built from the address and token
    // of a started server, and is destroyed before that server stops. restartServer() replaces it,
    // so a reference taken from it must not be kept across a restart.
    std::unique_ptr<CHubFixture> m_hub;
    // Belongs to the current server run and is asked for again after each restart. Besides the
    // hub, the direct reads with patientRecord() use it.
    QString m_token;
    // Path of the log in which the server writes one JSON object per request. It is handed over
    // with --request-log, read by changes() and deleted by markRequests().
    QString m_requestLog;

    // Both caches are emptied first, so nothing of the patient of an earlier test is left. The
    // chart number has to be set before the recordsets are loaded, since the load takes no
    // argument. A failed comparison leaves this helper at once and marks the test failed, but the
    // calling test goes on.
    void openPatient(const QString& chartNo)
    {
        m_hub->recordsets()->clear();
        m_hub->patients()->clear();
        QCOMPARE(m_hub->patients()->loadPatientFromServer(chartNo), 0);
        m_hub->recordsets()->setChartNo(chartNo);
        m_hub->recordsets()->loadRecordsetsFromServer();
    }
    // Changes two fields in a copy of the loaded patient and hands the whole copy back, so the
    // other fields stay as loaded. Has to follow openPatient(), which replaces the patient, and
    // precede the dialog under test.
    void setPatient(const QDate& birth, const QString& race)
    {
        CPatientInfo info = m_hub->patients()->getPatientInfo();
        info.setDateOfBirth(birth);
        info.setRace(race);
        m_hub->patients()->setPatientInfo(info);
    }
    // The changing requests since the last mark, as "METHOD path" (the image
    // list and the thumbnail package are read with POST).
    QStringList changes() const
    {
        static const QStringList reads = {QStringLiteral("POST /api/v1/x9ds/imagesbychartno"),
                                          QStringLiteral("POST /api/v1/fs/multifilesinone")};
        QStringList lines;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog)) {
            const QString request = line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                                    + line.value(QStringLiteral("path")).toString();
            // Lines are compared whole, and repeats and order are kept. Comparing the result with
            // a list therefore also proves how many requests were sent and in which order.
            if (!request.startsWith(QLatin1String("GET ")) && !reads.contains(request))
                lines << request;
        }
        return lines;
    }
    // Deleting the log is the mark: whatever is read afterwards was sent after this call. A
    // missing file reads as no lines, which the tests that expect no request at all rely on.
    void markRequests() { QFile::remove(m_requestLog); }
    // The stand-in again on its data with these switches, and the hub on it.
    void restartServer(const QStringList& switches)
    {
        // The hub goes first, so that its client is not left working against a server that has
        // stopped.
        m_hub.reset();
        m_server.stop();
        // The same folder is used as in initTestCase(). The switches replace the earlier ones
        // instead of adding to them, so a caller that goes on using changes() has to pass
        // --request-log again.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"), switches),
                 qPrintable(m_server.errorText()));
        m_token = m_server.requestUserToken();
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_token));
    }
    // Reads through a new CPatientData, past the patient cached in the hub, so the answer is what
    // the server stored. A failed load gives "?", which keeps it apart from an empty text, the
    // result for a patient whose race was cleared.
    QString serverRace(const QString& chartNo)
    {
        CPatientData fresh(&m_hub->client());
        return fresh.loadPatientFromServer(chartNo) == 0 ? fresh.getPatientInfo().getRace() : QStringLiteral("?");
    }
    // Settings shared by the tests; what a test changes here, cleanup() sets back.
    CSharingSettingData::CEnvironment* environment() { return m_hub->settings()->getSharingSettingData()->getEnvironment(); }

private slots:
    void initTestCase()
    {
        // Fixes how numbers and dates are turned into text, so that compared texts do not depend
        // on the language of the machine.
        QLocale::setDefault(QLocale::c());
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        // The order is fixed: the token comes from the running server, and the hub needs both the
        // token and the server's address.
        m_token = m_server.requestUserToken();
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_token));
    }
    // Runs after each test function and each data row, also after a failed one. Without it the age
    // setting of hellmanDentalAge() or the default race of racePreselection() would carry over
    // into the dialogs of later tests.
    void cleanup()
    {
        environment()->setDentalAge(eChronologicAge);
        environment()->setRace(QString());
    }
    void cleanupTestCase()
    {
        m_hub.reset();
        m_server.stop();
    }

    void racesFromTheServer()
    {
        // Set up before the first fetch, with the same name that is passed to fetchRaces(), so
        // that the message of the failing fetch further down is caught.
        CLogCapture log({QStringLiteral("RaceTest")});
        const auto races = fetchRaces("RaceTest");
        QStringList names;
        for (const auto& race : races)
            names << race.name;
        QVERIFY2(names.contains(QStringLiteral("Asian")) && names.contains(QStringLiteral("Caucasian")),
                 qPrintable(names.join(',')));

        // A server that cannot be reached: nothing but "None" is offered.
        openPatient(QStringLiteral("K0003"));
        // The patient is loaded before the address is changed, because that load needs the server.
        // The old address is remembered for the tests that follow.
        const QString base = m_hub->client().baseUrl();
        m_hub->client().setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        QVERIFY(fetchRaces("RaceTest").isEmpty());
        QVERIFY2(log.contains(QStringLiteral("Failed to fetch Race info: 1")) || log.contains(QStringLiteral("Error Code (")),
                 qPrintable(log.lines().join('\n')));
        CPatientSmartRecordset dialog;
        // The dialog reads its races while it is constructed, so the working address can go back
        // right after it. The combo box keeps the outcome of the failed read: a single entry,
        // "None".
        m_hub->client().setBaseUrl(base);
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentData().toString(), QStringLiteral("None"));
    }

    void smartSlotsAndDuplicates()
    {
        openPatient(QStringLiteral("K0003"));
        markRequests();
        CPatientSmartRecordset dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("SMART RECORDSET"));
        QVector<CRecordsetImage> images = dialog.getImages();
        QStringList modalities;
        for (const CRecordsetImage& image : images)
            modalities << image.getModality();
        // The six slots exist before any image is given, and their order is part of the check: the
        // row numbers used below count on it.
        QCOMPARE(modalities, QStringList({"Cephalo_Lateral", "Cephalo_PA", "Cephalo_SMV", "TMJ", "Panorama", "Cephalo_Carpus"}));

        dialog.setCreatedDate(QStringLiteral("2024-05-02"));
        QCOMPARE(dialog.findChild<QDateEdit*>()->date(), QDate(2024, 5, 2));
        // A text that is no date is ignored, and the day set before it stays.
        dialog.setCreatedDate(QStringLiteral("not a date"));
        QCOMPARE(dialog.findChild<QDateEdit*>()->date(), QDate(2024, 5, 2));
        // Two images share a modality, one has a modality without a slot, and the last belongs
        // into the first slot. Traced: pa1 fills row 1, the photo is dropped, pa2 finds its slot
        // filled and gets a row of its own right behind it, lat fills row 0. Six slots and one
        // extra row make seven.
        dialog.setImages({chosen("pa1.dcm", "Cephalo_PA"), chosen("photo.jpg", "Photo_Lateral"),
                          chosen("pa2.dcm", "Cephalo_PA"), chosen("lat.dcm", "Cephalo_Lateral")});
        images = dialog.getImages();
        QCOMPARE(images.size(), 7);
        QCOMPARE(images.at(1).getFileName(), QStringLiteral("pa1.dcm"));
        QCOMPARE(images.at(2).getModality(), QStringLiteral("Cephalo_PA"));
        QCOMPARE(images.at(2).getFileName(), QStringLiteral("pa2.dcm"));
        QCOMPARE(images.at(0).getFileName(), QStringLiteral("lat.dcm"));
        QCOMPARE(images.at(0).getImportedDateTime(), QDateTime(QDate(2024, 5, 2), QTime(9, 30)));
        auto* list = dialog.findChild<QListView*>(QStringLiteral("lstRecordsetImage"));
        // The view's model has to agree with getImages(): row 2 is the extra row of the second
        // Cephalo_PA image, and its file name is held under UserRole.
        QCOMPARE(list->model()->data(list->model()->index(2, 0), Qt::UserRole).toString(), QStringLiteral("pa2.dcm"));
        // Row 3, pushed down by the extra row, is a free slot and still has a picture to show. A
        // filled slot differs: it gives a null image until its thumbnail has been read, as
        // smartThumbnailsOutsidePainting() checks.
        QVERIFY(!list->model()->data(list->model()->index(3, 0), Qt::DecorationRole).value<QImage>().isNull());

        CModalDriver driver;
        // Has to be set before the press, because the message box opens inside click() and holds
        // it until the driver answers. pending() turns false once the expected message has been
        // dealt with, and messageTexts() collects the texts over the driver's whole life.
        driver.expectMessage();
        pressOk(&dialog);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(),
                 QStringList({"You can only designate one image per modality.\nPlease try again without duplicate images."}));
        QCOMPARE(dialog.result(), 0);

        // A click clears a slot; the row stays, free.
        emit list->clicked(list->model()->index(2, 0));
        // Row 2 held the second Cephalo_PA image. It stays as an empty row, so the count is still
        // seven, but just one filled slot of that modality is left and OK goes through. The
        // duplicate check thus looks at filled slots, not at rows.
        images = dialog.getImages();
        QCOMPARE(images.size(), 7);
        QVERIFY(images.at(2).getFileName().isEmpty());
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The key is made of the chosen day and a number, here 1.
        QCOMPARE(dialog.getRecordset().getRecordsetKey(), SRecordsetKey(QDate(2024, 5, 2), 1));
        QVERIFY2(changes().isEmpty(), qPrintable(changes().join('\n'))); // the dialog writes nothing
    }

    // A filled slot's thumbnail is read after the call that asked for it, never
    // inside it (a download waits in an event loop, which must not run while a
    // view paints); a thumbnail the server lacks is asked for once.
    void smartThumbnailsOutsidePainting()
    {
        openPatient(QStringLiteral("K0001"));
        CPatientSmartRecordset dialog;
        // The first file is among the demo patient's images, the second is not on the server. One
        // slot thus gets its thumbnail and the other stays without.
        dialog.setImages({chosen("20240201_0001.dcm", "Cephalo_Lateral"), chosen("missing.dcm", "Cephalo_PA")});
        QAbstractItemModel* model = dialog.findChild<QListView*>(QStringLiteral("lstRecordsetImage"))->model();
        // Connected before the first thumbnail is asked for, so that no announcement is missed.
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // Asks in the way a painting view does, through DecorationRole.
        auto thumbnail = [model](int row) { return model->data(model->index(row, 0), Qt::DecorationRole).value<QImage>(); };
        markRequests();
        // Both first questions come back empty at once, and the log shows that nothing was sent
        // while they were answered. The event loop has not run in between, so a request found here
        // would have been made inside data().
        QVERIFY(thumbnail(0).isNull());
        QVERIFY(thumbnail(1).isNull());
        QVERIFY(ktest::readJsonLines(m_requestLog).isEmpty());
        // The reading starts once the event loop runs. The arrival of the first thumbnail is
        // announced with dataChanged for row 0, which makes a view ask again; the missing image
        // brings no such signal, so the count stays at one.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QVERIFY(!thumbnail(0).isNull());
        QVERIFY(!ktest::readJsonLines(m_requestLog).isEmpty());
        markRequests();
        // Asking again for the image the server lacks must not start another request. The wait
        // gives a postponed one time to show up in the log before it is checked.
        QVERIFY(thumbnail(1).isNull());
        QTest::qWait(100);
        QVERIFY(ktest::readJsonLines(m_requestLog).isEmpty());
        QCOMPARE(changed.count(), 1);
    }

    // A recordset whose create may have been stored (its answer lost, kept
    // from an earlier run) holds its day: a recordset moved there is refused
    // before anything is sent, and the day keeps counting until it is settled.
    void unsettledCreateHoldsItsDay()
    {
        openPatient(QStringLiteral("K0001"));
        QTemporaryDir kept;
        const QString file = kept.filePath(QStringLiteral("unsettled.json"));
        // The body of the create as it would have been sent, for a day on which the demo patient
        // has no recordset. The day is what matters below.
        const QJsonObject sent {{QStringLiteral("chartNo"), QStringLiteral("K0001")},
                                {QStringLiteral("recordsetStage"), QStringLiteral("Progress")},
                                {QStringLiteral("createdDate"), QStringLiteral("2024-03-05")},
                                {QStringLiteral("classification"), QStringLiteral("Class I")},
                                {QStringLiteral("dentalAge"), 40},
                                {QStringLiteral("description"), QStringLiteral("L3REOPEN")}};
        // One create as an earlier run leaves it in the file: the owner names the request path
        // together with the chart number and the day, and attempts lists the bodies sent so far.
        const QJsonObject create {
            {QStringLiteral("key"), QStringLiteral("1 /api/v1/zezedor/recordsets #earlier-run")},
            {QStringLiteral("owner"), QStringLiteral("1 /api/v1/zezedor/recordsets @K0001/2024-03-05")},
            {QStringLiteral("order"), 1},
            {QStringLiteral("known"), QJsonArray()},
            {QStringLiteral("snapshotRead"), true},
            {QStringLiteral("attempts"), QJsonArray {sent}}};
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(QJsonObject {{QStringLiteral("creates"), QJsonArray {create}}}).toJson());
        // Closed before the path is handed over, so that the text is on disk when the file is
        // read.
        out.close();
        kpquellarclient::CCreateBase::keepUnsettledIn(file);
        // Set right after the switch, so that it also runs when a check fails and leaves the test
        // early. It was declared after the temporary folder and is therefore run before that
        // folder is deleted.
        const auto forget = qScopeGuard([] { kpquellarclient::CCreateBase::keepUnsettledIn(QString()); });
        QCOMPARE(m_hub->recordsets()->getUnsettledRecordsets().size(), 1);

        // The argument chooses the mode: 0 adds a recordset, 1 edits the one given with
        // setRecordset().
        CRecordsetAddDialog edit(1);
        edit.setRecordset(m_hub->recordsets()->getRecordsets().first());
        edit.findChild<QDateEdit*>()->setDate(QDate(2024, 3, 5));
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&edit);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"Please select another day."}));
        // The message is the one for a day taken by a stored recordset. No changing request in the
        // log shows that the refusal came before the update was sent.
        QCOMPARE(changes(), QStringList());
    }

    void smartRefusesATakenDay()
    {
        openPatient(QStringLiteral("K0001"));
        CPatientSmartRecordset dialog;
        dialog.setCreatedDate(QStringLiteral("2024-02-01"));
        CModalDriver driver;
        // Armed for the first press alone. The second press, on a free day, is expected to bring
        // no message, and it uses the same dialog to show that a refusal leaves it usable.
        driver.expectMessage();
        pressOk(&dialog);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"Please select another day."}));
        QCOMPARE(dialog.result(), 0);
        dialog.setCreatedDate(QStringLiteral("2024-02-02"));
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The age counts completed years on the day of the recordset, for a patient born on 15 June
    // 2000. One day before the 24th birthday gives 23, the birthday itself 24. The last row has a
    // later day of the month (30 against 15) in an earlier month: the month has to be compared
    // before the day, so it is still 23.
    void dentalAge_data()
    {
        QTest::addColumn<QDate>("created");
        QTest::addColumn<int>("age");
        QTest::newRow("day before birthday") << QDate(2024, 6, 14) << 23;
        QTest::newRow("birthday") << QDate(2024, 6, 15) << 24;
        QTest::newRow("month before") << QDate(2024, 5, 30) << 23;
    }
    void dentalAge()
    {
        QFETCH(QDate, created);
        QFETCH(int, age);
        openPatient(QStringLiteral("K0003"));
        setPatient(QDate(2000, 6, 15), QString());
        CPatientSmartRecordset dialog;
        // With the chronologic setting, which cleanup() restores after each test, the age is
        // calculated and cannot be chosen.
        QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetDentalAge"))->isEnabled());
        // Set after construction, so the right age comes out only if it is worked out from the day
        // that stands in the dialog at OK.
        dialog.findChild<QDateEdit*>()->setDate(created);
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getRecordset().getDentalAge(), age);
    }

    void hellmanDentalAge()
    {
        openPatient(QStringLiteral("K0003"));
        // Has to be set before the dialog is constructed, which is when the combo box gets its
        // entries and is enabled.
        environment()->setDentalAge(eHellmanAge);
        CPatientSmartRecordset dialog;
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetDentalAge"));
        QVERIFY(combo->isEnabled());
        QCOMPARE(combo->count(), 8);
        QCOMPARE(combo->itemText(7), QStringLiteral("VA"));
        // The stored number is not the position in the list: index 2 is stored as 8, and no
        // selection at all, as in the second dialog, as 9. Code that reads getDentalAge() under
        // this setting must not use it as an index.
        combo->setCurrentIndex(2);
        dialog.findChild<QDateEdit*>()->setDate(QDate(2024, 5, 3));
        pressOk(&dialog);
        QCOMPARE(dialog.getRecordset().getDentalAge(), 8);
        CPatientSmartRecordset none;
        none.findChild<QComboBox*>(QStringLiteral("cmbRecordsetDentalAge"))->setCurrentIndex(-1);
        none.findChild<QDateEdit*>()->setDate(QDate(2024, 5, 3));
        pressOk(&none);
        QCOMPARE(none.getRecordset().getDentalAge(), 9);
    }

    void descriptionKeeps512()
    {
        openPatient(QStringLiteral("K0003"));
        CPatientSmartRecordset dialog;
        auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtRecordsetDescription"));
        // One character below the limit of 512. Of the two typed characters "b" makes it 512 and
        // "c" is dropped, so the text ends in "b". The cursor is moved first because
        // setPlainText() leaves it at the start.
        edit->setPlainText(QString(511, QLatin1Char('a')));
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("bc"));
        QCOMPARE(edit->toPlainText().size(), 512);
        QVERIFY(edit->toPlainText().endsWith(QLatin1Char('b')));
        // Text set as a whole does not pass through the key handling, so the limit has to hold
        // here too: 600 characters are cut to 512.
        edit->setPlainText(QString(600, QLatin1Char('x')));
        QCOMPARE(edit->toPlainText().size(), 512);
    }

    // Shows the order of choice: the patient's race comes before the default, and the default is
    // used when the patient has none. Both are matched without regard to case and shown in the
    // server's spelling. A race missing from the list ends at "None".
    void racePreselection_data()
    {
        QTest::addColumn<QString>("patientRace");
        QTest::addColumn<QString>("defaultRace");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("patient, other case") << "asian" << "Caucasian" << "Asian";
        QTest::newRow("default") << "" << "HISPANIC" << "Hispanic";
        QTest::newRow("unknown") << "Martian" << "" << "None";
    }
    void racePreselection()
    {
        QFETCH(QString, patientRace);
        QFETCH(QString, defaultRace);
        QFETCH(QString, chosen);
        openPatient(QStringLiteral("K0003"));
        setPatient(QDate(2012, 1, 15), patientRace);
        // Patient and default are both in place before the dialog is made, since the preselection
        // is checked right after its construction.
        environment()->setRace(defaultRace);
        CPatientSmartRecordset dialog;
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
        QCOMPARE(combo->itemText(0), QStringLiteral("None"));
        QCOMPARE(combo->currentData().toString(), chosen);
        // getRace() does not follow the combo box. It says "None" until OK is accepted, and gives
        // the selected race after that.
        QCOMPARE(dialog.getRace(), QStringLiteral("None"));
        dialog.findChild<QDateEdit*>()->setDate(QDate(2024, 5, 4));
        pressOk(&dialog);
        QCOMPARE(dialog.getRace(), chosen);
    }

    void addingSendsRecordsetThenPatient()
    {
        openPatient(QStringLiteral("K0003"));
        CRecordsetAddDialog dialog(0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ADD TREATMENT RECORDSET"));
        auto* race = dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
        QVERIFY(race->isEnabled());
        QCOMPARE(race->currentData().toString(), QStringLiteral("Caucasian")); // the patient's
        // Differs from the patient's race on purpose: without a change of race no patient update
        // is sent, as addingKeepsThePatientRecord() checks.
        race->setCurrentIndex(race->findData(QStringLiteral("Asian")));
        dialog.findChild<QDateEdit*>()->setDate(QDate(2025, 1, 10));
        markRequests();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The recordset goes first and the patient's race second, so a refused recordset leaves
        // the patient untouched; refusedAddKeepsThePatient() covers that side.
        QCOMPARE(changes(), QStringList({"POST /api/v1/zezedor/recordsets", "PUT /api/v1/x9ds/patientsbychartnor2"}));
        // Both steps done: nothing of the save is left kept.
        QCOMPARE(kalvora::COutbox::items(kalvora::COutbox::eRecordset).size(), 0);
        QCOMPARE(dialog.getRecordset().getRecordsetKey(), SRecordsetKey(QDate(2025, 1, 10), 1));
        QCOMPARE(serverRace(QStringLiteral("K0003")), QStringLiteral("Asian"));
        const QVector<CRecordset> recordsets = m_hub->recordsets()->getRecordsets();
        // The added recordset becomes the selected one in the hub. The index is checked first,
        // because at() must not be given a negative one.
        QVERIFY(m_hub->recordsets()->getSelectedRecordsetIdx() >= 0);
        QCOMPARE(recordsets.at(m_hub->recordsets()->getSelectedRecordsetIdx()).getCreatedDate(), QDate(2025, 1, 10));

        // "None" clears the race; a taken day is refused before anything is sent.
        CRecordsetAddDialog second(0);
        second.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"))->setCurrentIndex(0);
        second.findChild<QDateEdit*>()->setDate(QDate(2025, 1, 10));
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&second);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"Please select another day."}));
        QCOMPARE(changes(), QStringList());
        // The refused dialog is used again with the next day and keeps its choice of "None". On
        // the server that choice becomes an empty race, not the word.
        second.findChild<QDateEdit*>()->setDate(QDate(2025, 1, 11));
        pressOk(&second);
        QCOMPARE(second.result(), int(QDialog::Accepted));
        QCOMPARE(serverRace(QStringLiteral("K0003")), QString());

        // Back to the race the patient was read with: stored as well.
        CRecordsetAddDialog third(0);
        auto* thirdRace = third.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
        thirdRace->setCurrentIndex(thirdRace->findData(QStringLiteral("Caucasian")));
        third.findChild<QDateEdit*>()->setDate(QDate(2025, 1, 12));
        pressOk(&third);
        QCOMPARE(third.result(), int(QDialog::Accepted));
        QCOMPARE(serverRace(QStringLiteral("K0003")), QStringLiteral("Caucasian"));
        // The hub's patient has to follow as well, or the next dialog would preselect an outdated
        // race.
        QCOMPARE(m_hub->patients()->getPatientInfo().getRace(), QStringLiteral("Caucasian"));
    }

    // Each row has a day of its own, because both add to the same patient and the second would
    // otherwise be refused. Changed lists the fields of the patient record that may differ
    // afterwards: the race alone in the first row, none in the second, where no patient update is
    // sent at all.
    void addingKeepsThePatientRecord_data()
    {
        QTest::addColumn<QString>("race"); // empty: the patient's, as preselected
        QTest::addColumn<QDate>("created");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("another race") << "Caucasian" << QDate(2025, 3, 1) << QStringList{"strRace"}
                                      << QStringList{"POST /api/v1/zezedor/recordsets", "PUT /api/v1/x9ds/patientsbychartnor2"};
        QTest::newRow("the same race") << "" << QDate(2025, 3, 2) << QStringList{}
                                       << QStringList{"POST /api/v1/zezedor/recordsets"};
    }
    void addingKeepsThePatientRecord()
    {
        QFETCH(QString, race);
        QFETCH(QDate, created);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, requests);
        openPatient(QStringLiteral("K0002"));
        // The raw record as the server holds it, with fields the dialog does not show. The
        // comparison afterwards would reveal a field that was lost or emptied by the update.
        const QJsonObject before = m_server.patientRecord(m_token, QStringLiteral("K0002"));
        // Makes sure that the record was read and that it has a classification which an update of
        // the race could lose.
        QCOMPARE(before.value("strClassification").toString(), QStringLiteral("Class II Division 1"));
        CRecordsetAddDialog dialog(0);
        dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetAddType"))->setCurrentIndex(1);
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
        QCOMPARE(combo->currentData().toString(), before.value("strRace").toString());
        if (!race.isEmpty())
            combo->setCurrentIndex(combo->findData(race));
        dialog.findChild<QDateEdit*>()->setDate(created);
        markRequests();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(changes(), requests);
        const QJsonObject after = m_server.patientRecord(m_token, QStringLiteral("K0002"));
        // Compared as joined text, so a failure names the fields that differ.
        QCOMPARE(ktest::changedKeys(before, after).join(QLatin1Char(',')), changed.join(QLatin1Char(',')));
        QCOMPARE(after.value("strRace").toString(), race.isEmpty() ? before.value("strRace").toString() : race);
    }

    void refusedAddKeepsThePatient()
    {
        openPatient(QStringLiteral("K0003"));
        // The hub still holds K0003 as the patient, and just the chart number of its recordsets is
        // changed. The create is thus refused by the server, while the race in the dialog belongs
        // to a patient who does exist.
        m_hub->recordsets()->setChartNo(QStringLiteral("K9999")); // the server knows no such patient
        CRecordsetAddDialog dialog(0);
        auto* race = dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
        race->setCurrentIndex(race->findData(QStringLiteral("African")));
        dialog.findChild<QDateEdit*>()->setDate(QDate(2025, 2, 1));
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&dialog);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"The recordset could not be added."}));
        QCOMPARE(dialog.result(), 0);
        // What was entered survives the refusal, so the user can correct it or press OK again.
        QCOMPARE(dialog.findChild<QDateEdit*>()->date(), QDate(2025, 2, 1));
        QCOMPARE(changes(), QStringList({"POST /api/v1/zezedor/recordsets"}));
        // A refusal is a definite answer, so nothing is kept for later. After a lost answer it is
        // different: addingWithLostAnswer() finds one kept item there.
        QCOMPARE(kalvora::COutbox::items(kalvora::COutbox::eRecordset).size(), 0);
        QVERIFY(serverRace(QStringLiteral("K0003")) != QStringLiteral("African"));
    }

    // Add Recordset → OK with the server's answer lost (it stored the
    // recordset): the press finds it on the server and says so; with the
    // check lost too, the press says it may have been stored and leaves the
    // dialog open, and the second OK finds it. One recordset either way;
    // with the description corrected before the second OK, it holds the
    // correction.
    void addingWithLostAnswer_data()
    {
        // Each row uses its own day, so that the recordset stored by one row does not make the day
        // taken for the next.
        QTest::addColumn<bool>("checkLost");
        QTest::addColumn<QDate>("created");
        QTest::addColumn<QString>("corrected");
        QTest::newRow("one press after the loss") << false << QDate(2025, 4, 1) << QString();
        QTest::newRow("check lost too, a second press") << true << QDate(2025, 4, 2) << QString();
        QTest::newRow("check lost too, an edited second press") << true << QDate(2025, 4, 3)
                                                                << QStringLiteral("Second visit");
    }
    void addingWithLostAnswer()
    {
        QFETCH(bool, checkLost);
        QFETCH(QDate, created);
        QFETCH(QString, corrected);
        // The list the dialog checks the day against is the first read, the
        // create's list of what was there before its send the second, the check the third.
        QStringList switches {QStringLiteral("--request-log"), m_requestLog, QStringLiteral("--drop-reply"),
                              QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/recordsets"), QStringLiteral("1")};
        // The number at the end says which answer to such a request is dropped, here the third.
        // The counting belongs to the restarted server, so a further read of this list before the
        // check, in openPatient() or in the dialog, would move the loss to another step.
        if (checkLost)
            switches << QStringLiteral("--drop-reply") << QStringLiteral("GET")
                     << QStringLiteral("/api/v1/zezedor/recordsets/chartno/K0001") << QStringLiteral("3");
        restartServer(switches);
        openPatient(QStringLiteral("K0001"));
        CRecordsetAddDialog dialog(0);
        dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetAddType"))->setCurrentIndex(1);
        dialog.findChild<QDateEdit*>()->setDate(created);
        auto* description = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtRecordsetAddDescription"));
        // Misspelled on purpose: the third row corrects it before the second press, and the rows
        // without a correction expect it to be stored as it stands.
        description->setPlainText(QStringLiteral("Secnod visit"));
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&dialog);
        QTRY_VERIFY(!driver.pending());
        if (checkLost) {
            // With both the answer and the check lost, the dialog cannot know the outcome. It says
            // so, is not accepted, and leaves the decision to the next press.
            QVERIFY2(driver.messageTexts().last().contains(QStringLiteral("may have been stored")),
                     qPrintable(driver.messageTexts().last()));
            QCOMPARE(dialog.result(), 0);
            // In doubt, the save stays kept: a program ended now finishes it after its restart.
            QCOMPARE(kalvora::COutbox::items(kalvora::COutbox::eRecordset).size(), 1);
            if (!corrected.isEmpty())
                description->setPlainText(corrected);
            driver.expectMessage();
            pressOk(&dialog);
            QTRY_VERIFY(!driver.pending());
        }
        // The driver gathers the texts of both presses, so two are expected after a lost check and
        // one otherwise.
        QCOMPARE(driver.messageTexts().size(), checkLost ? 2 : 1);
        QVERIFY2(driver.messageTexts().last().contains(corrected.isEmpty() ? QStringLiteral("was not stored a second time")
                                                                           : QStringLiteral("applied your latest changes")),
                 qPrintable(driver.messageTexts().last()));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(kalvora::COutbox::items(kalvora::COutbox::eRecordset).size(), 0);
        // One create over both presses. The second press has to recognise its own recordset and
        // bring a corrected description to it by other means than another create.
        QCOMPARE(changes().count(QStringLiteral("POST /api/v1/zezedor/recordsets")), 1);
        // Loaded again, so that the loop below counts what the server holds and not what the hub
        // remembers. A second recordset on the same day would make the count 2.
        openPatient(QStringLiteral("K0001"));
        int listed = 0;
        for (const CRecordset& recordset : m_hub->recordsets()->getRecordsets()) {
            if (recordset.getCreatedDate() != created)
                continue;
            ++listed;
            QCOMPARE(recordset.getDescription(), corrected.isEmpty() ? QStringLiteral("Secnod visit") : corrected);
        }
        QCOMPARE(listed, 1);
        // Back to a server that drops no answers, for the tests that follow. The log is named
        // again, because a restart starts from the switches given here.
        restartServer({QStringLiteral("--request-log"), m_requestLog});
    }

    // The Edit and the Add dialog's buttons, in the program's skin, read:
    // no platform picture on the accent ground.
    void buttonsReadable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("add") << 0;
        QTest::newRow("edit") << 1;
    }
    void buttonsReadable()
    {
        QFETCH(int, mode);
        openPatient(QStringLiteral("K0001"));
        // A platform whose dialog buttons carry pictures, as some desktops' do.
        struct SPicturedButtons : QProxyStyle
        {
            // Overrides the one hint that puts pictures on dialog buttons and passes the others
            // on, so the rest of the look stays that of the base style.
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* data) const override
            {
                return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
            }
        };
        // The name is remembered and not the pointer, because setStyle() deletes the style it
        // replaces.
        const QString styleBefore = qApp->style()->objectName();
        qApp->setStyle(new SPicturedButtons);
        // Declared before the window and the dialog, so it runs after both are destroyed, and also
        // when a check ends the test early.
        const auto restoreStyle = qScopeGuard([&styleBefore] { qApp->setStyle(styleBefore); });
        QWidget window;
        QVERIFY(ktest::dressAsMainWindow(&window));
        // Gets the dressed window as its parent, so that it is shown in the program's skin.
        CRecordsetAddDialog dialog(mode, &window);
        if (mode == 1)
            dialog.setRecordset(m_hub->recordsets()->getRecordset(SRecordsetKey(QDate(2024, 2, 1), 1)));
        dialog.show();
        // The buttons are looked at as drawn, so the dialog has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList found = ktest::buttonFindings(&dialog);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void editing()
    {
        openPatient(QStringLiteral("K0001"));
        const SRecordsetKey first(QDate(2024, 2, 1), 1);
        const SRecordsetKey second(QDate(2024, 8, 20), 1);
        // Loaded beforehand so that the hub knows the images when the date changes; their names
        // are part of the names of the tag files. The case of a list that arrives later is tested
        // in movedTagsGoWhenTheListComes().
        m_hub->recordsets()->loadRecordsetImagesFromServer(second);
        const QVector<CRecordsetImage> images = m_hub->recordsets()->getRecordsetImages(second);
        QVERIFY(!images.isEmpty());

        // OK with nothing changed: accepted, nothing sent, the recordset as it was.
        {
            CRecordsetAddDialog unchanged(1);
            const CRecordset stored = m_hub->recordsets()->getRecordset(second);
            unchanged.setRecordset(stored);
            markRequests();
            pressOk(&unchanged);
            QCOMPARE(unchanged.result(), int(QDialog::Accepted));
            QCOMPARE(changes(), QStringList());
            const CRecordset kept = unchanged.getRecordset();
            QCOMPARE(kept.getRecordsetKey(), second);
            QCOMPARE(kept.getStage(), stored.getStage());
            QCOMPARE(kept.getClassification(), stored.getClassification());
            QCOMPARE(kept.getDentalAge(), stored.getDentalAge());
            QCOMPARE(kept.getDescription(), stored.getDescription());
        }

        // The date of another recordset: warned, nothing sent, the old key kept.
        CRecordsetAddDialog dialog(1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("EDIT TREATMENT RECORDSET"));
        QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"))->isEnabled());
        dialog.setRecordset(m_hub->recordsets()->getRecordset(second));
        // Another recordset of the patient already has this day. After the refusal getRecordset()
        // must still give the old key, not the date that stands in the edit.
        dialog.findChild<QDateEdit*>()->setDate(first.createdDate);
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&dialog);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"Please select another day."}));
        QCOMPARE(dialog.getRecordset().getRecordsetKey(), second);
        QCOMPARE(changes(), QStringList());

        // A new date: the recordset is updated, no patient record is sent, and the
        // cached tag files of its images under both keys are gone.
        const SRecordsetKey moved(QDate(2024, 8, 21), 1);
        // Opening a file for writing does not create its folder, so the folder has to be there
        // first.
        QDir().mkpath(getImagesFolder());
        QStringList tagFiles;
        // One file under the key before the move and one under the key after it, because the name
        // is built from key and image. A file left under the new key would be taken for the tags
        // of the moved images.
        for (const SRecordsetKey& key : {second, moved}) {
            const QString path = getImagesFolder() + QLatin1Char('/') + CRecordsetImage::getKVATagFileName(key, images.first().getFileName());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("stale");
            tagFiles << path;
        }
        dialog.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("moved a day"));
        dialog.findChild<QDateEdit*>()->setDate(moved.createdDate);
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // New date and new description travel in a single update, and the patient record is not
        // part of it.
        QVERIFY2(changes() == QStringList({"PUT /api/v1/zezedor/recordsets"}), qPrintable(changes().join('\n')));
        for (const QString& path : tagFiles)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QCOMPARE(m_hub->recordsets()->getRecordset(moved).getDescription(), QStringLiteral("moved a day"));

        // Unchanged date: no checks, even with a refusing day rule; a recordset
        // the server holds no more is said, nothing is sent and the dialog stays.
        CRecordsetAddDialog again(1);
        CRecordset missing = m_hub->recordsets()->getRecordset(moved);
        // The number in the key differs from the 1 used elsewhere in this test, and the day
        // belongs to no recordset of the patient, so the server cannot find it.
        missing.setRecordsetKey(SRecordsetKey(QDate(2020, 1, 1), 4)); // not on the server
        again.setRecordset(missing);
        // A change is needed here: with nothing changed, OK would accept at once, as the first
        // block shows, and the missing recordset would go unnoticed.
        again.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("not on the server"));
        markRequests();
        driver.expectMessage();
        pressOk(&again);
        QTRY_VERIFY(!driver.pending());
        // The same driver already holds the message about the taken day, hence the last text.
        QCOMPARE(driver.messageTexts().last(),
                 QStringLiteral("The recordset was removed or given another date on another workstation since it "
                                "was shown here; it was not changed."));
        QCOMPARE(again.result(), 0);
        QCOMPARE(again.getRecordset().getRecordsetKey(), missing.getRecordsetKey());
        QCOMPARE(changes(), QStringList());

        // Put the demo recordset back.
        CRecordsetAddDialog back(1);
        back.setRecordset(m_hub->recordsets()->getRecordset(moved));
        // Later tests look this recordset up by its old day, so the move has to be undone.
        back.findChild<QDateEdit*>()->setDate(second.createdDate);
        pressOk(&back);
        QCOMPARE(back.result(), int(QDialog::Accepted));
    }

    // Two workstations editing one recordset, both showing it as loaded: B
    // stores first, then A. A field only one changed keeps that change; a
    // field both changed is asked about, naming it, and stored as answered;
    // what the server holds already is not sent again.
    void twoWorkstationsOnOneRecordset_data()
    {
        // The columns starting with b and a are what the two dialogs enter, the stored ones what
        // the server must hold in the end. aPuts is the number of updates A may send: 0 where the
        // server already has the result.
        QTest::addColumn<QString>("bClass");        // empty: B leaves it
        QTest::addColumn<QString>("bDescription");  // empty: B leaves it
        QTest::addColumn<QString>("aDescription");
        QTest::addColumn<QString>("answer");        // to A's question, empty when none may come
        QTest::addColumn<QString>("storedClass");   // empty: as loaded
        QTest::addColumn<QString>("storedDescription");
        QTest::addColumn<int>("aPuts");
        QTest::newRow("B the class, A the description")
            << "Class III" << "" << "A wrote" << "" << "Class III" << "A wrote" << 1;
        QTest::newRow("both the description, the other's kept")
            << "" << "B wrote" << "A wrote" << "Keep the Other Recordset" << "" << "B wrote" << 0;
        // B changed both fields and A the description alone. The question is about the
        // description; B's class stays although A answers "Replace with Mine", because A did not
        // touch it.
        QTest::newRow("both the description, mine kept")
            << "Class III" << "B wrote" << "A wrote" << "Replace with Mine" << "Class III" << "A wrote" << 1;
        // Both entered the same text, so there is nothing to ask and nothing left to send.
        QTest::newRow("both the same description")
            << "" << "same words" << "same words" << "" << "" << "same words" << 0;
    }
    void twoWorkstationsOnOneRecordset()
    {
        QFETCH(QString, bClass);
        QFETCH(QString, bDescription);
        QFETCH(QString, aDescription);
        QFETCH(QString, answer);
        QFETCH(QString, storedClass);
        QFETCH(QString, storedDescription);
        QFETCH(int, aPuts);
        openPatient(QStringLiteral("K0001"));
        const SRecordsetKey key(QDate(2024, 8, 20), 1);
        const CRecordset loaded = m_hub->recordsets()->getRecordset(key);
        QCOMPARE(loaded.getRecordsetKey(), key);
        // Writes the recordset back as it was loaded, even when a check fails, so that each row
        // starts from the same state. It uses a list of its own and not the dialogs under test.
        const auto putBack = qScopeGuard([&] {
            CRecordsetList server(&m_hub->client());
            server.setChartNo(QStringLiteral("K0001"));
            server.updateRecordsetOnServer(key, loaded);
        });
        if (storedClass.isEmpty())
            storedClass = loaded.getClassification();
        // Conditions for a meaningful run: if the demo recordset already had these values, the
        // rows could pass without any change having been stored.
        QVERIFY(loaded.getClassification() != QLatin1String("Class III"));
        QVERIFY(loaded.getDescription() != storedDescription);

        // A gets its copy before B stores, which makes A's view of the recordset outdated by the
        // time OK is pressed.
        CRecordsetAddDialog a(1);
        a.setRecordset(loaded);
        {
            CRecordsetAddDialog b(1);
            b.setRecordset(loaded);
            if (!bClass.isEmpty()) {
                auto* combo = b.findChild<QComboBox*>(QStringLiteral("cmbRecordsetAddClass"));
                combo->setCurrentIndex(combo->findData(bClass));
            }
            if (!bDescription.isEmpty())
                b.findChild<QPlainTextEdit*>(QStringLiteral("txtRecordsetAddDescription"))->setPlainText(bDescription);
            // B finishes first and is gone at the end of the block. A is then pressed against what
            // B left on the server.
            pressOk(&b);
            QCOMPARE(b.result(), int(QDialog::Accepted));
        }
        CModalDriver driver;
        QStringList asked;
        // When no question is due, the driver still waits for a message, so that an unexpected one
        // is answered and recorded instead of holding the test. The check after the press then
        // demands that none came.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        else
            driver.expectMessage();
        markRequests();
        a.findChild<QPlainTextEdit*>(QStringLiteral("txtRecordsetAddDescription"))->setPlainText(aDescription);
        pressOk(&a);
        QTRY_COMPARE(a.result(), int(QDialog::Accepted));
        if (answer.isEmpty()) {
            QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        } else {
            // One question in all, naming the field both changed. The classification must not be
            // mentioned, since at most B changed it.
            QVERIFY2(asked.size() == 1 && asked.first().contains(QLatin1String("description"))
                         && !asked.first().contains(QLatin1String("classification"))
                         && asked.first().contains(QLatin1String("another workstation")),
                     qPrintable(asked.join('|')));
        }
        QCOMPARE(changes().count(QStringLiteral("PUT /api/v1/zezedor/recordsets")), aPuts);

        // A new list, filled from the server, shows what is stored without leaning on the hub or
        // on either dialog.
        CRecordsetList server(&m_hub->client());
        server.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(server.loadDataFromServer(), 0);
        const CRecordset stored = server.getRecordset(key);
        QCOMPARE(stored.getClassification(), storedClass);
        QCOMPARE(stored.getDescription(), storedDescription);
        QCOMPARE(stored.getStage(), loaded.getStage());
        QCOMPARE(stored.getDentalAge(), loaded.getDentalAge());
        // The window holds what is stored.
        QCOMPARE(a.getRecordset().getDescription(), storedDescription);
        QCOMPARE(a.getRecordset().getClassification(), storedClass);
    }

    // A new date whose image list comes after the dialog closed: the cached
    // tags of its images go when the list arrives, once.
    void movedTagsGoWhenTheListComes()
    {
        openPatient(QStringLiteral("K0001"));
        const SRecordsetKey second(QDate(2024, 8, 20), 1);
        const SRecordsetKey moved(QDate(2024, 8, 22), 1);
        QString name;
        {
            // Reads the image name through a separate object, so that the hub's own list stays
            // unread. That is the state this test needs, and it is checked right after the block.
            CRecordsetData fresh(&m_hub->client());
            fresh.setChartNo(QStringLiteral("K0001"));
            fresh.loadRecordsetImagesFromServer(second);
            QTRY_VERIFY(fresh.readyRecordsetImages(second));
            name = fresh.getRecordsetImages(second).value(0).getFileName();
        }
        QVERIFY(!name.isEmpty());
        QVERIFY(!m_hub->recordsets()->readyRecordsetImages(second));
        QDir().mkpath(getImagesFolder());
        // Writes a five byte file where the tags of this image would be cached under the given
        // key. Returns its path, or a null text if it could not be written, which the check below
        // the two calls looks for.
        const auto stale = [&](const SRecordsetKey& key) {
            const QString path = getImagesFolder() + QLatin1Char('/') + CRecordsetImage::getKVATagFileName(key, name);
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("stale") == 5 ? path : QString();
        };
        const QStringList tagFiles = {stale(second), stale(moved)};
        QVERIFY(!tagFiles.contains(QString()));

        CRecordsetAddDialog dialog(1);
        dialog.setRecordset(m_hub->recordsets()->getRecordset(second));
        dialog.findChild<QDateEdit*>()->setDate(moved.createdDate);
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The dialog has already been accepted. It is the arrival of this list, under the new key,
        // that tells which tag files to remove, and those under the old key have to go as well.
        m_hub->recordsets()->loadRecordsetImagesFromServer(moved);
        for (const QString& path : tagFiles)
            QTRY_VERIFY2(!QFile::exists(path), qPrintable(path));
        // A later arrival of the same list removes nothing more.
        QCOMPARE(stale(moved), tagFiles.last());
        // The file was written anew just before. If the removal were still waiting for lists, this
        // second arrival would delete it, and with it tags that are valid by now.
        m_hub->recordsets()->loadRecordsetImagesFromServer(moved);
        QCoreApplication::processEvents();
        QVERIFY(QFile::exists(tagFiles.last()));
        QFile::remove(tagFiles.last());

        // The way back needs the recordset under its new key, so the test waits until the hub has
        // it.
        QTRY_VERIFY(!m_hub->recordsets()->getRecordset(moved).isEmpty());
        CRecordsetAddDialog back(1);
        back.setRecordset(m_hub->recordsets()->getRecordset(moved));
        back.findChild<QDateEdit*>()->setDate(second.createdDate);
        pressOk(&back);
        QCOMPARE(back.result(), int(QDialog::Accepted));
    }

    void fullRecordsetType()
    {
        // A hundred recordsets of one stage: a new one of that stage is refused,
        // an edit that keeps its date is not.
        openPatient(QStringLiteral("K0002"));
        const QString stage = CRecordsetData::getRecordsetStages().value(0);
        QVERIFY(!stage.isEmpty());
        // Adds one for each recordset that already has the stage, since the comparison counts as 0
        // or 1.
        int have = 0;
        for (const CRecordset& recordset : m_hub->recordsets()->getRecordsets())
            have += recordset.getStage() == stage;
        // Fills up to one hundred. With two already there, i runs from 2 to 99 and 98 are added,
        // each on its own day because i is also the day offset. The offset 99 is the last one
        // filled, and the edit below picks that recordset.
        for (int i = have; i < 100; ++i)
            QCOMPARE(m_hub->recordsets()->addRecordsetToServer(
                         CRecordset(stage, SRecordsetKey(QDate(2010, 1, 1).addDays(i), 1), 0, QString(), QString())),
                     0);
        CPatientSmartRecordset smart;
        smart.findChild<QComboBox*>(QStringLiteral("cmbRecordsetType"))->setCurrentIndex(0);
        // A free day, so the refusal can come from the number of recordsets and not from the date.
        smart.findChild<QDateEdit*>()->setDate(QDate(2026, 1, 1));
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&smart);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(),
                 QStringList({"Maximum number allowed for this Recordset Type has been exceeded. Please select another type."}));
        QCOMPARE(smart.result(), 0);

        CRecordsetAddDialog edit(1);
        // The recordset is one of the hundred itself. Keeping its date skips the limit, otherwise
        // a full stage could no longer be edited.
        edit.setRecordset(m_hub->recordsets()->getRecordset(SRecordsetKey(QDate(2010, 1, 1).addDays(99), 1)));
        edit.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("same day"));
        pressOk(&edit);
        QCOMPARE(edit.result(), int(QDialog::Accepted));
    }

    void imageSelectLists()
    {
        openPatient(QStringLiteral("K0001"));
        // The first argument chooses between image mode (false) and capture mode (true), the
        // second lists modalities to leave out.
        CImageSelectDialog dialog(false, {QStringLiteral("Photo_Lateral")});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("IMAGE"));
        auto* recordsets = dialog.findChild<QListWidget*>(QStringLiteral("lstRecordset"));
        QCOMPARE(recordsets->count(), m_hub->recordsets()->getRecordsets().size());
        QCOMPARE(recordsets->currentRow(), 0);
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A recordset is preselected but no image, so OK stays disabled until an image is chosen.
        QVERIFY(!ok->isEnabled());
        // The row is looked up by its date, which keeps the test independent of the order in which
        // the list shows the recordsets.
        int first = -1;
        for (int row = 0; row < recordsets->count(); ++row)
            if (dynamic_cast<CRecordsetListWidgetItem*>(recordsets->item(row))->getRecordset().getCreatedDate() == QDate(2024, 2, 1))
                first = row;
        QVERIFY(first >= 0);
        recordsets->setCurrentRow(first);
        auto* images = dialog.findChild<CThumbnailWidget*>()->listWidget();
        // The images arrive after the row has changed, so the count is waited for.
        QTRY_COMPARE(images->count(), 1); // the photo is left out
        auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(images->item(0));
        QCOMPARE(item->getRecordsetImage().getModality(), QStringLiteral("Cephalo_Lateral"));
        images->setCurrentRow(0);
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog.getSelectedFileName(), QStringLiteral("20240201_0001.dcm"));

        // The ratio slider stores the shortest text.
        auto* slider = dialog.findChild<QSlider*>(QStringLiteral("sldThumbnailSize"));
        // The end positions checked here are stored as "0.4" and "1", the latter without a
        // trailing ".0".
        slider->setValue(0);
        QCOMPARE(m_hub->settings()->getLocalSettingData()->getPatientThumbnailZoomValue(), QStringLiteral("0.4"));
        slider->setValue(3);
        QCOMPARE(m_hub->settings()->getLocalSettingData()->getPatientThumbnailZoomValue(), QStringLiteral("1"));
    }

    // The images' names across the thumbnails' middles read at 4.5:1, also
    // on a white picture.
    void imageSelectCaptionsReadable()
    {
        openPatient(QStringLiteral("K0001"));
        QTemporaryDir folder;
        QImage white(640, 320, QImage::Format_RGB32);
        // Saved as PNG, which is lossless, so the ground behind the caption really is white.
        white.fill(Qt::white);
        const QString path = folder.path() + QStringLiteral("/white.png");
        QVERIFY(white.save(path, "PNG"));
        CImageSelectDialog dialog(true, {});
        dialog.setCapturedImage(path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* images = dialog.findChild<CThumbnailWidget*>()->listWidget();
        QTRY_VERIFY(images->count() > 0);
        // An item has no area before the view has laid it out, and the places measured below
        // depend on it.
        QTRY_VERIFY(!images->visualItemRect(images->item(0)).isEmpty());
        const QImage shown = images->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < images->count(); ++i) {
            const QRect cell = images->visualItemRect(images->item(i));
            // The strip in which the name is drawn: the middle two thirds of the cell, ten pixels
            // high. In a cell 180 wide it starts 30 from the left and is 120 wide. It is cut to
            // the grabbed picture, because pixel() must not be asked for a place outside it.
            const QRect band
                = QRect(cell.left() + cell.width() / 6, cell.center().y() - 5, cell.width() * 2 / 3, 10) & shown.rect();
            // The commonest colour in the strip is taken as the ground, so the letters have to
            // cover less of it than what lies behind them.
            const QRgb ground = ktest::commonestColour(shown, band);
            // Starts at 1, the ratio of two equal colours, so a strip without a caption fails. The
            // best pixel counts because the smoothed edges of letters have less contrast than
            // their strokes.
            double best = 1;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = band.left(); x <= band.right(); ++x)
                    best = qMax(best, ktest::contrastRatio(shown.pixel(x, y), ground));
            }
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("image %1 at %2:1 on %3")
                                                 .arg(i)
                                                 .arg(best, 0, 'f', 1)
                                                 .arg(QColor(ground).name())));
        }
    }

    void captureIsUploadedToTheRecordset()
    {
        openPatient(QStringLiteral("K0001"));
        QTemporaryDir folder;
        QImage picture(640, 320, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = folder.path() + QStringLiteral("/capture.jpg");
        QVERIFY(picture.save(path, "JPG"));

        CImageSelectDialog dialog(true, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("CAPTURE"));
        // In capture mode the list stays empty until setCapturedImage() is called.
        QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("lstRecordset"))->count(), 0);
        dialog.setCapturedImage(path);
        auto* images = dialog.findChild<CThumbnailWidget*>()->listWidget();
        QTRY_VERIFY(images->count() > 0);
        auto* last = dynamic_cast<CRecordsetImageListWidgetItem*>(images->item(images->count() - 1));
        // The captured picture is added behind the images of the recordset and is made the current
        // one, ready for OK.
        QCOMPARE(last->getRecordsetImage().getModality(), QStringLiteral("Captured"));
        QCOMPARE(images->currentItem(), static_cast<QListWidgetItem*>(last));
        // The thumbnail keeps the shape of the picture: 640 by 320 becomes 256 by 128.
        QCOMPARE(last->getRecordsetImage().getThumbnailImage().size(), QSize(256, 128));
        const CRecordset recordset = dynamic_cast<CRecordsetListWidgetItem*>(
            dialog.findChild<QListWidget*>(QStringLiteral("lstRecordset"))->currentItem())->getRecordset();
        // Counted before the upload, for the comparison at the end of the test.
        const int before = m_hub->recordsets()->getRecordsetImages(recordset.getRecordsetKey()).size();

        // The server cannot be reached: shown, and the dialog stays open.
        const QString base = m_hub->client().baseUrl();
        m_hub->client().setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        CModalDriver driver;
        driver.expectMessage();
        pressOk(&dialog);
        // pressOk() has returned, so the failed attempt is over and the second press can reach the
        // server.
        m_hub->client().setBaseUrl(base);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"The captured image could not be uploaded."}));
        QCOMPARE(dialog.result(), 0);

        markRequests();
        pressOk(&dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QStringList sent = changes();
        // The file has to be sent first and the entry in the recordset after it, so that no entry
        // points to a file the server lacks. The place of the first request is checked, while the
        // second may come anywhere after it.
        QVERIFY2(sent.value(0) == QStringLiteral("POST /api/v1/fs/filesbychartnor2") && sent.contains("POST /api/v1/zezedor/recordsetimages"),
                 qPrintable(sent.join('\n')));
        // Drops the hub's list so that the next load brings the images from the server and the
        // count includes what was really stored.
        m_hub->recordsets()->clearRecordsetImages(recordset.getRecordsetKey());
        m_hub->recordsets()->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
        QTRY_VERIFY(m_hub->recordsets()->readyRecordsetImages(recordset.getRecordsetKey()));
        const QVector<CRecordsetImage> after = m_hub->recordsets()->getRecordsetImages(recordset.getRecordsetKey());
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.last().getModality(), QStringLiteral("Captured"));
    }

    void captureWithoutRecordsets()
    {
        openPatient(QStringLiteral("K0001"));
        // Leaves the patient loaded but without recordsets, so the capture has nowhere to go.
        // Neither list gets an entry, not even the captured picture, and OK stays disabled.
        m_hub->recordsets()->clearRecordsets();
        QTemporaryDir folder;
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(folder.path() + QStringLiteral("/c.png"), "PNG"));
        CImageSelectDialog dialog(true, {});
        dialog.setCapturedImage(folder.path() + QStringLiteral("/c.png"));
        QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("lstRecordset"))->count(), 0);
        QCOMPARE(dialog.findChild<CThumbnailWidget*>()->listWidget()->count(), 0);
        QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    }
};

// The class with Q_OBJECT is defined in a source file, not in a header, so its generated code has
// to be included here, after the class.
KALVORA_TEST_MAIN(TestRecordsetDialogs)
#include "test_recordsetdialogs.moc"
