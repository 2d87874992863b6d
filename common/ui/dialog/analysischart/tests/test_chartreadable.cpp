// Every text of the demo clinic's analysis charts can be read, with one, two
// and three result columns: in the chart window each label keeps its text on
// its own lines, inside its box and apart from every other label; in the
// printed and in the exported PDF each value is a whole word and no two words
// lie on one another (pdftotext's word boxes). The window's zoom box shows
// its whole text. The patient line on the analysis image lies inside the
// image, in the window and on the printed and exported image page.

#include "canalysischartdialog.h"

#include "cchartitemlabel.h"
#include "cchartpage.h"
#include "ccontrolitemanalysistype.h"
#include "analysis/canalysisdata.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QResource>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kChartNo = QStringLiteral("K0002");

struct SText
{
    QString text;
    QRectF box;
};

// Where a label's text is drawn on its page, line by line, and whether it
// wrapped a line of its own text.
QRectF textExtent(CChartItemLabel* label, bool* wrapped)
{
    QTextDocument* document = label->document();
    QRectF extent;
    *wrapped = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout || block.text().trimmed().isEmpty())
            continue;
        if (layout->lineCount() > 1)
            *wrapped = true;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.textLength() > 0)
                extent |= line.naturalTextRect().translated(layout->position());
        }
    }
    // The label draws its text centred or at the bottom of its box.
    const QRectF box = label->mapRectFromScene(label->getRect());
    double dy = box.height() - label->QGraphicsTextItem::boundingRect().height();
    if (label->getAlignment() & Qt::AlignVCenter)
        dy /= 2;
    else if (!(label->getAlignment() & Qt::AlignBottom))
        dy = 0;
    return label->mapRectToScene(extent.translated(0, dy));
}

bool overlap(const QRectF& a, const QRectF& b, double tolerance)
{
    return a.adjusted(tolerance, tolerance, -tolerance, -tolerance)
        .intersects(b.adjusted(tolerance, tolerance, -tolerance, -tolerance));
}

// The words of each page of a PDF with their boxes, as pdftotext finds them.
QList<QList<SText>> pdfWords(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<SText>> pages;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append(QList<SText>());
            continue;
        }
        if (pages.isEmpty())
            continue;
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        // Compatibility forms: the PDF's "ﬃ" ligature reads "ffi".
        QString word = m.captured(5).normalized(QString::NormalizationForm_KC);
        word.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        pages.last().append({word, QRectF(from, to)});
    }
    return pages;
}

QStringList overlapping(const QList<SText>& texts, double tolerance)
{
    QStringList found;
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            if (overlap(texts.at(i).box, texts.at(j).box, tolerance))
                found << QStringLiteral("\"%1\" over \"%2\"").arg(texts.at(i).text, texts.at(j).text);
        }
    }
    return found;
}

// The patient box's cyan text (#00ffff at half alpha) near the top of a
// rendered analysis image: the box of its pixels, empty when there are none.
QRect patientTextPixels(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QRect found;
    for (int y = 0; y < image.height() / 5; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (g - r > 60 && b - r > 60 && qAbs(g - b) < 40)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// The label boxes of the overlays below an item of the scene.
QList<QQuickItem*> labelItems(QQuickItem* top)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> open {top};
    while (!open.isEmpty()) {
        QQuickItem* item = open.takeLast();
        if (item->objectName() == QLatin1String("overlayLabel"))
            found << item;
        open << item->childItems();
    }
    return found;
}

// The largest picture placed on the PDF's last page.
QImage lastPagePicture(const QString& pdf, const QString& folder)
{
    QProcess count;
    count.start(QStringLiteral("pdfinfo"), {pdf});
    if (!count.waitForFinished(60000) || count.exitCode() != 0)
        return QImage();
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(count.readAllStandardOutput()));
    if (!pages.hasMatch())
        return QImage();
    const QString last = pages.captured(1);
    const QString stem = folder + QStringLiteral("/picture");
    QProcess extract;
    extract.start(QStringLiteral("pdfimages"),
                  {QStringLiteral("-png"), QStringLiteral("-f"), last, QStringLiteral("-l"), last, pdf, stem});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0)
        return QImage();
    QImage largest;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("picture*.png")}, QDir::Files)) {
        const QImage image(file.filePath());
        if (image.width() * image.height() > largest.width() * largest.height())
            largest = image;
    }
    return largest;
}

