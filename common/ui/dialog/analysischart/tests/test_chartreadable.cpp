// Every text of the demo clinic's analysis charts can be read, with one, two
// and three result columns: in the chart window each label keeps its text on
// its own lines, inside its box and apart from every other label; in the
// printed and in the exported PDF each value is a whole word, no two words
// lie on one another or touch, none touches the page's edge (pdftotext's word
// boxes), and on the drawn page (pdftoppm) each reads at 4.5:1 on its ground
// with no line across it. Each result graph shows its scale on both sides of
// the mean (two numbers a side where it has room for every number), and the
// chart's analysis picture prints its value texts at 6 pt or more (its
// pixels against pdfimages' resolution). The window's zoom box shows its
// whole text. The patient line on the analysis image lies inside the image,
// in the window and on the printed and exported image page, where it and the
// image's title read at 4.5:1 and keep apart, under no empty title tab, its
// texts drawn at the print's resolution. Each graph row's scale numbers read
// with their own row in the PDF, in order, each within a fifth of a tick of
// its tick, none left out but where a result runs through its room, the
// graph's edge or a narrow graph leaves it none (read against the graph's own
// scale and results).

#include "canalysischartdialog.h"
#include "canalysischartview.h"

#include "cchartitemgraph.h"
#include "cchartitemlabel.h"
#include "chartlabeltext.h"
#include "cchartpage.h"
#include "ccontrolitemanalysistype.h"
#include "analysis/canalysisdata.h"
#include "ccephanalyzing.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "buttonpicture.h"
#include "printedscene.h"
#include "layoutcheck.h"
#include "runtool.h"
#include "segmentbox.h"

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
#include <QSet>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

using namespace kalvora;

namespace {

const QString kChartNo = QStringLiteral("K0002");

struct SText
{
    QString text;
    QRectF box;
};

bool overlap(const QRectF& a, const QRectF& b, double tolerance)
{
    return a.adjusted(tolerance, tolerance, -tolerance, -tolerance)
        .intersects(b.adjusted(tolerance, tolerance, -tolerance, -tolerance));
}

// A page of a PDF as pdftotext finds it: its size and its words with their
// boxes, in points.
struct SPdfPage
{
    QSizeF size;
    QList<SText> words;
};

QList<SPdfPage> pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<SPdfPage> pages;
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
                       "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
            continue;
        }
        if (pages.isEmpty())
            continue;
        const QPointF from(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF to(m.captured(5).toDouble(), m.captured(6).toDouble());
        // Compatibility forms: the PDF's "ﬃ" ligature reads "ffi".
        QString word = m.captured(7).normalized(QString::NormalizationForm_KC);
        word.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        pages.last().words.append({word, QRectF(from, to)});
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

// Words closer than `gap` to one another on both axes, or to the page's edge.
QStringList crowded(const SPdfPage& page, double gap)
{
    QStringList found;
    const QRectF inside = QRectF(QPointF(0, 0), page.size).adjusted(gap, gap, -gap, -gap);
    for (int i = 0; i < page.words.size(); ++i) {
        const SText& word = page.words.at(i);
        if (!inside.contains(word.box))
            found << QStringLiteral("\"%1\" at the page's edge").arg(word.text);
        for (int j = i + 1; j < page.words.size(); ++j) {
            if (overlap(word.box, page.words.at(j).box, -gap / 2))
                found << QStringLiteral("\"%1\" touches \"%2\"").arg(word.text, page.words.at(j).text);
        }
    }
    return found;
}

// A page of a PDF as pdftoppm draws it, without smoothing, so that a glyph's
// pixels have the glyph's own colour.
QImage pdfPageRaster(const QString& pdf, int page, int dpi, const QString& folder)
{
    const QString stem = folder + QStringLiteral("/page%1").arg(page);
    bool ok = false;
    ktest::runTool(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-aa"),
                    QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
                    QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
                    stem},
                   &ok, 60000);
    return ok ? QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32) : QImage();
}

