// Scenario: two workstations of one clinic on K0001's first cephalogram. The
// second workstation is a driver of its own (runscenario.py --beside): its
// own run folder, program folder and settings, on this run's imaging server
// stand-in. It draws a length and leaves the tab while this workstation's
// analysis tab (or viewer) stays open on the same image. Judged by the tag
// the server's file store holds and by the lengths each view shows.

#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "daystore.h"
#include "dayverdict.h"
#include "fulldisk.h"
#include "appfolders.h"
#include "programfolders.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QLineF>
#include <QProcess>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <csignal>
#include <unistd.h>

using namespace clinicday;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kTagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
const QString kVisit = QStringLiteral("Initial : 2024-02-01 (Class I/VA)");
// K0001's stored treatment chart and the text box the workstations add to.
const QString kChartFile = QStringLiteral("CHT/K0001_TreatmentChart_20240201.xml");
const QString kPlanText = QStringLiteral("Treatment plan:");
const QString kTypedAfterKeeping = QStringLiteral(" (typed after keeping the other's)");
// The history chart's text box the workstations type into.
const QString kHistoryField = QStringLiteral("conditions");
// K0002's traced cephalogram, whose tracing both workstations edit: the
// landmark both drag, and by how much each.
const QString kTracedVisit = QStringLiteral("Initial : 2024-03-05");
const QString kTracedCeph = QStringLiteral("20240305_0001.dcm");
const QString kTracedTag = QStringLiteral("OTG/20240305_0001_rs20240305_1.kavrtag");
const QString kDragged = QStringLiteral("S");
const QPointF kOtherDrag(14, -9);
const QPointF kOwnDrag(-12, 10);
// The other workstation's annotations there, in the picture's pixels, clear
// of the tracing (480 x 480, the face's marks between about 140 and 360).
const QRectF kOtherRectangle(QPointF(20, 20), QPointF(100, 80));
const QLineF kOtherLine(30, 420, 130, 450);
const QPointF kOtherMemoAt(400, 40);
const QString kOtherMemo = QStringLiteral("Seen on the other workstation");
// The layout designed on a full disk.
const QString kFullDiskLayout = QStringLiteral("Full disk 2x2");

// Lengths in the cephalogram's pixels, apart from each other: the other
// workstation's on the left, this one's on the right.
const QVector<QLineF>& otherLengths()
{
    static const QVector<QLineF> lines {{60, 60, 160, 80}, {60, 120, 160, 140}, {60, 180, 160, 200}};
    return lines;
}
const QVector<QLineF>& ownLengths()
{
    static const QVector<QLineF> lines {{300, 60, 420, 80}, {300, 120, 420, 140}, {300, 180, 420, 200}};
    return lines;
}

QString text(QVector<QLineF> lines)
{
    std::sort(lines.begin(), lines.end(), [](const QLineF& a, const QLineF& b) {
        return qMakePair(a.y1(), a.x1()) < qMakePair(b.y1(), b.x1());
    });
    QStringList out;
    for (const QLineF& line : qAsConst(lines))
        out << QStringLiteral("%1,%2-%3,%4")
                   .arg(qRound(line.x1()))
                   .arg(qRound(line.y1()))
                   .arg(qRound(line.x2()))
                   .arg(qRound(line.y2()));
    return out.join(QLatin1Char(' '));
}


QString storedLengths() { return text(tagLengths(storedFile(kTagFile))); }

// An element no reader of this program knows, as another installation may
// write it into the stored tag where today's readers pass it over.
const QByteArray kPlanted = "<Vendor Kind=\"x\"><Note>other installation</Note></Vendor>";

// Plants kPlanted into the stored tag's windowing, on a line of its own.
bool plantUnknownElement()
{
    const QByteArray stored = storedFile(kTagFile);
    const int at = stored.indexOf("</Windowing>");
    if (at < 0)
        return false;
    QFile file(runFolder() + QStringLiteral("/server/files/") + kTagFile);
    const QByteArray planted = stored.left(at) + "\t" + kPlanted + "\n\t" + stored.mid(at);
    return file.open(QIODevice::WriteOnly) && file.write(planted) == planted.size();
}

// The first line of `before` that `after` lacks in its order (empty: every
// line kept byte for byte, whatever was added between them).
QString lineNotKept(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> lines = after.split('\n');
    int next = 0;
    for (const QByteArray& line : before.split('\n')) {
        while (next < lines.size() && lines.at(next) != line)
            ++next;
        if (next == lines.size())
            return QString::fromUtf8(line);
        ++next;
    }
    return QString();
}

// Clicks the button of that text of the next message box; keeps its text.
std::function<bool(QWidget*)> answer(const QString& button, QStringList* asked)
{
    return [button, asked](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        for (QAbstractButton* one : box->buttonBox()->buttons())
            if (one->text() == button && one->isVisible()) {
                *asked << box->textLabel()->text();
                QTimer::singleShot(0, one, [one] { QTest::mouseClick(one, Qt::LeftButton); });
                return true;
            }
        *asked << QStringLiteral("(no %1 in: %2)").arg(button, box->textLabel()->text());
        return false;
    };
}

// The field the chart scenarios type into on a chart page: the treatment
// plan's text box, or the history chart's line box (kHistoryField, the
// only one its questionnaire has).
struct SChartField
{
    QPointer<QGraphicsTextItem> plan {};
    QPointer<QGraphicsProxyWidget> proxy {};
    QPointer<QLineEdit> line {};
    bool shown() const { return plan || (proxy && line); }
    QString text() const { return plan ? plan->toPlainText() : line ? line->text() : QString(); }
};

// The field on the page the view shows of a chart of that kind.
SChartField chartField(QGraphicsView* view, int kind)
{
    SChartField field;
    if (kind == 0) {
        field.plan = textBoxStarting(view, kPlanText);
        return field;
    }
    for (QGraphicsItem* item : view && view->scene() ? view->scene()->items() : QList<QGraphicsItem*>())
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item))
            if (auto* line = qobject_cast<QLineEdit*>(proxy->widget()); line && proxy->isVisible()) {
                field.proxy = proxy;
                field.line = line;
            }
    return field;
}

// The field's text typed on at its end as the user does: a click into the
// line box and End, or typeAtTheEnd for the plan. False when it does not show it.
bool typeAtTheEndOf(QGraphicsView* view, const SChartField& field, const QString& text)
{
    if (field.plan)
        return typeAtTheEnd(view, field.plan, text);
    if (!field.shown())
        return false;
    const QString before = field.line->text();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      inView(view, field.proxy, field.proxy->boundingRect().center()));
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClicks(view, text);
    return field.line && field.line->text() == before + text;
}

} // namespace

class TestDayWorkstations : public CClinicDay
{
    Q_OBJECT

    // The tab this workstation works on, and the patient, visit and picture there.
    QString m_tab = QStringLiteral("Analysis");
    QString m_patient = QStringLiteral("K0001");
    QString m_visit = kVisit;
    QString m_picture = kCeph;
    // The chart kind the chart scenarios type into (0 treatment, 1 history);
    // the other workstation's phase gets it in KALVORA_DAY_CHART.
    int m_chartKind = qEnvironmentVariableIntValue("KALVORA_DAY_CHART");
    viewdeck::CWidget* m_widget = nullptr;
    QWidget* m_page = nullptr;

    viewdeck::CView2D* cephView() const
    {
        return m_widget ? qobject_cast<viewdeck::CView2D*>(m_widget->selectedView()) : nullptr;
    }
    QString shownLengths() const
    {
        QVector<QLineF> lines;
        for (const viewdeck::SOverlayInfo& length : lengthsOn(cephView(), m_picture))
            lines << QLineF(length.points.at(0).toPointF(), length.points.at(1).toPointF());
        return text(lines);
    }

    void openTheCephalogram()
    {
        if (m_tab == QLatin1String("Analysis")) {
            QVERIFY(openVisit(m_tab, m_patient, m_visit));
            m_page = m_tabs->page(m_tab);
            m_tabs->settled(m_tab);
            QVERIFY(m_page);
            m_widget = m_page->findChild<viewdeck::CWidget*>();
            QVERIFY(m_widget);
        } else {
            QVERIFY(openVisit(m_tab, m_patient, m_visit));
            m_page = m_tabs->page(m_tab);
            m_widget = viewWidgetOf(m_tab);
            selectTheCephalogram();
        }
        QVERIFY(cephView() && cephView()->getImages().contains(m_picture));
    }

