// Scenarios: finding and editing a patient, the profilogram left untouched,
// switching patients, settings, the practice schedule, e-mail, export and
// import, automatic tracing.

#include "clinicday.h"
#include "hub/ccommonstore.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "cpatientinformationwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cuifxtabpage.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimeEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace clinicday;

namespace {

// The chart numbers each quick list must hold by the stand-in's store: the
// viewed patients ("viewed"), those with an appointment ("scheduled") and
// every patient ("added"); of one attending doctor when `doctor` is given. Sorted.
QMap<QString, QStringList> quickListsStored(const QString& doctor, QString* error)
{
    static const char* const script = R"(import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
doctor = sys.argv[2]
patients = {c: (json.loads(i), v) for c, i, v in db.execute("SELECT chart_no, info, viewed FROM patients")}
booked = {json.loads(d).get("chartNo", "") for (d,) in db.execute("SELECT data FROM schedules")}
kept = [c for c in patients if not doctor or doctor in patients[c][0].get("strlDoctor", [])]
print(json.dumps({"viewed": sorted(c for c in kept if patients[c][1] > 0),
                  "scheduled": sorted(c for c in kept if c in booked), "added": sorted(kept)})))";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                      runFolder() + QStringLiteral("/server/store.sqlite3"), doctor});
    QMap<QString, QStringList> out;
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    const QJsonObject lists = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto it = lists.begin(); it != lists.end(); ++it)
        for (const QJsonValue& chartNo : it.value().toArray())
            out[it.key()] << chartNo.toString();
    return out;
}

// A patient's recordsets as the stand-in's store holds them, one line each, sorted:
// every recordset row, every simulation entry, and every image of a recordset
// with every field of its recordset image row and of its image row, by the
// recordset and the image's kind; a registered image is named by its kind.
// Left out are what the server gives each new image (its ids, name and time of
// change) and the device's model name, which no package carries. The source
// kind and acquisition mode are those the program stores for the image's kind
// when `asStoredByUs` (the demo seed's own may differ), else as stored.
QStringList recordsetRowsStored(const QString& chartNo, bool asStoredByUs, QString* error)
{
    static const char* const script = R"(import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
chart = sys.argv[2]
ours = sys.argv[3] == "1"
server_set = {"nImageID", "nRecordID", "strImgFileName", "dtUpdateDateTime", "strModelName"}
# What the program uploads for an image of each kind: source kind and acquisition mode.
by_kind = {"Cephalo_Lateral": ("eCephalo", "Lateral"), "Cephalo_PA": ("eCephalo", "PA"),
           "Photo_Lateral": ("eDSLR", "Facial Lateral"), "Photo_PA": ("eDSLR", "Facial PA"),
           "Model3D_Upper": ("eIOScanner", "Upper"), "Model3D_Lower": ("eIOScanner", "Lower"),
           "Captured": ("eCapture", "")}
lines = []
for row in db.execute("SELECT created_date, seq_no, stage, classification, dental_age, description "
                      "FROM recordsets WHERE chart_no=?", (chart,)):
    lines.append("recordset " + json.dumps(row))
for row in db.execute("SELECT created_date, seq_no, name, created, updated FROM vtosto WHERE chart_no=?", (chart,)):
    lines.append("simulation " + json.dumps(row))
rows = db.execute("SELECT r.created_date, r.seq_no, r.file_name, r.modality, r.imported, r.traced, r.traced_time, "
                  "r.registered, i.info FROM recordset_images r LEFT JOIN images i ON i.file_name = r.file_name "
                  "WHERE r.chart_no=?", (chart,)).fetchall()
kinds = {(r[0], r[1], r[2]): r[3] for r in rows}
for date, seq, name, kind, imported, traced, traced_time, registered, info in rows:
    fields = {k: v for k, v in json.loads(info or "{}").items() if k not in server_set}
    if ours:
        fields["modality"], fields["strAcqMode"] = by_kind.get(kind, ("?", "?"))
    fields.update(imported=imported, traced=traced, traced_time=traced_time,
                  registered=kinds.get((date, seq, registered), registered))
    lines.append("image %s %d %s %s" % (date, seq, kind, json.dumps(fields, sort_keys=True)))
print(json.dumps(sorted(lines))))";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                      runFolder() + QStringLiteral("/server/store.sqlite3"), chartNo,
                                                      asStoredByUs ? QStringLiteral("1") : QStringLiteral("0")});
    QStringList out;
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    for (const QJsonValue& line : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out << line.toString();
    return out;
}

