// The chart editor window offscreen: against the imaging server stand-in for
// the chart list, open, save and delete (what is stored judged by the
// stand-in's request log and files), and against the recording server for a
// refused deletion and a chart list that does not answer.

#include "cchartitemlabel.h"
#include "chartlabeltext.h"
#include "cchartitemtextbox.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "cuifxcontrolpanel.h"
#include "cuifxmessagedialog.h"
#include "cchartthumbnailwidget.h"
#include "chartcontrolitems.h"
#include "cpatientchartdialog.h"
#include "cpatientchartlistframe.h"

#include "cimageselectdialog.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "patient/cunsentcharts.h"
#include "zezedor/cgetpatientcharts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsProxyWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QResource>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

const QString kDemoChart = QStringLiteral("K0001_TreatmentChart_20240201.xml");

// Gives the chart names in the order of the tree. Entries without an SChartInfo are skipped. A
// chart not yet saved shows up as an empty name, and a chart may occur more than once, since it
// has one entry per page.
QStringList entryNames(const CChartThumbnailWidget* widget)
{
    QStringList names;
    // The iterator takes a non-const widget; the cast is for that alone, the entries are just
    // read.
    for (QTreeWidgetItemIterator it(const_cast<CChartThumbnailWidget*>(widget)); *it; ++it) {
        const QVariant data = CChartThumbnailWidget::chartInfoOf(*it);
        if (data.canConvert<SChartInfo>())
            names << data.value<SChartInfo>().name;
    }
    return names;
}

// Asks the server itself for the patient's charts, past anything a window has cached. The names
// come back empty when the request cannot be sent or has no answer within five seconds, just as
// for a patient without charts. When `updated` is given, the dates are appended to it in step with
// the names, so equal indexes belong to the same chart; the list is not cleared first.
QStringList serverCharts(kprestclient::CHttpClient* client, const QString& chartNo = QStringLiteral("K0001"),
                         QStringList* updated = nullptr)
{
    kpquellarclient::zezedor::CGetPatientCharts request(client);
    request.chartNo = chartNo;
    // The spy is there before the request goes out; its wait() below runs the event loop, without
    // which no reply would come in.
    QSignalSpy finished(&request, SIGNAL(signalFinished(bool)));
    QStringList names;
    if (request.send() != 0 || !finished.wait(5000))
        return names;
    for (const auto& chart : request.patientCharts) {
        names << chart.chartFileName;
        if (updated)
            *updated << chart.updatedDateTime;
    }
    return names;
}

// The chart file as the server holds it now.
QByteArray storedChart(kprestclient::CHttpClient* client, int kind, const QString& name)
{
    // A fresh folder for each call, so what is read was downloaded just now. The folder goes when
    // the function returns, by which time the bytes are in the result. An empty result can mean a
    // failed download as well as an empty file.
    QTemporaryDir folder;
    // History charts (kind 1) are fetched with type 8, treatment charts with 7.
    if (CFileTransferHelper::downloadPatientFileFromServer(client, kind == 1 ? 8 : 7, name, folder.path()) != 0)
        return QByteArray();
    QFile file(folder.path() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of `after` that differ from those of `before` at the same place.
QStringList changedLines(const QByteArray& before, const QByteArray& after)
{
    // Compares line by line without aligning: "a|b|c" against "a|x|c" (one letter a line) gives
    // just "x". An inserted line would shift all that follow and make them differ, so unequal
    // counts return a single message such as "40 lines, then 41". A caller that expects one change
    // must therefore look at its text as well as at the count.
    const QList<QByteArray> was = before.split('\n');
    const QList<QByteArray> now = after.split('\n');
    if (was.size() != now.size())
        return {QStringLiteral("%1 lines, then %2").arg(was.size()).arg(now.size())};
    QStringList changed;
    // The new text of the line is reported, without its indentation, so callers can test how it
    // starts.
    for (int i = 0; i < was.size(); ++i) {
        if (was.at(i) != now.at(i))
            changed << QString::fromUtf8(now.at(i)).trimmed();
    }
    return changed;
}

void copyTemplates(const QString& appData)
{
    const QString testdata = qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/patientchart/");
    for (const QString& kind : {QStringLiteral("TreatmentChart"), QStringLiteral("HistoryChart")}) {
        QDir().mkpath(appData + QStringLiteral("/Layouts/") + kind);
        // QFile::copy() does not overwrite, so the target should be a new folder, as the temporary
        // ones of the tests are.
        QFile::copy(testdata + kind + QStringLiteral(".tpl"),
                    appData + QStringLiteral("/Layouts/") + kind + QLatin1Char('/') + kind + QStringLiteral(".tpl"));
    }
}

// The unchecked check boxes and radio buttons of a chart page, each with the
// scene rectangle of its indicator.
QList<QPair<QWidget*, QRectF>> uncheckedIndicators(CChartPage* page)
{
    // Unchecked ones are wanted because their outline is all there is to see: if the frame is not
    // painted, the paper stays blank there, while a checked one could still show its mark.
    QList<QPair<QWidget*, QRectF>> out;
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
        auto* button = proxy ? qobject_cast<QAbstractButton*>(proxy->widget()) : nullptr;
        // Items that hold no widget, or a widget that is no button, end here too. A hidden button
        // is left out because nothing of it is expected in the picture.
        if (!button || button->isChecked() || !button->isVisible())
            continue;
        const bool check = qobject_cast<QCheckBox*>(button);
        if (!check && !qobject_cast<QRadioButton*>(button))
            continue;
        // The indicator's place depends on the style in force, a style sheet included, so the
        // style is asked for it and no fixed size is assumed. The answer is in the widget's own
        // coordinates, which the proxy then maps to the scene.
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        out << qMakePair<QWidget*, QRectF>(button, proxy->mapRectToScene(QRectF(indicator)));
    }
    return out;
}

// Pixels darker than the paper within the rectangle (grown by two pixels).
int markedPixels(const QImage& image, const QRect& rect)
{
    // Grey runs from 0 (black) to 255 (white); below 230 counts as marked, so white paper and very
    // faint smoothing do not. The growth by two pixels takes in an outline that rounding has
    // moved. Clipping to the image keeps pixel() within range, and a rectangle wholly outside
    // gives 0.
    int marked = 0;
    const QRect area = rect.adjusted(-2, -2, 2, 2).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            marked += qGray(image.pixel(x, y)) < 230 ? 1 : 0;
    return marked;
}

} // namespace

class TestPatientChartDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order of declaration; a slot ending in _data supplies the rows
    // for the slot of the same name.
    void initTestCase();
    void cleanupTestCase();
    void windowAgainstStandin();
    void refusedDeletionKeepsEntry();
    void silentChartListStillOpens();
    void chartListOpensWindow();
    void windowWithTheSkin_data();
    void windowWithTheSkin();
    void questionnaireBoxesDrawn();
    void chartsPrintAsPaper_data();
    void chartsPrintAsPaper();
    void captureJoinsTheRecordset();
    void savedChartsStayAsStored();
    void chartsTheServerDidNotTakeAreKept();
    void unwritableOutboxNamedAndWorkKept();
    void failedKeepAfterLostReplyLosesNothing_data();
    void failedKeepAfterLostReplyLosesNothing();
    void unreadChartIsNoBlankChart();
    void twoWorkstationsOnOneChart();

private:
    // Every request that stores something (POST, PUT, DELETE), as "METHOD path".
    QStringList storingRequests() const;
    // Finds a check box by its exact caption, or gives nullptr. The page owns the box, so look it
    // up again after anything that may rebuild the pages instead of holding on to the pointer.
    QCheckBox* questionnaireBox(CPatientChartDialog& dialog, const QString& caption) const;

    // Stopped and started again by the tests that need it to refuse a request, lose a reply or be
    // away.
    ktest::CImagingServerStandin m_standin;
    QString m_requestLog;
    QString m_token;
    int m_answer = 3; // the save question: 1 save, 3 discard, else cancel
    // The texts of the chart manager's message boxes, questions and plain notices alike, in the
    // order shown. Nothing clears it between tests, so clear it before counting.
    QStringList m_questions;
};

void TestPatientChartDialog::initTestCase()
{
    m_requestLog = ktest::environment().root() + QStringLiteral("/standin-requests.log");
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                             {QStringLiteral("--request-log"), m_requestLog}),
             qPrintable(m_standin.errorText()));
    m_token = m_standin.requestClientToken();
    QVERIFY(!m_token.isEmpty());
    // Answers the chart manager's boxes without opening a window, so a save or close inside a test
    // does not block. The handler is static and serves the managers of all chart windows. It reads
    // m_answer when the box comes, so a test sets the answer just before the step that asks. Boxes
    // that do open as windows are dealt with by CModalDriver.
    CChartManager::setMessageBoxHandler([this](const QString&, const QString& text, int, const MessageButtons&,
                                               QWidget*) {
        m_questions << text;
        return m_answer;
    });
}

// Gives the storing requests in the order of the log, for example "POST
// /api/v1/fs/filesbychartnor2". A log that cannot be opened gives an empty list.
QStringList TestPatientChartDialog::storingRequests() const
{
    QStringList found;
    QFile file(m_requestLog);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    // The log holds one JSON object a line. The empty piece after the last line break parses to an
    // empty object, has no method and is passed over.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        const QString method = entry.value(QStringLiteral("method")).toString();
        if (method == QLatin1String("POST") || method == QLatin1String("PUT") || method == QLatin1String("DELETE"))
            found << method + QLatin1Char(' ') + entry.value(QStringLiteral("path")).toString();
    }
    return found;
}

