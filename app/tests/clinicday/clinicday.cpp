// What the scenarios of the clinic's day share.

#include "clinicday.h"
#include "cstringcipherhandle.h"
#include "ctagbridge.h"
#include "view/cview2d.h"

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
#include <QRegularExpression>
#include <QTimeEdit>
#include <QGroupBox>
#include <QQuickItem>
#include <QRadioButton>
#include <QScrollBar>
#include <QTcpSocket>
#include <QStackedWidget>
#include <QToolBar>
#include <QAbstractButton>
#include <QtTest>
#include "widget/cwidget.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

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

void CViewPointer::drag(const QPointF& from, const QPointF& to)
{
    const QPointF start = m_at;
    for (int i = 1; i <= 6; ++i)
        send(QEvent::MouseMove, start + (from - start) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 12; ++i)
        send(QEvent::MouseMove, from + (to - from) * (i / 12.0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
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

CSteps::CSteps()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_busy || m_steps.isEmpty())
            return;
        if (m_failed || m_since.elapsed() > 30000) {
            m_failed = true;
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            if (!QApplication::activeModalWidget())
                m_timer.stop();
            return;
        }
        m_busy = true;
        const bool done = m_steps.first().second();
        m_busy = false;
        if (done) {
            m_steps.removeFirst();
            m_since.restart();
        }
    });
    m_since.start();
    m_timer.start(50);
}

CSteps& CSteps::then(const QString& what, std::function<bool()> step)
{
    m_steps.append({what, std::move(step)});
    return *this;
}

void clickLater(QWidget* widget, const QPoint& at)
{
    QTimer::singleShot(0, widget, [widget, at] {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    });
}

QWidget* activeModal(const char* objectName)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(objectName) ? modal : nullptr;
}

void doubleClickItem(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

bool tagCalibration(const QString& file, bool* calibrated, double* spacing)
{
    CTagbridge tag;
    if (tag.readTag(runFolder() + QStringLiteral("/server/files/") + file) != 0)
        return false;
    *calibrated = tag.isCalibrated();
    *spacing = tag.getPixelSpacing().first;
    return true;
}

double labelMillimetres(const viewdeck::SOverlayInfo& length)
{
    static const QRegularExpression millimetres(QStringLiteral("^(-?[0-9]+\\.[0-9]+)\\s*mm$"));
    const QRegularExpressionMatch value = millimetres.match(length.texts.value(0));
    return value.hasMatch() ? value.captured(1).toDouble() : -1;
}

QVector<viewdeck::SOverlayInfo> lengthsOn(viewdeck::CView2D* view, const QString& picture)
{
    QVector<viewdeck::SOverlayInfo> out;
    for (const viewdeck::SOverlayInfo& overlay : view ? view->getOverlays(picture) : QVector<viewdeck::SOverlayInfo>())
        if (overlay.type == viewdeck::OverlaySingleLength && overlay.points.size() == 2)
            out << overlay;
    return out;
}

QPointF pictureOnScreen(viewdeck::CWidget* widget, viewdeck::CView2D* view, const QString& picture, const QPointF& pixel)
{
    QQuickItem* item = view ? overlayItemOf(widget, view->imageSize(picture)) : nullptr;
    return item ? item->mapToScene(pixel) : QPointF(-1, -1);
}

QAbstractButton* toolButton(QWidget* in, const QString& toolTip)
{
    for (QToolBar* bar : in->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (bar->isVisible() && action->toolTip() == toolTip && action->isEnabled() && action->isVisible())
                if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action)))
                    return button;
    return nullptr;
}

