// A data set's regions drawn on a real 2D view under Xvfb, in the data set's
// style, on the simulation geometry's small tracing.
#include "superimpositionoverlays.h"
#include "ctestenvironment.h"

#include "cvtostooverlay.h"
#include "layout/clayout.h"
#include "superimpositionstyles.h"
#include "view/cview2d.h"
#include "vtostofixture.h"
#include "widget/cwidget.h"

#include <QtTest>

#include <memory>

namespace {

// With the default prefix every record passes, since any string starts with an empty one. Order
// and duplicates are kept, which the list comparison and the count in regions() rely on.
QStringList namesOf(const QVector<viewdeck::SOverlayInfo>& records, const QString& prefix = QString())
{
    QStringList names;
    for (const viewdeck::SOverlayInfo& r : records) {
        if (r.strName.startsWith(prefix))
            names << r.strName;
    }
    return names;
}

} // namespace

class TestSuperimpositionOverlays : public QObject
{
    Q_OBJECT
    std::unique_ptr<kalvora::CAnalysisData> m_registry;
    kalvora::CSettingData m_settings {nullptr};

private slots:
    // The common store is given raw pointers to the members, so they must outlive every draw and
    // style lookup. makeSuperimpositionOverlayStyle() takes its colours from these settings.
    void initTestCase()
    {
        m_registry.reset(vtostotest::registry());
        kalvora::CCommonstore::getInstance().setAnalysisData(m_registry.get());
        m_settings.setDefaultSharingSettings();
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    // Takes the pointers back while both members still exist. They are destroyed later, with the
    // test object.
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }

    // The lists in "figures" and "hidden" are compared whole, so the order of names counts and an
    // empty list means that no such record may be drawn.
    void regions_data()
    {
        QTest::addColumn<QStringList>("definition");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QStringList>("hidden");
        // The fixture has the upper incisor and the lower molar, no lower incisor.
        QTest::newRow("symphysis then mandible") << QStringList{"Symphysis", "Mandible"}
                                                 << QStringList{"tooth.figure.mandible.6"}
                                                 << QStringList{"Symphysis.hidden"};
        QTest::newRow("symphysis alone") << QStringList{"Symphysis"} << QStringList{}
                                         << QStringList{"Symphysis.hidden"};
        QTest::newRow("mandible, three cut points") << QStringList{"Mandible"}
                                                    << QStringList{"tooth.figure.mandible.6"} << QStringList{};
        QTest::newRow("maxilla and profile") << QStringList{"Maxilla", "Upper profile"}
                                             << QStringList{"tooth.figure.maxilla.1"}
                                             << QStringList{"Maxilla.hidden"};
    }
    void regions()
    {
        QFETCH(QStringList, definition);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, hidden);
        viewdeck::CWidget widget;
        widget.resize(600, 600);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        QImage picture(800, 800, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        view->addImage(viewdeck::SImageFileInfo {QStringLiteral("Cephalo_Lateral"), QStringLiteral("ceph"), QString()},
                       picture, viewdeck::CView2D::KeepTransform);
        view->setSelectedImage(QStringLiteral("ceph"));

        // The size, the spacing and the simulation's overlays go in first, then the landmarks are
        // extracted. Checking them before buildOverlays() ends the row early instead of comparing
        // an incomplete drawing.
        kalvora::CVtoStoOverlay tracing;
        tracing.setImageSize(QSize(1000, 1000));
        tracing.setPixelSpacing(0.1f, 0.1f);
        tracing.setSimulationOverlays(vtostotest::tracing());
        tracing.extractProfileLandmarks();
        QVERIFY(tracing.hasAllLandmarks());
        tracing.buildOverlays();

        // Index 1 is the second data set, so its colour differs from the first one's and a draw
        // that ignored the index would show.
        const viewdeck::SOverlayStyleInfo style = kalvora::makeSuperimpositionOverlayStyle(1);
        QVector<QString> names;
        for (const QString& name : definition)
            names.append(name);
        kalvora::drawDefinitionRegions(view, tracing, names, style);

        // The widget is new for each row, so these records come from this one draw.
        const QVector<viewdeck::SOverlayInfo> drawn = view->getOverlays();
        QCOMPARE(namesOf(drawn, QStringLiteral("tooth.figure")), figures);
        QCOMPARE(namesOf(drawn).filter(QStringLiteral(".hidden")), hidden);
        // A profile is a single record under the bare region name. Any other region is split into
        // records named with the region, a dot and a suffix, such as "Symphysis.hidden", so one
        // match is enough. The tooth figures don't count here, as they start with "tooth.figure".
        for (const QString& region : definition) {
            if (region.endsWith(QLatin1String("profile")))
                QCOMPARE(namesOf(drawn).count(region), 1);
            else
                QVERIFY2(!namesOf(drawn, region + QLatin1Char('.')).isEmpty(), qPrintable(region));
        }
        for (const viewdeck::SOverlayInfo& record : drawn)
            QCOMPARE(record.style.lineStyles[0].strColor, style.lineStyles[0].strColor);
        // The default record stands in when the row expects nothing hidden, because first() must
        // not be called on an empty list.
        const viewdeck::SOverlayInfo polygon = hidden.isEmpty() ? viewdeck::SOverlayInfo()
                                                                : view->getOverlay(hidden.first());
        // The hidden part must be a closed area of four points and not a line. Only the first
        // hidden name is looked at, and each row has at most one.
        if (!hidden.isEmpty()) {
            QCOMPARE(polygon.type, viewdeck::OverlayPolygon);
            QCOMPARE(polygon.points.size(), 4);
        }
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionOverlays)
#include "test_superimpositionoverlays.moc"
