// Output and editing commands of the chart manager.

#include "chartfixture.h"
#include "ctestenvironment.h"

#include "cchartitemfreedraw.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the external pdfinfo tool on the file, waits up to 30 seconds and returns what it printed.
// If the tool cannot be started the result is an empty string, so the caller's page count check
// fails instead of passing unnoticed.
QString pdfinfo(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestChartCommands : public QObject
{
    Q_OBJECT
private slots:
    void pdfPagesAndOrientation_data();
    void pdfPagesAndOrientation();
    void unwritablePdf();
    void thumbnail();
    void modeToggles();
    void modifiedFlags();
    void selectedBoxAndRemoval();
};

// The two rows also differ in the case of the word, so the orientation has to be recognised both
// as "Portrait" and as "landscape".
void TestChartCommands::pdfPagesAndOrientation_data()
{
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << "Portrait" << false;
    QTest::newRow("landscape lower case") << "landscape" << true;
}

void TestChartCommands::pdfPagesAndOrientation()
{
    QFETCH(QString, orientation);
    QFETCH(bool, landscape);
    charttest::SChartSetup setup(2);
    // The setting is a local copy, so it must be handed back with setPaperSetting before the PDF
    // is written.
    kalvora::SChartPaperSetting paper = setup.manager->info.getPaperSetting();
    paper.orientation = orientation;
    setup.manager->info.setPaperSetting(paper);
    // The grid starts visible so that the check after writing can tell whether it was restored.
    setup.page()->setGridVisible(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QVERIFY(setup.manager->writeChartPdf(file));
    // The grid is shown again afterwards.
    QVERIFY(setup.page()->isGridVisible());
    const QString info = pdfinfo(file);
    // The setup has two pages. The line end in the pattern keeps a count such as 20 from matching.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    QVERIFY(size.hasMatch());
    // Width is compared with height, not with fixed sizes: 842 x 595 would give true and 595 x 842
    // false.
    QCOMPARE(size.captured(1).toDouble() > size.captured(2).toDouble(), landscape);
}

void TestChartCommands::unwritablePdf()
{
    charttest::SChartSetup setup;
    // The folder does not exist, so the file cannot be created and the failure has to come back as
    // false.
    QVERIFY(!setup.manager->writeChartPdf(QStringLiteral("/no/such/folder/chart.pdf")));
}

void TestChartCommands::thumbnail()
{
    charttest::SChartSetup setup;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("thumb.jpg"));
    QVERIFY(setup.manager->saveThumbnail(file, QStringLiteral("JPG")));
    const QImage image(file);
    // The height is fixed at 160 and the width may only be smaller or equal. An image that failed
    // to load has height 0, so this line also catches a missing or unreadable file.
    QVERIFY(image.width() <= 160 && image.height() == 160);
}

// One mode is active at a time. Switching a mode on replaces the current one; switching it off
// leads to eNone only if that mode is still the current one.
void TestChartCommands::modeToggles()
{
    charttest::SChartSetup setup;
    CChartManager& manager = *setup.manager;
    manager.setFreeDrawMode(true);
    QCOMPARE(manager.mode(), CChartManager::EMode::eFreeDraw);
    manager.setLineDrawMode(true);
    QCOMPARE(manager.mode(), CChartManager::EMode::eFigure1);
    // The release of a replaced mode's button changes nothing.
    manager.setFreeDrawMode(false);
    QCOMPARE(manager.mode(), CChartManager::EMode::eFigure1);
    manager.setLineDrawMode(false);
    QCOMPARE(manager.mode(), CChartManager::EMode::eNone);
    manager.setRectDrawMode(true);
    QCOMPARE(manager.mode(), CChartManager::EMode::eFigure3);
}

void TestChartCommands::modifiedFlags()
{
    charttest::SChartSetup setup(3);
    setup.manager->setAllPagesModified(false);
    QVERIFY(!setup.manager->isModified());
    // Pages count from 0, so this is the last of three. One modified page is enough for the
    // manager to report a change.
    setup.manager->page(2)->setModified(true);
    QVERIFY(setup.manager->isModified());
    setup.manager->setAllPagesModified(true);
    QVERIFY(setup.manager->page(0)->isModified());
}

void TestChartCommands::selectedBoxAndRemoval()
{
    charttest::SChartSetup setup;
    CChartPage* page = setup.page();
    auto* item = new CChartItemFreeDraw;
    page->addItem(item);
    QPainterPath path(QPointF(100, 100));
    path.lineTo(200, 150);
    item->setPathFromScene(path);
    // Nothing selected: nothing changes.
    setup.manager->setSelectedBoxLineThickness(4);
    QVERIFY(item->getBorderWidth() != 4);
    // Qt ignores setSelected on an item that is not selectable, so this call has to come first.
    item->setSelectable(true);
    item->setSelected(true);
    // Lowered on purpose: setting the line colour must bring the opacity back to 1.0, which would
    // not show from an opaque start.
    item->setBorderOpacity(0.2);
    setup.manager->setSelectedBoxLineColor(QColor(Qt::red));
    QCOMPARE(item->getBorderColor(), QColor(Qt::red));
    QCOMPARE(item->getBorderOpacity(), 1.0);
    setup.manager->setSelectedBoxLineThickness(4);
    QCOMPARE(item->getBorderWidth(), 4.0);
    setup.manager->setSelectedBoxLineType(Qt::DashLine);
    QCOMPARE(item->getBorderStyle(), int(Qt::DashLine));
    // A rectangle of dpiX by dpiY dots is one inch each way, hence 25.4 mm. The tolerance absorbs
    // floating point rounding.
    const QRectF mm = setup.manager->sceneRectToMillimetres(QRectF(0, 0, setup.manager->dpiX(), setup.manager->dpiY()));
    QVERIFY(qAbs(mm.width() - 25.4) < 1e-9 && qAbs(mm.height() - 25.4) < 1e-9);
    const int before = page->items().size();
    QVERIFY(setup.manager->removeItem(item));
    QVERIFY(page->items().size() < before);
    // A null item is refused with false, not treated as removed.
    QVERIFY(!setup.manager->removeItem(nullptr));
}

KALVORA_TEST_MAIN(TestChartCommands)
#include "test_chartcommands.moc"