    // The viewer's view of the cephalogram selected by a click on it.
    void selectTheCephalogram()
    {
        viewdeck::CView2D* view = viewShowing(m_picture, m_tab);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(m_widget, view, m_picture, QPointF(20, 20)).x() >= 0, 20000);
        m_tabs->settled(m_tab);
        CViewPointer(m_widget).click(pictureOnScreen(m_widget, view, m_picture, QPointF(20, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(m_widget->selectedView() == view, 5000);
    }

    // A length drawn with the tool bar's Length tool.
    void drawLength(const QLineF& line)
    {
        QAbstractButton* tool = toolButton(m_page, QStringLiteral("Length"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        CViewPointer pointer(m_widget);
        for (const QPointF& point : {line.p1(), line.p2()}) {
            QTest::qWait(600);
            pointer.click(pictureOnScreen(m_widget, cephView(), m_picture, point));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(shownLengths().contains(text({line})), qPrintable(shownLengths()), 10000);
    }

    void reenterTheTab()
    {
        QVERIFY(m_tabs->openTab(m_tab));
        m_tabs->settled(m_tab);
        if (m_tab != QLatin1String("Analysis"))
            selectTheCephalogram();
    }

    // Another workstation's phase, run while this program runs, in the
    // workstation folder of that name; its verdict.
    void otherWorkstation(int length, const QString& phase = QStringLiteral("otherWorkstationDrawsLength"),
                          const QString& workstation = QStringLiteral("workstation-b"))
    {
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KALVORA_DAY_LENGTH"), QString::number(length));
        env.insert(QStringLiteral("KALVORA_DAY_CHART"), QString::number(m_chartKind));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString source = qEnvironmentVariable("KALVORA_SOURCE_DIR");
        // A workstation beside another one is of the clinic whose server that one uses.
        const QString clinic = qEnvironmentVariable("KALVORA_RUN_SERVER_OF", runFolder());
        other.start(QStringLiteral("/usr/bin/python3"),
                    {source + QStringLiteral("/app/tests/clinicday/runscenario.py"), QStringLiteral("--beside"),
                     clinic, source, qEnvironmentVariable("KALVORA_DAY_BUILD"), phase, workstation});
        QVERIFY(other.waitForStarted(30000));
        // This program goes on meanwhile, as a workstation left open does.
        QTRY_VERIFY_WITH_TIMEOUT(other.state() == QProcess::NotRunning, 900000);
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0,
                 "the other workstation's phase failed");
    }

    // A length drawn on the cephalogram and the tab left while the server
    // cannot take the tag: what the message told, answered OK.
    QStringList drawnAndLeftUnsaved()
    {
        drawLength(ownLengths().at(0));
        if (QTest::currentTestFailed())
            return {QStringLiteral("(not drawn)")};
        QStringList told;
        m_modals->expect(answer(QStringLiteral("OK"), &told));
        if (!m_tabs->openTab(QStringLiteral("Patient")))
            return {QStringLiteral("(no patient tab)")};
        if (!QTest::qWaitFor([this] { return !m_modals->pending(); }, 120000))
            told << QStringLiteral("(nothing told)");
        return told;
    }

    // What the server notice of the main window says.
    QString serverNotice() const
    {
        for (QWidget* notice : m_window->findChildren<QWidget*>(QStringLiteral("CKalvoraServerCheckDlg")))
            if (auto* label = notice->findChild<QLabel*>(QStringLiteral("lblMsg")))
                return label->text();
        return QString();
    }

    // K0001's (or chartNo's) chart window by Manage Patient Chart on the patient tab (K0001
    // searched for first, unless `search` is false: it is the patient shown);
    // `work` runs on it once its treatment chart shows the plan's text box,
    // then it is closed. Says what could not be done.
    QString inChartWindow(const std::function<QString(QDialog*, QGraphicsView*, QGraphicsTextItem*)>& work,
                          bool search = true, const QString& chartNo = QStringLiteral("K0001"))
    {
        if (search && !m_tabs->choosePatient(chartNo))
            return chartNo + QStringLiteral(" not found");
        if (!m_tabs->openTab(QStringLiteral("Patient")))
            return QStringLiteral("no patient tab");
        m_tabs->settled(QStringLiteral("Patient"));
        const QString result = inChartWindowOf(m_tabs->page(QStringLiteral("Patient")), [&](QDialog* window) {
            QGraphicsTextItem* box = nullptr;
            if (!QTest::qWaitFor([&] { return (box = textBoxStarting(chartView(window, 0), kPlanText)); }, 30000))
                return QStringLiteral("no text box starting \"%1\"").arg(kPlanText);
            return work(window, chartView(window, 0), box);
        });
        m_tabs->settled(QStringLiteral("Patient"));
        return result;
    }

    // inChartWindow on the chart of m_chartKind, its tab chosen by a click;
    // `work` runs once the chart's field shows.
    QString inChartOfKind(const std::function<QString(QDialog*, QGraphicsView*, const SChartField&)>& work)
    {
        return inChartWindow([&](QDialog* window, QGraphicsView* view, QGraphicsTextItem*) {
            if (m_chartKind != 0) {
                auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabPatientChart"));
                if (!tabs)
                    return QStringLiteral("no chart tabs");
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  tabs->tabBar()->tabRect(m_chartKind).center());
                if (tabs->currentIndex() != m_chartKind)
                    return QStringLiteral("the HISTORY tab did not open");
                view = chartView(window, m_chartKind);
            }
            SChartField field;
            if (!QTest::qWaitFor([&] { return (field = chartField(view, m_chartKind)).shown(); }, 30000))
                return QStringLiteral("no field to type into on the chart");
            return work(window, view, field);
        });
    }

    // The stored chart of m_chartKind: K0001's treatment chart, or the
    // history chart a workstation of this clinic saved for it (none yet: empty).
    QString chartFile() const
    {
        if (m_chartKind == 0)
            return kChartFile;
        for (const QString& name : storedCharts(QStringLiteral("K0001")))
            if (name.endsWith(QLatin1String(".xml")) && storedFile(name).contains("<HistoryChart"))
                return name;
        return QString();
    }

    // The field's text as the stored chart holds it: the plan's paragraph,
    // or the history chart's line box's content.
    QString storedField() const
    {
        const QByteArray chart = storedFile(chartFile());
        if (m_chartKind == 0) {
            const int at = chart.indexOf(kPlanText.toUtf8());
            return at < 0 ? QString() : QString::fromUtf8(chart.mid(at, chart.indexOf('<', at) - at));
        }
        QXmlStreamReader reader(chart);
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("TextBox")
                && reader.attributes().value(QStringLiteral("Name")) == kHistoryField)
                return reader.attributes().value(QStringLiteral("Content")).toString();
        return QString();
    }

    // Requests of the whole request log whose line holds all of `parts`.
    static int loggedRequests(const QStringList& parts)
    {
        int found = 0;
        for (const QJsonObject& request : requestsSince(0)) {
            const QString line = QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
            if (std::all_of(parts.cbegin(), parts.cend(), [&line](const QString& part) { return line.contains(part); }))
                ++found;
        }
        return found;
    }

    // The shared settings the server's file store holds.
    static kalvora::CSharingSettingData storedSharing()
    {
        kalvora::CSettingData read(nullptr);
        const QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("KalvoraSharingSetting.xml")));
        const QByteArray bytes = storedFile(QStringLiteral("SET/KalvoraSharingSetting.xml"));
        if (!folder.isValid() || bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return read.refSharingSettingData();
        file.close();
        kalvora::readSettingDocument(file.fileName(), &read);
        return read.refSharingSettingData();
    }

    // Main menu, Settings; `work` changes the dialog and says what it could
    // not do; then OK, the messages it brings answered OK and kept in
    // `told` (Cancel when `work` failed). Says what failed.
    QString settingsChanged(const std::function<QString(QDialog*)>& work, QStringList* told)
    {
        QString failed = QStringLiteral("the settings dialog did not open");
        const bool closed = inSettingsDialog([&](QDialog* dialog) {
            failed = work(dialog);
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!buttons) {
                failed = QStringLiteral("no OK in the settings dialog");
                dialog->reject();
                return;
            }
            if (!failed.isEmpty()) {
                buttons->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            // Clicked once this handler returned, so that the driver answers what OK brings.
            m_modals->expect(answer(QStringLiteral("OK"), told));
            QAbstractButton* ok = buttons->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
        });
        if (!closed && failed.isEmpty())
            failed = QStringLiteral("the settings dialog did not close");
        return failed;
    }

    // The chart window after "Keep the Other Chart": more typed into the
    // field and saved stores it with no question, and every other line of the
    // stored chart stays the other's, byte for byte (the dates the save
    // stamps aside); typed again, closing asks, and "No" leaves the store as it was.
    QString editedAfterKeepingTheOther(QDialog* window, QGraphicsView* view, const SChartField& field)
    {
        const QString file = chartFile();
        const QByteArray theirs = storedFile(file);
        if (!typeAtTheEndOf(view, field, kTypedAfterKeeping))
            return QStringLiteral("the field shows \"%1\" after typing").arg(field.text());
        {
            CMessageBoxWatcher saving;
            if (!clickToolIn(window, QStringLiteral("Save Chart")))
                return QStringLiteral("no Save Chart button");
            if (!QTest::qWaitFor([&] { return storedFile(file) != theirs; }, 30000))
                return QStringLiteral("Save after keeping the other's chart stored nothing; told: ")
                       + saving.texts.join(QLatin1Char('|'));
            if (!saving.texts.isEmpty())
                return QStringLiteral("asked at Save: ") + saving.texts.join(QLatin1Char('|'));
        }
        const QByteArray typedLine = m_chartKind == 0 ? kPlanText.toUtf8() : "Name=\"" + kHistoryField.toUtf8() + '"';
        const QList<QByteArray> before = theirs.split('\n');
        const QByteArray saved = storedFile(file);
        const QList<QByteArray> after = saved.split('\n');
        if (before.size() != after.size())
            return QStringLiteral("the stored chart has %1 lines, the other's %2").arg(after.size()).arg(before.size());
        for (int i = 0; i < after.size(); ++i)
            if (after.at(i) != before.at(i) && !after.at(i).contains(typedLine) && !after.at(i).contains("Date"))
                return QStringLiteral("changed: %1").arg(QString::fromUtf8(after.at(i)));
        const SChartField again = chartField(view, m_chartKind);
        if (!typeAtTheEndOf(view, again, QStringLiteral(" (never saved)")))
            return QStringLiteral("could not type after the save");
        QStringList asked;
        m_modals->expect(answer(QStringLiteral("No"), &asked));
        window->close();
        if (!QTest::qWaitFor([&] { return !m_modals->pending(); }, 20000) || asked.size() != 1
            || !asked.first().contains(QLatin1String("Do you want to save changes?")))
            return QStringLiteral("closed without asking: ") + asked.join(QLatin1Char('|'));
        if (window->isVisible())
            return QStringLiteral("the window stayed open after No");
        return storedFile(file) == saved ? QString() : QStringLiteral("No stored the chart");
    }

    // A folder of the program's data folder.
    static QString dataFolder(const QString& name)
    {
        return kalvora::CCommonstore::getInstance().getAppDataLocation() + QLatin1Char('/') + name;
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the program logged in this run folder, every phase's.
    static QString programLog() { return QString::fromUtf8(fileBytes(runFolder() + QStringLiteral("/program/log/Logsink.log"))); }
    // The server holds requests of METHOD PREFIX before it carries them out
    // while the returned file exists (the send stays under way); empty when
    // the server did not start so.
    QString serverHolding(const QString& method, const QString& prefix)
    {
        const QString hold = runFolder() + QStringLiteral("/hold-") + QString(prefix).replace(QLatin1Char('/'), QLatin1Char('-'));
        QFile file(hold);
        if (!file.open(QIODevice::WriteOnly) || !stopServer()
            || !startServer({QStringLiteral("--hold-request"), method, prefix, hold}))
            return QString();
        return hold;
    }
    // The notice that work could not be kept (a window that does not stop
    // the program: the send goes on beside it); empty while none shows.
    QString notKeptNotice() const
    {
        for (auto* box : m_window->findChildren<CUIFXMessageDialog*>(QStringLiteral("dlgOutboxNotKept")))
            if (box->isVisible())
                return box->textLabel()->text();
        return QString();
    }

    // Once the user was told that the work could not be kept, its upload
    // held at the server and no other box shown (the send still under way),
    // the program is killed as a power cut ends it; the hold and the server
    // end with the run script's clean-up, so the upload is never carried
    // out. Else the phase fails with what was shown.
    void killedOnceToldWhileSending(const char* phase, const QStringList& upload, const std::function<bool()>& send)
    {
        CMessageBoxWatcher boxes;
        QString seen = QStringLiteral("(nothing told while the upload was held)");
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&] {
            const QString notice = notKeptNotice();
            if (boxes.texts.isEmpty() && (notice.isEmpty() || loggedRequests(upload) == 0))
                return;
            watch.stop();
            seen = (QStringList(notice) + boxes.texts).join(QLatin1Char('|'));
            if (boxes.texts.isEmpty() && notice.contains(QLatin1String("could not be kept on this computer first"))) {
                clinicday::reportVerdict(phase, 0);
                ::kill(::getpid(), SIGKILL);
            }
        });
        watch.start(50);
        QVERIFY(send());
        // Never ended but by the kill above: the wait only bounds it.
        static_cast<void>(QTest::qWaitFor([&] { return !watch.isActive(); }, 120000));
        QFAIL(qPrintable(QStringLiteral("not told as the keep failed while the upload was held: ") + seen));
    }

private slots:
    // The other workstation: Settings, Local, Patient's Display Limit 20, OK:
    // stored with no question, only the restart notice.
    void otherWorkstationSetsTheDisplayLimit()
    {
        QStringList told;
        const QString failed = settingsChanged(
            [](QDialog* dialog) {
                return chooseSharedValue(dialog, QStringLiteral("wdgSettingTabPatient"),
                                         QStringLiteral("cmbSetPatientDisplayLimit"), QStringLiteral("20"));
            },
            &told);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(told, QStringList {QStringLiteral("Please restart Kalvora to apply the changes.")});
        QCOMPARE(storedSharing().getEnvironment()->getNumberList(), 20);
    }

