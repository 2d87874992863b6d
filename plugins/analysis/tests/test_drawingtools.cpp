// The drawing and measuring tools of the analysis and viewer tabs' view tool
// bars, each plug-in file loaded as the host loads it, the demo cephalogram
// opened by the job the patient tab sends, the shared settings as the server
// serves them less the annotation line that older files lack: every tool is
// armed by its tool-bar button and used with the pointer over the picture, as
// a user does; the view then holds the new overlay and the grabbed frame
// shows it where the pointer went.

#include "analysis/canalysisdata.h"
#include "aplugin.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "cuifxgroupedtoolbar.h"
#include "cuifxtoolbarcontainer.h"
#include "cuifxtoolbarex.h"
#include "layout/clayout.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");

// The view tool bar's ids of the tools that leave an overlay.
enum ETool { eLength = 2, eFreeDraw = 3, eMultiLength = 8, eAngle = 9, eLine = 10, eRectangle = 11, eEllipse = 12,
             eMemo = 14 };

QString openJob(const QString& itemType)
{
    QJsonObject key {{"created_date", "2024-02-01"}, {"seq_no", "1"}};
    QJsonObject info {{"image", kCeph}, {"modality", "Cephalo_Lateral"}, {"vtosto_name", ""},
                      {"registered_filename", ""}};
    QJsonObject o {{"chart_no", "K0001"}, {"item_type", itemType}, {"recordset_key", key}, {"item_info", info}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// One tab as the host builds it: the plug-in file, its page shown and activated.
struct SLoadedTab
{
    QPluginLoader loader;
    APlugin* plugin = nullptr;
    QWidget* page = nullptr;

    explicit SLoadedTab(const QString& file)
        : loader(ktest::CTestEnvironment::buildDir() + QStringLiteral("/plugin/") + file)
    {
    }
    ~SLoadedTab()
    {
        if (plugin)
            plugin->uninitialize();
        delete page;
        delete loader.instance();
    }
    bool load(QObject* jobs)
    {
        plugin = qobject_cast<APlugin*>(loader.instance());
        if (!plugin)
            return false;
        plugin->setJobManager(jobs);
        plugin->initialize();
        page = plugin->getTabPage();
        if (!page)
            return false;
        page->resize(1200, 800);
        page->show();
        plugin->activate();
        // The user's window: active, so that typing reaches what has the focus.
        page->activateWindow();
        return QTest::qWaitForWindowActive(page);
    }
    viewdeck::CWidget* widget() const { return page ? page->findChild<viewdeck::CWidget*>() : nullptr; }
    viewdeck::CView2D* view() const
    {
        viewdeck::CWidget* w = widget();
        return w ? qobject_cast<viewdeck::CView2D*>(w->selectedView()) : nullptr;
    }
};

// The button of a tool; a tool of the grouped bar first has its group shown,
// as the user picks it from the group menu.
QAbstractButton* toolButton(QWidget* page, int id)
{
    auto* container = page->findChild<CUIFXToolBarContainer*>();
    if (!container)
        return nullptr;
    const int barId = container->toolBarIdOf(id);
    if (CUIFXGroupedToolBar* grouped = container->getGroupedToolBar()) {
        if (grouped->getToolBar(barId))
            grouped->setCurrentToolBar(barId);
    }
    for (CUIFXToolBarEx* bar : container->findChildren<CUIFXToolBarEx*>()) {
        if (QAction* action = bar->findAction(id))
            return qobject_cast<QAbstractButton*>(bar->widgetForAction(action));
    }
    return nullptr;
}

// Pointer input on the view host as the window system delivers it.
class CPointer
{
public:
    explicit CPointer(QWidget* target)
        : m_target(target)
    {
    }
    void move(QPoint to)
    {
        // In steps, as a hand moves.
        const QPoint from = m_at;
        for (int i = 1; i <= 8; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 8, Qt::NoButton);
    }
    void press(QPoint at)
    {
        move(at);
        m_buttons = Qt::LeftButton;
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    }
    void release(QPoint at)
    {
        move(at);
        m_buttons = Qt::NoButton;
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    void click(QPoint at)
    {
        press(at);
        release(at);
    }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        release(to);
    }

private:
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button)
    {
        QMouseEvent event(type, at, m_target->mapToGlobal(at), button, m_buttons, Qt::NoModifier);
        // As from the window system, so that a press also takes the focus.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(m_target, &event);
        m_at = at;
    }

    QWidget* m_target;
    QPoint m_at {0, 0};
    Qt::MouseButtons m_buttons = Qt::NoButton;
};

int countOf(viewdeck::CView2D* view, viewdeck::EOverlayType type)
{
    int n = 0;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(QString()))
        n += overlay.type == type ? 1 : 0;
    return n;
}

