// The patient chart scene offscreen: templates, insertion, menus, keys,
// drawing with the mouse, formatting, and print and PDF output checked with
// poppler's tools.

#include "canonymizepatientinfo.h"
#include "longnames.h"
#include "cchartdialogs.h"
#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "buttonpicture.h"
#include "cchartitemtextbox.h"
#include "cchartitemtoothcode.h"
#include "cpatientchartdocuments.h"
#include "cpatientchartmaker.h"
#include "cpatientchartmanager.h"
#include "patientchartitems.h"
#include "ctestenvironment.h"

#include "crecordinghttpserver.h"
#include "datetimetext.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "spatientdisplayinfo.h"

#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

// A history questionnaire with a signature block: "Clear" and a date label.
const char* const kHistoryTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<HistoryChart Name="Sign" Version="1" Locale="en">
 <PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="10" MarginBottom="10" MarginLeft="10" MarginRight="10" HeaderHeight="20" FooterHeight="10"/>
 <Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="" VerticalAlignment="">
  <Label Content="Chart No." FontSize="9pt" ItemType="0" Left="0" Top="0" Width="40" Height="6"/>
 </Header>
 <Footer FontFamily="" FontSize="" HorizontalAlignment="Left" VerticalAlignment=""/>
 <PageContent FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="" VerticalAlignment="">
  <Block Name="Signature" IsVisible="true" Left="10" Top="30">
   <Label Content="Signature" FontSize="9pt" ItemType="0" Left="0" Top="0" Width="30" Height="6"/>
   <Label Content="" FontSize="9pt" ItemType="41" Left="0" Top="30" Width="40" Height="6"/>
   <CheckBox Content="Penicillin" IsChecked="false" Left="50" Top="0" Width="30" Height="6"/>
   <Button Content="Clear" Left="100" Top="0" Width="20" Height="8"/>
   <TextBox Name="sign" Content="" Left="0" Top="8" Width="120" Height="20"/>
  </Block>
  <PageBreak/>
  <Label Content="Page two" FontSize="9pt" ItemType="0" Left="0" Top="0" Width="60" Height="6"/>
 </PageContent>
</HistoryChart>
)";

// Builds the event by hand and delivers it straight to the scene, so no view or real cursor is
// involved. Only the scene position is filled in; the last and button-down positions stay at Qt's
// defaults, and code that reads those would see (0,0) here.
void sendMouse(QGraphicsScene* scene, QEvent::Type type, const QPointF& point, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(point);
    // These lines follow Qt's convention: a move names no causing button but lists the held ones,
    // while a release names the button that went up and lists none as held.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setAccepted(false);
    QCoreApplication::sendEvent(scene, &event);
}

// One press, at most one move and one release with the left button. Equal points leave out the
// move, which turns the call into a plain click; drawingModes relies on this difference.
void drag(QGraphicsScene* scene, const QPointF& from, const QPointF& to)
{
    sendMouse(scene, QEvent::GraphicsSceneMousePress, from, Qt::LeftButton);
    if (from != to)
        sendMouse(scene, QEvent::GraphicsSceneMouseMove, to, Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, to, Qt::LeftButton);
}

// Counts children of groups too, because the scene's item list includes them. Templates may bring
// items of the same type, so the tests compare counts taken before and after an action instead of
// expecting fixed numbers.
int countOfType(QGraphicsScene* scene, int type)
{
    int n = 0;
    for (QGraphicsItem* item : scene->items()) {
        if (item->type() == type)
            ++n;
    }
    return n;
}

// Records the texts of the next popup menu and picks the named action (or none).
class CMenuAnswer : public QObject
{
public:
    // Filled by appending and not emptied again, so one object serves one menu. It stays empty
    // when no menu came up, which is how an expected empty list is matched.
    QStringList texts;
    // Tells a menu that never appeared from one that appeared without entries; the texts alone are
    // empty in both cases.
    bool shown = false;
    explicit CMenuAnswer(const QString& choice = QString())
        : m_choice(choice)
    {
        // Polls every 10 ms, because a popup may run its own event loop and hold up the caller;
        // the timer still fires inside that loop. The object must therefore exist before the menu
        // is requested. Ticks without an active menu do nothing and the polling goes on.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                texts << action->text();
                if (action->text() == m_choice)
                    chosen = action;
            }
            // Stops before the menu is answered, so that events processed while it closes can't
            // lead to a second reading that would add the texts twice.
            m_timer.stop();
            if (chosen) {
                // The action is made current and confirmed with Return, so the menu ends as it
                // does for a user and the code that opened it gets its choice in the normal way.
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        m_timer.start(10);
    }

private:
    QString m_choice;
    QTimer m_timer;
};

// Returns standard output only. The exit code and the 30 second wait aren't evaluated: a program
// that doesn't start gives an empty string, so callers learn of trouble from the text they look
// for.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each test works on a manager, view, server, hub and data folder that init has built anew, so no
// chart or template carries over from one test to the next. The class is declared in a source
// file, and its Q_OBJECT macro therefore needs the moc include at the very end.
class TestPatientChartScene : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the private slots by itself: this one once at the start, init and cleanup
    // around each test and each data row. A slot ending in _data supplies the rows for the test of
    // the same name.
    void initTestCase();
    void init();
    void cleanup();
    void templatesOncePerKind();
    void missingTemplateTriedAgain();
    void insertionPlacesBelowContent();
    void cancelledInsertRemovesItem();
    void contextMenusByKind();
    void deleteKeyRule();
    void drawingModes();
    void signatureStrokeDatesBlock();
    void freeDrawStoredFromPress_data();
    void freeDrawStoredFromPress();
    void formattingReachesTextBoxOnly();
    void pdfExportAndPrint();
    void emptyCategoryHintReadsOnPaper();
    void longNamesKeepTheirLine_data();
    void longNamesKeepTheirLine();

