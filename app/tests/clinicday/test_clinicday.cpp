// A clinic's day: each test function is one scenario, run by runscenario.py
// through the run script, so the program folder, settings, registry and the
// stand-ins are exactly those of scripts/run. The driver builds the main
// window with its plug-ins as the program does, clicks through it by object
// names and judges by what the imaging server stored.

#include "cimagingserverstandin.h"
#include "mainwindow/ckalvoramainwindow.h"
#include "modaldriver.h"
#include "startup/programsetup.h"
#include "tabdriver.h"
#include "cthumbnaillistwidgetitem.h"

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
#include <QProcess>
#include <QTimeEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QString runFolder()
{
    return qEnvironmentVariable("KALVORA_RUN_FOLDER");
}

QString requestLog()
{
    return runFolder() + QStringLiteral("/server-requests.log");
}

// The request log's entries from line `from` on.
QList<QJsonObject> requestsSince(int from)
{
    QFile file(requestLog());
    QList<QJsonObject> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = from; i < lines.size(); ++i) {
        const QJsonObject entry = QJsonDocument::fromJson(lines.at(i)).object();
        if (!entry.isEmpty())
            out << entry;
    }
    return out;
}

int requestCount()
{
    return requestsSince(0).size();
}

// Requests that change what the server holds: uploads (files or a JSON body
// sent with PUT), changes and removals. Queries go as POST with a JSON body.
QStringList changing(int from)
{
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        const QString method = entry.value(QStringLiteral("method")).toString();
        if (method == QLatin1String("PUT") || method == QLatin1String("DELETE") || method == QLatin1String("PATCH")
            || !entry.value(QStringLiteral("files")).toArray().isEmpty())
            out << method + QLatin1Char(' ') + entry.value(QStringLiteral("path")).toString();
    }
    return out;
}