// The landmarks of a stored tag that lie elsewhere than `answer` (the tracing
// engine's result: a point [x, y] or an outline [[x, y], ...] per name)
// placed them, and those of the answer the tag lacks. `compared` counts the
// stored landmarks the answer names.
QStringList landmarksOff(const QByteArray& tag, const QJsonObject& answer, int* compared)
{
    QMap<QString, QString> keys; // the answer's names compared without case
    for (const QString& key : answer.keys())
        keys.insert(key.toLower(), key);
    const auto near = [](const QJsonValue& point, double x, double y) {
        const QJsonArray at = point.toArray();
        return at.size() == 2 && std::abs(at.at(0).toDouble() - x) <= 0.05 && std::abs(at.at(1).toDouble() - y) <= 0.05;
    };
    QStringList off;
    QStringList stored;
    *compared = 0;
    QXmlStreamReader xml(tag);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Landmark"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QStringLiteral("Name")).toString();
        const QString key = keys.value(name.toLower());
        if (key.isEmpty())
            continue;
        stored << key;
        ++*compared;
        const QJsonArray placed = answer.value(key).toArray();
        if (placed.first().isArray()) {
            const QStringList path = attributes.value(QStringLiteral("Path")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool same = path.size() == placed.size();
            for (int i = 0; same && i < path.size(); ++i)
                same = near(placed.at(i), path.at(i).section(QLatin1Char(','), 0, 0).toDouble(),
                            path.at(i).section(QLatin1Char(','), 1, 1).toDouble());
            if (!same)
                off << QStringLiteral("%1 stored along %2, traced along %3")
                           .arg(name, path.join(QLatin1Char(' ')), QString::fromUtf8(QJsonDocument(placed).toJson(QJsonDocument::Compact)));
        } else {
            const double x = attributes.value(QStringLiteral("X")).toDouble();
            const double y = attributes.value(QStringLiteral("Y")).toDouble();
            if (!near(placed, x, y))
                off << QStringLiteral("%1 stored at %2,%3, traced at %4,%5")
                           .arg(name).arg(x).arg(y).arg(placed.at(0).toDouble()).arg(placed.at(1).toDouble());
        }
    }
    for (const QString& key : answer.keys())
        if (!stored.contains(key))
            off << QStringLiteral("%1 traced, not stored").arg(key);
    return off;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

class TestClinicDay : public CClinicDay
{
    Q_OBJECT

    // The chart numbers of the rows the list highlights.
    QStringList highlighted() const
    {
        QStringList out;
        QTableWidget* list = patientList();
        for (const QModelIndex& row : list->selectionModel()->selectedRows())
            out << list->item(row.row(), 0)->text();
        if (list->currentRow() >= 0)
            out << QStringLiteral("current:") + list->item(list->currentRow(), 0)->text();
        return out;
    }
    // Clicks the row of that chart number as a user does; returns once the
    // click has been handled (the switch it starts runs within).
    bool clickRow(const QString& chartNo)
    {
        QTableWidget* list = patientList();
        const QList<QTableWidgetItem*> found = list->findItems(chartNo, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
        return true;
    }
    static bool busyAnimationShown()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("CAnimationProgress") && window->isVisible())
                return true;
        return false;
    }

    // The cloud tracing account is kept once its test passed: the run's
    // account is entered and tested, or the fields are cleared.
    QWidget* changeCloudAccount(QDialog* dialog, bool enter)
    {
        auto* id = dialog->findChild<QLineEdit*>(QStringLiteral("edtSetNimbrelID"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("edtSetNimbrelPassword"));
        auto* button = dialog->findChild<QPushButton*>(enter ? QStringLiteral("btnSetNimbrelTest")
                                                             : QStringLiteral("btnSetNimbrelClear"));
        if (!id || !password || !button || !button->isEnabled())
            return nullptr;
        if (enter) {
            QFile file(runFolder() + QStringLiteral("/cloud/account.json"));
            if (!file.open(QIODevice::ReadOnly))
                return nullptr;
            const QJsonObject account = QJsonDocument::fromJson(file.readAll()).object();
            id->setText(account.value(QStringLiteral("email")).toString());
            password->setText(account.value(QStringLiteral("password")).toString());
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return id;
    }

    // Changes one control on every page of the settings dialog, the settings
    // made local first; returns each
    // as "page/object=value". With `accept` the dialog is closed with OK.
    QStringList changeEveryPage(QDialog* dialog, bool accept)
    {
        QStringList changed;
        // The demo workstation keeps its settings on the server, where the
        // pages are read-only: the user makes them local first.
        if (auto* local = dialog->findChild<QRadioButton*>(QStringLiteral("rdoSetEnvironLocal")))
            if (local->isEnabled() && !local->isChecked())
                local->click();
        for (QPushButton* category : dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^btnSettingCategory")))) {
            QTest::mouseClick(category, Qt::LeftButton);
            auto* stack = dialog->findChild<QStackedWidget*>(QStringLiteral("stwSettingTab"));
            QWidget* control = category->objectName() == QLatin1String("btnSettingCategoryService")
                                   ? changeCloudAccount(dialog, accept)
                                   : changeOneControl(stack->currentWidget());
            changed << category->objectName() + QLatin1Char('/')
                           + (control ? control->objectName() + QLatin1Char('=') + shownValue(control)
                                      : QStringLiteral("nothing to change"));
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return changed;
    }


private slots:
    // Find a patient by text, by each quick list and by doctor; open it,
    // edit one field, OK: on the server exactly that field changed.
    void findAndEditPatient()
    {
        const QJsonObject before = m_server.patientRecord(m_token, QStringLiteral("K0001"));
        const QString lastName = before.value(QStringLiteral("strLastName")).toString();
        QVERIFY2(!lastName.isEmpty(), qPrintable(QJsonDocument(before).toJson()));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), lastName));

        QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
        // Each quick list lists exactly the patients the server holds for it;
        // the one just viewed is in "Recently Viewed".
        QString error;
        const QMap<QString, QStringList> all = quickListsStored(QString(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(all.value(QStringLiteral("viewed")).contains(QStringLiteral("K0001")));
        const QList<QPair<const char*, QString>> lists = {{"btnControlRecentScheduled", QStringLiteral("scheduled")},
                                                          {"btnControlRecentAdded", QStringLiteral("added")},
                                                          {"btnControlRecentViewed", QStringLiteral("viewed")}};
        for (const auto& list : lists) {
            auto* button = patients->findChild<QPushButton*>(QLatin1String(list.first));
            QVERIFY2(button, list.first);
            QTest::mouseClick(button, Qt::LeftButton);
            m_tabs->settled(QStringLiteral("Patient"));
            QCOMPARE(sorted(chartNumbersListed(patients)), all.value(list.second));
        }

        // By the attending doctor, chosen from the doctor box: the shown
        // list ("Recently Viewed") holds only that doctor's patients.
        auto* doctors = patients->findChild<QComboBox*>(QStringLiteral("cmbControlDoctor"));
        QVERIFY(doctors);
        const QString doctor = before.value(QStringLiteral("strlDoctor")).toArray().first().toString();
        QVERIFY2(!doctor.isEmpty(), qPrintable(QJsonDocument(before).toJson()));
        const QStringList ofDoctor = quickListsStored(doctor, &error).value(QStringLiteral("viewed"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(!ofDoctor.isEmpty() && ofDoctor != all.value(QStringLiteral("viewed")), qPrintable(ofDoctor.join(QLatin1Char(','))));
        QVERIFY2(apptest::chooseInPopup(doctors, doctors->findText(doctor)), qPrintable(doctor));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(sorted(chartNumbersListed(patients)), ofDoctor);
        QVERIFY(m_tabs->clickPatientRow(QStringLiteral("K0001")));

        // Answered as a user would: once the attending doctor is shown.
        m_modals->expect([](QWidget* dialog) {
            auto* doctor = dialog->findChild<QComboBox*>(QStringLiteral("cmbPatientInfoDoctor1"));
            auto* job = dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoJob"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (dialog->objectName() != QLatin1String("CPatientInformationDialog") || !doctor || !job || !buttons
                || doctor->currentIndex() < 1)
                return false;
            job->setText(QStringLiteral("Architect"));
            buttons->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        QVERIFY(clickTool(QStringLiteral("Edit Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        m_tabs->settled(QStringLiteral("Patient"));
        const QJsonObject after = m_server.patientRecord(m_token, QStringLiteral("K0001"));
        QCOMPARE(ktest::changedKeys(before, after).join(QLatin1Char(',')), QStringLiteral("strJob"));
        QCOMPARE(after.value(QStringLiteral("strJob")).toString(), QStringLiteral("Architect"));
    }

    // Opening the profilogram tab and leaving it untouched changes or
    // removes nothing the server keeps. An image without a tag file of the
    // program gets one made from its imaging tag when it is first shown
    // (the only upload allowed).
    void profilogramLeftUntouched()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        const QMap<QString, QByteArray> stored = serverFiles();
        const int from = requestCount();
        const QStringList shown = m_tabs->shownOnTab(QStringLiteral("Profilogram"));
        QVERIFY2(!shown.contains(QStringLiteral("still loading")), qPrintable(shown.join(QLatin1Char('\n'))));
        QVERIFY2(!shown.filter(QStringLiteral("image:")).isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
        m_tabs->shownOnTab(QStringLiteral("Patient"));
        const QMap<QString, QByteArray> now = serverFiles();
        QStringList changed;
        for (const QString& file : differingFiles(stored, now))
            if (stored.contains(file) || !file.startsWith(QLatin1String("OTG/")) || !file.endsWith(QLatin1String(".kavrtag")))
                changed << file;
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        QStringList sent;
        for (const QString& request : changing(from))
            if (!request.startsWith(QLatin1String("POST /api/v1/fs/filesbychartno"))
                && request != QLatin1String("PUT /api/v1/x9ds/patientsbychartnoforrecentlyviewed"))
                sent << request;
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QLatin1Char('\n'))));
    }

    // Switching the patient on every tab in turn leaves nothing of the first
    // patient on any tab, and the second patient shows as when opened first.
    void patientSwitchOnEveryTab_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("patient");
        for (const char* tab : {"Viewer", "Analysis", "Consult"})
            QTest::newRow(tab) << tab << "K0001";
        // K0003 has no images: the simulation tabs stay on it without sending the user on.
        for (const char* tab : {"VTOSTO", "Superimposition", "Profilogram"})
            QTest::newRow(tab) << tab << "K0003";
    }
    void patientSwitchOnEveryTab()
    {
        QFETCH(QString, tab);
        QFETCH(QString, patient);
        QVERIFY(m_tabs->choosePatient(patient));
        const QStringList first = m_tabs->shownOnTab(tab);
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        const QStringList other = m_tabs->shownOnTab(tab);
        QVERIFY2(other != first, qPrintable(other.join(QLatin1Char('\n'))));
        QVERIFY(m_tabs->choosePatient(patient));
        const QStringList again = m_tabs->shownOnTab(tab);
        const QStringList left = apptest::missingFrom(again, first);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left of K0002:\n") + left.join(QLatin1Char('\n'))));
        const QStringList lost = apptest::missingFrom(first, again);
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("not reloaded:\n") + lost.join(QLatin1Char('\n'))));
    }

    // K0001 open, the server stopped, K0002 clicked: the switch fails with a
    // warning, and the list, the patient tab and the viewer stay on K0001.
    // With the server back, a click on K0002 loads it.
    void patientSwitchWithServerStopped()
    {
        const QString first = QStringLiteral("K0001");
        const QString other = QStringLiteral("K0002");
        QVERIFY(m_tabs->choosePatient(first, QStringLiteral("K000")));
        m_tabs->shownOnTab(QStringLiteral("Viewer"));
        QCOMPARE(headerOf(QStringLiteral("Viewer")), first);
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(highlighted(), (QStringList {first, QStringLiteral("current:") + first}));

        QVERIFY(stopServer());
        CMessageBoxWatcher answers;
        QVERIFY(clickRow(other));
        QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.isEmpty(), 60000);
        QCOMPARE(answers.texts,
                 QStringList {QStringLiteral("Failed to load the patient K0002.\nThe server could not be reached.")});
        QCOMPARE(highlighted(), (QStringList {first, QStringLiteral("current:") + first}));
        QCOMPARE(headerOf(QStringLiteral("Patient")), first);
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        QCOMPARE(hub.getPatientData()->getPatientInfo().getChartNo(), first);
        QCOMPARE(hub.getRecordsetData()->getChartNo(), first);
        QVERIFY(m_tabs->openTab(QStringLiteral("Viewer")));
        QCOMPARE(headerOf(QStringLiteral("Viewer")), first);

        // The server back: the same click tries again.
        QVERIFY(startServer());
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        QVERIFY(clickRow(other));
        QVERIFY(apptest::CTabDriver::patientLoaded(other));
        QCOMPARE(highlighted(), (QStringList {other, QStringLiteral("current:") + other}));
        QTRY_COMPARE(headerOf(QStringLiteral("Patient")), other);
        QCOMPARE(answers.texts.size(), 1);
        m_tabs->shownOnTab(QStringLiteral("Viewer"));
        QCOMPARE(headerOf(QStringLiteral("Viewer")), other);
    }

    // A server that answers every request late: while a patient switch
    // waits, the busy animation covers the window; it goes when the switch is done.
    void patientSwitchOnSlowServer()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY(startServer({QStringLiteral("--reply-delay"), QStringLiteral("1.5")}));
        bool seen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&seen] { seen = seen || busyAnimationShown(); });
        watch.start(50);
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 300000));
        QVERIFY(seen);
        QTRY_VERIFY_WITH_TIMEOUT(!busyAnimationShown(), 60000);
        QTRY_COMPARE(headerOf(QStringLiteral("Patient")), QStringLiteral("K0002"));
    }

    // Settings, first start: one value changed on every page, OK. The
    // values are kept for the next start (settingsKept).
    void settingsChanged()
    {
        QStringList changed;
        CMessageBoxWatcher answers;
        QVERIFY(inSettingsDialog([&](QDialog* dialog) { changed = changeEveryPage(dialog, true); }));
        QVERIFY2(changed.filter(QStringLiteral("nothing to change")).isEmpty(), qPrintable(changed.join('\n')));
        QFile record(runFolder() + QStringLiteral("/day-settings.txt"));
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write(changed.join(QLatin1Char('\n')).toUtf8());
    }
    // Settings, second start: every changed value is shown again; changed
    // once more and cancelled, no setting file and nothing on the server changed.
    void settingsKept()
    {
        QFile record(runFolder() + QStringLiteral("/day-settings.txt"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QStringList saved = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(saved.size(), 8);
        const QMap<QString, QByteArray> files = settingFiles();
        const QMap<QString, QByteArray> stored = serverFiles();
        QStringList shown;
        CMessageBoxWatcher answers;
        QVERIFY(inSettingsDialog([&](QDialog* dialog) {
            for (const QString& entry : saved) {
                const QString name = entry.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
                auto* category = dialog->findChild<QPushButton*>(entry.section(QLatin1Char('/'), 0, 0));
                if (category)
                    QTest::mouseClick(category, Qt::LeftButton);
                QWidget* control = dialog->findChild<QWidget*>(name);
                shown << entry.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/') + name + QLatin1Char('=')
                             + (control ? shownValue(control) : QStringLiteral("missing"));
            }
            changeEveryPage(dialog, false);
        }));
        QCOMPARE(shown, saved);
        const QStringList changedFiles = differingFiles(files, settingFiles());
        QVERIFY2(changedFiles.isEmpty(), qPrintable(changedFiles.join(QLatin1Char('\n'))));
        const QStringList changedStored = differingFiles(stored, serverFiles());
        QVERIFY2(changedStored.isEmpty(), qPrintable(changedStored.join(QLatin1Char('\n'))));
    }

    // An installation whose local file names its version and locale on the
    // root, as installers that write them leave it (the demo's leaves them
    // empty); the program reads them at its next start.
    void settingsFilesNameTheirVersion()
    {
        const QString path = runFolder() + QStringLiteral("/program/setting/KalvoraLocalSetting.xml");
        kalvora::CSettingData named(nullptr);
        QVERIFY(kalvora::readSettingDocument(path, &named));
        named.getLocalSettingData()->setVersion(QStringLiteral("5.2"));
        named.getLocalSettingData()->setLocale(QStringLiteral("en_US"));
        QVERIFY(kalvora::writeSettingDocument(path, &named, false));
    }
    // Next start: what the session holds (a patient import's switch and
    // folder, the image list's source, the folders of exports and contents)
    // stays in memory. Settings, OK with nothing changed: no setting file is
    // written and nothing is sent. Then Setting Location made Local, OK: the
    // local file differs by that element alone.
    void settingsOkStoresOnlyTheChange()
    {
        const QString folder = runFolder() + QStringLiteral("/program/setting/");
        auto bytes = [&folder](const char* name) {
            QFile file(folder + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        const QByteArray local = bytes("KalvoraLocalSetting.xml");
        QVERIFY(local.contains("Version=\"5.2\""));
        QVERIFY(local.contains("<SettingLocation>Server</SettingLocation>"));
        // Set as the import, the image list, the chart export and the contents dialog set them.
        kalvora::CLocalSettingData* held = kalvora::CCommonstore::getInstance().getSettingData()->getLocalSettingData();
        held->setImportedPatient(true);
        held->setImportImageFromServer(false);
        kalvora::CLocalSettingData::CLocalSelectedPath* folders = held->getLocalSelectedPath();
        folders->setLastPatientImportPath(runFolder() + QStringLiteral("/import"));
        folders->setLastPatientExportPath(runFolder() + QStringLiteral("/export"));
        folders->setLastPDFExportPath(runFolder() + QStringLiteral("/charts"));
        folders->setLastContentPath(runFolder() + QStringLiteral("/contents"));
        folders->setLastLocalPath(runFolder() + QStringLiteral("/pictures"));
        const QByteArray sharing = bytes("KalvoraSharingSetting.xml");
        const QMap<QString, QByteArray> files = settingFiles();
        const QMap<QString, QByteArray> stored = serverFiles();
        const int from = requestCount();
        CMessageBoxWatcher answers;
        auto ok = [](QDialog* dialog, bool local) {
            if (local)
                dialog->findChild<QRadioButton*>(QStringLiteral("rdoSetEnvironLocal"))->click();
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        };
        QVERIFY(inSettingsDialog([&](QDialog* dialog) { ok(dialog, false); }));
        QVERIFY2(differingFiles(files, settingFiles()).isEmpty(),
                 qPrintable(differingFiles(files, settingFiles()).join(QLatin1Char('\n'))));
        QVERIFY2(differingFiles(stored, serverFiles()).isEmpty(),
                 qPrintable(differingFiles(stored, serverFiles()).join(QLatin1Char('\n'))));
        QCOMPARE(changing(from), QStringList());
        QCOMPARE(answers.texts, QStringList());

        QVERIFY(inSettingsDialog([&](QDialog* dialog) { ok(dialog, true); }));
        QCOMPARE(QString::fromUtf8(bytes("KalvoraLocalSetting.xml")),
                 QString::fromUtf8(QByteArray(local).replace("<SettingLocation>Server</SettingLocation>",
                                                             "<SettingLocation>Local</SettingLocation>")));
        QCOMPARE(bytes("KalvoraSharingSetting.xml"), sharing);
        QVERIFY2(differingFiles(stored, serverFiles()).isEmpty(),
                 qPrintable(differingFiles(stored, serverFiles()).join(QLatin1Char('\n'))));
        QCOMPARE(changing(from), QStringList());
    }

    // Practice: the demo's private appointment (K0001, two weeks ahead), Edit,
    // only its description changed, OK: the server's row differs by the
    // description alone and the calendar still shows it as private.
    void privateAppointmentEdited()
    {
        QString error;
        const auto rows = [&error] { return schedulesStored(&error); };
        const QJsonObject before = rows();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QString id;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.value().toObject().value(QStringLiteral("type")).toInt() == 1)
                id = it.key();
        QVERIFY2(!id.isEmpty(), "the demo holds a private appointment");
        const QJsonObject stored = before.value(id).toObject();

        const auto isPrivate = [](QWidget* item) { return scheduleTitle(item) == QLatin1String("Private Schedule"); };
        QWidget* item = findScheduleItem(*m_tabs, isPrivate, 3);
        QVERIFY2(item, "the private appointment is on the calendar");
        QWidget* practice = m_tabs->page(QStringLiteral("Practice"));
        auto privateItem = [&]() -> QWidget* {
            for (QWidget* shown : scheduleItems(practice))
                if (isPrivate(shown))
                    return shown;
            return nullptr;
        };
        const int from = requestCount();
        const QString failed = editScheduleItem(*m_modals, m_window.get(), item, [](QWidget* dialog) {
            auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edtScheduleDescription"));
            description->moveCursor(QTextCursor::End);
            QTest::keyClicks(description, QStringLiteral(", retainer"));
            return QString();
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        m_tabs->settled(QStringLiteral("Practice"));

        const QJsonObject after = rows();
        QCOMPARE(after.keys(), before.keys());
        QCOMPARE(ktest::changedKeys(stored, after.value(id).toObject()), QStringList{QStringLiteral("description")});
        QCOMPARE(after.value(id).toObject().value(QStringLiteral("description")).toString(),
                 stored.value(QStringLiteral("description")).toString() + QStringLiteral(", retainer"));
        for (const QString& key : before.keys())
            if (key != id)
                QCOMPARE(after.value(key), before.value(key));
        QCOMPARE(changing(from).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(privateItem(), 10000);
    }

    // Practice: a weekly clinic schedule over eight weeks, then its second
    // occurrence deleted alone. The server keeps two series that together
    // expand, as dateutil's rrule expands them, to the weekly dates without
    // the deleted one.
    void weeklyScheduleOneOccurrenceDeleted()
    {
        QVERIFY(m_tabs->openTab(QStringLiteral("Practice")));
        QWidget* practice = m_tabs->page(QStringLiteral("Practice"));
        m_tabs->settled(QStringLiteral("Practice"));
        const QDate first = QDate::currentDate();
        const QDate last = first.addDays(56);
        const QDate gone = first.addDays(7);
        // A time no seeded appointment covers on any day: Dr. Berg's weekly
        // clinic hour takes Wednesdays 13:00-14:00, and items side by side
        // would take each other's places.
        const QTime from(16, 10);
        const QTime to(16, 40);
        const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

        // The next week, where the occurrence to delete will show.
        auto* next = practice->findChild<QPushButton*>(QStringLiteral("btnCalendarNext"));
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
        m_tabs->settled(QStringLiteral("Practice"));
        const QStringList before = scheduleItems(practice).keys();

        QString doctor;
        m_modals->expect([&](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CPracticeClinicScheduleDialog"))
                return false;
            auto* doctors = dialog->findChild<QComboBox*>(QStringLiteral("cmbScheduleDoctor"));
            if (doctors->currentIndex() < 1)
                doctors->setCurrentIndex(1);
            doctor = doctors->currentText();
            dialog->findChild<QDateEdit*>(QStringLiteral("edtScheduleStartDate"))->setDate(first);
            dialog->findChild<QTimeEdit*>(QStringLiteral("edtScheduleStartTime"))->setTime(from);
            dialog->findChild<QTimeEdit*>(QStringLiteral("edtScheduleEndTime"))->setTime(to);
            dialog->findChild<QGroupBox*>(QStringLiteral("grbRecurrenceSchedule"))->setChecked(true);
            dialog->findChild<QRadioButton*>(QStringLiteral("rdoRecurrenceWeekly"))->click();
            dialog->findChild<QDateEdit*>(QStringLiteral("edtRecurrenceStartDate"))->setDate(first);
            dialog->findChild<QDateEdit*>(QStringLiteral("edtRecurrenceEndDate"))->setDate(last);
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        auto* add = practice->findChild<QPushButton*>(QStringLiteral("btnAddClinicSchedule"));
        QVERIFY(add && add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        m_tabs->settled(QStringLiteral("Practice"));

        QStringList added;
        QTRY_VERIFY_WITH_TIMEOUT((added = apptest::missingFrom(scheduleItems(practice).keys(), before)).size() == 1, 10000);
        QWidget* item = scheduleItems(practice).value(added.first());
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(item->width() / 2, item->height() / 2));
        m_modals->expect([](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CDeleteClinicScheduleDialog"))
                return false;
            dialog->findChild<QRadioButton*>(QStringLiteral("rdoCurrent"))->click();
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        QVERIFY2(QTest::qWaitFor([&] { return clickTool(QStringLiteral("Delete Schedule")); }, 5000),
                 "Delete Schedule stays disabled: the occurrence was not selected");
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        m_tabs->settled(QStringLiteral("Practice"));

        const QString range = QStringLiteral("/api/v1/zezedor/schedulesr3/starttimestamp/%1/endtimestamp/%2")
                                  .arg(QDateTime(first.addDays(-1), QTime(0, 0)).toString(kStamp),
                                       QDateTime(last.addDays(1), QTime(23, 59, 59)).toString(kStamp));
        QJsonArray kept;
        for (const QJsonValue& value : m_server.getJson(m_token, range).value(QStringLiteral("schedules")).toArray()) {
            const QJsonObject record = value.toObject();
            if (record.value(QStringLiteral("docName")).toString() != doctor
                || QDateTime::fromString(record.value(QStringLiteral("startTimestamp")).toString(), kStamp).time() != from)
                continue;
            QCOMPARE(record.value(QStringLiteral("recurrenceType")).toString(), QStringLiteral("Weekly"));
            kept.append(QJsonObject {{"type", 2},
                                     {"start", record.value(QStringLiteral("startTimestamp"))},
                                     {"end", record.value(QStringLiteral("endTimestamp"))},
                                     {"recurrenceStart", record.value(QStringLiteral("recurrenceStartTime"))},
                                     {"recurrenceEnd", record.value(QStringLiteral("recurrenceEndTime"))},
                                     {"from", first.toString(Qt::ISODate)},
                                     {"to", last.toString(Qt::ISODate)}});
        }
        QCOMPARE(kept.size(), 2);
        QString error;
        const QStringList stored = rruleOccurrences(kept, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList expected = rruleOccurrences(
            {QJsonObject {{"type", 2},
                          {"start", QDateTime(first, from).toString(kStamp)},
                          {"end", QDateTime(first, to).toString(kStamp)},
                          {"recurrenceStart", QDateTime(first, from).toString(kStamp)},
                          {"recurrenceEnd", QDateTime(last, to).toString(kStamp)},
                          {"from", first.toString(Qt::ISODate)},
                          {"to", last.toString(Qt::ISODate)}}},
            &error);
        QCOMPARE(expected.size(), 9);
        expected.removeAll(QDateTime(gone, from).toString(kStamp) + QLatin1Char('/') + QDateTime(gone, to).toString(kStamp));
        QCOMPARE(expected.size(), 8);
        QCOMPARE(stored, expected);
    }

    // E-mail: K0001's photo sent from the patient tab's thumbnail menu to
    // the SMTP stand-in arrives as an attachment equal, byte for byte, to
    // the image the server keeps.
    void emailImage()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001")));
        m_tabs->settled(QStringLiteral("Patient"));
        QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
        QListWidget* list = nullptr;
        CThumbnailListWidgetItem* photo = nullptr;
        for (QListWidget* each : patients->findChildren<QListWidget*>())
            for (int row = 0; row < each->count() && !photo; ++row) {
                auto* item = dynamic_cast<CThumbnailListWidgetItem*>(each->item(row));
                if (item && each->isVisible() && item->itemData().urlText(1).startsWith(QLatin1String("Photo_"))
                    && item->itemData().urlText(0).endsWith(QLatin1String(".jpg"))) {
                    list = each;
                    photo = item;
                }
            }
        QVERIFY2(photo, "no photo among K0001's thumbnails");
        const QString fileName = photo->itemData().urlText(0);
        const QPoint at = list->visualItemRect(photo).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(photo->isSelected());

        m_modals->expect([](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CEmailSendDialog"))
                return false;
            dialog->findChild<QLineEdit*>(QStringLiteral("edtSendEmailTo"))->setText(QStringLiteral("dr.berg@example.invalid"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edtSendEmailSubject"))->setText(QStringLiteral("Photo"));
            auto* convert = dialog->findChild<QComboBox*>(QStringLiteral("cmbSendEmailConvert"));
            convert->setCurrentIndex(convert->findData(0));
            if (auto* plain = dialog->findChild<QRadioButton*>(QStringLiteral("rdoAnonymizeNotUse")))
                plain->click();
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        // The thumbnail's menu, opened by a right click, then "Send E-mail".
        CMenuChooser menu(QStringLiteral("Send E-mail"));
        CMessageBoxWatcher answers;
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &rightClick);
        QTRY_VERIFY_WITH_TIMEOUT(menu.chosen(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);

        const QDir mail(runFolder() + QStringLiteral("/mail"));
        QTRY_VERIFY_WITH_TIMEOUT(!mail.entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty(), 60000);
        QFile received(mail.filePath(mail.entryList({QStringLiteral("*.json")}, QDir::Files).first()));
        QVERIFY(received.open(QIODevice::ReadOnly));
        const QJsonObject message =
            QJsonDocument::fromJson(received.readAll()).object().value(QStringLiteral("message")).toObject();
        QCOMPARE(message.value(QStringLiteral("to")).toArray().first().toObject().value(QStringLiteral("address")).toString(),
                 QStringLiteral("dr.berg@example.invalid"));
        const QJsonArray attachments = message.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(attachments.size(), 1);
        QFile kept(runFolder() + QStringLiteral("/server/files/IMG/") + fileName);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(kept.fileName()));
        QCOMPARE(QByteArray::fromBase64(attachments.first().toObject().value(QStringLiteral("content")).toString().toLatin1()),
                 kept.readAll());
    }

    // Export K0001 with a password, delete K0001, import the package: the
    // patient's record and every file of the patient on the server are back
    // as they were, and nothing else on the server changed.
    void exportDeleteImport()
    {
        const QString chartNo = QStringLiteral("K0001");
        QVERIFY(m_tabs->choosePatient(chartNo));
        m_tabs->settled(QStringLiteral("Patient"));
        const QJsonObject record = m_server.patientRecord(m_token, chartNo);
        const QMap<QString, QByteArray> stored = serverFiles();
        QString error;
        const QStringList rows = recordsetRowsStored(chartNo, true, &error);
        QVERIFY2(error.isEmpty() && !rows.filter(QStringLiteral("image ")).isEmpty(), qPrintable(error));
        // The patient's charts as listed: kind and times, each with its file's contents.
        const auto chartList = [&] {
            QStringList listed;
            const QString path = QStringLiteral("/api/v1/zezedor/patientcharts/chartno/") + chartNo;
            for (const QJsonValue& value : m_server.getJson(m_token, path).value(QStringLiteral("patientCharts")).toArray()) {
                const QJsonObject chart = value.toObject();
                QFile file(runFolder() + QStringLiteral("/server/files/CHT/") + chart.value(QStringLiteral("chartFileName")).toString());
                listed << QStringLiteral("%1 %2 %3 %4")
                              .arg(chart.value(QStringLiteral("chartType")).toInt())
                              .arg(chart.value(QStringLiteral("createdDateTime")).toString(),
                                   chart.value(QStringLiteral("updatedDateTime")).toString(),
                                   file.open(QIODevice::ReadOnly)
                                       ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                                       : QStringLiteral("no file"));
            }
            listed.sort();
            return listed;
        };
        const QStringList charts = chartList();
        QVERIFY2(!charts.isEmpty() && charts.filter(QStringLiteral("no file")).isEmpty(), qPrintable(charts.join(QLatin1Char('\n'))));
        const QString package = runFolder() + QStringLiteral("/home/K0001-package.zip");
        CMessageBoxWatcher answers;

        answerOk(*m_modals, QStringLiteral("CPatientExportDialog"), [](QWidget* dialog) {
            for (const char* all : {"chkExportPatientAll", "chkExportPatientRecordsetAll"})
                if (auto* box = dialog->findChild<QCheckBox*>(QLatin1String(all)))
                    if (!box->isChecked())
                        box->click();
            dialog->findChild<QLineEdit*>(QStringLiteral("edtlExportPatientFilePW"))->setText(QStringLiteral("day-pass-7"));
        });
        answerFileDialog(*m_modals, package);
        QVERIFY(clickTool(QStringLiteral("Export Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending() && QFileInfo::exists(package), 60000);
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));

        answerOk(*m_modals, QStringLiteral("CPatientDeleteDialog"));
        QVERIFY(clickTool(QStringLiteral("Delete Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.patientRecord(m_token, chartNo).isEmpty(), 30000);

        answerFileDialog(*m_modals, package);
        answerOk(*m_modals, QStringLiteral("CPatientImportEnterPasswordDialog"), [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("day-pass-7"));
        });
        answerOk(*m_modals, QStringLiteral("CPatientInformationDialog"));
        QVERIFY(clickTool(QStringLiteral("Import Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 60000);
        QVERIFY(m_tabs->clickPatientRow(chartNo));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));

        // Every field as it was; only the photo is stored under the name the
        // server gives it (its contents are compared below).
        const QJsonObject back = m_server.patientRecord(m_token, chartNo);
        QVERIFY2(!record.value(QStringLiteral("strMiddleName")).toString().isEmpty()
                     && !record.value(QStringLiteral("strClassification")).toString().isEmpty(),
                 qPrintable(QJsonDocument(record).toJson()));
        QStringList changed = ktest::changedKeys(record, back);
        changed.removeAll(QStringLiteral("strPhotoIDName"));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char(','))));
        QCOMPARE(chartList(), charts);
        const QMap<QString, QByteArray> now = serverFiles();
        const QString photoBefore = QStringLiteral("PHI/") + record.value(QStringLiteral("strPhotoIDName")).toString();
        const QString photoAfter = QStringLiteral("PHI/") + back.value(QStringLiteral("strPhotoIDName")).toString();
        QVERIFY(stored.contains(photoBefore));
        QCOMPARE(now.value(photoAfter), stored.value(photoBefore));
        // The import gives the images new names: every kind of file holds the
        // same contents as before, under whatever name.
        const auto contents = [](const QMap<QString, QByteArray>& files) {
            QMap<QString, QStringList> byKind;
            for (auto it = files.cbegin(); it != files.cend(); ++it)
                byKind[it.key().section(QLatin1Char('/'), 0, 0)] << QString::fromLatin1(it.value().toHex());
            for (QStringList& digests : byKind)
                digests.sort();
            return byKind;
        };
        const QMap<QString, QStringList> before = contents(stored);
        const QMap<QString, QStringList> after = contents(now);
        changed.clear();
        for (const QString& kind : before.keys() + after.keys())
            if (before.value(kind) != after.value(kind) && !changed.contains(kind))
                changed << kind;
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("contents differ: ") + changed.join(QLatin1Char(','))));
        // Every recordset, simulation entry and image row as it was: kinds, times,
        // acquisition values.
        const QStringList rowsBack = recordsetRowsStored(chartNo, false, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList lost;
        QStringList added;
        for (const QString& row : rows)
            if (!rowsBack.contains(row))
                lost << row;
        for (const QString& row : rowsBack)
            if (!rows.contains(row))
                added << row;
        QVERIFY2(lost.isEmpty() && added.isEmpty(),
                 qPrintable(QStringLiteral("before:\n%1\nafter:\n%2").arg(lost.join('\n'), added.join('\n'))));
    }

    // Automatic tracing: K0001's first cephalogram traced by the tracing
    // engine stand-in is stored marked automatic; with the engine gone, a
    // second run fails and leaves every stored file as it was, and nothing
    // is changed or removed on the server.
    void automaticTracingThenEngineGone()
    {
        const QString tagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
        const auto storedTag = [&] {
            QFile file(runFolder() + QStringLiteral("/server/files/") + tagFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001")));
        m_tabs->shownOnTab(QStringLiteral("Analysis"));
        QWidget* analysis = m_tabs->page(QStringLiteral("Analysis"));
        QStringList recordsets;
        for (QComboBox* box : analysis->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
            for (int i = 0; i < box->count(); ++i)
                recordsets << box->itemText(i);
        QVERIFY2(m_tabs->pick(QStringLiteral("Analysis"), QStringLiteral("cmbControlRecordset"),
                              QStringLiteral("Initial : 2024-02-01 (Class I/VA)")),
                 qPrintable(recordsets.join(QLatin1Char('|'))));
        m_tabs->settled(QStringLiteral("Analysis"));
        auto* trace = analysis->findChild<QPushButton*>(QStringLiteral("btnControlTracingNimbrel"));
        QVERIFY(trace && trace->isEnabled());
        const QByteArray untraced = storedTag();

        CMessageBoxWatcher answers; // "Warping history exists…": OK
        QTest::mouseClick(trace, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(storedTag() != untraced && storedTag().contains("FromNIMBREL=\"true\""), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(trace->isEnabled(), 30000);
        m_tabs->settled(QStringLiteral("Analysis"));

        // Every landmark stored where the engine placed it: its answer is the
        // result file it wrote into the folder the program named.
        const QDir results(kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/GRPC"));
        const QStringList written = results.entryList({QStringLiteral("*.json")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        QFile result(results.filePath(written.first()));
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QJsonObject answer = QJsonDocument::fromJson(result.readAll()).object();
        QVERIFY2(answer.size() > 5, qPrintable(written.first()));
        int compared = 0;
        const QStringList off = landmarksOff(storedTag(), answer, &compared);
        QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
        QCOMPARE(compared, answer.size());

        // The engine ends and its launcher no longer starts it.
        const QString engineFolder = runFolder() + QStringLiteral("/nimbrel");
        QFile launcher(engineFolder + QStringLiteral("/nimbrelengine"));
        QVERIFY(launcher.open(QIODevice::WriteOnly | QIODevice::Truncate));
        launcher.write("#!/bin/sh\nexit 1\n");
        launcher.close();
        QFile log(engineFolder + QStringLiteral("/nimbrelengine.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log names every engine of the run, ended ones too, whose numbers
        // other programs may have now: only a process started from here is ended.
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (!line.startsWith("TRACINGENGINE_PID="))
                continue;
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(line.mid(18))));
            if (command.open(QIODevice::ReadOnly) && command.readAll().contains(engineFolder.toLocal8Bit() + '/'))
                QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(line.mid(18))});
        }
        QTest::qWait(500);

        const QMap<QString, QByteArray> stored = serverFiles();
        const QByteArray tracing = storedTag();
        const int from = requestCount();
        answers.texts.clear();
        QTest::mouseClick(trace, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.filter(QStringLiteral("Auto tracing failed")).isEmpty()
                                     || !answers.texts.filter(QStringLiteral("Not ready for tracing")).isEmpty(),
                                 90000);
        QTRY_VERIFY_WITH_TIMEOUT(trace->isEnabled(), 30000);
        m_tabs->shownOnTab(QStringLiteral("Patient"));
        // Leaving the tab stores nothing: the tracing is the one the server has.
        QCOMPARE(storedTag(), tracing);
        const QStringList changed = differingFiles(stored, serverFiles());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        const QStringList sent = changing(from);
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QLatin1Char('\n'))));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestClinicDay)

#include "test_clinicday.moc"