private:
    void selectOnly(QGraphicsItem* item);
    // Exports the shown chart as a PDF to `target`, as its save dialog would name it.
    bool exportPdfTo(const QString& target);
    std::unique_ptr<ktest::CRecordingHttpServer> m_server;
    std::unique_ptr<CHubFixture> m_hub;
    // Holds the Layouts folders from which the manager reads its templates. cleanup leaves it
    // alone; the next init replaces it, or the test object's destructor removes it.
    std::unique_ptr<QTemporaryDir> m_appData;
    std::unique_ptr<CPatientChartManager> m_manager;
    std::unique_ptr<CPatientChartView> m_view;
    // Texts of the message boxes raised through the chart manager's handler, in order of
    // appearance. init empties the list last, so anything reported during setup doesn't count.
    QStringList m_messages;
};

// Replaces the save dialog for the length of one export. The lambda holds the target by reference,
// so the hook has to be emptied before returning, or a later export would read a dead reference.
// Success means a file with content: QFileInfo gives size 0 for a missing file, so that case
// returns false as well.
bool TestPatientChartScene::exportPdfTo(const QString& target)
{
    CPatientChartManager::setSaveFileDialog([&](QWidget*, const QString&, const QString&, const QString&) { return target; });
    m_manager->exportChartToPdf();
    CPatientChartManager::setSaveFileDialog({});
    return QFileInfo(target).size() > 0;
}

void TestPatientChartScene::initTestCase()
{
    // The handler is set once for the whole run and captures this object, which outlives all the
    // tests. It answers at once with 0, so a message box raised this way can't block the run.
    CChartManager::setMessageBoxHandler([this](const QString&, const QString& text, int,
                                               const kalvora::MessageButtons&, QWidget*) {
        m_messages << text;
        return 0;
    });
}

