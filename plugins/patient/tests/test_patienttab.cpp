// The patient tab as the host drives it: start-up selection against the
// imaging server stand-in, jobs in and out, the tool-bar rule, and the exact
// wire and failure handling of the searches against the recording server.
#include "cchartroom.h"
#include "ccontrolitemdoctor.h"
#include "ccontrolitempatientlist.h"
#include "ccontrolitemsearch.h"
#include "appfolders.h"
#include "spatientdisplayinfo.h"
#include "cimagingserverstandin.h"
#include "cpatientuicore.h"
#include "crecordsetadddialog.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "cpatientinformationwidget.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "cuifxtoolbarex.h"
#include "data/recordset/crecordsetimage.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienthelpers.h"
#include "patienttabfixture.h"
#include "uifxtypes.h"
#include "x9ds/saccountinfo.h"

#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace kalvora;

namespace {

// The box of a switch whose patient record was answered without the record
// (the server's bare code): the first read of the switch to fail.
QString unreadRecord(const QString& chartNo)
{
    // The wording and the line break must match the tab's message exactly, because the tests
    // compare whole lists of message texts with it. For A1 the first line reads "Failed to load
    // the patient A1." and the second gives the reason.
    return QStringLiteral("Failed to load the patient %1.\nThe patient's record could not be read from the server.")
        .arg(chartNo);
}

// Text that does not parse, or whose top level is not an object, gives an empty object. Comparing
// the objects instead of the bytes leaves key order and white space out of the check, so an
// expected literal passed through here has to be valid JSON itself.
QJsonObject jsonOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// Each row must already hold an item in the column, as item() returns null for a cell that was
// never filled. An empty table gives an empty list, so a QTRY_COMPARE on the result simply keeps
// polling until the rows arrive.
QStringList column(QTableWidget* table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, col)->text();
    return texts;
}

// Two tests edit copies of this text with replace(): one looks for "n_cnt":2, the other for
// "searchedPatientList":[. Keep both spellings byte for byte, since replace() changes nothing when
// it finds no match. The birth dates differ on purpose in form, one with a time part and one
// without.
const QByteArray kTwoPatients = R"({"errorCode":0,"n_cnt":2,"searchedPatientList":[
    {"dtBirthdate":"1990-04-12T00:00:00","strChartNo":"A1","strFirstName":"Jane","strLastName":"Doe"},
    {"dtBirthdate":"2008-09-30","strChartNo":"A2","strFirstName":"Min","strLastName":"Kim"}]})";

// Compares the whole target and returns the first match, or null when no such request has arrived,
// which lets callers poll it. The pointer leads into the server's own record, so read what you
// need from it before the next server.clear().
const ktest::SRecordedRequest* findRequest(const ktest::CRecordingHttpServer& server, const char* target)
{
    for (const ktest::SRecordedRequest& r : server.requests()) {
        if (r.target == target)
            return &r;
    }
    return nullptr;
}

// The plug-in as the host loads it, on the hub of the fixture.
struct STab
{
    // Declared before the plug-in, so it is built first and destroyed last: the plug-in is given a
    // pointer to it and must not outlive it.
    CJobRecorder jobs;
    CChartroom plugin;
    STab()
    {
        // The job manager is set before initialize() and activate(), so jobs sent during start-up
        // are recorded too. Tests that check jobs of a later step therefore clear jobs.actions
        // first. The tests also build their CHubFixture before the STab, so that the hub is there
        // when the plug-in starts and still there when it goes.
        plugin.setJobManager(&jobs);
        plugin.initialize();
        plugin.activate();
    }
    CPatientUICore* core() { return plugin.getUICore(); }
    QTableWidget* table() { return core()->getPatientListItem()->getTable(); }
};

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a matching _data
// function once for each row. The tests fall into two groups: some work against a running imaging
// server with real data, others against a recording server whose replies are scripted and whose
// received requests are inspected.
class TestPatientTab : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Requested once in initTestCase and shared by the tests that use m_standin. The tests that
    // start a server of their own either request a token from it or pass a fixed text.
    QString m_token;

