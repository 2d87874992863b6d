// The simulation's dialogs with real peers: the soft-tissue settings dialog
// (fetch, display, edit, the PUT body at the recording server, saving, two
// workstations and the rights refusal at the stand-in), the data-set name and list dialogs and the
// selector on the stand-in's demo clinic.
#include "ccontrolitemvtodata.h"
#include "ccontrolitemvtoresult.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "cvtodatalistdialog.h"
#include "cvtodatanamedialog.h"
#include "cvtodatatablemodel.h"
#include "cvtostosettingdialog.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "analysis/canalysisdata.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "transfer/cblockingcall.h"
#include "zezedor/cgetvtostosettings.h"
#include "zezedor/cputvtostosettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

// Key of the visit that the data-set tests work on. It has to exist in the chart that
// initTestCase() loads, since firstRecordset() looks it up there.
const kalvora::SRecordsetKey kFirst(QDate(2024, 2, 1), 1);

// The name is the label in lower case, so the two differ and a mix-up of them shows in the
// results.
QJsonObject movement(const QString& label, double x, double y, bool userUpdated)
{
    return {{"name", label.toLower()}, {"label", label}, {"x", x}, {"y", y}, {"userUpdated", userUpdated}};
}

// Builds one settings record with movements labelled S1 to S<count>. The first x is the given one,
// the others equal their index, y is the negated index, and even indexes are marked userUpdated. A
// count of 3 gives (0.5, 0, true), (1, -1, false) and (2, -2, true).
QJsonObject record(const char* race, const char* cls, const char* landmark, int count, double first = 0.5)
{
    QJsonArray moves;
    for (int i = 0; i < count; ++i)
        moves.append(movement(QStringLiteral("S%1").arg(i + 1), i == 0 ? first : i, -i, i % 2 == 0));
    return {{"raceName", race}, {"raceLabel", QString::fromLatin1(race) + "L"}, {"className", cls},
            {"landmarkName", landmark}, {"landmarkLabel", QString::fromLatin1(landmark) + "L"},
            {"softTissueLandmarkMovements", moves}};
}

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Asks isHidden() and not isVisible(), because most tests never show the dialog and isVisible() is
// false for the children of a window that isn't shown. The x field stands for its whole row.
int visibleRows(const Ui_CVTOSTOSettingDialog* ui)
{
    int n = 0;
    for (const SSettingRow& row : ui->rows)
        n += row.x->isHidden() ? 0 : 1;
    return n;
}

// Goes through the real button, so the dialog's own close handling decides what result() reports.
void clickClose(CVTOSTOSettingDialog& dialog)
{
    dialog.form()->buttonBox->button(QDialogButtonBox::Close)->click();
}

// Sets the name in the next name dialog and presses OK.
void answerName(CModalDriver& driver, const QString& name)
{
    driver.expect([name](QWidget* widget) {
        auto* dialog = qobject_cast<CVTODataNameDialog*>(widget);
        if (!dialog)
            return false;
        dialog->nameEdit()->setText(name);
        // The call is queued so that it runs from the event loop after this handler has returned.
        // A warning raised by slotAccept() then doesn't open inside the handler.
        QMetaObject::invokeMethod(dialog, "slotAccept", Qt::QueuedConnection);
        return true;
    });
}

} // namespace

class TestSimulationDialogs : public QObject
{
    Q_OBJECT

    ktest::CRecordingHttpServer m_recorder;
    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {nullptr};
    // The record-set and analysis objects are given a pointer to m_client. They are declared after
    // it and are therefore destroyed before it.
    std::unique_ptr<kalvora::CRecordsetData> m_data;
    std::unique_ptr<kalvora::CAnalysisData> m_analyses;
    QString m_requestLog;