// What the drawn page shows of each word (boxes in points, `scale` pixels a
// point): glyphs at less than 4.5:1 against the commonest colour around
// them, a drawing joined to the glyphs that leaves the word's box (a line
// across it), and a drawing of its own within `ring` pixels of the box.
QStringList rasterFindings(const QImage& page, const QList<SText>& words, double scale, int ring)
{
    QStringList found;
    for (const SText& word : words) {
        const QRect box = QRectF(word.box.topLeft() * scale, word.box.bottomRight() * scale).toAlignedRect() & page.rect();
        if (box.isEmpty())
            continue;
        const QRect near = box.adjusted(-ring, -ring, ring, ring) & page.rect();
        const QRgb ground = ktest::commonestColour(page, box.adjusted(-2 * ring, -2 * ring, 2 * ring, 2 * ring) & page.rect());
        // The glyphs' pixels and all drawn pixels joined to them, 8-connected, within reach of the box.
        const QRect reach = near.adjusted(-ring, -ring, ring, ring) & page.rect();
        QVector<char> seen(reach.width() * reach.height(), 0);
        auto mark = [&](const QPoint& p) -> bool {
            char& flag = seen[(p.y() - reach.top()) * reach.width() + p.x() - reach.left()];
            const bool fresh = !flag;
            flag = 1;
            return fresh;
        };
        QList<QPoint> open;
        double contrast = 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                if (pixel == ground)
                    continue;
                contrast = std::max(contrast, ktest::contrastRatio(pixel, ground));
                mark(QPoint(x, y));
                open << QPoint(x, y);
            }
        }
        if (contrast < 4.5)
            found << QStringLiteral("\"%1\" at %2:1 on %3")
                         .arg(word.text)
                         .arg(contrast, 0, 'f', 2)
                         .arg(QColor(ground).name());
        bool crossed = false;
        while (!open.isEmpty() && !crossed) {
            const QPoint p = open.takeLast();
            for (int dy = -1; dy <= 1 && !crossed; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q = p + QPoint(dx, dy);
                    if (!reach.contains(q) || page.pixel(q) == ground || !mark(q))
                        continue;
                    if (!near.contains(q)) {
                        crossed = true;
                        break;
                    }
                    open << q;
                }
            }
        }
        // Drawn pixels near the box that the glyphs do not reach.
        bool touched = false;
        for (int y = near.top(); y <= near.bottom() && !crossed && !touched; ++y) {
            for (int x = near.left(); x <= near.right(); ++x) {
                const QPoint p(x, y);
                if (!box.contains(p) && page.pixel(p) != ground && mark(p)) {
                    touched = true;
                    break;
                }
            }
        }
        if (crossed)
            found << QStringLiteral("\"%1\" is crossed by a drawing").arg(word.text);
        else if (touched)
            found << QStringLiteral("\"%1\" is touched by a drawing").arg(word.text);
    }
    return found;
}

// Pixels of one hue near the top of a rendered analysis image: cyan for the
// patient box's text, yellow for the image's title at the top right.
enum class EHue { Cyan, Yellow };

bool hasHue(QRgb pixel, EHue hue)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return hue == EHue::Cyan ? g - r > 60 && b - r > 60 && qAbs(g - b) < 40
                             : r - b > 60 && g - b > 60 && qAbs(r - g) < 40;
}

// The box of those pixels, empty when there are none.
QRect textPixels(const QImage& picture, EHue hue)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QRect found;
    for (int y = 0; y < image.height() / 5; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (hasHue(line[x], hue))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// The contrast of the text's colour (the commonest of its hue's pixels, so
// neither the edge of an outline nor smoothing) against the commonest colour
// around it.
double textContrast(const QImage& picture, const QRect& text, EHue hue)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb ground = ktest::commonestColour(image, text.adjusted(-4, -4, 4, 4) & image.rect());
    QHash<QRgb, int> counts;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            if (hasHue(image.pixel(x, y), hue))
                ++counts[image.pixel(x, y)];
        }
    }
    QRgb glyph = ground;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            glyph = it.key();
        }
    }
    return ktest::contrastRatio(glyph, ground);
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

// The smallest value text of a printed scene, in the picture's pixels: the
// pixel size of each label line's font as the scene draws it (the print's
// scale included).
double smallestLabelText(QQuickItem* root)
{
    const QStringList values = ktest::overlayValueTexts(root);
    double smallest = 0;
    QList<QQuickItem*> open {root};
    while (!open.isEmpty()) {
        QQuickItem* item = open.takeLast();
        open << item->childItems();
        if (!item->isVisible() || item->objectName() != QLatin1String("labelText")
            || item->property("text").toString().isEmpty())
            continue;
        // A value text's lines, its value first and its name below, read as one.
        const QString text = item->property("text").toString();
        if (std::none_of(values.cbegin(), values.cend(), [&text](const QString& value) {
                return value == text || value.startsWith(text + QLatin1Char(' '));
            }))
            continue;
        const double size = item->property("font").value<QFont>().pixelSize()
                            * item->mapRectToScene(QRectF(0, 0, 1, 1)).height();
        if (size > 0 && (smallest == 0 || size < smallest))
            smallest = size;
    }
    return smallest;
}

// The pictures placed on a PDF's pages (pdfimages -list): page, pixels and
// pixels an inch.
struct SPlacedPicture
{
    int page = 0;
    QSize pixels;
    double ppi = 0;
};

QList<SPlacedPicture> placedPictures(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<SPlacedPicture> found;
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\d+\\s+(\\d+)"),
                                        QRegularExpression::MultilineOption);
    auto it = row.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found.append({m.captured(1).toInt(), QSize(m.captured(2).toInt(), m.captured(3).toInt()), m.captured(4).toDouble()});
    }
    return found;
}

// The rows of a result table whose graph shows fewer than two scale numbers
// on either side of the row's mean, for a graph with room for every number
// (a narrow one shows every second, or the ends and the mean, or leaves a
// number out for a result: the scale check reads it). A table row is a line of the page with at least three
// numbers with decimals, its mean the first of them; the graph's numbers are
// the whole numbers right of the line's last decimal number, within a row's
// height of the line.
QStringList graphRowsWithoutScale(const SPdfPage& page)
{
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    QStringList found;
    QList<const SText*> done;
    for (const SText& word : page.words) {
        if (done.contains(&word))
            continue;
        QList<const SText*> line;
        for (const SText& other : page.words) {
            if (qAbs(other.box.center().y() - word.box.center().y()) < 1.5)
                line << &other;
        }
        done << line;
        std::sort(line.begin(), line.end(), [](const SText* a, const SText* b) { return a->box.left() < b->box.left(); });
        QList<const SText*> numbers;
        for (const SText* part : qAsConst(line)) {
            if (decimal.match(part->text).hasMatch())
                numbers << part;
        }
        if (numbers.size() < 3)
            continue;
        const double mean = numbers.first()->text.toDouble();
        const double right = numbers.last()->box.right();
        const double y = numbers.first()->box.center().y();
        int below = 0, over = 0;
        for (const SText& other : page.words) {
            if (other.box.left() > right && qAbs(other.box.center().y() - y) < 12 && whole.match(other.text).hasMatch())
                (other.text.toDouble() < mean ? below : over) += 1;
        }
        if (below < 2 || over < 2)
            found << QStringLiteral("the graph of the row with mean %1 (%2 numbers below it, %3 over)")
                         .arg(numbers.first()->text)
                         .arg(below)
                         .arg(over);
    }
    return found;
}

