// Adding, editing, viewing and deleting patients and the detail search, as a
// user drives the dialogs, against the imaging server stand-in and, for the
// exact wire, the recording server.
#include "cchartroom.h"
#include "ccontrolitempatientlist.h"
#include "cimagingserverstandin.h"
#include "clabelwithbutton.h"
#include "cpatientdeletedialog.h"
#include "cpatientinformationdialog.h"
#include "cpatientsearchdetaildialog.h"
#include "cpatientuicore.h"
#include "cpopupdateedit.h"
#include "crecordinghttpserver.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "patient/x9ds/cgetpatientsbychartno.h"
#include "practice/cpracticeshelper.h"
#include "patienttabfixture.h"
#include "spatientdisplayinfo.h"
#include "uifxtypes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using namespace kalvora;

namespace {

// A body that is not valid JSON gives an empty object, so a check on one of its keys fails on the
// value and the test goes on to report it.
QJsonObject jsonOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// A clinic on the recording server: its chart-number rule, two doctors, one race.
ktest::SScriptedReply clinicReply(const ktest::SRecordedRequest& r, const QByteArray& rule)
{
    // A path that matches none of the branches gets the reply as it is constructed, so a test adds
    // its own paths by calling this first and then changing the result.
    ktest::SScriptedReply reply;
    // The rule is pasted into the JSON text unescaped, so it must hold no quote or backslash. The
    // prefix match leaves out whatever follows in the path, while doctors and races must match in
    // full. The patient look-up is answered 404, so a chart number typed in these tests counts as
    // free.
    if (r.path.startsWith("/api/v1/settings/settingvaluesp2/"))
        reply.body = R"({"errorCode":0,"data":[{"section":"ChartNumber","key":"allowedCharacters","value":")" + rule
                     + R"("}]})";
    else if (r.path == "/api/v1/x9ds/doctors")
        reply.body = R"({"errorCode":0,"doctorNameList":["Dr. A","Dr. B"]})";
    else if (r.path == "/api/v1/zezedor/races")
        reply.body = R"({"errorCode":0,"raceList":[{"name":"asian","label":"Asian"}]})";
    else if (r.path.startsWith("/api/v1/x9ds/patientsbychartno"))
        reply.status = 404, reply.body = R"({"errorCode":-1})";
    return reply;
}

// The path is compared by its start, so a prefix such as "/api/v1/zezedor/races" also counts
// requests that carry more behind it. The count covers the server's whole life, so a test that
// wants a difference must take a count beforehand.
int countPath(const ktest::CRecordingHttpServer& server, const QByteArray& method, const QByteArray& prefix)
{
    int n = 0;
    // The comparison is true or false and is added as 1 or 0: three GETs and one PUT on the same
    // path give 3 for "GET".
    for (const auto& r : server.requests())
        n += r.method == method && r.path.startsWith(prefix);
    return n;
}

// The box must have an Ok button, since button() returns null for one it lacks; the viewing form
// has Close instead. click() runs the handler before it returns, including whatever message box
// the handler opens, so an expected message must be queued with the driver first.
void clickOk(QDialogButtonBox* box)
{
    box->button(QDialogButtonBox::Ok)->click();
}

// OK on the next patient delete dialog.
void acceptDeleteDialog(CModalDriver& driver)
{
    // Queue this before the call that opens the dialog, because that call blocks until the dialog
    // is closed. The cast gives null for a window of another class, and false tells the driver
    // that this window was not answered.
    driver.expect([](QWidget* w) {
        auto* d = qobject_cast<CPatientDeleteDialog*>(w);
        if (!d)
            return false;
        d->buttonBox()->button(QDialogButtonBox::Ok)->click();
        return true;
    });
}

