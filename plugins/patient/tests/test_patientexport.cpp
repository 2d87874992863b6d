// The patient export dialog and the privacy export against the demo clinic
// of the imaging server stand-in: defaults and "Select All" rules, the flat
// package with its index, password protection as other zip tools read it,
// what could not be fetched, the disc writer's command line and the CSV.
#include "cexportpatientprivacy.h"
#include "cimagingserverstandin.h"
#include "cpatientexportdata.h"
#include "cpatientexportdialog.h"
#include "cpatientexportreader.h"
#include "ctestenvironment.h"
#include "hostiletext.h"
#include "hub/ccommonstore.h"
#include "showntext.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "settings/clocalsettingdata.h"
#include "x9ds/saccountinfo.h"
#include "transfer/cblockingcall.h"
#include "zezedor/cputpatientcharts.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// Result of one finished or failed tool run. The tests lean on these outside programs, so the
// package is judged by readers that share no code with the exporter.
struct SRun
{
    // Stays -1 unless the program ended normally in time, so a tool that is missing, crashed or
    // hung can't be mistaken for exit code 0.
    int code = -1;
    // Standard output and error output together, in the order they arrived.
    QByteArray out;
};

// Blocks until the program ends, for at most 60 seconds. A program that can't be started makes
// waitForFinished() return false at once, which leaves code at -1 and out empty.
SRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // With the channels merged, a tool's own error text ends up in the failure messages that print
    // out. It also means that checks on exact content see any warning the tool writes.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that reads standard input meets its end at once instead of waiting for input that
    // never comes.
    process.closeWriteChannel();
    SRun result;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    result.out = process.readAll();
    return result;
}

// Names of the entries, one per output line of zipinfo; skipping empty parts drops the piece after
// the last newline.
QStringList zipEntries(const QString& zip)
{
    return QString::fromUtf8(run(QStringLiteral("zipinfo"), {QStringLiteral("-1"), zip}).out)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Reads bit 0 of each entry's flags, which the zip format sets for an encrypted entry. The script
// prints True only if every entry has it, so a package with a single plain entry counts as not
// encrypted. The newline that print adds is trimmed before the comparison.
bool zipEncrypted(const QString& zip)
{
    const SRun r = run(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import zipfile,sys\nprint(all(i.flag_bits & 1 for i in zipfile.ZipFile(sys.argv[1]).infolist()))"),
                        zip});
    return r.out.trimmed() == "True";
}

// Looks through the whole widget tree by object name. The result is null if the name or the type
// does not match, and the callers use it without a check, so renaming a widget in a dialog means
// changing the name here as well.
template <class T>
T* child(QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}

// Registers the answer to the save chooser; call it before the click that opens the chooser, since
// that click returns only after the chooser has closed. An empty path stands for Cancel. The path
// is captured by value because the handler runs after this function has returned.
void answerSave(CModalDriver& driver, const QString& path)
{
    // The handler returns false for a widget that is not a file dialog and true once it has
    // answered one.
    driver.expect([path](QWidget* widget) {
        auto* chooser = qobject_cast<QFileDialog*>(widget);
        if (!chooser)
            return false;
        if (path.isEmpty()) {
            chooser->reject();
        } else {
            acceptFileDialog(chooser, path);
        }
        return true;
    });
}

// Queues the click for the event loop, so it has to be called before exec(), which then runs it.
// Clicking directly first would act on a dialog that is not yet executing, and code after exec()
// would wait for a click that never comes. With the dialog as context, the timer is dropped if the
// dialog goes first.
void clickOk(QDialog& dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] {
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

class TestPatientExport : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Fetched once in initTestCase() and used by every fixture; discWriterGetsTheZip also hands it
    // to the child process.
    QString m_token;
    QString m_dataDir;

    // Puts the hub into the state the dialogs are opened in: a logged-in user with the data export
    // flag, a loaded patient and that patient's recordsets. A failing QCOMPARE returns from this
    // helper only; the test is marked as failed, but the calling slot goes on.
    void selectPatient(CHubFixture& hub, const QString& chartNo)
    {
        // Work files go below the test root. The checks for an emptied work folder look in this
        // same place, so the two paths must stay in step.
        CCommonstore::getInstance().setAppDataLocation(ktest::environment().root() + QStringLiteral("/appdata"));
        kpquellarclient::x9ds::SAccountInfo user;
        user.bDataExport = true;
        user.strAccountName = QStringLiteral("clerk");
        hub.account()->setLoginedUser(user);
        QCOMPARE(hub.patients()->loadPatientFromServer(chartNo), 0);
        // The load below takes no argument, so the chart number has to be set first.
        hub.recordsets()->setChartNo(chartNo);
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
    }

    QStringList auditEvents() const
    {
        const SRun r = run(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import sqlite3,sys\ndb=sqlite3.connect(sys.argv[1])\n"
                                           "for t,m in db.execute('SELECT event_type,message FROM events ORDER BY rowid'):\n"
                                           "    print(t+'|'+m)\n"),
                            m_dataDir + QStringLiteral("/store.sqlite3")});
        return QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs the dialog to a zip at path; the messages it showed.
    QStringList exportToFile(const QString& path, const QString& password, bool information, int extraMessages = 0)
    {
        // Declared before the dialog and so destroyed after it: the driver is there for as long as
        // the dialog can open windows.
        CModalDriver driver;
        CPatientExportDialog dialog;
        child<QLineEdit>(dialog, "edtlExportPatientFilePW")->setText(password);
        // The box is off by default, as defaultsAndSelectAllRules checks, so only the true case
        // needs an action.
        if (information)
            child<QCheckBox>(dialog, "chkExportImageInformation")->setChecked(true);
        // All answers are registered before exec(), which blocks until the dialog has closed. A
        // caller that passes 0 and compares the result with an empty list thereby states that the
        // export showed no message.
        for (int i = 0; i < extraMessages; ++i)
            driver.expectMessage();
        answerSave(driver, path);
        clickOk(dialog);
        dialog.exec();
        return driver.messageTexts();
    }

