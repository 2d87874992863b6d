// The comparing dialog filled as the superimposition tab fills it, with
// photos from the images folder: the grid for 1 to 9 data sets, a data set
// without a photo getting no tile, the tiles' images and titles, the short
// tool bar and the Escape rule.
#include "ccomparingdialog.h"
#include "cdialogviewtools.h"
#include "controller/cviewtitle.h"
#include "ctagbridge.h"
#include "tag/ctagfilemanager.h"
#include "folders/appfolders.h"
#include "layout/clayout.h"
#include "patient/spatientdisplayinfo.h"
#include "view/cview2d.h"
#include "vtostoimagefunctions.h"
#include "widget/cwidget.h"
#include "ctestenvironment.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <list>

using namespace kalvora;

namespace {

SSimulationDataItem dataSet(const QString& name, const QString& photo, const QString& simulation = QString(),
                            const QDate& date = QDate(2024, 3, 5))
{
    SSimulationDataItem item;
    item.name = name;
    item.recordset.setRecordsetKey(SRecordsetKey {date, 1});
    item.vtosto.setName(simulation);
    item.imageKey = QStringLiteral("ceph_%1.png").arg(name);
    item.photoKey = photo;
    return item;
}

} // namespace

class TestComparingDialog : public QObject
{
    Q_OBJECT

    std::list<CRecordsetImage> m_images; // stable addresses for the dialog's pointers