// Some pixel within two pixels of the point differs clearly between the frames.
bool changedNear(const QImage& before, const QImage& after, QPoint at)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            const QColor a = before.pixelColor(p);
            const QColor b = after.pixelColor(p);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 60)
                return true;
        }
    }
    return false;
}

QString where(QPoint p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

// The practice's shared settings as the program takes them from the server at
// its start, less the annotation line of the Tools group: files of older
// installations hold none (the demo clinic's own did not, until its settings
// were made from the program's defaults), and the tools must draw all the same.
bool loadServedSettingsWithoutAnnotationLine(kprestclient::CHttpClient& client, CSettingData* settings)
{
    const int kSettingFileType = 11;
    const QString name = QStringLiteral("KalvoraSharingSetting.xml");
    const QString folder = ktest::environment().root() + QStringLiteral("/served");
    QDir().mkpath(folder);
    if (CFileTransferHelper::downloadSystemFileFromServer(&client, kSettingFileType, name, folder) != 0)
        return false;
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const int before = text.size();
    text.remove(QRegularExpression(QStringLiteral("<Annotation>.*</Annotation>"),
                                   QRegularExpression::DotMatchesEverythingOption
                                       | QRegularExpression::InvertedGreedinessOption));
    if (text.size() == before || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    file.close();
    return readSettingDocument(file.fileName(), settings);
}

} // namespace

class TestDrawingTools : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    CJobRecorder m_jobs;
    std::map<QString, std::unique_ptr<SLoadedTab>> m_tabs;

    // The tab with the demo cephalogram open, built on first use.
    SLoadedTab* tab(const QString& name)
    {
        auto found = m_tabs.find(name);
        if (found != m_tabs.end())
            return found->second.get();
        static const QMap<QString, QPair<QString, QString>> files {
            {"Analysis", {"libAnalysisPlugin.so", "analysis"}},
            {"Viewer", {"libViewerPlugin.so", "image"}}};
        auto loaded = std::make_unique<SLoadedTab>(files.value(name).first);
        if (!loaded->load(&m_jobs))
            return nullptr;
        loaded->plugin->doJob(SJobItem(name, QStringLiteral("open_recordset_item"), openJob(files.value(name).second)));
        SLoadedTab* raw = loaded.get();
        m_tabs[name] = std::move(loaded);
        return raw;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), token);
        QVERIFY(loadServedSettingsWithoutAnnotationLine(m_hub->client(), m_hub->settings()));
        m_registry = std::make_unique<CAnalysisData>(&m_hub->client());
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        CCommonstore::getInstance().setAnalysisData(m_registry.get());

        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        patient.setRace(QStringLiteral("Caucasian"));
        patient.setGender(QStringLiteral("F"));
        m_hub->patients()->setPatientInfo(patient);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets())
            m_hub->recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
    }
    void cleanupTestCase()
    {
        m_tabs.clear();
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_registry.reset();
        m_hub.reset();
        m_standin.stop();
    }

    void toolLeavesItsOverlay_data()
    {
        QTest::addColumn<QString>("tabName");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lane");
        for (const QString& name : {QStringLiteral("Analysis"), QStringLiteral("Viewer")}) {
            int lane = 0;
            const auto row = [&name, &lane](const char* tool, int id, viewdeck::EOverlayType type) {
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(tool))) << name << id << int(type)
                                                                                         << lane++;
            };
            row("free draw", eFreeDraw, viewdeck::OverlayFreeDraw);
            row("length", eLength, viewdeck::OverlaySingleLength);
            row("multi length", eMultiLength, viewdeck::OverlayMultiLength);
            row("angle", eAngle, viewdeck::OverlayAngle);
            row("line", eLine, viewdeck::OverlayLine);
            row("rectangle", eRectangle, viewdeck::OverlayRectangle);
            row("ellipse", eEllipse, viewdeck::OverlayEllipse);
            row("memo", eMemo, viewdeck::OverlayMemo);
        }
    }
    void toolLeavesItsOverlay()
    {
        QFETCH(QString, tabName);
        QFETCH(int, tool);
        QFETCH(int, type);
        QFETCH(int, lane);
        SLoadedTab* t = tab(tabName);
        QVERIFY(t);
        QTRY_VERIFY(t->view() && t->view()->getImages().contains(kCeph));
        viewdeck::CView2D* view = t->view();
        viewdeck::CWidget* host = t->widget();

        // On the picture, each tool on its own lane so that no stroke covers an earlier one.
        const QPoint centre(host->width() / 2 + 12 * lane - 40, host->height() / 2 + 22 * lane - 60);
        const QPoint a = centre + QPoint(-120, -100);
        const QPoint b = centre + QPoint(40, -100);
        const QPoint c = centre + QPoint(40, 0);
        const QImage before = host->grabFramebuffer();
        const int count = countOf(view, viewdeck::EOverlayType(type));

        QAbstractButton* button = toolButton(t->page, tool);
        QVERIFY(button && button->isVisible() && button->isEnabled());
        // An unexpected question fails the row instead of blocking it.
        CModalDriver driver;
        for (int i = 0; i < 3; ++i)
            driver.expectMessage();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());

        CPointer pointer(host);
        // The strokes drawn, each as its ends.
        QVector<QLine> onStroke;
        switch (tool) {
        case eFreeDraw:
            pointer.press(a);
            pointer.move(b);
            pointer.release(b + QPoint(0, 2));
            onStroke = {QLine(a, b)};
            break;
        case eLength:
            pointer.click(a);
            pointer.click(b);
            onStroke = {QLine(a, b)};
            break;
        case eMultiLength:
            pointer.click(a);
            pointer.click(b);
            pointer.click(c);
            pointer.click(c);
            onStroke = {QLine(a, b), QLine(b, c)};
            break;
        case eAngle:
            pointer.click(a);
            pointer.click(b);
            pointer.click(c);
            onStroke = {QLine(a, b), QLine(b, c)};
            break;
        case eLine:
            pointer.drag(a, b);
            onStroke = {QLine(a, b)};
            break;
        case eRectangle:
            pointer.drag(a, c);
            onStroke = {QLine(a, QPoint(c.x(), a.y())), QLine(a, QPoint(a.x(), c.y()))};
            break;
        case eEllipse: {
            pointer.drag(a, c);
            // It touches its box at the middles of the sides.
            const QPoint top((a.x() + c.x()) / 2, a.y());
            const QPoint left(a.x(), (a.y() + c.y()) / 2);
            onStroke = {QLine(top, top), QLine(left, left)};
            break;
        }
        case eMemo:
            pointer.click(a);
            QTest::keyClicks(host, QStringLiteral("Note"));
            pointer.click(c + QPoint(60, 60));
            onStroke = {QLine(a, a)};
            break;
        }
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join(QLatin1Char('\n'))));

        QTRY_COMPARE(countOf(view, viewdeck::EOverlayType(type)), count + 1);
        const QImage after = host->grabFramebuffer();
        if (tool == eMemo) {
            // Its text box opens beside the point it was placed at.
            viewdeck::SOverlayInfo memo;
            for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(QString()))
                memo = overlay.type == viewdeck::OverlayMemo ? overlay : memo;
            QCOMPARE(memo.texts, QVector<QString> {QStringLiteral("Note")});
            QVERIFY(!memo.points.isEmpty() && !memo.labelPositions.isEmpty());
            const QVector2D offset = (memo.labelPositions.first() - memo.points.first()) * view->scale(kCeph);
            QVERIFY2(offset.length() > 20.0f && offset.length() < 150.0f,
                     qPrintable(QStringLiteral("box %1 pixels from its point").arg(double(offset.length()))));
            onStroke.append(QLine(a + offset.toPoint(), a + offset.toPoint()));
        }
        // Each stroke shows along its length. The value plates of the rows
        // before lie above the figures and may hide some of it.
        for (const QLine& stroke : qAsConst(onStroke)) {
            const int samples = stroke.p1() == stroke.p2() ? 1 : 7;
            int shown = 0;
            for (int k = 1; k <= samples; ++k) {
                const QPoint p = stroke.p1() + (stroke.p2() - stroke.p1()) * k / (samples + 1);
                shown += changedNear(before, after, samples == 1 ? stroke.p1() : p) ? 1 : 0;
            }
            QVERIFY2(shown >= qMin(samples, 2), qPrintable(QStringLiteral("nothing drawn from %1 to %2")
                                                               .arg(where(stroke.p1()), where(stroke.p2()))));
        }

        // The tool goes off again by its button.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isChecked());
    }
};

KALVORA_TEST_MAIN(TestDrawingTools)
#include "test_drawingtools.moc"
