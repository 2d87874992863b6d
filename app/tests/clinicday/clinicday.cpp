// What the scenarios of the clinic's day share.

#include "clinicday.h"
#include "cstringcipherhandle.h"
#include "ctagbridge.h"
#include "view/cview2d.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QGroupBox>
#include <QQuickItem>
#include <QRadioButton>
#include <QScrollBar>
#include <QTcpSocket>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <QAbstractButton>
#include <QtTest>
#include "view/cview2d.h"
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

void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

QWidget* activeModal(const char* objectName)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(objectName) ? modal : nullptr;
}

viewdeck::CView2D* shownView(QWidget* inside)
{
    for (viewdeck::CWidget* host : inside->findChildren<viewdeck::CWidget*>())
        if (host->isVisible())
            if (auto* view = qobject_cast<viewdeck::CView2D*>(host->selectedView()))
                return view;
    return nullptr;
}

QList<QQuickItem*> sceneItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> out;
    QList<QQuickItem*> pending {root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name)
            out << item;
        pending += item->childItems();
    }
    return out;
}

void clickCheckBox(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(row);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

QStringList checkRowsOf(QTreeWidget* tree, const QStringList& dates, const std::function<void()>& settle)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const bool wanted = std::any_of(dates.cbegin(), dates.cend(), [&](const QString& date) { return row->text(0).contains(date); });
        if ((row->checkState(0) == Qt::Checked) != wanted) {
            clickCheckBox(tree, row);
            settle();
        }
        for (int c = 0; c < row->childCount(); ++c)
            if (row->child(c)->checkState(0) == Qt::Checked) {
                clickCheckBox(tree, row->child(c));
                settle();
            }
    }
    QStringList checked;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked << tree->topLevelItem(i)->text(0);
    return checked;
}

void CViewPointer::click(const QPointF& at, Qt::MouseButton button)
{
    const QPointF from = m_at;
    for (int i = 1; i <= 6; ++i)
        send(QEvent::MouseMove, from + (at - from) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void CViewPointer::drag(const QPointF& from, const QPointF& to, Qt::MouseButton button, int steps)
{
    const QPointF start = m_at;
    for (int i = 1; i <= 6; ++i)
        send(QEvent::MouseMove, start + (from - start) * (i / 6.0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, button, button);
    for (int i = 1; i <= steps; ++i) {
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, button);
        QTest::qWait(20);
    }
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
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

namespace {

QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className()).section(QStringLiteral("::"), -1);
}

bool busy(QWidget* widget)
{
    const QCursor* cursor = QApplication::overrideCursor();
    return (cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor))
        || widget->cursor().shape() == Qt::WaitCursor || !widget->windowHandle() || !widget->windowHandle()->isExposed();
}

} // namespace

QJsonObject schedulesStored(QString* error)
{
    static const char* const script = R"(import json, sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
print(json.dumps({str(i): json.loads(d) for i, d in db.execute("SELECT id, data FROM schedules")})))";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                      runFolder() + QStringLiteral("/server/store.sqlite3")});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("cannot read the appointments: ") + QString::fromUtf8(python.readAllStandardError());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString scheduleTitle(QWidget* item)
{
    auto* title = item ? item->findChild<QLabel*>(QStringLiteral("lblScheduleTitle")) : nullptr;
    return title ? title->text() : QString();
}

QWidget* findScheduleItem(apptest::CTabDriver& tabs, const std::function<bool(QWidget* item)>& wanted,
                          int weeksAhead, int weeksBack)
{
    const QString tab = QStringLiteral("Practice");
    if (!tabs.openTab(tab))
        return nullptr;
    QWidget* practice = tabs.page(tab);
    tabs.settled(tab);
    const auto shown = [&]() -> QWidget* {
        for (QWidget* item : scheduleItems(practice))
            if (wanted(item))
                return item;
        return nullptr;
    };
    const auto page = [&](const char* button, int weeks) -> QWidget* {
        auto* arrow = practice->findChild<QPushButton*>(QLatin1String(button));
        for (int step = 0; arrow && step < weeks; ++step) {
            QTest::mouseClick(arrow, Qt::LeftButton);
            tabs.settled(tab);
            if (QWidget* item = shown())
                return item;
        }
        return nullptr;
    };
    const auto today = [&] {
        if (auto* button = practice->findChild<QPushButton*>(QStringLiteral("btnCalendarToday"))) {
            QTest::mouseClick(button, Qt::LeftButton);
            tabs.settled(tab);
        }
    };
    today();
    if (QWidget* item = shown())
        return item;
    if (QWidget* item = page("btnCalendarNext", weeksAhead))
        return item;
    if (weeksBack <= 0)
        return nullptr;
    today();
    return page("btnCalendarBefore", weeksBack);
}