// The landmarks of a tag file as the server stores it, by name.
QMap<QString, QPointF> tagLandmarks(const QString& path)
{
    QMap<QString, QPointF> at;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return at;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Landmark"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        at.insert(a.value(QLatin1String("Name")).toString(),
                  QPointF(a.value(QLatin1String("X")).toDouble(), a.value(QLatin1String("Y")).toDouble()));
    }
    return at;
}

// The angle between the rays b to a and c to d, in degrees.
double rayAngle(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    const QPointF u = a - b;
    const QPointF v = d - c;
    const double cosine = (u.x() * v.x() + u.y() * v.y()) / (std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y()));
    return std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / M_PI;
}

// Steiner values of a tracing, by the textbook definitions: SNA and SNB the
// angles at N, ANB their difference, U1-L1 between the incisors' axes,
// SN-GoGn between N-S and Go-Gn.
QMap<QString, double> steinerValues(const QMap<QString, QPointF>& at)
{
    const QStringList needed = {"S", "N", "A-Point", "B-Point", "Go", "Gn", "Maxilla 1 crown", "Maxilla 1 root",
                                "Mandible 1 crown", "Mandible 1 root"};
    for (const QString& name : needed)
        if (!at.contains(name))
            return {};
    const double sna = rayAngle(at["S"], at["N"], at["N"], at["A-Point"]);
    const double snb = rayAngle(at["S"], at["N"], at["N"], at["B-Point"]);
    return {{QStringLiteral("SNA"), sna},
            {QStringLiteral("SNB"), snb},
            {QStringLiteral("ANB"), sna - snb},
            {QStringLiteral("U1-L1"), rayAngle(at["Maxilla 1 crown"], at["Maxilla 1 root"], at["Mandible 1 root"],
                                               at["Mandible 1 crown"])},
            {QStringLiteral("SN-GoGn"), rayAngle(at["N"], at["S"], at["Go"], at["Gn"])}};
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

// Fills the second and third result columns with a visit each, up to `columns`.
bool chooseVisitColumns(CAnalysisChartDialog* dialog, int columns)
{
    const char* const combos[] = {"cmbControlChartData2nd", "cmbControlChartData3rd"};
    for (int i = 0; i + 1 < columns; ++i) {
        auto* combo = dialog->findChild<QComboBox*>(QLatin1String(combos[i]));
        if (!combo || !combo->isEnabled() || combo->count() == 0)
            return false;
        combo->setCurrentIndex(0);
    }
    return true;
}

} // namespace