private slots:
    // Runs once before the other slots. The data folder is set first because start() gets it and
    // auditEvents() later builds the database path from it. If a check fails here, QtTest does not
    // run the test slots.
    void initTestCase()
    {
        m_dataDir = ktest::environment().root() + QStringLiteral("/server");
        QVERIFY2(m_standin.start(m_dataDir), qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // K0001 has two recordsets, which is enough to tell "one ticked" from "all ticked". The
    // recordset list and the patient fields follow the same rule: the "all" box is on exactly
    // while every single box is on.
    void defaultsAndSelectAllRules()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0001"));
        CPatientExportDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("EXPORT"));
        QVERIFY(child<QRadioButton>(dialog, "rdoExportLocal")->isChecked());
        QVERIFY(child<QCheckBox>(dialog, "chkExportPatientChart")->isChecked());
        QVERIFY(!child<QCheckBox>(dialog, "chkExportImageInformation")->isChecked());
        QCOMPARE(child<QLineEdit>(dialog, "edtlExportPatientFilePW")->maxLength(), 12);
        // Privacy policy off: no anonymisation.
        QVERIFY(child<QWidget>(dialog, "wdgAnonymize")->isHidden());
        QVERIFY(child<QRadioButton>(dialog, "rdoExportAnonymizeNot")->isChecked());

        auto* list = child<QListWidget>(dialog, "listWidgetRecordSet");
        auto* recordsetAll = child<QCheckBox>(dialog, "chkExportPatientRecordsetAll");
        QCOMPARE(list->count(), 2);
        QVERIFY(recordsetAll->isChecked());
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        list->item(1)->setCheckState(Qt::Unchecked);
        // Changing the check state in code does not emit itemClicked, as a mouse click would. The
        // signal is emitted by hand so that the dialog recomputes its "all" box.
        emit list->itemClicked(list->item(1));
        QVERIFY(!recordsetAll->isChecked());
        list->item(1)->setCheckState(Qt::Checked);
        emit list->itemClicked(list->item(1));
        QVERIFY(recordsetAll->isChecked());

        auto* infoAll = child<QCheckBox>(dialog, "chkExportPatientAll");
        const auto fields = child<QGroupBox>(dialog, "grbPatientInfo")->findChildren<QCheckBox*>();
        QCOMPARE(fields.size(), 14);
        QVERIFY(infoAll->isChecked());
        for (QCheckBox* box : fields)
            QVERIFY(box->isChecked());
        // One of the 14 fields off clears the "all" box, and ticking it again brings the box back
        // without anyone touching it. Clicking the "all" box itself while it is on clears every
        // field.
        child<QCheckBox>(dialog, "chkExportPatientJob")->click();
        QVERIFY(!infoAll->isChecked());
        child<QCheckBox>(dialog, "chkExportPatientJob")->click();
        QVERIFY(infoAll->isChecked());
        infoAll->click();
        for (QCheckBox* box : fields)
            QVERIFY(!box->isChecked());

        // With the privacy policy and anonymised export both on, the choice shows.
        hub.settings()->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
        hub.settings()->getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeExport(true);
        // A second dialog is built after the settings have changed, since the first was built
        // while the policy was off. With both settings on, anonymising is the preselected choice;
        // the anonymised export tests rely on this and never touch the radio button.
        CPatientExportDialog anonymous;
        QVERIFY(!child<QWidget>(anonymous, "wdgAnonymize")->isHidden());
        QVERIFY(child<QRadioButton>(anonymous, "rdoExportAnonymizeUse")->isChecked());
    }

    // K0003 comes without recordsets. The "all" box must then be off, although no single recordset
    // is unticked.
    void patientWithoutRecordsetsIsRefused()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0003"));
        CModalDriver driver;
        CPatientExportDialog dialog;
        QVERIFY(!child<QCheckBox>(dialog, "chkExportPatientRecordsetAll")->isChecked());
        // Shown with show() instead of exec(), so the click below runs synchronously and the test
        // can look at the dialog while it is still open.
        dialog.show();
        driver.expectMessage();
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(driver.messageTexts(), QStringList{QStringLiteral("Please select at least one recordset.")});
        QVERIFY(dialog.isVisible()); // stays open
        // The buttons must be usable again after the refusal, or the dialog could no longer be
        // confirmed or cancelled with them.
        QVERIFY(child<QDialogButtonBox>(dialog, "buttonBox")->isEnabled());
    }

    // The row names also become part of the zip's file name, so the two runs do not write to the
    // same file.
    void exportsTheDemoPatientToDisk_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("protected") << "s3cret!";
        QTest::newRow("plain") << "";
    }
    // Exports K0001 with the image information and checks the result from four sides: the entry
    // names, the encryption as seen by outside tools, the index read back through
    // CPatientExportReader, and the audit event on the server.
    void exportsTheDemoPatientToDisk()
    {
        QFETCH(QString, password);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0001"));
        const int eventsBefore = auditEvents().size();
        const QString zip = ktest::environment().root() + QStringLiteral("/out-%1.zip").arg(QTest::currentDataTag());
        QCOMPARE(exportToFile(zip, password, true), QStringList());
        QVERIFY(QFileInfo::exists(zip));
        // A finished export must leave no partial file beside the target.
        QVERIFY(!QFileInfo::exists(zip + QStringLiteral(".part")));

        const QStringList entries = zipEntries(zip);
        // Only the presence of these names is required; further entries do not fail the test.
        for (const char* name :
             {"patientExport.xml", "K0001_photo.jpg", "20240201_0001.dcm", "20240201t_0001.jpg",
              "20240201t_0001_rs20240201_1.jpg", "20240201_0001.tag", "20240201_0001.txt", "20240201_0002.jpg",
              "20240201_0002.txt", "20240820_0001.jpg", "20240820_0002.jpg", "K0001_TreatmentChart_20240201.xml",
              "K0001_TreatmentChart_20240201.jpg"})
            QVERIFY2(entries.contains(QLatin1String(name)), qPrintable(QLatin1String(name) + QStringLiteral(" not in ") + entries.join(QLatin1Char(' '))));
        for (const QString& entry : entries)
            QVERIFY2(!entry.contains(QLatin1Char('/')), qPrintable(entry)); // flat

        // Encrypted exactly when a password was given, as other tools read it.
        QCOMPARE(zipEncrypted(zip), !password.isEmpty());
        // A password is passed for the plain package too, which lets both rows share the same
        // commands. The tools ignore it for entries that are not encrypted.
        const QString given = password.isEmpty() ? QStringLiteral("any") : password;
        // The -t option unpacks every entry and verifies its checksum without writing files, so
        // exit code 0 covers the whole package and not just its directory.
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-P"), given, QStringLiteral("-t"), zip}).code, 0);
        QCOMPARE(run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-p") + given, zip}).code, 0);
        // A wrong password has to fail in both tools. This shows that the content itself depends
        // on the password and not merely that the encryption flag is set.
        if (!password.isEmpty()) {
            QVERIFY(run(QStringLiteral("unzip"), {QStringLiteral("-P"), QStringLiteral("wrong"), QStringLiteral("-t"), zip}).code != 0);
            QVERIFY(run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pwrong"), zip}).code != 0);
        }

        // The index describes what the package holds.
        const SRun index = run(QStringLiteral("unzip"), {QStringLiteral("-P"), given, QStringLiteral("-p"), zip,
                                                         QStringLiteral("patientExport.xml")});
        QCOMPARE(index.code, 0);
        // QBuffer ignores setData() while it is open, so the data is set first and the buffer
        // opened afterwards.
        QBuffer buffer;
        buffer.setData(index.out);
        buffer.open(QIODevice::ReadOnly);
        CPatientExportData data;
        CPatientExportReader reader(&data);
        QVERIFY2(reader.read(&buffer), qPrintable(reader.errorString()));
        QCOMPARE(data.getName(), QStringLiteral("Test"));
        QCOMPARE(data.getLocale(), QStringLiteral("ko_KR"));
        QCOMPARE(data.getPatient().getChartNo(), QStringLiteral("K0001"));
        QCOMPARE(data.getPatient().getLastName(), QStringLiteral("Doe"));
        QCOMPARE(data.getPatient().getDOB(), QStringLiteral("1990-04-12"));
        QCOMPARE(data.getPatient().getDoctors(), QStringList{QStringLiteral("Dr. Alvarez")});
        QCOMPARE(data.getPatient().getPhotoId(), QStringLiteral("K0001_photo.jpg"));
        QCOMPARE(data.getPatient().getMiddleName(), QStringLiteral("Marie"));
        QCOMPARE(data.getPatient().getClassification(), QStringLiteral("Class I"));
        QCOMPARE(data.getPatient().getRegisteredDateTime(), QStringLiteral("2024-01-15T09:00:00"));
        QCOMPARE(data.getCharts().size(), 1);
        QCOMPARE(data.getCharts().at(0).getChartType(), 0);
        QCOMPARE(data.getRecordSets().size(), 2);
        // Both counters are compared after the loop. Without them the checks inside would also
        // pass if the index held no image or no cephalogram.
        int cephs = 0;
        int imageCount = 0;
        for (const CPatientExportRecordSet& recordSet : data.getRecordSets()) {
            imageCount += recordSet.getImages().size();
            for (const CPatientExportImage& image : recordSet.getImages()) {
                const bool ceph = image.getModality() == QLatin1String("Cephalo_Lateral");
                cephs += ceph ? 1 : 0;
                QCOMPARE(image.getVTOSTO().size(), ceph ? 1 : 0); // entries only under lateral cephalograms
                if (ceph)
                    QCOMPARE(image.getVTOSTO().at(0).getName(), QStringLiteral("Plan A"));
            }
        }
        // Two images in the first visit; in the second two pictures and the two 3D models.
        QCOMPARE(imageCount, 6);
        // The 6 images are the 2 and 4 that the audit message below names for the two visits.
        // Exactly one of them is a lateral cephalogram, so the check for "Plan A" has run once.
        QCOMPARE(cephs, 1);
        // The DICOM image's information comes from the file.
        const SRun info = run(QStringLiteral("unzip"), {QStringLiteral("-P"), given, QStringLiteral("-p"), zip,
                                                        QStringLiteral("20240201_0001.txt")});
        // The caret between the name parts is the DICOM notation, whereas the index holds last and
        // first name as separate values.
        QVERIFY2(info.out.startsWith("Chart No : K0001\nName : Doe^Jane\n"), info.out.constData());

        // The audit event names every exported recordset (it goes without a wait).
        QTRY_COMPARE(auditEvents().size(), eventsBefore + 1);
        const QStringList events = auditEvents();
        // Only the end of the line is compared, because auditEvents() puts the event type in front
        // of the message. The newer visit is named first.
        QVERIFY2(events.last().endsWith(QLatin1String(
                     "ChartNo: K0001, Export Patient: Progress 2024-08-20 (4 Images), Export Patient: Initial 2024-02-01 (2 Images)")),
                 qPrintable(events.last()));
        // The work folder is emptied after the click.
        QVERIFY(QDir(ktest::environment().root() + QStringLiteral("/appdata/patientExport"))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    // Withheld values show in two ways: LastName and DOB keep their elements with nothing inside,
    // while the MiddleName attribute is gone altogether. Chart number and doctor are not withheld.
    // The information files keep their labels with an empty value behind them.
    void anonymisedFieldsAreEmpty()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0001"));
        hub.settings()->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
        hub.settings()->getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeExport(true);
        const QString zip = ktest::environment().root() + QStringLiteral("/anonymous.zip");
        QCOMPARE(exportToFile(zip, QString(), true), QStringList());
        const SRun index = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("patientExport.xml")});
        QVERIFY(index.out.contains("<LastName></LastName>"));
        QVERIFY(!index.out.contains("MiddleName="));
        QVERIFY(index.out.contains("<DOB></DOB>"));
        QVERIFY(index.out.contains("<ChartNo>K0001</ChartNo>"));
        QVERIFY(index.out.contains("<Doctor>Dr. Alvarez</Doctor>"));
        const SRun info = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("20240201_0001.txt")});
        QVERIFY2(info.out.startsWith("Chart No : K0001\nName : \nBirthday : \n"), info.out.constData());
        // The same rule for a picture that is not DICOM: entry 20240201_0002 is a JPEG, and its
        // text must withhold name and birthday just as the DICOM image's text does.
        const SRun photo = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("20240201_0002.txt")});
        QVERIFY2(photo.out.startsWith("Chart No : K0001\nName : \nBirthday : \nImage Type : Photo_Lateral\n"),
                 photo.out.constData());
    }

    // Export Patient with "Anonymize Patient Information: Use" and every
    // field ticked: no byte of the package (images, tags, index, information
    // files) holds the name or the birth date; the chart number stays in the
    // index, which says what it withholds.
    void anonymisedPackageHoldsNoIdentity_data()
    {
        // The three-letter surnames are searched for with a separator behind them, since three
        // bytes alone can turn up by chance in image data. The birth date is given in both
        // notations, with dashes as in the index and as eight digits as in DICOM: 1990-04-12 and
        // 19900412.
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QStringList>("identity");
        QTest::newRow("K0001") << QStringLiteral("K0001")
                               << QStringList {"Jane", "Marie", "Doe^", "Doe,", "Doe ", "1990-04-12", "19900412"};
        QTest::newRow("K0002") << QStringLiteral("K0002")
                               << QStringList {"Min-jun", "Kim^", "Kim,", "Kim ", "2008-09-30", "20080930"};
    }
    // Each entry is unpacked on its own and its bytes searched. A search of the zip file itself
    // would prove nothing, because compressed content does not show the text.
    void anonymisedPackageHoldsNoIdentity()
    {
        QFETCH(QString, chartNo);
        QFETCH(QStringList, identity);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, chartNo);
        hub.settings()->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
        hub.settings()->getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeExport(true);
        const QString zip = ktest::environment().root() + QStringLiteral("/anonymous-%1.zip").arg(chartNo);
        QCOMPARE(exportToFile(zip, QString(), true), QStringList());
        const QStringList entries = zipEntries(zip);
        // Keeps the search below from passing on a package that is nearly empty.
        QVERIFY(entries.size() > 3);
        bool dicom = false;
        bool tracing = false;
        for (const QString& entry : entries) {
            const SRun file = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
            QCOMPARE(file.code, 0);
            // The two flags record that the kinds of entry which can carry identity inside them
            // were really among those searched.
            dicom = dicom || entry.endsWith(QLatin1String(".dcm"));
            tracing = tracing || (entry.endsWith(QLatin1String(".kavrtag")) && file.out.contains("<PatientInfo"));
            for (const QString& text : qAsConst(identity))
                QVERIFY2(!file.out.contains(text.toUtf8()), qPrintable(entry + QStringLiteral(" holds ") + text));
        }
        QVERIFY(dicom);
        // Only the K0002 package has a .kavrtag entry with a PatientInfo element. Should the demo
        // data lose it, this comparison fails instead of the search quietly covering less.
        QCOMPARE(tracing, chartNo == QLatin1String("K0002"));
        const SRun index = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("patientExport.xml")});
        QVERIFY(index.out.contains(QStringLiteral("<ChartNo>%1</ChartNo>").arg(chartNo).toUtf8()));
        // The attribute lists the names of the withheld fields, never their values.
        QVERIFY2(index.out.contains("Withheld=\"FirstName LastName MiddleName DOB Gender"), index.out.constData());
    }

    void whatCouldNotBeFetchedIsTold()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0002"));
        // A chart the server lists but has no file of.
        auto* put = new kpquellarclient::zezedor::CPutPatientCharts(&hub.client()); // the wait disposes of it
        put->chartNo = QStringLiteral("K0002");
        put->updatedDateTime = QStringLiteral("2024-05-01T10:00:00");
        put->chartFileName = QStringLiteral("ghost.xml");
        // Waits up to 10 seconds; result 0 means the server has taken the entry. The two callbacks
        // have nothing to do here.
        QCOMPARE(CBlockingCall::wait(put, 10000, [] {}, [](bool, int, int) {}).result(), 0);
        const QString zip = ktest::environment().root() + QStringLiteral("/ghost.zip");
        // The last argument makes the helper answer one more message, the one that names the
        // missing chart.
        const QStringList messages = exportToFile(zip, QString(), false, 1);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QLatin1String("ghost.xml")), qPrintable(messages.first()));
        // Accepted: the package is made without it, and its index does not list it.
        QVERIFY(!zipEntries(zip).contains(QStringLiteral("ghost.xml")));
        const SRun index = run(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, QStringLiteral("patientExport.xml")});
        QVERIFY(!index.out.contains("ghost.xml"));
        // On failure this prints the index, the exit code of unzip and the entry names, which
        // tells a missing index from one with other content.
        QVERIFY2(index.out.contains("<Stage>Initial</Stage>"), (index.out + QByteArray::number(index.code) + zipEntries(zip).join(QLatin1Char(',')).toUtf8()).constData());
    }

    // Cancelling the chooser must lead back to the dialog rather than close it: it is still
    // visible, its result is unchanged, and no file is left in its work folder.
    void cancelledSaveKeepsTheDialogOpen()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0001"));
        CModalDriver driver;
        CPatientExportDialog dialog;
        dialog.show();
        answerSave(driver, QString());
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        // Nothing pending means that the chooser did open and was answered; without this the test
        // could pass with no chooser at all.
        QVERIFY(!driver.pending());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QVERIFY(QDir(dialog.tempFolder()).entryList(QDir::Files).isEmpty());
    }

    // Runs a copy of this test program from the environment's program folder, twice: first with no
    // disc writer in the tool folder, then with a shell script in its place. The copy executes
    // discChild(), and this slot judges it by its exit code, its output and what the script
    // recorded.
    void discWriterGetsTheZip()
    {
        const ktest::CTestEnvironment& env = ktest::environment();
        const QString stubFolder = env.runtimeFolder(QStringLiteral("tool")) + QStringLiteral("/Discwriter");
        QVERIFY(QDir().mkpath(stubFolder));
        const QString stub = stubFolder + QStringLiteral("/Discwriter");
        // The copy keeps the program's file name and is installed only if it is not there yet.
        const QString self = env.programFolder() + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (!QFileInfo::exists(self))
            QVERIFY(!env.installFile(QCoreApplication::applicationFilePath()).isEmpty());
        // Starts the copy and returns whether it ended with exit code 0 within 120 seconds,
        // together with all it printed. The log path is passed on through the environment, because
        // the script is started by the copy and not by this process.
        auto runChild = [&](const QString& log) {
            QProcess copy;
            QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
            childEnv.insert(QStringLiteral("KALVORA_STUB_LOG"), log);
            // The copy's own temporary root goes when it exits; the zip must outlive it.
            childEnv.insert(QStringLiteral("KALVORA_DISC_APPDATA"), env.root() + QStringLiteral("/discappdata"));
            // Address and token joined by a bar, which discChild() splits again. Its presence is
            // also what tells the copy to run that slot instead of skipping it.
            childEnv.insert(QStringLiteral("KALVORA_DISC_CHILD"), m_standin.baseUrl() + QLatin1Char('|') + m_token);
            childEnv.insert(QStringLiteral("LD_LIBRARY_PATH"), ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"));
            copy.setProcessEnvironment(childEnv);
            copy.setProcessChannelMode(QProcess::MergedChannels);
            copy.start(self, {QStringLiteral("discChild")});
            const bool finished = copy.waitForFinished(120000);
            return QPair<bool, QByteArray>(finished && copy.exitCode() == 0, copy.readAll());
        };

        // No disc writer: the failed start is shown.
        QFile::remove(stub);
        const QString noStubLog = env.root() + QStringLiteral("/nostub.txt");
        const auto failed = runChild(noStubLog);
        // The copy is expected to succeed even though the writer did not start; the failure shows
        // only as a message in its output.
        QVERIFY2(failed.first, failed.second.constData());
        QVERIFY2(failed.second.contains("MESSAGE:The disc writer could not be started."), failed.second.constData());

        // The script writes its arguments one per line to a .part file, copies its third argument,
        // the zip, and renames the .part file last. Once the log exists under its final name, the
        // copy of the zip is therefore complete too.
        QFile script(stub);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The stub waits a little, as a real writer would, then reads the zip.
        script.write("#!/bin/sh\nsleep 1\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$KALVORA_STUB_LOG.part\"\n"
                     "cp \"$3\" \"$KALVORA_STUB_LOG.zip\"\nmv \"$KALVORA_STUB_LOG.part\" \"$KALVORA_STUB_LOG\"\n");
        // Closing writes out what is still buffered; the script must be whole on disk before the
        // copy starts it.
        script.close();
        // A newly written file is not executable, and without the owner's execute bit the start
        // would fail as in the first run.
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString log = env.root() + QStringLiteral("/disc.txt");
        const auto done = runChild(log);
        QVERIFY2(done.first, done.second.constData());
        // The script may still be sleeping or copying when the program that started it has already
        // exited, so the log is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(log), 20000);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exactly three arguments in a fixed order: the locale, the locale folder and the zip. The
        // script relies on this order when it copies "$3".
        QCOMPARE(arguments.size(), 3);
        // The language that discChild() sets in the sharing settings, not the locale of the
        // machine.
        QCOMPARE(arguments.at(0), QStringLiteral("-Locale:de_DE"));
        QCOMPARE(arguments.at(1), QStringLiteral("-LocalePath:") + env.runtimeFolder(QStringLiteral("locale")));
        // The file name is eight digits, an underscore and six digits, for example
        // 20240820_101500.zip, in the zip folder below patientExport.
        QVERIFY2(QRegularExpression(QStringLiteral("/patientExport/zip/\\d{8}_\\d{6}\\.zip$")).match(arguments.at(2)).hasMatch(),
                 qPrintable(arguments.at(2)));
        // The zip was still there when the writer read it, and it is whole.
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-t"), log + QStringLiteral(".zip")}).code, 0);
        QVERIFY(zipEntries(log + QStringLiteral(".zip")).contains(QStringLiteral("patientExport.xml")));
    }
    // Runs only inside the copy started by discWriterGetsTheZip.
    void discChild()
    {
        // In an ordinary run the variable is not set. Splitting the empty text gives one part, not
        // two, and the slot is skipped.
        const QStringList peer = QString::fromUtf8(qgetenv("KALVORA_DISC_CHILD")).split(QLatin1Char('|'));
        if (peer.size() != 2)
            QSKIP("runs in the copy started by discWriterGetsTheZip");
        CHubFixture hub(peer.at(0), peer.at(1));
        selectPatient(hub, QStringLiteral("K0001"));
        hub.settings()->getSharingSettingData()->getEnvironment()->setLanguage(QStringLiteral("de_DE"));
        // Has to follow selectPatient(), which points the location at this process's own root.
        // Otherwise the zip would lie in the folder that disappears when the copy exits, while the
        // writer may still be reading it.
        CCommonstore::getInstance().setAppDataLocation(QString::fromLocal8Bit(qgetenv("KALVORA_DISC_APPDATA")));
        CMessageBoxWatcher watcher;
        CPatientExportDialog dialog;
        child<QRadioButton>(dialog, "rdoExportCD")->setChecked(true);
        QTimer::singleShot(0, &dialog, [&dialog] {
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            // Without the reject exec() would not return, and the parent would wait out its 120
            // seconds.
            if (dialog.isVisible()) // a failed start leaves the dialog open
                dialog.reject();
        });
        dialog.exec();
        // The parent looks for this prefix in the merged output, so both sides have to keep the
        // same wording.
        for (const QString& text : watcher.texts)
            printf("MESSAGE:%s\n", qPrintable(text));
        fflush(stdout);
    }

    // The patient gets two awkward values before the dialog is built: a gender in lower case with
    // a trailing space, and an address with a comma and quotes. The table must show the first as a
    // readable word, and the CSV must escape the second.
    void privacyRowsAndCsv()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0001"));
        CPatientInfo patient = hub.patients()->getPatientInfo();
        patient.setGender(QStringLiteral("m "));
        patient.setAddress(QStringLiteral("1 Example Street, Apt \"2\""));
        hub.patients()->setPatientInfo(patient);
        const int eventsBefore = auditEvents().size();

        CModalDriver driver;
        CExportPatientPrivacy dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("EXPORT PATIENT INFORMATION"));
        auto* table = child<QTableWidget>(dialog, "tblPrivacy");
        // One row per field, with the name in column 0 and the value in column 1. The checks
        // address rows by number: 0 last name, 2 gender, 13 the server's last update, 14 the
        // source.
        QCOMPARE(table->rowCount(), 15);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Field"));
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Male"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Doe"));
        QCOMPARE(table->item(14, 0)->text(), QStringLiteral("Source"));
        // The trailing space belongs to the expected text here, at the end of the CSV and in
        // privacyTexts; an editor that trims strings would break all three.
        QCOMPARE(table->item(14, 1)->text(), QStringLiteral("Kalvora "));
        QVERIFY(!table->item(13, 1)->text().isEmpty()); // the server's last update
        QVERIFY(!child<QLineEdit>(dialog, "edtPassword")->isEnabled());
        // Password and "show password" apply to the compressed export only. The box is clicked
        // again further down, so the export that follows writes a bare CSV.
        child<QCheckBox>(dialog, "chkCompress")->click();
        QVERIFY(child<QLineEdit>(dialog, "edtPassword")->isEnabled());
        // Without a password the field reads empty, not as if one were set.
        QVERIFY2(child<QLineEdit>(dialog, "edtPassword")->displayText().isEmpty()
                     && !child<QLineEdit>(dialog, "edtPassword")->placeholderText().contains(QLatin1Char('*')),
                 qPrintable(child<QLineEdit>(dialog, "edtPassword")->placeholderText()));
        QVERIFY(child<QCheckBox>(dialog, "chkShowPassword")->isEnabled());
        child<QCheckBox>(dialog, "chkCompress")->click();

        const QString csv = ktest::environment().root() + QStringLiteral("/privacy.csv");
        answerSave(driver, csv);
        driver.expectMessage();
        clickOk(dialog);
        // The chooser's answer and the closing message were registered above, as both windows open
        // inside this call.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().at(0).title, QStringLiteral("SUCCESS"));
        QCOMPARE(driver.messages().at(0).text, QStringLiteral("Successfully exported the patient information."));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("Field,Value\nLast Name,Doe\nFirst Name,Jane\nGender,Male\n"));
        // The value 1 Example Street, Apt "2" holds a comma and quotes, so it is put in quotes and
        // each inner quote is doubled. After the 2 come two characters for the inner quote and one
        // that closes the field, hence three in a row.
        QVERIFY(text.contains("\nAddress,\"1 Example Street, Apt \"\"2\"\"\"\n"));
        QVERIFY(text.endsWith("\nSource,Kalvora "));
        // A header and 15 rows make 16 lines with 15 newlines between them and none at the end.
        // The count holds because no value contains a line break.
        QCOMPARE(text.count('\n'), 15);
        // The event may arrive after the dialog has closed, so the count is polled.
        QTRY_COMPARE(auditEvents().size(), eventsBefore + 1);
        QVERIFY(auditEvents().last().endsWith(QLatin1String("ChartNo: K0001, Export Patient Information")));
    }

    // On a fresh profile both export choosers start in the documents folder
    // (made for them), not in the program's folder.
    void exportChoosersStartInDocuments_data()
    {
        QTest::addColumn<bool>("privacy");
        QTest::newRow("patient export") << false;
        QTest::newRow("privacy export") << true;
    }
    // The chooser is only asked for its folder and then cancelled, so nothing is exported.
    void exportChoosersStartInDocuments()
    {
        QFETCH(bool, privacy);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectPatient(hub, QStringLiteral("K0001"));
        // A remembered folder would take precedence over the default, so it is cleared to get the
        // state of a fresh profile.
        hub.settings()->getLocalSettingData()->getLocalSelectedPath()->setLastPatientExportPath(QString());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Removes the folder only if it is empty. With it gone, the later isDir() check shows that
        // the dialog creates it.
        QDir().rmdir(documents);
        CModalDriver driver;
        QString start;
        driver.expect([&start](QWidget* widget) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            if (!chooser)
                return false;
            start = chooser->directory().absolutePath();
            chooser->reject();
            return true;
        });
        // The casts give both branches of the conditional the common type it needs; the pointer
        // deletes whichever dialog was made.
        QScopedPointer<QDialog> dialog(privacy ? static_cast<QDialog*>(new CExportPatientPrivacy)
                                               : static_cast<QDialog*>(new CPatientExportDialog));
        dialog->show();
        child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!driver.pending());
        QVERIFY(QFileInfo(documents).isDir());
        QCOMPARE(start, QDir(documents).absolutePath());
    }

    void privacyZip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("protected") << "pw12";
        QTest::newRow("plain") << "";
    }
    // The patient is set by hand and never loaded from the server, so selectPatient() is not used
    // and the application data folder has to be set and created here.
    void privacyZip()
    {
        QFETCH(QString, password);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CCommonstore::getInstance().setAppDataLocation(ktest::environment().root() + QStringLiteral("/appdata"));
        QVERIFY(QDir().mkpath(ktest::environment().root() + QStringLiteral("/appdata")));
        CPatientInfo patient;
        // A chart number that would be a relative path if used as it is. In the entry name the
        // first dot, the slash and the space each become an underscore while the second dot stays,
        // so "../K 9" gives "_._K_9.csv" with no folder part left.
        patient.setChartNo(QStringLiteral("../K 9"));
        patient.setLastName(QStringLiteral("Roe"));
        hub.patients()->setPatientInfo(patient);
        CModalDriver driver;
        CExportPatientPrivacy dialog;
        QCOMPARE(dialog.findChild<QTableWidget*>()->item(13, 1)->text(), QString()); // unknown on the server
        child<QCheckBox>(dialog, "chkCompress")->click();
        child<QLineEdit>(dialog, "edtPassword")->setText(password);
        const QString zip = ktest::environment().root() + QStringLiteral("/privacy-%1.zip").arg(QTest::currentDataTag());
        answerSave(driver, zip);
        driver.expectMessage();
        clickOk(dialog);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(zipEntries(zip), QStringList{QStringLiteral("_._K_9.csv")});
        QCOMPARE(zipEncrypted(zip), !password.isEmpty());
        const QString given = password.isEmpty() ? QStringLiteral("x") : password;
        // Without an entry name, unzip -p prints every entry, which here is the single CSV.
        const SRun content = run(QStringLiteral("unzip"), {QStringLiteral("-P"), given, QStringLiteral("-p"), zip});
        QVERIFY2(content.out.startsWith("Field,Value\nLast Name,Roe\n"), content.out.constData());
        // The CSV that goes into the zip must not remain uncompressed in the application data
        // folder.
        QVERIFY(!QFileInfo::exists(ktest::environment().root() + QStringLiteral("/appdata/_._K_9.csv")));
    }

    // The patient's names and chart number from the server show as text in
    // the privacy table's cells and their tool tips: no picture read, no markup drawn.
    void hostilePrivacyNames()
    {
        // Each name is used for chart number, last name and first name at once, so one dialog
        // covers all three places.
        CHubFixture hub(m_standin.baseUrl(), m_token);
        // Lives until the end of the slot, because the names are built with its path.
        QTemporaryDir folder;
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            CPatientInfo patient;
            patient.setChartNo(row.name);
            patient.setLastName(row.name);
            patient.setFirstName(row.name);
            hub.patients()->setPatientInfo(patient);
            CExportPatientPrivacy dialog;
            auto* table = dialog.findChild<QTableWidget*>();
            QCOMPARE(table->item(0, 1)->text(), row.name);
            QCOMPARE(table->item(1, 1)->text(), row.name);
            // Goes over the tool tips of all rows, not just the names. Each must show its cell's
            // text, shortened as the common limit demands, without loading a resource or
            // interpreting markup. The row's tag in the failure message tells which name it was.
            for (int r = 0; r < table->rowCount(); ++r) {
                const ktest::SShown tip = ktest::shownText(table->item(r, 1)->toolTip());
                QVERIFY2(tip.text == ktest::expectedToolTipText(table->item(r, 1)->text(), kalvora::kShownToolTipLimit),
                         row.tag);
                QVERIFY2(tip.resources == 0 && !tip.markup, row.tag);
            }
        }
    }

    // Calls the static helpers directly for cases the dialog tests do not reach. Numbers without a
    // name, low like 10 or high like 99, give "Unknown". Gender ignores case and surrounding
    // spaces, and another letter gives "Other". A line break alone is enough for a CSV field to be
    // quoted, while plain text is returned unchanged.
    void privacyTexts()
    {
        QCOMPARE(CExportPatientPrivacy::sourceTypeName(13), QStringLiteral("Kalvora "));
        QCOMPARE(CExportPatientPrivacy::sourceTypeName(10), QStringLiteral("Unknown"));
        QCOMPARE(CExportPatientPrivacy::sourceTypeName(99), QStringLiteral("Unknown"));
        QCOMPARE(CExportPatientPrivacy::sourceTypeName(17), QStringLiteral("3rd Party"));
        QCOMPARE(CExportPatientPrivacy::genderText(QStringLiteral(" f")), QStringLiteral("Female"));
        QCOMPARE(CExportPatientPrivacy::genderText(QStringLiteral("X")), QStringLiteral("Other"));
        QCOMPARE(CExportPatientPrivacy::csvField(QStringLiteral("a\nb")), QStringLiteral("\"a\nb\""));
        QCOMPARE(CExportPatientPrivacy::csvField(QStringLiteral("plain")), QStringLiteral("plain"));
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header; without it the class's meta object would be missing when linking.
KALVORA_TEST_MAIN(TestPatientExport)
#include "test_patientexport.moc"
