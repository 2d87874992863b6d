// Chart pages, view and manager.

#include "chartfixture.h"
#include "ctestenvironment.h"

#include "logcapture.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace charttest;

namespace {

// Drives the chart manager and its pages through zoom, paging, rendering, printing, capture and
// drawing modes, and checks state, signals and log lines. Static hooks replace the dialogs: the
// handler from init() notes the question in m_asked and returns m_answer, and the capture tests
// set a capture dialog of their own; cleanup() clears both because they outlive a test. Printed
// files are counted by the external pdfinfo program. pdfPages() gives -1 if that program does not
// finish in ten seconds, fails or prints no "Pages:" line, so printRanges() fails where the tool
// is not installed.
int pdfPages(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

} // namespace

class TestChartManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void zoomClamped_data();
    void zoomClamped();
    void zoomRepeatedEmitsNothing();
    void zoomByDrag();
    void gridSpacingAndSnap();
    void pageSizes_data();
    void pageSizes();
    void paperAndOrientationWithoutInfo();
    void landscapeSwaps();
    void currentPageOutOfRange();
    void renderPageSize();
    void printRanges();
    void askSaveChanges();
    void newChartCancelled();
    void captureChart();
    void captureFailureWarns();
    void translateText();
    void modeSignalLater();
    void clicksEndTheMode_data();
    void clicksEndTheMode();
    void pageAttributesReachTheManager();

private:
    std::unique_ptr<CLogCapture> m_log;
    QList<QString> m_asked;
    // The button code handed back for a message box. The tests use 0 for a closed box, 2 for
    // Cancel and 3 for No; init() sets 0, so an unplanned question counts as closed.
    int m_answer = 0;
};

void TestChartManager::init()
{
    m_log.reset(new CLogCapture({QStringLiteral("Patient")}));
    m_asked.clear();
    m_answer = 0;
    // The lambda holds this object's address while the handler is static, so cleanup() must
    // replace it before the object goes.
    CChartManager::setMessageBoxHandler(
        [this](const QString&, const QString& text, int, const kalvora::MessageButtons&, QWidget*) {
            m_asked << text;
            return m_answer;
        });
}

void TestChartManager::cleanup()
{
    CChartManager::setMessageBoxHandler({});
    CChartManager::setCaptureDialog({});
    m_log.reset();
}

void TestChartManager::zoomClamped_data()
{
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("zoom");
    // The lower limit is 0.1 held as a float and widened to double. QCOMPARE allows doubles a
    // relative difference of about 1e-12, and 0.1 is off by about 1.5e-8, so a plain 0.1 here
    // would fail.
    QTest::newRow("below") << 0.05 << 0.10000000149011612;
    QTest::newRow("above") << 20.0 << 8.0;
    QTest::newRow("inside") << 2.5 << 2.5;
}

void TestChartManager::zoomClamped()
{
    QFETCH(double, asked);
    QFETCH(double, zoom);
    SChartSetup setup;
    setup.manager->setZoom(asked);
    QCOMPARE(setup.manager->zoom(), zoom);
}

void TestChartManager::zoomRepeatedEmitsNothing()
{
    SChartSetup setup;
    QSignalSpy spy(setup.manager.get(), &CChartManager::signalZoomChanged);
    setup.manager->setZoom(1.5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 1.5);
    // Setting the zoom it already has must stay quiet; the count remains at the one signal from
    // before.
    setup.manager->setZoom(1.5);
    QCOMPARE(spy.count(), 1);
}

