// The superimposition tab under Xvfb against the imaging server stand-in: the
// plug-in file, activation and menu, K0002's two traced visits laid over one
// another on the "SN" definition with their legend, opacities, calibration
// scaling and alignment, the commands' checks and shortcuts, the morphing
// dialog's content, and a manual adjustment stored in the second
// cephalogram's tag on the server.

#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "ccomparingdialog.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemsimulationdata.h"
#include "ccontrolitemsimulationtype.h"
#include "cmorphingdialog.h"
#include "cimagingserverstandin.h"
#include "cpythonstandin.h"
#include "coverlayer.h"
#include "csuperimpositionuicore.h"
#include "ctestenvironment.h"
#include "controller/cviewtitle.h"
#include "cuifxmainmenu.h"
#include "data/recordset/crecordsetdata.h"
#include "layout/clayout.h"
#include "buttonpicture.h"
#include "modaldriver.h"
#include "simulationwarp.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "spatientdisplayinfo.h"
#include "superimpositionadjustment.h"
#include "superimpositionalignment.h"
#include "superimpositionoverlays.h"
#include "superimpositionstyles.h"
#include "vtosto/srecordsetvtosto.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QMap>
#include <QPluginLoader>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <cmath>

using namespace kalvora;

namespace {

// The dates, file names and calibration values the tests compare against belong to this chart, so
// pointing this at another chart means changing those as well.
const QString kChart = QStringLiteral("K0002");

// One complete tab for one test. Member order matters: definitions takes a pointer from hub, so
// hub is built first. C++ destroys members in reverse order, so hub also goes last, after the
// plug-in and the definitions.
struct STab
{
    CHubFixture hub;
    CAnalysisData definitions {&hub.client()};
    CJobRecorder jobs;
    COverlayer plugin;
    QScopedPointer<QWidget> page;

    // The definitions are loaded and published in the common store before the plug-in initialises,
    // and the page is taken after that. The page is given a size and shown because later tests
    // click at widget coordinates and grab rendered frames.
    STab(const QString& url, const QString& token)
        : hub(url, token)
    {
        definitions.loadAllAnalysisDataFromServer(true);
        CCommonstore::getInstance().setAnalysisData(&definitions);
        plugin.setJobManager(&jobs);
        plugin.initialize();
        page.reset(plugin.getTabPage());
        page->resize(1200, 800);
        page->show();
    }
    // The plug-in is shut down while its page still exists, then the page is deleted ahead of the
    // plug-in member. The store's pointer is cleared because it refers to a member of this object
    // and would dangle once the object is gone.
    ~STab()
    {
        plugin.uninitialize();
        page.reset();
        CCommonstore::getInstance().setAnalysisData(nullptr);
    }
    CSuperimpositionUICore* core() { return plugin.getUICore(); }
    // The tab is judged by its first view. With no view in the list, value(0) gives a null pointer
    // and the cast passes it on, so a caller must have the page set up before using the result.
    viewdeck::CView2D* view() { return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0)); }
    // Sets the patient, then loads the visits, then the images and simulation lists of each visit.
    // The order is needed because the loop runs over the visits that the load has just brought in.
    // Nothing here activates the plug-in, and an empty race is allowed: the activation test uses
    // one to provoke the warning.
    void selectPatient(const QString& race)
    {
        CPatientInfo patient;
        patient.setChartNo(kChart);
        patient.setRace(race);
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(kChart);
        hub.recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& recordset : hub.recordsets()->getRecordsets()) {
            hub.recordsets()->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
            hub.recordsets()->loadRecordsetVTOSTODataListFromServer(recordset.getRecordsetKey());
        }
    }
    // Both visits checked on the "SN" definition, its reply applied.
    bool loadBothVisits()
    {
        // The guideline list fills some time after the tab opens. Two entries are awaited, not
        // one, because a later test also switches to the second row. After ten seconds without
        // them the function returns false and the caller's check fails.
        QListWidget* guides = core()->simulationTypeItem()->getGuidelineList();
        if (!QTest::qWaitFor([guides] { return guides->count() >= 2; }, 10000))
            return false;
        core()->simulationDataItem()->updateSimulationDataList();
        QTreeWidget* tree = core()->simulationDataItem()->getTree();
        // The two traced visits, by date (K0002 has other visits too, the newest checked at first).
        int checked = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QDate date = tree->topLevelItem(i)->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getCreatedDate();
            if (date == QDate(2024, 3, 5) || date == QDate(2025, 3, 5)) {
                tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
                ++checked;
            } else {
                tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
            }
        }
        // Exactly one row per date is required. A missing date would give 1 and a doubled one 3,
        // and both stop here so that no test goes on with other data sets than it names.
        if (checked != 2)
            return false;
        // The definition is chosen after the visits are checked. The wait then asks for "SN" by
        // name, so it succeeds only when the first guideline row is that definition or the tab
        // already holds it.
        guides->setCurrentRow(0);
        return QTest::qWaitFor([this] { return core()->hasDefinition(QStringLiteral("SN")); }, 10000);
    }
};

// Runs the action with three message boxes expected and returns the texts that came up. Callers
// compare the whole list with a single text, so a second message fails them just as a missing one
// does.
QStringList messagesDuring(const std::function<void()>& run)
{
    CModalDriver driver;
    for (int i = 0; i < 3; ++i)
        driver.expectMessage();
    // The wait after the action keeps the event loop turning for 100 ms, so a message opened
    // slightly late is still collected before the driver goes out of scope.
    run();
    QTest::qWait(100);
    return driver.messageTexts();
}

// Only the 2025-03-05 visit and its "Plan B" checked.
bool checkPlanB(CSuperimpositionUICore* core)
{
    // The list is refreshed before its rows are read, and the row pointers are used only within
    // this call. A caller that needs the tree later fetches it again.
    core->simulationDataItem()->updateSimulationDataList();
    QTreeWidget* tree = core->simulationDataItem()->getTree();
    QTreeWidgetItem* visit = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        top->setCheckState(0, Qt::Unchecked);
        if (top->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getCreatedDate() == QDate(2025, 3, 5))
            visit = top;
    }
    // The visit must exist and have a single child, since the child is taken by index. Its name is
    // not looked at here; the tests that use this helper check for "Plan B" themselves.
    if (!visit || visit->childCount() != 1)
        return false;
    visit->setCheckState(0, Qt::Checked);
    visit->child(0)->setCheckState(0, Qt::Checked);
    // Two data sets are awaited because the visit and its simulation count separately: checking
    // the parent gives the visit as it was traced, checking the child gives the simulated one.
    return QTest::qWaitFor([core] { return core->dataSets().size() == 2; }, 10000);
}

// Every overlay drawn for the image: name, type and points, in drawing order.
QStringList drawing(viewdeck::CView2D* view, const QString& imageKey)
{
    // Turns the drawing into text so that two states can be compared with one QCOMPARE. An overlay
    // "A" of type 2 with the points (1,2) and (3,4) becomes "A/2: 1,2 3,4". Colours are left out,
    // so tests that care about them look at the overlay styles separately.
    QStringList result;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(imageKey)) {
        QStringList points;
        for (const QVector2D& point : overlay.points)
            points.append(QStringLiteral("%1,%2").arg(point.x()).arg(point.y()));
        result.append(QStringLiteral("%1/%2: %3").arg(overlay.strName).arg(int(overlay.type)).arg(points.join(' ')));
    }
    return result;
}

// Every landmark of the tag moved right by `dx` pixels, stored as new lists.
void shiftLandmarks(const QSharedPointer<CTagInfo>& tag, float dx)
{
    // The lists are copied before the tag is cleared, otherwise there would be nothing left to
    // move.
    const QVector<CTagLandmarkList> lists = tag->getLandmarksList();
    tag->clearLandmarksList();
    for (const CTagLandmarkList& list : lists) {
        CTagLandmarkList moved;
        // Only the base part is assigned, which carries over what the list has as a tag item
        // without its landmarks. Those follow one by one in the loop, as copies with the new x, so
        // the source list stays unchanged.
        static_cast<CTagItem&>(moved) = list;
        for (CTagLandmark landmark : list.getLandmarks()) {
            landmark.setX(landmark.getX() + dx);
            moved.addLandmark(landmark);
        }
        tag->addLandmarks(moved);
    }
}

