// The treatment simulation tab on the imaging server stand-in's demo clinic:
// the plug-in file, activation with its jobs and warnings, the four image
// layers of a traced recordset, the tracing retry for missing landmarks and
// the partner answer.

#include "analysis/canalysisdata.h"
#include "ccapturehelper.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "cforecaster.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cvtostouicore.h"
#include "data/recordset/crecordsetdata.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "transfer/cfiletransferhelper.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMenu>
#include <QTimer>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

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
    // patient without race is warned about on every activation.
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
};

QTEST_MAIN(TestSimulationTab)
#include "test_simulationtab.moc"