void TestChartManager::zoomByDrag()
{
    SChartSetup setup;
    setup.manager->setZoom(1.0);
    CChartPage* page = setup.page();
    // Ten pixels in either direction are still too few to zoom; the eleven of the next drag are
    // enough.
    QVERIFY(!page->zoomByDrag(0, 0, 10, 0));
    QVERIFY(!page->zoomByDrag(0, 0, 0, -10));
    QCOMPARE(setup.manager->zoom(), 1.0);
    QVERIFY(page->zoomByDrag(100, 100, 111, 103));
    // The larger step is 11 across against 3 down, at a thousandth per pixel: 1.0 + 0.011 = 1.011.
    QCOMPARE(setup.manager->zoom(), 1.011);
    // The press point moves along with a drag that took effect, so the next step is measured from
    // here.
    QCOMPARE(page->pressPoint(), QPoint(111, 103));
    // Upwards reduces: the larger step wins.
    QVERIFY(page->zoomByDrag(0, 0, 5, -20));
    // Here -20 outweighs 5 by its size, not its sign: 1.011 - 0.020 = 0.991.
    QCOMPARE(setup.manager->zoom(), 0.991);
}

void TestChartManager::gridSpacingAndSnap()
{
    SChartSetup setup;
    setup.settings.getSharingSettingData()->getTools()->getGrid()->setSpacing(5);
    // A page made directly on the manager, outside the chart, so that resolution and margins are
    // known numbers.
    CChartPage page(setup.manager.get(), nullptr);
    page.setDpi(96, 96);
    page.setPageSize(QSizeF(210, 297), 10, 10, 10, 10);
    // Spacing 5 at 96 dpi is 5 / 25.4 * 96 = 18.9 pixels; the fraction is dropped, not rounded to
    // 19.
    QCOMPARE(page.gridSpacing(), 18);
    const QPointF origin = page.marginRect().topLeft();
    const QPointF point = origin + QPointF(9, 4);
    // Without the grid the point stays.
    QCOMPARE(page.snapToGrid(point), point);
    page.setGridVisible(true);
    // Measured from the corner of the margins in steps of 18: 9 is exactly half a step and goes up
    // to 18, while 4 falls back to 0.
    QCOMPARE(page.snapToGrid(point), origin + QPointF(18, 0));
    // On the negative side halves move away from the corner as well: -9 is -0.5 steps and gives
    // -18, -27 is -1.5 steps and gives -36.
    QCOMPARE(page.snapToGrid(origin - QPointF(9, 27)), origin + QPointF(-18, -36));
}

void TestChartManager::pageSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("warned");
    QTest::newRow("A4") << QStringLiteral("A4") << QSizeF(210, 297) << false;
    QTest::newRow("lower case") << QStringLiteral("a5") << QSizeF(148, 210) << false;
    QTest::newRow("unknown") << QStringLiteral("Napkin") << QSizeF(210, 297) << true;
    QTest::newRow("empty") << QString() << QSizeF(210, 297) << true;
}

void TestChartManager::pageSizes()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, size);
    QFETCH(bool, warned);
    const QSizeF got = CChartManager::pageSize(name);
    QCOMPARE(qRound(got.width()), qRound(size.width()));
    QCOMPARE(qRound(got.height()), qRound(size.height()));
    // Checked in both directions: a known name, in upper or lower case, must not log the warning,
    // and an unknown or empty one must.
    QCOMPARE(m_log->contains(QStringLiteral(": Page(%1) size not found. return A4 size.").arg(name)), warned);
}

void TestChartManager::paperAndOrientationWithoutInfo()
{
    CChartManager plain;
    QCOMPARE(plain.getPaperSize(), QStringLiteral("A4"));
    QCOMPARE(plain.getOrientation(), QStringLiteral("Portrait"));
    CTestChartManager withInfo;
    kalvora::SChartPaperSetting paper;
    withInfo.info.setPaperSetting(paper);
    // A4 is the answer of a manager without info. Once there is a paper setting, its empty name is
    // passed on as it is, while the orientation still reads Portrait.
    QCOMPARE(withInfo.getPaperSize(), QString());
    QCOMPARE(withInfo.getOrientation(), QStringLiteral("Portrait"));
}