// The order matters: the server has to listen before its address goes into the hub fixture, and
// the account, settings and data folder are ready before the manager is created. A failing check
// here ends init early and Qt Test doesn't run the test that was to follow.
void TestPatientChartScene::init()
{
    m_server.reset(new ktest::CRecordingHttpServer);
    QVERIFY(m_server->start());
    m_hub.reset(new CHubFixture(m_server->baseUrl()));
    CPatientInfo patient;
    patient.setChartNo(QStringLiteral("K0001"));
    patient.setFirstName(QStringLiteral("Zelda"));
    patient.setLastName(QStringLiteral("Quartermain"));
    m_hub->patients()->setPatientInfo(patient);
    kpquellarclient::x9ds::SAccountInfo user;
    // exportChartToPdf needs this right. The last part of pdfExportAndPrint logs in an account
    // without it to see the export refused.
    user.bDataExport = true;
    user.strAccountName = QStringLiteral("clerk");
    m_hub->account()->setLoginedUser(user);
    // The grid is black and fully opaque on purpose: pdfExportAndPrint finds it on the screen
    // image by counting pixels with a grey value below 128, which a pale or translucent grid might
    // not reach.
    auto* grid = m_hub->settings()->getSharingSettingData()->getTools()->getGrid();
    grid->setSpacing(5);
    grid->setStroke(QStringLiteral("#000000"));
    grid->setStrokeOpacity(1);
    grid->setStrokeThickness(1);
    m_appData.reset(new QTemporaryDir);
    CCommonstore::getInstance().setAppDataLocation(m_appData->path());
    // The environment variable must point to the test data. When it is unset the path begins at
    // "/patientchart/", the copy below fails and the check stops the setup.
    const QString testdata = qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/patientchart/");
    QDir().mkpath(m_appData->path() + QStringLiteral("/Layouts/TreatmentChart"));
    QVERIFY(QFile::copy(testdata + QStringLiteral("TreatmentChart.tpl"),
                        m_appData->path() + QStringLiteral("/Layouts/TreatmentChart/TreatmentChart.tpl")));
    QDir().mkpath(m_appData->path() + QStringLiteral("/Layouts/HistoryChart"));
    // The history template comes from the constant above and not from the test data, since the
    // tests depend on its details: the empty label of type 41 inside a block, the page break that
    // makes two pages, and the text "Page two".
    QFile history(m_appData->path() + QStringLiteral("/Layouts/HistoryChart/HistoryChart.tpl"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    history.write(kHistoryTemplate);
    history.close();
    m_manager.reset(new CPatientChartManager);
    m_view.reset(new CPatientChartView(m_manager.get()));
    m_view->resize(800, 900);
    m_manager->setView(m_view.get());
    m_messages.clear();
}

// The manager goes first, then the view, the hub and finally the server whose address the hub was
// built with. The shared data location is cleared as well, since it would otherwise outlast the
// test.
void TestPatientChartScene::cleanup()
{
    m_manager.reset();
    m_view.reset();
    m_hub.reset();
    m_server.reset();
    CCommonstore::getInstance().setAppDataLocation(QString());
}

// Qt ignores setSelected on an item that isn't selectable, so the flag is set first. The item must
// already be on a scene, because the selection is cleared through it.
void TestPatientChartScene::selectOnly(QGraphicsItem* item)
{
    item->scene()->clearSelection();
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    item->setSelected(true);
}

// Compares pointers, not contents: going from treatment to history and back must return the same
// info objects. This holds only while the manager keeps one document per kind and doesn't parse
// the template again on each new chart.
void TestPatientChartScene::templatesOncePerKind()
{
    QVERIFY(m_manager->newChart(0, QString()));
    CTreatmentInfo* treatment = m_manager->treatmentInfo();
    QVERIFY(treatment);
    QVERIFY(m_manager->pageCount() >= 1);
    QVERIFY(m_manager->newChart(1, QString()));
    // Two pages come from the single PageBreak in the history template.
    QCOMPARE(m_manager->pageCount(), 2);
    CHistoryInfo* history = m_manager->historyInfo();
    QVERIFY(history);
    QVERIFY(m_manager->newChart(0, QString()));
    QCOMPARE(m_manager->treatmentInfo(), treatment);
    QCOMPARE(m_manager->chartInfo(), static_cast<CPatientChartInfo*>(treatment));
    QCOMPARE(m_manager->historyInfo(), history);

    // Any other kind is refused and the document stays.
    CLogCapture log({QStringLiteral("Patient")});
    m_manager->loadChart(2);
    QVERIFY(log.contains(QStringLiteral("Unsupported chart type(2)")));
    QCOMPARE(m_manager->chartInfo(), static_cast<CPatientChartInfo*>(treatment));

    // A missing stored chart falls back to a new one.
    QVERIFY(!m_manager->openChart(QStringLiteral("gone.xml")));
    QVERIFY(log.contains(QStringLiteral(": Load Chart failed. (gone.xml:0)")));
}

// With the local file gone and the server answering 404, newChart still returns true but leaves no
// treatment info and no pages, and exactly one message is raised. The second call must send
// further requests, which shows that a failed load isn't remembered as final.
void TestPatientChartScene::missingTemplateTriedAgain()
{
    QFile::remove(m_appData->path() + QStringLiteral("/Layouts/TreatmentChart/TreatmentChart.tpl"));
    m_server->setResponder([](const ktest::SRecordedRequest&) {
        ktest::SScriptedReply reply;
        reply.status = 404;
        return reply;
    });
    QVERIFY(m_manager->newChart(0, QString()));
    QVERIFY(!m_manager->treatmentInfo());
    QCOMPARE(m_manager->pageCount(), 0);
    QCOMPARE(m_messages, QStringList({QStringLiteral("The chart template could not be loaded.")}));
    // The number of requests per attempt is left open; it only has to be above zero here and to
    // grow with the next attempt.
    const int asked = m_server->requests().size();
    QVERIFY(asked > 0);
    QVERIFY(m_manager->newChart(0, QString()));
    QVERIFY(m_server->requests().size() > asked);
}

void TestPatientChartScene::insertionPlacesBelowContent()
{
    QVERIFY(m_manager->newChart(0, QString()));
    auto* page = static_cast<CPatientChartPage*>(m_manager->createPage());
    m_manager->setCurrentPage(m_manager->pageCount() - 1);
    const QRectF content = page->marginRect();
    // The divisor is the float 25.4f widened to double, about 25.39999962. QCOMPARE accepts
    // doubles that differ by roughly one part in 10^12, while 25.4 and 25.4f differ by more than
    // one part in 10^8, so a plain 25.4 would break the comparisons below.
    const double mm = page->dpiX() / double(25.4f);
    const double mmY = page->dpiY() / double(25.4f);
    const QRectF first = page->insertionRect(CChartItem::eTypeTextBox);
    // The box is set in by 5 mm on each side, hence 10 mm less width, and its height depends on
    // the type: 50, 10 or 30 mm. At 96 dpi, for example, 5 mm are about 18.9 pixels and 50 mm
    // about 189.
    QCOMPARE(first.left(), content.left() + 5 * mm);
    QCOMPARE(first.top(), content.top());
    QCOMPARE(first.width(), content.width() - 10 * mm);
    QCOMPARE(first.height(), 50 * mmY);
    QCOMPARE(page->insertionRect(CChartItem::eTypeLabel).height(), 10 * mmY);
    QCOMPARE(page->insertionRect(CChartItem::eTypeTreatmentCategory).height(), 30 * mmY);

    CChartItemTextBox* box = m_manager->insertTextBox();
    QVERIFY(box && box->isSelected());
    QCOMPARE(box->getRect(), first);
    // The rectangle is worked out from what is on the page at the time of the call, so after one
    // insertion the next proposal starts at or below the first box.
    const QRectF second = page->insertionRect(CChartItem::eTypeTextBox);
    QVERIFY(second.top() >= first.bottom());
    // A nearly full page: the new box ends one pixel above the content bottom.
    box->setRect(QRectF(first.left(), content.bottom() - 20, first.width(), 10));
    // The box now ends 10 pixels above the content bottom, far too little for another 50 mm text
    // box below it. The proposal is then held inside the content area, even though it overlaps
    // what is there.
    const QRectF last = page->insertionRect(CChartItem::eTypeTextBox);
    QCOMPARE(last.bottom(), content.bottom() - 1);
}

void TestPatientChartScene::cancelledInsertRemovesItem()
{
    QVERIFY(m_manager->newChart(0, QString()));
    CChartPage* page = m_manager->getCurrentPage();
    const int teeth = countOfType(page, CChartItemToothCode::eTypeToothCode);
    CModalDriver driver;
    // The expectation is registered before the insert call, since the dialog opens during that
    // call. The callback returns false for any other widget, which leaves the expectation open,
    // and true once the dialog has been answered.
    driver.expect([](QWidget* w) {
        if (!qobject_cast<CChartToothCode*>(w))
            return false;
        static_cast<QDialog*>(w)->reject();
        return true;
    });
    m_manager->insertToothCode();
    // The count must be back at its old value, so an item put on the page for the dialog has to be
    // gone after the rejection.
    QCOMPARE(countOfType(page, CChartItemToothCode::eTypeToothCode), teeth);

    driver.expect([](QWidget* w) {
        auto* box = qobject_cast<CChartLabelBox*>(w);
        if (!box)
            return false;
        // Sets the dialog's text member directly instead of typing. accept then makes insertLabel
        // return the item with this text, and the page must count as modified.
        box->m_strLabelText = QStringLiteral("Next visit");
        box->accept();
        return true;
    });
    CChartItemLabel* label = m_manager->insertLabel();
    QVERIFY(label);
    QCOMPARE(label->labelText(), QStringLiteral("Next visit"));
    QVERIFY(page->isModified());
}

void TestPatientChartScene::contextMenusByKind()
{
    // One row per chart kind (0 treatment, 1 history) and item type. The expected list is compared
    // whole, so order and number of entries matter; an empty list stands for no menu entries at
    // all.
    struct SCase
    {
        int kind = 0;
        int itemType = 0;
        QStringList expected;
    };
    const QList<SCase> cases {
        {0, CChartItem::eTypeTextBox, {QStringLiteral("Delete")}},
        {0, CChartItem::eTypeLabel, {QStringLiteral("Edit"), QStringLiteral("Delete")}},
        {0, CChartItemToothCode::eTypeToothCode, {QStringLiteral("Edit Dental Chart"), QStringLiteral("Delete")}},
        {1, CChartItem::eTypeLineDraw, {QStringLiteral("Delete")}},
        {1, CChartItem::eTypeLabel, {}},
    };
    for (const SCase& c : cases) {
        // Clears the changes left by the round before, so that newChart doesn't find unsaved work
        // in the chart it replaces.
        m_manager->clearModified();
        QVERIFY(m_manager->newChart(c.kind, QString()));
        CChartPage* page = m_manager->getCurrentPage();
        CChartItem* item = nullptr;
        if (c.itemType == CChartItem::eTypeLineDraw) {
            auto* line = new CChartItemLineDraw;
            page->addItem(line);
            item = line;
        } else if (c.itemType == CChartItem::eTypeLabel && c.kind == 1) {
            // History labels are taken from the template. The scene also holds items that aren't
            // chart items, for which the conversion gives null.
            for (QGraphicsItem* g : page->items()) {
                CChartItem* chartItem = chartItemFromGraphicsItem(g);
                if (chartItem && chartItem->getType() == CChartItem::eTypeLabel) {
                    item = chartItem;
                    break;
                }
            }
            // The first label found may belong to the header, where no menu is shown anyway.
            // Moving it to the body makes sure the empty result comes from the history chart's
            // rule for labels and not from the section.
            item->setSection(CChartItem::eSectionBody);
        } else {
            // Inserts through the page and not through the manager: the manager's calls for labels
            // and tooth codes open a dialog, as cancelledInsertRemovesItem shows, while these
            // return the item directly.
            auto* p = static_cast<CPatientChartPage*>(page);
            if (c.itemType == CChartItem::eTypeTextBox)
                item = p->insertTextBox();
            else if (c.itemType == CChartItem::eTypeLabel)
                item = p->insertLabel();
            else
                item = p->insertToothCode();
        }
        QVERIFY(item);
        CMenuAnswer answer;
        m_manager->slotItemContextMenu(item, QPoint(100, 100));
        // Waits longer than the 10 ms polling interval, so a menu that comes up only after the
        // call has returned is still caught and closed before the comparison.
        QTest::qWait(30);
        QCOMPARE(answer.texts, c.expected);
    }
    // A header item shows nothing; "Delete" removes the item.
    m_manager->clearModified();
    QVERIFY(m_manager->newChart(0, QString()));
    auto* page = static_cast<CPatientChartPage*>(m_manager->getCurrentPage());
    CChartItemTextBox* box = page->insertTextBox();
    box->setSection(CChartItem::eSectionHeader);
    {
        // The inner scope ends this object's timer before the next CMenuAnswer is created. Two of
        // them alive together would compete for the same popup.
        CMenuAnswer answer;
        m_manager->slotItemContextMenu(box, QPoint(100, 100));
        QTest::qWait(30);
        QVERIFY(!answer.shown);
    }
    box->setSection(CChartItem::eSectionBody);
    CChartItemToothCode* teeth = page->insertToothCode();
    CMenuAnswer answer(QStringLiteral("Delete"));
    m_manager->slotItemContextMenu(teeth, QPoint(100, 100));
    // No waiting here, so the item must be off the page when the call returns. contains compares
    // only the pointer and doesn't touch the item, which may be deleted by now.
    QVERIFY(!page->items().contains(teeth));
}

// The key and the context menu follow different rules: deleteSelectedItem takes away a selected
// label but leaves a tooth code where it is, although that item's menu offers "Delete".
void TestPatientChartScene::deleteKeyRule()
{
    QVERIFY(m_manager->newChart(0, QString()));
    auto* page = static_cast<CPatientChartPage*>(m_manager->getCurrentPage());
    CChartItemLabel* label = page->insertLabel();
    selectOnly(label);
    m_manager->deleteSelectedItem();
    QVERIFY(!page->items().contains(label));
    CChartItemToothCode* teeth = page->insertToothCode();
    selectOnly(teeth);
    m_manager->deleteSelectedItem();
    QVERIFY(page->items().contains(teeth));
}

void TestPatientChartScene::drawingModes()
{
    QVERIFY(m_manager->newChart(0, QString()));
    CChartPage* page = m_manager->getCurrentPage();
    const QRectF rect = page->pageRect();
    const QPointF inside = rect.center();

    // A click without moving leaves nothing and ends the mode; a drag stays in it.
    const int rectangles = countOfType(page, CChartItemRectDraw::eTypeRectangle);
    m_manager->setRectDrawMode(true);
    drag(page, inside, inside);
    QCOMPARE(countOfType(page, CChartItemRectDraw::eTypeRectangle), rectangles);
    QCOMPARE(m_manager->mode(), CChartManager::EMode::eNone);
    // The click has ended the mode, so it must be set again. After a real drag it remains
    // eFigure3, and the next shape could be drawn without another call.
    m_manager->setRectDrawMode(true);
    drag(page, inside, inside + QPointF(40, 30));
    QCOMPARE(countOfType(page, CChartItemRectDraw::eTypeRectangle), rectangles + 1);
    QCOMPARE(m_manager->mode(), CChartManager::EMode::eFigure3);

    // A line dragged beyond the page stops at its edge; with the grid it snaps.
    m_manager->setLineDrawMode(true);
    // Remembers the items present before the drag, because the template may contain lines of its
    // own and the new one can only be told apart by its absence from this list.
    const QList<QGraphicsItem*> existing = page->items();
    // Ends 500 pixels to the right of the page. The line's right end must then lie within one
    // pixel of the page edge.
    drag(page, inside, QPointF(rect.right() + 500, inside.y() + 3));
    CChartItemFreeDraw* line = nullptr;
    for (QGraphicsItem* item : page->items()) {
        if (item->type() == CChartItem::eTypeLineDraw && !existing.contains(item))
            line = static_cast<CChartItemLineDraw*>(item);
    }
    QVERIFY(line);
    QVERIFY(qAbs(line->scenePath().boundingRect().right() - rect.right()) < 1.0);
    page->setGridVisible(true);
    QVERIFY(page->gridSpacing() > 0);
    // The offsets of 2.4 and 1.3 spacings aren't whole steps, so a line starting on a grid point
    // would end between grid lines. The expected end comes from snapToGrid itself, which ties the
    // test to the page's own rounding. Line mode is still on from the previous drag.
    const QPointF off = inside + QPointF(page->gridSpacing() * 2.4, page->gridSpacing() * 1.3);
    drag(page, inside, off);
    const QPointF snapped = page->snapToGrid(off);
    bool found = false;
    for (QGraphicsItem* item : page->items()) {
        // Leaves out the template's lines and the one from the first drag, so only the line drawn
        // with the grid shown is measured.
        if (item->type() == CChartItem::eTypeLineDraw && item != line && !existing.contains(item)) {
            const QRectF b = static_cast<CChartItemFreeDraw*>(item)->scenePath().boundingRect();
            found = qAbs(b.right() - snapped.x()) < 1.0 && qAbs(b.bottom() - snapped.y()) < 1.0;
        }
    }
    QVERIFY(found);
    page->setGridVisible(false);

    // A press outside the page does nothing in any mode.
    const int before = page->items().size();
    m_manager->setEllipseDrawMode(true);
    // Starts 50 pixels outside the top left corner and ends in the middle. Where the press lands
    // decides: moving onto the page afterwards must not begin a shape.
    drag(page, QPointF(rect.left() - 50, rect.top() - 50), inside);
    QCOMPARE(page->items().size(), before);

    // Escape while dragging takes the shape off the page.
    const int ellipses = countOfType(page, CChartItemEllipseDraw::eTypeEllipse);
    // Ellipse mode is still on after the refused press. No release is sent, so the shape is
    // unfinished but already on the page when cancelDrawing is called.
    sendMouse(page, QEvent::GraphicsSceneMousePress, inside, Qt::LeftButton);
    sendMouse(page, QEvent::GraphicsSceneMouseMove, inside + QPointF(30, 30), Qt::LeftButton);
    QCOMPARE(countOfType(page, CChartItemEllipseDraw::eTypeEllipse), ellipses + 1);
    m_manager->cancelDrawing();
    QCOMPARE(countOfType(page, CChartItemEllipseDraw::eTypeEllipse), ellipses);
    QVERIFY(page->isModified());
}

void TestPatientChartScene::signatureStrokeDatesBlock()
{
    QVERIFY(m_manager->newChart(1, QString()));
    CChartPage* page = m_manager->getCurrentPage();
    CChartItemLabel* dateLabel = nullptr;
    QGraphicsItem* group = nullptr;
    for (QGraphicsItem* item : page->items()) {
        // Type 41 is the ItemType of the empty label in the signature block. Its parent item is
        // the block's group, which gives the place where the stroke has to land.
        if (auto* label = dynamic_cast<CChartItemLabel*>(item); label && label->labelType() == 41) {
            dateLabel = label;
            group = item->parentItem();
        }
    }
    QVERIFY(dateLabel && group);
    QVERIFY(dateLabel->labelText().isEmpty());
    // The middle of the group in scene coordinates, so that the press falls on the block. The
    // label must be empty before the stroke and carry today's date in the configured format after
    // it.
    const QPointF onBlock = group->sceneBoundingRect().center();
    m_manager->setFreeDrawMode(true);
    drag(page, onBlock, onBlock + QPointF(20, 5));
    QCOMPARE(dateLabel->labelText(), dateToString(currentDate(), getDateFormat()));
    CChartItemFreeDraw* stroke = nullptr;
    for (QGraphicsItem* item : page->items()) {
        // The stroke is a top level item of the page; it doesn't become a child of the block it
        // was drawn on.
        if (item->type() == CChartItem::eTypeFreeDraw && !item->parentItem())
            stroke = static_cast<CChartItemFreeDraw*>(item);
    }
    QVERIFY(stroke);
    QCOMPARE(stroke->getBorderColor(), QColor(QStringLiteral("#000000")));

    // Double clicks in a history chart open nothing; drawn strokes may be deleted by menu.
    m_manager->slotItemDoubleClicked(stroke);
    CMenuAnswer answer;
    m_manager->slotItemContextMenu(stroke, QPoint(50, 50));
    QTest::qWait(30);
    QCOMPARE(answer.texts, QStringList({QStringLiteral("Delete")}));
}

void TestPatientChartScene::freeDrawStoredFromPress_data()
{
    // Both kinds are run because their strokes are stored in different places: per page in a
    // history chart, in one annotation list in a treatment chart.
    QTest::addColumn<int>("kind");
    QTest::newRow("treatment") << int(CPatientChartManager::eTreatment);
    QTest::newRow("history") << int(CPatientChartManager::eHistory);
}

// A stroke is stored from where the pen went down, with a visible line.
void TestPatientChartScene::freeDrawStoredFromPress()
{
    QFETCH(int, kind);
    QVERIFY(m_manager->newChart(kind, QString()));
    CChartPage* page = m_manager->getCurrentPage();
    // Runs the chart maker on the current chart and returns the strokes it would store, so the
    // test sees the saved form and not the items on screen. The caller owns the info object taken
    // from the maker. History strokes are gathered over all pages; whatever isn't a history chart
    // is read as a treatment chart.
    auto storedStrokes = [this] {
        CPatientChartMaker maker(m_manager.get());
        std::unique_ptr<CPatientChartInfo> saved(maker.takeChartInfo());
        QVector<SAnnoPath> strokes;
        if (auto* history = dynamic_cast<CHistoryInfo*>(saved.get())) {
            for (const SHistoryPage& each : history->getContent()->m_vecPage)
                strokes += each.m_vecFreeDraw;
        } else if (saved) {
            strokes = static_cast<CTreatmentInfo*>(saved.get())->getContent()->m_annotations.m_vecFreeDraw;
        }
        return strokes;
    };
    const int before = storedStrokes().size();
    const QPointF press = page->pageRect().topLeft() + QPointF(40, 700);
    const QPointF path[] = {press, press + QPointF(30, 5), press + QPointF(60, 20)};
    m_manager->setFreeDrawMode(true);
    // Sent singly because two moves are needed. The press and the two moves make three points; the
    // release repeats the last position and must not add a fourth.
    sendMouse(page, QEvent::GraphicsSceneMousePress, path[0], Qt::LeftButton);
    sendMouse(page, QEvent::GraphicsSceneMouseMove, path[1], Qt::LeftButton);
    sendMouse(page, QEvent::GraphicsSceneMouseMove, path[2], Qt::LeftButton);
    sendMouse(page, QEvent::GraphicsSceneMouseRelease, path[2], Qt::LeftButton);

    const QVector<SAnnoPath> strokes = storedStrokes();
    QCOMPARE(strokes.size(), before + 1);
    const SAnnoPath* stroke = nullptr;
    for (const SAnnoPath& each : strokes) {
        // Only the count of three points marks the stroke. The pointer refers into the list above,
        // which stays unchanged until the test ends.
        if (each.m_listPoints.size() == 3)
            stroke = &each;
    }
    QVERIFY(stroke);
    const QStringList points = stroke->m_listPoints;
    QCOMPARE(points.size(), 3);
    // Stored points are text in the form "x,y" in millimetres. A missing part reads as 0.
    auto toMm = [](const QString& text) {
        const QStringList xy = text.split(QLatin1Char(','));
        return QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
    };
    const double mmX = 25.4 / m_manager->dpiX();
    const double mmY = 25.4 / m_manager->dpiY();
    // Distances from the first point are compared, so the origin of the stored coordinates doesn't
    // matter. At 96 dpi, for example, the step of 30 by 5 pixels is about 7.94 by 1.32 mm. The
    // 0.05 mm allowed leaves room for rounding in the text; a lost or shifted starting point would
    // be far outside it.
    for (int i = 1; i < 3; ++i) {
        const QPointF stored = toMm(points.at(i)) - toMm(points.at(0));
        const QPointF drawn = path[i] - path[0];
        QVERIFY2(qAbs(stored.x() - drawn.x() * mmX) < 0.05 && qAbs(stored.y() - drawn.y() * mmY) < 0.05,
                 qPrintable(points.join(QLatin1Char(' '))));
    }
    QVERIFY(stroke->strokeThickness >= 1);
}

// First a line is selected while a text box is on the same page: bold and italic must leave the
// box's HTML exactly as it was. With the box itself selected, italic must change it.
void TestPatientChartScene::formattingReachesTextBoxOnly()
{
    QVERIFY(m_manager->newChart(0, QString()));
    auto* page = static_cast<CPatientChartPage*>(m_manager->getCurrentPage());
    m_manager->setCurrentPage(0);
    CChartItemTextBox* box = page->insertTextBox();
    box->setPlainText(QStringLiteral("Brackets"));
    auto* line = new CChartItemLineDraw;
    page->addItem(line);
    line->setLine(10, 10, 50, 50);
    selectOnly(line);
    const QString before = box->document()->toHtml();
    m_manager->setTextBold(true);
    m_manager->setTextItalic(true);
    QCOMPARE(box->document()->toHtml(), before);
    selectOnly(box);
    m_manager->setTextItalic(true);
    QVERIFY(box->document()->toHtml() != before);
}

void TestPatientChartScene::pdfExportAndPrint()
{
    // Ends the test as skipped when poppler's tools aren't installed, since run would only give
    // empty output for them.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("poppler-utils missing");
    QVERIFY(m_manager->newChart(0, QString()));
    auto* policy = m_hub->settings()->getSharingSettingData()->getPrivacyPolicy();
    QTemporaryDir out;
    QString target;
    QString proposal;
    // Captures by reference, so later parts change the target without setting the hook again and
    // read the last proposal from outside. For any filter but the PDF one it returns an empty
    // name, as a cancelled dialog does.
    CPatientChartManager::setSaveFileDialog([&](QWidget*, const QString&, const QString& p, const QString& filter) {
        proposal = p;
        return filter == QLatin1String("PDF (*.pdf)") ? target : QString();
    });
    // Privacy policy in use with the chart export switch: the question is asked and answered "anonymise".
    policy->setUsePrivacyPolicySetting(true);
    policy->setUseAnonymizeExportChart(true);
    // The grid is switched on so that the export can be seen to leave the screen setting alone
    // and, further down, to keep the grid off the paper.
    m_manager->setGridVisible(true);
    m_manager->setAllPagesModified(false);
    target = out.path() + QStringLiteral("/anonymous.pdf");
    {
        CLogCapture log({QStringLiteral("Patient")});
        CModalDriver driver;
        driver.expect([](QWidget* w) {
            auto* question = qobject_cast<CAnonymizePatientInfo*>(w);
            if (!question)
                return false;
            question->accept();
            return true;
        });
        m_manager->exportChartToPdf();
        // Nothing pending means the question really was asked; without this check an export that
        // skipped it would go unnoticed here.
        QVERIFY(!driver.pending());
        QVERIFY(log.contains(QStringLiteral("export chart to pdf  - use anonymization:(1)")));
    }
    // The proposed name ends in eight digits, an underscore, six digits and the extension.
    QVERIFY(QRegularExpression(QStringLiteral("\\d{8}_\\d{6}\\.pdf$")).match(proposal).hasMatch());
    // With no export folder stored yet the proposal is in the documents folder, then in the last one.
    QCOMPARE(QFileInfo(proposal).absolutePath(),
             QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absoluteFilePath());
    const QString info = run(QStringLiteral("pdfinfo"), {target});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // A4 is 210 mm wide, and 210 / 25.4 * 72 gives 595.3 points.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595"))), qPrintable(info.simplified()));
    QVERIFY(!run(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).contains(QStringLiteral("Quartermain")));
    QVERIFY(m_manager->isGridVisible());
    QVERIFY(m_manager->isAnonymized());

    // Without the policy nothing is asked and the name is in the clear.
    policy->setUsePrivacyPolicySetting(false);
    target = out.path() + QStringLiteral("/clear.pdf");
    m_manager->exportChartToPdf();
    // The first export went to the temporary folder, so the next proposal must start there.
    QCOMPARE(QFileInfo(proposal).absolutePath(), QFileInfo(out.path()).absoluteFilePath());
    QVERIFY(run(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).contains(QStringLiteral("Quartermain")));
    QVERIFY(!m_manager->isAnonymized());
    // The grid shown on screen is not on the paper: a grid row of the page is dark
    // on screen and white in the PDF (rendered at the screen's resolution).
    CChartPage* page = m_manager->getCurrentPage();
    QVERIFY(page->isGridVisible());
    const QRectF paper = page->pageRect();
    const QRectF content = page->marginRect();
    // A scene row that lies a whole number of spacings below the content top, near the middle.
    // With a content height of 1000 and a spacing of 19, for example, 1000 / 19 / 2 is cut to 26
    // and the row is 494 below the top.
    const int row = int(content.top() + page->gridSpacing() * int(content.height() / page->gridSpacing() / 2));
    QImage screen(paper.size().toSize(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        // The page is drawn at one image pixel per scene unit. The scope ends the painter before
        // the image is read.
        QPainter painter(&screen);
        page->render(&painter, QRectF(screen.rect()), paper);
    }
    auto darkIn = [](const QImage& image, int y, int x0, int x1) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    // Scene coordinates become image coordinates by taking off the paper's corner. The 4 pixels
    // left out at either end keep the content's edges out of the count.
    const int y = row - int(paper.top());
    const int x0 = int(content.left() - paper.left()) + 4;
    const int x1 = int(content.right() - paper.left()) - 4;
    // More than a quarter of the row must be dark. Vertical grid lines alone cross it only once
    // per spacing, so this needs the horizontal line itself.
    QVERIFY(darkIn(screen, y, x0, x1) > (x1 - x0) / 4);
    // Uses the page's own resolution so that row and column numbers fit both images. With
    // -singlefile the result is clear.png, without a page number in its name.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(page->dpiX()),
                                                   QStringLiteral("-png"), QStringLiteral("-singlefile"), target,
                                                   out.path() + QStringLiteral("/clear")});
    const QImage paperImage(out.path() + QStringLiteral("/clear.png"));
    QVERIFY(!paperImage.isNull());
    int darkOnPaper = 0;
    // Two rows to either side are included, because rounding may place the line slightly
    // differently in the two renderings.
    for (int dy = -2; dy <= 2; ++dy)
        darkOnPaper += darkIn(paperImage, y + dy, x0, x1);
    QCOMPARE(darkOnPaper, 0);
    // A file that cannot be written is reported.
    target = out.path() + QStringLiteral("/missing/folder/chart.pdf");
    m_manager->exportChartToPdf();
    QCOMPARE(m_messages.last(), QStringLiteral("The PDF file could not be written."));

    // Printing page 2 of the two-page history chart through a PDF printer.
    m_manager->clearModified();
    QVERIFY(m_manager->newChart(1, QString()));
    QCOMPARE(m_manager->pageCount(), 2);
    const QString printed = out.path() + QStringLiteral("/printed.pdf");
    // Stands in for the print dialog: it directs the printer to a PDF file, chooses page 2 only
    // and returns true for accepted. The one page in the result must carry "Page two", the label
    // that follows the template's page break.
    CPatientChartManager::setPrintDialog([&](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 2);
        return true;
    });
    {
        CLogCapture log({QStringLiteral("Patient")});
        m_manager->printChart();
        QVERIFY(log.contains(QStringLiteral("print chart  - use anonymization:(0)")));
    }
    QVERIFY(run(QStringLiteral("pdfinfo"), {printed}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QVERIFY(run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")}).contains(QStringLiteral("Page two")));
    // Both hooks refer to local variables of this test and must be emptied before it returns.
    CPatientChartManager::setPrintDialog({});
    CPatientChartManager::setSaveFileDialog({});

    // The export right comes first: refused, nothing is logged.
    m_hub->account()->setLoginedUser(kpquellarclient::x9ds::SAccountInfo());
    CModalDriver driver;
    // The refusal is a message that the driver answers. That the log has no export line shows that
    // the right is checked before the export is recorded.
    driver.expectMessage();
    CLogCapture log({QStringLiteral("Patient")});
    m_manager->exportChartToPdf();
    QVERIFY(!driver.pending());
    QVERIFY(!log.contains(QStringLiteral("export chart to pdf")));
}


// A treatment category box left empty, as the demo's chart has it: its hint
// on the exported page reads at 4.5:1 on the box's ground (pdftotext's word
// boxes on pdftoppm's unsmoothed page).
void TestPatientChartScene::emptyCategoryHintReadsOnPaper()
{
    // The template is rewritten before the first newChart of this test, since the manager reads it
    // then and keeps the result.
    const QString layout = m_appData->path() + QStringLiteral("/Layouts/TreatmentChart/TreatmentChart.tpl");
    QFile file(layout);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The pattern is greedy and spans lines, so it reaches from the first opening tag to the last
    // closing one and a single box takes the place of everything between. Its three categories are
    // empty, which makes the box show its hint.
    text.replace(QRegularExpression(QStringLiteral("<TreatmentCategory .*</TreatmentCategory>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 QStringLiteral("<TreatmentCategory PlaceholderText=\"Treatment category\" Left=\"0\" Top=\"110\" "
                                "Width=\"180\" Height=\"12\" Fill=\"\" FillOpacity=\"0\" LineStyle=\"1\" Stroke=\"#808080\" "
                                "StrokeOpacity=\"1\" StrokeThickness=\"1\"><Category1></Category1><Category2></Category2>"
                                "<Category3></Category3></TreatmentCategory>"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    QVERIFY(m_manager->newChart(0, QString()));
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/chart.pdf");
    QVERIFY(exportPdfTo(target));

    const int dpi = 144;
    // Smoothing is off for text and for vector shapes. Blended edge pixels would otherwise lower
    // the measured contrast of thin letters.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                   QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                                   QStringLiteral("no"), QStringLiteral("-singlefile"), target,
                                                   out.path() + QStringLiteral("/page")});
    const QImage page = QImage(out.path() + QStringLiteral("/page.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    const QString words = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), target, QStringLiteral("-")});
    // Matches either word wherever it stands on the page, so each occurrence has to meet the
    // contrast, not only the one in the box.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(Treatment|Category)</word>"));
    int seen = 0;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // pdftotext gives boxes in points and the image has 144 pixels per inch, so the factor is
        // 2: a word starting at 100 points starts at pixel 200. The box is rounded outwards and
        // then cut to the page, which keeps the pixel reads inside the image.
        const double k = dpi / 72.0;
        const QRect box = QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                 QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))
                              .toAlignedRect()
                          & page.rect();
        // The commonest colour in the word's box is taken as the ground. The strongest contrast of
        // any pixel against it then stands for the letters; 1 is the lowest ratio there is, hence
        // the starting value.
        const QRgb ground = ktest::commonestColour(page, box);
        double best = 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                best = qMax(best, ktest::contrastRatio(page.pixel(x, y), ground));
        }
        ++seen;
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("\"%1\" at %2:1 on %3")
                                             .arg(m.captured(5))
                                             .arg(best, 0, 'f', 2)
                                             .arg(QColor(ground).name())));
    }
    // Without a match the loop above checks nothing, so at least one word must have been seen.
    QVERIFY2(seen > 0, "the page shows no hint of the empty category box");
}