class TestChartReadable : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    QTemporaryDir m_out;

    // The chart window's title for one of the patient's visits.
    QString visitTitle(const QDate& visit) const
    {
        return m_hub->recordsets()->getRecordset(SRecordsetKey(visit, 1)).toString(CRecordset::eDetailFormat);
    }

    // The words each page of the chart shows.
    QList<QStringList> chartWords(CAnalysisChartManager* manager) const
    {
        QList<QStringList> pages;
        for (int i = 0; i < manager->pageCount(); ++i) {
            QStringList words;
            for (QGraphicsItem* item : manager->page(i)->items(Qt::AscendingOrder)) {
                // In the compatibility forms the PDF's words are read in: "…" as "...".
                if (auto* label = dynamic_cast<CChartItemLabel*>(item); label && label->isVisible())
                    words << label->toPlainText()
                                 .normalized(QString::NormalizationForm_KC)
                                 .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            }
            pages << words;
        }
        return pages;
    }

    // Each word of the chart's pages is a whole word on the PDF's page, no two
    // words of the PDF lie on one another or touch, none touches the page's
    // edge, each reads at 4.5:1 on its ground and no drawing crosses or
    // touches it.
    // The result graphs of a chart with more than one result column are
    // narrow (`narrow`): too narrow for two numbers a side in every row.
    void checkPdf(const QString& pdf, const QList<QStringList>& expected, const QString& what, bool graphs,
                  bool narrow)
    {
        const QList<SPdfPage> pages = pdfPages(pdf);
        QVERIFY2(pages.size() >= expected.size(), qPrintable(what));
        QTemporaryDir folder;
        for (int p = 0; p < expected.size(); ++p) {
            QStringList words;
            for (const SText& word : pages.at(p).words)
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
            const QStringList over = overlapping(pages.at(p).words, 0.25);
            QVERIFY2(over.isEmpty(),
                     qPrintable(QStringLiteral("%1 page %2: %3").arg(what).arg(p + 1).arg(over.join(QStringLiteral(", ")))));
            // Half a point apart at least: a blank of the smallest text is four times that.
            QStringList faults = crowded(pages.at(p), 0.5);
            constexpr int kDpi = 150;
            const QImage raster = pdfPageRaster(pdf, p + 1, kDpi, folder.path());
            QVERIFY2(!raster.isNull(), qPrintable(what));
            faults << rasterFindings(raster, pages.at(p).words, kDpi / 72.0, 2);
            // The result graphs show their scales where no line runs.
            if (graphs && !narrow)
                faults << graphRowsWithoutScale(pages.at(p));
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QStringLiteral("%1 page %2: %3").arg(what).arg(p + 1).arg(faults.join(QStringLiteral(", ")))));
        }
    }

    // Each measurement's row of the chart's PDF shows the value computed
    // from the tracing's landmarks, to the digits it shows; says what differs.
    QStringList valuesFollowTheTracing(const QString& pdf, const QMap<QString, double>& want)
    {
        QStringList faults;
        QSet<QString> seen;
        for (const SPdfPage& page : pdfPages(pdf)) {
            for (const SText& label : page.words) {
                if (!want.contains(label.text))
                    continue;
                QStringList row;
                bool found = false;
                for (const SText& word : page.words) {
                    if (word.box.left() <= label.box.right()
                        || qAbs(word.box.center().y() - label.box.center().y()) > label.box.height() / 2)
                        continue;
                    QString number = word.text;
                    number.remove(QRegularExpression(QStringLiteral("[^0-9.\\-]+$")));
                    bool isNumber = false;
                    const double value = number.toDouble(&isNumber);
                    if (!isNumber)
                        continue;
                    row << word.text;
                    const int decimals = number.contains(QLatin1Char('.')) ? number.section(QLatin1Char('.'), 1).size() : 0;
                    found = found || qAbs(value - want.value(label.text)) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
                }
                seen.insert(label.text);
                if (!found)
                    faults << QStringLiteral("%1 reads %2, the tracing gives %3")
                                  .arg(label.text, row.join(QLatin1Char('|')))
                                  .arg(want.value(label.text), 0, 'f', 3);
            }
        }
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            if (!seen.contains(it.key()))
                faults << it.key() + QStringLiteral(" is not on the chart");
        return faults;
    }

    // Each result graph's scale numbers on the PDF's pages, read against
    // the graph's own scale and results: what is wrong, and how many graphs
    // were read.
    QStringList graphScaleFaults(CAnalysisChartManager* manager, const QList<SPdfPage>& pages, int* graphCount) const
    {
        *graphCount = 0;
        if (pages.size() < manager->pageCount())
            return {QStringLiteral("%1 pages for %2").arg(pages.size()).arg(manager->pageCount())};
        static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
        int graphs = 0;
        QStringList faults;
        for (int p = 0; p < manager->pageCount(); ++p) {
            CChartPage* page = manager->page(p);
            const QRectF sheet = page->pageRect();
            const double scale = pages.at(p).size.width() / sheet.width();
            for (QGraphicsItem* item : page->items()) {
                auto* graph = dynamic_cast<CChartItemGraph*>(item);
                if (!graph)
                    continue;
                ++graphs;
                const QRectF box = graph->getRect();
                const QRectF onPage((box.topLeft() - sheet.topLeft()) * scale, box.size() * scale);
                const int n = graph->rows().size();
                const double h = onPage.height() / n;
                // The widest digit of the graph's numbers (a minus no wider)
                // and a blank, half a digit, in points.
                double digit = 0;
                for (const SText& word : pages.at(p).words) {
                    if (whole.match(word.text).hasMatch() && onPage.contains(word.box.center()))
                        digit = qMax(digit, word.box.width() / word.text.size());
                }
                const double blank = digit / 2;
                // The results' lines on the page by the scale's arithmetic:
                // from the top centre through each row's point to the
                // bottom centre, broken where a value was not computed.
                const double tick = onPage.width() / 8;
                const double centre = onPage.center().x();
                QVector<QLineF> results;
                for (int j = 0; j < 3; ++j) {
                    QPointF last(centre, onPage.top());
                    bool joined = true;
                    bool drawn = false;
                    for (int r = 0; r < n; ++r) {
                        const SMeasurementValueList& row = graph->rows().at(r);
                        if (j >= row.size() || row.at(j).name.isEmpty())
                            continue;
                        const SMeasurementValue& record = row.at(j);
                        if (record.insufficient || record.value == kNoValue) {
                            joined = false;
                            continue;
                        }
                        float step = 0;
                        int k = 1;
                        CChartItemGraph::computeScale(row.value(0), 1, &step, &k);
                        const double x = record.isValid() ? centre + (record.value - record.mean) * tick / k : centre;
                        const QPointF point(qBound(onPage.left(), x, onPage.right()), onPage.top() + (r + 0.5) * h);
                        if (joined)
                            results << QLineF(last, point);
                        last = point;
                        joined = true;
                        drawn = true;
                    }
                    if (drawn)
                        results << QLineF(last, QPointF(centre, onPage.bottom()));
                }
                for (int r = 0; r < n; ++r) {
                    const SMeasurementValue first = graph->rows().at(r).value(0);
                    // The scale's ticks: the mean's multiple of the increment and three each side.
                    float step = 0;
                    int k = 1;
                    CChartItemGraph::computeScale(first, 1, &step, &k);
                    const float rest = std::fmod(first.mean, float(k));
                    const float unit = float(box.width()) / 8;
                    QStringList ticks;
                    QVector<double> at;
                    for (int i = 0; i < 8; ++i) {
                        const float x = 4 * unit - unit * rest / float(k) + float(i - 3) * unit;
                        if (x > 0 && x < float(box.width())) {
                            ticks << QString::number(int(std::trunc(first.mean - rest - 3 * k + i * k)));
                            at << onPage.left() + double(x) * scale;
                        }
                    }
                    const QRectF band(onPage.left(), onPage.top() + r * h, onPage.width(), h);
                    const double axis = band.center().y();
                    QList<SText> numbers;
                    for (const SText& word : pages.at(p).words) {
                        if (whole.match(word.text).hasMatch() && onPage.contains(word.box.center())
                            && band.contains(word.box.center()))
                            numbers << word;
                    }
                    std::sort(numbers.begin(), numbers.end(),
                              [](const SText& a, const SText& b) { return a.box.left() < b.box.left(); });
                    QStringList read;
                    QVector<bool> shown(ticks.size(), false);
                    int next = 0;
                    for (const SText& number : qAsConst(numbers)) {
                        read << number.text;
                        // Its tick, after the one before it.
                        while (next < ticks.size() && ticks.at(next) != number.text)
                            ++next;
                        if (next == ticks.size()) {
                            faults << QStringLiteral("%1 (mean %2) reads %3 for %4")
                                          .arg(first.name)
                                          .arg(first.mean)
                                          .arg(read.join(QLatin1Char(' ')), ticks.join(QLatin1Char(' ')));
                            break;
                        }
                        shown[next] = true;
                        // A fifth of a tick at most, and the 0.3 pt by which the text layer reads off the drawing.
                        const double off = qAbs(number.box.center().x() - at.at(next));
                        if (off > 0.2 * tick + 0.3)
                            faults << QStringLiteral("%1: \"%2\" %3 of a tick off its tick")
                                          .arg(first.name, number.text)
                                          .arg(off / tick, 0, 'f', 2);
                        ++next;
                        // A quarter point for the font's rounding in the file.
                        if (!band.adjusted(-0.25, -0.25, 0.25, 0.25).contains(number.box))
                            faults << QStringLiteral("%1: \"%2\" leaves its row").arg(first.name, number.text);
                        if (qAbs(number.box.center().y() - axis) > 0.5
                            || qAbs(number.box.height() - numbers.first().box.height()) > 0.1)
                            faults << QStringLiteral("%1: \"%2\" off the row's line").arg(first.name, number.text);
                    }
                    // A number is left out only where it has no room: at the
                    // graph's edge, beside the nearest number shown (a graph
                    // too narrow for every number), or where a result runs
                    // through the room it has on its row (its width, a fifth
                    // of a tick and a blank of 3 pt each side). Its width is
                    // its digits' as the page prints them.
                    const auto widthOf = [digit](const QString& text) { return text.size() * digit; };
                    for (int i = 0; i < ticks.size(); ++i) {
                        if (shown.at(i))
                            continue;
                        const double half = widthOf(ticks.at(i)) / 2 + 0.2 * tick;
                        if (at.at(i) - half < onPage.left() || at.at(i) + half > onPage.right())
                            continue;
                        bool crowded = false;
                        for (int j = 0; j < ticks.size(); ++j) {
                            if (shown.at(j)
                                && qAbs(at.at(j) - at.at(i)) - 0.4 * tick
                                       < (widthOf(ticks.at(i)) + widthOf(ticks.at(j))) / 2 + blank)
                                crowded = true;
                        }
                        if (crowded)
                            continue;
                        const QRectF reach(at.at(i) - half - 3, band.top(), 2 * (half + 3), band.height());
                        if (std::none_of(results.cbegin(), results.cend(),
                                         [&reach](const QLineF& line) { return segmentCrossesBox(line, reach); }))
                            faults << QStringLiteral("%1 (mean %2) leaves out \"%3\" where it has room: %4 for %5")
                                          .arg(first.name)
                                          .arg(first.mean)
                                          .arg(ticks.at(i), read.join(QLatin1Char(' ')), ticks.join(QLatin1Char(' ')));
                    }
                }
            }
        }
        *graphCount = graphs;
        return faults;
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
        // Lengths show their unit, as in the program's own defaults.
        m_hub->settings()->getSharingSettingData()->getTools()->setShowMeasurementUnit(true);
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
        QTest::addColumn<QDate>("visit");
        QTest::addColumn<QSize>("window");
        const QDate first(2024, 3, 5);
        const QSize window(1600, 1000);
        for (const char* name : {"Lateral_Basic.xml", "lateral_Wide.xml"}) {
            for (int columns = 1; columns <= 3; ++columns)
                QTest::addRow("%s, %d", name, columns) << 0 << QString::fromLatin1(name) << columns << first << window;
        }
        // The latest visit, its lateral cephalogram on a light ground.
        for (int columns = 1; columns <= 3; ++columns)
            QTest::addRow("Lateral_Basic.xml, %d, 2025-09-16", columns)
                << 0 << QStringLiteral("Lateral_Basic.xml") << columns << QDate(2025, 9, 16) << window;
        // The demo patient has one visit with a frontal cephalogram.
        QTest::newRow("PA_Basic.xml, 1") << 1 << QStringLiteral("PA_Basic.xml") << 1 << first << window;
        // A model chart has one result column.
        QTest::newRow("Model_Basic.xml, 1") << 3 << QStringLiteral("Model_Basic.xml") << 1 << first << window;
        // The printed picture does not depend on the window's size.
        QTest::newRow("Lateral_Basic.xml, 1, 1920x1080")
            << 0 << QStringLiteral("Lateral_Basic.xml") << 1 << first << QSize(1920, 1080);
        QTest::newRow("Lateral_Basic.xml, 1, 1280x800")
            << 0 << QStringLiteral("Lateral_Basic.xml") << 1 << first << QSize(1280, 800);
    }
    void readable()
    {
        QFETCH(int, type);
        QFETCH(QString, chartTemplate);
        QFETCH(int, columns);
        QFETCH(QDate, visit);
        QFETCH(QSize, window);
        const QString title = visitTitle(visit);
        QVERIFY(!title.isEmpty());
        // The analysis picture the chart shows, as captured: its value texts' size.
        double labelPixels = 0;
        double sceneWidth = 0;
        QStringList printedValues;
        const ktest::CPrintedSceneWatch watch([&](QQuickItem* root, float scale) {
            labelPixels = smallestLabelText(root);
            sceneWidth = root->width() * scale;
            printedValues = ktest::overlayValueTexts(root);
        });
        CAnalysisChartDialog dialog(0, QStringLiteral("Steiner"), title, QString(), true, true);
        dialog.prepare();
        dialog.resize(window);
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
        QVERIFY(chooseVisitColumns(&dialog, columns));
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
                const QRectF extent = ktest::chartLabelTextRect(label, &wrapped);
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
        bool graphs = false;
        for (int p = 0; p < manager->pageCount(); ++p) {
            for (QGraphicsItem* item : manager->page(p)->items())
                graphs = graphs || dynamic_cast<CChartItemGraph*>(item);
        }
        checkPdf(printed, expected, QStringLiteral("printed"), graphs, columns > 1);
        int graphsRead = 0;
        QStringList scaleFaults = graphScaleFaults(manager, pdfPages(printed), &graphsRead);
        QVERIFY2(scaleFaults.isEmpty(), qPrintable(QStringLiteral("printed: ") + scaleFaults.join(QStringLiteral("; "))));
        QCOMPARE(graphsRead > 0, graphs);
        // The first visit's cephalogram is traced: its values, computed apart
        // from the program from the landmarks the server holds.
        if (type == 0 && visit == QDate(2024, 3, 5)) {
            const QMap<QString, double> want = steinerValues(tagLandmarks(
                ktest::environment().root() + QStringLiteral("/server/files/OTG/20240305_0001_rs20240305_1.kavrtag")));
            QVERIFY2(!want.isEmpty(), "the first visit's tracing has not the landmarks of the values");
            const QStringList faults = valuesFollowTheTracing(printed, want);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        }
        // The analysis picture on the chart is large enough on paper for its
        // value texts to read: at 6 pt at least.
        if (type == 0) {
            QVERIFY2(labelPixels > 0, "the chart's picture shows no value texts");
            int seen = 0;
            for (const SPlacedPicture& picture : placedPictures(printed)) {
                // The captured picture, not a logo of the footer.
                if (picture.pixels.width() < sceneWidth - 1)
                    continue;
                ++seen;
                const double widthMm = picture.pixels.width() / picture.ppi * 25.4;
                const double points = labelPixels / picture.ppi * 72;
                QVERIFY2(points >= 6, qPrintable(QStringLiteral("page %1: the picture %2 mm wide, its value texts at %3 pt")
                                                     .arg(picture.page)
                                                     .arg(widthMm, 0, 'f', 1)
                                                     .arg(points, 0, 'f', 1)));
            }
            QVERIFY2(seen > 0, "the printed chart shows no analysis picture");
            // Lengths print with their unit, as the analysis tab shows them:
            // "1.28mm Ls-SL", a norm mark after the unit.
            CCephAnalyzing lengths;
            lengths.setModality(QStringLiteral("Cephalo_Lateral"));
            const QRegularExpression withUnit(QStringLiteral("^-?\\d+(\\.\\d+)?mm[+-]? "));
            int measured = 0;
            QStringList bare;
            for (const QString& text : qAsConst(printedValues)) {
                if (!lengths.isLengthMeasurement(text.section(QLatin1Char(' '), 1)))
                    continue;
                ++measured;
                if (!withUnit.match(text).hasMatch())
                    bare << text;
            }
            QVERIFY2(measured > 0, qPrintable(printedValues.join(QStringLiteral(" | "))));
            QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("without mm: ") + bare.join(QStringLiteral(" | "))));
        }

        const QString exported = stem + QStringLiteral("-exported.pdf");
        CAnalysisChartManager::setSaveFileDialog(
            [&](QWidget*, const QString&, const QString&, const QString&) { return exported; });
        dialog.onToolBarEvent(CAnalysisChartToolBar::eExportFile, 0);
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        QVERIFY(QFileInfo(exported).size() > 0);
        checkPdf(exported, expected, QStringLiteral("exported"), graphs, columns > 1);
        scaleFaults = graphScaleFaults(manager, pdfPages(exported), &graphsRead);
        QVERIFY2(scaleFaults.isEmpty(), qPrintable(QStringLiteral("exported: ") + scaleFaults.join(QStringLiteral("; "))));
    }

    // Each result graph's scale in the exported PDF, for the demo patient's
    // values and for every value at its mean (where the band's and the
    // results' lines run through the middle numbers): every number of a row
    // inside the row's band, on the row's one line of print (pdftotext's
    // boxes centred on the row's axis, one height for all), within a fifth of
    // a tick of its tick, the row's numbers left to right its ticks in
    // ascending order, and none left out but where a result runs or the
    // graph's edge leaves no room.
    void scaleNumbersInTheirRows_data()
    {
        QTest::addColumn<QString>("analysis");
        QTest::addColumn<bool>("atMeans");
        QTest::addColumn<int>("columns");
        for (const char* analysis : {"Steiner", "Downs"}) {
            QTest::addRow("%s, %s", analysis, qPrintable(kChartNo)) << QString::fromLatin1(analysis) << false << 1;
            QTest::addRow("%s, at the means", analysis) << QString::fromLatin1(analysis) << true << 1;
            // Three result columns: the narrow graph.
            QTest::addRow("%s, %s, 3", analysis, qPrintable(kChartNo)) << QString::fromLatin1(analysis) << false << 3;
        }
    }
    void scaleNumbersInTheirRows()
    {
        QFETCH(QString, analysis);
        QFETCH(bool, atMeans);
        QFETCH(int, columns);
        CAnalysisChartDialog dialog(0, analysis, visitTitle(QDate(2024, 3, 5)), QString(), true, true);
        dialog.prepare();
        dialog.resize(1600, 1000);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(chooseVisitColumns(&dialog, columns));
        QCOMPARE(dialog.chartDataList().size(), columns);
        CAnalysisChartManager* manager = dialog.chartManager();
        QVERIFY(manager->pageCount() > 0);
        // The same chart with every value at its mean, made apart from the window.
        CAnalysisChartManager means;
        CAnalysisChartView meansView(&means);
        means.setView(&meansView);
        if (atMeans) {
            QList<SMeasurementValueList> lists = manager->valueLists();
            for (SMeasurementValueList& list : lists) {
                for (SMeasurementValue& record : list) {
                    record.value = record.mean;
                    record.insufficient = false;
                }
            }
            means.makeAnalysisChart(2, manager->templateName(), manager->modality(), manager->analysisName(), lists,
                                    manager->resultTitles(), manager->recordsetImageFileName());
            manager = &means;
        }
        const QString pdf = m_out.filePath(QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"))
                                           + QStringLiteral("-scale.pdf"));
        QVERIFY(manager->exportChartToFile(true, false, pdf, QString()));
        const QList<SPdfPage> pages = pdfPages(pdf);
        QVERIFY(pages.size() >= manager->pageCount());
        int graphs = 0;
        const QStringList faults = graphScaleFaults(manager, pages, &graphs);
        QVERIFY(graphs > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The patient line on the analysis image, with the image panel shown at
    // each window size: in the window its box lies inside the view, and on the
    // printed and the exported image page (anonymised or not) its text keeps
    // clear of the picture's edges.
    void patientLineInsideImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("anonymize");
        QTest::addColumn<QDate>("visit");
        QTest::addColumn<QString>("lastName");
        const QDate first(2024, 3, 5);
        const QString kim = QStringLiteral("Kim");
        QTest::newRow("1280x800") << QSize(1280, 800) << false << first << kim;
        QTest::newRow("1600x1000, anonymised") << QSize(1600, 1000) << true << first << kim;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false << first << kim;
        // The latest visit's title is longer.
        QTest::newRow("1280x800, 2025-09-16") << QSize(1280, 800) << false << QDate(2025, 9, 16) << kim;
        QTest::newRow("1024x700, 2025-09-16") << QSize(1024, 700) << false << QDate(2025, 9, 16) << kim;
        // A longer name: "Name: Kimberley-Lastname Min-jun" beside the title.
        const QString longer = QStringLiteral("Kimberley-Lastname");
        QTest::newRow("1280x800, long name") << QSize(1280, 800) << false << first << longer;
        QTest::newRow("1024x700, long name, 2025-09-16") << QSize(1024, 700) << false << QDate(2025, 9, 16) << longer;
        // A name of 64 characters with the first name.
        const QString longest = QStringLiteral("Vandenberghe-Oosterhuis de la Croix-Maximiliana Josefina");
        QTest::newRow("1280x800, 64 characters") << QSize(1280, 800) << false << first << longest;
        QTest::newRow("1920x1080, 64 characters") << QSize(1920, 1080) << false << first << longest;
    }
    void patientLineInsideImage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, anonymize);
        QFETCH(QDate, visit);
        QFETCH(QString, lastName);
        CPatientInfo patient = m_hub->patients()->getPatientInfo();
        const QString nameBefore = patient.getLastName();
        patient.setLastName(lastName);
        m_hub->patients()->setPatientInfo(patient);
        const auto restoreName = qScopeGuard([&] {
            patient.setLastName(nameBefore);
            m_hub->patients()->setPatientInfo(patient);
        });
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

        const QString title = visitTitle(visit);
        QVERIFY(!title.isEmpty());
        CAnalysisChartDialog dialog(0, QStringLiteral("Steiner"), title, QString(), true, true);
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
        // The value texts of the printed picture lie apart as in the window
        // (two pixels of the window, in the print's own pixels).
        QStringList printedValues;
        QStringList printedFindings;
        // The print's scene is drawn scaled up: its label texts, the patient
        // box's among them, are drawn at the print's resolution, not as
        // screen glyphs enlarged (native rendering).
        QStringList enlarged;
        const ktest::CPrintedSceneWatch watch([&](QQuickItem* root, float scale) {
            printedValues << ktest::overlayValueTexts(root);
            printedFindings << ktest::overlayLabelFindings(root, QStringLiteral("printed picture"), 2.0 * scale);
            QList<QQuickItem*> open {root};
            while (!open.isEmpty()) {
                QQuickItem* item = open.takeLast();
                open << item->childItems();
                const QString name = item->objectName();
                if (scale > 1 && item->isVisible() && (name == QLatin1String("labelText") || name == QLatin1String("labelName"))
                    && item->property("renderType").toInt() != 0)
                    enlarged << item->property("text").toString();
            }
        });
        const QString printed = stem + QStringLiteral("-image-printed.pdf");
        printToFile(dialog, printed);
        const QString exported = stem + QStringLiteral("-image-exported.pdf");
        CAnalysisChartManager::setSaveFileDialog(
            [&](QWidget*, const QString&, const QString&, const QString&) { return exported; });
        dialog.onToolBarEvent(CAnalysisChartToolBar::eExportFile, 0);
        CAnalysisChartManager::setSaveFileDialog(nullptr);
        QVERIFY2(!printedValues.isEmpty(), "the printed picture shows no value texts");
        QVERIFY2(printedFindings.isEmpty(), qPrintable(printedFindings.join(QStringLiteral("; "))));
        QVERIFY2(enlarged.isEmpty(), qPrintable(QStringLiteral("screen glyphs enlarged: ") + enlarged.join(QStringLiteral(" | "))));
        for (const QString& pdf : {printed, exported}) {
            QTemporaryDir folder;
            const QImage picture = lastPagePicture(pdf, folder.path());
            QVERIFY2(!picture.isNull(), qPrintable(pdf));
            const QRect text = textPixels(picture, EHue::Cyan);
            QVERIFY2(!text.isEmpty(), qPrintable(pdf));
            // A margin of a few pixels on each side: a cut line runs to the edge.
            const QRect inner = picture.rect().adjusted(3, 3, -3, -3);
            const auto boxText = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            QVERIFY2(inner.contains(text), qPrintable(QStringLiteral("%1: text %2 in %3x%4")
                                                          .arg(QFileInfo(pdf).fileName(), boxText(text))
                                                          .arg(picture.width())
                                                          .arg(picture.height())));
            // No empty title tab at the top left corner (the view's tab, 120 x 20
            // pixels at the print's scale of 4, in its dark grey), inside the
            // view's frame of that grey.
            const QRect corner = QRect(16, 16, 120 * 4 - 32, 20 * 4 - 32) & picture.rect();
            int dark = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y) {
                for (int x = corner.left(); x <= corner.right(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    dark += qAbs(qRed(pixel) - 0x33) <= 8 && qAbs(qGreen(pixel) - 0x33) <= 8 && qAbs(qBlue(pixel) - 0x33) <= 8;
                }
            }
            QVERIFY2(dark * 10 < corner.width() * corner.height(),
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels of a title tab at the top left corner")
                                    .arg(QFileInfo(pdf).fileName())
                                    .arg(dark)
                                    .arg(corner.width() * corner.height())));
            // The image's title at the top right: whole, apart from the patient box, and both readable.
            const QRect title = textPixels(picture, EHue::Yellow);
            QVERIFY2(!title.isEmpty(), qPrintable(pdf));
            // Two lines at most (14-pixel text at the print's scale of 4): no word a line.
            QVERIFY2(title.height() <= 2 * 14 * 4 * 1.5,
                     qPrintable(QStringLiteral("%1: the title %2 pixels high").arg(QFileInfo(pdf).fileName()).arg(title.height())));
            QVERIFY2(inner.contains(title) && !title.intersects(text),
                     qPrintable(QStringLiteral("%1: title %2, patient text %3 in %4x%5")
                                    .arg(QFileInfo(pdf).fileName(), boxText(title), boxText(text))
                                    .arg(picture.width())
                                    .arg(picture.height())));
            for (const auto& [box, hue] : {std::pair(text, EHue::Cyan), std::pair(title, EHue::Yellow)}) {
                const double contrast = textContrast(picture, box, hue);
                QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2 text at %3:1")
                                                         .arg(QFileInfo(pdf).fileName(),
                                                              hue == EHue::Cyan ? QStringLiteral("patient")
                                                                                : QStringLiteral("title"))
                                                         .arg(contrast, 0, 'f', 2)));
            }
        }
        // After the output the window shows the patient line as before, inside the view.
        QTRY_VERIFY(!patientBox().isEmpty());
        QVERIFY(shown.contains(patientBox()));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestChartReadable, QApplication)
#include "test_chartreadable.moc"