QCheckBox* TestPatientChartDialog::questionnaireBox(CPatientChartDialog& dialog, const QString& caption) const
{
    // Goes through the pages in order and returns the first match, so a caption used twice would
    // give the box on the earlier page.
    for (int i = 0; i < dialog.manager()->pageCount(); ++i) {
        for (QGraphicsItem* item : dialog.manager()->page(i)->items()) {
            auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
            auto* check = proxy ? qobject_cast<QCheckBox*>(proxy->widget()) : nullptr;
            if (check && check->text() == caption)
                return check;
        }
    }
    return nullptr;
}

void TestPatientChartDialog::cleanupTestCase()
{
    // The handler holds a pointer to this object and is kept in a static place, so it has to go
    // before the object does.
    CChartManager::setMessageBoxHandler({});
    m_standin.stop();
}

void TestPatientChartDialog::windowAgainstStandin()
{
    // Takes one window through its life: open the demo chart, write, save and delete a treatment
    // chart, fill in and save a questionnaire, type zooms, close. The steps build on each other.
    // The questionnaire saved on the way is not deleted, so K0001 has one more chart on the server
    // afterwards.
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    // The two rights the test makes use of: deleting the new chart and exporting to PDF.
    user.bDataDel = true;
    user.bDataExport = true;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    // Taken before the window opens. After the deletion the server's list must equal this one
    // exactly, which shows that the right chart went and no other.
    const QStringList before = serverCharts(&hub.client());
    QVERIFY(before.contains(kDemoChart));

    // The second argument is the chart kind and also the tab: 0 treatment, 1 history.
    CPatientChartDialog dialog(kDemoChart, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("PATIENT CHART"));
    QCOMPARE(dialog.tabWidget()->tabText(0), QStringLiteral("TREATMENT"));
    QCOMPARE(dialog.tabWidget()->tabText(1), QStringLiteral("HISTORY"));
    QCOMPARE(dialog.tabWidget()->currentIndex(), 0);
    QVERIFY(dialog.isModal());
    // The demo chart has no thumbnail on the server: it is listed with a placeholder.
    QVERIFY(entryNames(dialog.thumbnailWidget()).contains(kDemoChart));
    // The requested chart opens once the event loop runs.
    QTRY_COMPARE(dialog.manager()->chartName(), kDemoChart);
    QVERIFY(dialog.manager()->pageCount() >= 1);
    QVERIFY(dialog.toolBar(0)->isButtonEnabled(CPatientChartToolBar::eNewChart));
    // New Chart is offered on the tab in front and not on the one behind.
    QVERIFY(!dialog.toolBar(1)->isButtonEnabled(CPatientChartToolBar::eNewChart));
    // No text box is in hand yet; inserting one further down enables this panel.
    QVERIFY(!dialog.boxProperty()->isEnabled());

    // Tool-bar checks follow the manager's mode on both bars; Escape returns to normal.
    dialog.manager()->setLineDrawMode(true);
    // The bars catch up through the event loop, hence the repeated check; once the first has
    // followed, the second can be read directly.
    QTRY_VERIFY(dialog.toolBar(0)->isButtonChecked(CPatientChartToolBar::eLine));
    QVERIFY(dialog.toolBar(1)->isButtonChecked(CPatientChartToolBar::eLine));
    // The shortcut slot is called directly because the window has not been shown and could not
    // receive a key press.
    dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
    QCOMPARE(dialog.manager()->mode(), CChartManager::EMode::eNone);
    QTRY_VERIFY(!dialog.toolBar(0)->isButtonChecked(CPatientChartToolBar::eLine));

    // A new chart: New Chart stays disabled until it changes.
    dialog.slotAddNewChart();
    QVERIFY(dialog.manager()->chartName().isEmpty());
    QVERIFY(!dialog.toolBar(0)->isButtonEnabled(CPatientChartToolBar::eNewChart));
    // The box is inserted and selected but not in text editing, which is why its frame settings
    // are enabled while the font controls are not.
    CChartItemTextBox* box = dialog.manager()->insertTextBox();
    QVERIFY(box);
    QVERIFY(dialog.boxProperty()->isEnabled());
    QVERIFY(!dialog.chartFont(0)->isEnabled()); // not in text editing
    box->setPlainText(QStringLiteral("Upper arch first"));
    // The text was set by code and not typed, so the change is announced by hand. This is what
    // marks the chart as modified and enables New Chart.
    box->notifyModified();
    QVERIFY(dialog.toolBar(0)->isButtonEnabled(CPatientChartToolBar::eNewChart));

    // Output keeps the modified flag as it was.
    CPatientChartManager::setSaveFileDialog([](QWidget*, const QString&, const QString&, const QString&) {
        return QString();
    });
    dialog.slotExportToPDF();
    CPatientChartManager::setSaveFileDialog({});
    QVERIFY(dialog.manager()->isModified());

    // Saving: one new chart on the server; its entry takes the name, one per page.
    dialog.slotSaveChart();
    // The name was empty until now; the server gives it with the save.
    const QString saved = dialog.manager()->chartName();
    QVERIFY(saved.endsWith(QLatin1String(".xml")));
    QVERIFY(!dialog.manager()->isModified());
    const QStringList after = serverCharts(&hub.client());
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY(after.contains(saved));
    QVERIFY(entryNames(dialog.thumbnailWidget()).contains(saved));
    // The entry of the unsaved chart was renamed and not joined by a second one, so no nameless
    // entry may be left.
    QVERIFY(!entryNames(dialog.thumbnailWidget()).contains(QString()));

    // Selecting another chart asks first; Cancel keeps the chart in hand.
    dialog.manager()->setAllPagesModified(true);
    // 0 is Cancel. The pages are flagged as modified by code because the chart has just been saved
    // and would otherwise be left without a question.
    m_answer = 0;
    dialog.thumbnailWidget()->setCurrentItem(dialog.thumbnailWidget()->findChartItem(kDemoChart, 0), 1);
    QCOMPARE(dialog.manager()->chartName(), saved);
    // The click had already moved the selection, so it must be moved back, or the list would point
    // at a chart that is not the one shown.
    QCOMPARE(dialog.thumbnailWidget()->currentItem(), dialog.thumbnailWidget()->findChartItem(saved, 0));
    // Unflagged again, so that the deletion below has no save question mixed into it.
    dialog.manager()->setAllPagesModified(false);
    m_answer = 3;

    // Deleting it: the right, the question, then the deletion; the list follows the server.
    QTreeWidgetItem* entry = dialog.thumbnailWidget()->findChartItem(saved, 0);
    QVERIFY(entry);
    CModalDriver driver;
    // Must be announced beforehand: deleteChart() does not return until its message window has
    // been answered. This question is a real window and does not pass through m_answer.
    driver.expectMessage();
    dialog.deleteChart(entry);
    QVERIFY(!driver.pending());
    QCOMPARE(driver.messageTexts(), QStringList({QStringLiteral("Are you sure you want to delete it?")}));
    QCOMPARE(serverCharts(&hub.client()), before);
    QVERIFY(!entryNames(dialog.thumbnailWidget()).contains(saved));

    // The history tab starts a new history chart; its New Chart stays disabled.
    m_answer = 3;
    dialog.tabWidget()->setCurrentIndex(1);
    QCOMPARE(dialog.chartKind(), 1);
    // The tab and chartKind() change at once, while the chart itself is opened later from the
    // event loop. The questionnaire template has two pages.
    QTRY_COMPARE(dialog.manager()->chartType(), 1);
    QTRY_COMPARE(dialog.manager()->pageCount(), 2);
    QVERIFY(!dialog.toolBar(1)->isButtonEnabled(CPatientChartToolBar::eNewChart));
    // The questionnaire is filled in and saved: it joins the patient's charts.
    QCheckBox* answer = nullptr;
    // Takes whichever check box comes last on the first page; any will do, since a new
    // questionnaire just needs one change to be worth saving.
    for (QGraphicsItem* item : dialog.manager()->page(0)->items()) {
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item)) {
            if (auto* check = qobject_cast<QCheckBox*>(proxy->widget()))
                answer = check;
        }
    }
    QVERIFY(answer);
    answer->click();
    QVERIFY(dialog.manager()->isModified());
    dialog.slotSaveChart();
    const QString history = dialog.manager()->chartName();
    QVERIFY(!history.isEmpty());
    QVERIFY(serverCharts(&hub.client()).contains(history));
    QVERIFY(entryNames(dialog.thumbnailWidget()).contains(history));

    // A change and Cancel in the save question: the tab stays.
    dialog.manager()->setAllPagesModified(true);
    // With Cancel the tab has to jump back to 1 after it was already set to 0. The list is cleared
    // first so that exactly one question can be counted: the jump back must not ask a second time.
    m_answer = 0;
    m_questions.clear();
    dialog.tabWidget()->setCurrentIndex(0);
    QCOMPARE(dialog.tabWidget()->currentIndex(), 1);
    QCOMPARE(dialog.chartKind(), 1);
    QCOMPARE(m_questions.size(), 1);
    // Enter applies a zoom typed into the focused box.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The zoom box takes the keyboard focus only in a shown, active window.
    QApplication::setActiveWindow(&dialog);
    // What is typed, in percent, and the zoom it should give: 250 is 2.5 with or without the sign,
    // 900 is held at the upper limit of 8.0 and 5 is raised to the lower limit of 0.1.
    const QList<QPair<QString, double>> zooms {{"250", 2.5}, {"250%", 2.5}, {"900", 8.0}, {"5", 0.1}};
    for (const auto& [text, scale] : zooms) {
        QComboBox* box = dialog.toolBar(1)->getZoomBox();
        box->setFocus();
        // The focus of an editable combo box may be reported by the box or by its line edit.
        QTRY_VERIFY(box->hasFocus() || box->lineEdit()->hasFocus());
        box->setEditText(text);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Return));
        // The lower limit comes out of a float: 0.1f widened to double is about 0.1000000015, too
        // far from 0.1 for QCOMPARE's tolerance for doubles. 2.5 and 8.0 are exact in a float and
        // need no such step.
        QCOMPARE(dialog.manager()->requestedZoom(), double(scale == 0.1 ? double(0.1f) : scale));
    }
    // Closing asks too; Cancel keeps the window.
    QVERIFY(!dialog.close());
    m_answer = 3;
    QVERIFY(dialog.close());
    // The store is a singleton that outlives the test, while the folder is deleted with appData,
    // so the path is taken back.
    CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestPatientChartDialog::refusedDeletionKeepsEntry()
{
    ktest::CRecordingHttpServer server;
    QVERIFY(server.start());
    server.setResponder([](const ktest::SRecordedRequest& request) {
        ktest::SScriptedReply reply;
        // The list names one treatment chart, a DELETE gets status 500 and file downloads get 404,
        // so neither the chart nor a thumbnail exists. Any other request gets the default reply.
        if (request.path.startsWith("/api/v1/zezedor/patientcharts/chartno/")) {
            reply.body = R"({"errorCode":0,"patientCharts":[
                {"createdDateTime":"2024-01-10T09:00:00","updatedDateTime":"","chartType":0,"chartFileName":"t_one.xml"}]})";
        } else if (request.method == "DELETE") {
            reply.status = 500;
            reply.body = "{\"errorCode\":500}";
        } else if (request.method == "GET" && request.path.contains("/fs/")) {
            reply.status = 404;
        }
        return reply;
    });
    CHubFixture hub(server.baseUrl());
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    copyTemplates(appData.path());
    CPatientInfo patient;
    patient.setChartNo(QStringLiteral("T1"));
    // The patient is set directly, as this server has no patient data to load. No race is set,
    // which brings up the message expected below; the other tests with this server set one and
    // have no message to answer.
    hub.patients()->setPatientInfo(patient);
    kpquellarclient::x9ds::SAccountInfo user;
    user.bDataDel = true;
    hub.account()->setLoginedUser(user);

    CModalDriver driver;
    // Announced before the window is made, because the message comes up inside its constructor and
    // would block there.
    driver.expectMessage(); // no race
    CPatientChartDialog dialog(QString(), 0);
    QVERIFY(!driver.pending());
    QCOMPARE(driver.messageTexts(),
             QStringList({QStringLiteral(
                 "No race has been set for the selected patient. Race-related function may not work properly.")}));
    QVERIFY(entryNames(dialog.thumbnailWidget()).contains(QStringLiteral("t_one.xml")));
    QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
    QTreeWidgetItem* entry = dialog.thumbnailWidget()->findChartItem(QStringLiteral("t_one.xml"), 0);
    QVERIFY(entry);
    // Two messages in this order: the confirmation, then the notice that the deletion failed.
    driver.expectMessage(); // the question
    driver.expectMessage(); // the refusal
    dialog.deleteChart(entry);
    QTRY_VERIFY(!driver.pending());
    QCOMPARE(driver.messageTexts().last(), QStringLiteral("The chart could not be deleted."));
    // The entry may go only when the server has deleted the chart; after status 500 the list still
    // shows it.
    QVERIFY(dialog.thumbnailWidget()->findChartItem(QStringLiteral("t_one.xml"), 0));
    CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestPatientChartDialog::silentChartListStillOpens()
{
    ktest::CRecordingHttpServer server;
    QVERIFY(server.start());
    server.setResponder([](const ktest::SRecordedRequest& request) {
        ktest::SScriptedReply reply;
        // The request is taken in but gets no answer, so the client has to run into its own time
        // limit.
        if (request.path.startsWith("/api/v1/zezedor/patientcharts/chartno/"))
            reply.silent = true;
        return reply;
    });
    CHubFixture hub(server.baseUrl());
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    copyTemplates(appData.path());
    CPatientInfo patient;
    patient.setChartNo(QStringLiteral("T2"));
    // With a race set, no message window opens in the constructor and nothing needs to be
    // answered.
    patient.setRace(QStringLiteral("Asian"));
    hub.patients()->setPatientInfo(patient);
    // Set up before the window, since the line looked for is logged while the window is being
    // constructed.
    CLogCapture log({QStringLiteral("CommonModule")});
    CPatientChartDialog dialog(QString(), 1);
    // Checked without running the event loop again: the constructor itself has waited for the list
    // and given up.
    QVERIFY(log.contains(QStringLiteral("CGetPatientCharts : Not responding")));
    QCOMPARE(dialog.tabWidget()->currentIndex(), 1);
    // The window is usable without the list: it opens on the tab asked for and makes a new
    // two-page questionnaire from the template.
    QTRY_COMPARE(dialog.manager()->pageCount(), 2);
    QCOMPARE(dialog.manager()->chartType(), 1);
    CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestPatientChartDialog::chartListOpensWindow()
{
    ktest::CRecordingHttpServer server;
    QVERIFY(server.start());
    server.setResponder([](const ktest::SRecordedRequest& request) {
        ktest::SScriptedReply reply;
        if (request.path.startsWith("/api/v1/zezedor/patientcharts/chartno/")) {
            // Sent out of order on purpose for the test: created in January, March and February.
            // The table is expected newest first, so row 0 is t_new, row 1 h_one and row 2 t_old.
            // The button opens the newest, t_new.
            reply.body = R"({"errorCode":0,"patientCharts":[
                {"createdDateTime":"2024-01-10T09:00:00","updatedDateTime":"","chartType":0,"chartFileName":"t_old.xml"},
                {"createdDateTime":"2024-03-01T09:00:00","updatedDateTime":"","chartType":0,"chartFileName":"t_new.xml"},
                {"createdDateTime":"2024-02-01T09:00:00","updatedDateTime":"","chartType":1,"chartFileName":"h_one.xml"}]})";
        } else if (request.method == "GET" && request.path.contains("/fs/")) {
            reply.status = 404;
        }
        return reply;
    });
    CHubFixture hub(server.baseUrl());
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    copyTemplates(appData.path());
    CPatientInfo patient;
    patient.setChartNo(QStringLiteral("T3"));
    patient.setRace(QStringLiteral("Asian"));
    hub.patients()->setPatientInfo(patient);
    // Counts the chart list requests so far. Cases compare the count before and after, since the
    // frame has already asked when it was made.
    auto listRequests = [&server] {
        int n = 0;
        for (const ktest::SRecordedRequest& request : server.requests())
            n += request.path.startsWith("/api/v1/zezedor/patientcharts/chartno/") ? 1 : 0;
        return n;
    };

    CPatientChartListFrame frame;
    auto* button = frame.findChild<QPushButton*>(QStringLiteral("btnOpenPatientChart"));
    auto* table = frame.findChild<QTableWidget*>(QStringLiteral("tbwPatientChartList"));
    QVERIFY(button->isEnabled());
    QCOMPARE(table->rowCount(), 3);
    // One way of opening the window, with the log line and the chart kind it should lead to.
    struct SCase
    {
        int row = 0; // -1: the button
        QString log;
        int kind = 0;
    };
    const QList<SCase> cases {{-1, QStringLiteral("Open Patient Chart Dialog with t_new.xml : 0"), 0},
                              {1, QStringLiteral("Open Patient Chart Dialog with h_one.xml : 1"), 1}};
    for (const SCase& c : cases) {
        CLogCapture log({QStringLiteral("Patient")});
        const int before = listRequests();
        // -1 is no chart kind, so a case cannot pass with a value that was never set; `closed`
        // likewise shows that the window did come up.
        int kind = -1;
        bool closed = false;
        CModalDriver driver;
        // The click below runs the window modally and returns after it has closed, so the closing
        // has to be arranged beforehand. Returning false passes over a window of another type;
        // returning true accepts this one.
        driver.expect([&](QWidget* w) {
            auto* dialog = qobject_cast<CPatientChartDialog*>(w);
            if (!dialog)
                return false;
            // The window is still being opened here, so a timer looks in every 20 ms until the
            // chart has been tried. It belongs to the dialog and goes with it. `dialog` is
            // captured by value because the local pointer is gone when the timer fires.
            auto* poll = new QTimer(dialog);
            connect(poll, &QTimer::timeout, dialog, [&, dialog] {
                // The chart the server does not give opens as no chart at all.
                if (dialog->manager()->pageCount() == 0 && dialog->manager()->unreadChartName().isEmpty())
                    return;
                // Read before reject(), while the window is certain to exist.
                kind = dialog->chartKind();
                closed = true;
                dialog->reject();
            });
            poll->start(20);
            return true;
        });
        if (c.row < 0)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            frame.slotDoubleClicked(table->model()->index(c.row, 0));
        QVERIFY(closed);
        QVERIFY(log.contains(c.log));
        // The kind decides the tab the window opened with: t_new is a treatment chart, h_one a
        // questionnaire.
        QCOMPARE(kind, c.kind);
        // The window's own list, then the tab's list again after it closed.
        QCOMPARE(listRequests(), before + 2);
        QCOMPARE(table->rowCount(), 3);
    }
    CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestPatientChartDialog::windowWithTheSkin_data()
{
    QTest::addColumn<QSize>("size");
    // An empty size stands for the window's own minimum, which is known only once the window
    // exists.
    QTest::newRow("smallest") << QSize();
    for (const QSize& size : {QSize(1280, 800), QSize(1300, 850), QSize(1920, 1080)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// The editor with the program's skin on a new chart of the demo clinic's
// treatment template, at its smallest size and on common screens: every
// control can be reached, the zoom box shows its whole value, the header's
// captions keep to one line and no two texts of the page lie on one another.
void TestPatientChartDialog::windowWithTheSkin()
{
    QFETCH(QSize, size);
    const QString skin = ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural/");
    // Registered before the style sheet is applied, so that pictures the sheet refers to can be
    // found.
    QVERIFY(QResource::registerResource(skin + QStringLiteral("skin.rcc")));
    QFile qss(skin + QStringLiteral("skin.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    // Set for the whole application and therefore taken back at the end; the tests that follow
    // would otherwise run with the skin.
    qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    {
        // Lives in a scope of its own, so the window is gone before the style sheet and its
        // resources are removed.
        CPatientChartDialog dialog(QString(), 0);
        dialog.show();
        // A window opened maximized would not take the size set next, so it is put into the normal
        // state first.
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(size.isEmpty() ? dialog.minimumSize() : size);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(dialog.size(), size.isEmpty() ? dialog.minimumSize() : size);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);

        auto* setting = dialog.findChild<CControlitemTreatmentSetting*>();
        QVERIFY(setting);
        // Climbs from the treatment settings to the nearest control panel around them, whose
        // scroll area is the one to check. Ends with nullptr if there is none.
        CUIFXControlPanel* panel = nullptr;
        for (QWidget* up = setting->parentWidget(); up && !panel; up = up->parentWidget())
            panel = qobject_cast<CUIFXControlPanel*>(up);
        QVERIFY(panel);
        QScrollBar* bar = panel->getScrollArea()->verticalScrollBar();
        // At the minimum size the panel cannot fit, so the scroll bar has to be there. On the
        // larger sizes it depends on the height: the bar shows exactly when there is something to
        // scroll to.
        if (size.isEmpty()) {
            QVERIFY(bar->maximum() > 0); // the panel is taller than the window here
            QVERIFY(bar->isVisible());
        } else {
            QCOMPARE(bar->isVisible(), bar->maximum() > 0);
        }

        // The zoom list's own texts, a preset and ones between presets.
        CPatientChartToolBar* tools = dialog.toolBar(0);
        auto* zoom = tools->findChild<QComboBox*>();
        QVERIFY(zoom && zoom->lineEdit());
        QLineEdit* edit = zoom->lineEdit();
        // 100.0 is a preset, 63.3, 100.3 and 125.7 lie between presets, and 800.0 is the largest
        // zoom. Text wider than the room would be cut off in the box.
        for (double percent : {100.0, 63.3, 100.3, 125.7, 800.0}) {
            tools->updateZoomList(percent);
            // The line edit keeps two pixels on each side of its text.
            const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(edit->text()).arg(room)));
        }

        QStringList faults;
        QList<QPair<QString, QRectF>> shown;
        for (QGraphicsItem* item : dialog.manager()->getCurrentPage()->items(Qt::AscendingOrder)) {
            auto* label = dynamic_cast<CChartItemLabel*>(item);
            if (!label || !label->isVisible() || label->toPlainText().trimmed().isEmpty())
                continue;
            // A text that ends in a colon is a caption of the header, and a caption has to stay on
            // one line. Other labels may wrap.
            if (label->toPlainText().endsWith(QLatin1Char(':')) && label->document()->lineCount() > 1)
                faults << label->toPlainText() + QStringLiteral(" (wraps)");
            const QRectF drawn = ktest::chartLabelTextRect(label);
            // A pixel for the bearing after the last glyph.
            if (!label->getRect().adjusted(-1.5, -1.5, 1.5, 1.5).contains(drawn))
                faults << label->toPlainText() + QStringLiteral(" (leaves its box)");
            // Just the part inside the label's box is kept, so the tolerance of 1.5 pixels above
            // cannot make two neighbours count as overlapping.
            shown.append({label->toPlainText(), drawn & label->getRect()});
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        // A page with hardly any labels would pass the checks without proving anything.
        QVERIFY(shown.size() >= 8);
        QStringList over;
        for (int i = 0; i < shown.size(); ++i) {
            // Starts after i, so a pair is looked at once and no label is compared with itself.
            for (int j = i + 1; j < shown.size(); ++j) {
                if (shown.at(i).second.intersects(shown.at(j).second))
                    over << QStringLiteral("\"%1\" / \"%2\"").arg(shown.at(i).first, shown.at(j).first);
            }
        }
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QStringLiteral(", "))));
        // Nothing is to be saved here; without the flag the window goes without a save question.
        dialog.manager()->clearModified();
    }
    qApp->setStyleSheet(QString());
    QResource::unregisterResource(skin + QStringLiteral("skin.rcc"));
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// A new questionnaire of the demo clinic in the window as the program shows
// it (the skin set on the main window, not on the application): every
// unchecked box and circle is drawn on screen, in the exported PDF, on the
// printed page and in the stored chart opened again.
void TestPatientChartDialog::questionnaireBoxesDrawn()
{
    // scripts/bootstrap installs poppler-utils: a missing tool is a broken machine, not a pass.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(), "pdftoppm (poppler-utils) is missing");
    const QString skin = ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural/");
    QVERIFY(QResource::registerResource(skin + QStringLiteral("skin.rcc")));
    QFile qss(skin + QStringLiteral("skin.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    // The parent of the chart windows below, which take its style sheet over. It is declared first
    // so that it outlives them.
    QMainWindow window;
    window.setStyleSheet(QString::fromUtf8(qss.readAll()));
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    QTemporaryDir out;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.bDataExport = true;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);

    // The view of the window on each page, scrolled to each indicator in turn.
    const auto onScreen = [](CPatientChartDialog& dialog) {
        QStringList blank;
        CChartView* view = dialog.manager()->view();
        int indicators = 0;
        for (int i = 0; i < dialog.manager()->pageCount(); ++i) {
            // The view shows the current page, so a page must be made current before its
            // indicators can be scrolled to.
            dialog.manager()->setCurrentPage(i);
            for (const auto& [button, rect] : uncheckedIndicators(dialog.manager()->page(i))) {
                ++indicators;
                view->ensureVisible(rect, 20, 20);
                // What the user would see: the viewport as painted, with the indicator's scene
                // rectangle converted to viewport coordinates for the count.
                const QImage shown = view->viewport()->grab().toImage();
                // A drawn outline has many more than eight dark pixels; fewer count as blank, so
                // stray specks are not taken for a frame.
                if (markedPixels(shown, view->mapFromScene(rect).boundingRect()) < 8)
                    blank << qobject_cast<QAbstractButton*>(button)->text();
            }
        }
        dialog.manager()->setCurrentPage(0);
        // With fewer than three indicators the template was not loaded as expected, and an empty
        // list would be a pass for nothing.
        return indicators < 3 ? QStringList {QStringLiteral("too few unchecked indicators")} : blank;
    };
    // Each page of the PDF rendered at the pages' resolution.
    const auto onPaper = [&out](CPatientChartDialog& dialog, const QString& pdf) {
        QStringList blank;
        for (int i = 0; i < dialog.manager()->pageCount(); ++i) {
            CChartPage* page = dialog.manager()->page(i);
            const QString stem = out.path() + QStringLiteral("/page%1").arg(i + 1);
            // At the page's own resolution one pixel of the picture is one unit of the scene, so
            // rectangles need no scaling. pdftoppm counts pages from 1, hence i + 1. With
            // -singlefile the result is named stem.png, without a page number added.
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QString::number(page->dpiX()), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(i + 1),
                               QStringLiteral("-l"), QString::number(i + 1), pdf, stem});
            const QImage image(stem + QStringLiteral(".png"));
            if (image.isNull())
                return QStringList {QStringLiteral("no page %1").arg(i + 1)};
            for (const auto& [button, rect] : uncheckedIndicators(page)) {
                // The picture begins at the page's corner, while the rectangle is in scene
                // coordinates. With the page at (10, 20), an indicator at (110, 220) is looked for
                // at (100, 200).
                if (markedPixels(image, rect.translated(-page->pageRect().topLeft()).toAlignedRect()) < 8)
                    blank << qobject_cast<QAbstractButton*>(button)->text();
            }
        }
        return blank;
    };

    // Carries the name of the saved chart from the first window to the second.
    QString stored;
    {
        CPatientChartDialog dialog(QString(), 1, &window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(dialog.manager()->chartType(), 1);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
        QStringList blank = onScreen(dialog);
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("on screen: ") + blank.join(QLatin1Char('|'))));

        const QString pdf = out.path() + QStringLiteral("/history.pdf");
        CPatientChartManager::setSaveFileDialog(
            [pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; });
        // The tool-bar action is triggered, so the export runs as it does for a user who clicks
        // the button.
        dialog.toolBar(1)->getFirstToolBar()->findAction(CPatientChartToolBar::eExportPdf)->trigger();
        CPatientChartManager::setSaveFileDialog({});
        blank = onPaper(dialog, pdf);
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("in the PDF: ") + blank.join(QLatin1Char('|'))));

        const QString printed = out.path() + QStringLiteral("/printed.pdf");
        // Takes the place of the print dialog: it turns the printer to a PDF file and returns
        // true, as if accepted. The print path can then be checked in the same way as the export.
        CPatientChartManager::setPrintDialog([printed](QPrinter* printer, QWidget*) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        });
        dialog.toolBar(1)->getFirstToolBar()->findAction(CPatientChartToolBar::ePrint)->trigger();
        CPatientChartManager::setPrintDialog({});
        blank = onPaper(dialog, printed);
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("printed: ") + blank.join(QLatin1Char('|'))));

        // No answer was given, so the chart is flagged by code to have it saved. It keeps its
        // boxes unchecked, which is what the reopened chart is examined for.
        dialog.manager()->setAllPagesModified(true);
        dialog.slotSaveChart();
        stored = dialog.manager()->chartName();
        QVERIFY(!stored.isEmpty());
    }
    {
        // A second window, so the pages are built from the stored file and not taken from memory.
        CPatientChartDialog dialog(stored, 1, &window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(dialog.manager()->chartName(), stored);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
        const QStringList blank = onScreen(dialog);
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("reopened: ") + blank.join(QLatin1Char('|'))));
        dialog.manager()->clearModified();
    }
    QResource::unregisterResource(skin + QStringLiteral("skin.rcc"));
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// Capture in the chart window: the image-select dialog in capture mode, and
// OK stores the page as a "Captured" image of the chosen (newest) visit.
void TestPatientChartDialog::chartsPrintAsPaper_data()
{
    // An empty chart name opens a new chart from the template of the given kind; the kind is also
    // the index of the tool bar to use.
    QTest::addColumn<QString>("chart");
    QTest::addColumn<int>("kind");
    QTest::newRow("demo treatment chart") << kDemoChart << 0;
    QTest::newRow("new questionnaire") << QString() << 1;
}