// A digest of every file the server keeps (images, tags, charts, settings,
// layouts: its file store).
QMap<QString, QByteArray> serverFiles()
{
    QMap<QString, QByteArray> out;
    const QString root = runFolder() + QStringLiteral("/server/files");
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            out.insert(QDir(root).relativeFilePath(path),
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

QStringList differingFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            out << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            out << it.key();
    return out;
}

QStringList chartNumbersListed(QWidget* patientPage)
{
    QStringList out;
    auto* list = patientPage->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
    if (!list)
        return out;
    for (int row = 0; row < list->rowCount(); ++row)
        for (int column = 0; column < list->columnCount(); ++column)
            if (QTableWidgetItem* item = list->item(row, column))
                if (item->text().startsWith(QLatin1Char('K')) && item->text().size() == 5)
                    out << item->text();
    return out;
}

// The setting files of the program folder, as digests.
QMap<QString, QByteArray> settingFiles()
{
    QMap<QString, QByteArray> out;
    const QDir folder(runFolder() + QStringLiteral("/program/setting"));
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            out.insert(info.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// What a settings control shows, as text.
QString shownValue(QWidget* control)
{
    if (auto* box = qobject_cast<QAbstractButton*>(control))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        return QString::number(slider->value());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return QString();
}

// Changes the first control of a settings page a user can change without
// moving the workstation to another server or language: a check box, else a
// combo box, a spin box, a slider, an unchecked radio button or a text field.
QWidget* changeOneControl(QWidget* page)
{
    static const QRegularExpression kept(QStringLiteral("Server|Local|Language|Password|Nimbrel|Privacy"));
    const auto usable = [&](QWidget* w) {
        return w->isEnabled() && w->isVisibleTo(page) && !w->objectName().isEmpty()
               && !kept.match(w->objectName()).hasMatch();
    };
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        if (usable(box)) {
            box->click();
            return box;
        }
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        if (usable(combo) && combo->count() > 1) {
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            return combo;
        }
    for (QAbstractSpinBox* spin : page->findChildren<QAbstractSpinBox*>())
        if (usable(spin) && !qobject_cast<QDateTimeEdit*>(spin)) {
            spin->stepUp();
            if (spin->text() == shownValue(spin))
                return spin;
        }
    for (QAbstractSlider* slider : page->findChildren<QAbstractSlider*>())
        if (usable(slider) && !qobject_cast<QScrollBar*>(slider)) {
            slider->setValue(slider->value() < slider->maximum() ? slider->value() + slider->singleStep()
                                                                  : slider->value() - slider->singleStep());
            return slider;
        }
    for (QRadioButton* radio : page->findChildren<QRadioButton*>())
        if (usable(radio) && !radio->isChecked()) {
            radio->click();
            return radio;
        }
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (usable(edit) && !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal
            && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
            edit->setText(edit->text() + QStringLiteral("day"));
            return edit;
        }
    return nullptr;
}

// The occurrences of series as dateutil's rrule gives them (the recurrence
// oracle of the practice tests): start/end text pairs, sorted.
QStringList rruleOccurrences(const QJsonArray& series, QString* error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {qEnvironmentVariable("KALVORA_SOURCE_DIR") + QStringLiteral("/plugins/practice/tests/recurrence_oracle.py")});
    python.write(QJsonDocument(series).toJson());
    python.closeWriteChannel();
    QStringList out;
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    for (const QJsonValue& one : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        for (const QJsonValue& pair : one.toArray())
            out << pair.toArray().at(0).toString() + QLatin1Char('/') + pair.toArray().at(1).toString();
    out.sort();
    return out;
}

// The practice tab's schedule items that show now, with their places.
QMap<QString, QWidget*> scheduleItems(QWidget* practicePage)
{
    QMap<QString, QWidget*> out;
    for (QWidget* item : practicePage->findChildren<QWidget*>(QStringLiteral("CWidgetScheduleItem")))
        if (item->isVisible()) {
            const QRect at(item->mapTo(practicePage, QPoint()), item->size());
            auto* title = item->findChild<QLabel*>(QStringLiteral("lblScheduleTitle"));
            out.insert(QStringLiteral("%1,%2 %3x%4 %5").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                           .arg(title ? title->text() : QString()),
                       item);
        }
    return out;
}

// Answers the next file dialog with that path, typed as a user types it.
void answerFileDialog(CModalDriver& driver, const QString& path)
{
    driver.expect([path](QWidget* widget) {
        auto* chooser = qobject_cast<QFileDialog*>(widget);
        if (!chooser)
            return false;
        chooser->setNameFilter(QStringLiteral("*"));
        // The chooser lists its folder in the background and may refuse an
        // accept before: the path is typed and accepted until it closes.
        QPointer<QFileDialog> guard(chooser);
        auto* retry = new QTimer(chooser);
        QObject::connect(retry, &QTimer::timeout, chooser, [guard, path] {
            if (!guard || !guard->isVisible())
                return;
            if (auto* edit = guard->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            else
                guard->selectFile(path);
            QMetaObject::invokeMethod(guard, "accept");
        });
        retry->start(50);
        return true;
    });
}

// Presses OK of the dialog of that object name once it is the active modal one.
void answerOk(CModalDriver& driver, const QString& objectName, const std::function<void(QWidget*)>& fill = {})
{
    driver.expect([objectName, fill](QWidget* dialog) {
        if (dialog->objectName() != objectName)
            return false;
        if (fill)
            fill(dialog);
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!box)
            box = dialog->findChild<QDialogButtonBox*>();
        QTimer::singleShot(0, box, [box] { box->button(QDialogButtonBox::Ok)->click(); });
        return true;
    });
}

} // namespace

class TestClinicDay : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_server;
    QString m_token;
    std::unique_ptr<CModalDriver> m_modals;
    std::unique_ptr<CKalvoraMainWindow> m_window;
    std::unique_ptr<apptest::CTabDriver> m_tabs;

    // Clicks the tool button of that tool tip in the window's tool bars.
    bool clickTool(const QString& toolTip)
    {
        for (QToolBar* bar : m_window->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->toolTip() == toolTip && action->isEnabled() && action->isVisible())
                    if (QWidget* button = bar->widgetForAction(action)) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        return true;
                    }
        return false;
    }

    // Main menu, then Settings; `work` runs on the open dialog.
    bool inSettingsDialog(const std::function<void(QDialog*)>& work)
    {
        bool opened = false;
        m_modals->expect([&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != QLatin1String("CSettingDialog"))
                return false;
            opened = true;
            work(dialog);
            return true;
        });
        auto* menuButton = m_window->findChild<QAbstractButton*>(QStringLiteral("btnMainMenu"));
        if (!menuButton)
            return false;
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
            return false;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Settings"))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return QTest::qWaitFor([&] { return opened && !m_modals->pending() && !QApplication::activeModalWidget(); },
                               30000);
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
    void initTestCase()
    {
        QVERIFY2(!runFolder().isEmpty(), "run through scripts/run-kalvora (KALVORA_RUN_PROGRAM)");
        QVERIFY(m_server.attach(qEnvironmentVariable("IMAGINGSERVER_URL"),
                                qEnvironmentVariable("IMAGINGSERVER_CREDENTIALS")));
        m_token = m_server.requestUserToken();
        QVERIFY(!m_token.isEmpty());
        m_modals = std::make_unique<CModalDriver>();
        m_window = std::make_unique<CKalvoraMainWindow>();
        QCOMPARE(m_window->startup(), 0);
        m_tabs = std::make_unique<apptest::CTabDriver>(m_window.get(), requestLog());
        // The tabs come once the log-in through the web agent has finished.
        QTRY_VERIFY_WITH_TIMEOUT(m_tabs->page(QStringLiteral("Patient")), 60000);
        m_tabs->settled(QStringLiteral("Patient"));
    }
    void cleanupTestCase()
    {
        m_tabs.reset();
        m_window.reset();
        m_modals.reset();
    }

    // Find a patient by text, by each quick list and by doctor; open it,
    // edit one field, OK: on the server exactly that field changed.
    void findAndEditPatient()
    {
        const QJsonObject before = m_server.patientRecord(m_token, QStringLiteral("K0001"));
        const QString lastName = before.value(QStringLiteral("strLastName")).toString();
        QVERIFY2(!lastName.isEmpty(), qPrintable(QJsonDocument(before).toJson()));
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), lastName));

        QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
        // Each quick list lists patients of the clinic; the one just viewed is in "Recently Viewed".
        for (const char* name : {"btnControlRecentScheduled", "btnControlRecentAdded", "btnControlRecentViewed"}) {
            auto* button = patients->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(button, name);
            QTest::mouseClick(button, Qt::LeftButton);
            m_tabs->settled(QStringLiteral("Patient"));
            QVERIFY2(!chartNumbersListed(patients).isEmpty(), name);
        }
        QVERIFY2(chartNumbersListed(patients).contains(QStringLiteral("K0001")),
                 qPrintable(chartNumbersListed(patients).join(QLatin1Char(','))));

        // By the attending doctor.
        auto* doctors = patients->findChild<QComboBox*>(QStringLiteral("cmbControlDoctor"));
        QVERIFY(doctors);
        const QString doctor = before.value(QStringLiteral("strlDoctor")).toArray().first().toString();
        QVERIFY2(!doctor.isEmpty(), qPrintable(QJsonDocument(before).toJson()));
        int index = -1;
        for (int i = 0; i < doctors->count() && index < 0; ++i)
            if (doctors->itemText(i) == doctor)
                index = i;
        QVERIFY2(index >= 0, qPrintable(doctor));
        doctors->setCurrentIndex(index);
        m_tabs->settled(QStringLiteral("Patient"));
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
        const QTime from(13, 10);
        const QTime to(13, 40);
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
        bool chosen = false;
        QTimer menuWatch;
        connect(&menuWatch, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || chosen)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Send E-mail")) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                }
        });
        menuWatch.start(20);
        CMessageBoxWatcher answers;
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &rightClick);
        QTRY_VERIFY_WITH_TIMEOUT(chosen, 10000);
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

        // A new registration, and the photo stored under the name the server
        // gives it; the package has no patient classification (its
        // recordsets keep theirs).
        const QJsonObject back = m_server.patientRecord(m_token, chartNo);
        QStringList changed = ktest::changedKeys(record, back);
        for (const char* renewed : {"dtRegisteredDateTime", "strPhotoIDName", "strClassification"})
            changed.removeAll(QLatin1String(renewed));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char(','))));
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

        // The engine ends and its launcher no longer starts it.
        const QString engineFolder = runFolder() + QStringLiteral("/nimbrel");
        QFile launcher(engineFolder + QStringLiteral("/nimbrelengine"));
        QVERIFY(launcher.open(QIODevice::WriteOnly | QIODevice::Truncate));
        launcher.write("#!/bin/sh\nexit 1\n");
        launcher.close();
        QFile log(engineFolder + QStringLiteral("/nimbrelengine.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        for (const QByteArray& line : log.readAll().split('\n'))
            if (line.startsWith("TRACINGENGINE_PID="))
                QProcess::execute(QStringLiteral("kill"), {QString::fromLatin1(line.mid(18))});
        QTest::qWait(500);

        const QMap<QString, QByteArray> stored = serverFiles();
        const auto lines = [](const QByteArray& text) {
            QList<QByteArray> sorted = text.split('\n');
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        };
        const QList<QByteArray> tracing = lines(storedTag());
        const int from = requestCount();
        answers.texts.clear();
        QTest::mouseClick(trace, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.filter(QStringLiteral("Auto tracing failed")).isEmpty()
                                     || !answers.texts.filter(QStringLiteral("Not ready for tracing")).isEmpty(),
                                 90000);
        QTRY_VERIFY_WITH_TIMEOUT(trace->isEnabled(), 30000);
        m_tabs->shownOnTab(QStringLiteral("Patient"));
        // Leaving the tab may store the same tracing again, its landmarks in
        // another order; every other file is as it was.
        QCOMPARE(lines(storedTag()), tracing);
        QStringList changed = differingFiles(stored, serverFiles());
        changed.removeAll(tagFile);
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        QStringList sent = changing(from);
        sent.removeAll(QStringLiteral("POST /api/v1/fs/filesbychartno"));
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QLatin1Char('\n'))));
    }
};

// Set up as the program's own entry sets itself up, then the scenario named
// on the command line runs on the window.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kalvora::prepareProgram();
    TestClinicDay day;
    return QTest::qExec(&day, argc, argv);
}

#include "test_clinicday.moc"
