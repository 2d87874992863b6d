// What the scenarios of the clinic's day share.

#include "clinicday.h"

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
#include <QQuickItem>
#include <QRadioButton>
#include <QScrollBar>
#include <QTcpSocket>
#include <QStackedWidget>
#include <QToolBar>
#include <QXmlStreamReader>
#include <QtTest>
#include "widget/cwidget.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <signal.h>

namespace clinicday {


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
        if (ktest::isStoringRequest(entry))
            out << entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                       + entry.value(QStringLiteral("path")).toString();
    }
    return out;
}

// A digest of every file the server keeps (images, tags, charts, settings,
// layouts: its file store).
QMap<QString, QByteArray> serverFiles()
{
    QMap<QString, QByteArray> out = ktest::filesUnder(runFolder() + QStringLiteral("/server/files"));
    for (QByteArray& bytes : out)
        bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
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

QByteArray storedFile(const QString& name)
{
    QFile file(runFolder() + QStringLiteral("/server/files/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList xmlEntries(const QByteArray& text)
{
    QStringList out;
    QStringList path;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            path << xml.name().toString();
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                out << path.join(QLatin1Char('/')) + QLatin1Char('@') + attribute.name().toString() + QLatin1Char('=')
                           + attribute.value().toString();
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                out << path.join(QLatin1Char('/')) + QLatin1Char('=') + xml.text().toString();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        out << QStringLiteral("unreadable: ") + xml.errorString();
    out.sort();
    return out;
}

QStringList without(QStringList a, const QStringList& b)
{
    for (const QString& entry : b)
        a.removeOne(entry);
    return a;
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

QQuickItem* findItem(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted)
{
    if (!from)
        return nullptr;
    if (wanted(from))
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, wanted))
            return found;
    return nullptr;
}

QQuickItem* overlayItemOf(viewdeck::CWidget* widget, const QSize& pictureSize)
{
    return findItem(widget->rootObject(), [&](QQuickItem* item) {
        return item->objectName() == QLatin1String("overlayItem") && item->isVisible()
               && qRound(item->width()) == pictureSize.width() && qRound(item->height()) == pictureSize.height();
    });
}

void CViewPointer::click(const QPointF& at, Qt::MouseButton button)
{
    const QPointF from = m_at;
    for (int i = 1; i <= 6; ++i)
        send(QEvent::MouseMove, from + (at - from) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void CViewPointer::drag(const QPointF& from, const QPointF& to, Qt::MouseButton button)
{
    // A hand's pace: the scene sees each step before the next.
    const auto step = [this](QEvent::Type type, const QPointF& at, Qt::MouseButton pressed, Qt::MouseButtons held) {
        send(type, at, pressed, held);
        QTest::qWait(20);
    };
    const QPointF start = m_at;
    for (int i = 1; i <= 6; ++i)
        step(QEvent::MouseMove, start + (from - start) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    step(QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= 8; ++i)
        step(QEvent::MouseMove, from + (to - from) * (i / 8.0), Qt::NoButton, button);
    step(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void CViewPointer::send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, QPointF(m_target->mapToGlobal(QPoint())) + at, button, buttons, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(m_target, &event);
    m_at = at;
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
void answerOk(CModalDriver& driver, const QString& objectName, const std::function<void(QWidget*)>& fill)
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

// Clicks the tool button of that tool tip in the window's tool bars.
bool CClinicDay::clickTool(const QString& toolTip)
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

bool CClinicDay::stopServer()
{
    if (m_server.isRunning()) {
        m_server.stop();
    } else {
        // The stand-in the run script started.
        QFile info(runFolder() + QStringLiteral("/server/imagingserver.json"));
        if (!info.open(QIODevice::ReadOnly))
            return false;
        const qint64 pid = QJsonDocument::fromJson(info.readAll()).object().value(QStringLiteral("pid")).toInt();
        if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
            return false;
    }
    return QTest::qWaitFor([this] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_server.port()));
        return !probe.waitForConnected(1000);
    }, 20000);
}

bool CClinicDay::startServer(const QStringList& extraArguments)
{
    const QStringList arguments = QStringList {QStringLiteral("--port"), QString::number(m_server.port()),
                                               QStringLiteral("--request-log"), requestLog()}
                                  + extraArguments;
    return m_server.start(runFolder() + QStringLiteral("/server"), arguments);
}

// Main menu, then Settings; `work` runs on the open dialog.
bool CClinicDay::inSettingsDialog(const std::function<void(QDialog*)>& work)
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


void CClinicDay::initTestCase()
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
void CClinicDay::cleanupTestCase()
{
    m_tabs.reset();
    m_window.reset();
    m_modals.reset();
}

CMenuChooser::CMenuChooser(const QString& text)
{
    connect(&m_timer, &QTimer::timeout, this, [this, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || m_chosen)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                m_chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            }
    });
    m_timer.start(20);
}

QWidget* CClinicDay::analysisTabOn(const QString& chartNo, const QString& recordset)
{
    if (!m_tabs->choosePatient(chartNo))
        return nullptr;
    m_tabs->shownOnTab(QStringLiteral("Analysis"));
    if (!m_tabs->pick(QStringLiteral("Analysis"), QStringLiteral("cmbControlRecordset"), recordset))
        return nullptr;
    m_tabs->settled(QStringLiteral("Analysis"));
    return m_tabs->page(QStringLiteral("Analysis"));
}

QList<ScenarioClass>& scenarioClasses()
{
    static QList<ScenarioClass> classes;
    return classes;
}

} // namespace clinicday