// The charts of the demo clinic as exported and printed: the patient's chart
// number filled in beside its caption, no screen control on the paper (the
// questionnaire's "+" and "Clear" buttons), and nothing that poppler finds
// broken in the drawing (a box scaled to nothing leaves a singular matrix).
void TestPatientChartDialog::chartsPrintAsPaper()
{
    QFETCH(QString, chart);
    QFETCH(int, kind);
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    QTemporaryDir out;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.bDataExport = true;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    CPatientChartDialog dialog(chart, kind);
    dialog.show();
    // The chart is opened from the event loop; exporting before there is a page would give nothing
    // to look at.
    QTRY_COMPARE(dialog.manager()->chartType(), kind);
    QTRY_VERIFY(dialog.manager()->pageCount() >= 1);

    const QString exported = out.path() + QStringLiteral("/exported.pdf");
    CPatientChartManager::setSaveFileDialog(
        [exported](QWidget*, const QString&, const QString&, const QString&) { return exported; });
    dialog.toolBar(kind)->getFirstToolBar()->findAction(CPatientChartToolBar::eExportPdf)->trigger();
    CPatientChartManager::setSaveFileDialog({});
    const QString printed = out.path() + QStringLiteral("/printed.pdf");
    // Writes the print to a PDF file, so that the loop below can put the exported and the printed
    // file through the same checks.
    CPatientChartManager::setPrintDialog([printed](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        return true;
    });
    dialog.toolBar(kind)->getFirstToolBar()->findAction(CPatientChartToolBar::ePrint)->trigger();
    CPatientChartManager::setPrintDialog({});

    // Where a screen control would show on a page: a button whole, a
    // drop-down's arrow at its right end.
    const auto controls = [](CChartPage* page) {
        QList<QPair<QString, QRect>> out;
        for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
            auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
            if (!proxy || !proxy->widget() || !proxy->isVisible())
                continue;
            const QRectF rect = proxy->mapRectToScene(proxy->boundingRect()).translated(-page->pageRect().topLeft());
            if (auto* button = qobject_cast<QPushButton*>(proxy->widget()))
                out << qMakePair(button->text(), rect.adjusted(2, 2, -2, -2).toAlignedRect());
            else if (qobject_cast<QComboBox*>(proxy->widget()))
                out << qMakePair(QStringLiteral("drop-down arrow"),
                                 QRectF(rect.right() - 14, rect.top() + 2, 10, rect.height() - 4).toAlignedRect());
        }
        return out;
    };
    for (const QString& pdf : {exported, printed}) {
        QStringList drawn;
        for (int i = 0; i < dialog.manager()->pageCount(); ++i) {
            CChartPage* page = dialog.manager()->page(i);
            const QString stem = out.path() + QStringLiteral("/control%1").arg(i + 1);
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QString::number(page->dpiX()), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(i + 1),
                               QStringLiteral("-l"), QString::number(i + 1), pdf, stem});
            const QImage image(stem + QStringLiteral(".png"));
            QVERIFY(!image.isNull());
            for (const auto& [name, rect] : controls(page)) {
                // Shrunk by the two pixels that markedPixels() adds, so the area counted is the
                // control's own and a line beside it does no harm. A single dark pixel is enough
                // here, as no part of a control may be printed.
                if (markedPixels(image, rect.adjusted(2, 2, -2, -2)) > 0)
                    drawn << name;
            }
        }
        QVERIFY2(drawn.isEmpty(), qPrintable(pdf + QStringLiteral(": ") + drawn.join(QLatin1Char('|'))));
        QProcess text;
        // -layout keeps what stands side by side on one line of text, so that the number follows
        // its caption; the last "-" sends the text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000) && text.exitCode() == 0);
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        // Matches the caption with or without a colon, followed by at least one space or line
        // break and the number. An empty field fails, and the message then shows the whole text.
        QVERIFY2(QRegularExpression(QStringLiteral("Chart No\\.:?\\s+K0001")).match(words).hasMatch(), qPrintable(words));
        QVERIFY2(text.readAllStandardError().isEmpty(), qPrintable(pdf));
        QProcess raster;
        // The pictures of this run are not used. It renders the whole file to see whether poppler
        // writes anything to its error output, so a coarse 30 dpi will do.
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf,
                                                  out.path() + QStringLiteral("/page")});
        QVERIFY(raster.waitForFinished(60000) && raster.exitCode() == 0);
        const QByteArray complaints = raster.readAllStandardError();
        QVERIFY2(complaints.isEmpty(), complaints.constData());
    }
    CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestPatientChartDialog::captureJoinsTheRecordset()
{
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    hub.recordsets()->setChartNo(QStringLiteral("K0001"));
    QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
    // The first recordset is the newest, the visit the image dialog proposes.
    const SRecordsetKey newest = hub.recordsets()->getRecordsets().value(0).getRecordsetKey();
    // Reads the captured images through a new CRecordsetData, so the names come from the server
    // and not from what the hub has already loaded.
    auto captures = [&]() {
        CRecordsetData server(&hub.client());
        server.setChartNo(QStringLiteral("K0001"));
        server.loadRecordsetsFromServer();
        server.loadRecordsetImagesFromServer(newest);
        QStringList names;
        for (const CRecordsetImage& image : server.getRecordsetImagesByModality(newest, QStringLiteral("Captured")))
            names << image.getFileName();
        return names;
    };
    const QStringList before = captures();

    CPatientChartDialog dialog(kDemoChart, 0);
    QTRY_COMPARE(dialog.manager()->chartName(), kDemoChart);
    CModalDriver driver;
    bool asked = false;
    // The capture action blocks in this dialog, so the answer is prepared first. If OK is disabled
    // the dialog is rejected, which lets the test fail at the count below instead of hanging.
    driver.expect([&asked](QWidget* widget) {
        auto* select = qobject_cast<CImageSelectDialog*>(widget);
        if (!select)
            return false;
        asked = true;
        QPushButton* ok = select->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        if (!ok->isEnabled())
            select->reject();
        else
            ok->click();
        return true;
    });
    m_questions.clear();
    dialog.toolBar(0)->getFirstToolBar()->findAction(CPatientChartToolBar::eCapture)->trigger();
    QVERIFY(asked);
    // A capture that went wrong would have been reported in a message box.
    QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
    const QStringList after = captures();
    QCOMPARE(after.size(), before.size() + 1);
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// K0003's treatment plan typed and saved, then the history tab: no question
// and nothing stored again. The questionnaire saved keeps the template's
// order; opened again, one more box ticked and saved, the stored file differs
// by that box only; saved with nothing changed (or a tick taken back), nothing
// is sent and the chart is not dated anew.
void TestPatientChartDialog::savedChartsStayAsStored()
{
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0003")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.bDataExport = true;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    // A question answered Yes would store the chart again.
    m_answer = 1;
    m_questions.clear();
    // Saves by the tool-bar action of the given tab, as a user does.
    auto save = [](CPatientChartDialog& dialog, int kind) {
        dialog.toolBar(kind)->getFirstToolBar()->findAction(CPatientChartToolBar::eSaveChart)->trigger();
    };
    QString history;
    QByteArray stored;
    {
        CPatientChartDialog dialog(QString(), 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
        CChartItemTextBox* box = dialog.manager()->insertTextBox();
        QVERIFY(box);
        CChartView* view = dialog.chartView(0);
        // Here the text is really typed and not set by code: the view gets the focus, a double
        // click in the middle of the box starts editing, and the keys go to the viewport. Text
        // entered this way must reach the chart and mark it as modified without notifyModified().
        view->setFocus();
        const QPoint inside = view->mapFromScene(box->getRect().center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
        QTRY_VERIFY(box->isEditing());
        QTest::keyClicks(view->viewport(), QStringLiteral("Upper arch first"));
        QCOMPARE(box->toPlainText(), QStringLiteral("Upper arch first"));
        QVERIFY(dialog.manager()->isModified());
        int before = storingRequests().size();
        save(dialog, 0);
        QVERIFY(!dialog.manager()->chartName().isEmpty());
        QVERIFY(!dialog.manager()->isModified());
        // One save, one storing request: a new chart goes up as a file by chart number and needs
        // nothing more.
        QCOMPARE(storingRequests().size(), before + 1);
        QVERIFY(storingRequests().last().startsWith(QLatin1String("POST /api/v1/fs/filesbychartnor2")));

        before = storingRequests().size();
        dialog.tabWidget()->setCurrentIndex(1);
        QCOMPARE(dialog.chartKind(), 1);
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
        // The tab change leaves a chart that was just saved, so it must neither ask nor store. A
        // question answered with the 1 set above would show up as a further request.
        QCOMPARE(storingRequests().size(), before);

        // The questionnaire, new from the template: saved in the template's order.
        QTRY_COMPARE(dialog.manager()->pageCount(), 2);
        QCheckBox* allergies = questionnaireBox(dialog, QStringLiteral("Allergies"));
        QVERIFY(allergies);
        allergies->click();
        save(dialog, 1);
        history = dialog.manager()->chartName();
        QVERIFY2(!history.isEmpty(), qPrintable(m_questions.join('|')));
        stored = storedChart(&hub.client(), 1, history);
        QStringList blocks;
        // Keeps the block starts and page breaks of the stored file, to compare their order. A
        // block line is cut at its second quotation mark: <Block Name="General" and whatever
        // follows becomes <Block Name="General. A page break has no quotation mark and stays
        // whole.
        for (const QByteArray& line : stored.split('\n')) {
            if (line.trimmed().startsWith("<Block ") || line.trimmed() == "<PageBreak/>")
                blocks << QString::fromUtf8(line.trimmed()).section(QLatin1Char('"'), 0, 1);
        }
        QCOMPARE(blocks, (QStringList {QStringLiteral("<Block Name=\"General"), QStringLiteral("<Block Name=\"Teeth"),
                                       QStringLiteral("<PageBreak/>"), QStringLiteral("<Block Name=\"Consent"),
                                       QStringLiteral("<Block Name=\"Signature")}));
        before = storingRequests().size();
        dialog.tabWidget()->setCurrentIndex(0);
        QCOMPARE(dialog.chartKind(), 0);
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
        QVERIFY(dialog.close());
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
        QCOMPARE(storingRequests().size(), before);
    }
    {
        // Opens the questionnaire just stored in a new window, so the comparison covers reading
        // the file as well as writing it.
        CPatientChartDialog dialog(history, 1);
        QTRY_COMPARE(dialog.manager()->chartName(), history);
        QTRY_COMPARE(dialog.manager()->pageCount(), 2);
        QCheckBox* allergies = questionnaireBox(dialog, QStringLiteral("Allergies"));
        QCheckBox* asthma = questionnaireBox(dialog, QStringLiteral("Asthma"));
        QVERIFY(allergies && asthma);
        QVERIFY(allergies->isChecked());
        asthma->click();
        int before = storingRequests().size();
        save(dialog, 1);
        QVERIFY(storingRequests().size() > before);
        // A change of a stored chart also updates its record by PUT. mid(before) leaves out the
        // requests made before this save.
        QVERIFY(storingRequests().mid(before).contains(QStringLiteral("PUT /api/v1/zezedor/patientcharts")));
        const QByteArray again = storedChart(&hub.client(), 1, history);
        const QStringList changed = changedLines(stored, again);
        // Allergies was ticked already, so Asthma's line is the one that may differ. The text is
        // checked too, because unequal line counts also give a list of one.
        QCOMPARE(changed.size(), 1);
        QVERIFY2(changed.first().startsWith(QLatin1String("<CheckBox Content=\"Asthma\" IsChecked=\"true\"")),
                 qPrintable(changed.join('|')));

        // Nothing changed since, or a tick given and taken back: nothing is sent.
        QStringList updated;
        // The dates as they stand after the last real save, to be compared with those after the
        // two empty ones.
        serverCharts(&hub.client(), QStringLiteral("K0003"), &updated);
        before = storingRequests().size();
        save(dialog, 1);
        // Two clicks leave the box as it was, yet the chart counts as modified. The save has to
        // notice that the content is the same: it clears the flag and sends nothing.
        asthma->click();
        asthma->click();
        QVERIFY(dialog.manager()->isModified());
        save(dialog, 1);
        QVERIFY(!dialog.manager()->isModified());
        QCOMPARE(storingRequests().size(), before);
        QStringList after;
        serverCharts(&hub.client(), QStringLiteral("K0003"), &after);
        QCOMPARE(after, updated);
        QCOMPARE(storedChart(&hub.client(), 1, history), again);
        dialog.tabWidget()->setCurrentIndex(0);
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
        QCOMPARE(storingRequests().size(), before);
    }
    m_answer = 3;
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// The server refuses the first new chart and the first change of a stored
// one: each is kept on this computer marked unsent, the user is told it goes
// later, the window shows it again as kept, and it goes when the window opens
// again or once the server is back, as the user wrote it.
void TestPatientChartDialog::chartsTheServerDidNotTakeAreKept()
{
    m_standin.stop();
    QFile::remove(m_requestLog);
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                             {QStringLiteral("--request-log"), m_requestLog, QStringLiteral("--refuse-request"),
                              QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2"), QStringLiteral("1"),
                              QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/fs/filesforupdate"), QStringLiteral("1")}),
             qPrintable(m_standin.errorText()));
    m_token = m_standin.requestClientToken();
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    m_questions.clear();
    const QStringList before = serverCharts(&hub.client());
    // Collects the text boxes of all pages, to see which version of a chart the window shows.
    const auto textOf = [](CPatientChartDialog& dialog) {
        QStringList texts;
        for (int i = 0; i < dialog.manager()->pageCount(); ++i)
            for (QGraphicsItem* item : dialog.manager()->page(i)->items())
                if (auto* box = dynamic_cast<CChartItemTextBox*>(item))
                    texts << box->toPlainText();
        return texts;
    };
    // Looks at the last message: it must say both that the save did not reach the server and that
    // it will be sent again.
    const auto toldLater = [this] {
        return !m_questions.isEmpty() && m_questions.last().contains(QLatin1String("could not be saved to the server"))
            && m_questions.last().contains(QLatin1String("will be sent again"));
    };

    QString kept;
    {
        CPatientChartDialog dialog(QString(), 0);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
        CChartItemTextBox* box = dialog.manager()->insertTextBox();
        QVERIFY(box);
        box->setPlainText(QStringLiteral("Kept while refused"));
        box->notifyModified();
        dialog.slotSaveChart();
        QVERIFY2(toldLater(), qPrintable(m_questions.join('|')));
        kept = dialog.manager()->chartName();
        // The server has given no name, so the chart has one made on this computer. It counts as
        // saved, hence the cleared flag.
        QVERIFY(CUnsentCharts::isLocalName(kept));
        QVERIFY(!dialog.manager()->isModified());
        QCOMPARE(serverCharts(&hub.client()), before);
        QCOMPARE(CUnsentCharts::kept(QStringLiteral("K0001")).size(), 1);
        QVERIFY(entryNames(dialog.thumbnailWidget()).contains(kept));
        // Left without a question: it is saved here.
        QVERIFY(dialog.close());
        // The one message is the notice from the save; closing has added none.
        QCOMPARE(m_questions.size(), 1);
    }
    // Opened again, the window sends it: the server names it, the window lists that name.
    QString stored;
    {
        // The constructor sends what was kept before it fills the list, so the checks follow
        // without waiting. The new name is found as the one not in `before`.
        CPatientChartDialog dialog(QString(), 0);
        const QStringList after = serverCharts(&hub.client());
        QCOMPARE(after.size(), before.size() + 1);
        for (const QString& name : after)
            if (!before.contains(name))
                stored = name;
        QVERIFY(CUnsentCharts::kept(QStringLiteral("K0001")).isEmpty());
        QVERIFY(entryNames(dialog.thumbnailWidget()).contains(stored));
        // The local name is replaced and not listed beside the server's.
        QVERIFY(!entryNames(dialog.thumbnailWidget()).contains(kept));
        QVERIFY(storedChart(&hub.client(), 0, stored).contains("Kept while refused"));
    }
    // A change of the stored chart refused: kept under its name, read from here, not downloaded over.
    {
        CPatientChartDialog dialog(stored, 0);
        QTRY_COMPARE(dialog.manager()->chartName(), stored);
        QVERIFY(textOf(dialog).contains(QStringLiteral("Kept while refused")));
        CChartItemTextBox* box = dialog.manager()->insertTextBox();
        QVERIFY(box);
        // The first update request is refused as well. This chart already has a name from the
        // server, so it is kept under that name and not under a local one.
        box->setPlainText(QStringLiteral("Changed while refused"));
        box->notifyModified();
        m_questions.clear();
        dialog.slotSaveChart();
        QVERIFY2(toldLater(), qPrintable(m_questions.join('|')));
        QCOMPARE(dialog.manager()->chartName(), stored);
        QVERIFY(CUnsentCharts::isKept(stored));
        QVERIFY(!storedChart(&hub.client(), 0, stored).contains("Changed while refused"));
    }
    {
        // The window's opening sends it; with the server refusing again it stays kept.
        m_standin.stop();
        CPatientChartDialog dialog(stored, 0);
        QTRY_COMPARE(dialog.manager()->chartName(), stored);
        QVERIFY(textOf(dialog).contains(QStringLiteral("Changed while refused")));
        QVERIFY(CUnsentCharts::isKept(stored));
    }
    // The server back: what was kept goes, as the user wrote it.
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                             {QStringLiteral("--request-log"), m_requestLog}),
             qPrintable(m_standin.errorText()));
    m_token = m_standin.requestClientToken();
    hub.client().setBaseUrl(m_standin.baseUrl());
    hub.client().setBearerToken(m_token);
    QCOMPARE(CUnsentCharts::sendAll(), 0);
    QVERIFY(!CUnsentCharts::isKept(stored));
    const QByteArray sent = storedChart(&hub.client(), 0, stored);
    // Both texts are there, since the second was written into the chart that already held the
    // first.
    QVERIFY(sent.contains("Changed while refused") && sent.contains("Kept while refused"));
    // The update went to the chart already stored and made no further one.
    QCOMPARE(serverCharts(&hub.client()).size(), before.size() + 1);
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// The server refuses a new chart and this computer cannot keep it (its
// outbox folder cannot be made): the message names that folder, and the
// window's close asks before the work is gone, also after a save from the
// question failed again.
void TestPatientChartDialog::unwritableOutboxNamedAndWorkKept()
{
    m_standin.stop();
    QStringList refusals;
    // Refuses the first three uploads of a new chart. The test saves twice, by the button and from
    // the close question, and neither may get through.
    for (const char* nth : {"1", "2", "3"})
        refusals << QStringLiteral("--refuse-request") << QStringLiteral("POST")
                 << QStringLiteral("/api/v1/fs/filesbychartnor2") << QLatin1String(nth);
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                             QStringList {QStringLiteral("--request-log"), m_requestLog} + refusals),
             qPrintable(m_standin.errorText()));
    m_token = m_standin.requestClientToken();
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    // A file where the outbox folder goes: nothing can be kept in it.
    const QString outbox = appData.path() + QStringLiteral("/Outbox");
    // A plain file with the folder's name makes it impossible to create the folder, whatever
    // rights the user running the test has.
    QFile occupied(outbox);
    QVERIFY(occupied.open(QIODevice::WriteOnly) && occupied.write("x") == 1);
    occupied.close();
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    const QStringList before = serverCharts(&hub.client());
    m_questions.clear();
    {
        CPatientChartDialog dialog(QString(), 0);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
        CChartItemTextBox* box = dialog.manager()->insertTextBox();
        QVERIFY(box);
        box->setPlainText(QStringLiteral("Written while nothing could be kept"));
        box->notifyModified();
        dialog.slotSaveChart();
        QCOMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions.first().contains(QLatin1String("could not be saved"))
                     && m_questions.first().contains(QDir::toNativeSeparators(outbox)),
                 qPrintable(m_questions.first()));
        // Stored neither on the server nor here, so the chart must stay modified; clearing the
        // flag would let the window close without a question.
        QVERIFY(dialog.manager()->isModified());
        // Closed: asked; cancelled, the window stays with the work.
        m_answer = 0;
        QVERIFY(!dialog.close());
        // The failed save's notice and the close question.
        QCOMPARE(m_questions.size(), 2);
        QVERIFY2(m_questions.last().contains(QLatin1String("Do you want to save changes?")), qPrintable(m_questions.last()));
        // Saved from the question and refused again: told, and still open with the work.
        m_answer = 1;
        QVERIFY(!dialog.close());
        // Two more: the close question, answered with save, and the notice that this save failed
        // too. The close is given up because of that failure.
        QCOMPARE(m_questions.size(), 4);
        QVERIFY2(m_questions.last().contains(QDir::toNativeSeparators(outbox)), qPrintable(m_questions.last()));
        QVERIFY(dialog.manager()->isModified());
        m_answer = 3;
        // Discarding is the user's own decision, so now the window may go with the work.
        QVERIFY(dialog.close());
    }
    m_answer = 3;
    QCOMPARE(serverCharts(&hub.client()), before);
    QVERIFY(CUnsentCharts::kept(QStringLiteral("K0001")).isEmpty());
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// Charts saved with a lost reply earlier in the run, then the outbox cannot
// take an item (a file where its folder goes): a save with the server up
// reaches the server directly, once, and the user is told it is not kept on
// this computer; with the server away the pages stay modified and the close
// asks. Nothing typed is lost either way.
void TestPatientChartDialog::failedKeepAfterLostReplyLosesNothing_data()
{
    QTest::addColumn<bool>("stored");   // the chart was stored before the lost reply
    QTest::addColumn<bool>("serverUp"); // the server answers when the outbox cannot keep
    QTest::newRow("new chart, server up") << false << true;
    QTest::newRow("new chart, server away") << false << false;
    QTest::newRow("stored chart, server up") << true << true;
    QTest::newRow("stored chart, server away") << true << false;
}

void TestPatientChartDialog::failedKeepAfterLostReplyLosesNothing()
{
    QFETCH(bool, stored);
    QFETCH(bool, serverUp);
    m_standin.stop();
    QFile::remove(m_requestLog);
    // A stored chart is sent as an update, a new one as a file by chart number; the lost reply has
    // to be set for the path the row will use.
    const QString path = stored ? QStringLiteral("/api/v1/fs/filesforupdate") : QStringLiteral("/api/v1/fs/filesbychartnor2");
    // With --drop-reply the request is carried out and its answer is lost: the server has the
    // chart while the window cannot know it.
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                             {QStringLiteral("--request-log"), m_requestLog, QStringLiteral("--drop-reply"),
                              QStringLiteral("POST"), path, QStringLiteral("1")}),
             qPrintable(m_standin.errorText()));
    m_token = m_standin.requestClientToken();
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    const QStringList before = serverCharts(&hub.client());
    m_questions.clear();
    m_answer = 0;
    // A QVERIFY that fails in here marks the test as failed but leaves just this lambda; the test
    // itself goes on.
    const auto type = [](CPatientChartDialog& dialog, const QString& text) {
        CChartItemTextBox* box = dialog.manager()->insertTextBox();
        QVERIFY(box);
        box->setPlainText(text);
        box->notifyModified();
    };
    {
        CPatientChartDialog dialog(stored ? kDemoChart : QString(), 0);
        if (stored)
            QTRY_COMPARE(dialog.manager()->chartName(), kDemoChart);
        QTRY_VERIFY(dialog.manager()->pageCount() >= 1);
        type(dialog, QStringLiteral("Saved with a lost reply"));
        dialog.slotSaveChart();
        QVERIFY(!dialog.manager()->isModified());
        // Without a reply the chart is kept as unsent, and the window treats it as saved.
        QCOMPARE(CUnsentCharts::kept(QStringLiteral("K0001")).size(), 1);
        // The outbox's next try finds the first send on the server.
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QVERIFY(CUnsentCharts::kept(QStringLiteral("K0001")).isEmpty());

        // The outbox cannot take an item now.
        const QString outbox = appData.path() + QStringLiteral("/Outbox");
        // The folder exists by now, as a chart was kept in it, so it is removed before a file
        // takes its place.
        QVERIFY(QDir(outbox).removeRecursively());
        QFile occupied(outbox);
        QVERIFY(occupied.open(QIODevice::WriteOnly) && occupied.write("x") == 1);
        occupied.close();
        if (!serverUp)
            m_standin.stop();
        type(dialog, QStringLiteral("Typed while nothing could be kept"));
        m_questions.clear();
        dialog.slotSaveChart();
        QVERIFY2(!m_questions.isEmpty(), "the save told nothing");
        // With the server up, the edit is stored there and the message says it is not kept on this
        // computer. With the server away it is stored nowhere, so the message names the folder and
        // the chart stays modified.
        if (serverUp) {
            QVERIFY2(m_questions.first().contains(QLatin1String("not kept")), qPrintable(m_questions.join('|')));
        } else {
            QVERIFY2(m_questions.first().contains(QDir::toNativeSeparators(outbox)), qPrintable(m_questions.join('|')));
            QVERIFY(dialog.manager()->isModified());
        }
        // Escape: asked, unless the edit is on the server.
        m_questions.clear();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Escape in the normal mode closes the window. With the server up it goes at once. With
        // the server away the first Escape is cancelled by m_answer 0 and the window stays; the
        // second, with 3, discards and closes.
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        if (!serverUp) {
            QVERIFY2(m_questions.size() == 1 && m_questions.first().contains(QLatin1String("Do you want to save changes?")),
                     qPrintable(m_questions.join('|')));
            QVERIFY(dialog.isVisible());
            m_answer = 3;
            dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        }
        QVERIFY(!dialog.isVisible());
    }
    m_answer = 3;
    if (serverUp) {
        // One chart more than before at most, holding both edits.
        const QStringList after = serverCharts(&hub.client());
        QCOMPARE(after.size(), before.size() + (stored ? 0 : 1));
        // A stored chart brings no new name, so the demo chart is the one to read; for a new chart
        // the loop finds the name that was not there before.
        QString name = kDemoChart;
        for (const QString& one : after)
            if (!before.contains(one))
                name = one;
        const QByteArray file = storedChart(&hub.client(), 0, name);
        QVERIFY(file.contains("Saved with a lost reply"));
        QVERIFY(file.contains("Typed while nothing could be kept"));
    } else {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
    }
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// Offline, a stored chart cannot be read: the window says so and shows no
// blank page in its place; Save makes no chart of it. A new chart is made
// only when the user asks for one.
void TestPatientChartDialog::unreadChartIsNoBlankChart()
{
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    // The new chart at the end is made while the server is away, so the template has to be on this
    // computer already.
    copyTemplates(appData.path());
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    const QStringList before = serverCharts(&hub.client());
    QVERIFY(before.contains(kDemoChart));
    // Stopped only now: the patient and the list have to be read first, and the window then fails
    // on the chart itself.
    m_standin.stop();
    m_questions.clear();
    m_answer = 0;
    {
        CPatientChartDialog dialog(kDemoChart, 0);
        // The requested chart is tried once the event loop runs.
        QTRY_VERIFY(!m_questions.isEmpty() || dialog.manager()->pageCount() > 0);
        QCOMPARE(dialog.manager()->pageCount(), 0);
        QVERIFY(dialog.manager()->chartName().isEmpty());
        QVERIFY2(m_questions.size() == 1 && m_questions.first().contains(QLatin1String("could not be read")),
                 qPrintable(m_questions.join('|')));
        // There is no chart in hand, so Save must leave nothing behind, neither a kept chart nor a
        // modified flag.
        dialog.slotSaveChart();
        QVERIFY(CUnsentCharts::kept(QStringLiteral("K0001")).isEmpty());
        QVERIFY(!dialog.manager()->isModified());
        // Asked for: a new chart from the template.
        QVERIFY(dialog.toolBar(0)->isButtonEnabled(CPatientChartToolBar::eNewChart));
        dialog.slotAddNewChart();
        QVERIFY(dialog.manager()->pageCount() >= 1);
        // The answer is still Cancel, so close() can succeed only if nothing is asked: a new chart
        // that was not changed may go silently.
        QVERIFY(dialog.close());
    }
    m_answer = 3;
    QVERIFY(CUnsentCharts::kept(QStringLiteral("K0001")).isEmpty());
    // Started again for the tests that follow.
    QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/standin"),
                             {QStringLiteral("--request-log"), m_requestLog}),
             qPrintable(m_standin.errorText()));
    m_token = m_standin.requestClientToken();
    CCommonstore::getInstance().setAppDataLocation(QString());
}