bool CClinicDay::openVisit(const QString& tab, const QString& chartNo, const QString& visit)
{
    if (!m_tabs->choosePatient(chartNo))
        return false;
    m_tabs->shownOnTab(tab);
    for (QComboBox* box : m_tabs->page(tab)->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
        for (int i = 0; box->isVisible() && i < box->count(); ++i)
            if (box->itemText(i).startsWith(visit)) {
                if (i != box->currentIndex() && !apptest::chooseInPopup(box, i))
                    return false;
                m_tabs->settled(tab);
                return viewWidgetOf(tab) != nullptr;
            }
    return false;
}

viewdeck::CWidget* CClinicDay::viewWidgetOf(const QString& tab) const
{
    QWidget* page = m_tabs->page(tab);
    return page ? page->findChild<viewdeck::CWidget*>() : nullptr;
}

viewdeck::CView2D* CClinicDay::viewShowing(const QString& picture, const QString& tab) const
{
    viewdeck::CWidget* widget = viewWidgetOf(tab);
    for (viewdeck::CView* view : widget ? widget->views() : QList<viewdeck::CView*>())
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
            if (view2D->getImages().contains(picture))
                return view2D;
    return nullptr;
}

bool CClinicDay::doubleClickThumbnail(const QString& picture)
{
    for (QListWidget* list : m_tabs->page(QStringLiteral("Viewer"))->findChildren<QListWidget*>())
        for (int i = 0; list->isVisible() && i < list->count(); ++i)
            if (list->item(i)->data(Qt::ToolTipRole).toString().contains(picture)
                || list->item(i)->data(Qt::UserRole + 1).toString() == picture || list->item(i)->text().contains(picture)) {
                doubleClickItem(list, list->item(i));
                return true;
            }
    return false;
}

QList<ScenarioClass>& scenarioClasses()
{
    static QList<ScenarioClass> classes;
    return classes;
}

} // namespace clinicday

namespace clinicday {

// Requests that only read, though sent as POST (a query body), and the
// records of what the user did: log-in events and the patient opened, which
// the recently-viewed list keeps.
const QStringList kReadingPosts {
    QStringLiteral("/api/v1/settings/securitycodes"),
    QStringLiteral("/api/v1/x9ds/imagesbychartno"),
    QStringLiteral("/api/v1/fs/multifilesinone"),
    QStringLiteral("/api/v1/x9ds/patientsforconditionp2"),
    QStringLiteral("/api/v1/x9ds/patientsbynumlistforrecentlyviewed"),
    QStringLiteral("/api/v1/x9ds/patientsbynumlistforrecentlyscheduled"),
    QStringLiteral("/api/v1/x9ds/patientsbyrecentlyadded"),
    QStringLiteral("/api/v1/consultds/contentsbycategoryid"),
};
const QStringList kUserRecords {
    QStringLiteral("POST /api/v1/analytics/eventsr2"),
    QStringLiteral("PUT /api/v1/x9ds/patientsbychartnoforrecentlyviewed"),
};

QStringList storingRequests(int from)
{
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        const QString method = entry.value(QStringLiteral("method")).toString();
        const QString path = entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0);
        const QString request = method + QLatin1Char(' ') + path;
        if (path.startsWith(QLatin1String("/oauth/")) || kUserRecords.contains(request))
            continue;
        const bool stores = ktest::isStoringRequest(entry)
            || (method == QLatin1String("POST") && !kReadingPosts.contains(path));
        const QString named = entry.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
        if (stores)
            out << request + (named.isEmpty() ? QString() : QLatin1Char(' ') + named);
    }
    return out;
}