    // Two workstations with the settings open, each choosing Local. The
    // other one sets the display limit 15 -> 20 and stores first; this one's
    // race Asian -> African, stored after, asks nothing, and the server
    // keeps both changes.
    void settingsOpenOnTwoWorkstations()
    {
        const kalvora::CSharingSettingData before = storedSharing();
        QCOMPARE(before.getEnvironment()->getRace(), QStringLiteral("Asian"));
        QCOMPARE(before.getEnvironment()->getNumberList(), 15);
        QStringList told;
        const QString failed = settingsChanged(
            [this](QDialog* dialog) {
                const QString chosen = chooseSharedValue(dialog, QStringLiteral("wdgSettingTabEnvironment"),
                                                         QStringLiteral("cmbSetEnvironRace"), QStringLiteral("African"));
                if (!chosen.isEmpty())
                    return chosen;
                otherWorkstation(0, QStringLiteral("otherWorkstationSetsTheDisplayLimit"));
                return QTest::currentTestFailed() ? QStringLiteral("the other workstation's phase failed") : QString();
            },
            &told);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(told, QStringList {QStringLiteral("Please restart Kalvora to apply the changes.")});
        const kalvora::CSharingSettingData after = storedSharing();
        QCOMPARE(after.getEnvironment()->getRace(), QStringLiteral("African"));
        QCOMPARE(after.getEnvironment()->getNumberList(), 20);
    }

private:
    // The stand-in started again with its answers to the first `lost`
    // requests of METHOD PREFIX dropped after it carried them out.
    bool serverLosingAnswers(const QString& method, const QString& prefix, int lost)
    {
        QStringList drops;
        for (int nth = 1; nth <= lost; ++nth)
            drops << QStringLiteral("--drop-reply") << method << prefix << QString::number(nth);
        return stopServer() && startServer(drops);
    }

