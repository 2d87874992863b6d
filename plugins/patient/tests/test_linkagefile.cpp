// The linkage file for the aligner program (demo patient K0001 on the imaging
// server stand-in): its fifteen lines, the name and classification rules, one
// file a day, safe file names and values; and the hand-over of two selected 3D
// models to a stub program that records its arguments and working folder.
#include "cimagingserverstandin.h"
#include "cpatientthumbnail.h"
#include "ctestenvironment.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "linkagefile.h"
#include "patienttabfixture.h"
#include "settings/clocalsettingdata.h"
#include "practice/cpracticeshelper.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

using namespace kalvora;

namespace {

// Returns an empty list when the file cannot be opened, and a one-line notice when the last line
// is not ended, which then shows up in the failed comparison. Splitting "a\nb\n" gives "a", "b"
// and an empty part, and the last one is dropped to leave two lines.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    if (!content.endsWith('\n'))
        return {QStringLiteral("(no final line feed)")};
    QStringList lines = QString::fromLocal8Bit(content).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

} // namespace

// One server, one hub and one data folder serve all tests, which run in the order they are
// declared. The patient in the hub is shared state: the first test relies on the one loaded at the
// start, a later one changes it, and the last one therefore loads it again.
class TestLinkageFile : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    std::unique_ptr<CHubFixture> m_hub;
    QTemporaryDir m_appData;

    // Starts from the current patient, so fields without a parameter, such as gender and phone,
    // keep their values. Leaving out the address clears it.
    void setPatient(const QString& chartNo, const QString& first, const QString& last, const QString& address = {})
    {
        CPatientInfo info = m_hub->patients()->getPatientInfo();
        info.setChartNo(chartNo);
        info.setFirstName(first);
        info.setLastName(last);
        info.setAddress(address);
        m_hub->patients()->setPatientInfo(info);
    }
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appData.isValid());
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        // The server has to be running by now, since its address and a token are needed to build
        // the client.
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_server.requestUserToken()));
        // The linkage folder is created below this location, so a temporary one keeps the tests'
        // files apart from real application data and removes them at the end.
        CCommonstore::getInstance().setAppDataLocation(m_appData.path());
        QCOMPARE(m_hub->patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    }
    void cleanupTestCase()
    {
        // The hub goes before the server, so no client outlives the server it talks to.
        m_hub.reset();
        m_server.stop();
    }

    void fifteenLines()
    {
        // The clinic name is asked from the server and not written down here, so the expected
        // ClinicName follows the seeded data.
        CPracticesHelper::SPracticeInfo practice;
        QCOMPARE(CPracticesHelper::getPractices(&m_hub->client(), &practice), 0);
        // Only the upper model is given. The lower one must still get its line, as an empty "Md=",
        // because readers of the file can count on all fifteen lines. The classification is in
        // mixed case and must still give 1.
        const QString path = writeLinkageFile(QStringLiteral("/m/upper.stl"), QString(), QStringLiteral("ii DIV 1"),
                                              QStringLiteral("2024-08-20 10:00:00"));
        QCOMPARE(path, m_appData.path() + QStringLiteral("/linkage/") + today() + QStringLiteral("_K0001.ini"));
        const CPatientInfo patient = m_hub->patients()->getPatientInfo();
        QCOMPARE(readLines(path),
                 QStringList({"[PatientInfo]", "PID=K0001", "Name=Doe Jane", "Gender=" + patient.getGender().trimmed(),
                              "BirthDay=1990-04-12", "Classification=1", "ClinicName=" + practice.name,
                              "Doctor=Dr. Alvarez", "Address=" + patient.getAddress(), "Mobile=" + patient.getMobile(),
                              "Phone=" + patient.getPhone(), "[ScanInfo]", "Date=2024-08-20 10:00:00",
                              "Mx=/m/upper.stl", "Md="}));

        // Written again the same day: one file with the second content.
        writeLinkageFile(QString(), QStringLiteral("/m/lower.stl"), QStringLiteral("III"), QString());
        // The file name holds just the day and the chart number, so a second call on the same day
        // replaces the file instead of adding another.
        QCOMPARE(QDir(m_appData.path() + QStringLiteral("/linkage")).entryList(QDir::Files).size(), 1);
        QCOMPARE(readLines(path).value(5), QStringLiteral("Classification=3"));
        QCOMPARE(readLines(path).value(14), QStringLiteral("Md=/m/lower.stl"));
    }

    void rules_data()
    {
        QTest::addColumn<QString>("classification");
        QTest::addColumn<QString>("code");
        QTest::newRow("I") << "I" << "0";
        QTest::newRow("ii div 1") << "ii div 1" << "1";
        QTest::newRow("II div 2") << "II div 2" << "2";
        QTest::newRow("iii") << "iii" << "3";
        QTest::newRow("IV") << "IV" << "";
        QTest::newRow("empty") << "" << "";
    }
    void rules()
    {
        QFETCH(QString, classification);
        QFETCH(QString, code);
        QCOMPARE(linkageClassificationCode(classification), code);
    }

    void namesAndSafeValues()
    {
        // With one part of the name empty the result must be the other part alone, without a blank
        // before or after it.
        setPatient(QStringLiteral("K0001"), QStringLiteral("Jane"), QString());
        QCOMPARE(linkagePatientName(), QStringLiteral("Jane"));
        setPatient(QStringLiteral("K0001"), QString(), QStringLiteral("Doe"));
        QCOMPARE(linkagePatientName(), QStringLiteral("Doe"));

        // A chart number never leaves the folder; a line break never adds a line.
        setPatient(QStringLiteral("../x/y z"), QStringLiteral("Jane\nMx=/evil"), QStringLiteral("Doe"),
                   QStringLiteral("Main St 1\r\n[ScanInfo]"));
        const QString path = writeLinkageFile(QString(), QString(), QString(), QString());
        // Traced for "../x/y z": the leading dot, both slashes and the blank each become "_",
        // while the second dot stays, giving "_._x_y_z". The underscore after the date comes on
        // top, hence the two in a row.
        QCOMPARE(QFileInfo(path).fileName(), today() + QStringLiteral("__._x_y_z.ini"));
        QCOMPARE(QFileInfo(path).absolutePath(), m_appData.path() + QStringLiteral("/linkage"));
        const QStringList lines = readLines(path);
        QCOMPARE(lines.size(), 15);
        // Each line break character becomes one blank: the single "\n" in the first name leaves
        // one, the "\r\n" in the address below leaves two.
        QCOMPARE(lines.value(2), QStringLiteral("Name=Doe Jane Mx=/evil"));
        QCOMPARE(lines.value(8), QStringLiteral("Address=Main St 1  [ScanInfo]"));
        // The filter also finds the text inside a line: one hit is the address and the other the
        // real section header, which must still be at position 11.
        QCOMPARE(lines.filter(QStringLiteral("[ScanInfo]")).size(), 2);
        QCOMPARE(lines.value(11), QStringLiteral("[ScanInfo]"));
        setPatient(QString(), QString(), QString());
        // Without a chart number the file is still written, and its name is the date and the
        // underscore only.
        QCOMPARE(QFileInfo(writeLinkageFile({}, {}, {}, {})).fileName(), today() + QStringLiteral("_.ini"));
        // A leading dot would make the file hidden on Unix, so it is replaced.
        QCOMPARE(linkageFileNamePart(QStringLiteral(".hidden")), QStringLiteral("_hidden"));
    }

    void handOverToTheViewer()
    {
        // The test before this one left the hub with an empty patient, and the file name and
        // contents checked below need K0001.
        m_hub->patients()->clear();
        QCOMPARE(m_hub->patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        // A stub program that records its arguments, working folder and the file.
        const QString folder = m_appData.path() + QStringLiteral("/viewer");
        QVERIFY(QDir().mkpath(folder));
        const QString record = m_appData.path() + QStringLiteral("/record.txt");
        const QString stub = folder + QStringLiteral("/trueset");
        QFile script(stub);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The stub writes to a ".part" file and renames it when done, so the record is complete as
        // soon as it exists and the wait below cannot read half of it. It holds the argument count
        // with the first argument, then the working folder, then the linkage file itself.
        script.write(QStringLiteral("#!/bin/sh\n{ echo \"args=$#:$1\"; echo \"cwd=$(pwd)\"; cat \"$1\"; } > '%1.part'\nmv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        // Closed before it is run: the system may refuse to execute a file that is still open for
        // writing.
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        CLocalSettingData* local = m_hub->settings()->getLocalSettingData();
        local->setScanImageViewerPath(stub);

        CPatientThumbnail view(nullptr);
        CThumbSet* set = view.thumbSet();
        CThumbPane* pane = set->getPane(set->addPane(QStringLiteral("models"), false));
        auto* widget = new CThumbnailWidget(SThumbnailStyle(), pane, new CThumbnailListWidget);
        pane->setThumbnailWidget(0, widget);
        for (const char* modality : {"Model3D_Upper", "Model3D_Lower"}) {
            SThumbnailInfo info;
            info.setUrlText(0, QStringLiteral("%1.stl").arg(QLatin1String(modality)));
            info.setUrlText(1, QLatin1String(modality));
            info.setUrlText(5, QStringLiteral("2024-08-20"));
            info.setUrlText(6, QStringLiteral("1"));
            // The hand-over works on the selected thumbnails, so both models have to be selected.
            widget->addItem(info)->setSelected(true);
        }
        QCOMPARE(set->selectedItems().size(), 2);

        // "NONE": the sub-menu is there, empty and disabled.
        local->setScanImageViewer(QStringLiteral("NONE"));
        // The caller owns the menu. Each reset further down deletes the previous menu together
        // with its sub-menu, so `sub` has to be looked up again every time.
        std::unique_ptr<QMenu> menu(view.createThumbnailContextMenu(widget->listWidget()->item(0), false));
        QMenu* sub = menu->findChild<QMenu*>(QStringLiteral("ContextMenu"));
        QVERIFY(sub && !sub->isEnabled() && sub->actions().isEmpty());
        // Another program: an entry that starts nothing.
        local->setScanImageViewer(QStringLiteral("OtherViewer"));
        menu.reset(view.createThumbnailContextMenu(widget->listWidget()->item(0), false));
        sub = menu->findChild<QMenu*>(QStringLiteral("ContextMenu"));
        QCOMPARE(sub->actions().size(), 1);
        QVERIFY(!view.handModelsToViewer(QStringLiteral("OtherViewer")));

        local->setScanImageViewer(QStringLiteral("TRUESET"));
        menu.reset(view.createThumbnailContextMenu(widget->listWidget()->item(0), false));
        sub = menu->findChild<QMenu*>(QStringLiteral("ContextMenu"));
        QCOMPARE(sub->actions().value(0)->text(), QStringLiteral("TRUESET"));
        sub->actions().value(0)->trigger();
        // The program runs as a process of its own, so its record appears some time after the
        // trigger returns.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
        const QStringList lines = readLines(record);
        const QString linkage = m_appData.path() + QStringLiteral("/linkage/") + today() + QStringLiteral("_K0001.ini");
        QCOMPARE(lines.value(0), QStringLiteral("args=1:") + linkage);
        // mid(4) cuts off "cwd=". Both sides are made canonical because the temporary folder may
        // be reached through a symbolic link, which the shell may report differently.
        QCOMPARE(QDir(lines.value(1).mid(4)).canonicalPath(), QDir(folder).canonicalPath());
        QCOMPARE(lines.value(2), QStringLiteral("[PatientInfo]"));
        // The stub puts two lines of its own before the file, so positions move by 2: "Mx=" goes
        // from 13 to 15 and "Md=" from 14 to 16. Only the end of the path is compared, as the
        // folder of the models is not fixed here.
        QVERIFY2(lines.value(15).startsWith(QStringLiteral("Mx=")) && lines.value(15).endsWith(QStringLiteral("Model3D_Upper.stl")),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.value(16).endsWith(QStringLiteral("Model3D_Lower.stl")));

        // A missing program file: nothing started.
        local->setScanImageViewerPath(folder + QStringLiteral("/missing"));
        // The record of the earlier start still exists, so the return value is what shows that
        // nothing was started.
        QVERIFY(!view.handModelsToViewer(QStringLiteral("Trueset")));
    }
};

KALVORA_TEST_MAIN(TestLinkageFile)
#include "test_linkagefile.moc"