private slots:
    // Runs once before the first test. When a check fails in here, QtTest runs none of the test
    // functions, so a server that cannot start shows as one failure with its error text instead of
    // many unrelated ones.
    void initTestCase()
    {
        kalvoraInitUifxResources();
        // The server's data lies in its own folder below the test root. The slow and the hostile
        // server of later tests use sibling folders, so their data does not mix with this one's.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // Follows one chain from the host's job to the screen: the job asks for the recent list, the
    // list's first row is chosen, that patient is loaded from the server and becomes current, and
    // the tool bar and the information line follow. Hiding the patient at the end takes the chain
    // back.
    void startsOnTheRecentlyViewedPatient()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CLogCapture log({QStringLiteral("Main")});
        STab tab;
        CUIFXTabPage* page = qobject_cast<CUIFXTabPage*>(tab.plugin.getTabPage());
        QVERIFY(page);
        QCOMPARE(tab.plugin.getName(), QStringLiteral("Patient"));
        auto* toolBar = tab.core()->getToolBar();
        // Nobody is current yet, so there is nothing to hide. The same button is checked again
        // after the patient is loaded and once more after hiding.
        QVERIFY(!toolBar->isButtonEnabled(CPatientPracticeToolBar::eHidePatientInfo));

        QVERIFY(tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("select_default_patient"), QString())));
        // The current patient is the last link of the chain, so this is the one that needs the
        // long wait. Once it is set, the rows and the selection must already be there and are
        // compared without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(hub.patients()->getPatientInfo().getChartNo(), QStringLiteral("K0001"), 10000);
        QCOMPARE(column(tab.table(), 0).value(0), QStringLiteral("K0001"));
        // The count belongs to the data the server starts with. mirroredListIsCompactJson adds a
        // patient to the same server, but it is declared later and so runs after this test.
        QCOMPARE(tab.table()->rowCount(), 3);
        QCOMPARE(tab.table()->currentRow(), 0);
        CPatientInformationWidget* line = page->getPatientInformationWidget();
        QTRY_COMPARE(line->getFirstText(), QStringLiteral("K0001"));
        QCOMPARE(line->getSecondText(), QStringLiteral("Doe Jane"));
        // The log tells how the result came about: a list of three was set, and the patient was
        // read from the server instead of being taken from the list row.
        QVERIFY(log.contains(QStringLiteral("updatePatientList:3")));
        QVERIFY(log.contains(QStringLiteral("loadPatientFromServer:K0001")));
        QVERIFY(!tab.core()->getPatientListItem()->getEmptyLabel()->isVisible());
        // The commands follow the current patient.
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7})
            QVERIFY2(toolBar->isButtonEnabled(id), qPrintable(QString::number(id)));
        {
            // "Add Recordset" runs the recordset dialog in add mode; cancelled, nothing follows.
            // "Edit Recordset" without a selected recordset opens nothing.
            CModalDriver driver;
            QString title;
            // The handler is registered before the slot is called because the modal dialog keeps
            // slotAddRecordset from returning until it is closed. Returning false passes over a
            // widget that is not the expected dialog; returning true after reject() ends the
            // expectation.
            driver.expect([&title](QWidget* widget) {
                auto* dialog = qobject_cast<CRecordsetAddDialog*>(widget);
                if (!dialog)
                    return false;
                title = dialog->windowTitle();
                dialog->reject();
                return true;
            });
            tab.core()->slotAddRecordset();
            QCOMPARE(title, QStringLiteral("ADD TREATMENT RECORDSET"));
            tab.core()->slotEditRecordset(); // returns at once: no dialog to answer
            QVERIFY(!driver.pending());
        }
        // Every own list update is mirrored to the practice tab.
        const QStringList names = tab.jobs.names();
        // The recorder writes an added job as "add", target and command, joined by colons, so this
        // entry is the refresh command addressed to the practice tab.
        QVERIFY(names.contains(QStringLiteral("add:Practice:refresh_doctor_and_patient_list")));
        // Doctor filter: "All", the server's doctors in order, "None".
        QComboBox* doctors = tab.core()->getDoctorItem()->getComboBox();
        // The doctors arrive in an answer of their own, hence the wait. Four entries are "All" at
        // 0, the server's two doctors at 1 and 2, and "None" at 3.
        QTRY_COMPARE(doctors->count(), 4);
        QCOMPARE(doctors->itemText(1), QStringLiteral("Dr. Alvarez"));
        QCOMPARE(doctors->itemText(3), QStringLiteral("None"));

        // A second default selection while a patient is current does nothing.
        log.clear();
        // The log was cleared just before, so the list update of the first run cannot be mistaken
        // for a new one. As there is no event to wait for when nothing happens, a fixed wait gives
        // an unwanted update time to show.
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("select_default_patient"), QString()));
        QTest::qWait(300);
        QVERIFY(!log.contains(QStringLiteral("updatePatientList:3")));

        // Hide Patient Information empties the list and clears the current patient.
        tab.core()->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::eHidePatientInfo, false);
        // Compared without waiting: the list and the current patient have to be cleared by the
        // time the call returns.
        QCOMPARE(tab.table()->rowCount(), 0);
        QVERIFY(hub.patients()->getPatientInfo().getChartNo().isEmpty());
        QVERIFY(!toolBar->isButtonEnabled(CPatientPracticeToolBar::eHidePatientInfo));
    }

    // A job that reaches an inactive tab is kept and carried out on the next activation, while a
    // row chosen in an inactive tab loads nobody.
    void searchPatientJobAndInactiveTab()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CLogCapture log({QStringLiteral("Main")});
        STab tab;
        QTest::qWait(50); // the activation's background step
        tab.plugin.deactivate();
        // Sent after deactivate(), so the table must still be empty 200 ms later. The job is not
        // sent again: the one row that appears after activate() can come only from the job that
        // was kept.
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("search_patient"),
                                  QStringLiteral("{\"chart_no\":\"K0002\"}")));
        QTest::qWait(200);
        QCOMPARE(tab.table()->rowCount(), 0);
        tab.plugin.activate();
        QTRY_COMPARE_WITH_TIMEOUT(tab.table()->rowCount(), 1, 5000);
        QCOMPARE(tab.table()->item(0, 0)->text(), QStringLiteral("K0002"));
        QTRY_COMPARE_WITH_TIMEOUT(hub.patients()->getPatientInfo().getChartNo(), QStringLiteral("K0002"), 10000);

        // A row chosen while the tab is inactive clears the current patient.
        tab.plugin.deactivate();
        // Row 0 still holds K0002, which is the current patient at this point. The selection must
        // not leave that patient standing: the tab logs a warning and clears the current patient
        // before the call returns.
        tab.core()->slotPatientSelected(0);
        QVERIFY(log.contains(QStringLiteral("[W][Main] Skip inactive plugin's patient info update.")));
        QVERIFY(hub.patients()->getPatientInfo().getChartNo().isEmpty());

        // A JSON array is no parameter.
        tab.plugin.activate();
        log.clear();
        // The text is valid JSON, so parsing it succeeds; what has to stop the search is that its
        // top level is not an object. The log is cleared first because the earlier search left an
        // updatePatientList line.
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("search_patient"), QStringLiteral("[1]")));
        QTest::qWait(200);
        QVERIFY(!log.contains(QStringLiteral("updatePatientList")));
    }

    // The list mirrored to the practice tab is the text QJsonDocument writes,
    // also for names with quotes, escapes, control and non-Latin characters.
    void mirroredListIsCompactJson()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CPatientInfo odd;
        odd.setChartNo(QStringLiteral("JSON-1"));
        // The last name holds a quote, a backslash, a tab, a slash and a control character. Qt's
        // JSON writer escapes four of them and leaves the slash as it is, so a writer that escaped
        // the slash as well would fail the comparison below.
        odd.setLastName(QStringLiteral("Q\"uo\\te\t/\x01"));
        // Mixes UTF-8 sequences of two, three and four bytes and ends in 0x7F, which Qt writes
        // unescaped although it is a control character. The four-byte character becomes a
        // surrogate pair in a QString, so a writer working on single code units must keep the pair
        // together.
        odd.setFirstName(QString::fromUtf8("\xc3\x9cn\xc3\xaf \xf0\x9f\x98\x80 \xe6\x9d\x8e\x7f"));
        odd.setDateOfBirth(QDate(2001, 2, 3));
        // The search lists what the server returns, so the patient has to be stored there first.
        // It stays on the shared server for the tests that follow.
        QCOMPARE(hub.patients()->addPatientToServer(odd), 0);
        STab tab;
        // Drops the jobs recorded while the tab started, so that the refresh command found below
        // belongs to this search.
        tab.jobs.actions.clear();
        tab.core()->searchPatients(QStringLiteral("JSON-1"), QDate(1900, 1, 1), QDate::currentDate(), QString(),
                                   kalvora::eDoctorAccountAll);
        QString parameter;
        // If several refresh jobs were recorded, the last one wins. If there was none, the
        // parameter stays empty and the isObject() check below fails.
        for (const auto& action : qAsConst(tab.jobs.actions)) {
            if (action.command == QLatin1String("refresh_doctor_and_patient_list"))
                parameter = action.parameter;
        }
        const QJsonDocument read = QJsonDocument::fromJson(parameter.toUtf8());
        QVERIFY2(read.isObject(), qPrintable(parameter));
        // The text is parsed and written again by Qt, and must come back unchanged. This catches
        // more than wrong values: a different escape, an extra blank or keys out of order would
        // fail too, as QJsonObject keeps its keys sorted.
        QCOMPARE(parameter, QString::fromUtf8(read.toJson(QJsonDocument::Compact)));
        const QJsonArray rows = read.object().value(QStringLiteral("patient_list")).toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).toObject().value(QStringLiteral("last_name")).toString(), odd.getLastName());
        QCOMPARE(rows.at(0).toObject().value(QStringLiteral("first_name")).toString(), odd.getFirstName());
        // keys() returns the names sorted, and the whole list is compared, so an additional or
        // renamed key in a patient entry fails here. The next line does the same for the outer
        // object.
        QCOMPARE(rows.at(0).toObject().keys(), (QStringList {"chart_no", "dob", "first_name", "last_name"}));
        QCOMPARE(read.object().keys(), (QStringList {"doctor_name", "doctor_type", "patient_list"}));
    }

    // The other direction of the mirroring: a list received from another tab is shown, but it must
    // not lead to a job, a doctor change signal or the choice of a patient. Answering a received
    // list with a refresh job could keep two tabs sending to each other.
    void receivedListIsNotEchoed()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        STab tab;
        QComboBox* doctors = tab.core()->getDoctorItem()->getComboBox();
        // The doctor named in the job can be selected only if the box already lists it. Waiting
        // here also keeps signals from filling the box out of the spy created next.
        QTRY_COMPARE(doctors->count(), 4);
        QSignalSpy changed(tab.core()->getDoctorItem(), &CControlitemDoctor::signalDoctorChanged);
        tab.jobs.actions.clear();
        // The date of birth is deliberately no date: the row still has to be listed.
        const QString parameter = QStringLiteral(
            "{\"patient_list\":[{\"chart_no\":\"K0003\",\"last_name\":\"Rossi\",\"first_name\":\"Sofia\",\"dob\":\"x\"}],"
            "\"doctor_name\":\"Dr. Berg\",\"doctor_type\":\"eDoctorAccountName\"}");
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("refresh_doctor_and_patient_list"), parameter));
        QTRY_COMPARE(tab.table()->rowCount(), 1);
        QCOMPARE(doctors->currentText(), QStringLiteral("Dr. Berg"));
        // Gives an automatic choice of the first row time to happen. It would show as current row
        // 0 and as a patient being loaded, which the checks below rule out.
        QTest::qWait(700);
        QCOMPARE(tab.table()->currentRow(), -1);
        QVERIFY(hub.patients()->getPatientInfo().getChartNo().isEmpty());
        QVERIFY(tab.jobs.actions.isEmpty());
        QCOMPARE(changed.count(), 0);
        // An unlisted doctor selects "All".
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("refresh_doctor_and_patient_list"),
                                  QStringLiteral("{\"patient_list\":[],\"doctor_name\":\"Dr. Nobody\","
                                                 "\"doctor_type\":\"eDoctorAccountName\"}")));
        QTRY_COMPARE(tab.table()->rowCount(), 0);
        QCOMPARE(doctors->currentText(), QStringLiteral("All"));
    }

    // The rows cover the routing of an image by modality and tracing state. A traced panorama goes
    // to "Analysis", and so does a lateral cephalogram that is not traced. "Photo_Lateral" goes to
    // "Viewer", so the word "Lateral" in a modality does not decide the target.
    void openingAnImageSendsItsBatch_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<bool>("traced");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("itemType");
        QTest::newRow("vto/sto") << "VTO/STO" << false << "VTOSTO" << "vto_sto";
        QTest::newRow("captured") << "Captured" << false << "Consult" << "captured_image";
        QTest::newRow("traced panorama") << "Panorama" << true << "Analysis" << "analysis";
        QTest::newRow("lateral") << "Cephalo_Lateral" << false << "Analysis" << "analysis";
        QTest::newRow("photo") << "Photo_Lateral" << false << "Viewer" << "image";
    }
    void openingAnImageSendsItsBatch()
    {
        QFETCH(QString, modality);
        QFETCH(bool, traced);
        QFETCH(QString, target);
        QFETCH(QString, itemType);
        // No server is started for this address. The batch is built from the current patient, the
        // recordset key and the image, all set in memory below.
        CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
        STab tab;
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        hub.patients()->setPatientInfo(patient);
        CRecordsetImage image;
        image.setFileName(QStringLiteral("20240201_0001.dcm"));
        image.setModality(modality);
        image.setTraced(traced);
        image.setRegisteredFileName(QStringLiteral("reg.dcm"));
        // Cleared after the patient is set, so that jobs caused by the start or by the change of
        // patient are not counted in the exact list below.
        tab.jobs.actions.clear();
        tab.core()->openRecordsetItem(SRecordsetKey(QDate(2024, 2, 1), 3), image);
        // The order matters: leftovers are cleared, the item is queued for its target, then the
        // tab change, and execute runs both. The last clear leaves the queue empty for the next
        // batch. For "Captured" the second entry reads "add:Consult:open_recordset_item".
        QCOMPARE(tab.jobs.names(),
                 QStringList({QStringLiteral("clear"), QStringLiteral("add:%1:open_recordset_item").arg(target),
                              QStringLiteral("add:PluginManager:change_tab"), QStringLiteral("execute"),
                              QStringLiteral("clear")}));
        // The tab change must name the same target as the open job, or the item would open in a
        // tab the user does not see.
        QCOMPARE(tab.jobs.actions.at(2).parameter, target);
        const QString parameter = tab.jobs.actions.at(1).parameter;
        // None of the values used here contains a blank or a line break, so finding one would mean
        // that the JSON was written in indented form.
        QVERIFY(!parameter.contains(QLatin1Char(' ')) && !parameter.contains(QLatin1Char('\n')));
        const QJsonObject o = jsonOf(parameter.toUtf8());
        QCOMPARE(o.value(QStringLiteral("chart_no")).toString(), QStringLiteral("K0001"));
        QCOMPARE(o.value(QStringLiteral("item_type")).toString(), itemType);
        // The sequence number goes in as the number 3 and must come out as the text "3". A JSON
        // number would make the objects unequal.
        QCOMPARE(o.value(QStringLiteral("recordset_key")).toObject(),
                 jsonOf(R"({"created_date":"2024-02-01","seq_no":"3"})"));
        const QJsonObject info = o.value(QStringLiteral("item_info")).toObject();
        // Compares two conditions: the name must be empty exactly when the item is not a "vto_sto"
        // one. For "captured_image" both sides are true; for "vto_sto" both are false, so the name
        // has to be filled.
        QCOMPARE(info.value(QStringLiteral("vtosto_name")).toString().isEmpty(), itemType != QLatin1String("vto_sto"));
        QCOMPARE(info.value(QStringLiteral("registered_filename")).toString(), QStringLiteral("reg.dcm"));
    }

    void partnerLogInHidesPatientCommands()
    {
        CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
        // Set before the tab is built, so the tool bar already finds the partner log-in when it is
        // created.
        hub.account()->setLoginLuminor(true);
        STab tab;
        CUIFXToolBarEx* bar = tab.core()->getToolBar()->getFirstToolBar();
        // Actions 0, 1 and 3 must be hidden, 2 and 4 to 7 visible. An action's visible property
        // does not depend on its tool bar being on screen, so no window has to be shown.
        for (int id = 0; id < 8; ++id)
            QCOMPARE(bar->findAction(id)->isVisible(), id != 0 && id != 1 && id != 3);
    }

    void mainMenuFollowsTheCurrentPatient()
    {
        CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
        STab tab;
        QWidget anchor;
        // The menu's commands are brought up to date when it is shown, so the test shows it before
        // reading their states, and shows it again after the patient has changed. The menu pointer
        // is kept across both, which means the second showing has to update the same object.
        QVERIFY(tab.plugin.showMainMenu(&anchor));
        CUIFXMainMenu* menu = tab.plugin.getMainMenu(&anchor);
        QVERIFY(!menu->findAction(CUIFXMainMenu::eExportPatient)->isEnabled());
        QVERIFY(!menu->findAction(CUIFXMainMenu::eExportImage)->isEnabled());
        QVERIFY(!menu->findAction(CUIFXMainMenu::eFileInformation)->isEnabled());
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        hub.patients()->setPatientInfo(patient);
        QVERIFY(tab.plugin.showMainMenu(&anchor));
        QVERIFY(menu->findAction(CUIFXMainMenu::eExportPatient)->isEnabled());
        // The menu is a window of its own; hiding it keeps it from staying open over the following
        // tests.
        menu->hide();
    }

    void importCommandsOpenThePackageChooser()
    {
        CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
        kpquellarclient::x9ds::SAccountInfo user;
        // The account is given the right to add and modify patients before the tab is built, so
        // that the import commands are not held back by a missing right.
        user.bPatientAddModify = true;
        hub.account()->setLoginedUser(user);
        STab tab;
        // The tool bar's Import Patient and the main menu's both ask for the zip.
        for (int run = 0; run < 2; ++run) {
            // A new driver for each run, so that the chooser opened by the first command cannot
            // satisfy the expectation of the second. Title and pending state are then checked for
            // each command separately.
            CModalDriver driver;
            QString title;
            driver.expect([&title](QWidget* widget) {
                auto* chooser = qobject_cast<QFileDialog*>(widget);
                if (!chooser)
                    return false;
                title = chooser->windowTitle();
                // The rejection is queued so that this handler returns first and the chooser is
                // closed from its own event loop. The command that opened it returns only after
                // that.
                QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
                return true;
            });
            if (run == 0)
                tab.core()->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::ePatientImport, false);
            else
                tab.plugin.slotMenuImportPatientClicked();
            QVERIFY(!driver.pending());
            QCOMPARE(title, QStringLiteral("Import"));
        }
    }

    void doctorChangeRunsTheLastRecentList()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        STab tab;
        // The tab sends a request of its own when it starts. Waiting for it before going on keeps
        // it from turning up among the requests checked later.
        QVERIFY(server.waitForRequests(1));
        // Two lists are asked for, a recent one and then a search. The change of doctor has to
        // repeat the recent one: a search does not take its place as the list to run again.
        tab.core()->slotRecentlyScheduled();
        tab.core()->slotSearch(QStringLiteral("x"));
        QTest::qWait(100);
        server.clear();
        tab.core()->slotDoctorChanged(QStringLiteral("All"));
        const ktest::SRecordedRequest* again = nullptr;
        QTRY_VERIFY((again = findRequest(server, "/api/v1/x9ds/patientsbynumlistforrecentlyscheduled")) != nullptr);
        QVERIFY(!findRequest(server, "/api/v1/x9ds/patientsforconditionp2"));
    }

    void noDefaultSelectionWhenSwitchedOff()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        // Changed before the tab is built, so the tab starts with the automatic selection already
        // switched off.
        hub.settings()->getSharingSettingData()->getEnvironment()->setAutomaticallySelectPatient(false);
        STab tab;
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(tab.core()->getListType(), 0);
        server.clear();
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("select_default_patient"), QString()));
        // Nothing is expected to arrive, so a fixed wait stands in place of polling before the
        // request is shown to be absent.
        QTest::qWait(300);
        QVERIFY(!findRequest(server, "/api/v1/x9ds/patientsbynumlistforrecentlyviewed"));
        // With nothing run since, a doctor change runs the recently viewed list.
        tab.core()->slotDoctorChanged(QStringLiteral("All"));
        QTRY_VERIFY(findRequest(server, "/api/v1/x9ds/patientsbynumlistforrecentlyviewed") != nullptr);
    }

    void searchWire()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        // Answers each request for which no reply is queued. It is valid for the doctor list, but
        // a request for a patient's record gets an error code of 0 without any record, which is
        // what leads to the message built by unreadRecord().
        server.setDefaultReply({200, "{\"errorCode\":0,\"doctorNameList\":[]}", "application/json", {}, 0, false});
        STab tab;
        QVERIFY(server.waitForRequests(1));
        server.clear();
        // A queued reply goes to the next request that arrives. That is why the start-up request
        // is waited for above: otherwise it could take this list, and the search would get the
        // default reply.
        server.enqueue({200, kTwoPatients, "application/json", {}, 0, false});
        CModalDriver driver;
        // The list's first row is chosen by itself; the server has no record of it to load.
        driver.expectMessage();
        tab.core()->getSearchItem()->getSearchField()->setText(QStringLiteral("a/b c"));
        // Return is pressed in the field itself, so the way from the key through the search item
        // to the request is covered, which a direct call of slotSearch would leave out.
        QTest::keyClick(tab.core()->getSearchItem()->getSearchField(), Qt::Key_Return);
        QTRY_COMPARE(tab.table()->rowCount(), 2);
        const ktest::SRecordedRequest& r = server.requests().first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/api/v1/x9ds/patientsforconditionp2"));
        const QJsonObject body = jsonOf(r.body);
        // The default of -1 tells a missing page number from a real 0. With the plain toInt() a
        // body without the key would pass.
        QCOMPARE(body.value(QStringLiteral("pageNum")).toInt(-1), 0);
        QCOMPARE(body.value(QStringLiteral("numItems")).toInt(), 15);
        QCOMPARE(body.value(QStringLiteral("doctors")).toObject(),
                 jsonOf(R"({"select":"eDoctorAccountAll","accountName":""})"));
        const QJsonObject search = body.value(QStringLiteral("search")).toObject();
        QCOMPARE(search.value(QStringLiteral("method")).toString(), QStringLiteral("eByKeyword"));
        QCOMPARE(search.value(QStringLiteral("keyword")).toString(), QStringLiteral("a/b c"));
        // An empty lower limit is not sent as such: the range runs from the first moment of 1900
        // to the last millisecond of today, so the whole of the current day is included.
        QCOMPARE(search.value(QStringLiteral("recordsetCreatedTimeFrom")).toString(),
                 QStringLiteral("1900-01-01T00:00:00.000"));
        QCOMPARE(search.value(QStringLiteral("recordsetCreatedTimeTo")).toString(),
                 QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T23:59:59.999"));
        QCOMPARE(tab.core()->getSearchItem()->getSearchField()->text(), QString());
        // The second column shows the last name first: "Jane" and "Doe" of the reply become "Doe
        // Jane".
        QCOMPARE(column(tab.table(), 1), QStringList({QStringLiteral("Doe Jane"), QStringLiteral("Kim Min")}));
        QTRY_COMPARE_WITH_TIMEOUT(driver.messageTexts(), QStringList {unreadRecord(QStringLiteral("A1"))},
                                  30000);

        // The chart-number job puts its value into one path segment.
        server.clear();
        // The chart-number request is answered with a single patientInfo object instead of a list.
        // The tab has to make a list of one row out of it.
        server.enqueue({200, R"({"errorCode":0,"patientInfo":{"strChartNo":"a/b c","strLastName":"L"}})",
                        "application/json", {}, 0, false});
        driver.expectMessage();
        tab.plugin.doJob(SJobItem(QStringLiteral("Patient"), QStringLiteral("search_patient"),
                                  QStringLiteral("{\"chart_no\":\"a/b c\"}")));
        QVERIFY(server.waitForRequests(1));
        // A slash left as it is would split the chart number into two path segments and so address
        // another resource. "a/b c" must therefore arrive as "a%2Fb%20c", with the blank encoded
        // as well.
        QCOMPARE(server.requests().first().target, QByteArray("/api/v1/x9ds/patientsbychartno/chartno/a%2Fb%20c"));
        // The listed patient is chosen by itself; the server has no record of it to load.
        QTRY_COMPARE_WITH_TIMEOUT(driver.messageTexts(),
                                  (QStringList {unreadRecord(QStringLiteral("A1")),
                                                unreadRecord(QStringLiteral("a/b c"))}),
                                  30000);
        // A patient whose record could not be read must not stay current, even though the row is
        // still in the list.
        QVERIFY(hub.patients()->getPatientInfo().getChartNo().isEmpty());

        // The recent lists carry the doctor filter as a pair.
        server.clear();
        tab.core()->slotRecentlyAdded();
        const ktest::SRecordedRequest* recent = nullptr;
        QTRY_VERIFY((recent = findRequest(server, "/api/v1/x9ds/patientsbyrecentlyadded")) != nullptr);
        // With "All" selected the filter is still sent, as an empty name together with the account
        // type. The search sends the same two values under other names, as checked above.
        QCOMPARE(jsonOf(recent->body),
                 jsonOf(R"({"DoctorNameAccountTypePair":{"first":"","second":"eDoctorAccountAll"},"pageNum":0,"numItems":15})"));
    }

    // A list set while the automatic choice of the one before is pending
    // takes its place: one patient chosen, of the last list.
    void lastListChosenOnce()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        server.setDefaultReply({200, "{\"errorCode\":0,\"doctorNameList\":[]}", "application/json", {}, 0, false});
        STab tab;
        QVERIFY(server.waitForRequests(1));
        // The server has no record of either patient to load.
        CMessageBoxWatcher boxes;
        // The four texts are chart number, last name, first name and date of birth; the date is
        // left empty here.
        tab.core()->updatePatientList({{QStringLiteral("A1"), QStringLiteral("Doe"), QStringLiteral("Jane"), QString()}});
        // Has to be shorter than the delay of the automatic choice, so that the choice for A1 is
        // still pending when the second list arrives. A longer wait would let A1 be loaded and add
        // a box for it.
        QTest::qWait(250);
        tab.core()->updatePatientList({{QStringLiteral("A2"), QStringLiteral("Kim"), QStringLiteral("Min"), QString()}});
        // The failed load shows which patient was chosen: one box for A2 and none for A1 means
        // that the pending choice moved to the new list instead of being carried out for both.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList {unreadRecord(QStringLiteral("A2"))}, 30000);
        // Longer than the automatic choice waits: no second one comes.
        QTest::qWait(1000);
        QCOMPARE(boxes.texts, QStringList {unreadRecord(QStringLiteral("A2"))});
    }

    // A search says how many patients matched and how many the list shows,
    // from the reply's total; a recent list carries no total and says nothing.
    void searchTellsHowManyMatched()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        // Only the list is looked at: no row is opened, which this server could not answer.
        hub.settings()->getSharingSettingData()->getEnvironment()->setAutomaticallyShowPatientImage(false);
        server.setDefaultReply({200, "{\"errorCode\":0,\"doctorNameList\":[]}", "application/json", {}, 0, false});
        STab tab;
        QVERIFY(server.waitForRequests(1));
        QLabel* count = tab.core()->getPatientListItem()->getCountLabel();
        // The copy claims 588 matches but still holds two rows, so the label can show the right
        // text only by taking the total from the reply and the shown number from the rows.
        QByteArray firstPage = kTwoPatients;
        firstPage.replace("\"n_cnt\":2", "\"n_cnt\":588");
        for (const auto& [reply, told] : {std::pair {firstPage, QStringLiteral("Patients found: 588, shown: 2")},
                                         std::pair {kTwoPatients, QStringLiteral("Patients found: 2, shown: 2")}}) {
            server.enqueue({200, reply, "application/json", {}, 0, false});
            tab.core()->getSearchItem()->getSearchField()->setText(QStringLiteral("Fischer"));
            QTest::keyClick(tab.core()->getSearchItem()->getSearchField(), Qt::Key_Return);
            QTRY_COMPARE(tab.table()->rowCount(), 2);
            // isHidden() is used because the tab's window is not shown in this test. isVisible()
            // stays false for a child of an unshown window, however the label itself is set.
            QTRY_VERIFY(!count->isHidden());
            QCOMPARE(count->text(), told);
            QTest::qWait(700);
        }
        // An empty search is a search by visit date, and says so where the count is.
        server.enqueue({200, kTwoPatients, "application/json", {}, 0, false});
        tab.core()->getSearchItem()->getSearchField()->clear();
        QTest::keyClick(tab.core()->getSearchItem()->getSearchField(), Qt::Key_Return);
        QTRY_COMPARE(count->text(), QStringLiteral("Patients with a visit up to %1\nPatients found: 2, shown: 2")
                                        .arg(QDate::currentDate().toString(getDateFormat())));
        QTest::qWait(700);
        // This reply also holds a total of 2, yet the label must disappear, since the list now
        // shown is a recent one and not the result of a search.
        server.enqueue({200, kTwoPatients, "application/json", {}, 0, false});
        tab.core()->slotRecentlyAdded();
        QTRY_VERIFY(findRequest(server, "/api/v1/x9ds/patientsbyrecentlyadded") != nullptr);
        QTRY_VERIFY(count->isHidden());
    }

    // Settings changed with the list shown: a changed Display Limit asks the
    // same list again with it, an unchanged one asks nothing; the list is
    // replaced without choosing its first row.
    void changedLimitAsksTheListAgain_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("limit");
        QTest::newRow("search, 15 to 20") << "search" << QByteArray("/api/v1/x9ds/patientsforconditionp2") << 20;
        QTest::newRow("search, kept") << "search" << QByteArray("/api/v1/x9ds/patientsforconditionp2") << 15;
        QTest::newRow("viewed, 15 to 5") << "viewed" << QByteArray("/api/v1/x9ds/patientsbynumlistforrecentlyviewed") << 5;
        QTest::newRow("scheduled, 15 to 30")
            << "scheduled" << QByteArray("/api/v1/x9ds/patientsbynumlistforrecentlyscheduled") << 30;
        QTest::newRow("added, kept") << "added" << QByteArray("/api/v1/x9ds/patientsbyrecentlyadded") << 15;
    }
    void changedLimitAsksTheListAgain()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, path);
        QFETCH(int, limit);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        auto* env = hub.settings()->getSharingSettingData()->getEnvironment();
        env->setAutomaticallyShowPatientImage(false);
        // The lists answer with `listed`, every other request as the doctor list does.
        QByteArray listed = kTwoPatients;
        // Replies are chosen by target instead of by order, so it does not matter when the doctor
        // list is asked for. The text is captured by reference: changing it later changes the
        // answer to requests still to come.
        server.setResponder([&listed](const ktest::SRecordedRequest& request) {
            if (request.target.startsWith("/api/v1/x9ds/patients"))
                return ktest::SScriptedReply {200, listed, "application/json", {}, 0, false};
            return ktest::SScriptedReply {200, "{\"errorCode\":0,\"doctorNameList\":[]}", "application/json", {}, 0, false};
        });
        STab tab;
        QVERIFY(server.waitForRequests(1));
        server.clear();
        if (list == QLatin1String("search"))
            tab.core()->slotSearch(QStringLiteral("Doe"));
        else if (list == QLatin1String("viewed"))
            tab.core()->slotRecentlyViewed();
        else if (list == QLatin1String("scheduled"))
            tab.core()->slotRecentlyScheduled();
        else
            tab.core()->slotRecentlyAdded();
        QTRY_COMPARE(tab.table()->rowCount(), 2);
        // Lets whatever follows the first list run out before the spies are attached, so they
        // record only what the changed settings cause.
        QTest::qWait(700);

        server.clear();
        // Puts a third patient in front. If the list is asked again, the table changes from A1, A2
        // to A0, A1, A2. If it is not, the old two rows stay, which the unchanged cases check.
        listed.replace("\"searchedPatientList\":[",
                       "\"searchedPatientList\":[{\"strChartNo\":\"A0\",\"strFirstName\":\"Al\",\"strLastName\":\"Ng\"},");
        QSignalSpy chosen(tab.core()->getPatientListItem(), &CControlitemPatientList::signalPatientSelected);
        QSignalSpy none(tab.core()->getPatientListItem(), &CControlitemPatientList::signalPatientNone);
        // The first row would be chosen by itself now.
        env->setAutomaticallyShowPatientImage(true);
        env->setNumberList(limit);
        // Marks the settings as loaded, which is what the tab reacts to. Both values are set
        // before it, so the tab reads the new limit when it is told.
        hub.settings()->setState(AData::eLoaded, true);
        if (limit == 15) {
            QTest::qWait(300);
            QVERIFY(!findRequest(server, path.constData()));
            QCOMPARE(column(tab.table(), 0), (QStringList {QStringLiteral("A1"), QStringLiteral("A2")}));
        } else {
            const ktest::SRecordedRequest* again = nullptr;
            QTRY_VERIFY((again = findRequest(server, path.constData())) != nullptr);
            const QJsonObject body = jsonOf(again->body);
            QCOMPARE(body.value(QStringLiteral("numItems")).toInt(), limit);
            // The repeated search must carry the keyword of the first one. It cannot be read from
            // the search field, since slotSearch received it as an argument.
            if (list == QLatin1String("search"))
                QCOMPARE(body.value(QStringLiteral("search")).toObject().value(QStringLiteral("keyword")).toString(),
                         QStringLiteral("Doe"));
            QTRY_COMPARE(column(tab.table(), 0), (QStringList {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2")}));
        }
        // Longer than the automatic choice waits.
        QTest::qWait(800);
        // Neither signal may come: one would load the first row's patient, the other would clear
        // the current one. A change of settings must leave the patient the user works with alone.
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(none.count(), 0);
    }

    void hideListTypeSendsNothing()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        // Set before the tab is built, so the tab starts with the hidden list type.
        hub.settings()->getSharingSettingData()->getEnvironment()->setDefaultListType(eRecentHide);
        STab tab;
        QVERIFY(server.waitForRequests(1)); // the doctor list
        server.clear();
        CLogCapture log({QStringLiteral("Main")});
        tab.core()->slotSearch(QString());
        QTest::qWait(200);
        QVERIFY(!findRequest(server, "/api/v1/x9ds/patientsforconditionp2"));
        // The search is not just skipped: the list is set to zero rows, so patients listed earlier
        // do not stay on view.
        QVERIFY(log.contains(QStringLiteral("updatePatientList:0")));
    }

    // The HTTP status is 200, so the failure lies in the body alone. The tab has to look at
    // errorCode and put it into the message, here as "(-3004)".
    void failuresAreShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("server refuses") << 200 << QByteArray(R"({"errorCode":-3004})")
                                        << "Failed to search patients.(-3004)";
    }
    void failuresAreShown()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        STab tab;
        QVERIFY(server.waitForRequests(1));
        // Queued after the start-up request has arrived, so that the refusal is the answer to the
        // search and not to the doctor list.
        server.enqueue({status, reply, "application/json", {}, 0, false});
        CModalDriver driver;
        driver.expectMessage();
        CLogCapture log({QStringLiteral("Patient")});
        tab.core()->getSearchItem()->setSearchText(QStringLiteral("x"));
        // The call returns once the message has been answered by the driver, so the text, the
        // cleared field and the log are compared at once.
        tab.core()->getSearchItem()->slotSearchPressed();
        QCOMPARE(driver.messageTexts(), QStringList({text}));
        QCOMPARE(tab.core()->getSearchItem()->getSearchField()->text(), QString());
        // Exactly one line may name the failed request; a second would mean that the failure was
        // reported twice.
        QVERIFY(log.lines().filter(QStringLiteral("CPostPatientsForConditionP2 : QNetworkReply::NetworkError")).size() == 1);
    }

    void abandonedSearchCannotRefill()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        STab tab;
        QVERIFY(server.waitForRequests(1));
        CLogCapture log({QStringLiteral("Patient"), QStringLiteral("Main")});
        // Answers after the 1500 ms the search waits here.
        server.enqueue({200, kTwoPatients, "application/json", {}, 2500, false});
        tab.core()->getSearchItem()->setSearchText(QStringLiteral("late"));
        // The call itself waits for the answer and gives up after 1500 ms, so the log line and the
        // cleared field can be checked directly after it.
        tab.core()->slotSearch(QStringLiteral("late"));
        QVERIFY(log.contains(QStringLiteral("CPostPatientsForConditionP2 : Not responding")));
        QCOMPARE(tab.core()->getSearchItem()->getSearchField()->text(), QString());
        // The answer leaves the server 2500 ms after the request. About 1500 ms have passed when
        // the search gives up, so this wait reaches to about 3000 ms and includes the late answer,
        // which must not fill the table.
        QTest::qWait(1500);
        QCOMPARE(tab.table()->rowCount(), 0);
        QVERIFY(!log.contains(QStringLiteral("updatePatientList:2")));

        // The same timing for the search by chart number, which sends another request and so needs
        // the check of its own.
        server.enqueue({200, R"({"errorCode":0,"patientInfo":{"strChartNo":"K9"}})", "application/json", {}, 2500, false});
        tab.core()->searchPatientByChartNo(QStringLiteral("K9"));
        QVERIFY(log.contains(QStringLiteral("CGetPatientsByChartNo : Not responding")));
        QTest::qWait(1500);
        QCOMPARE(tab.table()->rowCount(), 0);
    }

    // A recent list answered only after a search was asked: its answer,
    // success or failure, is about a list the user left, so the search's
    // list stays and no box tells of the old one.
    void lateListCannotReplaceANewerOne_data()
    {
        QTest::addColumn<QByteArray>("lateReply");
        QTest::newRow("late failure") << QByteArray(R"({"errorCode":-3004})");
        QTest::newRow("late list") << QByteArray(R"({"errorCode":0,"n_cnt":1,"searchedPatientList":[
            {"dtBirthdate":"1971-01-02","strChartNo":"Z9","strFirstName":"Old","strLastName":"List"}]})");
    }
    void lateListCannotReplaceANewerOne()
    {
        QFETCH(QByteArray, lateReply);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        STab tab;
        QVERIFY(server.waitForRequests(1));
        QTest::qWait(100);
        // The start-up requests are counted instead of cleared, so the wait below can be set to
        // one more than have arrived so far.
        const int before = server.requestCount();
        server.enqueue({200, lateReply, "application/json", {}, 1500, false});
        server.enqueue({200, kTwoPatients, "application/json", {}, 0, false});
        CMessageBoxWatcher told;
        tab.core()->slotRecentlyViewed();
        // Replies are handed out in the order in which requests arrive. The recent list must have
        // reached the server before the search is sent, or the search would take the delayed reply
        // and the two cases would be swapped.
        QVERIFY(server.waitForRequests(before + 1));
        tab.core()->slotSearch(QStringLiteral("Doe"));
        QCOMPARE(column(tab.table(), 0), QStringList({QStringLiteral("A1"), QStringLiteral("A2")}));
        // Longer than the 1500 ms by which the first reply is held back, so the late answer has
        // arrived by the time the rows are compared again.
        QTest::qWait(2000);
        QCOMPARE(column(tab.table(), 0), QStringList({QStringLiteral("A1"), QStringLiteral("A2")}));
        // (The shown list's first patient is loaded from a server that knows none.)
        const QStringList listBoxes = told.texts.filter(QStringLiteral("Failed to search patients"));
        QVERIFY2(listBoxes.isEmpty(), qPrintable(listBoxes.join(QLatin1Char('|'))));
    }

    // A click on another patient's row and a key in the search field that
    // reach the tab while a patient switch waits for the server are not
    // handled, then or after it: the switch ends on the patient clicked first.
    // Once it has ended, the same click and key are taken.
    void inputDuringSwitchNotHandled()
    {
        // A server of its own that holds back each reply by 0.2 s. This makes a patient switch
        // last long enough for input to fall inside it.
        ktest::CImagingServerStandin slow;
        QVERIFY2(slow.start(ktest::environment().root() + QStringLiteral("/slowserver"),
                            {QStringLiteral("--reply-delay"), QStringLiteral("0.2")}),
                 qPrintable(slow.errorText()));
        CHubFixture hub(slow.baseUrl(), slow.requestClientToken());
        // With the automatic choice off, no patient is loaded until the test clicks a row, as the
        // check for an empty chart number below confirms.
        hub.settings()->getSharingSettingData()->getEnvironment()->setAutomaticallyShowPatientImage(false);
        CLogCapture log({QStringLiteral("Main")});
        STab tab;
        QTableWidget* table = tab.table();
        QWidget* window = table->window();
        window->resize(900, 700);
        window->show();
        // The clicks are sent to positions taken from the rows on screen, so the window needs a
        // real size and has to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        tab.core()->slotRecentlyViewed();
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 2, 10000);
        QVERIFY(hub.patients()->getPatientInfo().getChartNo().isEmpty());
        const QString first = table->item(0, 0)->text();
        const QString second = table->item(1, 0)->text();
        QLineEdit* search = tab.core()->getSearchItem()->getSearchField();
        search->clear();
        // The event goes to the viewport, not to the table, because visualItemRect() gives its
        // rectangle in viewport coordinates.
        const auto clickRow = [table](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 0)).center());
        };

        bool duringSwitch = false;
        // Inside the switch's first round of reads: each is answered after 0.2 s.
        QTimer::singleShot(100, this, [&] {
            duringSwitch = log.contains(QStringLiteral("loadPatientFromServer:") + first)
                           && hub.patients()->getPatientInfo().getChartNo().isEmpty();
            clickRow(1);
            QTest::keyClick(search, Qt::Key_K);
        });
        clickRow(0);
        QTRY_COMPARE_WITH_TIMEOUT(hub.patients()->getPatientInfo().getChartNo(), first, 10000);
        // Leaves time for input that was merely put off instead of dropped; it would load the
        // second patient or write into the search field now.
        QTest::qWait(300);
        // Shows that the test's own timing held: the load of the first patient had begun and
        // nobody was current yet when the input was sent. Without this check the test could pass
        // with input that came too early or too late.
        QVERIFY(duringSwitch);
        QCOMPARE(hub.patients()->getPatientInfo().getChartNo(), first);
        QCOMPARE(table->currentRow(), 0);
        QVERIFY(!log.contains(QStringLiteral("loadPatientFromServer:") + second));
        QCOMPARE(search->text(), QString());

        // Input is taken again once the switch has ended.
        QTest::keyClick(search, Qt::Key_K);
        QCOMPARE(search->text(), QStringLiteral("k"));
        search->clear();
        clickRow(1);
        // The same click that was ignored before now loads the second patient, so the block on
        // input ends together with the switch.
        QTRY_COMPARE_WITH_TIMEOUT(hub.patients()->getPatientInfo().getChartNo(), second, 10000);
        window->hide();
    }

    // A click on K0001 whose thumbnail package lists more entries than
    // thumbnails may: one message tells the patient and why, nothing of the
    // package is left in the images folder, and the patient is shown.
    void refusedThumbnailsAreTold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too many entries") << "zip-many" << "The package holds too many entries.";
    }
    void refusedThumbnailsAreTold()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ktest::CImagingServerStandin hostile;
        // The options make the server give the bad reply to POST requests whose path matches the
        // pattern. The patient list and the record are still answered normally, so the patient can
        // be shown.
        QVERIFY2(hostile.start(ktest::environment().root() + QStringLiteral("/hostileserver"),
                               {QStringLiteral("--hostile-reply"), kind, QStringLiteral("POST"),
                                QStringLiteral("^/api/v1/fs/multifilesinone")}),
                 qPrintable(hostile.errorText()));
        CHubFixture hub(hostile.baseUrl(), hostile.requestClientToken());
        hub.settings()->getSharingSettingData()->getEnvironment()->setAutomaticallyShowPatientImage(false);
        QDir images(kalvora::getImagesFolder());
        // The folder is emptied and created again, so that a file found in it at the end must come
        // from this test.
        images.removeRecursively();
        QVERIFY(images.mkpath(QStringLiteral(".")));
        CLogCapture log({QStringLiteral("Main")});
        STab tab;
        QTableWidget* table = tab.table();
        QWidget* window = table->window();
        window->resize(900, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        tab.core()->slotRecentlyViewed();
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 1, 10000);
        int row = -1;
        // The row is looked up by chart number, so the test does not depend on the order of the
        // recent list.
        for (int i = 0; i < table->rowCount(); ++i)
            if (table->item(i, 0)->text() == QLatin1String("K0001"))
                row = i;
        QVERIFY(row >= 0);
        CModalDriver driver;
        driver.expectMessage();
        driver.expectMessage(); // a second would be caught, not left open
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 0)).center());
        QTRY_COMPARE_WITH_TIMEOUT(hub.patients()->getPatientInfo().getChartNo(), QStringLiteral("K0001"), 10000);
        // If no message comes in time, the thumbnail lines of the log are printed with the
        // failure. The filter leaves out the first letter so that it matches "Thumbnail" as well
        // as "thumbnail".
        QTRY_VERIFY2_WITH_TIMEOUT(!driver.messageTexts().isEmpty(),
                                  qPrintable(log.lines().filter(QStringLiteral("humbnail")).join(QLatin1Char('\n'))), 20000);
        // Waits for a possible second message, which the second expectation above would take,
        // before the list of texts is required to hold exactly one.
        QTest::qWait(1000);
        QCOMPARE(driver.messageTexts(),
                 QStringList {QStringLiteral("The thumbnails of the patient K0001 from the server could not be shown. ")
                              + reason});
        QVERIFY(log.lines().filter(QStringLiteral("is not unpacked")).size() == 1);
        // Neither a zip file nor a text file matching the second pattern may be left, so a package
        // that is refused must not remain half unpacked either.
        QCOMPARE(images.entryList({QStringLiteral("*.zip"), QStringLiteral("e0*.txt")}, QDir::Files), QStringList());
        window->hide();
    }

    // A button that starts a list is disabled on the click and enabled again a little later. The
    // button may be destroyed in between, so the later step must not use it without knowing that
    // it still exists.
    void busySenderMayGoMeanwhile()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl(), QStringLiteral("t0k"));
        STab tab;
        auto* button = new QPushButton; // deleted below, inside the 600 ms
        QObject::connect(button, &QPushButton::clicked, tab.core(), &CPatientPracticeUICore::slotRecentlyViewed);
        button->click();
        QVERIFY(!button->isEnabled());
        delete button;
        // Runs past the moment at which the deleted button would have been enabled again. Use of
        // the dangling pointer would happen during this wait.
        QTest::qWait(800);
        // The counterpart: a button that stays alive must really be enabled again. Without this
        // part, a tab that never enabled its senders again would pass.
        auto* kept = new QPushButton;
        QObject::connect(kept, &QPushButton::clicked, tab.core(), &CPatientPracticeUICore::slotRecentlyScheduled);
        kept->click();
        QVERIFY(!kept->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(kept->isEnabled(), 2000);
        delete kept;
    }
};

// The class carries Q_OBJECT in a source file instead of a header, so the generated meta-object
// code has to be included below, after the class is complete.
KALVORA_TEST_MAIN(TestPatientTab)
#include "test_patienttab.moc"