// K0003's questionnaire open in two chart windows, as on two workstations.
// The first ticks one box and saves; the second ticks another and saves:
// both are kept, nobody is asked, and the second window shows the first's
// tick too. Where both change the same box, the second is asked, with
// "Keep the Other Chart" the default answer.
void TestPatientChartDialog::twoWorkstationsOnOneChart()
{
    CHubFixture hub(m_standin.baseUrl(), m_token);
    QTemporaryDir appData;
    CCommonstore::getInstance().setAppDataLocation(appData.path());
    // A failing QVERIFY returns from the function at once; the guard puts the answer and the path
    // back in that case too.
    auto restore = qScopeGuard([this] {
        m_answer = 3;
        CCommonstore::getInstance().setAppDataLocation(QString());
    });
    QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0003")), 0);
    kpquellarclient::x9ds::SAccountInfo user;
    user.bDataExport = true;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    m_answer = 1;
    m_questions.clear();
    const auto save = [](CPatientChartDialog& dialog) {
        dialog.toolBar(1)->getFirstToolBar()->findAction(CPatientChartToolBar::eSaveChart)->trigger();
    };
    // Looks in the stored file for the box with this caption and reads no further than the end of
    // its tag, so the state of the next box is not taken for this one. A caption that is not there
    // counts as not ticked.
    const auto isChecked = [](const QByteArray& chart, const QString& caption) {
        const int at = chart.indexOf("<CheckBox Content=\"" + caption.toUtf8() + "\"");
        return at >= 0 && chart.mid(at, chart.indexOf('>', at) - at).contains("IsChecked=\"true\"");
    };
    QString history;
    {
        // Makes the common starting point, a stored questionnaire with Diabetes ticked. The window
        // closes before the two others open.
        CPatientChartDialog fresh(QString(), 1);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QTRY_COMPARE(fresh.manager()->pageCount(), 2);
        QCheckBox* diabetes = questionnaireBox(fresh, QStringLiteral("Diabetes"));
        QVERIFY(diabetes);
        diabetes->click();
        save(fresh);
        history = fresh.manager()->chartName();
        QVERIFY(!history.isEmpty());
    }
    const QByteArray first = storedChart(&hub.client(), 1, history);
    QVERIFY(!isChecked(first, QStringLiteral("Allergies")) && !isChecked(first, QStringLiteral("Asthma")));

    // Both are opened before either saves, so they start from the same version. From one's first
    // save on, the other works on an older one.
    CPatientChartDialog one(history, 1);
    CPatientChartDialog other(history, 1);
    for (CPatientChartDialog* dialog : {&one, &other}) {
        QTRY_COMPARE(dialog->manager()->chartName(), history);
        QTRY_COMPARE(dialog->manager()->pageCount(), 2);
    }
    questionnaireBox(one, QStringLiteral("Allergies"))->click();
    save(one);
    QVERIFY(!one.manager()->isModified());
    QVERIFY(isChecked(storedChart(&hub.client(), 1, history), QStringLiteral("Allergies")));

    // Another field on the other: both kept, no question.
    CModalDriver driver;
    QStringList asked;
    QString defaultAnswer;
    questionnaireBox(other, QStringLiteral("Asthma"))->click();
    save(other);
    QVERIFY(!other.manager()->isModified());
    QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
    // Three ticks from three sources: Diabetes from the start, Allergies from one, Asthma from the
    // other. A plain overwrite by the second save would have lost Allergies.
    const QByteArray both = storedChart(&hub.client(), 1, history);
    QVERIFY(isChecked(both, QStringLiteral("Allergies")));
    QVERIFY(isChecked(both, QStringLiteral("Asthma")));
    QVERIFY(isChecked(both, QStringLiteral("Diabetes")));
    // The box is looked up again at each try, as taking in the other window's change may rebuild
    // the page.
    QTRY_VERIFY(questionnaireBox(other, QStringLiteral("Allergies"))
                && questionnaireBox(other, QStringLiteral("Allergies"))->isChecked());

    // The same field on both, each to another value: asked, the safe answer the default.
    const auto since = [](CPatientChartDialog& dialog) -> QComboBox* {
        for (int i = 0; i < dialog.manager()->pageCount(); ++i) {
            for (QGraphicsItem* item : dialog.manager()->page(i)->items()) {
                auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
                if (auto* combo = proxy ? qobject_cast<QComboBox*>(proxy->widget()) : nullptr; combo && combo->count() > 2)
                    return combo;
            }
        }
        return nullptr;
    };
    QVERIFY(since(one) && since(other));
    const int was = since(one)->currentIndex();
    // Gives three different values: the old one, one's and the other's. From 0, one takes 1 and
    // the other 2; from 1 they take 2 and 0; from 2 they take 1 and 0. If two were equal there
    // would be no conflict to ask about.
    since(one)->setCurrentIndex(was == 1 ? 2 : 1);
    save(one);
    const QByteArray ones = storedChart(&hub.client(), 1, history);
    since(other)->setCurrentIndex(was == 1 ? 0 : (was == 2 ? 0 : 2));
    // Set up before the save, which blocks in this window. It notes the text and the default
    // button first, because the click ends the dialog, and then picks the answer by its caption.
    driver.expect([&](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        asked << box->textLabel()->text();
        for (QAbstractButton* button : box->buttonBox()->buttons()) {
            auto* push = qobject_cast<QPushButton*>(button);
            if (push && push->isDefault())
                defaultAnswer = push->text();
        }
        for (QAbstractButton* button : box->buttonBox()->buttons()) {
            if (button->text() == QLatin1String("Keep the Other Chart")) {
                button->click();
                return true;
            }
        }
        return false;
    });
    save(other);
    QTRY_VERIFY(!driver.pending());
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(QLatin1String("another workstation")), qPrintable(asked.first()));
    QCOMPARE(defaultAnswer, QStringLiteral("Keep the Other Chart"));
    // Keeping the other chart means that nothing is written: the file is still byte for byte what
    // `one` stored.
    QCOMPARE(storedChart(&hub.client(), 1, history), ones);

    // Kept the other's: the window is that chart as stored, unmodified, and
    // its next change is its own to save, and to be asked about at close.
    QVERIFY(!other.manager()->isModified());
    QCOMPARE(other.manager()->pageCount(), 2);
    // The window has taken over the value of `one` and dropped its own.
    QCOMPARE(since(other)->currentIndex(), since(one)->currentIndex());
    QVERIFY(isChecked(ones, QStringLiteral("Allergies")) && !isChecked(ones, QStringLiteral("Heart disease")));
    m_questions.clear();
    // A change made after the conflict is based on the version now stored, so it is saved without
    // another question.
    questionnaireBox(other, QStringLiteral("Heart disease"))->click();
    QVERIFY(other.manager()->isModified());
    save(other);
    QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
    QVERIFY(!other.manager()->isModified());
    const QByteArray after = storedChart(&hub.client(), 1, history);
    QVERIFY(isChecked(after, QStringLiteral("Heart disease")));
    // Every line but the ticked box's and the dates the save stamps is the other's, byte for byte.
    const QList<QByteArray> onesLines = ones.split('\n');
    const QList<QByteArray> afterLines = after.split('\n');
    QCOMPARE(afterLines.size(), onesLines.size());
    QStringList changed;
    for (int i = 0; i < afterLines.size(); ++i) {
        if (afterLines.at(i) != onesLines.at(i))
            changed << QString::fromUtf8(afterLines.at(i).trimmed());
    }
    // The box's line comes first in the file; any further differing lines must be dates.
    QVERIFY2(changed.size() >= 1 && changed.first().contains(QLatin1String("Heart disease")), qPrintable(changed.join('|')));
    for (const QString& line : changed.mid(1))
        QVERIFY2(line.contains(QLatin1String("Date")), qPrintable(changed.join('|')));

    questionnaireBox(other, QStringLiteral("Diabetes"))->click();
    QVERIFY(other.manager()->isModified());
    m_answer = 0;
    // The unsaved change to Diabetes makes the close ask. Cancel keeps the window, and the stored
    // file must not have changed by it.
    QVERIFY(!other.close());
    QVERIFY2(m_questions.size() == 1 && m_questions.first().contains(QLatin1String("Do you want to save changes?")),
             qPrintable(m_questions.join('|')));
    QCOMPARE(storedChart(&hub.client(), 1, history), after);
    // The two windows are destroyed before the guard above runs, so the answer is set back here
    // already.
    m_answer = 3;
}

// The test class is declared in this source file, so its moc output has to be included here as
// well.
KALVORA_TEST_MAIN(TestPatientChartDialog)
#include "test_patientchartdialog.moc"