// The demo clinic's treatment chart with a long name: on screen the name
// keeps to its line at 7 pt or more, cut short with an ellipsis where it is
// too long, and in the exported PDF no word lies on another (the date of
// birth below it); the PDF's text layer reads the name as written.
void TestPatientChartScene::longNamesKeepTheirLine_data()
{
    // The rows are shared through longnames.h and carry the three columns fetched below: first
    // name, last name and whether the name is expected to fit whole.
    ktest::addLongNameRows();
}

void TestPatientChartScene::longNamesKeepTheirLine()
{
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(bool, whole);
    const QString layout = m_appData->path() + QStringLiteral("/Layouts/TreatmentChart/TreatmentChart.tpl");
    // QFile::copy doesn't overwrite an existing file, so the template put there by init has to go
    // first.
    QFile::remove(layout);
    QVERIFY(QFile::copy(qEnvironmentVariable("KALVORA_TESTDATA_DIR")
                            + QStringLiteral("/../standins/imagingserver/democharts/TreatmentChart.tpl"),
                        layout));
    // Starts from the patient set by init and changes only the names, so the other details stay.
    // This comes before newChart so that the new chart is built with the long name.
    CPatientInfo patient = m_hub->patients()->getPatientInfo();
    patient.setFirstName(firstName);
    patient.setLastName(lastName);
    m_hub->patients()->setPatientInfo(patient);
    QVERIFY(m_manager->newChart(0, QString()));
    CChartItemLabel* name = nullptr;
    for (QGraphicsItem* item : m_manager->getCurrentPage()->items()) {
        if (auto* label = dynamic_cast<CChartItemLabel*>(item); label && label->labelType() == CChartItemLabel::ePatientName)
            name = label;
    }
    QVERIFY(name);
    QCOMPARE(name->document()->lineCount(), 1);
    QVERIFY2(name->getFontPointSize() >= CChartItemLabel::kSmallestFitPoints,
             qPrintable(QString::number(name->getFontPointSize())));
    // The width the text would like must fit the label, with half a pixel for rounding.
    QVERIFY(name->document()->idealWidth() <= name->getRect().width() + 0.5);
    const QString shown = name->toPlainText();
    // A name that fits shows both parts. Otherwise the text ends with the ellipsis character
    // U+2026 and still has more than 20 characters, so it can't be cut down to almost nothing.
    if (whole)
        QVERIFY2(shown.contains(firstName) && shown.contains(lastName), qPrintable(shown));
    else
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() > 20, qPrintable(shown));
    // Shortening concerns only the displayed text; the label's own text keeps the full last name.
    QVERIFY2(name->labelText().contains(lastName), qPrintable(name->labelText()));

    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/chart.pdf");
    QVERIFY(exportPdfTo(target));
    const QString words = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), target, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QPair<QString, QRectF>> boxes;
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Each box shrinks by 0.3 points on all sides, so neighbours that merely touch don't count
        // as overlapping: two boxes meeting at 100 become 99.7 and 100.3.
        boxes.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))
                                         .adjusted(0.3, 0.3, -0.3, -0.3)});
    }
    QVERIFY(!boxes.isEmpty());
    for (int i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a word with itself.
        for (int j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes.at(i).second.intersects(boxes.at(j).second),
                     qPrintable(QStringLiteral("\"%1\" over \"%2\"").arg(boxes.at(i).first, boxes.at(j).first)));
    }
    if (whole) {
        const QString text = run(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
        QVERIFY2(text.contains(lastName) && text.contains(firstName), qPrintable(text));
    }
}

KALVORA_TEST_MAIN(TestPatientChartScene)
#include "test_patientchartscene.moc"