// Prints from the window's tool bar, the print dialog answered with a PDF file.
void printToFile(CAnalysisChartDialog& dialog, const QString& pdf)
{
    CAnalysisChartManager::setPrintDialog([pdf](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    dialog.onToolBarEvent(CAnalysisChartToolBar::ePrint, 0);
    CAnalysisChartManager::setPrintDialog(nullptr);
}

} // namespace

class TestChartReadable : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    QString m_title;
    QTemporaryDir m_out;

    // The words each page of the chart shows.
    QList<QStringList> chartWords(CAnalysisChartManager* manager) const
    {
        QList<QStringList> pages;
        for (int i = 0; i < manager->pageCount(); ++i) {
            QStringList words;
            for (QGraphicsItem* item : manager->page(i)->items(Qt::AscendingOrder)) {
                if (auto* label = dynamic_cast<CChartItemLabel*>(item); label && label->isVisible())
                    words << label->toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            }
            pages << words;
        }
        return pages;
    }

    // Each word of the chart's pages is a whole word on the PDF's page, and no
    // two words of the PDF lie on one another.
    void checkPdf(const QString& pdf, const QList<QStringList>& expected, const QString& what)
    {
        const QList<QList<SText>> pages = pdfWords(pdf);
        QVERIFY2(pages.size() >= expected.size(), qPrintable(what));
        for (int p = 0; p < expected.size(); ++p) {
            QStringList words;
            for (const SText& word : pages.at(p))
                words << word.text;
            // A word may run into a neighbouring label's word where the
            // template sets them edge to edge ("1" "/" "1"); a cut word
            // ("82.0" and "0" for "82.00") is no such join.
            const QStringList& mine = expected.at(p);
            auto joined = [&mine](QString word) {
                while (!word.isEmpty()) {
                    int longest = 0;
                    for (const QString& part : mine) {
                        if (part.size() > longest && word.startsWith(part))
                            longest = part.size();
                    }
                    if (longest == 0)
                        return false;
                    word = word.mid(longest);
                }
                return true;
            };
            QStringList missing;
            for (const QString& word : mine) {
                bool found = words.contains(word);
                for (int i = 0; !found && i < words.size(); ++i)
                    found = words.at(i).contains(word) && joined(words.at(i));
                if (!found)
                    missing << word;
            }
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 page %2 lacks %3; has %4")
                                                       .arg(what)
                                                       .arg(p + 1)
                                                       .arg(missing.join(QLatin1Char('|')), words.join(QLatin1Char('|')))));
            // Word boxes in points; a quarter point of the glyphs' own overhang.
            const QStringList over = overlapping(pages.at(p), 0.25);
            QVERIFY2(over.isEmpty(),
                     qPrintable(QStringLiteral("%1 page %2: %3").arg(what).arg(p + 1).arg(over.join(QStringLiteral(", ")))));
        }
    }

