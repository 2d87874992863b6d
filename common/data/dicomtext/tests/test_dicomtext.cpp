// DICOM attribute texts of the image dialogs: decimals, tube current, dose,
// date and time, DICOM recognised by content, anonymised copies checked with
// dcmdump and dciodvfy.
#include "ctestenvironment.h"
#include "dicomtext.h"
#include "dicomtextfixtures.h"
#include "kpdicomfile.h"

#include <QtTest>

using namespace kalvora;
using dicomtexttest::dumpValue;
using dicomtexttest::makeDicom;

namespace {

QString folder()
{
    return ktest::environment().root();
}

// Builds a small DICOM file with the given attributes and returns its tube current text. Setup
// failures come back as bracketed texts that match no expected value, so they show up in the
// comparison.
QString tubeCurrentOf(const QStringList& attributes)
{
    // Gives each call a new file name, so one row's file is not reused by the next.
    static int serial = 0;
    const QString path = folder() + QStringLiteral("/ma%1.dcm").arg(++serial);
    if (!makeDicom(path, 8, 8, attributes))
        return QStringLiteral("<no fixture>");
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(path).constData()) != 0)
        return QStringLiteral("<not loaded>");
    return tubeCurrentText(file);
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row. The
// conversions are tested on plain values, the file functions on real files that DCMTK's tools
// build in the temporary root.
class TestDicomText : public QObject
{
    Q_OBJECT

private slots:
    void decimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << 0.1 << 3 << "0.100";
        QTest::newRow("rounding") << 2.675 << 2 << "2.67"; // as printf: 2.675 is 2.67499...
        // 1.5 is exactly halfway, and 2 is both the upper and the even neighbour, so this row does
        // not settle which tie rule applies.
        QTest::newRow("none") << 1.5 << 0 << "2";
        // More than 8 decimals are cut back to 8 rather than refused.
        QTest::newRow("capped at eight") << 1.0 / 3.0 << 12 << "0.33333333";
        QTest::newRow("negative") << -0.0151 << 3 << "-0.015";
    }
    void decimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(formatDecimal(value, decimals), expected);
    }

    void tubeCurrent_data()
    {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("milliamperes") << QStringList{"(0018,1151)=10"} << "10.00";
        // 2500 divided by 1000 gives 2.50; had the milliampere attribute been preferred, the text
        // would be "10.00".
        QTest::newRow("microamperes first") << QStringList{"(0018,8151)=2500", "(0018,1151)=10"} << "2.50";
        QTest::newRow("neither") << QStringList{} << "";
        // Zero skips the two-decimal formatting, hence "0" and not "0.00".
        QTest::newRow("stored as 0") << QStringList{"(0018,1151)=0"} << "0";
    }
    void tubeCurrent()
    {
        QFETCH(QStringList, attributes);
        QFETCH(QString, expected);
        QCOMPARE(tubeCurrentOf(attributes), expected);
    }

    void dose_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("expected");
        // The same 1.5 in all five units, so a swapped table row or a wrong factor changes the
        // expected text.
        QTest::newRow("dGycm2") << 1.5 << 0 << "1.500 dGycm^2";
        QTest::newRow("mGycm2") << 1.5 << 1 << "150.000 mGycm^2";
        QTest::newRow("Gycm2") << 1.5 << 2 << "0.150 Gycm^2";
        QTest::newRow("uGym2") << 1.5 << 3 << "15.000 uGym^2";
        QTest::newRow("mGym2") << 1.5 << 4 << "0.015 mGym^2";
        // Zero means "no dose" and gives no text at all, not "0.000 mGycm^2".
        QTest::newRow("zero") << 0.0 << 1 << "";
    }
    void dose()
    {
        QFETCH(double, value);
        QFETCH(int, unit);
        QFETCH(QString, expected);
        QCOMPARE(doseAreaProductText(value, unit), expected);
    }

    void tagTextFailuresAreEmpty()
    {
        const QString path = folder() + QStringLiteral("/texts.dcm");
        // The name has a letter outside ASCII, and ISO_IR 192 declares UTF-8, the encoding
        // getDicomTagText decodes.
        QVERIFY(makeDicom(path, 8, 8, {"(0010,0010)=Müller^Anna", "(0008,0005)=ISO_IR 192"}));
        KpDICOMFile file;
        QCOMPARE(file.loadFile(QFile::encodeName(path).constData()), 0);
        QCOMPARE(getDicomTagText(file, dicomTag(0x0010, 0x0010)), QStringLiteral("Müller^Anna"));
        // QCOMPARE treats a null and an empty QString as equal, so these checks do not tell the
        // two apart.
        QCOMPARE(getDicomTagText(file, dicomTag(0x0010, 0x4000)), QString()); // absent
        QCOMPARE(getDicomTagText(file, dicomTag(0x0010, 0x0040)), QString()); // empty
        // Without a loaded file the read fails, and that too has to arrive as an empty text.
        KpDICOMFile unloaded;
        QCOMPARE(getDicomTagText(unloaded, dicomTag(0x0010, 0x0010)), QString());
    }

    void dateAndTime_data()
    {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QDateTime>("expected");
        // Creation and study pairs are both valid here, so the result shows the preference; the
        // fraction ".5" has to become 500 ms.
        QTest::newRow("instance creation first")
            << QStringList{"(0008,0012)=20240301", "(0008,0013)=101112.5", "(0008,0020)=20200101", "(0008,0030)=080000"}
            << QDateTime(QDate(2024, 3, 1), QTime(10, 11, 12, 500));
        // Month 13 spoils the acquisition pair although its time is valid, so the series pair is
        // taken; its "0930" also covers a time without seconds.
        QTest::newRow("invalid pair skipped")
            << QStringList{"(0008,0022)=20241301", "(0008,0032)=101112", "(0008,0021)=20230405", "(0008,0031)=0930"}
            << QDateTime(QDate(2023, 4, 5), QTime(9, 30));
        QTest::newRow("study last")
            << QStringList{"(0008,0020)=20200101", "(0008,0030)=080000"} << QDateTime(QDate(2020, 1, 1), QTime(8, 0));
    }
    void dateAndTime()
    {
        QFETCH(QStringList, attributes);
        QFETCH(QDateTime, expected);
        // The replace() binds to the file name before the + is applied, so blanks in the row name
        // change while the folder's path stays as it is.
        const QString path = folder() + QStringLiteral("/date_%1.dcm").arg(QTest::currentDataTag()).replace(' ', '_');
        // img2dcm writes today's dates; clear them so only the row's pairs count.
        QStringList cleared = {"(0008,0012)=", "(0008,0013)=", "(0008,0020)=", "(0008,0030)="};
        // The clearing entries come first so that a row's own value for the same tag, applied
        // later, wins.
        QVERIFY(makeDicom(path, 8, 8, cleared + attributes));
        // If no pair were found, the current time would come back and differ from the fixed dates,
        // so the fallback cannot hide a failure.
        QCOMPARE(readDicomDateTime(path), expected);
    }
    void dateAndTimeFallBackToNow()
    {
        // Taken before the calls, so a fallback to the current time cannot be earlier; the empty
        // path returns before any load, the other one fails to load.
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(readDicomDateTime(QString()) >= before);
        QVERIFY(readDicomDateTime(folder() + QStringLiteral("/none.dcm")) >= before);
    }

    void dicomByContent()
    {
        const QString dicom = folder() + QStringLiteral("/content.dcm");
        QVERIFY(makeDicom(dicom, 8, 8, {}));
        // Names and contents are crossed, a DICOM file called .png and a PNG called .dcm, so a
        // check by extension would fail both ways.
        const QString disguised = folder() + QStringLiteral("/content.png");
        QVERIFY(QFile::copy(dicom, disguised));
        const QString png = folder() + QStringLiteral("/picture.dcm");
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(png, "PNG"));
        const QString text = folder() + QStringLiteral("/notes.txt");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Chart No : C1");
        // Closing flushes the text, since isDicomFileContent opens the file again by its path.
        // With 13 bytes it is too short for the signature test and has to be refused by the later
        // steps.
        file.close();
        QVERIFY(isDicomFileContent(dicom));
        QVERIFY(isDicomFileContent(disguised));
        QVERIFY(!isDicomFileContent(png));
        QVERIFY(!isDicomFileContent(text));
        QVERIFY(!isDicomFileContent(folder() + QStringLiteral("/missing.dcm")));
    }

    // Text attributes take the mask, cut to their length; birth date, sex and
    // age become empty, as no date, code or age can hold it. dciodvfy finds no
    // error in the result that the source did not have. "study" is the shared
    // fixture dump with a person name of three component groups and comments.
    void anonymizedAttributes_data()
    {
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comments");
        // 70 characters with a backslash at index 3: dropping it leaves 69, and the cut to 64
        // leaves just the x's the row expects.
        const QString longMask = QString(70, QLatin1Char('x')).replace(3, 1, QLatin1Char('\\'));
        // A null sex makes an empty attribute, which must stay empty; "<absent>" for the comments
        // shows that masking inserts nothing.
        QTest::newRow("uncompressed") << false << QString() << "****" << "****" << "<absent>";
        QTest::newRow("jpeg") << true << "M" << "****" << "****" << "<absent>";
        QTest::newRow("long mask") << false << "F" << longMask << QString(64, QLatin1Char('x')) << "<absent>";
        // This row's file comes from the dump, so its sex column is not used; it is the row in
        // which the comments attribute is masked.
        QTest::newRow("study") << false << QString() << "****" << "****" << "****";
    }
    void anonymizedAttributes()
    {
        QFETCH(bool, jpeg);
        QFETCH(QString, sex);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, comments);
        const QString path = folder() + QStringLiteral("/anon_%1.dcm").arg(QTest::currentDataTag()).replace(' ', '_');
        if (QTest::currentDataTag() == QLatin1String("study"))
            QVERIFY(!dicomtexttest::runTool(QStringLiteral("dump2dcm"),
                                            {QStringLiteral("-q"), QStringLiteral("+te"),
                                             ktest::CTestEnvironment::testDataDir() + QStringLiteral("/dicom/study.dump"), path})
                         .isNull());
        else
            QVERIFY(makeDicom(path, 16, 16, {"(0010,0010)=DOE^JOHN", "(0010,0020)=C123", "(0010,0030)=19800102",
                                             "(0010,0040)=" + sex, "(0010,1010)=034Y"},
                              jpeg));
        // Syntax and verifier errors have to be read now, because anonymizeDicomFile overwrites
        // this very file.
        const QString syntax = dicomtexttest::transferSyntax(path);
        const QStringList sourceErrors = dicomtexttest::verifierErrors(path);
        QString error;
        QVERIFY(anonymizeDicomFile(path, mask, &error));
        QStringList added;
        // Errors the source already had are left out, so the check is about what the masking
        // itself brought in.
        for (const QString& line : dicomtexttest::verifierErrors(path))
            if (!sourceErrors.contains(line))
                added << line;
        QVERIFY2(added.isEmpty(), qPrintable(added.join(QLatin1Char('\n'))));
        // One expected text serves both tags, as person names and the patient ID share the
        // 64-character limit.
        for (const char* tag : {"(0010,0010)", "(0010,0020)"})
            QCOMPARE(dumpValue(path, QLatin1String(tag)), text);
        for (const char* tag : {"(0010,0030)", "(0010,0040)", "(0010,1010)"})
            QCOMPARE(dumpValue(path, QLatin1String(tag)), QStringLiteral("<empty>"));
        QCOMPARE(dumpValue(path, "(0010,4000)"), comments);
        QCOMPARE(dicomtexttest::transferSyntax(path), syntax);
        // Checks the fixture as well: if the jpeg row's file were not compressed, the comparison
        // above would pass without testing a compressed file.
        QVERIFY(jpeg ? syntax.startsWith(QLatin1String("1.2.840.10008.1.2.4.")) : syntax == QLatin1String("1.2.840.10008.1.2.1"));
    }
    void anonymizingFailsClosed()
    {
        const QString broken = folder() + QStringLiteral("/broken.dcm");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The signature is in place but the bytes after it form no readable data set, so the
        // failure comes from loading and not from a missing signature.
        file.write(QByteArray(128, '\0') + "DICM" + QByteArray(7, '\x7f'));
        file.close();
        const QByteArray before = [&] { QFile f(broken); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QString error;
        QVERIFY(!anonymizeDicomFile(broken, QStringLiteral("****"), &error));
        QVERIFY(!error.isEmpty());
        QFile after(broken);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // A byte-for-byte comparison, as a failed run must leave the file on disk exactly as it
        // was.
        QCOMPARE(after.readAll(), before);
    }
};

// The class is defined in this .cpp, so its moc output is included below it; without that,
// Q_OBJECT's members would have no definition.
KALVORA_TEST_GUILESS_MAIN(TestDicomText)
#include "test_dicomtext.moc"
