// The treatment simulation tab on the imaging server stand-in's demo clinic:
// the plug-in file, activation with its jobs and warnings, the four image
// layers of a traced recordset, the tracing retry for missing landmarks, the
// partner answer, movements replayed from the warping history, and named
// data sets kept in the cephalogram's tag across a restart.

#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "c3dphotocreatedialog.h"
#include "ccontrolitemhistoryvto.h"
#include "ccontrolitemvtodata.h"
#include "ccontrolitemvtoresult.h"
#include "cmeasurementtablemodel.h"
#include "controller/cviewtitle.h"
#include "cvtodatalistdialog.h"
#include "cvtodatatablemodel.h"
#include "cwarpinghistorytablemodel.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "ccapturehelper.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "cforecaster.h"
#include "cimagingserverstandin.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cvtostocomparingdialog.h"
#include "cvtostomorpher.h"
#include "cvtostomorphingdialog.h"
#include "cvtostorenderer.h"
#include "cvtostouicore.h"
#include "data/recordset/crecordsetdata.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "transfer/cfiletransferhelper.h"
#include "view/cview2d.h"
#include "vtosto/crecordsetvtostolist.h"
#include "warpinghistorytag.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMenu>
#include <QTimer>
#include <QJsonObject>
#include <QPluginLoader>
#include <QScreen>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTableView>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// The first item of the view widget's scene named name, as its scene placed it.
QRectF sceneRectOf(viewdeck::CWidget* widget, const QString& name)
{
    QList<QQuickItem*> pending {widget->rootObject()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item)
            continue;
        if (item->objectName() == name)
            return item->isVisible() ? item->mapRectToScene(item->boundingRect()) : QRectF();
        pending << item->childItems();
    }
    return {};
}

// What a visit of the tab leaves behind: the Qt objects of the plug-in, its
// page and the application's windows, and the items of the view's scene.
QList<int> keptObjects(QObject* plugin, QWidget* page, viewdeck::CWidget* viewWidget)
{
    int items = 0;
    QList<QQuickItem*> pending {viewWidget->rootObject()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item)
            continue;
        ++items;
        pending << item->childItems();
    }
    return {plugin->findChildren<QObject*>().size(), page->findChildren<QObject*>().size(),
            viewWidget->findChildren<QObject*>().size(), QApplication::allWidgets().size(),
            QApplication::topLevelWidgets().size(), items};
}

struct STab
{
    CHubFixture hub;
    CAnalysisData definitions {&hub.client()};
    CJobRecorder jobs;
    CForecaster plugin;
    QScopedPointer<QWidget> page;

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
    ~STab()
    {
        plugin.uninitialize();
        page.reset();
        CCommonstore::getInstance().setAnalysisData(nullptr);
    }
    CVTOSTOUICore* core() const { return plugin.getUICore(); }
    viewdeck::CView2D* view() const
    {
        return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0));
    }
    // The patient with the given race and its recordset of that date selected.
    void selectPatient(const QString& chartNo, const QString& race, const QDate& date)
    {
        CPatientInfo patient;
        patient.setChartNo(chartNo);
        patient.setRace(race);
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(chartNo);
        hub.recordsets()->loadRecordsetsFromServer();
        const QVector<CRecordset> recordsets = hub.recordsets()->getRecordsets();
        for (int i = 0; i < recordsets.size(); ++i) {
            hub.recordsets()->loadRecordsetImagesFromServer(recordsets.at(i).getRecordsetKey());
            if (recordsets.at(i).getRecordsetKey().createdDate == date)
                hub.recordsets()->setSelectedRecordsetIdx(i);
        }
    }
};

// The layers in the order they were stacked on the view.
QStringList layers(STab& tab)
{
    QStringList names;
    const QList<CRecordsetImage> images = tab.core()->imagesOfView(tab.view());
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        if (CVTOSTOUICore::layerOrder().contains(it->getFileName()))
            names << it->getFileName();
    }
    return names;
}

QStringList messagesDuring(const std::function<void()>& run)
{
    CModalDriver driver;
    for (int i = 0; i < 4; ++i)
        driver.expectMessage();
    run();
    QTest::qWait(100);
    return driver.messageTexts();
}

// First points of every overlay of a tracing, by name.
QMap<QString, QVector2D> positions(CVtoStoOverlay& set)
{
    QMap<QString, QVector2D> out;
    for (const viewdeck::SOverlayInfo& record : set.getOverlays()) {
        if (!record.strName.isEmpty() && !record.points.isEmpty())
            out.insert(record.strName, record.points.first());
    }
    return out;
}

// Equal within a hundredth of a pixel; the first differing name otherwise.
QString samePositions(const QMap<QString, QVector2D>& a, const QMap<QString, QVector2D>& b)
{
    if (a.keys() != b.keys())
        return QStringLiteral("names differ");
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        if ((it.value() - b.value(it.key())).length() > 0.01f)
            return QStringLiteral("%1: (%2,%3) vs (%4,%5)")
                .arg(it.key())
                .arg(double(it.value().x()))
                .arg(double(it.value().y()))
                .arg(double(b.value(it.key()).x()))
                .arg(double(b.value(it.key()).y()));
    }
    return QString();
}

SControlPointMovement movementOf(float x, float y, float angle)
{
    SControlPointMovement movement;
    movement.x = x;
    movement.y = y;
    movement.angle = angle;
    return movement;
}

QSharedPointer<CTagInfo> cephTag(STab& tab)
{
    return tab.core()->findRecordsetImage(tab.view(), QStringLiteral("Cephalo_Lateral")).getKVATag(SRecordsetKey(), false);
}

QStringList recordNames(STab& tab)
{
    QStringList names;
    if (const QSharedPointer<CTagInfo> tag = cephTag(tab))
        for (const CTagWarpingHistoryList& record : tag->getSimulation()->getWarpingHistoryLists())
            names << record.getName();
    return names;
}

// The demo visit's saved data set as the job that opens a recordset item names it.
QJsonObject demoDataSetItem()
{
    return {{QStringLiteral("item_type"), QStringLiteral("vto_sto")},
            {QStringLiteral("recordset_key"),
             QJsonObject {{QStringLiteral("created_date"), QStringLiteral("2024-09-10")},
                          {QStringLiteral("seq_no"), QStringLiteral("1")}}},
            {QStringLiteral("item_info"), QJsonObject {{QStringLiteral("vtosto_name"), QStringLiteral("Plan A")}}}};
}

SJobItem openItemJob(const QJsonObject& parameter)
{
    return SJobItem(QStringLiteral("VTOSTO"), QStringLiteral("open_recordset_item"),
                    QString::fromUtf8(QJsonDocument(parameter).toJson()));
}

// Photo pixels farther apart than half a pixel, as text; empty when none are.
QString farApart(const QVector<QVector2D>& got, const QVector<QVector2D>& want)
{
    if (got.size() != want.size() || want.isEmpty())
        return QStringLiteral("%1 points vs %2").arg(got.size()).arg(want.size());
    for (int i = 0; i < want.size(); ++i) {
        if ((got.at(i) - want.at(i)).length() > 0.5f)
            return QStringLiteral("point %1: (%2,%3) vs (%4,%5)")
                .arg(i)
                .arg(double(got.at(i).x()))
                .arg(double(got.at(i).y()))
                .arg(double(want.at(i).x()))
                .arg(double(want.at(i).y()));
    }
    return QString();
}


// The stand-in's tag of the demo simulation visit, with "Plan A".
const QString kPlanTag = QStringLiteral("OTG/20240910_0001_rs20240910_1.kavrtag");
const QString kUpperProfile = QStringLiteral("Upper profile");
const QString kLowerProfile = QStringLiteral("Lower profile");
// How far a realigned profile point is moved, in cephalogram pixels.
const QVector2D kProfileShift(6, -3);

// Every file the stand-in keeps, by its path under the store.

// Requests that change what the server holds: uploads, changes, removals.
QStringList storingRequests(const QString& log)
{
    QStringList out;
    for (const QJsonObject& entry : ktest::readJsonLines(log)) {
        if (ktest::isStoringRequest(entry))
            out << entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                       + entry.value(QStringLiteral("path")).toString();
    }
    return out;
}

// The attributes ("name=value") and text of the first element of that name in a tag file.
QPair<QStringList, QString> storedElement(const QByteArray& tag, const QString& element, const QString& name = QString())
{
    QXmlStreamReader xml(tag);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != element)
            continue;
        if (!name.isEmpty() && xml.attributes().value(QStringLiteral("Name")) != name)
            continue;
        QStringList attributes;
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            attributes << attribute.name().toString() + QLatin1Char('=') + attribute.value().toString();
        return {attributes, xml.readElementText(QXmlStreamReader::IncludeChildElements)};
    }
    return {};
}

// Chooses the entry from the combo box's pop-up list, as the user does: the
// pop-up opened with a click, the entry reached with the arrow keys and taken with Return.
bool chooseFromPopup(QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        return false;
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 3000))
        return false;
    const int from = list->currentIndex().row();
    for (int i = from; i != index; i += index > from ? 1 : -1)
        QTest::keyClick(list, index > from ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([combo, index] { return combo->currentIndex() == index; }, 3000);
}

} // namespace