QByteArray comparableFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tag") || suffix == QLatin1String("kavrtag")) {
        quint64 key = 0;
        kalvora::CStringCipherHandle handle;
        QString plain;
        if (CTagbridge::clinicKey(&key) && handle.setKey(key) == kalvora::CStringCipherHandle::eSuccess
            && handle.decipherText(QString::fromLatin1(bytes), plain) == kalvora::CStringCipherHandle::eSuccess)
            return plain.toUtf8();
        // A tag kept in plain text is compared as text.
        if (bytes.startsWith("<?xml") || bytes.startsWith("<KalvoraTag"))
            return bytes;
    }
    static const QStringList texts {QStringLiteral("xml"), QStringLiteral("lay"), QStringLiteral("tpl"),
                                    QStringLiteral("json"), QStringLiteral("ini"), QStringLiteral("txt")};
    if (texts.contains(suffix))
        return bytes;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QMap<QString, QByteArray> storeSnapshot(QString* error)
{
    QMap<QString, QByteArray> out;
    static const char* dump = R"py(
import json, sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
skip = {"tokens", "sessions", "auth_codes", "events", "clients", "users"}
out = {}
for (table,) in db.execute("SELECT name FROM sqlite_master WHERE type='table'"):
    if table in skip or table.startswith("sqlite_"):
        continue
    keys = [c[1] for c in sorted(db.execute("PRAGMA table_info(%s)" % table), key=lambda c: c[5]) if c[5] > 0]
    cur = db.execute("SELECT * FROM %s" % table)
    names = [d[0] for d in cur.description]
    keys = keys or names[:1]
    for row in sorted(cur.fetchall(), key=repr):
        record = {}
        for n, v in zip(names, row):
            if table == "patients" and n == "viewed":
                continue
            # A JSON object held in a column: its fields one by one.
            parsed = None
            if isinstance(v, str) and v.startswith("{"):
                try:
                    parsed = json.loads(v)
                except ValueError:
                    pass
            if isinstance(parsed, dict):
                for k, w in parsed.items():
                    record[n + "." + k] = w
            else:
                record[n] = v
        key = "db/%s/%s" % (table, "/".join(str(v) for n, v in zip(names, row) if n in keys))
        while key in out:
            key += "+"
        out[key] = json.dumps(record, sort_keys=True)
print(json.dumps(out))
)py";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(dump), runFolder() + QStringLiteral("/server/store.sqlite3")});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QStringLiteral("cannot read the server's database: ") + QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    const QJsonObject rows = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        out.insert(it.key(), it.value().toString().toUtf8());
    const QDir files(runFolder() + QStringLiteral("/server/files"));
    QDirIterator it(files.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QStringLiteral("files/") + files.relativeFilePath(path), comparableFile(path));
    }
    // The run script writes the log-in client and the web agent's file anew at
    // every start, and registers the client and the user with the server again.
    static const QStringList madeByTheRun {QStringLiteral("KalvoraAuthClient.ini"), QStringLiteral("DoviDadaConfig.ini")};
    const QDir settings(runFolder() + QStringLiteral("/program/setting"));
    for (const QFileInfo& info : settings.entryInfoList(QDir::Files))
        if (!madeByTheRun.contains(info.fileName()))
            out.insert(QStringLiteral("setting/") + info.fileName(), comparableFile(info.filePath()));
    return out;
}

namespace {

// Lines of a text, an XML element or comment a line where the writer put several on one.
QStringList textLines(const QByteArray& text)
{
    QString spread = QString::fromUtf8(text);
    spread.replace(QRegularExpression(QStringLiteral(">\\s*<")), QStringLiteral(">\n<"));
    return spread.split(QLatin1Char('\n'));
}

} // namespace

QStringList lineChanges(const QByteArray& before, const QByteArray& after)
{
    const QStringList a = textLines(before);
    const QStringList b = textLines(after);
    // The longest common subsequence, by a table of its lengths from the ends.
    const int n = a.size();
    const int m = b.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            common[i][j] = a.at(i) == b.at(j) ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    QStringList out;
    int i = 0;
    int j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a.at(i) == b.at(j)) {
            ++i;
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            out << QLatin1Char('+') + b.at(j++).trimmed();
        } else {
            out << QLatin1Char('-') + a.at(i++).trimmed();
        }
    }
    return out;
}

QStringList storeChanges(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    for (const QString& key : differingFiles(before, after)) {
        if (!before.contains(key)) {
            out << key + QStringLiteral(" added");
        } else if (!after.contains(key)) {
            out << key + QStringLiteral(" removed");
        } else if (key.startsWith(QLatin1String("db/"))) {
            // A row: the fields that differ.
            const QJsonObject was = QJsonDocument::fromJson(before.value(key)).object();
            const QJsonObject is = QJsonDocument::fromJson(after.value(key)).object();
            const auto text = [](const QJsonValue& value) {
                return value.isUndefined() ? QStringLiteral("(none)")
                                           : QString::fromUtf8(QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
            };
            QStringList fields = is.keys() + was.keys();
            fields.removeDuplicates();
            fields.sort();
            for (const QString& field : qAsConst(fields))
                if (was.value(field) != is.value(field))
                    out << QStringLiteral("%1 %2: %3 -> %4").arg(key, field, text(was.value(field)), text(is.value(field)));
        } else {
            const QStringList lines = lineChanges(before.value(key), after.value(key));
            for (const QString& line : lines)
                out << key + QLatin1Char(' ') + line;
        }
    }
    return out;
}

} // namespace clinicday
