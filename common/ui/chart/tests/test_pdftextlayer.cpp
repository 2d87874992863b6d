// Names written into a PDF by Qt's writer, mended, and read back by pdftotext.

#include "pdftextlayer.h"
#include "ctestenvironment.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPdfTextLayer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writePdf(const QString& family, const QStringList& lines)
    {
        const QString path = m_dir.filePath(family + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QPainter painter(&printer);
        QFont font(family);
        font.setPointSize(12);
        painter.setFont(font);
        int y = 200;
        for (const QString& line : lines) {
            painter.drawText(200, y, line);
            y += 300;
        }
        painter.end();
        return path;
    }

    static QStringList readBack(const QString& pdf)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!process.waitForFinished(60000))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QString text = line.trimmed();
            if (!text.isEmpty() && text != QStringLiteral("\f"))
                lines << text;
        }
        return lines;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Common family and given names; several of their ideographs share a glyph
    // with a Kangxi radical (山, 田, 木, 大, 長, 青, 斉, 亀, 黄, 竜, 龍, 鬼, 風, 金, 高, 馬).
    void namesReadAsWritten_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("Noto Sans CJK JP") << QStringLiteral("Noto Sans CJK JP");
        QTest::newRow("Noto Serif CJK JP") << QStringLiteral("Noto Serif CJK JP");
    }
    void namesReadAsWritten()
    {
        QFETCH(QString, family);
        const QStringList names = {
            QStringLiteral("山田 太郎"),   QStringLiteral("長谷川 竜也"), QStringLiteral("青木 一"),
            QStringLiteral("斉藤 亀井"),   QStringLiteral("黄瀬 龍"),     QStringLiteral("高橋 金子"),
            QStringLiteral("鬼頭 風間"),   QStringLiteral("馬場 大竹"),   QStringLiteral("小林 里美"),
            QStringLiteral("黒田 麦"),    QStringLiteral("足立 見城"), QStringLiteral("Kim Min-jun"),
        };
        const QString pdf = writePdf(family, names);
        QVERIFY(kalvora::mendPdfTextLayer(pdf));
        QCOMPARE(readBack(pdf), names);
    }

    // A file without CJK text is left as it was, byte for byte.
    void latinFileUnchanged()
    {
        const QString pdf = writePdf(QStringLiteral("DejaVu Sans"), {QStringLiteral("SNA 82.02")});
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QVERIFY(kalvora::mendPdfTextLayer(pdf));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void unreadableFileFails() { QVERIFY(!kalvora::mendPdfTextLayer(m_dir.filePath(QStringLiteral("none.pdf")))); }
};

KALVORA_TEST_MAIN(TestPdfTextLayer)
#include "test_pdftextlayer.moc"