// Gives the shorter way round between two angles in degrees, from 0 to 180. For 359 and 2 the
// difference is 357, and the smaller of 357 and 3 is 3. Differences of whole turns come out as 0,
// so callers need not normalise first.
float angleDistance(float a, float b)
{
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// The view's frame once two grabs in a row agree, so the last change is drawn.
QImage settledFrame(viewdeck::CWidget* widget)
{
    // Tries at most 40 times, 50 ms apart, so about two seconds plus the time for the grabs. If
    // the picture never settles, the last frame is returned without an error and the caller's own
    // pixel checks have to notice.
    QImage last = widget->grabFramebuffer();
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(50);
        const QImage next = widget->grabFramebuffer();
        if (next == last)
            break;
        last = next;
    }
    return last;
}

// Compares channel by channel, with the limit included: at a tolerance of 8, red 100 matches 108
// but not 109. Alpha is ignored, and one channel out of range is enough to refuse.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of the frame in that colour.
QVector<QPoint> pixelsOf(const QImage& frame, const QColor& colour)
{
    // The tolerance of 8 keeps the core of a line and drops edge pixels that have blended with the
    // ground behind them. The points are frame coordinates, so they can be looked up in another
    // frame of the same widget at the same size.
    QVector<QPoint> points;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (near(frame.pixelColor(x, y), colour, 8))
                points.append(QPoint(x, y));
        }
    }
    return points;
}

// Counts over the area both frames share. A difference in size adds nothing to the count, so the
// result means most for two frames of one widget that was not resized in between.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            count += near(a.pixelColor(x, y), b.pixelColor(x, y), 8) ? 0 : 1;
    }
    return count;
}


// Every file the stand-in keeps, by its path under the store.

