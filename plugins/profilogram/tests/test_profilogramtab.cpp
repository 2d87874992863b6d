// The profilogram tab on the imaging server stand-in's demo clinic: the
// plug-in file, the one normal-data request, activation, the demo patient's
// profilogram against the server's normal data or the built-in tables, the
// alignment of the normal polygon, the age classes and the information box.

#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "ccontourer.h"
#include "ccontrolitemprofilogram.h"
#include "ccontrolitemrecordset.h"
#include "cimagingserverstandin.h"
#include "cprofilogramuicore.h"
#include "ctestenvironment.h"
#include "cuifxtabpage.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QLineF>
#include <QPluginLoader>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

using namespace kalvora;

namespace {

const QDate kProfileVisit(2023, 11, 14);

struct STab
{
    CHubFixture hub;
    CAnalysisData definitions {&hub.client()};
    CJobRecorder jobs;
    CContourer plugin;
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
    CProfilogramUICore* core() const { return plugin.getUICore(); }
    viewdeck::CView2D* view() const
    {
        return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0));
    }
    void selectPatient(const QString& chartNo, const QString& race, const QString& gender, const QDate& birth)
    {
        CPatientInfo patient;
        patient.setChartNo(chartNo);
        patient.setRace(race);
        patient.setGender(gender);
        patient.setDateOfBirth(birth);
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(chartNo);
        hub.recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& recordset : hub.recordsets()->getRecordsets())
            hub.recordsets()->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
    }
    // The recordset of that date chosen in the tab's RECORDSET box.
    bool chooseRecordset(const QDate& date)
    {
        auto* combo = core()->recordsetItem()->findChild<QComboBox*>();
        for (int i = 0; combo && i < combo->count(); ++i) {
            if (combo->itemData(i).value<CRecordset>().getCreatedDate() == date) {
                if (combo->currentIndex() == i)
                    emit core()->recordsetItem()->signalRecordsetSelected();
                else
                    combo->setCurrentIndex(i);
                return true;
            }
        }
        return false;
    }
    // K0002, the profile visit shown.
    void showProfileVisit()
    {
        selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QStringLiteral("M"), QDate(2008, 9, 30));
        plugin.activate();
        QVERIFY(chooseRecordset(kProfileVisit));
    }
    // The patient box as the last frame drew it and the tile it lies on, in the view's pixels.
    QRectF patientBox(QRectF* tile) const
    {
        auto* widget = qobject_cast<QQuickWidget*>(core()->viewWidget());
        QList<QQuickItem*> items {widget ? widget->rootObject() : nullptr};
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i])
                continue;
            QQuickItem* box = items[i];
            items += box->childItems();
            auto* label = box->property("lbl").value<QObject*>();
            if (box->objectName() != QLatin1String("overlayLabel") || !label || !label->parent()
                || !label->parent()->inherits("Overlays::TextInfoOverlayImpl"))
                continue;
            // The label's host, its picture's layer, the tile's frame.
            QQuickItem* frame = box->parentItem();
            for (int up = 0; up < 2 && frame; ++up)
                frame = frame->parentItem();
            if (frame)
                *tile = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
            return box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        }
        return QRectF();
    }
    int edges() const
    {
        int count = 0;
        for (const viewdeck::SOverlayInfo& overlay : view()->getOverlays(QString()))
            count += overlay.type == viewdeck::OverlaySimpleLine ? 1 : 0;
        return count;
    }
    void click(const char* button)
    {
        core()->optionsItem()->findChild<QRadioButton*>(QString::fromLatin1(button))->click();
    }
};

QStringList messagesDuring(const std::function<void()>& run)
{
    CModalDriver driver;
    for (int i = 0; i < 3; ++i)
        driver.expectMessage();
    run();
    QTest::qWait(100);
    return driver.messageTexts();
}

// Lines of the stand-in's request log for a path.
QList<QJsonObject> loggedRequests(const QString& file, const QString& path)
{
    QList<QJsonObject> out;
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value(QStringLiteral("path")).toString() == path)
            out << entry;
    }
    return out;
}

const QString kNormalPath = QStringLiteral("/api/v1/zezedor/profilogramnormaldata");
// The tag of the profile visit's cephalogram, as the demo clinic seeds it.
const QString kProfileTag = QStringLiteral("20231114_0001_rs20231114_1.kavrtag");