void TestChartManager::landscapeSwaps()
{
    kalvora::CSettingData settings {nullptr};
    // SChartSetup is not used here because the orientation must be in the manager's info before
    // newChart() lays out the page, so the store gets its settings by hand.
    kalvora::CCommonstore::getInstance().setSettingData(&settings);
    CTestChartManager manager;
    kalvora::SChartPaperSetting paper = manager.info.getPaperSetting();
    paper.orientation = QStringLiteral("landscape");
    manager.info.setPaperSetting(paper);
    CChartView view;
    manager.setView(&view);
    QVERIFY(manager.newChart(2, QString()));
    const QRectF rect = manager.getCurrentPage()->pageRect();
    QVERIFY(rect.width() > rect.height());
    // The page lies centred on the scene's origin, in landscape too.
    QCOMPARE(rect.center(), QPointF(0, 0));
    // The view and the settings are locals; both are unhooked before they go out of scope.
    manager.setView(nullptr);
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);
}

void TestChartManager::currentPageOutOfRange()
{
    SChartSetup setup(2);
    QSignalSpy spy(setup.manager.get(), &CChartManager::signalCurrentPageChanged);
    setup.manager->setCurrentPage(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    // The signal carries the index, counted from 0, and then the number of pages.
    QCOMPARE(spy.at(0).at(1).toInt(), 2);
    setup.manager->setCurrentPage(-1);
    // With two pages the last index is 1, so 2 is just past the end. Neither refused call may emit
    // a signal or move the current page.
    setup.manager->setCurrentPage(2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(setup.manager->currentPageIndex(), 1);
    QVERIFY(m_log->contains(QStringLiteral("ChartManager - setCurrentPage out of index(-1/2)")));
    QVERIFY(m_log->contains(QStringLiteral("ChartManager - setCurrentPage out of index(2/2)")));
}

void TestChartManager::renderPageSize()
{
    SChartSetup setup(2);
    const QPixmap pixmap = setup.manager->renderPage(0, QSize(2480, 3507), false);
    QVERIFY(qAbs(pixmap.width() - 2480) <= 1);
    QVERIFY(qAbs(pixmap.height() - 3507) <= 1);
    // White page without its frame line at the edge... the frame is drawn on screen renders only.
    QCOMPARE(pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2), QColor(Qt::white));
    // One past the last page and one before the first both give a null pixmap.
    QVERIFY(setup.manager->renderPage(2, QSize(100, 100), false).isNull());
    QVERIFY(setup.manager->renderPage(-1, QSize(100, 100), false).isNull());
    // Both flags must be down again after a finished render as well as after a refused one.
    QVERIFY(!setup.manager->isRendering());
    QVERIFY(!setup.manager->isRenderingImage());
}

void TestChartManager::printRanges()
{
    SChartSetup setup(3);
    // Index 1, so the "current" case prints the second page; the log check after the loop relies
    // on it.
    setup.manager->setCurrentPage(1);
    QTemporaryDir dir;
    // One print job and the page count expected in its file; from and to count from 1 and matter
    // for PageRange only.
    struct SRange
    {
        const char* name = nullptr;
        QPrinter::PrintRange range {};
        int from = 0;
        int to = 0;
        int pages = 0; // -1: no file
    };
    const SRange ranges[] = {
        {"all", QPrinter::AllPages, 0, 0, 3},
        {"current", QPrinter::CurrentPage, 0, 0, 1},
        {"two to three", QPrinter::PageRange, 2, 3, 2},
    };
    for (const SRange& r : ranges) {
        const QString file = dir.filePath(QString::fromLatin1(r.name) + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(r.range);
        if (r.range == QPrinter::PageRange)
            printer.setFromTo(r.from, r.to);
        QPainter painter;
        QVERIFY2(setup.manager->print(&printer, &painter), r.name);
        // print() may leave the painter running. The PDF is complete only once the painter has
        // ended, so this has to come before pdfinfo reads the file.
        if (painter.isActive())
            painter.end();
        if (r.pages < 0)
            QVERIFY2(!QFile::exists(file), r.name);
        else
            QCOMPARE(pdfPages(file), r.pages);
    }
    // The log counts from 1: index 1 as the current page appears as (2, 2).
    QVERIFY(m_log->contains(QStringLiteral(": Page range is (2, 2)")));

    // A from-page 3 with a to-page 2 (a range QPrinter itself refuses to hold).
    const QString file = dir.filePath(QStringLiteral("three_to_two.pdf"));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QPainter painter;
    // The first page is passed as an index and the last as a number counted from 1, so pages two
    // to three would be 1 and 3. Here 2 and 2 leave nothing to print: the call still succeeds, but
    // the painter is never begun and no file appears.
    QVERIFY(setup.manager->printPages(&printer, &painter, 3 - 1, 2));
    QVERIFY(!painter.isActive());
    QVERIFY(!QFile::exists(file));
    QVERIFY(m_log->contains(QStringLiteral(": Page range is (3, 2)")));
}

void TestChartManager::askSaveChanges()
{
    SChartSetup setup(2);
    QVERIFY(setup.manager->askSaveChanges());
    QVERIFY(m_asked.isEmpty());

    // Changes the page that is not current: one modified page anywhere in the chart is enough for
    // the question.
    setup.manager->page(1)->setModified(true);
    m_answer = 3; // No
    QVERIFY(setup.manager->askSaveChanges());
    QCOMPARE(m_asked.size(), 1);
    // No gives the changes up, so the mark is cleared and the same question does not come again.
    QVERIFY(!setup.manager->page(1)->isModified());

    setup.manager->page(0)->setModified(true);
    m_answer = 0; // closed
    // Closing the box counts as a refusal: the caller must not go on, and the page keeps its mark.
    QVERIFY(!setup.manager->askSaveChanges());
    QVERIFY(setup.manager->page(0)->isModified());
}

void TestChartManager::newChartCancelled()
{
    SChartSetup setup(2);
    CChartPage* before = setup.page();
    before->setModified(true);
    m_answer = 2; // Cancel
    QVERIFY(!setup.manager->newChart(2, QString()));
    // The same page object must still be there, so the old chart may be torn down only after the
    // question is answered.
    QCOMPARE(setup.page(), before);
    QCOMPARE(setup.manager->pageCount(), 2);

    m_answer = 3;
    QVERIFY(setup.manager->newChart(2, QString()));
    QCOMPARE(setup.manager->pageCount(), 2);
    QVERIFY(!setup.page()->isModified());
    QVERIFY(m_log->contains(QStringLiteral("newChart type(2) name()")));
}

void TestChartManager::captureChart()
{
    QTemporaryDir appData;
    // Sends the capture file into a temporary folder, away from the real application data; the
    // location is emptied again at the end.
    kalvora::CCommonstore::getInstance().setAppDataLocation(appData.path());
    SChartSetup setup;
    QString captured;
    QSize size;
    CChartManager::setCaptureDialog([&](const QString& file, QWidget* parent) {
        captured = file;
        // The size has to be read inside the hook, because the file is gone by the time
        // captureChart() returns.
        size = QImage(file).size();
        QCOMPARE(parent, static_cast<QWidget*>(setup.view.get()));
    });
    QVERIFY(setup.manager->captureChart());
    QVERIFY(captured.startsWith(appData.path() + QStringLiteral("/temp/CT")));
    QVERIFY(captured.endsWith(QStringLiteral(".jpg")));
    QVERIFY(qAbs(size.width() - 2480) <= 1);
    QVERIFY(qAbs(size.height() - 3507) <= 1);
    // The capture file goes when the capture ends.
    QVERIFY(!QFile::exists(captured));
    QVERIFY(m_asked.isEmpty());
    kalvora::CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestChartManager::captureFailureWarns()
{
    QTemporaryDir appData;
    // "temp" is a file: the capture file cannot be made.
    QFile blocker(appData.filePath(QStringLiteral("temp")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    kalvora::CCommonstore::getInstance().setAppDataLocation(appData.path());
    SChartSetup setup;
    bool dialogShown = false;
    CChartManager::setCaptureDialog([&](const QString&, QWidget*) { dialogShown = true; });
    QVERIFY(!setup.manager->captureChart());
    QVERIFY(!dialogShown);
    // The user is told once, by a message box, and the capture dialog never opens.
    QCOMPARE(m_asked.size(), 1);
    bool logged = false;
    for (const QString& line : m_log->lines())
        logged = logged || line.contains(QStringLiteral("Chart capture failed : "));
    QVERIFY(logged);

    // No page: nothing to capture.
    CTestChartManager empty;
    QVERIFY(!empty.captureChart());
    kalvora::CCommonstore::getInstance().setAppDataLocation(QString());
}

void TestChartManager::translateText()
{
    CChartManager manager;
    QCOMPARE(manager.translateText(QString()), QString());
    // A colon with nothing but a blank after it has no key to look up and comes back unchanged.
    QCOMPARE(manager.translateText(QStringLiteral(": ")), QStringLiteral(": "));
    // Without a catalogue the key is its own translation; the colon stays.
    QCOMPARE(manager.translateText(QStringLiteral("Patient Name:")), QStringLiteral("Patient Name:"));
}

void TestChartManager::modeSignalLater()
{
    SChartSetup setup;
    QSignalSpy spy(setup.manager.get(), &CChartManager::signalModeChanged);
    setup.manager->setZoomMode(true);
    QCOMPARE(setup.manager->mode(), CChartManager::EMode::eZoom);
    // The mode changes at once, but the signal waits for the event loop. Code that reacts to the
    // signal runs later than the call that caused it.
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(1000));
    QCOMPARE(setup.view->viewport()->cursor().shape(), Qt::BitmapCursor);
    setup.manager->setZoomMode(false);
    QCOMPARE(setup.manager->mode(), CChartManager::EMode::eNone);
    // Checked without waiting: leaving the mode has to restore the arrow before the call returns.
    QCOMPARE(setup.view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// The page and the view ask the manager by signal; a right press on the page
// and a double click on the view end a drawing mode.
void TestChartManager::clicksEndTheMode_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("right press on the page") << false;
    QTest::newRow("double click on the view") << true;
}

void TestChartManager::clicksEndTheMode()
{
    QFETCH(bool, doubleClick);
    SChartSetup setup;
    setup.view->resize(400, 400);
    setup.view->show();
    // The mouse events need a view that is really on screen, with its final size, for the centre
    // to be a point on the page.
    QVERIFY(QTest::qWaitForWindowExposed(setup.view.get()));
    setup.manager->setFreeDrawMode(true);
    QCOMPARE(setup.manager->mode(), CChartManager::EMode::eFreeDraw);
    const QPoint centre = setup.view->viewport()->rect().center();
    if (doubleClick)
        QTest::mouseDClick(setup.view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    else
        QTest::mousePress(setup.view->viewport(), Qt::RightButton, Qt::NoModifier, centre);
    // No wait here: the mode must have ended by the time the mouse event has been handled.
    QCOMPARE(setup.manager->mode(), CChartManager::EMode::eNone);
}

void TestChartManager::pageAttributesReachTheManager()
{
    SChartSetup setup;
    CChartPage* page = setup.page();
    QSignalSpy box(setup.manager.get(), &CChartManager::signalBoxAttrChanged);
    SChartBoxAttribute boxAttribute;
    boxAttribute.strokeThickness = 3;
    page->setBoxAttribute(boxAttribute);
    QCOMPARE(box.count(), 1);
    // The manager must hold the same attributes as the page was given, so that what it reports
    // matches the page.
    QVERIFY(setup.manager->boxAttribute() == boxAttribute);
    SChartTextAttribute text;
    text.fontFamily = QStringLiteral("Serif");
    page->setTextAttribute(text, true);
    QVERIFY(setup.manager->textAttribute() == text);
    SChartParaAttribute para;
    para.lineHeight = 2;
    page->setParaAttribute(para, false);
    QCOMPARE(setup.manager->paraAttribute().lineHeight, para.lineHeight);
}

KALVORA_TEST_MAIN(TestChartManager)
#include "test_chartmanager.moc"