private slots:
    void initTestCase()
    {
        // The program's own skin, as the main window gives it to its dialogs.
        const QString skin = ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural");
        QVERIFY(QResource::registerResource(skin + QStringLiteral("/skin.rcc")));
        QFile qss(skin + QStringLiteral("/skin.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));

        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), token);
        m_registry = std::make_unique<CAnalysisData>(&m_hub->client());
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        CPatientInfo patient;
        patient.setChartNo(kChartNo);
        patient.setFirstName(QStringLiteral("Min-jun"));
        patient.setLastName(QStringLiteral("Kim"));
        patient.setRace(QStringLiteral("Caucasian"));
        patient.setGender(QStringLiteral("M"));
        m_hub->patients()->setPatientInfo(patient);
        kpquellarclient::x9ds::SAccountInfo user;
        user.strAccountName = QStringLiteral("demo");
        user.bDataExport = true;
        m_hub->account()->setLoginedUser(user);
        m_hub->recordsets()->setChartNo(kChartNo);
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        for (const CRecordset& recordset : m_hub->recordsets()->getRecordsets()) {
            m_hub->recordsets()->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
            m_hub->recordsets()->loadRecordsetVTOSTODataListFromServer(recordset.getRecordsetKey());
        }
        const SRecordsetKey key(QDate(2024, 3, 5), 1);
        m_title = m_hub->recordsets()->getRecordset(key).toString(CRecordset::eDetailFormat);
        QVERIFY(!m_title.isEmpty());
    }
    void cleanupTestCase()
    {
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        CAnalysisChartManager::setPrintDialog(nullptr);
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_registry.reset();
        m_hub.reset();
        m_standin.stop();
        qApp->setStyleSheet(QString());
    }

    void readable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("chartTemplate");
        QTest::addColumn<int>("columns");
        for (const char* name : {"Lateral_Basic.xml", "lateral_Wide.xml"}) {
            for (int columns = 1; columns <= 3; ++columns)
                QTest::addRow("%s, %d", name, columns) << 0 << QString::fromLatin1(name) << columns;
        }
        // The demo patient has one visit with a frontal cephalogram.
        QTest::newRow("PA_Basic.xml, 1") << 1 << QStringLiteral("PA_Basic.xml") << 1;
        // A model chart has one result column.
        QTest::newRow("Model_Basic.xml, 1") << 3 << QStringLiteral("Model_Basic.xml") << 1;
    }
    void readable()
    {
        QFETCH(int, type);
        QFETCH(QString, chartTemplate);
        QFETCH(int, columns);
        CAnalysisChartDialog dialog(0, QStringLiteral("Steiner"), m_title, QString(), true, true);
        dialog.prepare();
        dialog.resize(1600, 1000);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (type != 0)
            dialog.analysisTypeItem()->selectAnalysisType(type);
        QCOMPARE(dialog.analysisType(), type);
        auto* templates = dialog.findChild<QListWidget*>(QStringLiteral("lstControlAnalysisTemplate"));
        QVERIFY(templates);
        for (int i = 0; i < templates->count(); ++i) {
            if (templates->item(i)->data(Qt::UserRole).toString() == chartTemplate)
                templates->setCurrentRow(i);
        }
        QCOMPARE(dialog.templateName(), chartTemplate);
        const char* const combos[] = {"cmbControlChartData2nd", "cmbControlChartData3rd"};
        for (int i = 0; i + 1 < columns; ++i) {
            auto* combo = dialog.findChild<QComboBox*>(QLatin1String(combos[i]));
            QVERIFY(combo && combo->isEnabled() && combo->count() > 0);
            combo->setCurrentIndex(0);
        }
        QCOMPARE(dialog.chartDataList().size(), columns);
        CAnalysisChartManager* manager = dialog.chartManager();
        QVERIFY(manager->pageCount() > 0);

        // On screen: one line per line of text, inside the box, apart from the rest.
        for (int p = 0; p < manager->pageCount(); ++p) {
            QList<SText> shown;
            QStringList faults;
            for (QGraphicsItem* item : manager->page(p)->items(Qt::AscendingOrder)) {
                auto* label = dynamic_cast<CChartItemLabel*>(item);
                if (!label || !label->isVisible() || label->toPlainText().trimmed().isEmpty())
                    continue;
                bool wrapped = false;
                const QRectF extent = textExtent(label, &wrapped);
                const QString text = label->toPlainText();
                if (wrapped)
                    faults << QStringLiteral("\"%1\" wraps").arg(text);
                // A pixel for the bearing after the last glyph.
                if (!label->getRect().adjusted(-1.5, -1.5, 1.5, 1.5).contains(extent))
                    faults << QStringLiteral("\"%1\" leaves its box").arg(text);
                shown.append({text, extent});
            }
            faults << overlapping(shown, 0.5);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(faults.join(QStringLiteral(", ")))));
        }

        // The zoom box shows its whole text.
        auto* zoom = dialog.toolBar()->getZoomBox();
        for (double percent : {10.0, 62.6, 102.6, 800.0}) {
            dialog.toolBar()->setZoom(percent);
            QLineEdit* edit = zoom->lineEdit();
            QVERIFY(edit);
            const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(edit->text()).arg(room)));
        }

        const QList<QStringList> expected = chartWords(manager);
        const QString stem = m_out.filePath(QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")));
        const QString printed = stem + QStringLiteral("-printed.pdf");
        printToFile(dialog, printed);
        QVERIFY(QFileInfo(printed).size() > 0);
        checkPdf(printed, expected, QStringLiteral("printed"));

        const QString exported = stem + QStringLiteral("-exported.pdf");
        CAnalysisChartManager::setSaveFileDialog(
            [&](QWidget*, const QString&, const QString&, const QString&) { return exported; });
        dialog.onToolBarEvent(CAnalysisChartToolBar::eExportFile, 0);
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        QVERIFY(QFileInfo(exported).size() > 0);
        checkPdf(exported, expected, QStringLiteral("exported"));
    }

    // The patient line on the analysis image, with the image panel shown at
    // each window size: in the window its box lies inside the view, and on the
    // printed and the exported image page (anonymised or not) its text keeps
    // clear of the picture's edges.
    void patientLineInsideImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("anonymize");
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
        QTest::newRow("1600x1000, anonymised") << QSize(1600, 1000) << true;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
    }
    void patientLineInsideImage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, anonymize);
        // The other overlays (the patient line among them) are shown, as the Space key turns them on.
        m_hub->settings()->getSharingSettingData()->getAnalysis()->setAnalysisChartImageShowOtherOverlay(true);
        auto* policy = m_hub->settings()->getSharingSettingData()->getPrivacyPolicy();
        const bool privacy = policy->isUsePrivacyPolicySetting();
        const bool print = policy->isUseAnonymizePrint();
        const bool chart = policy->isUseAnonymizeExportChart();
        // The anonymising question comes only where the policy asks for it.
        policy->setUsePrivacyPolicySetting(true);
        policy->setUseAnonymizePrint(true);
        policy->setUseAnonymizeExportChart(true);
        CAnalysisChartDialog::setAnonymizeQuestion([anonymize](QWidget*, bool* answer) {
            *answer = anonymize;
            return true;
        });
        CAnalysisChartDialog::setPrintOptionsQuestion([](int, QWidget*, bool* withChart, bool* withImage, bool* actual) {
            *withChart = true;
            *withImage = true;
            *actual = false;
            return true;
        });
        const auto restore = qScopeGuard([&] {
            CAnalysisChartDialog::setAnonymizeQuestion(nullptr);
            CAnalysisChartDialog::setPrintOptionsQuestion(nullptr);
            policy->setUsePrivacyPolicySetting(privacy);
            policy->setUseAnonymizePrint(print);
            policy->setUseAnonymizeExportChart(chart);
        });

        CAnalysisChartDialog dialog(0, QStringLiteral("Steiner"), m_title, QString(), true, true);
        dialog.prepare();
        dialog.resize(size);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.onToolBarEvent(CAnalysisChartToolBar::eAnalysisImage, 1);
        QVERIFY(dialog.imageArea()->isVisible());
        QVERIFY(dialog.isShowOtherOverlays());

        // In the window: the text of the box that shows the chart number lies inside the view.
        auto* view = dialog.imageArea()->findChild<QQuickWidget*>();
        QVERIFY(view && view->rootObject());
        const auto patientBox = [&]() {
            for (QQuickItem* box : labelItems(view->rootObject())) {
                auto* label = box->property("lbl").value<QObject*>();
                if (box->isVisible() && label && label->property("text").toString().contains(kChartNo))
                    // Its text, inside the box's paddings of 8 x 7 pixels.
                    return box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).adjusted(8, 7, -8, -7);
            }
            return QRectF();
        };
        QTRY_VERIFY(!patientBox().isEmpty());
        const QRectF shown(QPointF(0, 0), QSizeF(view->size()));
        QVERIFY2(shown.contains(patientBox()), qPrintable(QStringLiteral("text %1,%2 %3x%4 in %5x%6")
                                                              .arg(patientBox().x())
                                                              .arg(patientBox().y())
                                                              .arg(patientBox().width())
                                                              .arg(patientBox().height())
                                                              .arg(view->width())
                                                              .arg(view->height())));

        // On paper: the image page's picture holds the line whole.
        const QString stem = m_out.filePath(QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")));
        const QString printed = stem + QStringLiteral("-image-printed.pdf");
        printToFile(dialog, printed);
        const QString exported = stem + QStringLiteral("-image-exported.pdf");
        CAnalysisChartManager::setSaveFileDialog(
            [&](QWidget*, const QString&, const QString&, const QString&) { return exported; });
        dialog.onToolBarEvent(CAnalysisChartToolBar::eExportFile, 0);
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        for (const QString& pdf : {printed, exported}) {
            QTemporaryDir folder;
            const QImage picture = lastPagePicture(pdf, folder.path());
            QVERIFY2(!picture.isNull(), qPrintable(pdf));
            const QRect text = patientTextPixels(picture);
            QVERIFY2(!text.isEmpty(), qPrintable(pdf));
            // A margin of a few pixels on each side: a cut line runs to the edge.
            const QRect inner = picture.rect().adjusted(3, 3, -3, -3);
            QVERIFY2(inner.contains(text), qPrintable(QStringLiteral("%1: text %2,%3 %4x%5 in %6x%7")
                                                          .arg(QFileInfo(pdf).fileName())
                                                          .arg(text.x())
                                                          .arg(text.y())
                                                          .arg(text.width())
                                                          .arg(text.height())
                                                          .arg(picture.width())
                                                          .arg(picture.height())));
        }
        // After the output the window shows the patient line as before, inside the view.
        QTRY_VERIFY(!patientBox().isEmpty());
        QVERIFY(shown.contains(patientBox()));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestChartReadable, QApplication)
#include "test_chartreadable.moc"