// Requests that change what the server holds: uploads, changes, removals.
QStringList storingRequests(const QString& log)
{
    // Returns method and path in the order of the log, so the joined list can serve directly as
    // the failure message. It covers everything since the log was last emptied, which is why the
    // caller empties it at the point it wants to start from.
    QStringList out;
    for (const QJsonObject& entry : ktest::readJsonLines(log)) {
        // Showing a patient's images puts the patient on the recently viewed list, by design.
        if (entry.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/api/v1/x9ds/patientsbychartnoforrecentlyviewed")))
            continue;
        if (ktest::isStoringRequest(entry))
            out << entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                       + entry.value(QStringLiteral("path")).toString();
    }
    return out;
}

// A click on the row's check box, as the user checks it.
void clickCheckBox(QTreeWidget* tree, QTreeWidgetItem* row)
{
    // The row is scrolled into view first because its rectangle is in viewport coordinates and the
    // click goes to the viewport; a row outside it could not be hit.
    tree->scrollToItem(row);
    QStyleOptionViewItem option;
    // initFrom also sets the option's rectangle to that of the whole widget, so the row's
    // rectangle has to be put in after it. The check indicator feature must be set too, as the
    // style works out the box position from the option.
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(row);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// What is wrong with a legend line: its key, a square in the tracing's
// colour, and its text, which reads at 4.5:1 against the legend's black
// outline and so on any ground the view shows beneath it.
QString legendFault(const QString& line, const QString& tracing, const QString& text, const QColor& ground = Qt::black)
{
    // Returns an empty string for a correct line and otherwise the first thing found wrong,
    // checked in this order: form, key colour, text, contrast. The expression is anchored at both
    // ends, so extra content fails the form. Its captures are the key colour, the text colour and
    // the text.
    static const QRegularExpression form(
        QStringLiteral("^<font color=\"(#[0-9a-fA-F]{6})\">\u25a0</font> <font color=\"(#[0-9a-fA-F]{6})\">(.*)</font>$"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return QStringLiteral("not a key and a text: %1").arg(line);
    // Colours are compared without regard to case, since "#FF8000" and "#ff8000" are the same
    // colour. The text further down must match exactly.
    if (m.captured(1).compare(tracing, Qt::CaseInsensitive) != 0)
        return QStringLiteral("key %1, the tracing %2").arg(m.captured(1), tracing);
    if (m.captured(3) != text)
        return QStringLiteral("text \"%1\", not \"%2\"").arg(m.captured(3), text);
    // The text colour is separate from the key colour, so a dark tracing can have a lighter text
    // beside it. It is the text that has to reach the contrast; the key only has to match the
    // tracing.
    const double contrast = ktest::contrastRatio(QColor(m.captured(2)).rgb(), ground.rgb());
    if (contrast < 4.5)
        return QStringLiteral("text %1 on %2 at %3:1").arg(m.captured(2), ground.name()).arg(contrast, 0, 'f', 2);
    return QString();
}

} // namespace

// The tests share one server process, one token and one request log, while each builds its own
// tab. What a test stores on the server is therefore there for the tests after it, and a test that
// counts requests has to empty the log itself.
class TestSuperimpositionTab : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;
    QString m_log;
    // Remembers across the data rows of lookingStoresNothing that the tab has been opened once
    // beforehand. The rows run on the same object, so the first one does this and the others skip
    // it.
    bool m_looked = false;

    // The GETs of the definition `name` in the stand-in's request log.
    int definitionGets(const QString& name) const
    {
        // The name is percent-encoded as it stands in the request path, so "A B" is looked up as
        // "A%20B". The comparison is with the whole path, which keeps a longer name with the same
        // beginning out of the count.
        const QString path = QStringLiteral("/api/v1/zezedor/superimpositions/name/")
                             + QString::fromLatin1(QUrl::toPercentEncoding(name));
        int count = 0;
        for (const QJsonObject& entry : ktest::readJsonLines(m_log)) {
            if (entry.value(QStringLiteral("method")).toString() == QLatin1String("GET")
                && entry.value(QStringLiteral("path")).toString() == path)
                ++count;
        }
        return count;
    }

private slots:
    // A failure here keeps Qt Test from running the test functions, so they may rely on a running
    // server and a token that is not empty. The log path is handed over as a start argument and
    // read later from m_log.
    void initTestCase()
    {
        m_log = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_log}),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void pluginFile()
    {
        QPluginLoader loader(QStringLiteral(KALVORA_PLUGIN_DIR "/libSuperimpositionPlugin.so"));
        // The metadata can be read without loading the library, so the identifier and class name
        // are checked before instance() loads it. A plug-in that cannot be loaded then fails at a
        // different line from one with wrong metadata.
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("COverlayer"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        // The loader hands out one root object per library, so a second call must give the same
        // pointer.
        QCOMPARE(loader.instance(), first);
        auto* plugin = qobject_cast<IPlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Superimposition"));
        // Destroying the loader does not delete the root object, so it is deleted here. The plugin
        // pointer refers to the same object and must not be used after this.
        delete first;
    }

    // Without a chart number the page is off and the menu offers none of the
    // three items; a patient without race is warned about on every activation.
    void activationAndMenu()
    {
        STab tab(m_standin.baseUrl(), m_token);
        // The spy is connected before activation to catch both signals: the tab bar is switched
        // off first and on again at the end. The order of the two values matters, as the reverse
        // would leave the bar locked.
        QSignalSpy tabBar(&tab.plugin, &APlugin::signalSetTabBarEnable);
        tab.plugin.activate();
        QVERIFY(!tab.page->isEnabled());
        QCOMPARE(tabBar.count(), 2);
        QCOMPARE(tabBar.at(0).first().toBool(), false);
        QCOMPARE(tabBar.at(1).first().toBool(), true);
        QVERIFY(tab.view()->getImages().isEmpty());
        QVERIFY(tab.plugin.showMainMenu(tab.page.data()));
        // The pointer is kept and asked again after the patient is chosen. The second showMainMenu
        // call therefore has to update this same menu for the later checks to see the new state.
        CUIFXMainMenu* menu = tab.plugin.getMainMenu(tab.page.data());
        for (auto item : {CUIFXMainMenu::eExportPatient, CUIFXMainMenu::eExportImage, CUIFXMainMenu::eFileInformation})
            QVERIFY(!menu->findAction(item)->isEnabled());
        menu->hide();
        tab.plugin.deactivate();

        tab.selectPatient(QString());
        // Two rounds with a deactivation after each show that the warning is tied to activation
        // and is not given just once per patient. The page is enabled in spite of the warning.
        for (int round = 0; round < 2; ++round) {
            const QStringList texts = messagesDuring([&] { tab.plugin.activate(); });
            QCOMPARE(texts, QStringList({"No race has been set for the selected patient. Race-related function may "
                                         "not work properly."}));
            QVERIFY(tab.page->isEnabled());
            tab.plugin.deactivate();
        }
        QVERIFY(tab.plugin.showMainMenu(tab.page.data()));
        // With a patient chosen, the patient export becomes available while the two image items
        // stay off, so the three items do not follow one common condition.
        QVERIFY(menu->findAction(CUIFXMainMenu::eExportPatient)->isEnabled());
        QVERIFY(!menu->findAction(CUIFXMainMenu::eExportImage)->isEnabled());
        QVERIFY(!menu->findAction(CUIFXMainMenu::eFileInformation)->isEnabled());
        menu->hide();
    }

    // The two visits: cephalograms invisible, X-rays at 0.5, the tile's
    // title, the legend in its form, the second tracing scaled by its calibration (0.45 against
    // 0.5) and turned onto the first's S-N line.
    void twoVisitsSuperimposed()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        QVERIFY(tab.loadBothVisits());
        CSuperimpositionUICore* core = tab.core();
        viewdeck::CView2D* view = tab.view();
        QCOMPARE(core->dataSets().size(), 2);
        // The newer visit is listed first.
        const QString second = core->dataSets().at(0).imageKey;
        const QString first = core->dataSets().at(1).imageKey;
        QCOMPARE(getImageKeyFileName(first), QStringLiteral("20240305_0001.dcm"));
        QCOMPARE(getImageKeyFileName(second), QStringLiteral("20250305_0001.dcm"));
        // The visits are unequal on purpose of these checks: the newer one has a lateral photo and
        // the older one none. An empty photo key is thus a normal state that code using the data
        // sets has to expect.
        QVERIFY(core->dataSets().at(1).photoKey.isEmpty());
        QCOMPARE(getImageKeyFileName(core->dataSets().at(0).photoKey), QStringLiteral("20250305_0002.jpg"));
        for (const QString& key : {first, second}) {
            // Two images stand for each cephalogram: the one under the data set's key is fully
            // transparent and carries the tracing, and the one under the background key shows the
            // X-ray. Their opacities are independent.
            QCOMPARE(view->opacity(key), 0.0f);
            QCOMPARE(view->opacity(CSuperimpositionUICore::backgroundKey(key)), 0.5f);
        }
        // The photo switch starts off.
        QCOMPARE(view->opacity(core->dataSets().at(0).photoKey), 0.0f);
        QCOMPARE(view->title()->text(), QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(view->calValue(first), 0.5f);
        QCOMPARE(view->calValue(second), 0.45f);
        // The expected ratio comes from the calibrations: 0.45 / 0.5 = 0.9. It is compared with a
        // tolerance because the scales are computed floats. The X-ray must have the same scale as
        // its tracing, hence the ratio of 1 after it.
        QVERIFY(std::fabs(view->scale(second) / view->scale(first) - 0.9f) < 1e-3f);
        QVERIFY(std::fabs(view->scale(CSuperimpositionUICore::backgroundKey(second)) / view->scale(second) - 1.0f)
                < 1e-3f);

        // The legend has one line per data set in the order of the data sets, so the same index
        // picks the line, the colour and the visit.
        const QStringList legend = view->getInfoText(viewdeck::CView::InfoBottomLeft).split(QStringLiteral("<br>"));
        QCOMPARE(legend.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString colour = makeSuperimpositionOverlayStyle(i).lineStyles.value(1).strColor;
            const CRecordset visit = core->dataSets().at(i).recordset;
            const QString fault = legendFault(legend.at(i), colour,
                                              QStringLiteral("%1 (%2/%3)")
                                                  .arg(visit.getCreatedDate().toString(getDateFormat()),
                                                       QStringLiteral("Class II Division 1"),
                                                       visit.getDentalAgeByType(eChronologicAge)));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }

        // The visits were traced four degrees apart: the older one is turned onto the newer, the reference.
        QTRY_VERIFY(angleDistance(view->rotation(second, false), view->rotation(first, false)) > 3.0f);
        // Together with the wait above, this brackets the turn between 3 and 5 degrees. The
        // distance is taken the short way round, so the check holds even if one of the rotations
        // lies just below 360.
        QVERIFY(angleDistance(view->rotation(second, false), view->rotation(first, false)) < 5.0f);
        // Compared exactly, not with a tolerance: the older X-ray must be given the same rotation
        // as its tracing, or bones and lines would drift apart.
        QCOMPARE(view->rotation(CSuperimpositionUICore::backgroundKey(first), false), view->rotation(first, false));
        // Every drawn overlay carries its data set's colour.
        const QVector<viewdeck::SOverlayInfo> drawn = view->getOverlays(first);
        QVERIFY(!drawn.isEmpty());
        const QString colour = makeSuperimpositionOverlayStyle(1).lineStyles.value(1).strColor;
        for (const viewdeck::SOverlayInfo& overlay : drawn)
            QCOMPARE(overlay.style.lineStyles.value(1).strColor, colour);

        // Choosing the same definition again fetches nothing and keeps the drawing.
        core->slotTypeCurrentItemChanged();
        QVERIFY(!view->getOverlays(first).isEmpty());

        // The X-ray switch and a remembered opacity on reload.
        core->slotCurrentSimulationDataChanged(core->dataSets().at(0).name);
        // The opacity applies to the current data set, so that one is chosen by name first. The
        // other visit keeps its 0.5, which is checked after the reload.
        core->slotChangedXRayOpacity(0.2f);
        QCOMPARE(view->opacity(CSuperimpositionUICore::backgroundKey(second)), 0.2f);
        // Switching the X-rays off sets their view opacity to 0 but must not lose the chosen
        // value. After switching on and reloading, the first data set is back at 0.2 both in its
        // own data and in the view.
        core->slotClickedXray(false);
        QCOMPARE(view->opacity(CSuperimpositionUICore::backgroundKey(first)), 0.0f);
        core->slotClickedXray(true);
        core->slotSelectionChanged();
        QCOMPARE(core->dataSets().at(0).vtosto.getXRayOpacity(), 0.2f);
        QCOMPARE(view->opacity(CSuperimpositionUICore::backgroundKey(core->dataSets().at(0).imageKey)), 0.2f);
        QCOMPARE(core->dataSets().at(1).vtosto.getXRayOpacity(), 0.5f);
    }

    // With both X-rays at 0.5 each visit's tracing reads in its legend colour
    // wherever it shows without X-rays: every X-ray lies beneath every
    // tracing. The X-rays still blend with one another.
    void tracingsOverXrays()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        QVERIFY(tab.loadBothVisits());
        CSuperimpositionUICore* core = tab.core();
        viewdeck::CView2D* view = tab.view();
        QCOMPARE(core->dataSets().size(), 2);
        QTRY_VERIFY(!view->getOverlays(core->dataSets().at(1).imageKey).isEmpty());
        // The legend is written in the same colours; it is not a tracing.
        view->setInfoVisible(viewdeck::CView::InfoBottomLeft, false);

        core->slotClickedXray(false);
        // This frame without X-rays is the reference for where the tracings show. The view is not
        // moved before the second grab, so a pixel can be compared with the one at the same place.
        const QImage bare = settledFrame(core->viewWidget());
        core->slotClickedXray(true);
        for (const SSimulationDataEntry& dataSet : core->dataSets())
            QCOMPARE(view->opacity(CSuperimpositionUICore::backgroundKey(dataSet.imageKey)), 0.5f);
        const QImage shown = settledFrame(core->viewWidget());
        for (int i = 0; i < 2; ++i) {
            const QColor colour(makeSuperimpositionOverlayStyle(i).lineStyles.value(1).strColor);
            const QVector<QPoint> line = pixelsOf(bare, colour);
            // At least 50 pixels are demanded so that the 95 percent test below has something to
            // judge. With no line pixels at all, 0 kept of 0 would pass.
            QVERIFY2(line.size() >= 50, qPrintable(QStringLiteral("%1: %2 pixels").arg(colour.name()).arg(line.size())));
            int kept = 0;
            for (const QPoint& point : line)
                kept += near(shown.pixelColor(point), colour, 16) ? 1 : 0;
            // Whole-number arithmetic rounds the limit down: of 50 pixels 47 must keep their
            // colour. The tolerance is 16 here against 8 for finding them, which leaves a little
            // room for blending at the line's edge.
            QVERIFY2(kept >= line.size() * 95 / 100,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels kept their colour")
                                    .arg(colour.name()).arg(kept).arg(line.size())));
        }

        // Each X-ray adds to the picture: taking either away changes it.
        QVERIFY(differingPixels(bare, shown) > 1000);
        // Takes one X-ray away while the other stays at 0.5, then puts it back so that the next
        // turn again starts from the state in the shown frame. If one X-ray covered the other
        // completely, removing the lower one would change nothing and fail.
        for (const SSimulationDataEntry& dataSet : core->dataSets()) {
            core->slotCurrentSimulationDataChanged(dataSet.name);
            core->slotChangedXRayOpacity(0.0f);
            QVERIFY(differingPixels(settledFrame(core->viewWidget()), shown) > 1000);
            core->slotChangedXRayOpacity(0.5f);
        }
    }

    // A definition is fetched once: choosing it again, after another one or
    // after a reload of the data sets, sends no GET. The tracings are built
    // once too and drawn the same; a changed tag is built and drawn again.
    void definitionsAndTracingsKept()
    {
        // Only this test's requests.
        QFile::resize(m_log, 0);
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        QVERIFY(tab.loadBothVisits());
        CSuperimpositionUICore* core = tab.core();
        viewdeck::CView2D* view = tab.view();
        QListWidget* guides = core->simulationTypeItem()->getGuidelineList();
        const QString first = guides->item(0)->data(Qt::UserRole).toString();
        const QString other = guides->item(1)->data(Qt::UserRole).toString();
        // One GET comes from loadBothVisits, which chose the first row. Zero for the second shows
        // that definitions are fetched when chosen and not all in advance.
        QCOMPARE(definitionGets(first), 1);
        QCOMPARE(definitionGets(other), 0);
        const QString older = core->dataSets().at(1).imageKey;
        const QStringList drawn = drawing(view, older);
        QVERIFY(!drawn.isEmpty());
        // The regions drawn from the kept tracing are those a fresh build draws.
        {
            const QSharedPointer<CTagInfo> tag =
                core->findViewImage(view, QStringLiteral("Cephalo_Lateral"), older).getKVATag(SRecordsetKey(), false);
            QVERIFY(tag);
            QVector<QString> names;
            // The list can hold null entries, which are skipped before a name is read.
            for (const CLandmark* landmark : core->cachedDefinition(first).landmarks) {
                if (landmark)
                    names.append(landmark->getName());
            }
            // The existing overlays are removed first, so the snapshot below holds the freshly
            // built regions alone.
            core->removeDataSetOverlays();
            const QString selected = view->getSelectedImage();
            // The region drawing is given no image key and works on the selected image. The older
            // visit is selected for its duration and the previous selection is put back, so the
            // rest of the test starts from an unchanged view.
            view->setSelectedImage(older);
            CVtoStoOverlay fresh = core->buildDataSetTracing(core->dataSets().at(1), tag, older);
            drawDefinitionRegions(view, fresh, names, makeSuperimpositionOverlayStyle(1));
            view->setSelectedImage(selected);
            const QStringList regions = drawing(view, older);
            QVERIFY(!regions.isEmpty());
            // The regions are compared with the tail of the full drawing, as they are drawn last.
            // With 12 overlays and 4 regions, mid(8) yields the last four.
            QCOMPARE(drawn.mid(drawn.size() - regions.size()), regions);
            // Brings back the complete drawing that was removed above, this time from the kept
            // tracing, and it must equal the first one.
            core->slotTypeCurrentItemChanged();
            QCOMPARE(drawing(view, older), drawn);
        }
        // Read after the block above, so a build made there is not mistaken for one caused by
        // changing the definition.
        const int builds = core->tracingBuildCount();

        // Goes to the other definition and back. The return needs no wait because the first
        // definition is already held; its drawing is compared at once.
        guides->setCurrentRow(1);
        QVERIFY(QTest::qWaitFor([core, other] { return core->hasDefinition(other); }, 10000));
        guides->setCurrentRow(0);
        QCOMPARE(drawing(view, older), drawn);
        QCOMPARE(core->tracingBuildCount(), builds);
        // A reload replaces the data sets but must leave the fetched definitions alone. The short
        // wait after it gives a surplus request time to reach the log before the counts are read.
        core->slotSelectionChanged();
        QVERIFY(QTest::qWaitFor([core] { return core->dataSets().size() == 2; }, 10000));
        QTest::qWait(200);
        QCOMPARE(definitionGets(first), 1);
        QCOMPARE(definitionGets(other), 1);

        // The older visit's tracing moved in its tag, then moved back.
        QSharedPointer<CTagInfo> tag =
            core->findViewImage(view, QStringLiteral("Cephalo_Lateral"), older).getKVATag(SRecordsetKey(), false);
        QVERIFY(tag);
        // The reference is taken anew after the reload, since the shift below has to be compared
        // with the drawing as it stands at that moment.
        const QStringList reloaded = drawing(view, older);
        const int before = core->tracingBuildCount();
        shiftLandmarks(tag, 5.0f);
        core->slotTypeCurrentItemChanged();
        // One build is expected, not two: the older visit's tag changed and the newer visit's
        // tracing is still valid. Moving the landmarks back is a change as well, so it costs
        // another build even though the drawing ends up as before.
        QCOMPARE(core->tracingBuildCount(), before + 1);
        QVERIFY(drawing(view, older) != reloaded);
        shiftLandmarks(tag, -5.0f);
        core->slotTypeCurrentItemChanged();
        QCOMPARE(core->tracingBuildCount(), before + 2);
        QCOMPARE(drawing(view, older), reloaded);
        QCOMPARE(definitionGets(first), 1);

        // Analysis mode: each data set's "Ricketts" analysis in its colour,
        // drawn the same again from the kept tracings.
        QTabWidget* types = core->simulationTypeItem()->findChild<QTabWidget*>();
        QVERIFY(types);
        // The second page of the tab widget is the analysis mode. Switching the page changes what
        // the data sets are drawn with; both visits stay loaded.
        types->setCurrentIndex(1);
        QListWidget* analyses = core->simulationTypeItem()->getAnalysisList();
        // Stays at -1 if the analysis is not offered, which the check after the loop catches. The
        // row is found by its stored name, so the order and the displayed text of the list do not
        // matter.
        int ricketts = -1;
        for (int i = 0; i < analyses->count(); ++i) {
            if (analyses->item(i)->data(Qt::UserRole).toString() == QLatin1String("Ricketts"))
                ricketts = i;
        }
        QVERIFY(ricketts >= 0);
        analyses->setCurrentRow(ricketts);
        QCOMPARE(core->analysisName(), QStringLiteral("Ricketts"));
        QCOMPARE(core->dataSets().size(), 2);
        QMap<QString, QStringList> analysed;
        for (int i = 0; i < 2; ++i) {
            const QString key = core->dataSets().at(i).imageKey;
            const QString colour = makeSuperimpositionOverlayStyle(i).lineStyles.value(1).strColor;
            // The view draws landmark points in its own colours.
            int coloured = 0;
            // Landmark points are skipped, and the counter makes sure that something else was left
            // to check. Without it an image with nothing but points would pass.
            for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(key)) {
                if (overlay.type == viewdeck::OverlayLandmark)
                    continue;
                QCOMPARE(overlay.style.lineStyles.value(1).strColor, colour);
                ++coloured;
            }
            QVERIFY(coloured > 0);
            analysed.insert(key, drawing(view, key));
        }
        // Choosing the analysis again must not raise this count, and both drawings must come out
        // the same as the snapshots kept by image key.
        const int analysisBuilds = core->tracingBuildCount();
        core->slotTypeCurrentItemChanged();
        QCOMPARE(core->tracingBuildCount(), analysisBuilds);
        for (auto it = analysed.cbegin(); it != analysed.cend(); ++it)
            QCOMPARE(drawing(view, it.key()), it.value());
    }

    // "Plan B" of the second visit loads as a simulation data set: its view
    // key and legend line name the simulation.
    void simulationDataSet()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        // The control points and settings arrive from the server after the tab opens. They are
        // awaited before the list is refreshed so that the simulation is not loaded without them.
        QTRY_VERIFY(!tab.core()->controlPoints().isEmpty() && !tab.core()->vtoStoSettings().isEmpty());
        CSuperimpositionUICore* core = tab.core();
        core->simulationDataItem()->updateSimulationDataList();
        // First open: the newest visit, its photo laid over its X-ray; the
        // tile is titled after the X-ray, not after the photo added last.
        QTRY_COMPARE(core->dataSets().size(), 1);
        QVERIFY(!core->dataSets().at(0).photoKey.isEmpty());
        QCOMPARE(tab.view()->title()->text(), QStringLiteral("Cephalo_Lateral"));
        QTreeWidget* tree = core->simulationDataItem()->getTree();
        QTreeWidgetItem* second = nullptr;
        QTreeWidgetItem* first = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            const QDate date = top->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getCreatedDate();
            if (date == QDate(2025, 3, 5))
                second = top;
            else if (date == QDate(2024, 3, 5))
                first = top;
            else
                top->setCheckState(0, Qt::Unchecked);
        }
        QVERIFY(second && first);
        QCOMPARE(second->childCount(), 1);
        // The visit is switched off and its child on, which shows that a simulation can be loaded
        // without its visit. Together with the older visit that makes two data sets.
        second->setCheckState(0, Qt::Unchecked);
        second->child(0)->setCheckState(0, Qt::Checked);
        first->setCheckState(0, Qt::Checked);
        QCOMPARE(core->dataSets().size(), 2);
        const SSimulationDataEntry plan = core->dataSets().at(0);
        QCOMPARE(plan.vtosto.getName(), QStringLiteral("Plan B"));
        // The simulation's name is part of its image key. This keeps it apart from the plain
        // visit, which shows the same cephalogram and may be in the view at the same time.
        QCOMPARE(getImageKeySimulationName(plan.imageKey), QStringLiteral("Plan B"));
        QVERIFY(!plan.photoKey.isEmpty());
        viewdeck::CView2D* view = tab.view();
        const QString legend = view->getInfoText(viewdeck::CView::InfoBottomLeft).split(QStringLiteral("<br>")).first();
        const QString fault = legendFault(legend, makeSuperimpositionOverlayStyle(0).lineStyles.value(1).strColor,
                                          QStringLiteral("Plan B (%1)").arg(plan.recordset.getCreatedDate().toString(getDateFormat())));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Morphing the 2025-03-05 visit with its "Plan B": the dialog gets both
    // data sets with their view keys, the tab's analysis name, the view's
    // images under those keys, and the simulation control points and settings,
    // and shows their frame images.
    void morphingDialogContent()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        CSuperimpositionUICore* core = tab.core();
        QTRY_VERIFY(!core->controlPoints().isEmpty() && !core->vtoStoSettings().isEmpty());
        core->simulationDataItem()->updateSimulationDataList();
        QTreeWidget* tree = core->simulationDataItem()->getTree();
        QTreeWidgetItem* visit = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            top->setCheckState(0, Qt::Unchecked);
            if (top->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getCreatedDate() == QDate(2025, 3, 5))
                visit = top;
        }
        QVERIFY(visit && visit->childCount() == 1);
        visit->setCheckState(0, Qt::Checked);
        visit->child(0)->setCheckState(0, Qt::Checked);
        QTRY_COMPARE(core->dataSets().size(), 2);
        // Copied before the dialog opens, so the comparison inside it does not depend on what the
        // tab's list holds by then.
        const QVector<SSimulationDataEntry> expected = core->dataSets();

        CModalDriver driver;
        bool seen = false;
        // The expectation is registered before slotMorphing because the dialog is modal and the
        // call returns only once it is closed. Returning false for another widget leaves the
        // expectation open; true marks it as met.
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CMorphingDialog*>(widget);
            if (!dialog)
                return false;
            seen = true;
            // The test macros leave the enclosing function with a plain return, which a callback
            // returning bool does not allow, so the checks sit in a void lambda. It also means
            // that a failed check still reaches reject() and the dialog does not stay open.
            [&] {
                QVERIFY(!dialog->isDimensionChoiceVisible());
                const SSimulationDataList dataSets = dialog->simulationDataList();
                QCOMPARE(dataSets.size(), expected.size());
                QSet<QString> names;
                for (int i = 0; i < dataSets.size(); ++i) {
                    QCOMPARE(dataSets.at(i).imageKey, expected.at(i).imageKey);
                    QCOMPARE(dataSets.at(i).photoKey, expected.at(i).photoKey);
                    QVERIFY(!dataSets.at(i).photoKey.isEmpty());
                    names << dataSets.at(i).vtosto.getName();
                }
                // A plain visit has an empty simulation name, so the set holds that and "Plan B".
                // Comparing sets leaves the order of the two open, as the frame count below does
                // too.
                QCOMPARE(names, QSet<QString>({QString(), QStringLiteral("Plan B")}));
                // The tab may have no analysis chosen. The dialog then falls back to "Ricketts"
                // and does not work with an empty name.
                QCOMPARE(dialog->analysisName(),
                         core->analysisName().isEmpty() ? QStringLiteral("Ricketts") : core->analysisName());
                QMap<QString, QString> shown; // view key -> modality
                for (const CRecordsetImage* image : dialog->recordsetImageList()) {
                    QVERIFY(image);
                    shown.insert(image->getFileName(), image->getModality());
                }
                for (const SSimulationDataEntry& dataSet : expected) {
                    QCOMPARE(shown.value(dataSet.imageKey), QStringLiteral("Cephalo_Lateral"));
                    QCOMPARE(shown.value(dataSet.photoKey), QStringLiteral("Photo_Lateral"));
                }
                QCOMPARE(dialog->controlPointList().size(), core->controlPoints().size());
                QCOMPARE(dialog->simulationSettingList().size(), core->vtoStoSettings().size());
                // Shown: the visit's photo, then warped by "Plan B"'s chin
                // movement over its hidden cephalogram (after the unwarped
                // photo when the simulation comes first).
                viewdeck::CView2D* view = dialog->selectedView();
                QVERIFY(view);
                // The frame count depends on the order of the data sets: 30 with the simulation
                // first and 20 with the visit first. The test accepts either order but insists on
                // the count that goes with it.
                const bool planFirst = !dataSets.first().vtosto.getName().isEmpty();
                QCOMPARE(dialog->frameCount(), planFirst ? 30 : 20);
                QCOMPARE(view->opacity(QStringLiteral("0")), 1.0f);
                QCOMPARE(view->opacity(QStringLiteral("1")), 0.0f);
                QCOMPARE(view->opacity(QStringLiteral("LAYER_CEPHALO_FOREGROUND1")), 0.0f);
                QVERIFY(std::fabs(view->calValue(QStringLiteral("LAYER_CEPHALO_FOREGROUND1")) - 0.45f) < 1e-5f);
                // The frame under "1" has traced key points and moved ones, so it is the warped
                // photo. The one under "0" has none and is shown as it was taken. Only "0" is
                // visible when the dialog opens.
                const QVector<QVector2D> traced = view->warpOriginalKeypoints(QStringLiteral("1"));
                QVERIFY(!traced.isEmpty());
                QVERIFY(view->warpKeypoints(QStringLiteral("1")) != traced);
                QVERIFY(view->warpOriginalKeypoints(QStringLiteral("0")).isEmpty());
            }();
            dialog->reject();
            return true;
        });
        core->slotMorphing();
        // Without this the test would pass if the dialog never appeared, as none of the checks in
        // the callback would have run.
        QVERIFY(seen);
        // A failed check in the callback only leaves the inner lambda. Asking here makes the test
        // function notice it as well.
        QVERIFY(!QTest::currentTestFailed());
    }

    // Comparing the 2025-03-05 visit with its "Plan B": one tile each, the
    // visit's photo as it is under the visit's title, the plan's photo warped
    // to its predicted profile under its name and date; the image-list signal
    // reaches the tab again afterwards.
    void comparingDialogFromTab()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        CSuperimpositionUICore* core = tab.core();
        QTRY_VERIFY(!core->controlPoints().isEmpty() && !core->vtoStoSettings().isEmpty());
        QVERIFY(checkPlanB(core));
        const QVector<SSimulationDataEntry> expected = core->dataSets();

        CModalDriver driver;
        bool seen = false;
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CComparingDialog*>(widget);
            if (!dialog)
                return false;
            seen = true;
            [&] {
                QVERIFY(!dialog->isDimensionChoiceVisible());
                QVERIFY(!dialog->toolBar()->isFullSet());
                QCOMPARE(dialog->simulationDataList().size(), expected.size());
                QTRY_COMPARE(dialog->viewWidget()->views().size(), 2);
                // Tiles are looked up by data set name and not by position, so the test does not
                // depend on how the dialog arranges them.
                for (const SSimulationDataEntry& dataSet : expected) {
                    viewdeck::CView2D* tile = dialog->viewOfDataSet(dataSet.name);
                    QVERIFY(tile);
                    QVERIFY(!tile->imageSize(CComparingDialog::kPhotoKey).isEmpty());
                    const QVector<QVector2D> from = tile->warpOriginalKeypoints(CComparingDialog::kPhotoKey);
                    const QVector<QVector2D> to = tile->warpKeypoints(CComparingDialog::kPhotoKey);
                    // An empty simulation name means the visit itself, whose photo must have no
                    // target key points. For the plan, both sets must exist, have the same length
                    // and differ, which is what makes the photo visibly warped.
                    if (dataSet.vtosto.getName().isEmpty()) {
                        QCOMPARE(tile->title()->text(), dataSet.recordset.toString(0));
                        QVERIFY(to.isEmpty());
                    } else {
                        QCOMPARE(tile->title()->text(),
                                 QStringLiteral("Plan B (%1)").arg(dataSet.recordset.getCreatedDate().toString(
                                     getDateFormat())));
                        QCOMPARE(tile->opacity(CComparingDialog::kCephalogramKey), 0.0f);
                        QVERIFY(!from.isEmpty() && from.size() == to.size() && from != to);
                    }
                }
            }();
            dialog->reject();
            return true;
        });
        core->slotComparing();
        QVERIFY(seen);
        QVERIFY(!QTest::currentTestFailed());
        // Connected again: a new image list reloads the tab's view.
        QVERIFY(QObject::disconnect(&tab.plugin, &CPlugin::signalRecordsetImageListUpdated, core,
                                    &CUIFXPluginUICore::slotRecordsetImageListUpdated));
    }

    // "Plan B" on the 2025-03-05 visit warps its lateral photo: the tab's own
    // warp and the dialogs' one (both forms) move the photo's key points from
    // the traced profile to the simulated one; without a tag or a view nothing
    // is done.
    void simulationWarpOnDemoVisit_data()
    {
        // The same test runs for both forms of the dialogs' warp; the flag goes unchanged into the
        // warp request.
        QTest::addColumn<bool>("onlyWithProfile");
        QTest::newRow("comparing") << false;
        QTest::newRow("morphing") << true;
    }
    void simulationWarpOnDemoVisit()
    {
        QFETCH(bool, onlyWithProfile);
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        CSuperimpositionUICore* core = tab.core();
        QTRY_VERIFY(!core->controlPoints().isEmpty() && !core->vtoStoSettings().isEmpty());
        QVERIFY(checkPlanB(core));
        // Stays a default entry if the plan is not among the data sets. Its photo key is then
        // empty and the check after the loop fails.
        SSimulationDataEntry plan;
        for (const SSimulationDataEntry& dataSet : core->dataSets())
            if (dataSet.vtosto.getName() == QLatin1String("Plan B"))
                plan = dataSet;
        QVERIFY(!plan.photoKey.isEmpty());
        viewdeck::CView2D* view = tab.view();
        // Reads the view afresh on each call, so it can judge the tab's own warp first and the
        // dialogs' warp later. Moved means that there are source points, as many targets, and at
        // least one difference.
        auto moved = [&] {
            const QVector<QVector2D> from = view->warpOriginalKeypoints(plan.photoKey);
            const QVector<QVector2D> to = view->warpKeypoints(plan.photoKey);
            return !from.isEmpty() && from.size() == to.size() && from != to;
        };
        QVERIFY2(moved(), "the tab's warp of the simulation photo");

        // Clears what the tab's own warp left behind. Otherwise the later checks could pass on the
        // old key points although the call under test did nothing.
        view->setWarpOriginalKeypoints({}, plan.photoKey);
        view->setWarpKeypoints({}, plan.photoKey);
        CRecordsetImage ceph = core->findViewImage(view, QStringLiteral("Cephalo_Lateral"), plan.imageKey);
        const QSharedPointer<CTagInfo> tag = ceph.getKVATag(SRecordsetKey(), false);
        QVERIFY(tag);
        // The warp request holds plain pointers to these two lists and to the tag. The local
        // copies and the shared pointer keep them alive until the last call.
        const QVector<SVtoStoControlPoint> points = core->controlPoints();
        const QVector<SVtoStoSetting> settings = core->vtoStoSettings();
        SSimulationWarp warp;
        warp.tagInfo = tag.data();
        warp.imageSize = view->imageSize(plan.photoKey);
        // The size is that of the photo being warped, but the pixel spacing comes from the
        // cephalogram, the image that carries the calibration and the tracing.
        warp.pixelSpacing = view->calValue(plan.imageKey);
        warp.photoKey = plan.photoKey;
        warp.cephalogramKey = plan.imageKey;
        warp.analysisName = core->analysisName().isEmpty() ? QStringLiteral("Ricketts") : core->analysisName();
        warp.classification = plan.recordset.getClassification();
        warp.simulationName = plan.vtosto.getName();
        warp.controlPoints = &points;
        warp.settings = &settings;
        warp.onlyWithProfile = onlyWithProfile;
        QVERIFY(!applySimulationWarp(nullptr, warp));
        SSimulationWarp untagged = warp;
        untagged.tagInfo = nullptr;
        QVERIFY(!applySimulationWarp(view, untagged));
        // The two refused calls, without a view and without a tag, must not leave half a result:
        // the key points are still empty.
        QVERIFY(view->warpOriginalKeypoints(plan.photoKey).isEmpty());
        QVERIFY(applySimulationWarp(view, warp));
        QVERIFY2(moved(), "the dialogs' warp of the simulation photo");
        // A simulation without recorded movements keeps the traced profile.
        warp.simulationName = QStringLiteral("No such plan");
        // An unknown simulation is not refused. The call succeeds and sets the targets equal to
        // the source points, so the photo keeps its shape.
        QVERIFY(applySimulationWarp(view, warp));
        QVERIFY(!view->warpOriginalKeypoints(plan.photoKey).isEmpty());
        QCOMPARE(view->warpKeypoints(plan.photoKey), view->warpOriginalKeypoints(plan.photoKey));
    }

    // A pan of the selected image carries every other image; a zoom step
    // scales the other tracing to its calibration, and one arriving while
    // another runs is taken back; a discarding reset empties both sums.
    void panAndZoomFollow()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        QVERIFY(tab.loadBothVisits());
        CSuperimpositionUICore* core = tab.core();
        viewdeck::CView2D* view = tab.view();
        const QString newer = core->dataSets().at(0).imageKey;
        const QString older = core->dataSets().at(1).imageKey;
        view->setSelectedImage(older);
        QMap<QString, QVector2D> before;
        for (const QString& key : view->getImages())
            before.insert(key, view->pos(key));
        // Five images are expected: two cephalograms, their two X-rays and the newer visit's
        // photo. The check makes sure that the loop below covers more than the selected image.
        QVERIFY(before.size() >= 5);
        // The test moves the selected image itself and then sends the signal, as the widget does
        // after a drag. The handler has to move the others by the same offset and leave the
        // selected one, or that would end up at (10,10).
        view->setPos(view->pos(older) + QVector2D(5, 5), older);
        emit core->viewWidget()->signalSelectedImageMoved(view, QVector2D(5, 5));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(view->pos(it.key()), it.value() + QVector2D(5, 5));
        QCOMPARE(core->panOffset(), QVector2D(5, 5));

        const float scale = view->scale(older);
        // Holding the mutex stands for a zoom that is still running. The signal is handled on this
        // same thread, so the handler must try the lock and not wait for it, which would hang the
        // test.
        core->zoomMutex().lock();
        view->setScale(scale + 0.1f, older);
        emit core->viewWidget()->signalSelectedImageZoomed(view, 0.1f);
        core->zoomMutex().unlock();
        // The refused step is undone on the selected image and not added to the sum. If it stayed,
        // the two tracings would no longer have scales that match their calibrations.
        QVERIFY(std::fabs(view->scale(older) - scale) < 1e-5f);
        QCOMPARE(core->zoomDelta(), 0.0f);

        view->setScale(scale + 0.1f, older);
        emit core->viewWidget()->signalSelectedImageZoomed(view, 0.1f);
        QCOMPARE(core->zoomDelta(), 0.1f);
        // The same step with the mutex free is accepted. The newer image is scaled to 0.9 times
        // the selected one, so a selected scale of 0.5 raised to 0.6 gives 0.54.
        QVERIFY(std::fabs(view->scale(newer) - 0.9f * (scale + 0.1f)) < 1e-4f);

        core->slotResetView(false);
        QCOMPARE(core->panOffset(), QVector2D(0, 0));
        QCOMPARE(core->zoomDelta(), 0.0f);
        // The reset may choose another scale for the view, so it is the ratio between the visits
        // that is checked and not the scale itself.
        QVERIFY(std::fabs(view->scale(newer) / view->scale(older) - 0.9f) < 1e-3f);
    }

    // Checks before morphing; Space twice restores the information elements.
    void commands()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        QVERIFY(tab.loadBothVisits());
        CSuperimpositionUICore* core = tab.core();
        viewdeck::CView2D* view = tab.view();
        // The older of the two visits has no lateral photo, so morphing is refused with a message
        // before a dialog opens.
        QCOMPARE(messagesDuring([&] { core->slotMorphing(); }),
                 QStringList({"Morphing and Comparing requires lateral photo."}));
        const bool name = view->getInfoTextVisible(viewdeck::CView::InfoTopCenter);
        const bool legend = view->getInfoTextVisible(viewdeck::CView::InfoBottomLeft);
        core->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        // The legend follows the title: the first press sets it to the opposite of the title's
        // state, whatever its own state was. The second press must bring back both saved values,
        // so each is compared with its own.
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoBottomLeft), !name);
        core->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter), name);
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoBottomLeft), legend);

        // One data set: pan and rotate refuses with its warning and stays off.
        QTreeWidget* tree = tab.core()->simulationDataItem()->getTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getCreatedDate()
                == QDate(2024, 3, 5))
                tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // The older visit is switched off to leave a single data set, which has nothing to be
        // moved against.
        QCOMPARE(core->dataSets().size(), 1);
        QCOMPARE(messagesDuring([&] { core->simulationTypeItem()->setPanRotateChecked(true); }),
                 QStringList({"Select at least two simulation data."}));
        QVERIFY(!core->isManipulating());
        // The button has to be released again by the refusal. If it stayed pressed, it would show
        // a mode that is not running.
        QVERIFY(!core->simulationTypeItem()->isPanRotateChecked());
    }

    // Two moves of (10, -5) store (20, -10) under "Superimposition" in the
    // second cephalogram's tag on the server; the own upload does not reload.
    void manualAdjustmentStoredInTag()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("Asian"));
        QVERIFY(tab.loadBothVisits());
        CSuperimpositionUICore* core = tab.core();
        viewdeck::CView2D* view = tab.view();
        // Tracings are adjusted in analysis mode.
        auto* tabs = core->simulationTypeItem()->findChild<QTabWidget*>();
        QVERIFY(tabs);
        tabs->setCurrentIndex(1);
        QVERIFY(core->simulationTypeItem()->isAnalysisType());
        QCOMPARE(core->dataSets().size(), 2);
        // Copied, because the entry's key, name and visit are still needed after the upload and
        // the reset.
        const SSimulationDataEntry second = core->dataSets().at(0);
        // The data set must be current before pan and rotate is switched on, as the moves that
        // follow are recorded for it.
        core->slotCurrentSimulationDataChanged(second.name);
        core->simulationTypeItem()->setPanRotateChecked(true);
        QVERIFY(core->isManipulating());
        const QString background = CSuperimpositionUICore::backgroundKey(second.imageKey);
        // The X-ray's position is measured because the test moves the tracing itself. A shift of
        // the X-ray can only come from the handler.
        const QVector2D before = view->pos(background);
        for (int i = 0; i < 2; ++i) {
            // Each turn moves the tracing and reports the same step. The steps add up: twice (10,
            // -5) is (20, -10), and that sum is what the tag has to hold at the end.
            view->setPos(view->pos(second.imageKey) + QVector2D(10, -5), second.imageKey);
            emit core->viewWidget()->signalSelectedImageMoved(view, QVector2D(10, -5));
        }
        QCOMPARE(view->pos(background), before + QVector2D(20, -10));
        // Turns of 30 and 340 degrees: the X-ray follows the tracing, 10 is stored.
        const float turned = view->rotation(second.imageKey, false);
        // The sum 30 + 340 = 370 passes a full turn and must be stored as 10. The pair is chosen
        // so that a plain addition without normalising would show.
        for (float angle : {30.0f, 340.0f}) {
            view->setRotation(normalizeAngle(view->rotation(second.imageKey, false) + angle), second.imageKey);
            emit core->viewWidget()->signalSelectedImageRotated(view, angle);
        }
        QVERIFY(angleDistance(view->rotation(background, false), normalizeAngle(turned + 10.0f)) < 1e-3f);
        // Set up just before the mode is left, so it counts reloads caused by the upload and not
        // those from choosing the visits.
        QSignalSpy reloads(core->simulationDataItem(), &CControlitemSimulationData::signalSelectionChanged);
        core->simulationTypeItem()->setPanRotateChecked(false);
        QTRY_VERIFY(!core->isManipulating());
        QCOMPARE(core->lastUploadedFile(), QStringLiteral("20250305_0001.dcm"));
        // This is the notice that an image changed on the server, here for the file the tab has
        // just uploaded itself. It has to recognise the name and skip the reload, which would
        // otherwise interrupt the user after every adjustment.
        emit tab.plugin.signalRecordsetImageUpdated(kChart, second.recordset.getRecordsetKey(),
                                                    QStringLiteral("20250305_0001.dcm"));
        QCOMPARE(reloads.count(), 0);
        QCOMPARE(core->dataSets().size(), 2);

        // A fresh image object with just modality and file name is used, so the adjustment is not
        // read back from the image in the view that the tab has been changing.
        CRecordsetImage stored;
        stored.setModality(QStringLiteral("Cephalo_Lateral"));
        stored.setFileName(QStringLiteral("20250305_0001.dcm"));
        const QSharedPointer<CTagInfo> tag = stored.getKVATag(second.recordset.getRecordsetKey(), true);
        QVERIFY(tag);
        SImageAdjustment adjustment;
        QVERIFY(readAdjustment(*tag, QStringLiteral("Superimposition"), &adjustment));
        QCOMPARE(adjustment.dx, 20.0f);
        QCOMPARE(adjustment.dy, -10.0f);
        QVERIFY(std::fabs(adjustment.rotation - 10.0f) < 1e-3f);

        // A view reset in analysis mode fits and gives the stored position back.
        core->slotResetView(true);
        QCOMPARE(view->pos(background), before + QVector2D(20, -10));
        // The view is fitted anew, but in analysis mode a reset keeps the adjustment: 20 is still
        // recorded. Discarding it is left to the manipulator's own reset below.
        QCOMPARE(core->adjustments().value(second.imageKey).dx, 20.0f);

        // Reset takes it back from the view and from the tag.
        core->slotManipulatorResetClicked();
        QCOMPARE(view->pos(background), before);
        QVERIFY(angleDistance(view->rotation(background, false), turned) < 1e-3f);
        QVERIFY(core->adjustments().isEmpty());
        // Read again because the tag fetched earlier still describes the state before the reset.
        // readAdjustment returns false once the entry is gone.
        const QSharedPointer<CTagInfo> reread = stored.getKVATag(second.recordset.getRecordsetKey(), true);
        QVERIFY(reread);
        QVERIFY(!readAdjustment(*reread, QStringLiteral("Superimposition"), &adjustment));
    }

    // What the user only looks at stays as the server holds it: the two
    // visits chosen in analysis mode and the tab left; the settings closed,
    // also after a row moved up and back down. None of it sends a request
    // that stores.
    void lookingStoresNothing_data()
    {
        // The value picks how far the test goes: "leave" stops after choosing the visits, and the
        // two beginning with "settings" also open the dialog. One of those moves a row as well.
        QTest::addColumn<QString>("action");
        QTest::newRow("visits chosen, tab left") << "leave";
        QTest::newRow("settings closed") << "settings";
        QTest::newRow("settings row moved and back") << "settings row";
    }
    void lookingStoresNothing()
    {
        QFETCH(QString, action);
        if (!m_looked) {
            // Tags the server lacks are made on a first look: the tab is judged, not that.
            STab tab(m_standin.baseUrl(), m_token);
            tab.selectPatient(QStringLiteral("Asian"));
            QVERIFY(tab.loadBothVisits());
            m_looked = true;
        }
        const QString data = ktest::environment().root() + QStringLiteral("/server");
        // Taken after the first look above, so files created by that are part of the reference and
        // not counted as changes.
        const QMap<QString, QByteArray> before = ktest::filesUnder(data + QStringLiteral("/files"));
        {
            // The inner scope ends the tab before the log and the files are compared. Anything
            // stored while leaving or shutting down is therefore judged too.
            STab tab(m_standin.baseUrl(), m_token);
            tab.selectPatient(QStringLiteral("Asian"));
            // The tab's requests, not the patient's choice.
            QFile::resize(m_log, 0);
            CSuperimpositionUICore* core = tab.core();
            // Widgets are found by object name and operated with mouse clicks, so the signals run
            // as they do for a user. Renaming one of these objects breaks the test at the check
            // that follows.
            QListWidget* guides = tab.page->findChild<QListWidget*>(QStringLiteral("lstControlitemSimulationGuide"));
            QVERIFY(guides);
            QTRY_VERIFY_WITH_TIMEOUT(guides->count() >= 2, 10000);
            auto* types = tab.page->findChild<QTabWidget*>(QStringLiteral("tabSuperimpositionType"));
            QVERIFY(types);
            QTest::mouseClick(types->tabBar(), Qt::LeftButton, Qt::NoModifier, types->tabBar()->tabRect(1).center());
            QCOMPARE(types->currentIndex(), 1);
            QTreeWidget* tree = tab.page->findChild<QTreeWidget*>(QStringLiteral("trvControlSimulationList"));
            QVERIFY(tree);
            core->simulationDataItem()->updateSimulationDataList();
            QTreeWidgetItem* later = nullptr;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = tree->topLevelItem(i);
                const QDate date = row->data(0, Qt::UserRole).value<SRecordsetVTOSTO>().recordset.getCreatedDate();
                const bool wanted = date == QDate(2024, 3, 5) || date == QDate(2025, 3, 5);
                if (date == QDate(2025, 3, 5))
                    later = row;
                // A click toggles the box, so a row is clicked only if its state differs from the
                // wanted one. Clicking a row that is already right would switch it off.
                if ((row->checkState(0) == Qt::Checked) != wanted)
                    clickCheckBox(tree, row);
            }
            QVERIFY(later);
            QTRY_COMPARE(core->dataSets().size(), 2);
            // This click goes to the middle of the row and not to its box. It makes the visit
            // current without changing its check.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(later).center());
            if (action.startsWith(QLatin1String("settings"))) {
                auto* open = tab.page->findChild<QPushButton*>(QStringLiteral("btnControlSuperimpositionSettings"));
                QVERIFY(open);
                bool closed = false;
                CModalDriver driver;
                driver.expect([&](QWidget* dialog) {
                    if (dialog->objectName() != QLatin1String("CSuperimpositionSettingDialog"))
                        return false;
                    if (action == QLatin1String("settings row")) {
                        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetSuperimpositionSetting"));
                        // The second row is selected because it can move both ways: up to the
                        // first place and down again to the second. The order is then the same as
                        // before, and closing the dialog must find nothing to store.
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          list->visualItemRect(list->item(1)).center());
                        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSuperimpositionSettingUp")),
                                          Qt::LeftButton);
                        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSuperimpositionSettingDn")),
                                          Qt::LeftButton);
                    }
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->buttons().value(0),
                                      Qt::LeftButton);
                    closed = true;
                    return true;
                });
                QTest::mouseClick(open, Qt::LeftButton);
                // The driver has to outlive the dialog, so the test waits here, inside the
                // driver's scope, until the callback has pressed the button.
                QTRY_VERIFY(closed);
            }
            tab.plugin.deactivate();
        }
        const QStringList stores = storingRequests(m_log);
        QVERIFY2(stores.isEmpty(), qPrintable(stores.join(QLatin1Char('\n'))));
        const QMap<QString, QByteArray> after = ktest::filesUnder(data + QStringLiteral("/files"));
        // Equal key lists rule out added and removed files, and the loop then compares contents.
        // Together with the request log this also catches a file changed by a request that was not
        // classed as storing.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" was rewritten")));
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionTab)
#include "test_superimpositiontab.moc"