// Every tag file a stand-in stores, by name.
QMap<QString, QByteArray> storedTags(const QString& dataDir)
{
    QMap<QString, QByteArray> tags;
    const QDir folder(dataDir + QStringLiteral("/files/OTG"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            tags.insert(name, file.readAll());
    }
    return tags;
}

struct SStoredBox
{
    QStringList attributes; // "name=value"
    QString text;
};

// The patient information box of a tag file.
SStoredBox storedPatientBox(const QByteArray& tag)
{
    SStoredBox box;
    QXmlStreamReader xml(tag);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("PatientInfo")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                box.attributes << attribute.name().toString() + QLatin1Char('=') + attribute.value().toString();
            box.text = xml.readElementText();
            break;
        }
    }
    return box;
}

} // namespace

class TestProfilogramTab : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;
    QString m_requestLog;

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void pluginFile()
    {
        QPluginLoader loader(QStringLiteral(KALVORA_PLUGIN_DIR "/libProfilogramPlugin.so"));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CContourer"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        QCOMPARE(loader.instance(), first);
        auto* plugin = qobject_cast<IPlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Profilogram"));
        QVERIFY(first->inherits("kalvora::CContourer"));
        delete first;

        // The entry points themselves: one object while it lives, a new one after.
        QLibrary library(QStringLiteral(KALVORA_PLUGIN_DIR "/libProfilogramPlugin.so"));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        using Query = const char* (*)();
        using Instance = QObject* (*)();
        auto query = reinterpret_cast<Query>(library.resolve("qt_plugin_query_metadata"));
        auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
        QVERIFY(query && instance);
        QVERIFY(query());
        QPointer<QObject> one = instance();
        QVERIFY(one);
        QCOMPARE(instance(), one.data());
        delete one.data();
        QVERIFY(!one);
        QObject* again = instance();
        QVERIFY(again && again->inherits("kalvora::CContourer"));
        delete again;
    }

    // One GET with the token and no body when the page is built, never again.
    void normalDataOnce()
    {
        QFile::remove(m_requestLog);
        STab tab(m_standin.baseUrl(), m_token);
        QTRY_VERIFY(!tab.core()->normalData().isEmpty());
        QCOMPARE(tab.core()->normalData().size(), 2 * 6 * 13);
        tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QStringLiteral("M"), QDate(2008, 9, 30));
        for (int i = 0; i < 2; ++i) {
            tab.plugin.activate();
            tab.plugin.deactivate();
        }
        QTest::qWait(100);
        const QList<QJsonObject> sent = loggedRequests(m_requestLog, kNormalPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
        QVERIFY(sent.first().value(QStringLiteral("bearer")).toBool());
        QVERIFY(!sent.first().contains(QStringLiteral("body")));
    }

    // A refused reply: logged, its records unused, the built-in tables serve.
    void refusedNormalData()
    {
        ktest::CImagingServerStandin refusing;
        QVERIFY(refusing.start(ktest::environment().root() + QStringLiteral("/refusing"),
                               {QStringLiteral("--refuse-request"), QStringLiteral("GET"), kNormalPath,
                                QStringLiteral("1")}));
        CLogCapture log({QStringLiteral("Profilogram")});
        STab tab(refusing.baseUrl(), refusing.requestClientToken());
        QTRY_VERIFY(log.contains(QStringLiteral("Quellar Response Error Code (9001)")));
        QVERIFY(log.contains(QStringLiteral("CGetProfilogramNormalData : QNetworkReply::NetworkError (0), Quellar "
                                            "Response Error Code (9001)")));
        QVERIFY(tab.core()->normalData().isEmpty());
        QCOMPARE(tab.core()->normalPoints(0, 14.5).value(QStringLiteral("Nasion")), QVector<double>({63.5, -10.29}));
        QCOMPARE(tab.core()->normalPoints(1, 0.0).value(QStringLiteral("Nasion")), QVector<double>({62.51, -11.49}));
        refusing.stop();
    }

    // Without a patient the page is off and the recordsets are emptied; a
    // patient without race is warned about on every activation.
    void activation()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        tab.hub.recordsets()->loadRecordsetsFromServer();
        QSignalSpy tabBar(&tab.plugin, &APlugin::signalSetTabBarEnable);
        tab.plugin.activate();
        QVERIFY(!tab.page->isEnabled());
        QVERIFY(tab.hub.recordsets()->getRecordsets().isEmpty());
        QCOMPARE(tabBar.count(), 2);
        QCOMPARE(tabBar.at(0).first().toBool(), false);
        QCOMPARE(tabBar.at(1).first().toBool(), true);
        tab.plugin.deactivate();

        tab.selectPatient(QStringLiteral("K0002"), QString(), QStringLiteral("M"), QDate(2008, 9, 30));
        for (int i = 0; i < 2; ++i) {
            const QStringList texts = messagesDuring([&] { tab.plugin.activate(); });
            QCOMPARE(texts, QStringList({"No race has been set for the selected patient. Race-related function may "
                                         "not work properly."}));
            QVERIFY(tab.page->isEnabled());
            tab.plugin.deactivate();
        }
    }

    // The demo patient's profilogram: twelve patient edges and twelve of the
    // normal polygon, six normal polygons for all ages with the age legend.
    void demoProfilogram()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QTRY_VERIFY(!tab.core()->normalData().isEmpty());
        tab.showProfileVisit();
        QVERIFY(tab.core()->hasProfilogramLandmarks());
        QVERIFY(tab.core()->optionsItem()->isEnabled());
        QCOMPARE(tab.core()->currentAgeValue(), 14.5);
        QCOMPARE(tab.core()->scale(), double(1.0f / 0.5f));
        QCOMPARE(tab.view()->calValue(QString()), 0.5f);
        QCOMPARE(tab.view()->opacity(QStringLiteral("20231114_0001.dcm")), 1.0f);
        QCOMPARE(tab.edges(), 24);
        viewdeck::CView2D* view = tab.view();
        QVERIFY(view->getInfoTextVisible(viewdeck::CView::InfoBottomLeft));
        QCOMPARE(view->getInfoText(viewdeck::CView::InfoBottomLeft),
                 QStringLiteral("<font color=\"#ff0000\">Patient</font><br/><font color=\"#6f0fff\">Average</font>"));
        QVERIFY(!view->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        // The information box stored in the tag is back after every refresh.
        QCOMPARE(view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString()).type, viewdeck::OverlayTextInfo);
        // The tag puts the box's middle near the picture's corner: it is drawn
        // whole inside the tile all the same, its stored place kept.
        QRectF tile;
        QTRY_VERIFY(!tab.patientBox(&tile).isEmpty());
        QTRY_VERIFY2(tile.adjusted(-1, -1, 1, 1).contains(tab.patientBox(&tile)),
                     qPrintable(QStringLiteral("box %1,%2 %3x%4 in a tile at %5,%6 %7x%8")
                                    .arg(tab.patientBox(&tile).x()).arg(tab.patientBox(&tile).y())
                                    .arg(tab.patientBox(&tile).width()).arg(tab.patientBox(&tile).height())
                                    .arg(tile.x()).arg(tile.y()).arg(tile.width()).arg(tile.height())));
        QCOMPARE(view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString()).points.value(0), QVector2D(12, 12));

        tab.click("rdoControlAllAge");
        QCOMPARE(tab.edges(), 12 + 72);
        QVERIFY(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        QCOMPARE(view->getInfoText(viewdeck::CView::InfoTopCenter),
                 QStringLiteral("<font color=\"#6f0fff\">Age: 8.5-18.5 (Two-Year Intervals)</font><br/>"));
        tab.click("rdoControlCurrentAge");
        QCOMPARE(tab.edges(), 24);
        QVERIFY(!view->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        QCOMPARE(view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString()).type, viewdeck::OverlayTextInfo);

        // X-ray off hides the cephalogram; Space hides every overlay and shows them again.
        tab.core()->slotClickedXray(false);
        QCOMPARE(view->opacity(QStringLiteral("20231114_0001.dcm")), 0.0f);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QVERIFY(!view->getAllOverlayVisibleState());
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QVERIFY(view->getAllOverlayVisibleState());

        // A visit without the profile's landmarks disables the options and draws nothing.
        QVERIFY(tab.chooseRecordset(QDate(2024, 3, 5)));
        QVERIFY(!tab.core()->optionsItem()->isEnabled());
        QCOMPARE(tab.edges(), 0);
        tab.plugin.deactivate();
    }

    // K0002's visit of 2025-09-16, traced also for "Ricketts", is the one shown
    // at activation and is drawn; so is each visit chosen after it. The patient
    // outline runs through the twelve landmarks in their order; the average
    // starts at the patient's Nasion, at the image's scale, within the image.
    void everyVisitWithTheLandmarks()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QTRY_VERIFY(!tab.core()->normalData().isEmpty());
        tab.selectPatient(QStringLiteral("K0002"), QStringLiteral("Asian"), QStringLiteral("M"), QDate(2008, 9, 30));
        tab.plugin.activate();
        CProfilogramUICore* core = tab.core();
        const QStringList names = CProfilogramUICore::profilogramLandmarks();
        const QDate reported(2025, 9, 16);
        for (const QDate& visit : {reported, kProfileVisit, reported}) {
            if (visit != core->recordsetItem()->getSelectedRecordset().getCreatedDate())
                QVERIFY(tab.chooseRecordset(visit));
            const QString where = visit.toString(Qt::ISODate);
            QCOMPARE(core->recordsetItem()->getSelectedRecordset().getCreatedDate(), visit);
            QVERIFY2(core->hasProfilogramLandmarks(), qPrintable(where));
            QVERIFY2(core->optionsItem()->isEnabled(), qPrintable(where));
            QVector<QVector<QVector2D>> edges;
            for (const viewdeck::SOverlayInfo& overlay : tab.view()->getOverlays(QString()))
                if (overlay.type == viewdeck::OverlaySimpleLine)
                    edges << overlay.points;
            QCOMPARE(edges.size(), 24);
            for (int i = 0; i < names.size(); ++i)
                QVERIFY2(edges.at(i).value(0) == core->findImageOverlay(names.at(i)).points.value(0),
                         qPrintable(where + QStringLiteral(": patient edge %1 from %2").arg(i).arg(names.at(i))));
            const QVector2D nasion = core->findImageOverlay(QStringLiteral("Nasion")).points.value(0);
            QVERIFY2((edges.at(12 + 1).value(0) - nasion).length() < 0.01f, qPrintable(where));
            // Sella to Nasion of the normal data, in pixels of this image.
            QPointF normal[2];
            for (const SProfilogramNormalData& d : core->normalData())
                if (d.gender == 0 && d.age == core->currentAgeValue() && (d.landmarkName == names.at(0) || d.landmarkName == names.at(1)))
                    normal[d.landmarkName == names.at(1)] = QPointF(d.posX, d.posY);
            const double pixels = QLineF(normal[0], normal[1]).length() * core->scale() * 10.0 / 11.0;
            QVERIFY2(std::abs((edges.at(12).value(0) - edges.at(12 + 1).value(0)).length() - pixels) < 0.01, qPrintable(where));
            const QRectF image(0, 0, 480, 480);
            for (int i = 12; i < edges.size(); ++i)
                QVERIFY2(image.contains(edges.at(i).value(0).toPointF()), qPrintable(where + QStringLiteral(": average off the image")));
        }
        tab.plugin.deactivate();
    }

    // A tracing without the profilogram's landmarks draws no profilogram, also
    // when the gender follows the patient: no part of the outline, no average
    // placed without its origin landmark, no legend.
    void tracingWithoutTheLandmarks()
    {
        STab tab(m_standin.baseUrl(), m_token);
        tab.showProfileVisit();
        QCOMPARE(tab.edges(), 24);
        QVERIFY(tab.chooseRecordset(QDate(2024, 3, 5)));
        QVERIFY(!tab.core()->hasProfilogramLandmarks());
        QVERIFY(!tab.core()->optionsItem()->isEnabled());
        CLogCapture log({QStringLiteral("Profilogram")});
        tab.plugin.slotPatientChanged(QStringLiteral("K0002"));
        QVERIFY(log.contains(QStringLiteral("Refresh Profilogram")));
        QCOMPARE(tab.edges(), 0);
        QVERIFY(!tab.view()->getInfoTextVisible(viewdeck::CView::InfoBottomLeft));
        QVERIFY(!tab.view()->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        tab.plugin.deactivate();
    }

    // After the turn and the shift the normal origin lies on the patient's and
    // the normal reference line runs parallel to the patient's, for every choice.
    void alignment_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("o");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("Nasion, FH") << "rdoControlGuideline" << "rdoControlFHLine" << "Nasion" << "Porion" << "Orbitale";
        QTest::newRow("Sella, FH") << "rdoControlAnalysis" << "rdoControlFHLine" << "Sella" << "Porion" << "Orbitale";
        QTest::newRow("Nasion, S-N") << "rdoControlGuideline" << "rdoControlSNLine" << "Nasion" << "Sella" << "Nasion";
        QTest::newRow("Sella, S-N") << "rdoControlAnalysis" << "rdoControlSNLine" << "Sella" << "Sella" << "Nasion";
    }
    void alignment()
    {
        QFETCH(QString, origin);
        QFETCH(QString, line);
        QFETCH(QString, o);
        QFETCH(QString, a);
        QFETCH(QString, b);
        STab tab(m_standin.baseUrl(), m_token);
        QTRY_VERIFY(!tab.core()->normalData().isEmpty());
        tab.showProfileVisit();
        tab.click(qPrintable(origin));
        tab.click(qPrintable(line));
        CProfilogramUICore* core = tab.core();
        QCOMPARE(core->originLandmarkName(), o);
        QCOMPARE(core->parallelLineStartName(), a);
        QCOMPARE(core->parallelLineEndName(), b);

        NormalPointMap map = core->normalPoints(0, 14.5);
        QCOMPARE(map.size(), 13);
        core->scaleNormalPoints(map);
        core->updateNormalRotation(map);
        core->updateNormalTranslation(map);
        const QVector<QVector2D> polygon = core->mapNormalPoints(map);
        QCOMPARE(polygon.size(), 12);

        // The same by separate code: the server's point in mm, the pixel factor,
        // the turn about the normal origin by the angle between the two lines, the shift.
        auto normal = [&](const QString& name) {
            for (const SProfilogramNormalData& d : core->normalData())
                if (d.gender == 0 && d.age == 14.5 && d.landmarkName == name)
                    return QPointF(d.posX, d.posY) * (2.0 * 10.0 / 11.0);
            return QPointF();
        };
        auto patient = [&](const QString& name) {
            const QVector2D p = core->findImageOverlay(name).points.value(0);
            return QPointF(p.x(), p.y());
        };
        const QPointF n0 = normal(o);
        const double turn = std::atan2(patient(b).y() - patient(a).y(), patient(b).x() - patient(a).x())
                            - std::atan2(normal(b).y() - normal(a).y(), normal(b).x() - normal(a).x());
        auto place = [&](const QPointF& q) {
            const QPointF d = q - n0;
            const QPointF turned(d.x() * std::cos(turn) - d.y() * std::sin(turn),
                                 d.x() * std::sin(turn) + d.y() * std::cos(turn));
            return turned + patient(o);
        };
        const QStringList names = CProfilogramUICore::profilogramLandmarks();
        for (int i = 0; i < names.size(); ++i) {
            const QPointF want = place(normal(names.at(i)));
            QVERIFY2(std::abs(polygon.at(i).x() - want.x()) < 0.01 && std::abs(polygon.at(i).y() - want.y()) < 0.01,
                     qPrintable(QStringLiteral("%1: (%2, %3) for (%4, %5)")
                                    .arg(names.at(i))
                                    .arg(polygon.at(i).x())
                                    .arg(polygon.at(i).y())
                                    .arg(want.x())
                                    .arg(want.y())));
        }
        // The origin to single precision.
        const QPointF mappedOrigin = core->translationTransform().map(core->rotationTransform().map(n0));
        QVERIFY(std::abs(float(mappedOrigin.x()) - float(patient(o).x())) < 1e-3f);
        QVERIFY(std::abs(float(mappedOrigin.y()) - float(patient(o).y())) < 1e-3f);
        tab.plugin.deactivate();
    }

    void ageClasses_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("dentalAge");
        QTest::addColumn<int>("years");
        QTest::addColumn<double>("age");
        QTest::newRow("no stage") << "" << 0 << 0 << 25 << 8.5;
        QTest::newRow("9 years 11 months") << "Initial" << 0 << 0 << 9 << 8.5;
        QTest::newRow("10 years") << "Initial" << 0 << 0 << 10 << 10.5;
        QTest::newRow("13 years") << "Initial" << 0 << 0 << 13 << 12.5;
        QTest::newRow("17 years") << "Initial" << 0 << 0 << 17 << 16.5;
        QTest::newRow("25 years") << "Initial" << 0 << 0 << 25 << 18.5;
        QTest::newRow("Hellman 3") << "Initial" << 1 << 3 << 40 << 8.5;
        QTest::newRow("Hellman 6") << "Initial" << 1 << 6 << 40 << 8.5;
        QTest::newRow("Hellman 8") << "Initial" << 1 << 8 << 40 << 10.5;
        QTest::newRow("Hellman 20") << "Initial" << 1 << 20 << 0 << 18.5;
    }
    void ageClasses()
    {
        QFETCH(QString, stage);
        QFETCH(int, setting);
        QFETCH(int, dentalAge);
        QFETCH(int, years);
        QFETCH(double, age);
        QCOMPARE(CProfilogramUICore::ageClassValue(stage, setting, dentalAge, years), age);
    }

    // Server records by gender and exact age, later duplicates winning, no
    // fallback when the server has data but none for that class.
    void normalSelection()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CContourer plugin;
        CProfilogramUICore* core = plugin.getUICore();
        auto record = [](int gender, double age, const char* name, double x) {
            SProfilogramNormalData d;
            d.gender = gender;
            d.age = age;
            d.landmarkName = QString::fromLatin1(name);
            d.posX = x;
            d.posY = -x;
            return d;
        };
        core->setNormalData({record(0, 10.5, "Menton", 1), record(0, 10.5, "Menton", 2), record(1, 10.5, "Menton", 3),
                             record(2, 10.5, "Nasion", 4), record(0, 9.0, "Sella", 5), record(-1, 10.5, "Sella", 6)});
        const NormalPointMap male = core->normalPoints(0, 10.5);
        QCOMPARE(male.keys(), QStringList({"Menton"}));
        QCOMPARE(male.value(QStringLiteral("Menton")), QVector<double>({2.0, -2.0}));
        QCOMPARE(core->normalPoints(1, 10.5).value(QStringLiteral("Menton")), QVector<double>({3.0, -3.0}));
        QVERIFY(core->normalPoints(0, 8.5).isEmpty());
        QVERIFY(core->normalPoints(1, 12.5).isEmpty());
        // Scaling before any image: 10 pixels per millimetre.
        NormalPointMap scaled = core->normalPoints(0, 10.5);
        core->scaleNormalPoints(scaled);
        QCOMPARE(float(scaled.value(QStringLiteral("Menton")).at(0)), 20.0f);
        // Reference landmarks missing: both transforms stay the identity.
        core->updateNormalRotation(scaled);
        core->updateNormalTranslation(scaled);
        QVERIFY(core->rotationTransform().isIdentity());
        QVERIFY(core->translationTransform().isIdentity());
        core->setNormalData({});
        QCOMPARE(core->normalPoints(0, 0.0), CProfilogramUICore::builtInNormalPoints(0));
        QCOMPARE(core->normalPoints(2, 0.0), CProfilogramUICore::builtInNormalPoints(1));
        QCOMPARE(core->normalPoints(0, 0.0).size(), 13);
    }

    // Without the server's normal data "All Age" draws the built-in male and female polygons.
    void builtInTables()
    {
        ktest::CImagingServerStandin empty;
        QVERIFY(empty.start(ktest::environment().root() + QStringLiteral("/nonormal"),
                            {QStringLiteral("--no-profilogram-normal-data")}));
        STab tab(empty.baseUrl(), empty.requestClientToken());
        QTest::qWait(300);
        QVERIFY(tab.core()->normalData().isEmpty());
        tab.showProfileVisit();
        QCOMPARE(tab.edges(), 24);
        tab.click("rdoControlAllAge");
        QCOMPARE(tab.edges(), 12 + 24);
        QVERIFY(!tab.view()->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        tab.plugin.deactivate();
        empty.stop();
    }

    // Leaving the tab or the visit stores nothing when the box stayed where it
    // was; a moved box changes only its place in the tag, never the tag's own
    // text and style for the patient line it shows.
    void patientBoxStoredAsRead_data()
    {
        QTest::addColumn<bool>("otherVisit");
        QTest::addColumn<bool>("move");
        QTest::newRow("tab left untouched") << false << false;
        QTest::newRow("other visit chosen") << true << false;
        QTest::newRow("box moved") << false << true;
    }
    void patientBoxStoredAsRead()
    {
        QFETCH(bool, otherVisit);
        QFETCH(bool, move);
        ktest::CImagingServerStandin server;
        const QString data = ktest::environment().root() + QStringLiteral("/box-")
                             + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY2(server.start(data), qPrintable(server.errorText()));
        // The stand-in's tag, not one an earlier case left in the image cache.
        QDir(getImagesFolder()).removeRecursively();
        const QMap<QString, QByteArray> before = storedTags(data);
        const SStoredBox seeded = storedPatientBox(before.value(kProfileTag));
        QCOMPARE(seeded.text, QStringLiteral("Kim, Min-jun"));
        QVERIFY(seeded.attributes.contains(QStringLiteral("FontSize=14pt")));
        {
            STab tab(server.baseUrl(), server.requestClientToken());
            tab.showProfileVisit();
            viewdeck::CView2D* view = tab.view();
            viewdeck::SOverlayInfo box = view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString());
            QCOMPARE(box.type, viewdeck::OverlayTextInfo);
            if (move) {
                view->deleteOverlaysInType(viewdeck::OverlayTextInfo, box.strName, QString());
                box.points = {QVector2D(140, 60)};
                view->addPreviewOverlay(box);
            }
            if (otherVisit)
                QVERIFY(tab.chooseRecordset(QDate(2024, 3, 5)));
            tab.plugin.deactivate();
        }
        const QMap<QString, QByteArray> after = storedTags(data);
        QCOMPARE(after.keys(), before.keys());
        for (const QString& name : before.keys()) {
            if (!(move && name == kProfileTag))
                QVERIFY2(after.value(name) == before.value(name), qPrintable(name + QStringLiteral(" was rewritten")));
        }
        if (move) {
            const SStoredBox stored = storedPatientBox(after.value(kProfileTag));
            QCOMPARE(stored.text, seeded.text);
            // The writer may add the style attributes it always writes; what was read stays.
            QStringList expected = seeded.attributes;
            expected.replaceInStrings(QRegularExpression(QStringLiteral("^Left=.*")), QStringLiteral("Left=140"));
            expected.replaceInStrings(QRegularExpression(QStringLiteral("^Top=.*")), QStringLiteral("Top=60"));
            for (const QString& attribute : expected)
                QVERIFY2(stored.attributes.contains(attribute), qPrintable(stored.attributes.join(QLatin1Char(' '))));
        }
        server.stop();
    }

    // The moved information box is stored on deactivation and shown there again.
    void patientBoxKeepsItsPlace()
    {
        STab tab(m_standin.baseUrl(), m_token);
        // The earlier cases ran against servers of their own: the image
        // cache holds their copies, not this server's.
        QDir(getImagesFolder()).removeRecursively();
        tab.showProfileVisit();
        viewdeck::CView2D* view = tab.view();
        viewdeck::SOverlayInfo box = view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString());
        QCOMPARE(box.type, viewdeck::OverlayTextInfo);
        QVERIFY(!box.points.isEmpty());
        // Somewhere else than before (the program's image cache may keep an earlier run's box).
        const QVector2D moved = box.points.first().x() < 100 ? QVector2D(140, 60) : QVector2D(12, 12);
        view->deleteOverlaysInType(viewdeck::OverlayTextInfo, box.strName, QString());
        box.points = {moved};
        view->addPreviewOverlay(box);
        tab.plugin.deactivate();
        tab.plugin.activate();
        QVERIFY(tab.chooseRecordset(kProfileVisit));
        QCOMPARE(view->getOverlay(QStringLiteral("PatientInfoOverlay"), QString()).points.value(0), moved);
        tab.plugin.deactivate();
    }
};

KALVORA_TEST_MAIN(TestProfilogramTab)
#include "test_profilogramtab.moc"