    // A decoded picture under the key, as the tab hands it over.
    CRecordsetImage* image(const QString& key, const QSize& size, const QString& modality)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        const QString path = getImagesFolder() + QLatin1Char('/') + key;
        if (!picture.save(path, "PNG"))
            return nullptr;
        CRecordsetImage& stored = m_images.emplace_back();
        stored.setModality(modality);
        stored.setFileName(key);
        stored.getImage(false);
        return &stored;
    }

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(getImagesFolder())); }

    void grid_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        for (auto [n, columns, rows] : {std::tuple {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 2, 2}, {5, 3, 2}, {8, 4, 2},
                                        {9, 3, 3}})
            QTest::newRow(qPrintable(QString::number(n))) << n << columns << rows;
    }
    // Tiles row by row, left to right, named by their data sets.
    void grid()
    {
        QFETCH(int, n);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QCOMPARE(CComparingDialog::gridSize(n), QSize(columns, rows));
        SSimulationDataList dataSets;
        for (int i = 0; i < n; ++i) {
            dataSets.append(dataSet(QString::number(i), QStringLiteral("photo.png")));
            // A data set without a photo takes no cell.
            if (i == 0)
                dataSets.append(dataSet(QStringLiteral("no photo"), QString()));
        }
        const QVector<viewdeck::STileInfo> tiles = CComparingDialog::tileInfos(dataSets);
        QCOMPARE(tiles.size(), n);
        const float w = 1.0f / float(columns);
        const float h = 1.0f / float(rows);
        for (int k = 0; k < n; ++k) {
            QCOMPARE(tiles.at(k).strAcceptableModality, QString::number(k));
            QCOMPARE(tiles.at(k).rect, QRectF((k % columns) * w, (k / columns) * h, w, h));
        }
    }

    void pixelSpacing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("expected");
        const double nan = std::nan("");
        QTest::newRow("calibrated") << "cal.png" << true << 0.2 << 0.2;
        QTest::newRow("calibrated 0") << "zero.png" << true << 0.0 << kUncalibratedPixelSpacing;
        QTest::newRow("calibrated NaN") << "nan.png" << true << nan << kUncalibratedPixelSpacing;
        QTest::newRow("no tag") << "" << false << 0.0 << kUncalibratedPixelSpacing;
    }
    // Read for the view key's first field, the image's own file name.
    void pixelSpacing()
    {
        QFETCH(QString, file);
        QFETCH(bool, calibrated);
        QFETCH(double, stored);
        QFETCH(double, expected);
        QString name = QStringLiteral("untagged.png");
        if (!file.isEmpty()) {
            name = file;
            auto tag = QSharedPointer<CTagbridge>::create();
            tag->setCalibrated(calibrated);
            tag->setPixelSpacing({stored, stored});
            QCOMPARE(CTagFileManager::writeX9TagFile(tag, CRecordsetImage::getX9TagFileName(file)), 0);
        }
        CComparingDialog dialog;
        QCOMPARE(dialog.getPixelSpacing(name + QStringLiteral("\t20250305\t1\tPlan B")), expected);
    }

    // Two photo tiles, none for the data set without a photo; the plain data
    // set titled by its visit, the simulation by its name and date (its
    // cephalogram, without a tag, unwarped and hidden); Escape with the
    // capture checked only resets the tool bar.
    void tilesTitlesAndEscape()
    {
        SSimulationDataList dataSets = {dataSet(QStringLiteral("visit"), QStringLiteral("photo_visit.png")),
                                        dataSet(QStringLiteral("plan"), QStringLiteral("photo_plan.png"),
                                                QStringLiteral("Plan B"), QDate(2025, 3, 5)),
                                        dataSet(QStringLiteral("bare"), QString())};
        QVector<CRecordsetImage*> images = {image(QStringLiteral("photo_visit.png"), {64, 48}, "Photo_Lateral"),
                                            image(QStringLiteral("photo_plan.png"), {80, 60}, "Photo_Lateral"),
                                            image(QStringLiteral("ceph_plan.png"), {100, 120}, "Cephalo_Lateral")};
        QVERIFY(!images.contains(nullptr));
        CComparingDialog dialog;
        QVERIFY(!dialog.toolBar()->isFullSet());
        dialog.setDimensionChoiceVisible(false);
        dialog.setSimulationDataList(dataSets);
        dialog.setAnalysisName(QString());
        dialog.setRecordsetImageList(images);
        QVERIFY(dialog.isComparisonEmpty());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.isDimensionChoiceVisible());
        QTRY_VERIFY(!dialog.isComparisonEmpty());
        QCOMPARE(dialog.viewWidget()->views().size(), 2);
        QVERIFY(!dialog.viewOfDataSet(QStringLiteral("bare")));

        viewdeck::CView2D* visit = dialog.viewOfDataSet(QStringLiteral("visit"));
        QVERIFY(visit);
        QCOMPARE(visit->getImages(), QList<QString>({CComparingDialog::kPhotoKey}));
        QCOMPARE(visit->imageSize(CComparingDialog::kPhotoKey), QSize(64, 48));
        QCOMPARE(visit->title()->text(), dataSets.at(0).recordset.toString(0));
        QCOMPARE(visit->calValue(CComparingDialog::kPhotoKey), float(kUncalibratedPixelSpacing));

        viewdeck::CView2D* plan = dialog.viewOfDataSet(QStringLiteral("plan"));
        QVERIFY(plan);
        const QList<QString> planImages = plan->getImages();
        QCOMPARE(QSet<QString>(planImages.begin(), planImages.end()),
                 QSet<QString>({CComparingDialog::kPhotoKey, CComparingDialog::kCephalogramKey}));
        QCOMPARE(plan->imageSize(CComparingDialog::kCephalogramKey), QSize(100, 120));
        QCOMPARE(plan->opacity(CComparingDialog::kCephalogramKey), 0.0f);
        QVERIFY(plan->warpKeypoints(CComparingDialog::kPhotoKey).isEmpty());
        QCOMPARE(plan->title()->text(), QStringLiteral("Plan B (%1)").arg(QDate(2025, 3, 5).toString(getDateFormat())));

        // An image not in the list is an empty picture; the spacing of a file without a tag.
        QVERIFY(dialog.getImage(QStringLiteral("missing.png")).isNull());
        QVERIFY(!dialog.getTagInfo(QStringLiteral("missing.png")));
        QCOMPARE(dialog.getPixelSpacing(QStringLiteral("photo_visit.png\t20240305\t1\t")), kUncalibratedPixelSpacing);

        dialog.resize(1200, 800);
        QTRY_COMPARE(dialog.size(), QSize(1200, 800));

        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.toolBar()->setButtonChecked(CComparingDialog::eBtnCaptureViewFrame, true);
        dialog.onToolBarItemChanged(nullptr, 0, CComparingDialog::eBtnCaptureViewFrame, true);
        QVERIFY(dialog.viewTools()->captureOverlay()->isVisible());
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!dialog.toolBar()->isButtonChecked(CComparingDialog::eBtnCaptureViewFrame));
        QVERIFY(!dialog.viewTools()->captureOverlay()->isVisible());
        QCOMPARE(rejected.count(), 0);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(rejected.count(), 0);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QCOMPARE(rejected.count(), 1);
    }
};

KALVORA_TEST_MAIN(TestComparingDialog)
#include "test_comparingdialog.moc"