QString editScheduleItem(CModalDriver& modals, QWidget* window, QWidget* item,
                         const std::function<QString(QWidget* dialog)>& fill, bool accept)
{
    QString failed;
    bool handled = false;
    modals.expect([&](QWidget* dialog) {
        if (dialog->objectName() != QLatin1String("CPracticeScheduleDialog"))
            return false;
        handled = true;
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        failed = fill(dialog);
        if (!failed.isEmpty() || !buttons || !accept)
            qobject_cast<QDialog*>(dialog)->reject();
        else
            buttons->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(item->width() / 2, item->height() / 2));
    if (!QTest::qWaitFor([&] { return clickToolIn(window, QStringLiteral("Edit Schedule")); }, 5000))
        return QStringLiteral("Edit Schedule stays disabled: the appointment was not selected");
    if (!QTest::qWaitFor([&] { return handled && !QApplication::activeModalWidget(); }, 20000))
        return QStringLiteral("the schedule dialog did not open or close");
    return failed;
}

bool clickToolIn(QWidget* scope, const QString& toolTip)
{
    // A button that shows first: a window may hold a bar of that tip on each of its tabs.
    QWidget* found = nullptr;
    for (QToolBar* bar : scope->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->toolTip() == toolTip && action->isEnabled() && action->isVisible())
                if (QWidget* button = bar->widgetForAction(action))
                    if (!found || (button->isVisible() && !found->isVisible()))
                        found = button;
    if (found)
        QTest::mouseClick(found, Qt::LeftButton);
    return found;
}

QString withDialog(const QString& dialogClass, const std::function<void()>& open,
                   const std::function<void(QDialog*)>& work)
{
    // A dialog opened inside another: that one stays the modal window after.
    const QPointer<QWidget> outer = QApplication::activeModalWidget();
    bool taken = false;
    QPointer<QDialog> shown;
    QPointer<QDialog> candidate;
    QElapsedTimer since;
    QElapsedTimer waiting;
    waiting.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (taken)
            return;
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || modal == outer)
            return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->reject();
            return;
        }
        if (waiting.hasExpired(30000)) {
            modal->reject();
            return;
        }
        if (!modal->isVisible() || (className(modal) != dialogClass && modal->objectName() != dialogClass))
            return;
        if (modal != candidate || busy(modal)) {
            candidate = modal;
            since.start();
            return;
        }
        if (!since.hasExpired(1500))
            return;
        taken = true;
        shown = modal;
        if (work)
            work(modal);
        if (shown && shown->isVisible())
            shown->reject();
    });
    poll.start(50);
    open();
    const bool closed = QTest::qWaitFor([&] {
        const bool back = QApplication::activeModalWidget() == outer;
        return back && (taken ? !shown || !shown->isVisible() : waiting.hasExpired(30000));
    }, 120000);
    if (!taken)
        return QStringLiteral("%1 did not open").arg(dialogClass);
    return closed ? QString() : QStringLiteral("%1 did not close").arg(dialogClass);
}

void clickLater(QWidget* widget, const QPoint& at)
{
    QTimer::singleShot(0, widget, [widget, at] {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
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
    return clickToolIn(m_window.get(), toolTip);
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

namespace {

// What a log-in sends under /oauth/: the web agent fetches the log-in form
// and posts the account, the program exchanges the code for its token.
const QStringList kLogInRequests {
    QStringLiteral("GET /oauth/auth"),
    QStringLiteral("POST /oauth/auth"),
    QStringLiteral("POST /oauth/token"),
};
const QString kEventRequest = QStringLiteral("POST /api/v1/analytics/eventsr2");
const QString kLogInEvent = QStringLiteral("LOGIN");
const QString kViewedRequest = QStringLiteral("PUT /api/v1/x9ds/patientsbychartnoforrecentlyviewed");

} // namespace

QStringList storingRequests(int from, const QStringList& patientsOpened)
{
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        const QString method = entry.value(QStringLiteral("method")).toString();
        const QString path = entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0);
        const QString request = method + QLatin1Char(' ') + path;
        const QJsonObject body = entry.value(QStringLiteral("body")).toObject();
        if (path.startsWith(QLatin1String("/oauth/"))) {
            if (!kLogInRequests.contains(request))
                out << request;
            continue;
        }
        if (request == kEventRequest) {
            const QString type = body.value(QStringLiteral("eventType")).toString();
            if (type != kLogInEvent)
                out << request + QLatin1Char(' ') + type;
            continue;
        }
        if (request == kViewedRequest) {
            const QString chartNo = body.value(QStringLiteral("strChartNo")).toString();
            if (!patientsOpened.contains(chartNo))
                out << request + QLatin1Char(' ') + chartNo;
            continue;
        }
        const QString named = entry.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
        if (ktest::isStoringRequest(entry))
            out << request + (named.isEmpty() ? QString() : QLatin1Char(' ') + named);
    }
    return out;
}

namespace {

// Files the oracles compare as text; tags besides are text once deciphered.
bool isTextFile(const QString& path, bool tags = false)
{
    static const QStringList texts {QStringLiteral("xml"), QStringLiteral("lay"), QStringLiteral("tpl"),
                                    QStringLiteral("json"), QStringLiteral("ini"), QStringLiteral("txt")};
    static const QStringList tagKinds {QStringLiteral("tag"), QStringLiteral("kavrtag")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    return texts.contains(suffix) || (tags && tagKinds.contains(suffix));
}

} // namespace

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
        // A tag the server was given in plain XML (the demo's).
        if (bytes.trimmed().startsWith('<'))
            return bytes;
    }
    if (isTextFile(path))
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
        // Lines of blanks only are the writer's layout, not content.
        if (!out.isEmpty() && out.last().size() == 1)
            out.removeLast();
    }
    return out;
}

QStringList storeChanges(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    for (const QString& key : differingFiles(before, after)) {
        if (!before.contains(key)) {
            out << key + QStringLiteral(" added");
            // A new file's lines are changes too.
            if (!key.startsWith(QLatin1String("db/")) && isTextFile(key, true))
                for (const QString& line : textLines(after.value(key)))
                    if (!line.trimmed().isEmpty())
                        out << key + QStringLiteral(" +") + line.trimmed();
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