// An administrator who may delete data (and, with `addModify`, add and change patients) logged in.
void logInDeletingAdmin(CHubFixture& hub, bool addModify = false)
{
    // The rights not named here keep the values SAccountInfo is constructed with. The tests log in
    // before they create the plugin, so the toolbar finds the rights in place when it decides
    // which buttons are enabled.
    kpquellarclient::x9ds::SAccountInfo user;
    user.strAccountName = QStringLiteral("admin");
    user.bPatientAddModify = addModify;
    user.bDataDel = true;
    hub.account()->setLoginedUser(user);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and two things depend on it: the
// race cache must still be empty for the first test, and the tests on m_standin share one server
// whose patients stay from one test to the next. New tests on that server should use chart numbers
// of their own, and a changed seeded patient must be put back if a later test compares it.
class TestPatientRecords : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Taken once after the start and passed to each fixture that talks to m_standin. The recording
    // server's fixtures are built without a token.
    QString m_token;
    QString m_requestLog;

    // The stand-in's requests since the log was last removed, as "METHOD path".
    QStringList requests() const
    {
        // The lines keep the order in which the log holds them, so a comparison with a list also
        // checks the sequence, for example a read before its PUT.
        QStringList lines;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog))
            lines << line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                         + line.value(QStringLiteral("path")).toString();
        return lines;
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        // The security code given here is the one deleteDialog must type to get through, so the
        // two have to be changed together.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--security-code"), QStringLiteral("4321"),
                                  QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        // The token comes from the running server, so it can be asked for only after start() has
        // succeeded. Without it the later tests would fail one by one, which is why an empty one
        // stops the run here.
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // First: the race cache lives for the whole process.
    void raceListIsAskedUntilItIsNotEmpty()
    {
        // The race list is fetched through a static call that takes no client, so the fixture
        // below has to exist before the first call. An empty answer must not be kept, or a server
        // that had no races at first would leave the form without them until the program ends.
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        QByteArray races = R"({"errorCode":0,"raceList":[]})";
        // The responder holds the text by reference, so assigning to it later changes the next
        // answer without a new responder.
        server.setResponder([&races](const ktest::SRecordedRequest& r) {
            ktest::SScriptedReply reply;
            if (r.path == "/api/v1/zezedor/races")
                reply.body = races;
            return reply;
        });
        CHubFixture hub(server.baseUrl());
        QVERIFY(CPatientInformationDialog::getRaceList().isEmpty());
        // The same call again: the empty list was not cached, so the server is asked a second time
        // and the count is 2.
        QVERIFY(CPatientInformationDialog::getRaceList().isEmpty());
        QCOMPARE(countPath(server, "GET", "/api/v1/zezedor/races"), 2);
        races = R"({"errorCode":0,"raceList":[{"name":"asian","label":"Asian"}]})";
        QCOMPARE(CPatientInformationDialog::getRaceList().value(QStringLiteral("asian")), QStringLiteral("Asian"));
        // This second call after the list arrived is answered from the cache. Four calls have been
        // made by now, yet the count below is 3: two empty answers and the one that filled it.
        QCOMPARE(CPatientInformationDialog::getRaceList().size(), 1);
        QCOMPARE(countPath(server, "GET", "/api/v1/zezedor/races"), 3);
    }

    void formAndChartNumberRule()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        // The form reads this rule from the server while it is being built, so the responder is in
        // place before the dialog.
        server.setResponder([](const ktest::SRecordedRequest& r) { return clinicReply(r, "ABC123"); });
        CHubFixture hub(server.baseUrl());
        // With numbering off the chart number starts empty and is typed by the test. With it on
        // the form fills in a number itself, as missingRuleUsesTheDefaultSet shows.
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(false);
        CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ADD PATIENT"));
        QCOMPARE(dialog.objectName(), QStringLiteral("CPatientInformationDialog"));
        QCOMPARE(dialog.width(), 584);
        QCOMPARE(dialog.raceCombo()->itemText(1), QStringLiteral("Asian"));
        QCOMPARE(dialog.genderCombo()->itemData(2).toString(), QStringLiteral("O"));
        // Two doctors plus the "None" entry at index 0 make three. The names arrive after the
        // constructor has returned, hence the waiting comparison.
        QTRY_COMPARE(dialog.doctor1Combo()->count(), 3);
        // Tab order from the chart number through to the address.
        QWidget* w = dialog.chartNoEdit();
        QStringList order;
        // Each round first moves past widgets that take no focus or are disabled, then notes the
        // name, so the list holds the stops a user can reach. It starts at the chart number
        // itself, which is therefore the first entry.
        for (int i = 0; i < 15; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled())
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order.first(), QStringLiteral("edtPatientInfoChart"));
        QVERIFY(order.indexOf(QStringLiteral("cmbPatientInfoDoctor2")) < order.indexOf(QStringLiteral("edtPatientInfoJob")));
        QVERIFY(order.indexOf(QStringLiteral("edtPatientInfoNameLast")) < order.indexOf(QStringLiteral("cmbPatientInfoGender")));
        // Phone pattern refuses letters.
        QLineEdit* phone = dialog.edit("edtPatientInfoPhone");
        // Real key events are sent because a validator acts on typing; setText() would put the
        // letters in without asking it.
        QTest::keyClicks(phone, QStringLiteral("12ab"));
        QCOMPARE(phone->text(), QStringLiteral("12"));

        // The rule lists capitals, yet small letters are accepted, and the dash is dropped since
        // it is not in the rule: "ab-1" leaves "ab1". The rest of the test goes on with this
        // number.
        QTest::keyClicks(dialog.chartNoEdit(), QStringLiteral("ab-1"));
        QCOMPARE(dialog.chartNoEdit()->text(), QStringLiteral("ab1"));

        // Same doctor twice: the second goes back to "None" with the warning.
        CModalDriver driver;
        // Queued ahead of the selection, because the warning opens inside setCurrentIndex() and
        // would block there with nobody to close it. The texts pile up in one list, so the
        // warnings of this test are read as value(0), value(1) and value(2).
        driver.expectMessage();
        dialog.doctor1Combo()->setCurrentIndex(1);
        dialog.doctor2Combo()->setCurrentIndex(1);
        QCOMPARE(dialog.doctor2Combo()->currentIndex(), 0);
        QCOMPARE(driver.messageTexts().value(0),
                 QStringLiteral("The doctor you have chosen has already been selected as a doctor in charge."));
        // Future date of birth: the two-line warning.
        driver.expectMessage();
        dialog.birthEdit()->setDate(QDate::currentDate().addDays(1));
        QCOMPARE(driver.messageTexts().value(1), QStringLiteral("The entered date is greater than today's date.\n"
                                                                "Only a past date or today's date is available."));
        // A valid date goes back in, so that the OK below is refused for the missing name and for
        // nothing else.
        dialog.birthEdit()->setDate(QDate(1990, 5, 1));

        // No name: refused before anything is sent.
        const int before = server.requestCount();
        // The chart number is filled and the date is valid by now, so the name is the one thing
        // left to complain about.
        driver.expectMessage();
        clickOk(dialog.buttonBox());
        QCOMPARE(driver.messageTexts().value(2), QStringLiteral("Please input the name."));
        QCOMPARE(server.requestCount(), before);
        // The dialog was never shown, so isVisible() is false here, and the result of 0 is what
        // tells that OK did not accept the form.
        QVERIFY(dialog.isVisible() || dialog.result() == 0);

        // A patient the server refuses keeps the dialog open and tells the user.
        dialog.nameFirstEdit()->setText(QStringLiteral("Lee"));
        // The new responder replaces the first one, so it calls clinicReply again to keep the
        // rule, the doctors and the races, and then overrides the upload and the adding of the
        // patient.
        server.setResponder([](const ktest::SRecordedRequest& r) {
            ktest::SScriptedReply reply = clinicReply(r, "ABC123");
            if (r.path == "/api/v1/fs/filesbychartno" || r.path.startsWith("/api/v1/fs/"))
                reply.body = R"({"errorCode":0,"updatedFileType":"PHI","updatedFileName":"photo1.png"})";
            // Both the HTTP status and the errorCode report a failure, and this is the request
            // that stores the patient, so the form has to stop here.
            if (r.path == "/api/v1/x9ds/patientsr2")
                reply.status = 500, reply.body = R"({"errorCode":-5})";
            return reply;
        });
        driver.expectMessage();
        clickOk(dialog.buttonBox());
        QTRY_VERIFY(!driver.pending());
        QVERIFY(driver.messageTexts().join('|').contains(QStringLiteral("Failed to add the patient.")));
        QCOMPARE(dialog.result(), 0);
        // A doctor has been chosen since the first warning, so a PUT would be due after a
        // successful add. None may be sent for a patient the server did not store.
        QCOMPARE(countPath(server, "PUT", "/api/v1/x9ds/attendingdoctorsforchartno"), 0);
    }

    // The date of birth is typed as well as picked: the keys of the date
    // format give the date; a date beyond today and one that is no date are
    // refused with a message, the field keeping the date before.
    void birthDateIsTyped()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        server.setResponder([](const ktest::SRecordedRequest& r) { return clinicReply(r, "ABC123"); });
        CHubFixture hub(server.baseUrl());
        CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
        // The window has to be shown and active, since key events for focus and Tab do their work
        // only in an active window.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QDateEdit* birth = dialog.birthEdit();
        // QVERIFY inside the lambda leaves the lambda, not the test; the date checks after each
        // call then report what went wrong.
        const auto type = [&dialog, birth](const QString& text) {
            dialog.activateWindow(); // back from a message
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            birth->setFocus();
            // With the whole text selected the first key replaces it, so the test types a complete
            // date and does not edit single sections.
            birth->selectAll();
            QTest::keyClicks(birth, text);
            // Tab leaves the field, and that is when the typed text is taken as a date or refused.
            // Without it the text would still be an unfinished entry.
            QTest::keyClick(birth, Qt::Key_Tab);
        };
        CModalDriver driver;
        // The text is built from the program's own format, so the test does not depend on the
        // order of day, month and year set there.
        type(QDate(2012, 5, 4).toString(getDateFormat()));
        QCOMPARE(birth->date(), QDate(2012, 5, 4));
        QVERIFY(driver.messageTexts().isEmpty());

        driver.expectMessage();
        type(QDate::currentDate().addYears(1).toString(getDateFormat()));
        // The message may still be closing when type() returns, so the driver is waited for before
        // its texts are read.
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().value(0), QStringLiteral("The entered date is greater than today's date.\n"
                                                                "Only a past date or today's date is available."));
        QCOMPARE(birth->date(), QDate(2012, 5, 4));

        // Typed in place of the whole text, with one-digit day and month.
        type(QDate(1999, 7, 9).toString(getDateFormat().replace(QLatin1String("MM"), QLatin1String("M"))
                                             .replace(QLatin1String("dd"), QLatin1String("d"))));
        // With a format such as yyyy-MM-dd the keys were 1999-7-9, and the field must read them as
        // 9 July and not wait for the missing zeros.
        QCOMPARE(birth->date(), QDate(1999, 7, 9));

        // The 30th of February: no date, refused aloud, the date before kept.
        QString noDate = getDateFormat();
        // The text is put together by replacement because QDate(2011, 2, 30) is invalid and its
        // toString() would be empty. A format of yyyy-MM-dd gives 2011-02-30.
        noDate.replace(QLatin1String("yyyy"), QLatin1String("2011"))
            .replace(QLatin1String("MM"), QLatin1String("02"))
            .replace(QLatin1String("dd"), QLatin1String("30"));
        driver.expectMessage();
        type(noDate);
        QTRY_VERIFY(!driver.pending());
        // The message quotes the text as typed and names the expected format. It is the second
        // message of this test, the first being the one on the future date.
        QCOMPARE(driver.messageTexts().value(1), QStringLiteral("\"%1\" is not a date.\nPlease enter the date of birth as %2.")
                                                     .arg(noDate, getDateFormat()));
        QCOMPARE(birth->date(), QDate(1999, 7, 9));
    }

    void emptyChartNumberSendsNothing()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        server.setResponder([](const ktest::SRecordedRequest& r) { return clinicReply(r, "ABC123"); });
        CHubFixture hub(server.baseUrl());
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(false);
        CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
        // The name is filled in, so the empty chart number is the only reason for the refusal.
        dialog.nameFirstEdit()->setText(QStringLiteral("Lee"));
        // The form's own look-ups, such as the doctors, may still be on their way after the
        // constructor. They get time to arrive before the count is taken; otherwise they would
        // look like requests sent by OK.
        QTest::qWait(100);
        const int before = server.requestCount();
        CModalDriver driver;
        driver.expectMessage();
        clickOk(dialog.buttonBox());
        QCOMPARE(driver.messages().value(0).title, QStringLiteral("Input Form Error"));
        QCOMPARE(driver.messages().value(0).text, QStringLiteral("Please input the Chart Number."));
        QCOMPARE(server.requestCount(), before);
    }

    void missingRuleUsesTheDefaultSet()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        // The server answers without error but holds no rule at all, which is a different case
        // from a rule with other characters. The remaining paths are still answered as a normal
        // clinic.
        server.setResponder([](const ktest::SRecordedRequest& r) {
            ktest::SScriptedReply reply = clinicReply(r, "");
            if (r.path.startsWith("/api/v1/settings/settingvaluesp2/"))
                reply.body = R"({"errorCode":0,"data":[]})";
            return reply;
        });
        CHubFixture hub(server.baseUrl());
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(true);
        CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
        // With numbering on the form proposes a number of eight digits, an underscore and six
        // digits.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$")).match(dialog.chartNoEdit()->text()).hasMatch());
        // The proposed number is removed first, or the typed keys would be added to it.
        dialog.chartNoEdit()->clear();
        QTest::keyClicks(dialog.chartNoEdit(), QStringLiteral("k-9_x#"));
        // Letters, digits, dash and underscore pass the default set and "#" does not, so six keys
        // leave five characters.
        QCOMPARE(dialog.chartNoEdit()->text(), QStringLiteral("k-9_x"));
    }

    void addEditViewAgainstTheStandin()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(false);
        {
            CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
            // Index 0 is "None", so a count above 1 means at least one doctor has arrived and
            // index 1 can be chosen.
            QTRY_VERIFY(dialog.doctor1Combo()->count() > 1);
            QTest::keyClicks(dialog.chartNoEdit(), QStringLiteral("new-7"));
            dialog.nameFirstEdit()->setText(QStringLiteral("Park"));
            dialog.nameLastEdit()->setText(QStringLiteral("Jun"));
            dialog.birthEdit()->setDate(QDate(2001, 2, 3));
            dialog.doctor1Combo()->setCurrentIndex(1);
            const QString doctor = dialog.doctor1Combo()->currentText();
            CModalDriver driver;
            // exec() blocks in its own event loop, so the click is queued beforehand and runs as
            // soon as that loop starts.
            QTimer::singleShot(0, [&]() { clickOk(dialog.buttonBox()); });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            // Typed as "new-7" and handed back in capitals. The rest of the test, including the
            // look-ups on the server, uses this form of the number.
            QCOMPARE(dialog.getChartNo(), QStringLiteral("NEW-7"));
            QCOMPARE(CPatientInformationDialog::getAttendingDoctors(QStringLiteral("NEW-7")), QStringList {doctor});
            QVERIFY(driver.messages().isEmpty());
        }
        // The same number again exists on the server.
        {
            // Typed in capitals this time, the form in which the first dialog stored the number.
            // The refusal comes as a message, and the form is not run with exec() since it is not
            // going to be accepted.
            CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
            QTest::keyClicks(dialog.chartNoEdit(), QStringLiteral("NEW-7"));
            dialog.nameFirstEdit()->setText(QStringLiteral("Other"));
            CModalDriver driver;
            driver.expectMessage();
            clickOk(dialog.buttonBox());
            QCOMPARE(driver.messages().value(0).title, QStringLiteral("Chart No. Error"));
        }
        // Edit: the number stays as loaded; no doctors chosen leaves the server's.
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("NEW-7")), 0);
        CPatientInfo stored = hub.patients()->getPatientInfo();
        // The box called nameFirstEdit holds the last name: what was typed there comes back from
        // getLastName(). Keep this in mind when filling the form in other tests.
        QCOMPARE(stored.getLastName(), QStringLiteral("Park"));
        // No picture was chosen: no photo, the placeholder only shows.
        QVERIFY(stored.getPhotoIDName().isEmpty());
        {
            CPatientInformationDialog dialog(CPatientInformationDialog::eEdit);
            dialog.setPatientInfo(stored);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("EDIT PATIENT"));
            QVERIFY(dialog.chartNoEdit()->isReadOnly());
            QCOMPARE(dialog.chartNoEdit()->text(), QStringLiteral("NEW-7"));
            // The stored doctor is selected some time after setPatientInfo(). Choosing "None"
            // before that would prove nothing, because the arriving answer could still set the
            // box.
            QTRY_VERIFY(dialog.doctor1Combo()->currentIndex() > 0);
            dialog.doctor1Combo()->setCurrentIndex(0);
            dialog.edit("edtPatientInfoJob")->setText(QStringLiteral("Teacher"));
            QTimer::singleShot(0, [&]() { clickOk(dialog.buttonBox()); });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        }
        // The form was accepted with "None", and the doctor stored with the patient is still
        // there: an edit without a doctor does not clear the server's list.
        QCOMPARE(CPatientInformationDialog::getAttendingDoctors(QStringLiteral("NEW-7")).size(), 1);
        // The loaded patient is dropped first, so that the job read below can come only from the
        // server.
        hub.patients()->clear();
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("NEW-7")), 0);
        QCOMPARE(hub.patients()->getPatientInfo().getJob(), QStringLiteral("Teacher"));

        // View: masks, and nothing is sent but the look-ups.
        auto* policy = hub.settings()->getSharingSettingData()->getPrivacyPolicy();
        // This is the main switch of the policy; the two below it choose which fields are masked.
        policy->setUsePrivacyPolicySetting(true);
        policy->setUseAnonymizeDateOfBirth(true);
        policy->setUseAnonymizeGender(true);
        CPatientInformationDialog view(CPatientInformationDialog::eView);
        view.setPatientInfo(hub.patients()->getPatientInfo());
        QCOMPARE(view.windowTitle(), QStringLiteral("PATIENT INFORMATION"));
        // A date field cannot show asterisks, so the viewing form hides it and shows a text field
        // in its place.
        QCOMPARE(view.birthTextEdit()->text(), QStringLiteral("********"));
        QVERIFY(view.birthEdit()->isHidden());
        QCOMPARE(view.genderCombo()->currentText(), QStringLiteral("*"));
        QVERIFY(!view.raceCombo()->isEnabled());
        // There is nothing to accept when viewing, so the form has Close in place of Ok.
        QVERIFY(view.buttonBox()->button(QDialogButtonBox::Close));
        QVERIFY(!view.buttonBox()->button(QDialogButtonBox::Ok));
        policy->setUsePrivacyPolicySetting(false);
    }

    // Add Patient refused by the server: the server's code in the message, and
    // with no picture chosen nothing is uploaded, before or after.
    void refusedAddShowsTheServerCode()
    {
        const QString root = ktest::environment().root() + QStringLiteral("/refusing");
        const QString requestLog = root + QStringLiteral("-requests.jsonl");
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(root, {QStringLiteral("--request-log"), requestLog, QStringLiteral("--refuse-request"),
                                      QStringLiteral("POST"), QStringLiteral("/api/v1/x9ds/patientsr2"),
                                      QStringLiteral("1")}),
                 qPrintable(standin.errorText()));
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(false);
        // Taken after the token was requested, so that mid(before) below holds just the requests
        // made from the form.
        const int before = ktest::readJsonLines(requestLog).size();
        const QStringList photos = QDir(root + QStringLiteral("/files/PHI")).entryList(QDir::Files);
        CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
        QTest::keyClicks(dialog.chartNoEdit(), QStringLiteral("R-1"));
        dialog.nameFirstEdit()->setText(QStringLiteral("Ruiz"));
        CModalDriver driver;
        driver.expectMessage();
        clickOk(dialog.buttonBox());
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().value(0), QStringLiteral("Failed to add the patient.\n(error code: 9001)"));
        QCOMPARE(dialog.result(), 0);
        QStringList changes;
        for (const QJsonObject& r : ktest::readJsonLines(requestLog).mid(before)) {
            // Reads are left out because the form looks up rules, doctors and free numbers on its
            // own; what matters is which requests would change something.
            if (r.value(QStringLiteral("method")).toString() != QLatin1String("GET"))
                changes << r.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                               + r.value(QStringLiteral("path")).toString();
        }
        // One POST and nothing else: no picture was uploaded ahead of the patient, and no doctors
        // were sent after the refusal.
        QCOMPARE(changes, QStringList {QStringLiteral("POST /api/v1/x9ds/patientsr2")});
        QCOMPARE(QDir(root + QStringLiteral("/files/PHI")).entryList(QDir::Files), photos);
    }

    void putDoctorsWire()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        server.setResponder([](const ktest::SRecordedRequest& r) {
            // The rule has to contain both characters of the number typed below. Under the
            // "ABC123" of the other tests the 9 would be refused and the number would be just "C".
            ktest::SScriptedReply reply = clinicReply(r, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
            if (r.path.startsWith("/api/v1/fs/"))
                reply.body = R"({"errorCode":0,"updatedFileType":"PHI","updatedFileName":"p.png"})";
            return reply;
        });
        CHubFixture hub(server.baseUrl());
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(false);
        CPatientInformationDialog dialog(CPatientInformationDialog::eAdd);
        QTRY_COMPARE(dialog.doctor1Combo()->count(), 3);
        QTest::keyClicks(dialog.chartNoEdit(), QStringLiteral("C9"));
        dialog.nameFirstEdit()->setText(QStringLiteral("Ko"));
        // The list is "None", "Dr. A", "Dr. B", so index 2 is the second doctor, the name expected
        // in the request.
        dialog.doctor1Combo()->setCurrentIndex(2);
        CModalDriver driver;
        QTimer::singleShot(0, [&]() { clickOk(dialog.buttonBox()); });
        dialog.exec();
        // The doctors must be the last request of all, after the patient has been stored under the
        // number they refer to.
        const ktest::SRecordedRequest& put = server.last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.path, QByteArray("/api/v1/x9ds/attendingdoctorsforchartno"));
        QCOMPARE(jsonOf(put.body).value("strChartNo").toString(), QStringLiteral("C9"));
        // The second box was left at "None", and that entry is not sent: the array holds the one
        // chosen name.
        QCOMPARE(jsonOf(put.body).value("strlDoctorList").toArray(), QJsonArray {QStringLiteral("Dr. B")});
        // The race list came once for the whole process.
        QVERIFY(countPath(server, "GET", "/api/v1/zezedor/races") <= 1);
    }

    void deleteDialog()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        patient.setFirstName(QStringLiteral("Jane"));
        patient.setLastName(QStringLiteral("Doe"));
        // The dialog takes no patient as an argument; it shows the one current in the fixture, so
        // this has to come before it is created.
        hub.patients()->setPatientInfo(patient);
        {
            CPatientDeleteDialog dialog;
            dialog.setSecurityCodeRequired(false);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("WARNING"));
            QCOMPARE(dialog.chartNoField()->text(), QStringLiteral("K0001"));
            QVERIFY(dialog.codeField()->isHidden());
            QCOMPARE(dialog.promptLabel()->text(), QStringLiteral("Are you sure you want to delete it?"));
            QTimer::singleShot(0, [&]() { clickOk(dialog.buttonBox()); });
            // Accepting gives just the user's consent. Nothing is deleted by the dialog itself:
            // editChangesOnlyWhatWasEdited still finds the same patient on this server later.
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        }
        {
            CPatientDeleteDialog dialog;
            dialog.setSecurityCodeRequired(true);
            dialog.codeField()->setText(QStringLiteral("0000"));
            CModalDriver driver;
            // Two answers are queued in the order they are needed: the message on the wrong code,
            // then the same dialog, which has stayed open and now gets the right code.
            driver.expectMessage();
            driver.expect([](QWidget* w) {
                auto* d = qobject_cast<CPatientDeleteDialog*>(w);
                if (!d)
                    return false;
                d->codeField()->setText(QStringLiteral("4321"));
                d->buttonBox()->button(QDialogButtonBox::Ok)->click();
                return true;
            });
            QTimer::singleShot(0, [&]() { clickOk(dialog.buttonBox()); });
            // There is one exec() for both attempts. A wrong code must not end it, so Accepted
            // here means that the second code went through.
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QCOMPARE(driver.messageTexts().value(0), QStringLiteral("The entered security code is incorrect."));
        }
    }

    void detailSearchDialog()
    {
        CPatientSearchDetailDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DETAIL SEARCH"));
        QCOMPARE(dialog.m_startDate, QDate::currentDate());
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btnPatientSearchToday"))->isChecked());
        QVERIFY(dialog.startField()->isReadOnly());
        // A day the shorter month does not have becomes its last day: 31 March goes to 29 February
        // in a leap year and to the 28th otherwise, while the 15th stays the 15th.
        QCOMPARE(CPatientSearchDetailDialog::oneMonthBefore(QDate(2024, 3, 31)), QDate(2024, 2, 29));
        QCOMPARE(CPatientSearchDetailDialog::oneMonthBefore(QDate(2023, 3, 31)), QDate(2023, 2, 28));
        QCOMPARE(CPatientSearchDetailDialog::oneMonthBefore(QDate(2023, 3, 15)), QDate(2023, 2, 15));
        // "Last week" sets the range, then "Period" opens the fields for editing without resetting
        // it, so the start is still seven days back.
        dialog.findChild<QPushButton*>(QStringLiteral("btnPatientSearchLastWeek"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("btnPatientSearchPeriod"))->click();
        QVERIFY(!dialog.startField()->isReadOnly());
        QCOMPARE(dialog.startField()->date(), QDate::currentDate().addDays(-7));
        // The range is entered the wrong way round on purpose, with the start after the end. On OK
        // the dialog puts the two in order, so m_startDate becomes 1 May and m_endDate 10 May.
        dialog.startField()->setDate(QDate(2024, 5, 10));
        dialog.endField()->setDate(QDate(2024, 5, 1));
        // Typing changes nothing.
        QTest::keyClicks(dialog.endField(), QStringLiteral("2"));
        QCOMPARE(dialog.endField()->date(), QDate(2024, 5, 1));
        clickOk(dialog.buttonBox());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_startDate, QDate(2024, 5, 1));
        QCOMPARE(dialog.m_endDate, QDate(2024, 5, 10));
    }

    void labelButtonShowsOnHover()
    {
        CLabelWithButton label;
        label.show();
        QVERIFY(label.button()->isHidden());
        // The events are sent directly, so the test does not depend on where the mouse pointer is.
        // sendEvent() delivers them before it returns, which lets them live on the stack and be
        // checked at once.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&label, &enter);
        QVERIFY(!label.button()->isHidden());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QVERIFY(label.button()->isHidden());
    }

    void refusedDeletionIsShown()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        logInDeletingAdmin(hub);
        // Declared before the plugin that is given a pointer to it. Locals are destroyed in
        // reverse order, so the recorder and the fixture both outlive the plugin.
        CJobRecorder jobs;
        CChartroom plugin;
        plugin.setJobManager(&jobs);
        plugin.initialize();
        plugin.activate();
        CPatientUICore* core = plugin.getUICore();
        CPatientInfo gone;
        gone.setChartNo(QStringLiteral("GONE-1"));
        gone.setLastName(QStringLiteral("Nobody"));
        // Set as the current patient without being stored, so the tab has something to delete
        // while the server knows no such number.
        hub.patients()->setPatientInfo(gone);
        CModalDriver driver;
        // The confirmation comes first and the server's refusal second, so the answers are queued
        // in that order before the slot is called.
        acceptDeleteDialog(driver);
        driver.expectMessage();
        core->slotDeletePatient();
        QTRY_VERIFY(!driver.pending());
        QVERIFY(driver.messageTexts().value(0).startsWith(QStringLiteral("Failed to delete the patient.")));
        // A refused deletion must leave the patient selected; clearing it would look to the user
        // like a success.
        QCOMPARE(hub.patients()->getPatientInfo().getChartNo(), QStringLiteral("GONE-1"));
    }

    void tabCommands()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        hub.settings()->getSharingSettingData()->getEnvironment()->setChartNumbering(false);
        // Both rights are needed here, as the test adds a patient from the toolbar and then
        // deletes it.
        logInDeletingAdmin(hub, true);
        CJobRecorder jobs;
        CChartroom plugin;
        plugin.setJobManager(&jobs);
        plugin.initialize();
        plugin.activate();
        CPatientUICore* core = plugin.getUICore();
        QTableWidget* table = core->getPatientListItem()->getTable();
        QVERIFY(core->getToolBar()->isButtonEnabled(CPatientPracticeToolBar::ePatientAdd));
        // No patient is current in the new fixture, so there is nothing to delete although the
        // user has the right. The same button is checked again below, once a patient has been
        // added.
        QVERIFY(!core->getToolBar()->isButtonEnabled(CPatientPracticeToolBar::ePatientDelete));

        // Add: the new patient becomes the list's only row.
        CModalDriver driver;
        driver.expect([](QWidget* w) {
            auto* d = qobject_cast<CPatientInformationDialog*>(w);
            if (!d)
                return false;
            QTest::keyClicks(d->chartNoEdit(), QStringLiteral("TAB-1"));
            d->nameFirstEdit()->setText(QStringLiteral("Tab"));
            d->buttonBox()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        core->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::ePatientAdd, false);
        QTRY_COMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("TAB-1"));
        // The row and the current patient are waited for separately, since the list may be filled
        // before the patient itself has been loaded.
        QTRY_COMPARE(hub.patients()->getPatientInfo().getChartNo(), QStringLiteral("TAB-1"));

        // Detail search over today finds it.
        driver.expect([](QWidget* w) {
            auto* d = qobject_cast<CPatientSearchDetailDialog*>(w);
            if (!d)
                return false;
            d->findChild<QPushButton*>(QStringLiteral("btnPatientSearchAllDates"))->click();
            d->buttonBox()->button(QDialogButtonBox::Cancel)->click();
            return true;
        });
        // The dialog is closed with Cancel after a choice of dates, so the list must keep the rows
        // it had.
        const int rows = table->rowCount();
        core->slotSearchDetail();
        QCOMPARE(table->rowCount(), rows);

        // Delete with confirmation only: gone from the list and the server.
        acceptDeleteDialog(driver);
        QVERIFY(core->getToolBar()->isButtonEnabled(CPatientPracticeToolBar::ePatientDelete));
        core->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::ePatientDelete, false);
        QTRY_VERIFY(!driver.pending());
        QTRY_COMPARE(table->rowCount(), 0);
        // A separate object asks the server itself, so what the tab still holds or has cleared
        // plays no part in the answer.
        CPatientData probe(&hub.client());
        QVERIFY(probe.loadPatientFromServer(QStringLiteral("TAB-1")) != 0);
    }

    // Delete Patient from the tab: the patient's appointments, single and
    // recurring, leave the calendar with it; other patients' stay.
    void deletedPatientLeavesNoAppointment()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        logInDeletingAdmin(hub);
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("BOOKED-1"));
        patient.setFirstName(QStringLiteral("Bea"));
        patient.setLastName(QStringLiteral("Booked"));
        // Stored directly and not through the form, since only the deletion is under test. The
        // bookings below refer to this number.
        QCOMPARE(hub.patients()->addPatientToServer(patient), 0);
        // The range reaches past the end of the recurrence on 28 April, so the weekly booking
        // falls inside it as well as the single ones.
        const QDateTime from(QDate(2025, 3, 1), QTime(0, 0));
        const QDateTime to(QDate(2025, 4, 30), QTime(0, 0));
        using SSchedule = CPracticesHelper::SSchedule;
        // Gives a half-hour booking: a start of "2025-03-04" becomes 09:00 to 09:30 on that day.
        // The recurrence dates are filled in for a recurring booking and left unset for a single
        // one.
        const auto booking = [](const QString& chartNo, const QString& start, int recurrence) {
            SSchedule schedule;
            schedule.startTimestamp = start + QStringLiteral("T09:00:00");
            schedule.endTimestamp = start + QStringLiteral("T09:30:00");
            schedule.docName = QStringLiteral("Dr. Alvarez");
            schedule.chartNo = chartNo;
            schedule.chairName = QStringLiteral("Chair 1");
            schedule.description = QStringLiteral("Check-up");
            schedule.recurrenceType = recurrence;
            if (recurrence != kpquellarclient::zezedor::NoRecurrence) {
                schedule.recurrenceStartTime = start + QStringLiteral("T00:00:00");
                schedule.recurrenceEndTime = QStringLiteral("2025-04-28T00:00:00");
            }
            return schedule;
        };
        QMap<QString, int> ids;
        for (const auto& [name, schedule] :
             {std::make_pair(QStringLiteral("single"), booking(QStringLiteral("BOOKED-1"), QStringLiteral("2025-03-03"),
                                                              kpquellarclient::zezedor::NoRecurrence)),
              std::make_pair(QStringLiteral("weekly"), booking(QStringLiteral("BOOKED-1"), QStringLiteral("2025-03-04"),
                                                              kpquellarclient::zezedor::Weekly)),
              std::make_pair(QStringLiteral("other"), booking(QStringLiteral("K0002"), QStringLiteral("2025-03-03"),
                                                             kpquellarclient::zezedor::NoRecurrence))}) {
            // Starts at -1 and is filled in by the call. The id is kept under a short name so that
            // each booking can be looked for after the deletion.
            int id = -1;
            QCOMPARE(CPracticesHelper::postSchedule(&hub.client(), schedule, &id), 0);
            ids.insert(name, id);
        }
        // Collects ids in a set, so a recurring booking listed several times still counts once. If
        // the listing fails the set is empty, which alone would look like deleted bookings; the
        // check that the other patient's booking is still there rules that out.
        const auto booked = [&] {
            QVector<SSchedule> listed;
            QSet<int> found;
            if (CPracticesHelper::getSchedules(&hub.client(), from, to, &listed) == 0)
                for (const SSchedule& schedule : listed)
                    found.insert(schedule.id);
            return found;
        };
        // Checked before the deletion, because a booking that was never listed would later pass as
        // removed.
        QVERIFY(booked().contains(QSet<int>(ids.cbegin(), ids.cend())));

        CJobRecorder jobs;
        CChartroom plugin;
        plugin.setJobManager(&jobs);
        plugin.initialize();
        plugin.activate();
        CPatientUICore* core = plugin.getUICore();
        // The toolbar command works on the current patient, so it is loaded first.
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("BOOKED-1")), 0);
        CModalDriver driver;
        acceptDeleteDialog(driver);
        core->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::ePatientDelete, false);
        QTRY_VERIFY(!driver.pending());
        CPatientData probe(&hub.client());
        QVERIFY(probe.loadPatientFromServer(QStringLiteral("BOOKED-1")) != 0);
        const QSet<int> left = booked();
        QVERIFY(!left.contains(ids.value(QStringLiteral("single"))));
        QVERIFY(!left.contains(ids.value(QStringLiteral("weekly"))));
        QVERIFY(left.contains(ids.value(QStringLiteral("other"))));
    }

    // Edit Patient from the tab: the server's record changes only where the form was changed.
    void editChangesOnlyWhatWasEdited()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        kpquellarclient::x9ds::SAccountInfo user;
        user.strAccountName = QStringLiteral("admin");
        user.bPatientAddModify = true;
        hub.account()->setLoginedUser(user);
        CJobRecorder jobs;
        CChartroom plugin;
        plugin.setJobManager(&jobs);
        plugin.initialize();
        plugin.activate();
        CPatientUICore* core = plugin.getUICore();
        // The patient is reached by searching in the tab, as a user would, and becomes current a
        // little later, hence the wait.
        core->slotSearch(QStringLiteral("K0001"));
        QTRY_COMPARE(hub.patients()->getPatientInfo().getChartNo(), QStringLiteral("K0001"));
        const QJsonObject before = m_standin.patientRecord(m_token, QStringLiteral("K0001"));
        // The classification and the photo must hold something beforehand. If they were empty, an
        // edit that lost them would leave no trace in the comparison.
        QCOMPARE(before.value("strClassification").toString(), QStringLiteral("Class I"));
        QVERIFY(!before.value("strPhotoIDName").toString().isEmpty());

        CModalDriver driver;
        driver.expect([](QWidget* w) {
            auto* d = qobject_cast<CPatientInformationDialog*>(w);
            // Answered as a user would: once the attending doctor is shown.
            if (!d || d->doctor1Combo()->currentIndex() < 1)
                return false;
            d->edit("edtPatientInfoJob")->setText(QStringLiteral("Architect"));
            d->buttonBox()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        QVERIFY(core->getToolBar()->isButtonEnabled(CPatientPracticeToolBar::ePatientEdit));
        core->onToolBarItemChanged(nullptr, 0, CPatientPracticeToolBar::ePatientEdit, false);
        // No waiting is needed here, because the command returns only once the dialog it opened
        // has been closed.
        QVERIFY(!driver.pending());
        const QJsonObject after = m_standin.patientRecord(m_token, QStringLiteral("K0001"));
        // The names of all changed fields are joined into one text, so one extra field makes the
        // comparison fail and shows its name.
        QCOMPARE(ktest::changedKeys(before, after).join(QLatin1Char(',')), QStringLiteral("strJob"));
        QCOMPARE(after.value("strJob").toString(), QStringLiteral("Architect"));
    }

    // Two workstations editing one patient, both showing the record as
    // loaded: B stores first, then A. A field only one changed keeps that
    // change; a field both changed is asked about, naming it, and stored as
    // answered; an OK that changed nothing sends nothing, not even a read.
    void twoWorkstationsOnOnePatient_data()
    {
        QTest::addColumn<QString>("bPhone");
        QTest::addColumn<QString>("aPhone"); // empty: A leaves it
        QTest::addColumn<QString>("aJob");   // empty: A leaves it
        QTest::addColumn<QString>("answer"); // to A's question, empty when none may come
        QTest::addColumn<QString>("storedPhone");
        QTest::addColumn<QString>("storedJob"); // empty: as loaded
        QTest::addColumn<QStringList>("aSends");
        // Written as requests() returns its lines, method, space and path, so the expected list
        // can be compared directly.
        const QString read = QStringLiteral("GET /api/v1/x9ds/patientsbychartnor2/chartno/K0002");
        const QString put = QStringLiteral("PUT /api/v1/x9ds/patientsbychartnor2");
        QTest::newRow("B the phone, A the job")
            << "0301 B" << "" << "Pilot" << "" << "0301 B" << "Pilot" << QStringList {read, put};
        // A gives up the one field it changed, so nothing is left to store: the record is read and
        // no PUT follows.
        QTest::newRow("both the phone, the other's kept")
            << "0301 B" << "0302 A" << "" << "Keep the Other Patient" << "0301 B" << "" << QStringList {read};
        // The question concerns the phone alone. The job was changed by A only, so it is stored
        // along with the phone without being asked about.
        QTest::newRow("both the phone, mine kept")
            << "0301 B" << "0302 A" << "Pilot" << "Replace with Mine" << "0302 A" << "Pilot" << QStringList {read, put};
        // Both typed the same number, so what A wants is already stored: no question, and a read
        // without a PUT.
        QTest::newRow("both the same phone") << "0301 B" << "0301 B" << "" << "" << "0301 B" << "" << QStringList {read};
        QTest::newRow("A changes nothing") << "0301 B" << "" << "" << "" << "0301 B" << "" << QStringList {};
    }
    void twoWorkstationsOnOnePatient()
    {
        QFETCH(QString, bPhone);
        QFETCH(QString, aPhone);
        QFETCH(QString, aJob);
        QFETCH(QString, answer);
        QFETCH(QString, storedPhone);
        QFETCH(QString, storedJob);
        QFETCH(QStringList, aSends);
        const QString chartNo = QStringLiteral("K0002");
        CHubFixture hub(m_standin.baseUrl(), m_token);
        QCOMPARE(hub.patients()->loadPatientFromServer(chartNo), 0);
        // Both forms start from this one copy, which stands for the record as the two workstations
        // loaded it.
        const CPatientInfo loaded = hub.patients()->getPatientInfo();
        const QJsonObject before = m_standin.patientRecord(m_token, chartNo);
        // Runs on every way out, including a failed QCOMPARE, which returns from the test. Each
        // row needs the original phone and job again. The record is read afresh so that just these
        // two fields are put back; if it cannot be read, nothing is written.
        const auto putBack = qScopeGuard([&] {
            CPatientData fresh(&hub.client());
            if (fresh.loadPatientFromServer(chartNo) != 0)
                return;
            CPatientInfo back = fresh.getPatientInfo();
            back.setPhone(loaded.getPhone());
            back.setJob(loaded.getJob());
            fresh.updatePatientOnServer(chartNo, back);
        });
        // An empty column means that the job stays as loaded, and its value is known only now.
        if (storedJob.isEmpty())
            storedJob = loaded.getJob();
        // If the record already held these values, typing them would be no change and the rows
        // would test nothing.
        QVERIFY(loaded.getPhone() != bPhone && loaded.getJob() != QLatin1String("Pilot"));

        // A gets the record before B stores, so its copy is out of date by the time its OK is
        // clicked.
        CPatientInformationDialog a(CPatientInformationDialog::eEdit);
        a.setPatientInfo(loaded);
        {
            CPatientInformationDialog b(CPatientInformationDialog::eEdit);
            b.setPatientInfo(loaded);
            b.edit("edtPatientInfoPhone")->setText(bPhone);
            // Nothing is queued for B: it stores first, nobody else has changed the record, and so
            // no question may come up.
            CModalDriver none;
            clickOk(b.buttonBox());
            QCOMPARE(b.result(), int(QDialog::Accepted));
            QVERIFY2(none.messageTexts().isEmpty(), qPrintable(none.messageTexts().join('|')));
        }
        CModalDriver driver;
        QStringList asked;
        // Where no question is due, the driver is still told to take a message. One that came up
        // would then be closed and reported below, where otherwise it would hold up the test.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        else
            driver.expectMessage();
        if (!aPhone.isEmpty())
            a.edit("edtPatientInfoPhone")->setText(aPhone);
        if (!aJob.isEmpty())
            a.edit("edtPatientInfoJob")->setText(aJob);
        // Removed after B has stored and A has been filled in, so the log then holds what A's OK
        // causes and nothing earlier.
        QFile::remove(m_requestLog);
        clickOk(a.buttonBox());
        QTRY_COMPARE(a.result(), int(QDialog::Accepted));
        if (answer.isEmpty()) {
            QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        } else {
            // There must be exactly one question, and it has to name the phone but not the job,
            // which A alone changed in the row that has both.
            QVERIFY2(asked.size() == 1 && asked.first().contains(QLatin1String("phone"))
                         && !asked.first().contains(QLatin1String("job"))
                         && asked.first().contains(QLatin1String("another workstation")),
                     qPrintable(asked.join('|')));
        }
        // The form's own look-ups aside: the patient's record read and sent.
        QStringList sent;
        // Changing requests are kept whatever their path, and reads only if they are of the
        // patient's record. The reads for doctors or rules would otherwise make the list depend on
        // the form's own timing.
        for (const QString& line : requests())
            if (!line.startsWith(QLatin1String("GET ")) || line.contains(QLatin1String("/patientsbychartnor2/")))
                sent << line;
        QCOMPARE(sent, aSends);

        const QJsonObject after = m_standin.patientRecord(m_token, chartNo);
        QCOMPARE(after.value("strPhone").toString(), storedPhone);
        QCOMPARE(after.value("strJob").toString(), storedJob);
        // The two edited fields have just been checked by value. With them taken out nothing may
        // be left, so neither workstation has altered another part of the record.
        QStringList changed = ktest::changedKeys(before, after);
        changed.removeAll(QStringLiteral("strPhone"));
        changed.removeAll(QStringLiteral("strJob"));
        QCOMPARE(changed, QStringList());
        // Once the server was asked, the window and the current patient hold what is stored.
        if (!aSends.isEmpty()) {
            QCOMPARE(a.getPatientInfo().getPhone(), storedPhone);
            QCOMPARE(a.getPatientInfo().getJob(), storedJob);
            QCOMPARE(hub.patients()->getPatientInfo().getPhone(), storedPhone);
        }
    }
};

KALVORA_TEST_MAIN(TestPatientRecords)
#include "test_patientrecords.moc"