    // Clears the recorder first, because the tests compare exact request counts.
    void useRecorder()
    {
        m_recorder.clear();
        m_client.setBaseUrl(m_recorder.baseUrl());
        m_client.setBearerToken(QStringLiteral("t0k"));
    }
    // Changes the address and token of the shared client. An empty user takes the server's default
    // account. A dialog that is already open sends its next requests with the new token too.
    void useStandin(const QString& user = QString())
    {
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(user.isEmpty() ? m_server.requestUserToken()
                                               : m_server.requestUserToken(user, m_server.password()));
    }
    // Returns the logged requests as "METHOD path" where that text starts with the prefix. The log
    // covers the whole run and not one test. A piece that isn't a JSON object, such as the empty
    // one after the last newline, becomes a single blank and doesn't match a prefix that starts
    // with a method. An unreadable log gives an empty list.
    QStringList loggedRequests(const QString& prefix) const
    {
        QStringList lines;
        QFile file(m_requestLog);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QJsonObject o = QJsonDocument::fromJson(line).object();
                const QString text = o.value("method").toString() + QLatin1Char(' ') + o.value("path").toString();
                if (text.startsWith(prefix))
                    lines << text;
            }
        }
        return lines;
    }
    // Reads the stored settings past the dialog, so a test can compare what the server holds with
    // what the form shows. A failed request gives an empty list.
    QVector<SVtoStoSetting> serverSettings()
    {
        QVector<SVtoStoSetting> list;
        auto* request = new kpquellarclient::zezedor::CGetVTOSTOSettings(&m_client);
        kalvora::CBlockingCall::execute(request, QStringLiteral("CGetVTOSTOSettings"), 30000, [&](bool ok, int, int) {
            if (ok)
                list = request->settings;
        });
        return list;
    }
    kalvora::CRecordset firstRecordset() const { return m_data->getRecordset(kFirst); }
    // The first loaded recordset with a key other than kFirst, or a default one when there is
    // none.
    kalvora::CRecordset otherRecordset() const
    {
        for (const kalvora::CRecordset& recordset : m_data->getRecordsets()) {
            if (recordset.getRecordsetKey() != kFirst)
                return recordset;
        }
        return kalvora::CRecordset();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_recorder.start());
        // Set before the start because the path is passed to the server as an argument;
        // loggedRequests() later reads the same file.
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        useStandin();
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        m_data.reset(new kalvora::CRecordsetData(&m_client));
        kalvora::CCommonstore::getInstance().setRecordsetData(m_data.get());
        QCOMPARE(m_data->setChartNo(QStringLiteral("K0001")), 0);
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        // The selector test depends on the images as well as the data sets, since it expects just
        // the recordsets with suitable images to be listed.
        for (const kalvora::CRecordset& recordset : m_data->getRecordsets()) {
            m_data->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
            m_data->loadRecordsetVTOSTODataListFromServer(recordset.getRecordsetKey());
        }
        m_analyses.reset(new kalvora::CAnalysisData(&m_client));
        QCOMPARE(m_analyses->loadAllAnalysisDataFromServer(true), 0);
        kalvora::CCommonstore::getInstance().setAnalysisData(m_analyses.get());
    }
    // The store's pointers are cleared before m_data is released, so the store isn't left pointing
    // at a deleted object. The server stops last.
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        kalvora::CCommonstore::getInstance().setRecordsetData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_data.reset();
        m_server.stop();
    }
    // Qt Test calls this before each test function and each data row. It undoes a switch to the
    // recorder or to another account, even when the previous test ended early.
    void init() { useStandin(); }

    void settingsShownEditedAndSent()
    {
        useRecorder();
        // The first two records share class and landmark but differ in race and first x (0.1234567
        // against 9), so the text shown tells which one was chosen. The class and landmark values
        // repeat across the records, yet each should appear once in its box.
        QJsonArray list {record("Asian", "Class I", "UIT", 12, 0.1234567), record("Caucasian", "Class I", "UIT", 3, 9),
                         record("Asian", "Class II", "LIT", 20), record("Asian", "Class I", "LIT", 2)};
        // A second movement with the first one's label.
        QJsonObject withTwin = list.at(0).toObject();
        // Qt's JSON values are copies, so the longer array has to be put back into the record and
        // the record back into the list.
        QJsonArray moves = withTwin.value("softTissueLandmarkMovements").toArray();
        moves.append(movement(QStringLiteral("S1"), 77, 77, true));
        withTwin.insert("softTissueLandmarkMovements", moves);
        list.replace(0, withTwin);
        // Queued before the dialog is built, because its constructor already fetches the settings.
        m_recorder.enqueueJson(200, {{"errorCode", 0}, {"vtostoSettings", list}});

        CVTOSTOSettingDialog dialog;
        const Ui_CVTOSTOSettingDialog* ui = dialog.form();
        QCOMPARE(m_recorder.requestCount(), 1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("VTO/STO Setting"));
        QCOMPARE(items(ui->cmbVTOSettingClassTitle), (QStringList {"Class I", "Class II"}));
        QCOMPARE(items(ui->cmbVTOSettingLandmarkTitle), (QStringList {"UIT", "LIT"}));
        // The first record of any race; twelve rows, the twin label in none.
        QCOMPARE(ui->rows[0].landmark->text(), QStringLiteral("S1"));
        // Six significant digits are shown, so 0.1234567 becomes 0.123457. A 9 here would mean
        // that the Caucasian record had been taken.
        QCOMPARE(ui->rows[0].x->text(), QStringLiteral("0.123457"));
        QCOMPARE(ui->rows[11].landmark->text(), QStringLiteral("S12"));
        // The record has thirteen movements, but the second S1 shares the first row.
        QCOMPARE(visibleRows(ui), 12);
        // Indexes count from 0, so row 12 is the first unused one and row 18 the last of the
        // nineteen.
        QVERIFY(ui->rows[12].landmark->isHidden() && ui->rows[18].yLabel->isHidden());
        QVERIFY(!ui->rows[0].x->isEnabled());
        QVERIFY(!ui->btnVTOSettingModify->isHidden() && ui->btnVTOSettingSave->isHidden());

        ui->btnVTOSettingModify->click();
        // The class box is locked while editing, so the record can't be switched under unsaved
        // values.
        QVERIFY(ui->rows[0].x->isEnabled() && !ui->cmbVTOSettingClassTitle->isEnabled());
        QVERIFY(ui->btnVTOSettingModify->isHidden() && !ui->btnVTOSettingCancel->isHidden());
        ui->rows[0].x->setText(QStringLiteral("5"));
        ui->btnVTOSettingCancel->click();
        QCOMPARE(ui->rows[0].x->text(), QStringLiteral("0.123457"));
        QVERIFY(!ui->rows[0].x->isEnabled());

        ui->btnVTOSettingModify->click();
        ui->rows[0].x->setText(QStringLiteral("2.25"));
        // A lone minus sign is not a number; the request is checked below for what becomes of it.
        ui->rows[1].y->setText(QStringLiteral("-"));
        // The server's records are read again before the save.
        m_recorder.enqueueJson(200, {{"errorCode", 0}, {"vtostoSettings", list}});
        // Answers are used in the order they were queued: the one above serves the read before the
        // save, this one the PUT.
        m_recorder.enqueueJson(200, {{"errorCode", 0}, {"errorMessage", ""}});
        ui->btnVTOSettingSave->click();
        // One fetch by the constructor, one read before the save and the PUT. The form is not
        // fetched again after a successful save.
        QCOMPARE(m_recorder.requestCount(), 3);
        QCOMPARE(m_recorder.requests().at(1).method, QByteArray("GET"));
        const ktest::SRecordedRequest put = m_recorder.last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.target, QByteArray("/api/v1/zezedor/vtostosettings"));
        const QJsonObject body = QJsonDocument::fromJson(put.body).object();
        // QJsonObject returns its keys sorted, so this checks which fields are sent and not their
        // order. The race and landmark labels of the record are left out.
        QCOMPARE(body.keys(), (QStringList {"className", "landmarkName", "raceName", "softTissueLandmarkMovements"}));
        QCOMPARE(body.value("raceName").toString(), QStringLiteral("Asian"));
        const QJsonArray sent = body.value("softTissueLandmarkMovements").toArray();
        // All thirteen movements go out, including the one without a row of its own.
        QCOMPARE(sent.size(), 13);
        for (const QJsonValue& m : sent)
            QCOMPARE(m.toObject().keys(), (QStringList {"label", "name", "userUpdated", "x", "y"}));
        QCOMPARE(sent.at(0).toObject().value("x").toDouble(), 2.25);
        QCOMPARE(sent.at(12).toObject().value("x").toDouble(), 2.25); // the twin takes the shared row
        // The minus sign is sent as 0, in place of the fetched y of -1.
        QCOMPARE(sent.at(1).toObject().value("y").toDouble(), 0.0);
        // The flags go out as fetched, false for index 1 and true for index 2, although the y at
        // index 1 was edited.
        QCOMPARE(sent.at(1).toObject().value("userUpdated").toBool(), false);
        QCOMPARE(sent.at(2).toObject().value("userUpdated").toBool(), true);
        QVERIFY(dialog.isSaved());
        QCOMPARE(ui->rows[0].x->text(), QStringLiteral("2.25"));

        // Nineteen rows at most; the hidden rows come back.
        ui->cmbVTOSettingClassTitle->setCurrentIndex(1);
        // Class II with LIT has twenty movements, so the twentieth gets no row.
        ui->cmbVTOSettingLandmarkTitle->setCurrentIndex(1);
        QCOMPARE(visibleRows(ui), 19);
        QCOMPARE(ui->rows[18].landmark->text(), QStringLiteral("S19"));
        // Class II with UIT: no record, the rows stay, Save sends nothing.
        ui->cmbVTOSettingLandmarkTitle->setCurrentIndex(0);
        QCOMPARE(ui->rows[18].landmark->text(), QStringLiteral("S19"));
        ui->btnVTOSettingModify->click();
        ui->btnVTOSettingSave->click();
        // Still the three requests from before: without a record there is neither a read nor a
        // PUT.
        QCOMPARE(m_recorder.requestCount(), 3);

        dialog.show();
        clickClose(dialog);
        // The earlier save decides the result, although the last click on Save sent nothing.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Covers three failures: the server refuses the save, the read before the save fails, and the
    // first fetch gets no answer. The one driver collects a message from each, which the count at
    // the end relies on.
    void settingsFailuresAreShown()
    {
        useRecorder();
        CModalDriver driver;
        // A refused save: a warning, and Close rejects.
        m_recorder.enqueueJson(200, {{"errorCode", 0}, {"vtostoSettings", QJsonArray {record("A", "I", "UIT", 2)}}});
        {
            CVTOSTOSettingDialog dialog;
            dialog.form()->btnVTOSettingModify->click();
            // A value changed: an unchanged form would send nothing.
            dialog.form()->rows[0].x->setText(QStringLiteral("3.5"));
            const QJsonArray list {record("A", "I", "UIT", 2)};
            m_recorder.enqueueJson(200, {{"errorCode", 0}, {"vtostoSettings", list}});
            // The refusal arrives with HTTP status 200 and a nonzero errorCode, so the status
            // alone must not count as success.
            m_recorder.enqueueJson(200, {{"errorCode", 12}, {"errorMessage", "no"}});
            // Expected before the click, because the message box is modal and click() doesn't
            // return until it has been closed. When pending() is false afterwards, the message did
            // appear.
            driver.expectMessage();
            dialog.form()->btnVTOSettingSave->click();
            QVERIFY(!driver.pending());
            QVERIFY(!dialog.isSaved());
            dialog.show();
            clickClose(dialog);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // The record not read again before the save: nothing is sent.
        m_recorder.clear();
        const QJsonArray one {record("A", "I", "UIT", 2)};
        m_recorder.enqueueJson(200, {{"errorCode", 0}, {"vtostoSettings", one}});
        {
            CVTOSTOSettingDialog dialog;
            dialog.form()->btnVTOSettingModify->click();
            dialog.form()->rows[0].x->setText(QStringLiteral("3.5"));
            m_recorder.enqueueJson(500, {{"errorCode", 500}});
            driver.expectMessage();
            dialog.form()->btnVTOSettingSave->click();
            QVERIFY(!driver.pending());
            QVERIFY(!dialog.isSaved());
            // The constructor's fetch and the failed read. A third request would be a PUT made
            // without knowing the server's current values.
            QCOMPARE(m_recorder.requestCount(), 2);
            QCOMPARE(m_recorder.last().method, QByteArray("GET"));
            // The typed 3.5 is dropped and the form is back at the fetched value.
            QCOMPARE(dialog.form()->rows[0].x->text(), QStringLiteral("0.5"));
        }
        // No answer: the local wait ends, the user is told, the form keeps its defaults.
        CLogCapture log({QStringLiteral("CommonModule")});
        m_recorder.enqueueSilence();
        // Expected before the dialog is declared, since the message comes up while the constructor
        // is still running.
        driver.expectMessage();
        CVTOSTOSettingDialog dialog;
        QVERIFY(!driver.pending());
        QVERIFY(log.contains(QStringLiteral("CGetVTOSTOSettings : Not responding")));
        // Without an answer there are no classes to choose from, but all nineteen rows stay
        // visible with their built-in labels.
        QCOMPARE(dialog.form()->cmbVTOSettingClassTitle->count(), 0);
        QCOMPARE(dialog.form()->rows[18].landmark->text(), QStringLiteral("Cervical point"));
        QCOMPARE(visibleRows(dialog.form()), 19);
        QCOMPARE(driver.messages().size(), 3);
        QCOMPARE(driver.messages().at(0).title, QStringLiteral("WARNING"));
    }

    // Saves with an account that may change the settings, then tries the same with one that may
    // not. The second half relies on the 0.333 stored by the first.
    void settingsSavedAtTheStandin()
    {
        CModalDriver driver;
        {
            CVTOSTOSettingDialog dialog;
            const Ui_CVTOSTOSettingDialog* ui = dialog.form();
            QVERIFY(ui->cmbVTOSettingClassTitle->count() > 0);
            const QString cls = ui->cmbVTOSettingClassTitle->currentText();
            const QString landmark = ui->cmbVTOSettingLandmarkTitle->currentText();
            ui->btnVTOSettingModify->click();
            ui->rows[0].x->setText(QStringLiteral("0.333"));
            ui->btnVTOSettingSave->click();
            QVERIFY(dialog.isSaved());
            bool found = false;
            for (const SVtoStoSetting& s : serverSettings()) {
                // Several races can share a class and landmark. The dialog shows the first such
                // record, so the search stops at the first match as well.
                if (s.className == cls && s.landmarkName == landmark) {
                    found = true;
                    QCOMPARE(s.softTissueLandmarkMovements.at(0).x, 0.333);
                    // The PUT carries the race name but no label, so the stored label has to
                    // survive the save.
                    QVERIFY(!s.raceLabel.isEmpty());
                    break;
                }
            }
            QVERIFY(found);
        }
        // An account without the right to change shared data is refused and told so.
        useStandin(m_server.viewerUser());
        CVTOSTOSettingDialog dialog;
        dialog.form()->btnVTOSettingModify->click();
        dialog.form()->rows[0].x->setText(QStringLiteral("9"));
        driver.expectMessage();
        dialog.form()->btnVTOSettingSave->click();
        QVERIFY(!driver.pending());
        QVERIFY(!dialog.isSaved());
        const QString cls = dialog.form()->cmbVTOSettingClassTitle->currentText();
        const QString landmark = dialog.form()->cmbVTOSettingLandmarkTitle->currentText();
        // Asks the server anew at each call, so it can be used before and after a save.
        auto stored = [&]() {
            for (const SVtoStoSetting& s : serverSettings()) {
                if (s.className == cls && s.landmarkName == landmark)
                    return s;
            }
            return SVtoStoSetting();
        };
        // value() gives a default movement when the list is empty, where at() would go out of
        // range.
        QCOMPARE(stored().softTissueLandmarkMovements.value(0).x, 0.333); // unchanged by the refused save
        // The form shows what the server holds, and a later save sends none of the refused value.
        QCOMPARE(dialog.form()->rows[0].x->text(), QStringLiteral("0.333"));
        QVERIFY(!dialog.form()->rows[0].x->isEnabled());
        // The same dialog stays open and saves with the new token. If it had kept the refused 9,
        // that value would reach the server together with the new y.
        useStandin();
        dialog.form()->btnVTOSettingModify->click();
        dialog.form()->rows[1].y->setText(QStringLiteral("0.75"));
        dialog.form()->btnVTOSettingSave->click();
        QVERIFY(dialog.isSaved());
        QCOMPARE(stored().softTissueLandmarkMovements.value(0).x, 0.333);
        QCOMPARE(stored().softTissueLandmarkMovements.value(1).y, 0.75);
    }

    // The other workstation changes y of the second movement in each row of this table. The rows
    // differ in what it does to x of the first one, which is the value this workstation edits too.
    void twoWorkstationsKeepBothValues_data()
    {
        QTest::addColumn<QString>("thereX"); // "" unchanged there, "same" as here, "other"
        QTest::addColumn<QString>("answer"); // "" when nothing is asked
        QTest::addColumn<QString>("storedX"); // "here" or "there"
        QTest::newRow("another value there") << "" << "" << "here";
        QTest::newRow("the same value there") << "same" << "" << "here";
        QTest::newRow("another x there, mine") << "other" << "Replace with Mine" << "here";
        QTest::newRow("another x there, theirs") << "other" << "Keep the Other Settings" << "there";
    }
    // This workstation changes one value of the shown record while another
    // stores another value of it: the server keeps both, and only the same
    // value changed on both is asked about.
    void twoWorkstationsKeepBothValues()
    {
        QFETCH(QString, thereX);
        QFETCH(QString, answer);
        QFETCH(QString, storedX);
        CVTOSTOSettingDialog dialog;
        const Ui_CVTOSTOSettingDialog* ui = dialog.form();
        const QString cls = ui->cmbVTOSettingClassTitle->currentText();
        const QString landmark = ui->cmbVTOSettingLandmarkTitle->currentText();
        auto stored = [&]() {
            for (const SVtoStoSetting& s : serverSettings()) {
                if (s.className == cls && s.landmarkName == landmark)
                    return s;
            }
            return SVtoStoSetting();
        };
        // The dialog has already fetched this record. The PUT below changes it at the server, so
        // the dialog's copy is out of date when Save is clicked.
        SVtoStoSetting there = stored();
        QVERIFY(there.softTissueLandmarkMovements.size() >= 2);
        // Formatted as the form shows numbers and then parsed back, so that hereX is the value the
        // dialog reads from its field. The "same" case needs the two to be equal: 0.333 gives the
        // text 0.583, and hereX is 0.583 and not a sum with a rounding error.
        const QString hereText = QString::number(there.softTissueLandmarkMovements.at(0).x + 0.25, 'g', 6);
        const double hereX = hereText.toDouble();
        const double thereY = there.softTissueLandmarkMovements.at(1).y + 1.5;
        there.softTissueLandmarkMovements[1].y = thereY;
        if (thereX == "same")
            there.softTissueLandmarkMovements[0].x = hereX;
        else if (thereX == "other")
            there.softTissueLandmarkMovements[0].x += 5;
        // What the other workstation leaves in x: the old value, hereX, or the old value plus 5.
        // It is the expected result when the user keeps the other settings.
        const double otherX = there.softTissueLandmarkMovements.at(0).x;
        // Plays the other workstation by sending the whole record directly, past the dialog.
        auto* put = new kpquellarclient::zezedor::CPutVTOSTOSettings(&m_client);
        put->raceName = there.raceName;
        put->className = there.className;
        put->landmarkName = there.landmarkName;
        put->softTissueLandmarkMovements = there.softTissueLandmarkMovements;
        bool sent = false;
        kalvora::CBlockingCall::execute(put, QStringLiteral("CPutVTOSTOSettings"), 30000,
                                        [&](bool ok, int, int) { sent = ok && put->errorCode == 0; });
        QVERIFY(sent);

        ui->btnVTOSettingModify->click();
        ui->rows[0].x->setText(hereText);
        CModalDriver driver;
        QStringList asked;
        // A question is expected just in the two rows where x differs on both sides. Its text is
        // collected in asked.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        ui->btnVTOSettingSave->click();
        QVERIFY(!driver.pending());
        QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
        // Keeping the other workstation's value also counts as saved.
        QVERIFY(dialog.isSaved());
        const SVtoStoSetting now = stored();
        const double expectedX = storedX == "here" ? hereX : otherX;
        QCOMPARE(now.softTissueLandmarkMovements.at(0).x, expectedX);
        // This y was not touched in the form, so the save must not put the older fetched value
        // back.
        QCOMPARE(now.softTissueLandmarkMovements.at(1).y, thereY);
        // The form shows what the server holds.
        QCOMPARE(ui->rows[0].x->text(), QString::number(expectedX, 'g', 6));
        QCOMPARE(ui->rows[1].y->text(), QString::number(thereY, 'g', 6));
    }

    // Runs the name dialog through a table of accepted and refused names, then checks what the
    // field does with a typed blank.
    void nameChecks()
    {
        // The first visit holds five data sets.
        const QVector<kalvora::CRecordsetVTOSTO> before = m_data->getRecordsetVTOSTODataList(kFirst);
        // Fills the visit up to five with names made from the index: starting from two sets, it
        // adds Plan2, Plan3 and Plan4. The "sixth" case and the list dialog test need the full
        // set.
        for (int i = before.size(); i < 5; ++i) {
            kalvora::CRecordsetVTOSTO entry(QStringLiteral("Plan%1").arg(i), QDateTime::currentDateTime(), QDateTime());
            QCOMPARE(m_data->addRecordsetVTOSTODataToServer(kFirst, entry), 0);
        }
        QCOMPARE(m_data->getRecordsetVTOSTODataList(kFirst).size(), 5);
        // Two different entries: one name that is in use, and one that belongs to the entry being
        // renamed.
        const QString taken = m_data->getRecordsetVTOSTODataList(kFirst).at(1).getName();
        const QString own = m_data->getRecordsetVTOSTODataList(kFirst).at(2).getName();
        const kalvora::CRecordset secondSet = otherRecordset();
        const QString fifty(50, QLatin1Char('a'));

        struct SCase
        {
            const char* name = nullptr;
            kalvora::CRecordset recordset;
            bool rename = false;
            QString current;
            QString text;
            QString message; // empty: accepted
        };
        // The order of the checks shows here: a 51-letter name for a full set breaks two rules,
        // and the length is reported. The limit of five applies to new entries and not to
        // renaming. A name must be unique within its recordset, upper and lower case count as
        // different, and an entry may keep its own name.
        const QVector<SCase> cases = {
            {"empty", firstRecordset(), true, own, QStringLiteral("   "), QStringLiteral("Enter VTO/STO data name.")},
            {"51 letters", firstRecordset(), true, own, fifty + QLatin1Char('b'),
             QStringLiteral("Maximum number of characters has been exceeded.")},
            {"51 letters before a full set", firstRecordset(), false, QString(), fifty + QLatin1Char('b'),
             QStringLiteral("Maximum number of characters has been exceeded.")},
            {"sixth", firstRecordset(), false, QString(), QStringLiteral("Fresh"),
             QStringLiteral("Maximum number of storable VTO/STO Data has been exceeded.")},
            {"renaming one of five", firstRecordset(), true, own, fifty, QString()},
            {"own name", firstRecordset(), true, own, own, QString()},
            {"another's name", firstRecordset(), true, own, taken, QStringLiteral("The same name already exists.")},
            {"case differs", firstRecordset(), true, own, taken.toUpper(), QString()},
            {"new in another recordset", secondSet, false, QString(), taken, QString()},
        };
        CModalDriver driver;
        for (const SCase& c : cases) {
            CVTODataNameDialog dialog(c.recordset, c.rename);
            if (!c.current.isEmpty())
                dialog.setName(c.current);
            // setText() doesn't apply the validator, so the blanks of the first case reach the
            // check in slotAccept().
            dialog.nameEdit()->setText(c.text);
            if (!c.message.isEmpty())
                driver.expectMessage();
            dialog.slotAccept();
            QVERIFY2(!driver.pending(), c.name);
            // 0 is the result a QDialog starts with, so a refused name leaves the dialog
            // unfinished.
            QCOMPARE(dialog.result(), c.message.isEmpty() ? int(QDialog::Accepted) : 0);
            if (!c.message.isEmpty())
                QCOMPARE(driver.messageTexts().last(), c.message);
        }
        QCOMPARE(driver.messages().last().title, QStringLiteral("WARNING"));
        // validate() takes the text and the position by non-const reference, hence the two
        // variables.
        int pos = 0;
        QString spaced = QStringLiteral("a b");
        QCOMPARE(CVTODataNameDialog(firstRecordset(), false).nameEdit()->validator()->validate(spaced, pos),
                 QValidator::Invalid);

        // "Plan t9" typed: the blank is refused, and the dialog says why.
        CVTODataNameDialog typed(firstRecordset(), false);
        // Shown because isVisible() is true for a child only when its window is visible too.
        typed.show();
        auto* hint = typed.findChild<QLabel*>(QStringLiteral("lblNameHint"));
        QVERIFY(hint && !hint->isVisible());
        QTest::keyClicks(typed.nameEdit(), QStringLiteral("Plan"));
        QVERIFY(!hint->isVisible());
        QTest::keyClicks(typed.nameEdit(), QStringLiteral(" t9"));
        // Just the blank is dropped; the letters typed after it are accepted, and the hint stays
        // visible through them.
        QCOMPARE(typed.nameEdit()->text(), QStringLiteral("Plant9"));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Only letters and digits can be used in the name."));
    }

    // Needs the five data sets left by nameChecks(). The steps build on each other: the renamed
    // row is the one deleted later, and the row removed behind the dialog's back serves the failed
    // deletion.
    void listDialogRenamesAndDeletes()
    {
        CModalDriver driver;
        CVTODataListDialog dialog(firstRecordset(), nullptr, nullptr);
        dialog.show();
        QCOMPARE(dialog.recordsetBox()->currentData().value<kalvora::CRecordset>().getRecordsetKey(), kFirst);
        QCOMPARE(dialog.model()->rowCount(), 5);
        QVERIFY(dialog.addButton()->isEnabled());
        QVERIFY(!dialog.renameButton()->isEnabled() && !dialog.deleteButton()->isEnabled());

        // Rename the first row.
        dialog.table()->selectRow(0);
        // selectRow() emits no clicked signal, so the slot is called directly.
        dialog.slotVtoDataSelected(dialog.model()->index(0, 0));
        QVERIFY(dialog.renameButton()->isEnabled());
        // Copied before the rename, because the signal is expected to carry the old entry first.
        const SRecordsetVTOSTO first = dialog.model()->getRecordsetVTOSTO(0);
        QSignalSpy updated(&dialog, &CVTODataListDialog::signalVtoDataUpdated);
        answerName(driver, QStringLiteral("Renamed"));
        dialog.renameButton()->click();
        QVERIFY(!driver.pending());
        QCOMPARE(dialog.model()->getRecordsetVTOSTO(0).vtosto.getName(), QStringLiteral("Renamed"));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.at(0).at(0).value<SRecordsetVTOSTO>().vtosto.getName(), first.vtosto.getName());
        QVERIFY(!loggedRequests(QStringLiteral("PUT /api/v1/zezedor/vtostodata")).isEmpty());

        // A name the server already has (added elsewhere) is refused there: the table stays.
        kalvora::CRecordsetData elsewhere(&m_client);
        QCOMPARE(elsewhere.setChartNo(QStringLiteral("K0001")), 0);
        QCOMPARE(elsewhere.loadRecordsetsFromServer(), 0);
        QCOMPARE(elsewhere.loadRecordsetVTOSTODataListFromServer(kFirst), 0);
        // Removing row 1 before adding "Taken" keeps the server's count at five. It also leaves
        // the dialog showing an entry that the server no longer has, which the deletion below
        // relies on.
        QCOMPARE(elsewhere.removeRecordsetVTOSTODataByNameFromServer(
                     kFirst, dialog.model()->getRecordsetVTOSTO(1).vtosto.getName()), 0);
        QCOMPARE(elsewhere.addRecordsetVTOSTODataToServer(
                     kFirst, kalvora::CRecordsetVTOSTO(QStringLiteral("Taken"), QDateTime::currentDateTime(), {})), 0);
        // "Taken" is missing from the local list, so the name dialog accepts it and the refusal
        // comes from the server.
        answerName(driver, QStringLiteral("Taken"));
        driver.expectMessage();
        dialog.renameButton()->click();
        QVERIFY(!driver.pending());
        QCOMPARE(dialog.model()->getRecordsetVTOSTO(0).vtosto.getName(), QStringLiteral("Renamed"));
        QCOMPARE(updated.count(), 1);

        // Deleting a row the server no longer has: refused, told, kept.
        QSignalSpy removed(&dialog, &CVTODataListDialog::signalVtoDataRemoved);
        dialog.table()->selectRow(1);
        driver.expect([](QWidget* w) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(w);
            if (box)
                box->accept();
            return box != nullptr;
        });
        // Two boxes follow one click: the confirmation accepted above, then the failure message.
        driver.expectMessage();
        dialog.deleteButton()->click();
        QVERIFY(!driver.pending());
        QCOMPARE(dialog.model()->rowCount(), 5);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Failed to delete the VTO/STO data."));

        // Deleting the renamed row: asked, sent, gone; no row selected afterwards.
        dialog.table()->selectRow(0);
        driver.expect([](QWidget* w) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(w);
            if (box)
                box->accept();
            return box != nullptr;
        });
        dialog.deleteButton()->click();
        QVERIFY(!driver.pending());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<SRecordsetVTOSTO>().vtosto.getName(), QStringLiteral("Renamed"));
        QCOMPARE(dialog.model()->rowCount(), 4);
        QVERIFY(!dialog.renameButton()->isEnabled() && !dialog.deleteButton()->isEnabled());
        // The log spans the whole test, so this finds either of the two delete attempts; the row
        // count and the signal show that the second one succeeded.
        QVERIFY(!loggedRequests(QStringLiteral("DELETE /api/v1/zezedor/vtostodata/chartno/K0001")).isEmpty());

        // Another recordset: no Add, its own (empty) list.
        dialog.recordsetBox()->setCurrentIndex(dialog.recordsetBox()->currentIndex() == 0 ? 1 : 0);
        QVERIFY(!dialog.addButton()->isEnabled());
        QCOMPARE(dialog.model()->rowCount(),
                 m_data->getRecordsetVTOSTODataList(
                           dialog.recordsetBox()->currentData().value<kalvora::CRecordset>().getRecordsetKey())
                     .size());
    }

    // Works on the data sets left by the list dialog test. It uses the entries at 0 and 1 and the
    // last one as separate cases, so at least three must remain.
    void selectorListsSimulatableRecordsets()
    {
        CControlItemVTOData selector;
        QSignalSpy changed(&selector, &CControlItemVTOData::signalCurrentIndexChanged);
        selector.reloadVtoDataList();
        // Filling the list emits nothing and selects nothing, which leaves the current data set
        // with an empty name.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(selector.comboBox()->currentIndex(), -1);
        QCOMPARE(selector.getCurrentVtoData().vtosto.getName(), QString());
        // Only the first visit has a lateral cephalogram and a lateral photo.
        const QVector<kalvora::CRecordsetVTOSTO> entries = m_data->getRecordsetVTOSTODataList(kFirst);
        // The recordset itself comes first, followed by its data sets, so entry i is found at item
        // i + 1.
        QCOMPARE(selector.comboBox()->count(), 1 + entries.size());
        for (int i = 0; i < selector.comboBox()->count(); ++i)
            QCOMPARE(selector.comboBox()->itemData(i).value<SRecordsetVTOSTO>().recordset.getRecordsetKey(), kFirst);
        QCOMPARE(selector.comboBox()->itemText(1),
                 CControlItemVTOData::getVtoDataText(selector.findVtoData(kFirst, entries.at(0).getName())));
        QVERIFY(selector.comboBox()->itemText(1).startsWith(entries.at(0).getName() + QStringLiteral(" (")));

        SRecordsetVTOSTO wanted = selector.findVtoData(kFirst, entries.at(1).getName());
        selector.selectVtoData(wanted);
        // Entry 1 sits at item 2, after the plain recordset and entry 0.
        QCOMPARE(selector.comboBox()->currentIndex(), 2);
        QCOMPARE(changed.count(), 1);
        selector.selectVtoData(wanted); // already current
        QCOMPARE(changed.count(), 1);

        // Deleted elsewhere: the list is reloaded and the plain recordset chosen.
        QCOMPARE(m_data->removeRecordsetVTOSTODataByNameFromServer(kFirst, entries.last().getName()), 0);
        // The selector has not been reloaded and still finds the entry, so gone keeps the
        // recordset and name needed to ask for it later.
        SRecordsetVTOSTO gone = selector.findVtoData(kFirst, entries.last().getName());
        selector.removeVtoData(gone);
        // entries was copied before the removal: with four entries the box had five items and now
        // has four.
        QCOMPARE(selector.comboBox()->count(), entries.size());
        // The entry can't be found any more, so the choice falls back to item 0, the recordset
        // without a data set.
        selector.selectVtoData(gone);
        QCOMPARE(selector.comboBox()->count(), entries.size());
        QCOMPARE(selector.comboBox()->currentIndex(), 0);
        QCOMPARE(selector.getCurrentVtoData().vtosto.getName(), QString());

        // Another recordset: the first item, emitted directly when it is current already.
        SRecordsetVTOSTO other;
        other.recordset = otherRecordset();
        // Taken as a baseline, because the steps above may have emitted more than the one signal
        // checked so far.
        const int emitted = changed.count();
        selector.selectVtoData(other);
        // Item 0 is current already, and QComboBox reports no change for that, so the selector has
        // to emit the signal itself.
        QCOMPARE(changed.count(), emitted + 1);
        QCOMPARE(changed.last().at(0).toInt(), 0);

        SRecordsetVTOSTO renamed = selector.findVtoData(kFirst, entries.at(1).getName());
        SRecordsetVTOSTO newName = renamed;
        newName.vtosto.setName(QStringLiteral("Newer"));
        selector.updateVtoData(renamed, newName);
        QCOMPARE(selector.findVtoData(kFirst, QStringLiteral("Newer")).vtosto.getName(), QStringLiteral("Newer"));
        selector.removeVtoData(newName);
        // An unknown name gives an entry with an empty name, which is how a caller recognises that
        // nothing was found.
        QCOMPARE(selector.findVtoData(kFirst, QStringLiteral("Newer")).vtosto.getName(), QString());
    }

    void resultItemFillsAnalysesQuietly()
    {
        CControlitemVTOResult item;
        // The box is filled from the analyses that initTestCase() loaded and put into the store.
        QVERIFY(item.analysisBox()->count() > 0);
        QCOMPARE(item.analysisBox()->currentIndex(), 0);
        QSignalSpy changed(&item, &CControlitemVTOResult::signalAnalysisChanged);
        QCOMPARE(changed.count(), 0);
        // With a single analysis there is no other index to switch to, so the signal is checked
        // only when there are more.
        if (item.analysisBox()->count() > 1) {
            item.analysisBox()->setCurrentIndex(1);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toString(), item.analysisBox()->itemText(1));
        }
    }
};

KALVORA_TEST_MAIN(TestSimulationDialogs)
#include "test_simulationdialogs.moc"