class TestSimulationTab : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;

    // A lateral profile photograph added to K0002's traced recordset, as an import would.
    QString addLateralPhoto(STab& tab)
    {
        QTemporaryDir dir;
        QImage picture(600, 800, QImage::Format_RGB32);
        picture.fill(QColor(200, 160, 140));
        const QString file = dir.filePath(QStringLiteral("profile.jpg"));
        const QString thumb = dir.filePath(QStringLiteral("profile_thumb.jpg"));
        if (!picture.save(file, "JPG") || !picture.scaled(128, 128).save(thumb, "JPG"))
            return QStringLiteral("not written");
        QString serverName;
        const int uploaded = CFileTransferHelper::uploadImageFileToServer(&tab.hub.client(), QStringLiteral("K0002"), 0,
                                                                          QString(), file, &serverName, QString(), thumb);
        if (uploaded != 0)
            return QStringLiteral("upload %1").arg(uploaded);
        CRecordsetImage image;
        image.setModality(QStringLiteral("Photo_Lateral"));
        image.setFileName(serverName);
        image.setImportedDateTime(QDateTime::currentDateTime());
        CCaptureHelper helper(nullptr);
        helper.setRecordsetKey(SRecordsetKey(QDate(2024, 3, 5), 1));
        const int added = helper.addRecordsetImageOnServer(image);
        return added == 0 ? QString() : QStringLiteral("register %1").arg(added);
    }

    // K0002's traced recordset with a photo, prepared in an activated tab.
    bool prepareTraced(STab& tab)
    {
        tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QDate(2024, 3, 5));
        if (!addLateralPhoto(tab).isEmpty())
            return false;
        tab.hub.recordsets()->loadRecordsetImagesFromServer(SRecordsetKey(QDate(2024, 3, 5), 1));
        tab.definitions.takeSimulationLandmarksReply(QJsonDocument::fromJson(R"({"errorCode":0,"landmarks":[
            {"name":"N","label":"N","simulationName":"VTOSTO"},{"name":"A-Point","label":"A","simulationName":"VTOSTO"},
            {"name":"B-Point","label":"B","simulationName":"VTOSTO"},{"name":"Pogonion","label":"Pog","simulationName":"VTOSTO"},
            {"name":"Me","label":"Me","simulationName":"VTOSTO"},{"name":"Maxilla 1 crown","label":"Maxilla 1 crown","simulationName":"VTOSTO"},
            {"name":"Mandible 1 crown","label":"Mandible 1 crown","simulationName":"VTOSTO"}]})").object());
        const QStringList texts = messagesDuring([&] { tab.plugin.activate(); });
        // The patient change reported after activation reloads the data-set lists once more; let it settle.
        QTest::qWait(300);
        for (int i = 0; i < 100 && tab.core()->isLoadingVtoData(); ++i)
            QTest::qWait(50);
        return texts.isEmpty() && tab.core()->isVtoStoEnabled();
    }

    // K0002's simulation visit of the demo clinic prepared in an activated tab; what went wrong otherwise.
    QString prepareDemoVisit(STab& tab)
    {
        tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QDate(2024, 9, 10));
        CLogCapture log({QStringLiteral("VTOSTO")});
        const QStringList texts = messagesDuring([&] { tab.plugin.activate(); });
        if (!texts.isEmpty())
            return texts.join('\n') + log.lines().join('\n');
        // The patient change the host reports after activation starts the tab once more; let it settle.
        QTest::qWait(300);
        for (int i = 0; i < 100 && tab.core()->isLoadingVtoData(); ++i)
            QTest::qWait(50);
        return tab.core()->isVtoStoEnabled() ? QString() : QStringLiteral("the simulation is off");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void pluginFile()
    {
        QPluginLoader loader(QStringLiteral(KALVORA_PLUGIN_DIR "/libVTOSTOPlugin.so"));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CForecaster"));
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        QCOMPARE(loader.instance(), first);
        auto* plugin = qobject_cast<IPlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("VTOSTO"));
        QVERIFY(first->inherits("kalvora::CForecaster"));
        delete first;
    }

    // Without a patient the page is off and the recordsets are emptied; the
    // partner request goes out on every activation, the tab bar locked meanwhile.
    void activationWithoutPatient()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        tab.hub.recordsets()->loadRecordsetsFromServer();
        QVERIFY(!tab.hub.recordsets()->getRecordsets().isEmpty());
        QSignalSpy tabBar(&tab.plugin, &APlugin::signalSetTabBarEnable);
        tab.plugin.activate();
        QVERIFY(!tab.page->isEnabled());
        QVERIFY(tab.hub.recordsets()->getRecordsets().isEmpty());
        QCOMPARE(tabBar.count(), 2);
        QCOMPARE(tabBar.at(0).first().toBool(), false);
        QCOMPARE(tabBar.at(1).first().toBool(), true);
        QCOMPARE(tab.jobs.names(), QStringList({"clear", "add:PluginManager:get_brightmoor_info", "execute", "clear"}));
        QCOMPARE(tab.jobs.actions.at(1).parameter, QStringLiteral("VTOSTO"));
        tab.plugin.deactivate();
    }

    // K0001's cephalogram is untraced: the warning once, then the tracing
    // retry; a second failing preparation in the activation is silent. A
    // patient without race is warned about on every activation. Back from
    // the analysis tab still untraced, the user is told what to do and stays,
    // the data-set box open.
    void missingLandmarksSendTheUserToTracing()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("K0001"), QString(), QDate(2024, 2, 1));
        CLogCapture log({QStringLiteral("VTOSTO")});
        QStringList texts = messagesDuring([&] { tab.plugin.activate(); });
        QVERIFY2(texts.size() == 2, qPrintable(log.lines().join('\n')));
        QCOMPARE(texts, QStringList({"No race has been set for the selected patient. Race-related function may not "
                                     "work properly.",
                                     "Required landmarks for simulation are missing. Please try again after applying "
                                     "Tracing in Analysis Tab."}));
        QTRY_VERIFY(tab.core()->isTracingRetried());
        QStringList expected = {"clear", "add:PluginManager:get_brightmoor_info", "execute", "clear",
                                "add:PluginManager:change_tab", "add:Analysis:start_tracing", "execute", "clear"};
        QCOMPARE(tab.jobs.names(), expected);
        QCOMPARE(tab.jobs.actions.at(4).parameter, QStringLiteral("Analysis"));
        QCOMPARE(tab.jobs.actions.at(5).parameter,
                 QStringLiteral("{\"modality\":\"Cephalo_Lateral\",\"recordset_key\":{\"created_date\":\"2024-02-01\","
                                "\"seq_no\":\"1\"}}"));
        // The two layers shown before the check stay.
        QCOMPARE(layers(tab), QStringList({"LAYER_CEPHALO_BACKGROUND", "LAYER_WAPPING_TARGET"}));
        QCOMPARE(tab.view()->getImages().size(), 2);
        QVERIFY(!tab.core()->isVtoStoEnabled());

        texts = messagesDuring([&] { QVERIFY(!tab.core()->reloadSimulation()); });
        QVERIFY(texts.isEmpty());
        QTest::qWait(50);
        QCOMPARE(tab.jobs.names(), expected);

        tab.plugin.deactivate();
        QVERIFY(tab.view()->getImages().isEmpty());
        texts = messagesDuring([&] { tab.plugin.activate(); });
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(1), QStringLiteral("Required landmarks for simulation are missing. Choose another data set, "
                                             "or complete the tracing in the Analysis tab."));
        QTest::qWait(50);
        QCOMPARE(tab.jobs.names(), expected + QStringList({"clear", "add:PluginManager:get_brightmoor_info", "execute",
                                                           "clear"}));
        auto* dataSets = tab.page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        QVERIFY(dataSets);
        QVERIFY(dataSets->isEnabled());
        QVERIFY(dataSets->isVisibleTo(tab.page.data()));
        QVERIFY(dataSets->count() >= 2);
        tab.plugin.deactivate();
    }

    // A traced cephalogram and a lateral photo: four layers in their order,
    // only the warping target opaque; the uncalibrated photo uses 0.0818136 mm.
    void tracedRecordsetStacksFourLayers()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QDate(2024, 3, 5));
        const QString added = addLateralPhoto(tab);
        QVERIFY2(added.isEmpty(), qPrintable(added));
        tab.hub.recordsets()->loadRecordsetImagesFromServer(SRecordsetKey(QDate(2024, 3, 5), 1));
        // The demo's simulation landmarks: the soft tissue among them comes
        // back from the stored tracing's profile splines.
        CLogCapture log({QStringLiteral("VTOSTO")});
        const QStringList texts = messagesDuring([&] { tab.plugin.activate(); });
        QVERIFY2(texts.isEmpty(), qPrintable(log.lines().join('\n')));
        QVERIFY(tab.core()->isVtoStoEnabled());
        viewdeck::CView2D* view = tab.view();
        QCOMPARE(layers(tab), QStringList({"LAYER_CEPHALO_BACKGROUND", "LAYER_WAPPING_TARGET", "LAYER_ORIGINAL_PHOTO",
                                           "LAYER_CEPHALO_FOREGROUND"}));
        QCOMPARE(view->getImages().size(), 4);
        QCOMPARE(view->getSelectedImage(), QStringLiteral("LAYER_CEPHALO_FOREGROUND"));
        QCOMPARE(view->opacity(QStringLiteral("LAYER_WAPPING_TARGET")), 1.0f);
        for (const char* layer : {"LAYER_CEPHALO_BACKGROUND", "LAYER_ORIGINAL_PHOTO", "LAYER_CEPHALO_FOREGROUND"})
            QCOMPARE(view->opacity(QString::fromLatin1(layer)), 0.0f);
        const CRecordsetImage photo = tab.core()->getRecordsetImageByType(CVTOSTOUICore::eKindPhotoLateral);
        QCOMPARE(tab.core()->getImagePixelSpacing(photo), 0.0818136);
        QVERIFY(tab.core()->foregroundImageSize().isValid());
        QCOMPARE(tab.core()->movement().controlPoints(), &tab.core()->controlPoints());
        QVERIFY(!tab.core()->isTracingRetried());
        QCOMPARE(tab.core()->findRecordsetImage(view, QStringLiteral("Cephalo_Lateral")).getFileName(),
                 QStringLiteral("20240305_0001.dcm"));

        // Moves and zoom steps of the foreground carry to the other layers.
        view->setScale(2.0f, QStringLiteral("LAYER_WAPPING_TARGET"));
        view->setScale(2.0f, QStringLiteral("LAYER_ORIGINAL_PHOTO"));
        view->setScale(1.0f, QStringLiteral("LAYER_CEPHALO_BACKGROUND"));
        emit tab.core()->viewWidget()->signalSelectedImageZoomed(view, 0.5f);
        QCOMPARE(view->scale(QStringLiteral("LAYER_WAPPING_TARGET")), 3.0f);
        QCOMPARE(view->scale(QStringLiteral("LAYER_ORIGINAL_PHOTO")), 3.0f);
        QCOMPARE(view->scale(QStringLiteral("LAYER_CEPHALO_BACKGROUND")), 1.5f);
        const QVector2D before = view->pos(QStringLiteral("LAYER_CEPHALO_BACKGROUND"));
        const QVector2D photoBefore = view->pos(QStringLiteral("LAYER_WAPPING_TARGET"));
        emit tab.core()->viewWidget()->signalSelectedImageMoved(view, QVector2D(10, -4));
        QCOMPARE(view->pos(QStringLiteral("LAYER_CEPHALO_BACKGROUND")), before + QVector2D(10, -4));
        QCOMPARE(view->pos(QStringLiteral("LAYER_WAPPING_TARGET")), photoBefore + QVector2D(10, -4));

        // The image item's switches drive the layers.
        tab.core()->slotClickedXray(true);
        QCOMPARE(view->opacity(QStringLiteral("LAYER_CEPHALO_BACKGROUND")), 1.0f);
        tab.core()->slotClickedXray(false);
        QCOMPARE(view->opacity(QStringLiteral("LAYER_CEPHALO_BACKGROUND")), 0.0f);
        tab.core()->slotChangedPhotoOpacity(0.3f);
        QCOMPARE(view->opacity(QStringLiteral("LAYER_WAPPING_TARGET")), 0.3f);
        tab.core()->slotClickedPhoto(false);
        QCOMPARE(view->opacity(QStringLiteral("LAYER_WAPPING_TARGET")), 0.0f);

        // Space shows and hides the patient information box.
        const bool boxShown = view->getInfoTextVisible(viewdeck::CView::InfoTopCenter);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter), !boxShown);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter), boxShown);

        // Without movements the morphing refuses; no frontal photo, no 3D photo.
        QStringList said = messagesDuring([&] {
            tab.core()->slotMorphing();
            tab.core()->slotComparing();
            tab.core()->slotCreate3DPhoto();
        });
        QCOMPARE(said, QStringList({"VTO/STO data does not exist. Please retry after adding the data.",
                                    "VTO/STO data does not exist. Please retry after adding the data.",
                                    "Creating a 3D Photo requires PA photo and lateral photo."}));

        // A right press with a tool on only releases it; the next one opens the menu.
        QStringList menus;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&menus] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QStringList texts;
                for (QAction* action : menu->actions())
                    texts << action->text();
                menus << texts.join(QLatin1Char(','));
                menu->close();
            }
        });
        poll.start(20);
        tab.core()->toolBar()->getFirstToolBar()->findAction(CSimulationUICore::eBtnZoom)->trigger();
        QVERIFY(tab.core()->toolBar()->isButtonChecked(CSimulationUICore::eBtnZoom));
        viewdeck::SMouseEventData right;
        right.eventType = 2;
        right.button = 2;
        tab.core()->slotMouseEventOnView(view, right);
        QVERIFY(!tab.core()->toolBar()->isButtonChecked(CSimulationUICore::eBtnZoom));
        QVERIFY(menus.isEmpty());
        tab.core()->slotMouseEventOnView(view, right);
        QCOMPARE(menus, QStringList({"Export Image with Overlay,Copy to Clipboard"}));
        poll.stop();

        // The export writes the chosen file and keeps its folder; a failed write is told.
        kpquellarclient::x9ds::SAccountInfo user;
        user.bDataExport = true;
        user.strAccountName = QStringLiteral("clerk");
        tab.hub.account()->setLoginedUser(user);
        QTemporaryDir out;
        const QString png = out.filePath(QStringLiteral("export.png"));
        QVERIFY(tab.core()->exportImageWithOverlay(view, png));
        QVERIFY(!QImage(png).isNull());
        QCOMPARE(tab.hub.settings()->getLocalSettingData()->getLastImageImportdPath(), out.path());
        said = messagesDuring([&] {
            QVERIFY(!tab.core()->exportImageWithOverlay(view, out.filePath(QStringLiteral("missing/x.png"))));
        });
        QCOMPARE(said, QStringList({"The image could not be written to the chosen file."}));

        tab.plugin.deactivate();
        QVERIFY(view->getImages().isEmpty());
    }


    // The recordset box over the simulation picture stays below the tile's
    // title tab, at the width a 1280 px screen gives the tab.
    void recordsetBoxBelowTheTitle()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QDate(2024, 3, 5));
        const QString added = addLateralPhoto(tab);
        QVERIFY2(added.isEmpty(), qPrintable(added));
        tab.hub.recordsets()->loadRecordsetImagesFromServer(SRecordsetKey(QDate(2024, 3, 5), 1));
        tab.plugin.activate();
        QVERIFY(QTest::qWaitForWindowExposed(tab.page.data()));
        viewdeck::CWidget* widget = tab.core()->viewWidget();
        QTRY_VERIFY(!sceneRectOf(widget, QStringLiteral("viewTitle")).isEmpty());
        QTRY_VERIFY(!sceneRectOf(widget, QStringLiteral("topCenterInfo")).isEmpty());
        const QRectF title = sceneRectOf(widget, QStringLiteral("viewTitle"));
        const QRectF box = sceneRectOf(widget, QStringLiteral("topCenterInfo"));
        QVERIFY2(!box.intersects(title), qPrintable(QStringLiteral("box at %1,%2 %3x%4 over the title tab %5x%6")
                                                        .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                        .arg(title.width()).arg(title.height())));
        tab.plugin.deactivate();
    }

    // A typed movement in the chin row moves the demo tracing's pogonion and the
    // landmarks that follow it rigidly; the nasion stays.
    void typedChinMovementMovesTheDemoTracing()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(prepareTraced(tab));
        CVTOSTOUICore* core = tab.core();
        const QMap<QString, QVector2D> original = positions(core->movement().overlay());
        const QStringList followers {QStringLiteral("Pogonion"), QStringLiteral("B-Point"), QStringLiteral("Me")};
        for (const QString& name : followers)
            QVERIFY2(original.contains(name), qPrintable(name));
        core->slotControlPointMoved(QStringLiteral("Pogonion"), movementOf(6, -4, 0));
        QCOMPARE(core->historyModel()->rowCount(), 2);
        QCOMPARE(core->historyModel()->getWarpingHistoryList().last().name, QStringLiteral("Pogonion"));
        const QMap<QString, QVector2D> moved = positions(core->movement().overlay());
        for (const QString& name : followers)
            QCOMPARE(moved.value(name), original.value(name) + QVector2D(6, -4));
        QCOMPARE(moved.value(QStringLiteral("N")), original.value(QStringLiteral("N")));
        // Leaving the tab (to choose another patient) asks before the movement is dropped.
        CModalDriver driver;
        QStringList asked;
        driver.expectAnswer(QStringLiteral("No"), &asked);
        tab.plugin.deactivate();
        QVERIFY(!driver.pending());
        QCOMPARE(asked, QStringList {QStringLiteral("The simulation has not been saved. Do you want to save it as VTO/STO "
                                                    "data?")});
    }

    // Drags and typed movements add one row each and empty the redo list; the
    // replay from the history gives the live positions; undo and redo are a
    // stack; a movement after a middle row drops the later rows.
    void movementsReplayFromTheHistory()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(prepareTraced(tab));
        CVTOSTOUICore* core = tab.core();
        CWarpingHistoryTableModel* history = core->historyModel();
        QCOMPARE(history->rowCount(), 1);
        const QMap<QString, QVector2D> original = positions(core->movement().overlay());
        QVERIFY(original.contains(QStringLiteral("Maxilla 1 crown")) && original.contains(QStringLiteral("Maxilla 1 root")));

        // A left drag moves the control point under the mouse and its followers rigidly.
        const QVector2D tip = original.value(QStringLiteral("Maxilla 1 crown"));
        const QVector2D to = tip + QVector2D(10, 5);
        core->slotLandmarkDragged(tab.view(), Qt::LeftButton, tip + QVector2D(4, 2), QStringLiteral("Maxilla 1 crown"), QSizeF());
        core->slotLandmarkDragged(tab.view(), Qt::LeftButton, to, QStringLiteral("Maxilla 1 crown"), QSizeF());
        core->slotLandmarkDraggingFinished(tab.view(), Qt::LeftButton, to, QStringLiteral("Maxilla 1 crown"), QSizeF());
        QCOMPARE(history->rowCount(), 2);
        const SWarpingHistoryItem row = history->getWarpingHistoryList().at(1);
        QCOMPARE(row.kind, int(SWarpingHistoryItem::eTranslation));
        QCOMPARE(row.x, 10.0f);
        QCOMPARE(row.y, 5.0f);
        QMap<QString, QVector2D> moved = positions(core->movement().overlay());
        QCOMPARE(moved.value(QStringLiteral("Maxilla 1 crown")), to);
        QCOMPARE(moved.value(QStringLiteral("Maxilla 1 root")), original.value(QStringLiteral("Maxilla 1 root")) + QVector2D(10, 5));
        QCOMPARE(moved.value(QStringLiteral("N")), original.value(QStringLiteral("N")));

        // Drags that move nothing record nothing; other buttons are ignored.
        core->slotLandmarkDragged(tab.view(), Qt::LeftButton, to, QStringLiteral("Constructed Gnathion"), QSizeF());
        core->slotLandmarkDraggingFinished(tab.view(), Qt::LeftButton, to, QStringLiteral("Constructed Gnathion"),
                                           QSizeF());
        core->slotLandmarkDragged(tab.view(), Qt::MiddleButton, to, QStringLiteral("Mandible 1 crown"), QSizeF());
        core->slotLandmarkDraggingFinished(tab.view(), Qt::MiddleButton, to, QStringLiteral("Mandible 1 crown"), QSizeF());
        QCOMPARE(history->rowCount(), 2);

        // Typed movements: translation, rotation, and both at once; each live
        // result equals the replay of the whole history.
        const struct {
            const char* name = nullptr;
            SControlPointMovement movement;
            int kind = 0;
        } typed[] = {{"Mandible 1 crown", movementOf(4, 0, 0), 1}, {"Pogonion", movementOf(0, 0, 5), 2}, {"Maxilla 1 crown", movementOf(2, 1, 3), 2}};
        for (const auto& step : typed) {
            core->slotControlPointMoved(QString::fromLatin1(step.name), step.movement);
            QCOMPARE(history->getWarpingHistoryList().last().kind, step.kind);
            const QMap<QString, QVector2D> live = positions(core->movement().overlay());
            core->replayWarpingHistory();
            const QString difference = samePositions(live, positions(core->movement().overlay()));
            QVERIFY2(difference.isEmpty(), qPrintable(QString::fromLatin1(step.name) + ": " + difference));
        }
        QCOMPARE(history->rowCount(), 5);
        QVERIFY(core->simulationExists());

        // Ctrl+Z twice, Ctrl+Y once: the row undone last comes back.
        core->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        core->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(history->rowCount(), 3);
        core->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(history->rowCount(), 4);
        QCOMPARE(history->getWarpingHistoryList().last().name, QStringLiteral("Pogonion"));
        QCOMPARE(core->redoList().size(), 1);
        core->slotControlPointMoved(QStringLiteral("Mandible 1 crown"), movementOf(-1, 0, 0));
        QVERIFY(core->redoList().isEmpty());
        core->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(history->rowCount(), 5);

        // Measurements: four values with movements; no norm for this race is -999999.
        CLogCapture log({QStringLiteral("VTOSTO")});
        core->slotAnalysisChanged(core->resultItem()->getAnalysisName());
        QVERIFY(core->measurementModel()->rowCount() > 0);
        CMeasurementTableModel::Row first = core->measurementModel()->getRow(0);
        QCOMPARE(first.second.size(), 4);
        QCOMPARE(first.second.at(1), CMeasurementTableModel::kMissing);
        QVERIFY(log.lines().join('\n').contains(QStringLiteral("No standard data for measurement: ") + first.first));

        // A movement after a selected middle row drops the later rows.
        core->historyItem()->setCurrentIndex(history->index(1, 0));
        core->slotControlPointMoved(QStringLiteral("Mandible 1 crown"), movementOf(3, 3, 0));
        QCOMPARE(history->rowCount(), 3);
        QCOMPARE(history->getWarpingHistoryList().at(1).name, QStringLiteral("Maxilla 1 crown"));
        QCOMPARE(history->getWarpingHistoryList().at(2).name, QStringLiteral("Mandible 1 crown"));

        // Delete last, then reset: back to the original tracing.
        core->slotDeleteLastWarpingHistory();
        QCOMPARE(history->rowCount(), 2);
        core->slotResetWarpingHistory();
        QCOMPARE(history->rowCount(), 1);
        QVERIFY(!core->simulationExists());
        QCOMPARE(samePositions(positions(core->movement().overlay()), original), QString());
        core->slotAnalysisChanged(core->resultItem()->getAnalysisName());
        QCOMPARE(core->measurementModel()->getRow(0).second.size(), 3);

        // Hovering a row shows the floating result panel; leaving hides it.
        core->slotEnterMeasurement(core->measurementModel()->index(0, 0), QPoint(400, 300), 20);
        QVERIFY(core->resultWidget()->isVisible());
        core->slotLeaveMeasurement();
        QVERIFY(!core->resultWidget()->isVisible());

        // Realign mode disables the panel but not the tool bar; leaving it enables both.
        core->slotControlPointMoved(QStringLiteral("Mandible 1 crown"), movementOf(2, 0, 0));
        core->slotRealignSoftTissue(true);
        QVERIFY(!core->historyItem()->isEnabled());
        QVERIFY(core->toolBar()->isEnabled());
        QCOMPARE(core->historyItem()->getSelectedRow(), 0);
        core->slotRealignSoftTissue(false);
        QVERIFY(core->historyItem()->isEnabled());
        QCOMPARE(history->rowCount(), 2);
        // "Reset Soft Tissue" empties the tag's realigned profile and the history.
        core->slotResetSoftTissue(false);
        QCOMPARE(history->rowCount(), 1);
        QVERIFY(core->realignedOverlays().isEmpty());
        QVERIFY(cephTag(tab)->getSimulation()->getRealignedLandmarks().isEmpty());
        tab.plugin.deactivate();
    }

    // A saved data set is a tag record and a server entry; the same name
    // replaces its record; a refused registration leaves the tag as it was;
    // after a restart the job "open_recordset_item" brings the same positions back.
    void dataSetsSurviveARestart()
    {
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        const QString name = QStringLiteral("Plan%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        QMap<QString, QVector2D> saved;
        {
            STab tab(m_standin.baseUrl(), m_token);
            QVERIFY(prepareTraced(tab));
            CVTOSTOUICore* core = tab.core();
            core->slotControlPointMoved(QStringLiteral("Maxilla 1 crown"), movementOf(6, -2, 4));
            core->slotControlPointMoved(QStringLiteral("Pog"), movementOf(0, 0, -3));
            saved = positions(core->movement().overlay());
            QVERIFY(core->saveAsDataSet(name));
            QCOMPARE(recordNames(tab).count(name), 1);
            const CTagWarpingHistoryList record = cephTag(tab)->getSimulation()->getWarpingHistoryList(name);
            QCOMPARE(record.getCreated(), QDate::currentDate().toString(Qt::ISODate));
            QCOMPARE(record.getWarpingHistories().size(), 3);
            QCOMPARE(core->currentEntry().getName(), name);
            QCOMPARE(core->vtoDataItem()->getCurrentVtoData().vtosto.getName(), name);
            QVERIFY(!tab.hub.recordsets()->getRecordsetVTOSTODataByName(key, name).getName().isEmpty());
            // Shown again from its record: the row that moved and turned is two rows now.
            QCOMPARE(core->historyModel()->rowCount(), 4);
            QCOMPARE(samePositions(positions(core->movement().overlay()), saved), QString());

            // Writing the same name again replaces the record.
            QVERIFY(core->writeWarpingHistory(name));
            QCOMPARE(recordNames(tab).count(name), 1);

            // The server refuses a second entry of the name: told, tag unchanged, entry kept.
            const QStringList before = recordNames(tab);
            core->slotControlPointMoved(QStringLiteral("Mandible 1 crown"), movementOf(1, 1, 0));
            const QStringList said = messagesDuring([&] { QVERIFY(!core->saveAsDataSet(name)); });
            QCOMPARE(said, QStringList({"Failed to save the VTO/STO data."}));
            QCOMPARE(recordNames(tab), before);
            QCOMPARE(cephTag(tab)->getSimulation()->getWarpingHistoryList(name).getWarpingHistories().size(), 3);
            QCOMPARE(core->currentEntry().getName(), name);
            core->slotHandleShortCut(QKeySequence(Qt::CTRL | Qt::Key_Z));

            // Renaming and removing update the tag record.
            SRecordsetVTOSTO oldData = core->vtoDataItem()->getCurrentVtoData();
            SRecordsetVTOSTO renamed = oldData;
            renamed.vtosto.setName(name + QStringLiteral("x"));
            QVERIFY(core->renameWarpingHistoryEntry(oldData, renamed));
            QVERIFY(recordNames(tab).contains(renamed.vtosto.getName()));
            QVERIFY(!recordNames(tab).contains(name));
            QVERIFY(core->renameWarpingHistoryEntry(renamed, oldData));
            tab.plugin.deactivate();
        }
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(prepareTraced(tab));
        QCOMPARE(tab.core()->historyModel()->rowCount(), 1);
        const QJsonObject parameter {
            {QStringLiteral("chart_no"), QStringLiteral("K0002")},
            {QStringLiteral("item_type"), QStringLiteral("vto_sto")},
            {QStringLiteral("recordset_key"),
             QJsonObject {{QStringLiteral("created_date"), QStringLiteral("2024-03-05")},
                          {QStringLiteral("seq_no"), QStringLiteral("1")}}},
            {QStringLiteral("item_info"), QJsonObject {{QStringLiteral("vtosto_name"), name}}}};
        tab.core()->slotJobRequested(SJobItem(QStringLiteral("VTOSTO"), QStringLiteral("open_recordset_item"),
                                              QString::fromUtf8(QJsonDocument(parameter).toJson())));
        QCOMPARE(tab.core()->currentEntry().getName(), name);
        QCOMPARE(tab.core()->historyModel()->rowCount(), 4);
        QCOMPARE(samePositions(positions(tab.core()->movement().overlay()), saved), QString());

        // The list dialog previews the data set: the photo under the invisible
        // cephalogram, titled by the name, the control points where the history put them.
        {
            CVTODataListDialog dialog(tab.core()->getCurrentRecordset(), &tab.core()->controlPoints(),
                                      &tab.core()->vtoStoSettings());
            dialog.show();
            int row = -1;
            for (int i = 0; i < dialog.model()->rowCount(); ++i)
                if (dialog.model()->getRecordsetVTOSTO(i).vtosto.getName() == name)
                    row = i;
            QVERIFY(row >= 0);
            dialog.table()->selectRow(row);
            dialog.slotVtoDataSelected(dialog.model()->index(row, 0));
            viewdeck::CView2D* preview = dialog.previewView();
            QVERIFY(preview);
            QCOMPARE(preview->getImages().size(), 2);
            QCOMPARE(preview->opacity(QStringLiteral("LAYER_CEPHALO_FOREGROUND")), 0.0f);
            QCOMPARE(preview->title()->text(), name);
            const viewdeck::SOverlayInfo tip = preview->getOverlay(QStringLiteral("Maxilla 1 crown"));
            QVERIFY(!tip.points.isEmpty());
            const QVector2D want = saved.value(QStringLiteral("Maxilla 1 crown"));
            QVERIFY2((tip.points.first() - want).length() < 0.01f,
                     qPrintable(QStringLiteral("(%1,%2) vs (%3,%4)")
                                    .arg(double(tip.points.first().x()))
                                    .arg(double(tip.points.first().y()))
                                    .arg(double(want.x()))
                                    .arg(double(want.y()))));
            // Another recordset empties the preview.
            dialog.slotSelectedRecordsetChanged();
            QVERIFY(preview->getImages().isEmpty());
        }

        // The list dialog's removal takes the tag record away too.
        SRecordsetVTOSTO current = tab.core()->vtoDataItem()->getCurrentVtoData();
        tab.core()->slotVTODataRemoved(current);
        QVERIFY(!recordNames(tab).contains(name));
        tab.plugin.deactivate();
    }

    // Another workstation stored the visit's tag with a plan of its own since
    // this tab read it; this tab's plan save merges onto it: both plans are
    // stored, the tab shows its plan's movements as stored, a later move is
    // stored again, and a removal afterwards asks nothing.
    void planWindowShowsTheStoredTagAfterAMerge_data()
    {
        QTest::addColumn<QString>("answer"); // empty: the other workstation added a plan, nothing asks
        QTest::addColumn<int>("stored");     // movements of this tab's plan as stored
        QTest::newRow("the other added a plan") << QString() << 2;
        QTest::newRow("both changed the plan, the other's kept") << QStringLiteral("Keep the Other Tracing") << 1;
        QTest::newRow("both changed the plan, replaced") << QStringLiteral("Replace with Mine") << 2;
    }
    void planWindowShowsTheStoredTagAfterAMerge()
    {
        QFETCH(QString, answer);
        QFETCH(int, stored);
        const bool samePlan = !answer.isEmpty();
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        const QString suffix = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
        const QString mine = QStringLiteral("Mine") + suffix;
        const QString other = QStringLiteral("Other") + suffix;
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(prepareTraced(tab));
        CVTOSTOUICore* core = tab.core();
        core->slotControlPointMoved(QStringLiteral("Pog"), movementOf(1, 0, 0));
        QVERIFY(core->saveAsDataSet(mine));
        QTRY_COMPARE(core->currentEntry().getName(), mine);

        // The other workstation's store: its own plan, or this plan with one movement of its own.
        CTagInfo theirs = *cephTag(tab);
        SWarpingHistoryItem start;
        start.name = QStringLiteral("Primitive");
        SWarpingHistoryItem theirMove;
        theirMove.name = QStringLiteral("Mandible 1 crown");
        theirMove.kind = SWarpingHistoryItem::eTranslation;
        theirMove.x = 3.0f;
        putWarpingHistoryRecord(*theirs.getSimulation(), makeWarpingHistoryRecord(samePlan ? mine : other,
                                                                                  QDate::currentDate(), {start, theirMove}));
        const QString local = QStringLiteral("otherworkstation.kavrtag");
        QCOMPARE(CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(theirs), local), 0);
        const CRecordsetImage ceph = core->findRecordsetImage(tab.view(), QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(CFileTransferHelper::overwritePatientFile(&tab.hub.client(), CTagFileManager::kTagFileType,
                                                          CRecordsetImage::getKVATagFileName(key, ceph.getFileName()),
                                                          getImagesFolder() + QLatin1Char('/') + local),
                 0);
        QFile::remove(getImagesFolder() + QLatin1Char('/') + local);
        // Its own plan has its row on the server too, written by that workstation's list.
        CRecordsetVTOSTOList theirRows(&tab.hub.client());
        theirRows.setChartNo(tab.hub.recordsets()->getChartNo());
        const QDateTime created(key.createdDate, QTime(0, 0));
        if (!samePlan)
            QCOMPARE(theirRows.addRecordsetVTOSTODataToServer(key, CRecordsetVTOSTO(other, created, created)), 0);

        // This tab moves its plan again and saves it; the shared plan asks and keeps the other's by default.
        core->slotControlPointMoved(QStringLiteral("Maxilla 1 crown"), movementOf(2, 0, 0));
        QStringList asked;
        {
            CModalDriver driver;
            if (samePlan)
                driver.expectAnswer(answer, &asked);
            QVERIFY(core->resaveCurrentDataSet());
            QTRY_VERIFY(!driver.pending());
        }
        QCOMPARE(asked.size(), samePlan ? 1 : 0);
        if (samePlan)
            QVERIFY2(asked.first().contains(QStringLiteral("changed the simulation plan %1").arg(mine)),
                     qPrintable(asked.first()));
        QVERIFY(recordNames(tab).contains(mine));
        QCOMPARE(recordNames(tab).contains(other), !samePlan);
        QCOMPARE(cephTag(tab)->getSimulation()->getWarpingHistoryList(mine).getWarpingHistories().size(), stored);
        // Shown as stored: one row per stored movement under the start row.
        QTRY_COMPARE(core->historyModel()->rowCount(), stored + 1);
        QCOMPARE(core->currentEntry().getName(), mine);
        QVERIFY(core->redoList().isEmpty());
        // The selector lists the other's plan, the shown one still selected.
        QCOMPARE(core->vtoDataItem()->findVtoData(key, other).vtosto.getName() == other, !samePlan);
        QCOMPARE(core->vtoDataItem()->getCurrentVtoData().vtosto.getName(), mine);
        // Nothing unsaved: leaving stores nothing more; a later move is stored,
        // asking nothing (its base is the merged copy stored).
        {
            CModalDriver driver;
            driver.expectMessage();
            QVERIFY(core->resaveCurrentDataSet());
            QCOMPARE(cephTag(tab)->getSimulation()->getWarpingHistoryList(mine).getWarpingHistories().size(), stored);
            core->slotControlPointMoved(QStringLiteral("Pog"), movementOf(0, 1, 0));
            QVERIFY(core->resaveCurrentDataSet());
            QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join(QLatin1Char('|'))));
        }
        QTemporaryDir into;
        QVERIFY(into.isValid());
        const QString tagName = CRecordsetImage::getKVATagFileName(key, ceph.getFileName());
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&tab.hub.client(), CTagFileManager::kTagFileType,
                                                                   tagName, into.path()),
                 0);
        const QString storedCopy = getImagesFolder() + QLatin1Char('/') + local;
        QVERIFY(QFile::copy(into.filePath(tagName), storedCopy));
        const QSharedPointer<CTagInfo> server = CTagFileManager::readTagFile(local);
        QFile::remove(storedCopy);
        QVERIFY(server);
        QCOMPARE(server->getSimulation()->getWarpingHistoryList(mine).getWarpingHistories().size(), stored + 1);
        QCOMPARE(server->getSimulation()->getWarpingHistoryList(other).getName() == other, !samePlan);
        // The test's plans go again.
        if (!samePlan)
            QCOMPARE(theirRows.removeRecordsetVTOSTODataByNameOnServer(key, other), 0);
        const QStringList said = messagesDuring([&] {
            core->slotVTODataRemoved(core->vtoDataItem()->getCurrentVtoData());
            if (!samePlan) {
                SRecordsetVTOSTO planted = core->vtoDataItem()->getCurrentVtoData();
                planted.vtosto = CRecordsetVTOSTO(other, QDateTime(), QDateTime());
                core->removeWarpingHistoryEntry(planted);
            }
        });
        // The selection may move on to a plan an earlier case left listed; nothing asks about another workstation.
        QVERIFY2(!said.join(QLatin1Char('|')).contains(QLatin1String("another workstation")),
                 qPrintable(said.join(QLatin1Char('|'))));
        tab.plugin.deactivate();
    }

    // The demo clinic's simulation visit prepares with the full landmark list,
    // and its saved data set opens from the job as the tab's own.
    // Leaving and coming back to the tab, the simulation prepared anew each
    // time, keeps no object or scene item of an earlier visit.
    void revisitsKeepNothingOfEarlierVisits()
    {
        STab tab(m_standin.baseUrl(), m_token);
        const QString prepared = prepareDemoVisit(tab);
        QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
        const QList<int> shown = keptObjects(&tab.plugin, tab.page.data(), tab.core()->viewWidget());
        tab.plugin.deactivate();
        const QList<int> left = keptObjects(&tab.plugin, tab.page.data(), tab.core()->viewWidget());
        for (int visit = 2; visit <= 6; ++visit) {
            const QString again = prepareDemoVisit(tab);
            QVERIFY2(again.isEmpty(), qPrintable(QStringLiteral("visit %1: %2").arg(visit).arg(again)));
            QCOMPARE(tab.view()->getImages().size(), 4);
            QCOMPARE(keptObjects(&tab.plugin, tab.page.data(), tab.core()->viewWidget()), shown);
            tab.plugin.deactivate();
            QCOMPARE(keptObjects(&tab.plugin, tab.page.data(), tab.core()->viewWidget()), left);
        }
    }

    void demoSimulationVisit()
    {
        STab tab(m_standin.baseUrl(), m_token);
        const QString prepared = prepareDemoVisit(tab);
        QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
        QCOMPARE(tab.view()->getImages().size(), 4);
        const QVector2D tip = positions(tab.core()->movement().overlay()).value(QStringLiteral("Maxilla 1 crown"));
        const QJsonObject parameter = demoDataSetItem();
        tab.core()->slotJobRequested(openItemJob(parameter));
        QCOMPARE(tab.core()->currentEntry().getName(), QStringLiteral("Plan A"));
        QCOMPARE(tab.core()->historyModel()->rowCount(), 2);
        QCOMPARE(positions(tab.core()->movement().overlay()).value(QStringLiteral("Maxilla 1 crown")), tip + QVector2D(12, 0));
        // The demo's profile landmarks carry the moved soft tissue onto the photo's warp.
        const QString warped = QStringLiteral("LAYER_WAPPING_TARGET");
        QVERIFY(!tab.view()->warpKeypoints(warped).isEmpty());
        QVERIFY(tab.view()->warpKeypoints(warped) != tab.view()->warpOriginalKeypoints(warped));
        // Another item type changes nothing.
        QJsonObject other = parameter;
        other.insert(QStringLiteral("item_type"), QStringLiteral("image"));
        other.insert(QStringLiteral("item_info"), QJsonObject {{QStringLiteral("vtosto_name"), QString()}});
        tab.core()->slotJobRequested(openItemJob(other));
        QCOMPARE(tab.core()->currentEntry().getName(), QStringLiteral("Plan A"));

        // Both photos and no 3D photo yet: "Create 3D Photo" opens the creation dialog for a new one.
        CModalDriver driver;
        int mode = -1;
        driver.expect([&mode](QWidget* widget) {
            auto* dialog = qobject_cast<C3DPhotoCreateDialog*>(widget);
            if (!dialog)
                return false;
            mode = dialog->mode();
            dialog->reject();
            return true;
        });
        tab.core()->slotCreate3DPhoto();
        QCOMPARE(mode, 0);
        tab.plugin.deactivate();
    }

    void partnerAnswer_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("integrated");
        QTest::newRow("letter case ignored")
            << R"({"thirdparty_name":"x","integrate_mode":"TIGHTLYINTEGRATED","integrate_url":"","is_integrated":true,"pms_name":"brightmoor dental"})"
            << true;
        QTest::newRow("not integrated")
            << R"({"integrate_mode":"tightlyIntegrated","is_integrated":false,"pms_name":"Brightmoor Dental"})" << false;
        QTest::newRow("other partner")
            << R"({"integrate_mode":"tightlyIntegrated","is_integrated":true,"pms_name":"Other"})" << false;
        QTest::newRow("not JSON") << "{is_integrated" << false;
    }
    void partnerAnswer()
    {
        QFETCH(QString, parameter);
        QFETCH(bool, integrated);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CForecaster plugin;
        plugin.getUICore()->slotJobRequested(
            SJobItem(QStringLiteral("VTOSTO"), QStringLiteral("get_brightmoor_info"), parameter));
        QCOMPARE(plugin.getUICore()->isPartnerIntegrated(), integrated);
    }

    // With a movement, Morphing and Comparing open their dialogs on the history.
    void morphingAndComparingOpenOnTheHistory()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(prepareTraced(tab));
        CVTOSTOUICore* core = tab.core();
        const QVector2D tip = positions(core->movement().overlay()).value(QStringLiteral("Maxilla 1 crown"));
        core->slotLandmarkDragged(tab.view(), Qt::LeftButton, tip + QVector2D(4, 2), QStringLiteral("Maxilla 1 crown"), QSizeF());
        core->slotLandmarkDragged(tab.view(), Qt::LeftButton, tip + QVector2D(10, 5), QStringLiteral("Maxilla 1 crown"), QSizeF());
        core->slotLandmarkDraggingFinished(tab.view(), Qt::LeftButton, tip + QVector2D(10, 5), QStringLiteral("Maxilla 1 crown"),
                                           QSizeF());
        QCOMPARE(core->historyModel()->rowCount(), 2);
        QStringList opened;
        int frames = -1;
        bool compared = false;
        CModalDriver driver;
        // Each dialog closes itself once it has built its views.
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CVtoStoMorphingDialog*>(widget);
            if (!dialog)
                return false;
            opened << dialog->windowTitle();
            auto* poll = new QTimer(dialog);
            QObject::connect(poll, &QTimer::timeout, dialog, [dialog, &frames] {
                if (dialog->morpher()) {
                    frames = dialog->morpher()->totalFrames();
                    dialog->reject();
                }
            });
            poll->start(20);
            QTimer::singleShot(20000, dialog, &QDialog::reject);
            return true;
        });
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CVtoStoComparingDialog*>(widget);
            if (!dialog)
                return false;
            opened << dialog->windowTitle();
            auto* poll = new QTimer(dialog);
            QObject::connect(poll, &QTimer::timeout, dialog, [dialog, &compared] {
                if (dialog->isCompared()) {
                    compared = true;
                    dialog->reject();
                }
            });
            poll->start(20);
            QTimer::singleShot(20000, dialog, &QDialog::reject);
            return true;
        });
        core->slotMorphing();
        core->slotComparing();
        QCOMPARE(opened, QStringList({"MORPHING", "COMPARING"}));
        QCOMPARE(frames, 10); // one movement: ten frames
        QVERIFY(compared);
    }

    // The dialogs show the tracing on the photograph where the tab shows it,
    // whatever the shapes of the tab's tile and of theirs: a landmark of the
    // drawn tracing falls on the same photo pixel, and the profile's warp key
    // points (the prediction after, for comparing) are the tab's.
    void dialogsLayTheTracingOnThePhotoAsTheTab_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("tabTall");
        QTest::addColumn<bool>("comparing");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("tall");
        QTest::newRow("wide tab, comparing's tall tiles") << QSize(1800, 800) << false << true << QSize(1000, 680) << true;
        QTest::newRow("tall tab, comparing's wide tiles") << QSize(1200, 800) << true << true << QSize(1600, 680) << false;
        QTest::newRow("wide tab, morphing's tall tile") << QSize(1800, 800) << false << false << QSize(1000, 1180) << true;
        QTest::newRow("tall tab, morphing's wide tile") << QSize(1200, 800) << true << false << QSize(1000, 680) << false;
    }
    void dialogsLayTheTracingOnThePhotoAsTheTab()
    {
        QFETCH(QSize, page);
        QFETCH(bool, tabTall);
        QFETCH(bool, comparing);
        QFETCH(QSize, size);
        QFETCH(bool, tall);
        const QString photo = CVtoStoRenderer::kWarpTargetImage;
        const QString ceph = CVtoStoRenderer::kForegroundImage;
        const QString landmark = QStringLiteral("Maxilla 1 crown");
        STab tab(m_standin.baseUrl(), m_token);
        tab.page->resize(page);
        const QString prepared = prepareDemoVisit(tab);
        QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
        tab.core()->slotJobRequested(openItemJob(demoDataSetItem()));
        QCOMPARE(tab.core()->historyModel()->rowCount(), 2);

        viewdeck::CView2D* tabView = tab.view();
        QCOMPARE(tabView->layoutTile()->height() > tabView->layoutTile()->width(), tabTall);
        const viewdeck::SOverlayInfo tabLandmark = tabView->getOverlay(landmark, ceph);
        QVERIFY(!tabLandmark.points.isEmpty());
        const QVector<QVector2D> tabSpot = tabView->mapPointsToImage({tabLandmark.points.first()}, ceph, photo);
        const QVector<QVector2D> tabFrom = tabView->warpOriginalKeypoints(photo);
        const QVector<QVector2D> tabTo = tabView->warpKeypoints(photo);
        QVERIFY(!tabFrom.isEmpty() && tabTo != tabFrom);

        QString spot = QStringLiteral("not shown");
        QString from;
        QString to;
        QSizeF tile;
        int tracingPixels = 0;
        CModalDriver driver;
        // The dialog takes the size, is read once its views are built and sized, and closes.
        driver.expect([&](QWidget* widget) {
            auto* comparingDialog = qobject_cast<CVtoStoComparingDialog*>(widget);
            auto* morphingDialog = qobject_cast<CVtoStoMorphingDialog*>(widget);
            if (comparing ? !comparingDialog : !morphingDialog)
                return false;
            // All of it on the screen.
            widget->setGeometry(QRect(QPoint(0, 0), size));
            auto* poll = new QTimer(widget);
            QObject::connect(poll, &QTimer::timeout, widget, [&, comparingDialog, morphingDialog, widget] {
                viewdeck::CWidget* views =
                    comparing ? comparingDialog->viewWidget2D() : morphingDialog->viewWidget2D();
                viewdeck::CView2D* view = comparing ? comparingDialog->rightView() : morphingDialog->selectedView2D();
                const bool built = comparing ? comparingDialog->isCompared() : morphingDialog->morpher() != nullptr;
                const double share = comparing ? 0.5 : 1.0;
                if (!built || !view || widget->size() != size
                    || qAbs(view->layoutTile()->width() - views->width() * share) > 1.0
                    || qAbs(view->layoutTile()->height() - views->height()) > 1.0)
                    return;
                // The tracing shows on the photograph: its lines (black, or red in the clinic's
                // colours) inside the photo's place on the screen, which is skin and light blue.
                Layout::Tile* place = view->layoutTile();
                const QPointF tileCorner = QPointF(views->mapToGlobal(QPoint(0, 0)))
                                           + QPointF(place->leftNorm() * views->width(), place->topNorm() * views->height());
                const QImage screen = widget->screen()->grabWindow(0).toImage();
                QRect area = QRectF(tileCorner + view->imageOffset(photo),
                                    QSizeF(view->imageSize(photo)) * double(view->scale(photo)))
                                 .toAlignedRect()
                                 .adjusted(3, 3, -3, -3);
                // Not the tile's title bar.
                area.setTop(qMax(area.top(), qRound(tileCorner.y()) + 30));
                tracingPixels = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const QColor colour = screen.pixelColor(x, y);
                        const bool line = qMax(colour.red(), qMax(colour.green(), colour.blue())) < 70
                                          || (colour.red() > 170 && colour.green() < 90 && colour.blue() < 90);
                        tracingPixels += line ? 1 : 0;
                    }
                // Until the scene has been drawn.
                if (tracingPixels == 0)
                    return;
                tile = QSizeF(place->width(), place->height());
                const viewdeck::SOverlayInfo shown = view->getOverlay(landmark, ceph);
                if (!shown.points.isEmpty())
                    spot = farApart(view->mapPointsToImage({shown.points.first()}, ceph, photo), tabSpot);
                from = farApart(view->warpOriginalKeypoints(photo), tabFrom);
                // The morph stands at its first frame, the face before.
                to = comparing ? farApart(view->warpKeypoints(photo), tabTo) : QString();
                static_cast<QDialog*>(widget)->reject();
            });
            poll->start(20);
            QTimer::singleShot(20000, widget, [widget] { static_cast<QDialog*>(widget)->reject(); });
            return true;
        });
        if (comparing)
            tab.core()->slotComparing();
        else
            tab.core()->slotMorphing();
        QVERIFY(!driver.pending());
        QVERIFY2(tracingPixels > 0, "no tracing on the photograph");
        QVERIFY2(tile.isValid(), "the dialog's views were not built at its size");
        QCOMPARE(tile.height() > tile.width(), tall);
        QVERIFY2(spot.isEmpty(), qPrintable(landmark + QStringLiteral(": ") + spot));
        QVERIFY2(from.isEmpty(), qPrintable(QStringLiteral("profile before: ") + from));
        QVERIFY2(to.isEmpty(), qPrintable(QStringLiteral("profile after: ") + to));
        tab.plugin.deactivate();
    }

    // What the user only looks at stays as the server holds it: the saved
    // data set chosen and left for the visit or another tab, with or without
    // a patient box in the tag, the VTO/STO settings closed (also after
    // Modify and Save with nothing typed) and Realign Soft Tissue entered and
    // left with nothing moved store nothing. A movement is saved with today's
    // date; a moved box changes only its place in the tag; a moved profile
    // point only the tag's realigned landmarks.
    void storesOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("action");
        QTest::newRow("plan looked at, tab left") << false << "leave";
        QTest::newRow("plan looked at, visit chosen") << false << "visit";
        QTest::newRow("plan and box looked at, tab left") << true << "leave";
        QTest::newRow("settings closed") << false << "settings";
        QTest::newRow("settings saved unchanged") << false << "settings saved";
        QTest::newRow("realign entered and left") << false << "realign";
        QTest::newRow("plan moved") << false << "move";
        QTest::newRow("box moved") << true << "move box";
        QTest::newRow("soft tissue realigned") << false << "move profile";
    }
    void storesOnlyWhatTheUserChanged()
    {
        QFETCH(bool, box);
        QFETCH(QString, action);
        const QString data = ktest::environment().root() + QStringLiteral("/asread-")
                             + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString log = data + QStringLiteral(".requests.jsonl");
        ktest::CImagingServerStandin server;
        QVERIFY2(server.start(data, {QStringLiteral("--request-log"), log}), qPrintable(server.errorText()));
        // The stand-in's tags, not those an earlier case left in the image cache.
        QDir(getImagesFolder()).removeRecursively();
        const QString seededBox = QStringLiteral("Lee, Seo-yeon");
        if (box) {
            QFile file(data + QStringLiteral("/files/") + kPlanTag);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray tag = file.readAll();
            file.close();
            QVERIFY(tag.contains("\t<Annotations/>\n"));
            tag.replace("\t<Annotations/>\n", "\t<Annotations>\n\t\t<PatientInfo Left=\"40\" Top=\"30\" Width=\"0\" "
                                               "Height=\"0\" FontSize=\"14pt\">"
                                                   + seededBox.toUtf8() + "</PatientInfo>\n\t</Annotations>\n");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(tag);
        }
        QMap<QString, QByteArray> before;
        QVector<viewdeck::SOverlayInfo> profiles;
        {
            STab tab(server.baseUrl(), server.requestClientToken());
            // The photo's tag made beforehand: the tab is judged, not the making of a missing tag.
            const SRecordsetKey key(QDate(2024, 9, 10), 1);
            tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), key.createdDate);
            QVERIFY(tab.hub.recordsets()->getRecordsetImagesByModality(key, QStringLiteral("Photo_Lateral")).value(0).getKVATag(key, true));
            QDir(getImagesFolder()).removeRecursively();
            before = ktest::filesUnder(data + QStringLiteral("/files"));
            QFile::remove(log);
            const QString prepared = prepareDemoVisit(tab);
            QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
            auto* dataSets = tab.page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
            QVERIFY(dataSets);
            int plan = -1;
            int visit = -1;
            for (int i = 0; i < dataSets->count(); ++i) {
                const SRecordsetVTOSTO entry = dataSets->itemData(i).value<SRecordsetVTOSTO>();
                if (entry.recordset.getCreatedDate() != QDate(2024, 9, 10))
                    continue;
                (entry.vtosto.getName().isEmpty() ? visit : plan) = i;
            }
            QVERIFY(plan >= 0 && visit >= 0);
            QVERIFY(chooseFromPopup(dataSets, plan));
            QTRY_COMPARE(tab.core()->currentEntry().getName(), QStringLiteral("Plan A"));
            QCOMPARE(tab.core()->historyModel()->rowCount(), 2);
            viewdeck::CView2D* view = tab.view();
            const QString boxName = QStringLiteral("PatientInfoOverlay");
            if (box)
                QCOMPARE(view->getOverlay(boxName, QString()).type, viewdeck::OverlayTextInfo);
            if (action == QLatin1String("visit")) {
                QVERIFY(chooseFromPopup(dataSets, visit));
                QTRY_VERIFY(tab.core()->currentEntry().getName().isEmpty());
            } else if (action.startsWith(QLatin1String("settings"))) {
                auto* open = tab.page->findChild<QPushButton*>(QStringLiteral("btnControlVTOSettings"));
                QVERIFY(open);
                bool closed = false;
                CModalDriver driver;
                driver.expect([&](QWidget* dialog) {
                    if (dialog->objectName() != QLatin1String("CVTOSTOSettingDialog"))
                        return false;
                    if (action == QLatin1String("settings saved")) {
                        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnVTOSettingModify")), Qt::LeftButton);
                        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnVTOSettingSave")), Qt::LeftButton);
                    }
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->buttons().value(0),
                                      Qt::LeftButton);
                    closed = true;
                    return true;
                });
                QTest::mouseClick(open, Qt::LeftButton);
                QTRY_VERIFY(closed);
            } else if (action == QLatin1String("move")) {
                auto* row = tab.page->findChild<QWidget*>(QStringLiteral("wdgControlMoveMx1Crown"));
                auto* x = tab.page->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMx1CrownX"));
                auto* apply = tab.page->findChild<QPushButton*>(QStringLiteral("btnControlVTOMoveApply"));
                QVERIFY(row && x && apply);
                QTest::mouseDClick(row, Qt::LeftButton);
                x->setFocus();
                x->selectAll();
                QTest::keyClicks(x, QStringLiteral("1.00"));
                QTest::mouseClick(apply, Qt::LeftButton);
                QTRY_COMPARE(tab.core()->historyModel()->rowCount(), 3);
            } else if (action == QLatin1String("realign") || action == QLatin1String("move profile")) {
                QAction* realign = tab.core()->toolBar()->getFirstToolBar()->findAction(CSimulationUICore::eBtnRealignSoftTissue);
                QVERIFY(realign);
                realign->trigger();
                QVERIFY(tab.core()->toolBar()->isButtonChecked(CSimulationUICore::eBtnRealignSoftTissue));
                QVERIFY(!tab.core()->historyItem()->isEnabled());
                if (action == QLatin1String("move profile")) {
                    viewdeck::SOverlayInfo lower = view->getOverlay(kLowerProfile, QString());
                    QVERIFY(lower.points.size() > 2);
                    lower.points[lower.points.size() / 2] += kProfileShift;
                    view->deleteOverlaysInType(viewdeck::OverlaySpline, kLowerProfile, QString());
                    view->addOverlay(lower, QString());
                    QCOMPARE(view->getOverlay(kLowerProfile, QString()).points, lower.points);
                }
                profiles = {view->getOverlay(kUpperProfile, QString()), view->getOverlay(kLowerProfile, QString())};
                realign->trigger();
                QVERIFY(!tab.core()->toolBar()->isButtonChecked(CSimulationUICore::eBtnRealignSoftTissue));
                QVERIFY(tab.core()->historyItem()->isEnabled());
                QCOMPARE(tab.core()->realignedOverlays().isEmpty(), action == QLatin1String("realign"));
            } else if (action == QLatin1String("move box")) {
                viewdeck::SOverlayInfo shown = view->getOverlay(boxName, QString());
                view->deleteOverlaysInType(viewdeck::OverlayTextInfo, boxName, QString());
                shown.points = {QVector2D(140, 60)};
                view->addOverlay(shown, QString());
            }
            tab.plugin.deactivate();
        }
        const QMap<QString, QByteArray> after = ktest::filesUnder(data + QStringLiteral("/files"));
        const QStringList stores = storingRequests(log);
        server.stop();
        QCOMPARE(after.keys(), before.keys());
        const bool changes = action.startsWith(QLatin1String("move"));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!(changes && it.key() == kPlanTag))
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" was rewritten")));
        if (!changes) {
            QVERIFY2(stores.isEmpty(), qPrintable(stores.join(QLatin1Char('\n'))));
            return;
        }
        const QByteArray tag = after.value(kPlanTag);
        QVERIFY(tag != before.value(kPlanTag));
        const QStringList record = storedElement(tag, QStringLiteral("WarpingHistoryList"), QStringLiteral("Plan A")).first;
        const QPair<QStringList, QString> seeded = storedElement(before.value(kPlanTag), QStringLiteral("PatientInfo"));
        const QPair<QStringList, QString> stored = storedElement(tag, QStringLiteral("PatientInfo"));
        if (action == QLatin1String("move")) {
            QVERIFY2(record.contains(QStringLiteral("Created=") + QDate::currentDate().toString(Qt::ISODate)),
                     qPrintable(record.join(QLatin1Char(' '))));
            QCOMPARE(QString::fromUtf8(tag).count(QStringLiteral("<WarpingHistory ")), 2);
            return;
        }
        if (action == QLatin1String("move profile")) {
            // The rest of the tag as it was; one soft-tissue landmark per key
            // point of the two profiles as the view showed them, upper first.
            const QRegularExpression realigned(QStringLiteral("<RealignedLandmarks(/>|>.*</RealignedLandmarks>)"),
                                               QRegularExpression::DotMatchesEverythingOption);
            const QStringList rest = QString::fromUtf8(tag).replace(realigned, QString()).split(QLatin1Char('\n'));
            const QStringList was = QString::fromUtf8(before.value(kPlanTag)).replace(realigned, QString()).split(QLatin1Char('\n'));
            QStringList differing;
            for (int i = 0; i < qMax(rest.size(), was.size()); ++i)
                if (rest.value(i) != was.value(i))
                    differing << was.value(i) + QStringLiteral(" -> ") + rest.value(i);
            QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char('\n'))));
            QStringList expected;
            for (const viewdeck::SOverlayInfo& profile : profiles)
                for (int i = 0; i < profile.points.size(); ++i)
                    expected << QStringLiteral("%1 %2 %3 SL false")
                                    .arg(profile.texts.value(i).section(QLatin1Char('|'), 0, 0))
                                    .arg(double(profile.points.at(i).x()), 0, 'f', 3)
                                    .arg(double(profile.points.at(i).y()), 0, 'f', 3);
            QStringList stored;
            QXmlStreamReader xml(tag);
            while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("RealignedLandmarks"))) {
            }
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes a = xml.attributes();
                stored << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(a.value(QStringLiteral("Name")))
                              .arg(a.value(QStringLiteral("X")).toDouble(), 0, 'f', 3)
                              .arg(a.value(QStringLiteral("Y")).toDouble(), 0, 'f', 3)
                              .arg(a.value(QStringLiteral("Type")), a.value(QStringLiteral("Spline")));
                xml.skipCurrentElement();
            }
            QCOMPARE(stored, expected);
            return;
        }
        // The box keeps the tag's text and style, its place is the new one; the data set its date.
        QVERIFY2(record.contains(QStringLiteral("Created=2024-09-10")), qPrintable(record.join(QLatin1Char(' '))));
        QCOMPARE(stored.second, seededBox);
        QStringList expected = seeded.first;
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^Left=.*")), QStringLiteral("Left=140"));
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^Top=.*")), QStringLiteral("Top=60"));
        for (const QString& attribute : expected)
            QVERIFY2(stored.first.contains(attribute), qPrintable(stored.first.join(QLatin1Char(' '))));
    }
};

KALVORA_TEST_MAIN(TestSimulationTab)
#include "test_simulationtab.moc"