    // Uploads the server got twice in a row, the same in all they carried
    // (as Qt's own re-send of a request whose answer was lost sends them).
    static QStringList repeatedUploads()
    {
        QStringList repeated;
        QJsonObject previous;
        for (QJsonObject request : requestsSince(0)) {
            if (request.value(QStringLiteral("method")).toString() != QLatin1String("POST")
                || !request.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/api/v1/fs/")))
                continue;
            request.remove(QStringLiteral("at"));
            request.remove(QStringLiteral("inFlight"));
            if (request == previous)
                repeated << requestText(request);
            previous = request;
        }
        return repeated;
    }

    // The chart files of a patient the server's store holds, and its chart list's entries.
    static QStringList storedCharts(const QString& chartNo)
    {
        QStringList found;
        for (const QString& name : serverFiles().keys())
            if (name.contains(QStringLiteral("CHT/CHART_") + chartNo))
                found << name.section(QLatin1String("files/"), -1);
        return found;
    }
    static int listedCharts(const QString& chartNo)
    {
        QString error;
        int rows = 0;
        const QMap<QString, QByteArray> store = storeSnapshot(&error);
        for (auto it = store.cbegin(); it != store.cend(); ++it)
            if (it.key().startsWith(QLatin1String("db/patient_charts/")) && it.value().contains(chartNo.toUtf8()))
                ++rows;
        return rows;
    }

    static QStringList outboxMarks()
    {
        QStringList marks;
        QDirIterator it(kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/Outbox"),
                        {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            marks << it.next();
        return marks;
    }

    // A new chart of K0002 (which has none) saved, changed and saved again
    // while the server loses its answers to the first `lost` uploads it
    // stored (the new chart's, then the replacing one's): the server holds
    // the chart once, as saved last, in one list entry; nobody is asked
    // about another workstation, and no upload goes twice.
    void newChartSavedWithAnswersLost(int lost)
    {
        QVERIFY(serverLosingAnswers(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/files"), lost));
        QCOMPARE(storedCharts(QStringLiteral("K0002")), QStringList());
        const QString first = QStringLiteral(" (saved while its answer was lost)");
        const QString second = QStringLiteral(" (and saved again)");
        CMessageBoxWatcher told;
        const QString failed = inChartWindow([&](QDialog* window, QGraphicsView* view, QGraphicsTextItem*) {
            for (const QString& added : {first, second}) {
                QGraphicsTextItem* plan = nullptr;
                if (!QTest::qWaitFor([&] { return (plan = textBoxStarting(view, kPlanText)); }, 20000))
                    return QStringLiteral("no plan to type into");
                if (!typeAtTheEnd(view, plan, added))
                    return QStringLiteral("the plan shows \"%1\" after typing").arg(plan->toPlainText());
                if (!clickToolIn(window, QStringLiteral("Save Chart")))
                    return QStringLiteral("no Save Chart button");
            }
            return QString();
        }, true, QStringLiteral("K0002"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // What waits goes once the window is closed.
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 120000);
        const QStringList charts = storedCharts(QStringLiteral("K0002"));
        QCOMPARE(charts.size(), 1);
        QVERIFY2(storedFile(charts.first()).contains((first + second).toUtf8()), qPrintable(charts.first()));
        QCOMPARE(listedCharts(QStringLiteral("K0002")), 1);
        for (const QString& message : qAsConst(told.texts))
            QVERIFY2(!message.contains(QLatin1String("another workstation")), qPrintable(message));
        QCOMPARE(repeatedUploads(), QStringList());
    }

    // Two lengths drawn on K0001's cephalogram, each saved by leaving the
    // tab, while the server loses its answers to the first `lost` tag uploads
    // it stored: the server's tag holds both, nobody is asked about another
    // workstation, and no upload goes twice.
    void tagSavedWithAnswersLost(int lost)
    {
        QVERIFY(serverLosingAnswers(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/files"), lost));
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), QString());
        CMessageBoxWatcher told;
        for (int i = 0; i < 2; ++i) {
            if (i > 0)
                reenterTheTab();
            drawLength(ownLengths().at(i));
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 120000);
        QCOMPARE(storedLengths(), text({ownLengths().at(0), ownLengths().at(1)}));
        for (const QString& message : qAsConst(told.texts))
            QVERIFY2(!message.contains(QLatin1String("another workstation")), qPrintable(message));
        QCOMPARE(repeatedUploads(), QStringList());
    }

private slots:
    void newChartSavedOneAnswerLost() { newChartSavedWithAnswersLost(1); }
    void newChartSavedTwoAnswersLost() { newChartSavedWithAnswersLost(2); }
    void tagSavedOneAnswerLost() { tagSavedWithAnswersLost(1); }
    void tagSavedTwoAnswersLost() { tagSavedWithAnswersLost(2); }

    // A new chart of K0002 saved on a slow server, and the program killed
    // once the server has the whole upload (before its answer): the chart
    // is kept on this computer, not lost with the program's temporary folder.
    void chartSendKilled()
    {
        const QString failed = inChartWindow([&](QDialog* window, QGraphicsView* view, QGraphicsTextItem* plan) {
            if (!stopServer() || !startServer({QStringLiteral("--reply-delay"), QStringLiteral("6")}))
                return QStringLiteral("the slow server did not start");
            if (!typeAtTheEnd(view, plan, QStringLiteral(" (saved as the program was killed)")))
                return QStringLiteral("the plan shows \"%1\" after typing").arg(plan->toPlainText());
            // Killed as a crash or a power cut ends it, once the upload arrived.
            QTimer* watch = new QTimer(window); // the window owns it; the kill ends both
            connect(watch, &QTimer::timeout, watch, [] {
                if (loggedRequests({QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2")}) > 0) {
                    clinicday::reportVerdict("chartSendKilled", 0);
                    ::kill(::getpid(), SIGKILL);
                }
            });
            watch->start(50);
            if (!clickToolIn(window, QStringLiteral("Save Chart")))
                return QStringLiteral("no Save Chart button");
            return QStringLiteral("the save ended before the program was killed");
        }, true, QStringLiteral("K0002"));
        QFAIL(qPrintable(failed));
    }

    // Started again with the server up: the chart goes out at start-up and
    // the server holds it once.
    void chartSentOnceAfterRestart()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(storedCharts(QStringLiteral("K0002")).size() == 1,
                                  qPrintable(storedCharts(QStringLiteral("K0002")).join(QLatin1Char(' '))), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 60000);
        const QStringList charts = storedCharts(QStringLiteral("K0002"));
        QCOMPARE(charts.size(), 1);
        QVERIFY(storedFile(charts.first()).contains("(saved as the program was killed)"));
        QCOMPARE(listedCharts(QStringLiteral("K0002")), 1);
    }

    // The program's data folder's outbox on a full disk; the analysis tab's
    // length drawn on K0001's cephalogram, and the tab left while the server
    // holds the tag's upload: the local tag is written, its mark cannot be,
    // and the user is told so at once, the send still under way. Then the
    // program is killed.
    void tagOnAFullDiskKilled()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!serverHolding(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/files")).isEmpty());
        ktest::CFullDisk disk(dataFolder(QStringLiteral("Outbox")));
        if (!disk.mounted())
            QSKIP("no rights to mount a small file system");
        QVERIFY(disk.filled());
        drawLength(ownLengths().at(0));
        if (QTest::currentTestFailed())
            return;
        const QString tag = QFileInfo(kTagFile).fileName();
        killedOnceToldWhileSending("tagOnAFullDiskKilled", {QStringLiteral("POST"), QStringLiteral("/api/v1/fs/files"), tag},
                                   [this] { return m_tabs->openTab(QStringLiteral("Patient")); });
    }

    // Space freed (before the program starts) and the program started
    // again: the edit whose mark was never kept is found as unsent work and
    // sent once at start-up; the server's tag is the local one byte for
    // byte, and the tab shows the length, not replaced by an older copy.
    void tagOnAFullDiskSentAfterRestart()
    {
        const QString tag = QFileInfo(kTagFile).fileName();
        QTRY_VERIFY2_WITH_TIMEOUT(storedLengths().contains(text({ownLengths().at(0)})), qPrintable(storedLengths()), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 60000);
        QVERIFY(programLog().contains(QLatin1String("Unsent work waiting")));
        QCOMPARE(storedFile(kTagFile), fileBytes(kalvora::getImagesFolder() + QLatin1Char('/') + tag));
        // The killed program's upload, held and never carried out, and this one's.
        QTest::qWait(2000);
        QCOMPARE(loggedRequests({QStringLiteral("POST"), QStringLiteral("/api/v1/fs/files"), tag}), 2);
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(shownLengths().contains(text({ownLengths().at(0)})), qPrintable(shownLengths()), 20000);
        QCOMPARE(storedFile(kTagFile), fileBytes(kalvora::getImagesFolder() + QLatin1Char('/') + tag));
    }

    // A new chart of K0002 saved with the outbox on a full disk while the
    // server holds its upload: the user is told at once that it could not
    // be kept; then the program is killed.
    void chartOnAFullDiskKilled()
    {
        QVERIFY(!serverHolding(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2")).isEmpty());
        std::unique_ptr<ktest::CFullDisk> disk;
        std::unique_ptr<CMessageBoxWatcher> closing;
        const QString failed = inChartWindow([&](QDialog* window, QGraphicsView* view, QGraphicsTextItem* plan) {
            if (!typeAtTheEnd(view, plan, QStringLiteral(" (saved on a full disk)")))
                return QStringLiteral("the plan shows \"%1\" after typing").arg(plan->toPlainText());
            disk = std::make_unique<ktest::CFullDisk>(dataFolder(QStringLiteral("Outbox")));
            if (!disk->filled())
                return QStringLiteral("no full disk over the outbox");
            killedOnceToldWhileSending("chartOnAFullDiskKilled",
                                       {QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2")},
                                       [window] { return clickToolIn(window, QStringLiteral("Save Chart")); });
            // Not killed: the window's questions on closing are answered.
            closing = std::make_unique<CMessageBoxWatcher>();
            return QStringLiteral("not killed");
        }, true, QStringLiteral("K0002"));
        QFAIL(qPrintable(failed));
    }

    // Space freed and the program started again: the chart kept beside its
    // local copy goes out as unsent work and the server holds it once.
    void chartOnAFullDiskSentAfterRestart()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(storedCharts(QStringLiteral("K0002")).size() == 1,
                                  qPrintable(storedCharts(QStringLiteral("K0002")).join(QLatin1Char(' '))), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 60000);
        const QStringList charts = storedCharts(QStringLiteral("K0002"));
        QCOMPARE(charts.size(), 1);
        const QByteArray stored = storedFile(charts.first());
        QVERIFY(stored.contains("(saved on a full disk)"));
        QCOMPARE(listedCharts(QStringLiteral("K0002")), 1);
        // Sent as the outbox sends unsent work, with nothing saved again.
        QVERIFY(programLog().contains(QLatin1String("Unsent chart sent again: ")));
        QTest::qWait(2000);
        QCOMPARE(loggedRequests({QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2")}), 2);
    }

    // A new layout designed on the viewer and saved with the outbox on a
    // full disk while the server holds its upload: the user is told at once
    // that it could not be kept; then the program is killed.
    void layoutOnAFullDiskKilled()
    {
        QVERIFY(openViewerOnFirstVisit());
        QVERIFY(!serverHolding(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles")).isEmpty());
        ktest::CFullDisk disk(dataFolder(QStringLiteral("Outbox")));
        if (!disk.mounted())
            QSKIP("no rights to mount a small file system");
        QVERIFY(disk.filled());
        killedOnceToldWhileSending("layoutOnAFullDiskKilled",
                                   {QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"), kFullDiskLayout + QStringLiteral(".lay")},
                                   [this] {
                                       return designLayout(kFullDiskLayout, {{"rdoLayoutModalityPhoto", "Photo_Lateral", {0, 0}},
                                                                             {"rdoLayoutModalityXray", "Cephalo_Lateral", {1, 0}},
                                                                             {"rdoLayoutModalityXray", "Cephalo_PA", {0, 1}},
                                                                             {"rdoLayoutModalityPhoto", "Photo_PA", {1, 1}}})
                                           .isEmpty();
                                   });
    }

    // Space freed and the program started again: the layout goes out as
    // unsent work and the server holds it once, byte for byte as kept here.
    void layoutOnAFullDiskSentAfterRestart()
    {
        const QString name = kFullDiskLayout + QStringLiteral(".lay");
        const QString stored = runFolder() + QStringLiteral("/server/files/LMO/") + name;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(stored), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 60000);
        QCOMPARE(fileBytes(stored), fileBytes(kalvora::getCustomLayoutFolder() + QLatin1Char('/') + name));
        QTest::qWait(2000);
        QCOMPARE(loggedRequests({QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfiles"), name}), 2);
    }

    // Settings, Local, race African, OK with the outbox on a full disk while
    // the server holds the shared settings' upload: the user is told at once
    // that the change could not be kept in the outbox; then the program is
    // killed. The server's copy as it was is kept in the run folder.
    void settingOnAFullDiskKilled()
    {
        const QByteArray before = storedFile(QStringLiteral("SET/KalvoraSharingSetting.xml"));
        QVERIFY(!before.isEmpty());
        QVERIFY(!before.contains("African"));
        QFile kept(runFolder() + QStringLiteral("/sharing-before.xml"));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write(before) == before.size());
        kept.close();
        QVERIFY(!serverHolding(QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfilesforupdate")).isEmpty());
        ktest::CFullDisk disk(dataFolder(QStringLiteral("Outbox")));
        if (!disk.mounted())
            QSKIP("no rights to mount a small file system");
        QVERIFY(disk.filled());
        killedOnceToldWhileSending("settingOnAFullDiskKilled",
                                   {QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfilesforupdate"),
                                    QStringLiteral("KalvoraSharingSetting.xml")},
                                   [this] {
                                       QStringList told;
                                       return settingsChanged(
                                                  [](QDialog* dialog) {
                                                      return chooseSharedValue(dialog, QStringLiteral("wdgSettingTabEnvironment"),
                                                                               QStringLiteral("cmbSetEnvironRace"),
                                                                               QStringLiteral("African"));
                                                  },
                                                  &told)
                                           .isEmpty();
                                   });
    }

    // Space freed and the program started again: the kept change goes out
    // as unsent work onto the server's copy, once; the server's file is its
    // former one with the race line alone changed, byte for byte.
    void settingOnAFullDiskSentAfterRestart()
    {
        QTRY_VERIFY_WITH_TIMEOUT(storedSharing().getEnvironment()->getRace() == QLatin1String("African"), 60000);
        QTRY_VERIFY2_WITH_TIMEOUT(outboxMarks().isEmpty(), qPrintable(outboxMarks().join(QLatin1Char(' '))), 60000);
        const QString setting = kalvora::getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml");
        QVERIFY(!QFileInfo::exists(setting + QStringLiteral(".unsent")));
        QVERIFY(!QFileInfo::exists(setting + QStringLiteral(".base")));
        const QByteArray stored = storedFile(QStringLiteral("SET/KalvoraSharingSetting.xml"));
        QCOMPARE(fileBytes(setting), stored);
        const QList<QByteArray> before = fileBytes(runFolder() + QStringLiteral("/sharing-before.xml")).split('\n');
        const QList<QByteArray> after = stored.split('\n');
        QCOMPARE(after.size(), before.size());
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (after.at(i) != before.at(i))
                changed << QString::fromUtf8(after.at(i));
        QCOMPARE(changed.size(), 1);
        QVERIFY2(changed.first().contains(QLatin1String("African")), qPrintable(changed.first()));
        QVERIFY(programLog().contains(QLatin1String("Unsent work waiting")));
        // The killed program's upload, held and never carried out, and this one's.
        QTest::qWait(2000);
        QCOMPARE(loggedRequests({QStringLiteral("POST"), QStringLiteral("/api/v1/fs/sysfilesforupdate"),
                                 QStringLiteral("KalvoraSharingSetting.xml")}),
                 2);
    }

    // The chart templates' folder on a full disk: Manage Patient Chart of
    // K0002 (no chart yet) says the template could not be loaded, shows no
    // chart and leaves nothing under the template's name. Once space
    // returns, the next window makes a new chart from the server's template,
    // without a restart and without a file deleted by hand.
    void chartTemplateOnAFullDisk()
    {
        ktest::CFullDisk disk(dataFolder(QStringLiteral("Layouts")));
        if (!disk.mounted())
            QSKIP("no rights to mount a small file system");
        QVERIFY(disk.filled());
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        CMessageBoxWatcher told;
        const QString refused = inChartWindowOf(m_tabs->page(QStringLiteral("Patient")), [&](QDialog* window) {
            if (!QTest::qWaitFor([&] { return !told.texts.isEmpty(); }, 60000))
                return QStringLiteral("not told that the template could not be loaded");
            QTest::qWait(1000);
            return textBoxStarting(chartView(window, 0), kPlanText) ? QStringLiteral("a chart shows without its template")
                                                                    : QString();
        });
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QVERIFY2(!told.texts.isEmpty() && told.texts.first() == QLatin1String("The chart template could not be loaded."),
                 qPrintable(told.texts.join(QLatin1Char('|'))));
        const QString cached = dataFolder(QStringLiteral("Layouts/TreatmentChart/TreatmentChart.tpl"));
        QVERIFY(!QFileInfo::exists(cached));
        QVERIFY(!programLog().contains(QLatin1String("(File Name : TreatmentChart.tpl)")));
        QVERIFY(disk.free());
        told.texts.clear();
        const QString opened = inChartWindow([](QDialog*, QGraphicsView*, QGraphicsTextItem*) { return QString(); },
                                             false, QStringLiteral("K0002"));
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        QCOMPARE(told.texts, QStringList());
        QByteArray served;
        for (const QString& name : serverFiles().keys())
            if (name.endsWith(QLatin1String("/TreatmentChart.tpl")))
                served = storedFile(name.section(QLatin1String("files/"), -1));
        QVERIFY(!served.isEmpty());
        QCOMPARE(fileBytes(cached), served);
    }

    // The other workstation: K0001's cephalogram shows the server's tag; the
    // length of KALVORA_DAY_LENGTH drawn and the tab left: it is stored with
    // no question, as nobody else wrote meanwhile.
    void otherWorkstationDrawsLength()
    {
        bool known = false;
        const int index = qEnvironmentVariableIntValue("KALVORA_DAY_LENGTH", &known);
        QVERIFY(known && index >= 0 && index < otherLengths().size());
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QVector<QLineF> before = tagLengths(storedFile(kTagFile));
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(before), 10000);
        drawLength(otherLengths().at(index));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(storedLengths(), text(before + QVector<QLineF> {otherLengths().at(index)}));
    }

    // The second of three workstations: its tab open on K0001's cephalogram
    // while a third one stores a length; its own length then goes onto the
    // third one's tag, asking nothing and keeping the third one's.
    void otherWorkstationAddsOntoAThird()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QVector<QLineF> before = tagLengths(storedFile(kTagFile));
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(before), 10000);
        otherWorkstation(0, QStringLiteral("otherWorkstationDrawsLength"), QStringLiteral("workstation-c"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), text(before + QVector<QLineF> {otherLengths().at(0)}));
        const QByteArray third = storedFile(kTagFile);
        drawLength(otherLengths().at(1));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(storedLengths(), text(before + QVector<QLineF> {otherLengths().at(0), otherLengths().at(1)}));
        QCOMPARE(lineNotKept(third, storedFile(kTagFile)), QString());
    }

    // Three workstations on K0001's cephalogram. This one only looks while
    // one stores a length and another, open from before, adds its own onto
    // it. Left and entered again, this one shows the server's tracing; its
    // own length then adds to that one, asking nobody, erasing nothing.
    void lookedAtWhileTwoOthersSave()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QVector<QLineF> before = tagLengths(storedFile(kTagFile));
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(before), 10000);
        otherWorkstation(0, QStringLiteral("otherWorkstationAddsOntoAThird"));
        if (QTest::currentTestFailed())
            return;
        const QVector<QLineF> theirs = before + QVector<QLineF> {otherLengths().at(0), otherLengths().at(1)};
        QCOMPARE(storedLengths(), text(theirs));

        CMessageBoxWatcher looked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(theirs), 10000);
        QCOMPARE(looked.texts, QStringList());

        drawLength(ownLengths().at(0));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(storedLengths(), text(theirs + QVector<QLineF> {ownLengths().at(0)}));
    }

    // Two workstations on K0001's cephalogram: this one makes the picture
    // brighter (a right-button drag) while the other, open as well, draws a
    // length and stores it. Left, this one's tab stores its adjustment onto
    // the other's tag with no question: both are kept, and every other line
    // of the other's tag stays byte for byte.
    void adjustedWhileAnotherWorkstationDraws()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QVector<QLineF> before = tagLengths(storedFile(kTagFile));
        const QByteArray brightnessBefore = adjustmentOf(storedFile(kTagFile), "Brightness");
        const float brightness = cephView()->brightness();
        const QPointF at = pictureOnScreen(m_widget, cephView(), kCeph, QPointF(400, 400));
        CViewPointer(m_widget).drag(at, at + QPointF(80, 0), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(cephView()->brightness() != brightness, 5000);

        otherWorkstation(0);
        if (QTest::currentTestFailed())
            return;
        const QByteArray theirs = storedFile(kTagFile);
        QCOMPARE(storedLengths(), text(before + QVector<QLineF> {otherLengths().at(0)}));

        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(adjustmentOf(storedFile(kTagFile), "Brightness") != adjustmentOf(theirs, "Brightness"), 30000);
        const QByteArray stored = storedFile(kTagFile);
        QCOMPARE(storedLengths(), text(before + QVector<QLineF> {otherLengths().at(0)}));
        QVERIFY2(adjustmentOf(stored, "Brightness") != brightnessBefore, stored.constData());
        // The other's tag but its brightness, line by line.
        QCOMPARE(lineNotKept(withoutLines(theirs, {"<Brightness>"}), withoutLines(stored, {"<Brightness>"})), QString());
    }

    // The tool bar's Length tool off again, as a user ends measuring.
    void lengthToolOff()
    {
        QAbstractButton* tool = toolButton(m_page, QStringLiteral("Length"));
        if (tool && tool->isCheckable() && tool->isChecked())
            QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);
    }

    // The shown length whose first end is at `from` dragged by that end to `to`.
    void dragLengthEnd(const QLineF& line, const QPointF& to)
    {
        lengthToolOff();
        QTest::qWait(600);
        CViewPointer(m_widget).drag(pictureOnScreen(m_widget, cephView(), kCeph, line.p1()),
                                    pictureOnScreen(m_widget, cephView(), kCeph, to), Qt::LeftButton, 8);
        const QString moved = text({QLineF(to, line.p2())});
        QTRY_VERIFY2_WITH_TIMEOUT(shownLengths().contains(moved), qPrintable(shownLengths() + " / " + moved), 10000);
    }

    // The stored tag's annotation of that Id, its lines taken out.
    static QByteArray withoutAnnotation(const QByteArray& tag, const QByteArray& id)
    {
        QList<QByteArray> lines = tag.split('\n');
        const int at = int(std::find_if(lines.begin(), lines.end(),
                                        [&id](const QByteArray& line) { return line.contains("Id=\"" + id + "\""); })
                           - lines.begin());
        int end = at;
        while (end < lines.size() && !lines.at(end).contains("</Length>") && !lines.at(at).trimmed().endsWith("/>"))
            ++end;
        if (at < lines.size())
            lines.erase(lines.begin() + at, lines.begin() + qMin(end + 1, int(lines.size())));
        return lines.join('\n');
    }

    // The Id of the stored length with its first end at `from`; empty when none has one.
    static QByteArray storedLengthId(const QPointF& from)
    {
        QXmlStreamReader reader(storedFile(kTagFile));
        QByteArray id;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == QLatin1String("Length"))
                id = reader.attributes().value(QStringLiteral("Id")).toUtf8();
            else if (reader.name() == QLatin1String("Points")) {
                const QStringList first = reader.readElementText().section(QLatin1Char(' '), 0, 0).split(QLatin1Char(','));
                if (first.size() == 2 && qRound(first.at(0).toDouble()) == qRound(from.x())
                    && qRound(first.at(1).toDouble()) == qRound(from.y()))
                    return id;
            }
        }
        return QByteArray();
    }

    // The other workstation: the length this one stored at ownLengths()[0]
    // dragged by its first end to the left, the tab left: stored with no
    // question, as nobody else wrote since it was read there.
    void otherWorkstationMovesALength()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QLineF line = tagLengths(storedFile(kTagFile)).value(0);
        QVERIFY(!line.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(shownLengths().contains(text({line})), 10000);
        dragLengthEnd(line, line.p1() + QPointF(-40, 0));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
    }

    // Two workstations on K0001's cephalogram and a length this one drew,
    // stored with its own Id. Moved here while the other workstation draws
    // its own: both are kept, the moved one once, with its Id, and every
    // other line of the other's tag byte for byte. Moved here and there
    // again: this one's save asks, saying in words that both changed a
    // length; "Replace with Mine" keeps this one's place, the length still
    // once, the other's own length kept.
    void annotationMovedOnTwoWorkstations()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), QString());
        const QLineF mine = ownLengths().at(0);
        drawLength(mine);
        if (QTest::currentTestFailed())
            return;
        lengthToolOff();
        {
            CMessageBoxWatcher asked;
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
            QCOMPARE(asked.texts, QStringList());
        }
        QCOMPARE(storedLengths(), text({mine}));
        const QByteArray id = storedLengthId(mine.p1());
        QVERIFY2(!id.isEmpty(), storedFile(kTagFile).constData());
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text({mine}), 10000);

        // Moved here while the other draws.
        const QLineF moved(mine.p1() + QPointF(0, 30), mine.p2());
        dragLengthEnd(mine, moved.p1());
        if (QTest::currentTestFailed())
            return;
        otherWorkstation(0);
        if (QTest::currentTestFailed())
            return;
        const QByteArray theirs = storedFile(kTagFile);
        QCOMPARE(storedLengths(), text({mine, otherLengths().at(0)}));
        {
            CMessageBoxWatcher asked;
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
            QCOMPARE(asked.texts, QStringList());
        }
        const QByteArray merged = storedFile(kTagFile);
        QCOMPARE(storedLengths(), text({moved, otherLengths().at(0)}));
        QCOMPARE(storedLengthId(moved.p1()), id);
        QCOMPARE(lineNotKept(withoutAnnotation(theirs, id), merged), QString());

        // Moved here and there: asked, in words; this one's kept.
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text({moved, otherLengths().at(0)}), 10000);
        const QLineF again(moved.p1() + QPointF(0, 30), moved.p2());
        dragLengthEnd(moved, again.p1());
        if (QTest::currentTestFailed())
            return;
        otherWorkstation(0, QStringLiteral("otherWorkstationMovesALength"));
        if (QTest::currentTestFailed())
            return;
        const QLineF there(moved.p1() + QPointF(-40, 0), moved.p2());
        QCOMPARE(storedLengths(), text({there, otherLengths().at(0)}));
        const QByteArray movedThere = storedFile(kTagFile);
        QStringList asked;
        m_modals->expect(answer(QStringLiteral("Replace with Mine"), &asked));
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 60000);
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QLatin1String("the other workstation changed a length; you changed a length")),
                 qPrintable(asked.first()));
        QTRY_COMPARE_WITH_TIMEOUT(storedLengths(), text({again, otherLengths().at(0)}), 30000);
        QCOMPARE(storedLengthId(again.p1()), id);
        QCOMPARE(lineNotKept(withoutAnnotation(movedThere, id), storedFile(kTagFile)), QString());
    }

private:
    // The annotation tool bar's tool of that tip; with the tool bars grouped,
    // the annotation bar chosen from the group's menu first. Null when none shows.
    QAbstractButton* annotationTool(const QString& tip)
    {
        if (QAbstractButton* tool = toolButton(m_page, tip))
            return tool;
        QPushButton* group = nullptr;
        for (auto* button : m_page->findChildren<QPushButton*>(QStringLiteral("BtnSelectToolBar")))
            if (button->isVisible())
                group = button;
        if (!group)
            return nullptr;
        CMenuChooser chooser(QStringLiteral("Annotation"));
        QTest::mouseClick(group, Qt::LeftButton);
        QAbstractButton* tool = nullptr;
        return QTest::qWaitFor([&] { return chooser.chosen() && (tool = toolButton(m_page, tip)); }, 10000) ? tool : nullptr;
    }

    // The overlays of that type the view shows on the picture.
    int shownOverlays(viewdeck::EOverlayType type) const
    {
        int count = 0;
        for (const viewdeck::SOverlayInfo& overlay : cephView() ? cephView()->getOverlays(m_picture)
                                                                : QVector<viewdeck::SOverlayInfo>())
            count += overlay.type == type ? 1 : 0;
        return count;
    }
    QPointF onScreen(const QPointF& pixel) const { return pictureOnScreen(m_widget, cephView(), m_picture, pixel); }

    // Start Tracing answered Edit Tracing, then kDragged dragged by `move`
    // in the edited tracing; where it was and where it went. Says what failed.
    QString draggedInTheTracing(const QPointF& move, QPointF* from, QPointF* to)
    {
        auto* start = m_page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        if (!start || !start->isVisible() || !start->isEnabled())
            return QStringLiteral("no Start Tracing button");
        QStringList asked;
        m_modals->expect(answer(QStringLiteral("Edit Tracing"), &asked));
        QTest::mouseClick(start, Qt::LeftButton);
        auto* list = m_page->findChild<QListWidget*>(QStringLiteral("lstControlLandmark"));
        if (!QTest::qWaitFor([&] { return !m_modals->pending() && list && list->isVisible() && list->currentItem(); }, 20000))
            return QStringLiteral("no edited tracing; asked: ") + asked.join(QLatin1Char('|'));
        m_tabs->settled(m_tab);
        if (!landmarkShown(cephView(), m_picture, kDragged, from))
            return QStringLiteral("no %1 on the picture").arg(kDragged);
        *to = *from + move;
        QTest::qWait(600);
        CViewPointer(m_widget).drag(onScreen(*from), onScreen(*to));
        QPointF now;
        if (!QTest::qWaitFor([&] { return landmarkShown(cephView(), m_picture, kDragged, &now) && QLineF(now, *to).length() <= 0.5; },
                             5000))
            return QStringLiteral("%1 did not follow the drag: at %2,%3").arg(kDragged).arg(now.x()).arg(now.y());
        return QString();
    }

    // End Tracing, its save question answered Yes and, when `then` is given,
    // the question after it answered so; the questions' texts.
    QStringList tracingEnded(const QString& then = QString())
    {
        auto* end = m_page->findChild<QPushButton*>(QStringLiteral("btnControlTracingEnd"));
        auto* start = m_page->findChild<QPushButton*>(QStringLiteral("btnControlTracingStart"));
        if (!end || !start || !end->isVisible() || !end->isEnabled())
            return {QStringLiteral("(no End Tracing button)")};
        QStringList asked;
        m_modals->expect(answer(QStringLiteral("Yes"), &asked));
        if (!then.isEmpty())
            m_modals->expect(answer(then, &asked));
        QTest::mouseClick(end, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return start->isEnabled() && !m_modals->pending(); }, 60000))
            asked << QStringLiteral("(tracing did not end)");
        m_tabs->settled(m_tab);
        return asked;
    }

    // The stored tag's landmark of that name: its line, and its point.
    static QByteArray landmarkLine(const QByteArray& tag, const QString& name)
    {
        for (const QByteArray& line : tag.split('\n'))
            if (line.contains("<Landmark Name=\"" + name.toUtf8() + "\" "))
                return line;
        return QByteArray();
    }
    static QPointF storedLandmark(const QByteArray& tag, const QString& name)
    {
        QXmlStreamReader reader(landmarkLine(tag, name).trimmed());
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement)
                return QPointF(reader.attributes().value(QStringLiteral("X")).toDouble(),
                               reader.attributes().value(QStringLiteral("Y")).toDouble());
        return QPointF(-1, -1);
    }
    // The tag's text without the lines that hold any of `parts`.
    static QByteArray withoutLines(const QByteArray& tag, const QList<QByteArray>& parts)
    {
        QList<QByteArray> lines = tag.split('\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&parts](const QByteArray& line) {
                                       return std::any_of(parts.cbegin(), parts.cend(),
                                                          [&line](const QByteArray& part) { return line.contains(part); });
                                   }),
                    lines.end());
        return lines.join('\n');
    }
    // The text of the tag's display adjustment of that element ("Brightness", "Contrast").
    static QByteArray adjustmentOf(const QByteArray& tag, const QByteArray& element)
    {
        const int at = tag.indexOf('<' + element + '>');
        return at < 0 ? QByteArray() : tag.mid(at, tag.indexOf("</" + element + '>', at) - at);
    }

    // The other workstation's annotations drawn with the tool bar: a
    // rectangle, a line and a text memo, each shown once drawn; then the
    // picture made brighter by a right-button drag.
    void otherAnnotationsDrawn()
    {
        CViewPointer pointer(m_widget);
        const int rectangles = shownOverlays(viewdeck::OverlayRectangle);
        QAbstractButton* tool = annotationTool(QStringLiteral("Rectangle"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);
        pointer.drag(onScreen(kOtherRectangle.topLeft()), onScreen(kOtherRectangle.bottomRight()));
        QTRY_COMPARE_WITH_TIMEOUT(shownOverlays(viewdeck::OverlayRectangle), rectangles + 1, 10000);

        const int lines = shownOverlays(viewdeck::OverlayLine);
        QVERIFY((tool = annotationTool(QStringLiteral("Line"))));
        QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);
        pointer.drag(onScreen(kOtherLine.p1()), onScreen(kOtherLine.p2()));
        QTRY_COMPARE_WITH_TIMEOUT(shownOverlays(viewdeck::OverlayLine), lines + 1, 10000);

        // A memo: placed by a click, typed, ended by a click beside it. The
        // keys go to the window the user works in: the active one.
        QVERIFY(m_window->isActiveWindow() || (m_window->activateWindow(), QTest::qWaitForWindowActive(m_window.get())));
        QVERIFY((tool = annotationTool(QStringLiteral("Memo"))));
        QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);
        pointer.click(onScreen(kOtherMemoAt));
        QTest::qWait(600);
        QTest::keyClicks(m_widget, kOtherMemo);
        pointer.click(onScreen(QPointF(60, 200)));
        const auto memosShown = [this] {
            QStringList texts;
            for (const viewdeck::SOverlayInfo& overlay : cephView()->getOverlays(m_picture))
                if (overlay.type == viewdeck::OverlayMemo)
                    texts << QStringList(overlay.texts.toList()).join(QLatin1Char('/'));
            return texts;
        };
        QTRY_COMPARE_WITH_TIMEOUT(memosShown(), QStringList {kOtherMemo}, 10000);
        if (tool->isChecked())
            QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);

        const float brightness = cephView()->brightness();
        const QPointF at = onScreen(QPointF(440, 300));
        pointer.drag(at, at + QPointF(80, 0), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(cephView()->brightness() != brightness, 5000);
    }

    // Two workstations on K0002's traced cephalogram, this one's view open
    // from before. The other drags S in an edited tracing and stores it,
    // then draws a rectangle, a line and a text memo, makes the picture
    // brighter and stores them. This one then drags S elsewhere and ends the
    // tracing: asked about S alone, answered `choice`. The stored tag keeps
    // everything the other stored, each annotation once and the adjustment,
    // S where the answer puts it, and every other line of the other's tag
    // byte for byte; this one's view shows S as stored.
    void landmarkAnsweredAfterTheOtherAnnotates(const QString& choice)
    {
        m_patient = QStringLiteral("K0002");
        m_visit = kTracedVisit;
        m_picture = kTracedCeph;
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = storedFile(kTracedTag);
        QVERIFY(!landmarkLine(before, kDragged).isEmpty());
        otherWorkstation(0, QStringLiteral("otherWorkstationAnnotatesTheTracing"));
        if (QTest::currentTestFailed())
            return;
        const QByteArray theirs = storedFile(kTracedTag);
        QPointF from;
        QPointF to;
        const QString dragged = draggedInTheTracing(kOwnDrag, &from, &to);
        QVERIFY2(dragged.isEmpty(), qPrintable(dragged));
        // This view is the one from before the other's save.
        QVERIFY(QLineF(from, storedLandmark(before, kDragged)).length() <= 0.5);
        const QStringList asked = tracingEnded(choice);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first(), QStringLiteral("Do you want to save your landmark changes?"));
        QVERIFY2(asked.last().contains(QStringLiteral("the other workstation moved %1; you moved %1").arg(kDragged))
                     && !asked.last().contains(QLatin1String("rectangle")) && !asked.last().contains(QLatin1String("memo")),
                 qPrintable(asked.last()));
        const bool mine = choice == QLatin1String("Replace with Mine");
        const QPointF want = mine ? to : storedLandmark(theirs, kDragged);
        QByteArray stored;
        QTRY_VERIFY2_WITH_TIMEOUT(QLineF(storedLandmark(stored = storedFile(kTracedTag), kDragged), want).length() <= 0.5,
                                  stored.constData(), 30000);
        for (const char* element : {"<Rectangle", "<Lines", "<Memo"})
            QVERIFY2(stored.count(element) == 1, element);
        QCOMPARE(stored.count(kOtherMemo.toUtf8()), 1);
        QCOMPARE(adjustmentOf(stored, "Brightness"), adjustmentOf(theirs, "Brightness"));
        QCOMPARE(lineNotKept(withoutLines(theirs, {landmarkLine(theirs, kDragged)}), stored), QString());
        if (!mine)
            QCOMPARE(stored, theirs);
        QPointF shown;
        QTRY_VERIFY_WITH_TIMEOUT(landmarkShown(cephView(), m_picture, kDragged, &shown) && QLineF(shown, want).length() <= 0.5,
                                 10000);
    }

private slots:
    // The other workstation on K0002's traced cephalogram: S dragged in an
    // edited tracing and stored; then its annotations drawn and the picture
    // made brighter (otherAnnotationsDrawn), and the tab left. Each stored
    // with no question, as nobody else wrote since; every line of the tag
    // as it was stays, but S's and the brightness.
    void otherWorkstationAnnotatesTheTracing()
    {
        m_patient = QStringLiteral("K0002");
        m_visit = kTracedVisit;
        m_picture = kTracedCeph;
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = storedFile(kTracedTag);
        QPointF from;
        QPointF to;
        const QString dragged = draggedInTheTracing(kOtherDrag, &from, &to);
        QVERIFY2(dragged.isEmpty(), qPrintable(dragged));
        QCOMPARE(tracingEnded(), QStringList {QStringLiteral("Do you want to save your landmark changes?")});
        QTRY_VERIFY_WITH_TIMEOUT(QLineF(storedLandmark(storedFile(kTracedTag), kDragged), to).length() <= 0.5, 30000);
        otherAnnotationsDrawn();
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QByteArray stored;
        QTRY_VERIFY_WITH_TIMEOUT((stored = storedFile(kTracedTag)).contains("<Memo"), 30000);
        for (const char* element : {"<Rectangle", "<Lines", "<Memo"})
            QVERIFY2(stored.count(element) == 1, stored.constData());
        QVERIFY2(stored.contains(kOtherMemo.toUtf8()), stored.constData());
        QVERIFY(adjustmentOf(stored, "Brightness") != adjustmentOf(before, "Brightness"));
        QVERIFY(QLineF(storedLandmark(stored, kDragged), to).length() <= 0.5);
        QCOMPARE(lineNotKept(withoutLines(before, {landmarkLine(before, kDragged), "<Brightness>", "<Annotations"}), stored),
                 QString());
    }

    void landmarkReplacedAfterTheOtherAnnotates() { landmarkAnsweredAfterTheOtherAnnotates(QStringLiteral("Replace with Mine")); }
    void landmarkKeptAfterTheOtherAnnotates() { landmarkAnsweredAfterTheOtherAnnotates(QStringLiteral("Keep the Other Tracing")); }

    // The other workstation: K0001's cephalogram made brighter and of
    // another contrast by one right-button drag (across for the brightness,
    // down for the contrast), and the tab left: stored with no question,
    // every other line of the tag as it was.
    void otherWorkstationAdjustsThePicture()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = storedFile(kTagFile);
        const float brightness = cephView()->brightness();
        const float contrast = cephView()->contrast();
        const QPointF at = onScreen(QPointF(400, 300));
        CViewPointer(m_widget).drag(at, at + QPointF(80, 60), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(cephView()->brightness() != brightness && cephView()->contrast() != contrast, 5000);
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QByteArray stored;
        QTRY_VERIFY2_WITH_TIMEOUT(adjustmentOf(stored = storedFile(kTagFile), "Brightness") != adjustmentOf(before, "Brightness")
                                      && adjustmentOf(stored, "Contrast") != adjustmentOf(before, "Contrast"),
                                  stored.constData(), 30000);
        if (!before.isEmpty())
            QCOMPARE(lineNotKept(withoutLines(before, {"<Brightness>", "<Contrast>"}), stored), QString());
    }

    // Two workstations on K0001's cephalogram, this one's view open from
    // before and its picture as read. The other makes the picture brighter
    // and of another contrast and stores it; this one then draws a rectangle
    // and leaves the tab. Stored with no question: the other's brightness and
    // contrast, this one's rectangle once, and every other line of the
    // other's tag byte for byte; this one's view shows the other's adjustment.
    void drawnWhileAnotherWorkstationAdjusts()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shownOverlays(viewdeck::OverlayRectangle), 0);
        const float brightness = cephView()->brightness();
        const float contrast = cephView()->contrast();
        otherWorkstation(0, QStringLiteral("otherWorkstationAdjustsThePicture"));
        if (QTest::currentTestFailed())
            return;
        const QByteArray theirs = storedFile(kTagFile);
        // This view shows the picture as read before.
        QCOMPARE(cephView()->brightness(), brightness);
        QCOMPARE(cephView()->contrast(), contrast);

        QAbstractButton* tool = annotationTool(QStringLiteral("Rectangle"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);
        const QRectF drawn(QPointF(180, 240), QPointF(280, 320));
        CViewPointer(m_widget).drag(onScreen(drawn.topLeft()), onScreen(drawn.bottomRight()));
        QTRY_COMPARE_WITH_TIMEOUT(shownOverlays(viewdeck::OverlayRectangle), 1, 10000);
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QByteArray stored;
        QTRY_VERIFY_WITH_TIMEOUT((stored = storedFile(kTagFile)).contains("<Rectangle"), 30000);
        QVERIFY2(stored.count("<Rectangle") == 1, stored.constData());
        for (const QByteArray& element : {QByteArray("Brightness"), QByteArray("Contrast")})
            QVERIFY2(!adjustmentOf(theirs, element).isEmpty() && adjustmentOf(stored, element) == adjustmentOf(theirs, element),
                     stored.constData());
        // Line for line the other's tag, the annotations' element holding the rectangle.
        QCOMPARE(withoutLines(stored, {"<Annotations", "</Annotations>", "<Rectangle "}), withoutLines(theirs, {"<Annotations"}));
        // The view shows the stored adjustment: the other's.
        const auto storedValue = [&stored](const QByteArray& element) {
            return adjustmentOf(stored, element).mid(element.size() + 2).toFloat();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(cephView()->brightness() - storedValue("Brightness")) < 1e-3f
                                      && qAbs(cephView()->contrast() - storedValue("Contrast")) < 1e-3f,
                                  qPrintable(QStringLiteral("shown %1/%2").arg(cephView()->brightness()).arg(cephView()->contrast())),
                                  10000);
    }

    // A rectangle drawn with the tool bar's Rectangle tool on K0001's
    // cephalogram and the tab left: stored with no question, where it was
    // drawn, and every line of the tag as stored before stays as it was.
    void rectangleDrawnAndStored()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = storedFile(kTagFile);
        const auto rectanglesShown = [this] {
            int count = 0;
            for (const viewdeck::SOverlayInfo& overlay : cephView()->getOverlays(kCeph))
                count += overlay.type == viewdeck::OverlayRectangle ? 1 : 0;
            return count;
        };
        QCOMPARE(rectanglesShown(), 0);
        QAbstractButton* tool = annotationTool(QStringLiteral("Rectangle"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        QTest::qWait(600);
        const QRectF drawn(QPointF(180, 240), QPointF(280, 320));
        CViewPointer(m_widget).drag(pictureOnScreen(m_widget, cephView(), kCeph, drawn.topLeft()),
                                    pictureOnScreen(m_widget, cephView(), kCeph, drawn.bottomRight()));
        QTRY_COMPARE_WITH_TIMEOUT(rectanglesShown(), 1, 10000);
        CMessageBoxWatcher asked;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(asked.texts, QStringList());
        QByteArray stored;
        QTRY_VERIFY_WITH_TIMEOUT((stored = storedFile(kTagFile)).contains("<Rectangle"), 30000);
        QXmlStreamReader reader(stored);
        QRectF box;
        while (!reader.atEnd() && box.isNull())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Rectangle")) {
                const QXmlStreamAttributes at = reader.attributes();
                box = QRectF(at.value(QStringLiteral("Left")).toDouble(), at.value(QStringLiteral("Top")).toDouble(),
                             at.value(QStringLiteral("Width")).toDouble(), at.value(QStringLiteral("Height")).toDouble());
            }
        const QString where = QStringLiteral("%1,%2 %3x%4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height());
        // A drag ends within a few of the picture's pixels of where it was aimed.
        QVERIFY2(qAbs(box.left() - drawn.left()) < 4 && qAbs(box.top() - drawn.top()) < 4
                     && qAbs(box.width() - drawn.width()) < 6 && qAbs(box.height() - drawn.height()) < 6,
                 qPrintable(where));
        if (!before.isEmpty())
            QCOMPARE(lineNotKept(before, stored), QString());
    }

    // The other workstation: K0001's chart of KALVORA_DAY_CHART's kind,
    // KALVORA_DAY_LENGTH's line added to its field and saved with no
    // question, as nobody else wrote meanwhile.
    void otherWorkstationAddsToTheChart()
    {
        const QString added = QStringLiteral(" (added on workstation %1)").arg(qEnvironmentVariable("KALVORA_DAY_LENGTH"));
        const QString failed = inChartOfKind([&](QDialog* window, QGraphicsView* view, const SChartField& field) {
            if (!typeAtTheEndOf(view, field, added))
                return QStringLiteral("the field shows \"%1\" after typing").arg(field.text());
            CMessageBoxWatcher asked;
            if (!clickToolIn(window, QStringLiteral("Save Chart")))
                return QStringLiteral("no Save Chart button");
            QTest::qWait(500);
            return asked.texts.isEmpty() ? QString() : QStringLiteral("asked: ") + asked.texts.join(QLatin1Char('|'));
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(storedField().endsWith(added), qPrintable(storedField()));
    }

    // The chart window's Label button, its label box answered with `text`;
    // says what could not be done.
    QString putLabel(QDialog* window, const QString& text)
    {
        QPushButton* button = nullptr;
        for (QPushButton* one : window->findChildren<QPushButton*>(QStringLiteral("btnControlChartLabel")))
            if (one->isVisible() && one->isEnabled())
                button = one;
        if (!button)
            return QStringLiteral("no Label button");
        bool typed = false;
        m_modals->expect([text, &typed](QWidget* widget) {
            if (widget->objectName() != QLatin1String("CChartLabelBox"))
                return false;
            auto* editor = widget->findChild<QPlainTextEdit*>(QStringLiteral("txtChartAddLabel"));
            auto* buttons = widget->findChild<QDialogButtonBox*>();
            QAbstractButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            if (!editor || !ok)
                return false;
            editor->setPlainText(text);
            QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            typed = true;
            return true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return !m_modals->pending(); }, 20000) || !typed)
            return QStringLiteral("the label box was not answered");
        return QString();
    }

    // Saved by Save Chart: what was asked, or why it was not stored with `part` in it.
    QString savedChartHolding(QDialog* window, const QByteArray& part)
    {
        CMessageBoxWatcher asked;
        if (!clickToolIn(window, QStringLiteral("Save Chart")))
            return QStringLiteral("no Save Chart button");
        if (!QTest::qWaitFor([&part] { return storedFile(kChartFile).contains(part); }, 30000))
            return QStringLiteral("not stored with %1; asked: %2")
                .arg(QString::fromUtf8(part), asked.texts.join(QLatin1Char('|')));
        return asked.texts.isEmpty() ? QString() : QStringLiteral("asked: ") + asked.texts.join(QLatin1Char('|'));
    }

    // The other workstation: a label put on K0001's treatment chart and
    // saved with no question, as nobody else wrote meanwhile.
    void otherWorkstationLabelsTheChart()
    {
        const QString failed = inChartWindow([this](QDialog* window, QGraphicsView*, QGraphicsTextItem*) {
            const QString put = putLabel(window, QStringLiteral("Seen on the other workstation"));
            return put.isEmpty() ? savedChartHolding(window, "Content=\"Seen on the other workstation\"") : put;
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // Two workstations on K0001's treatment chart, each putting a label on
    // it: this one's save, after the other's, asks nothing and keeps both
    // labels, each once; every line of the other's stored chart stays as it
    // was, the modified date aside.
    void chartLabelledOnTwoWorkstations()
    {
        QByteArray theirs;
        const QString failed = inChartWindow([&](QDialog* window, QGraphicsView*, QGraphicsTextItem*) {
            otherWorkstation(0, QStringLiteral("otherWorkstationLabelsTheChart"));
            if (QTest::currentTestFailed())
                return QStringLiteral("the other workstation's phase failed");
            theirs = storedFile(kChartFile);
            const QString put = putLabel(window, QStringLiteral("Seen here"));
            return put.isEmpty() ? savedChartHolding(window, "Content=\"Seen here\"") : put;
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray stored = storedFile(kChartFile);
        QCOMPARE(stored.count("Content=\"Seen on the other workstation\""), 1);
        QCOMPARE(stored.count("Content=\"Seen here\""), 1);
        QList<QByteArray> lines = theirs.split('\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QByteArray& line) { return line.contains("ItemType=\"43\""); }),
                    lines.end());
        QCOMPARE(lineNotKept(lines.join('\n'), stored), QString());
    }

    void chartLeftOpenWhileAnotherWorkstationSaves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("treatment chart") << 0;
        // K0001 has none at first: this workstation saves one from the clinic's template.
        QTest::newRow("history chart") << 1;
    }

    // Two workstations on K0001's chart of the row's kind: while this one
    // has it open, the other adds a line to the same field and saves. This
    // one's save then asks; kept, the window shows the other's chart and the
    // server keeps it, and the window's next edit is saved by Save and asked
    // for at closing. Opened again, the other saves once more, and replaced,
    // the server holds this one's.
    void chartLeftOpenWhileAnotherWorkstationSaves()
    {
        QFETCH(int, kind);
        m_chartKind = kind;
        if (chartFile().isEmpty()) {
            const QString saved = inChartOfKind([this](QDialog* window, QGraphicsView*, const SChartField&) {
                if (!clickToolIn(window, QStringLiteral("Save Chart")))
                    return QStringLiteral("no Save Chart button");
                return QTest::qWaitFor([this] { return !chartFile().isEmpty(); }, 30000) ? QString()
                                                                                          : QStringLiteral("not stored");
            });
            QVERIFY2(saved.isEmpty(), qPrintable(saved));
        }
        QVERIFY2(kind != 0 || !storedField().isEmpty(), "K0001's stored chart has no plan");
        const QString mine = QStringLiteral(" (added here)");
        for (const QString& answerWith : {QStringLiteral("Keep the Other Chart"), QStringLiteral("Replace with Mine")}) {
            QString theirs;
            QString shown;
            const bool keep = answerWith.startsWith(QLatin1String("Keep"));
            const QString failed = inChartOfKind([&](QDialog* window, QGraphicsView* view, const SChartField& field) {
                shown = field.text();
                otherWorkstation(keep ? 1 : 2, QStringLiteral("otherWorkstationAddsToTheChart"));
                if (QTest::currentTestFailed())
                    return QStringLiteral("the other workstation's phase failed");
                theirs = storedField();
                if (!typeAtTheEndOf(view, field, mine))
                    return QStringLiteral("the field shows \"%1\" after typing").arg(field.text());
                QStringList asked;
                m_modals->expect(answer(answerWith, &asked));
                if (!clickToolIn(window, QStringLiteral("Save Chart")))
                    return QStringLiteral("no Save Chart button");
                if (!QTest::qWaitFor([&] { return !m_modals->pending(); }, 60000) || asked.size() != 1
                    || !asked.first().contains(QLatin1String("another workstation")))
                    return QStringLiteral("not asked as expected: ") + asked.join(QLatin1Char('|'));
                if (keep) {
                    SChartField kept;
                    if (!QTest::qWaitFor([&] { return (kept = chartField(view, m_chartKind)).shown()
                                                      && kept.text() == theirs; }, 20000))
                        return QStringLiteral("the window shows \"%1\", not the other's \"%2\"").arg(kept.text(), theirs);
                    return editedAfterKeepingTheOther(window, view, kept);
                }
                return QString();
            });
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            QCOMPARE(storedField(), keep ? theirs + kTypedAfterKeeping : shown + mine);
        }
    }

    // Work saved while the server is away, then the program killed: a
    // length drawn on the analysis tab and a treatment chart started in the
    // chart window (which shows the list and template read before the
    // outage). Each is kept on this computer and the user told so.
    void workKeptThenKilled()
    {
        const QString seen = inChartWindow([](QDialog*, QGraphicsView*, QGraphicsTextItem*) { return QString(); });
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(stopServer());
        QTRY_VERIFY_WITH_TIMEOUT(serverNotice().contains(QLatin1String("does not work")), 60000);
        QStringList told = drawnAndLeftUnsaved();
        QVERIFY2(told.size() == 1 && told.first().contains(QLatin1String("kept on this computer"))
                     && told.first().contains(QLatin1String("once the server is back")),
                 qPrintable(told.join(QLatin1Char('|'))));

        told.clear();
        // The stored chart cannot be read now: the window says so and shows no
        // chart in its place; a new one comes from the template when asked for.
        QStringList unread;
        m_modals->expect(answer(QStringLiteral("OK"), &unread));
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        const QString failed = inChartWindowOf(m_tabs->page(QStringLiteral("Patient")), [&](QDialog* window) {
            if (!QTest::qWaitFor([&] { return !m_modals->pending(); }, 60000))
                return QStringLiteral("not told that the chart could not be read");
            QGraphicsView* view = chartView(window, 0);
            if (textBoxStarting(view, kPlanText))
                return QStringLiteral("a blank chart is shown as the patient's");
            if (!clickToolIn(window, QStringLiteral("New Chart")))
                return QStringLiteral("no New Chart button");
            QGraphicsTextItem* plan = nullptr;
            if (!QTest::qWaitFor([&] { return (plan = textBoxStarting(view, kPlanText)); }, 30000))
                return QStringLiteral("no new chart from the template");
            if (plan->toPlainText().contains(QLatin1String("brackets")))
                return QStringLiteral("not a new chart: the plan shows \"%1\"").arg(plan->toPlainText());
            if (!typeAtTheEnd(view, plan, QStringLiteral(" written while the server was away")))
                return QStringLiteral("the plan shows \"%1\" after typing").arg(plan->toPlainText());
            m_modals->expect(answer(QStringLiteral("OK"), &told));
            if (!clickToolIn(window, QStringLiteral("Save Chart")))
                return QStringLiteral("no Save Chart button");
            return QTest::qWaitFor([&] { return !m_modals->pending(); }, 120000) ? QString()
                                                                                   : QStringLiteral("nothing told");
        });
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(unread.size() == 1 && unread.first().contains(QLatin1String("could not be read")),
                 qPrintable(unread.join(QLatin1Char('|'))));
        QVERIFY2(told.size() == 1 && told.first().contains(QLatin1String("kept on this computer")),
                 qPrintable(told.join(QLatin1Char('|'))));
        // Killed as a crash or a power cut ends it: nothing of the program's own end runs.
        clinicday::reportVerdict("workKeptThenKilled", 0);
        ::kill(::getpid(), SIGKILL);
    }

    // Started again with the server up: the work kept before the kill goes
    // out at start-up, each item once, and nothing is left waiting.
    void keptWorkSentAtStartUp()
    {
        const QString written = QStringLiteral("written while the server was away");
        QTRY_VERIFY2_WITH_TIMEOUT(storedLengths().contains(text({ownLengths().at(0)})), qPrintable(storedLengths()),
                                  60000);
        const QString tag = QFileInfo(kTagFile).fileName();
        QCOMPARE(loggedRequests({QStringLiteral("/api/v1/fs/files"), tag, QStringLiteral("POST")}), 1);
        QTRY_COMPARE_WITH_TIMEOUT(loggedRequests({QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2")}),
                                  1, 60000);
        QStringList charts;
        for (const QString& name : serverFiles().keys())
            if (name.contains(QLatin1String("CHT/CHART_K0001")) && storedFile(name.section(QLatin1String("files/"), -1)).contains(written.toUtf8()))
                charts << name;
        QCOMPARE(charts.size(), 1);
        const QDir outbox(kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/Outbox"));
        QDirIterator marks(outbox.path(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!marks.hasNext(), qPrintable(marks.hasNext() ? marks.next() : QString()));
        QTest::qWait(2000);
        QCOMPARE(loggedRequests({QStringLiteral("/api/v1/fs/files"), tag, QStringLiteral("POST")}), 1);
    }

    // The server answers but refuses the tag's save (a new tag: its upload,
    // the replace tried then, and the upload again): the user is told it
    // goes again (not "once the server is back"), and it does, with no new save.
    void tagRefusedWhileTheServerAnswers()
    {
        QVERIFY(stopServer());
        const auto refuse = [](const char* path, const char* nth) {
            return QStringList {QStringLiteral("--refuse-request"), QStringLiteral("POST"), QLatin1String(path),
                                QLatin1String(nth)};
        };
        QVERIFY(startServer(refuse("/api/v1/fs/filesforupdate", "1") + refuse("/api/v1/fs/filesbychartno", "1")
                            + refuse("/api/v1/fs/filesbychartno", "2")));
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QStringList told = drawnAndLeftUnsaved();
        QVERIFY2(told.size() == 1 && told.first().contains(QLatin1String("kept on this computer"))
                     && !told.first().contains(QLatin1String("server is back")),
                 qPrintable(told.join(QLatin1Char('|'))));
        QCOMPARE(storedLengths(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(storedLengths(), text({ownLengths().at(0)}), 90000);
    }

    // The tag's save refused while the server answers: the main window's
    // sign counts the kept tag, and visits switched on the tab neither save
    // it again nor tell of it again. Then the settings window is opened and
    // left open; the server goes away and comes back meanwhile: the tag goes
    // then, the window still open, and the sign goes with it.
    void tagSentWhileAModalWindowIsOpen()
    {
        QVERIFY(stopServer());
        QStringList refusals;
        // Every try until the server's restart below is refused.
        for (const char* path : {"/api/v1/fs/filesforupdate", "/api/v1/fs/filesbychartno"})
            for (int nth = 1; nth <= 20; ++nth)
                refusals << QStringLiteral("--refuse-request") << QStringLiteral("POST") << QLatin1String(path)
                         << QString::number(nth);
        QVERIFY(startServer(refusals));
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        const QStringList told = drawnAndLeftUnsaved();
        QVERIFY2(told.size() == 1 && told.first().contains(QLatin1String("kept on this computer")),
                 qPrintable(told.join(QLatin1Char('|'))));
        auto* sign = m_window->findChild<QToolButton*>(QStringLiteral("btnOutbox"));
        QVERIFY(sign);
        QTRY_VERIFY2(sign->isVisible() && sign->text().startsWith(QLatin1String("1 ")), qPrintable(sign->text()));
        const auto signShows = [sign] { return sign->isVisible() ? sign->text() : QStringLiteral("no sign"); };
        // Back on the tab, another visit and this one chosen again, the tab
        // left: the unchanged kept tag is not saved again, its box not shown again.
        reenterTheTab();
        {
            CMessageBoxWatcher again;
            QVERIFY(chooseVisit(m_tab, QStringLiteral("Progress : 2024-08-20")));
            QVERIFY(chooseVisit(m_tab, kVisit));
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
            QCOMPARE(again.texts, QStringList());
        }
        QVERIFY2(sign->isVisible() && sign->text().startsWith(QLatin1String("1 ")), qPrintable(sign->text()));

        QStringList seen;
        bool closed = false;
        // In the program's own loop, as the running program is, so that the
        // window's loop runs inside it.
        QEventLoop program;
        QTimer::singleShot(0, &program, [&] {
            closed = inSettingsDialog([&](QDialog* dialog) {
                seen << QStringLiteral("stored at the start: \"%1\"").arg(storedLengths());
                const auto noticed = [&] { return serverNotice().contains(QLatin1String("does not work")); };
                if (!stopServer() || !QTest::qWaitFor(noticed, 60000))
                    seen << QStringLiteral("the server's outage was not noticed");
                else if (!startServer())
                    seen << QStringLiteral("the server did not start again");
                else if (!QTest::qWaitFor([&] { return storedLengths() == text({ownLengths().at(0)}); }, 120000))
                    seen << QStringLiteral("not sent: \"%1\", the sign shows \"%2\"").arg(storedLengths(), signShows());
                else {
                    // The outbox is counted off the window's thread: the sign follows the send.
                    static_cast<void>(QTest::qWaitFor([&] { return signShows() == QLatin1String("no sign"); }, 15000));
                    seen << QStringLiteral("sent, the window %1, the sign: %2")
                                .arg(dialog->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"), signShows());
                }
                dialog->reject();
            });
            program.quit();
        });
        program.exec();
        QVERIFY(closed);
        QCOMPARE(seen, QStringList({QStringLiteral("stored at the start: \"\""),
                                    QStringLiteral("sent, the window open, the sign: no sign")}));
    }

    // Two workstations on K0001's cephalogram, this one's tab open while the
    // other workstation stores lengths. Back on the tab it shows the
    // server's tag. An element another installation wrote into the stored
    // tag survives the other workstation's plain save and this one's merge;
    // a save of a tag the other workstation stored after it was read here
    // goes onto that tag, asking nothing, as nobody changed what the other
    // did: both workstations' lengths stay, and every line of the other's
    // stored tag stays as it was, byte for byte.
    void tabLeftOpenWhileAnotherWorkstationSaves()
    {
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), QString());
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));

        // Re-entered after the other workstation's save: its length shows.
        otherWorkstation(0);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), text({otherLengths().at(0)}));
        QVERIFY(plantUnknownElement());
        reenterTheTab();
        QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text({otherLengths().at(0)}), 10000);

        // Left open; the other workstation stores again (its plain save keeps
        // the planted element); this one's save goes onto that tag.
        QVector<QLineF> stored {otherLengths().at(0)};
        for (int round = 0; round < 2; ++round) {
            otherWorkstation(round + 1);
            if (QTest::currentTestFailed())
                return;
            stored << otherLengths().at(round + 1);
            QCOMPARE(storedLengths(), text(stored));
            const QByteArray theirs = storedFile(kTagFile);
            QVERIFY2(theirs.contains(kPlanted), theirs.constData());
            drawLength(ownLengths().at(round));
            if (QTest::currentTestFailed())
                return;
            CMessageBoxWatcher asked;
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
            QCOMPARE(asked.texts, QStringList());
            stored << ownLengths().at(round);
            QCOMPARE(storedLengths(), text(stored));
            QCOMPARE(lineNotKept(theirs, storedFile(kTagFile)), QString());
            // Entered again it shows what is stored.
            reenterTheTab();
            QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(stored), 10000);
        }

        // Nobody else wrote since: stored with no question.
        const QByteArray before = storedFile(kTagFile);
        drawLength(ownLengths().at(2));
        if (QTest::currentTestFailed())
            return;
        CMessageBoxWatcher watcher;
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(watcher.texts, QStringList());
        QCOMPARE(storedLengths(), text(stored + QVector<QLineF> {ownLengths().at(2)}));
        QCOMPARE(lineNotKept(before, storedFile(kTagFile)), QString());
    }

    // The same on the viewer, which saves the tag through its own page, and
    // may store a length as it is drawn: a length drawn there after the other
    // workstation stored its own goes onto the other's tag, asking nothing;
    // the viewer then shows what is stored.
    void viewerLeftOpenWhileAnotherWorkstationSaves()
    {
        m_tab = QStringLiteral("Viewer");
        openTheCephalogram();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedLengths(), QString());
        QCOMPARE(shownLengths(), QString());

        QVector<QLineF> stored;
        for (int round = 0; round < 2; ++round) {
            otherWorkstation(round);
            if (QTest::currentTestFailed())
                return;
            stored << otherLengths().at(round);
            QCOMPARE(storedLengths(), text(stored));
            const QByteArray theirs = storedFile(kTagFile);
            CMessageBoxWatcher asked;
            drawLength(ownLengths().at(round));
            if (QTest::currentTestFailed())
                return;
            QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
            m_tabs->settled(QStringLiteral("Patient"));
            QCOMPARE(asked.texts, QStringList());
            stored << ownLengths().at(round);
            QCOMPARE(storedLengths(), text(stored));
            QCOMPARE(lineNotKept(theirs, storedFile(kTagFile)), QString());
            reenterTheTab();
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(shownLengths(), text(stored), 10000);
        }
    }
};

CLINICDAY_SCENARIOS(TestDayWorkstations)

#include "day_workstations.moc"
