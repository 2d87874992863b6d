// The zip helper against archives made by the zip program and Python's
// zipfile, and its own archives read back by unzip and zipfile.
#include "ctestenvironment.h"
#include "cziphelper.h"
#include "logcapture.h"
#include "peakresident.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <utime.h>

using kalvora::CZipHelper;
using kalvora::SZipBound;
using kalvora::SZipEntryInfo;

namespace {

// A bound none of the small fixtures comes near, where the bound is not the point.
constexpr SZipBound kAny {quint64(1) << 30, quint64(1) << 30, 100000};

// The helper takes paths as bytes. The returned array lives until the end of the full expression,
// so local(x).constData() may be passed straight to a call but must not be kept in a pointer.
QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// Makes the parent folders too. The file is closed on return, so a date has to be set after this
// call, or the write would replace it.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// An unreadable file gives "<missing>" and not an empty array, so it can't be mistaken for a file
// that is there but empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sets whole seconds. A zip's DOS date counts in steps of two seconds, so the tests that expect
// the same time back use even seconds.
void setModified(const QString& path, const QDateTime& when)
{
    struct utimbuf times {};
    times.actime = static_cast<time_t>(when.toSecsSinceEpoch());
    times.modtime = times.actime;
    ::utime(local(path).constData(), &times);
}

// Runs a program in the test's environment; its standard output, or a null
// array when it fails.
QByteArray run(const QString& program, const QStringList& arguments, const QString& folder = QString())
{
    QProcess p;
    p.setProcessEnvironment(ktest::environment().processEnvironment());
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, arguments);
    // A program that can't start, runs longer than 30 seconds, crashes or returns a non-zero code
    // counts as failed.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    const QByteArray out = p.readAllStandardOutput();
    // Reading no output may give a null array, which here means failure. A quiet program that
    // succeeded therefore returns an empty array that is not null.
    return out.isNull() ? QByteArray("") : out;
}

// Python's zipfile reads an archive: "name|compress_type|data-or-ERROR|date" lines,
// new lines in the data written as \n.
QStringList pythonRead(const QString& zip, const QString& password = QString())
{
    // Latin-1 gives each byte one character, so binary data decodes without an error. New lines
    // are escaped to keep an entry on one line, a failed read (a wrong password, for example)
    // becomes ERROR, and the date is cut to the minute.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "pwd = sys.argv[2].encode() if len(sys.argv) > 2 else None\n"
        "for i in z.infolist():\n"
        "    try:\n"
        "        d = z.read(i, pwd=pwd).decode('latin-1').replace('\\n', '\\\\n')\n"
        "    except Exception as e:\n"
        "        d = 'ERROR'\n"
        "    print('%s|%d|%s|%04d-%02d-%02d %02d:%02d' % ((i.filename, i.compress_type, d) + i.date_time[:5]))\n");
    QStringList args {QStringLiteral("-c"), script, zip};
    if (!password.isEmpty())
        args << password;
    // When python fails, run gives a null array and this an empty list, so callers check the size
    // before they index into it.
    return QString::fromLatin1(run(QStringLiteral("python3"), args)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Writes a zip of entries named by these bytes (testdata/uifx/rawnames.py).
bool rawZip(const QString& zip, const QByteArrayList& names)
{
    // The names travel as hex, because they may hold bytes that are no valid text and would not
    // survive as program arguments.
    QStringList arguments {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/rawnames.py"), zip,
                           QStringLiteral("w")};
    for (const QByteArray& name : names)
        arguments << QString::fromLatin1(name.toHex());
    return !run(QStringLiteral("python3"), arguments).isNull();
}

// Uses lstat, so a link counts as present even when its target is gone, and takes bytes, so a name
// that is no text can be looked up.
bool linkExists(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// Everything a folder holds, hidden files too.
QStringList everything(const QString& folder)
{
    // Hidden and system entries are included so that a leftover temporary file or a broken link
    // shows up in the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Progress callback that notes each call and stops the packing with a non-zero result once one
// file is done. The context must point to a QList<int>.
int cancelAfterFirst(int done, int, void* context)
{
    static_cast<QList<int>*>(context)->append(done);
    return done >= 1 ? 1 : 0;
}

// Packs both numbers into one, so a single list shows the order and the total: file 1 of 3 gives
// 103. This is unambiguous for totals below 100.
int countCalls(int done, int total, void* context)
{
    static_cast<QList<int>*>(context)->append(done * 100 + total);
    return 0;
}

} // namespace

// Runs the zip helper in both directions: archives made by the scripts and the zip program are
// listed, checked and extracted by it, and archives it packs are read back by unzip and Python's
// zipfile. initTestCase makes the shared archives and the folder to pack, and the cases find them
// through path() and m_packed. Each case writes into its own folder below the test root, so
// leftovers of one don't disturb another. Return codes are compared as numbers or as the helper's
// enum values, and after a refusal the tests also look at what is left on disk.
class TestZip : public QObject
{
    Q_OBJECT

    QString m_root;     // archives
    // Set in initTestCase, which QtTest runs before the data functions, so packFolder_data can
    // already put it into its rows.
    QString m_packed;   // a folder to pack

    QString path(const QString& name) const { return m_root + QLatin1Char('/') + name; }

    // Gives null when the helper refuses the archive. Callers check the handle before using it and
    // close it with unzClose.
    unzFile open(const QString& name)
    {
        unzFile handle = nullptr;
        if (CZipHelper::openZip(local(path(name)).constData(), &handle) != 0)
            return nullptr;
        return handle;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so without these programs no case runs
        // against archives that were not made.
        for (const char* program : {"zip", "unzip", "python3"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP("zip, unzip and python3 are needed");
        }
        // Set before the first use of path(), which builds on it.
        m_root = ktest::environment().root() + QStringLiteral("/zips");
        QVERIFY(!run(QStringLiteral("python3"),
                     {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/makezips.py"), m_root})
                     .isNull());
        const QString bombs = ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/bombzip.py");
        // Each list holds the arguments of one script run: the archive first, then names with
        // their sizes in bytes, or a switch. 10737418240 is 10 times 2^30, more than a 32-bit size
        // field can hold.
        const QList<QStringList> made {
            {path(QStringLiteral("bomb-four.zip")), QStringLiteral("a.jpg=1943000000"), QStringLiteral("b.jpg=1943000000"),
             QStringLiteral("c.jpg=1943000000"), QStringLiteral("d.jpg=1943000000")},
            {path(QStringLiteral("bomb-zip64.zip")), QStringLiteral("patientExport.xml=100"), QStringLiteral("big.dcm=10737418240")},
            {path(QStringLiteral("bomb-many.zip")), QStringLiteral("--many"), QStringLiteral("30000")},
            {path(QStringLiteral("small-zip64.zip")), QStringLiteral("--zip64"), QStringLiteral("zeros.bin=70000"),
             QStringLiteral("empty.txt=0")},
        };
        for (const QStringList& arguments : made)
            QVERIFY(!run(QStringLiteral("python3"), QStringList {bombs} + arguments).isNull());

        // An archive of the zip program, plain and with a password.
        const QString source = ktest::environment().root() + QStringLiteral("/zipsource");
        QVERIFY(writeFile(source + QStringLiteral("/a.txt"), "alpha\n"));
        QVERIFY(writeFile(source + QStringLiteral("/Images/a.dcm"), QByteArray(50000, 'x') + "end"));
        // A leap day, late in the evening and with even seconds, so a mistake in the date's bit
        // fields or a shift by a time zone would show.
        setModified(source + QStringLiteral("/a.txt"), QDateTime(QDate(2020, 2, 29), QTime(23, 58, 10)));
        // With -X the zip program leaves out its extra time fields, so the date read back comes
        // from the entry's DOS field.
        QVERIFY(!run(QStringLiteral("zip"), {QStringLiteral("-qrX"), path(QStringLiteral("tool.zip")),
                                             QStringLiteral("a.txt"), QStringLiteral("Images")}, source).isNull());
        QVERIFY(!run(QStringLiteral("zip"), {QStringLiteral("-qrX"), QStringLiteral("-P"), QStringLiteral("s3cret"),
                                             path(QStringLiteral("secret.zip")), QStringLiteral("a.txt"),
                                             QStringLiteral("Images")}, source).isNull());

        // A folder to pack: files, a hidden file and a sub-folder.
        m_packed = ktest::environment().root() + QStringLiteral("/packme");
        // Names, contents and places are chosen for packFolder: three visible files at the top
        // that sort as A, b, c, and a hidden file and a sub-folder that must not be packed.
        QVERIFY(writeFile(m_packed + QStringLiteral("/b.txt"), "bravo\n"));
        QVERIFY(writeFile(m_packed + QStringLiteral("/A.txt"), QByteArray("alpha ").repeated(2000)));
        QVERIFY(writeFile(m_packed + QStringLiteral("/c.bin"), QByteArray("\x00\x01\x02\xff", 4).repeated(9000)));
        QVERIFY(writeFile(m_packed + QStringLiteral("/.hidden"), "hidden\n"));
        QVERIFY(writeFile(m_packed + QStringLiteral("/sub/inner.txt"), "inner\n"));
        setModified(m_packed + QStringLiteral("/b.txt"), QDateTime(QDate(2021, 6, 15), QTime(10, 20, 30)));
    }

    void openAndList()
    {
        unzFile handle = nullptr;
        // A null path and a null place for the handle are both refused with 2, before any file is
        // opened.
        QCOMPARE(CZipHelper::openZip(nullptr, &handle), 2);
        QCOMPARE(CZipHelper::openZip("x.zip", nullptr), 2);
        QVERIFY(writeFile(path(QStringLiteral("notazip.zip")), "plain text, no archive"));
        // Any non-null value will do here: it is never used as an archive and only shows that a
        // failed openZip sets the handle back to null.
        handle = reinterpret_cast<unzFile>(this);
        QCOMPARE(CZipHelper::openZip(local(path(QStringLiteral("notazip.zip"))).constData(), &handle), 102);
        QVERIFY(!handle);
        QCOMPARE(CZipHelper::openZip(local(path(QStringLiteral("absent.zip"))).constData(), &handle), 102);

        std::vector<SZipEntryInfo> entries;
        QCOMPARE(CZipHelper::listEntries(nullptr, &entries), 2);

        handle = open(QStringLiteral("empty.zip"));
        QVERIFY(handle);
        // An archive without entries is a result of its own, 104, and not a success with an empty
        // list.
        QCOMPARE(CZipHelper::listEntries(handle, &entries), 104);
        QVERIFY(entries.empty());
        unzClose(handle);

        handle = open(QStringLiteral("python.zip"));
        QVERIFY(handle);
        // Put in beforehand to show that listEntries appends: this entry stays first and the four
        // of the archive follow, five in all.
        entries.push_back({"kept", 1, 2, 3});
        QCOMPARE(CZipHelper::listEntries(handle, &entries), 0);
        unzClose(handle);
        QCOMPARE(int(entries.size()), 5);
        QCOMPARE(entries[0].name, std::string("kept"));
        QCOMPARE(entries[1].name, std::string("a.txt"));
        // "alpha\n" is six bytes, and equal sizes mean the entry takes no less room in the archive
        // than its data.
        QCOMPARE(entries[1].uncompressedSize, 6u);
        QCOMPARE(entries[1].compressedSize, 6u);
        // The check sum is worked out anew with zlib, starting from 0, so the listed value is
        // compared with an independent one.
        QCOMPARE(entries[1].crc32, quint32(crc32(0, reinterpret_cast<const Bytef*>("alpha\n"), 6)));
        QCOMPARE(entries[2].name, std::string("Images/a.dcm"));
        // 51200 is the 256 byte values repeated 200 times, the content the extraction test below
        // compares in full.
        QCOMPARE(entries[2].uncompressedSize, 51200u);
        QVERIFY(entries[2].compressedSize < 51200u);
        QCOMPARE(entries[3].name, std::string("folder/"));
        // Long names are listed whole.
        QCOMPARE(entries[4].name, std::string(300, 'n') + ".txt");
    }

    void extractCreatesFoldersAndKeepsDates()
    {
        unzFile handle = open(QStringLiteral("python.zip"));
        QVERIFY(handle);
        const QString target = ktest::environment().root() + QStringLiteral("/out1/x/y/Images/a.dcm");
        // None of the folders below the test root exists yet, so the extraction has to make the
        // whole path to the file.
        QCOMPARE(CZipHelper::extractFile(handle, "Images/a.dcm", local(target).constData(), nullptr, kAny), 0);
        QByteArray bytes;
        // Every byte value occurs once per block, so a change of line ends or a stop at a zero
        // byte would be noticed.
        for (int i = 0; i < 256; ++i)
            bytes.append(static_cast<char>(i));
        QCOMPARE(readFile(target), bytes.repeated(200));
        // DOS dates carry no time zone. The stored time is taken as local time, which is also what
        // lastModified returns.
        QCOMPARE(QFileInfo(target).lastModified(), QDateTime(QDate(2019, 1, 2), QTime(3, 4, 6)));

        // Names compare without regard to case; an existing file is replaced.
        const QString text = ktest::environment().root() + QStringLiteral("/out1/a.txt");
        // Longer than the six new bytes, so writing over it without cutting the file would leave a
        // tail behind.
        QVERIFY(writeFile(text, "old content that is longer"));
        QCOMPARE(CZipHelper::extractFile(handle, "A.TXT", local(text).constData(), nullptr, kAny), 0);
        QCOMPARE(readFile(text), QByteArray("alpha\n"));
        QCOMPARE(QFileInfo(text).lastModified(), QDateTime(QDate(2021, 6, 15), QTime(10, 20, 30)));

        // A name the archive doesn't hold gives 107, apart from the 2 for null arguments below.
        QCOMPARE(CZipHelper::extractFile(handle, "missing.txt", local(text).constData(), nullptr, kAny), 107);
        QCOMPARE(CZipHelper::extractFile(handle, nullptr, local(text).constData(), nullptr, kAny), 2);
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", nullptr, nullptr, kAny), 2);
        QCOMPARE(CZipHelper::extractFile(nullptr, "a.txt", local(text).constData(), nullptr, kAny), 2);

        // A folder entry makes the folder.
        const QString folder = ktest::environment().root() + QStringLiteral("/out1/folder/");
        // The slash at the end marks a folder entry, so a folder is made at the target and no
        // file.
        QCOMPARE(CZipHelper::extractFile(handle, "folder/", local(folder).constData(), nullptr, kAny), 0);
        QVERIFY(QFileInfo(folder).isDir());
        unzClose(handle);

        // Archives of the zip program.
        handle = open(QStringLiteral("tool.zip"));
        QVERIFY(handle);
        const QString dcm = ktest::environment().root() + QStringLiteral("/out2/Images/a.dcm");
        QCOMPARE(CZipHelper::extractFile(handle, "Images/a.dcm", local(dcm).constData(), nullptr, kAny), 0);
        QCOMPARE(readFile(dcm), QByteArray(50000, 'x') + "end");
        const QString a = ktest::environment().root() + QStringLiteral("/out2/a.txt");
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", local(a).constData(), nullptr, kAny), 0);
        QCOMPARE(QFileInfo(a).lastModified(), QDateTime(QDate(2020, 2, 29), QTime(23, 58, 10)));
        unzClose(handle);
    }

    void passwords()
    {
        unzFile handle = open(QStringLiteral("secret.zip"));
        QVERIFY(handle);
        const QString target = ktest::environment().root() + QStringLiteral("/out3/Images/a.dcm");
        // A wrong password and a missing one give the same result, 105, and neither leaves a file
        // at the target.
        QCOMPARE(CZipHelper::extractFile(handle, "Images/a.dcm", local(target).constData(), "wrong", kAny), 105);
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(CZipHelper::extractFile(handle, "Images/a.dcm", local(target).constData(), nullptr, kAny), 105);
        QVERIFY(!QFileInfo::exists(target));

        // A wrong password leaves an existing file as it was.
        const QString text = ktest::environment().root() + QStringLiteral("/out3/a.txt");
        QVERIFY(writeFile(text, "keep me"));
        // Another word, not just another case. The old content must survive, so the target may be
        // replaced only after the data proved readable.
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", local(text).constData(), "Secret", kAny), 105);
        QCOMPARE(readFile(text), QByteArray("keep me"));

        // The same handle still works after the refused attempts, so a caller may ask for the
        // password again without reopening the archive.
        QCOMPARE(CZipHelper::extractFile(handle, "Images/a.dcm", local(target).constData(), "s3cret", kAny), 0);
        QCOMPARE(readFile(target), QByteArray(50000, 'x') + "end");
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", local(text).constData(), "s3cret", kAny), 0);
        QCOMPARE(readFile(text), QByteArray("alpha\n"));
        unzClose(handle);

        // A password given for an entry without encryption is not applied.
        handle = open(QStringLiteral("tool.zip"));
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", local(text).constData(), "unused", kAny), 0);
        QCOMPARE(readFile(text), QByteArray("alpha\n"));
        unzClose(handle);
    }

    // big.bin of each zip is hostile (testdata/uifx/hostilezip.py). Refused by
    // unzipToFolder, which then leaves nothing it wrote, and by checkEntries
    // or extractEntry, as the layout, thumbnail and 3D photo archives read
    // them; nothing of it is written.
    void hostileEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("zip");
        // What checkEntries alone should say. Shared records can be seen from the entries' layout,
        // while data longer than declared is found only when it is read, so those two rows pass
        // the check and fail in extractEntry.
        QTest::addColumn<int>("checked");
        QTest::newRow("entries sharing one record") << "shared.zip" << int(CZipHelper::eDamaged);
        QTest::newRow("deflated entry inflating past its size") << "inflating.zip" << int(CZipHelper::eOk);
        QTest::newRow("stored entry longer than its size") << "inflating-stored.zip" << int(CZipHelper::eOk);
    }
    void hostileEntriesAreRefused()
    {
        QFETCH(QString, zip);
        QFETCH(int, checked);
        const QString folder = ktest::environment().root() + QStringLiteral("/hostile/") + QString::fromLatin1(QTest::currentDataTag());
        // The whole archive is refused in all three rows, whichever step finds the damage.
        QCOMPARE(CZipHelper::unzipToFolder(local(path(zip)).constData(), local(folder + QStringLiteral("/all")).constData(), kAny,
                                           nullptr, nullptr, nullptr),
                 int(CZipHelper::eDamaged));
        // What came before the hostile entry goes with it.
        QCOMPARE(QDir(folder + QStringLiteral("/all")).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The entryList above is also empty for a folder that holds only sub-folders, so this asks
        // in addition that the target folder itself is gone.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/all")));

        unzFile handle = open(zip);
        QVERIFY(handle);
        QCOMPARE(CZipHelper::checkEntries(handle, local(folder).constData(), kAny), checked);
        std::vector<SZipEntryInfo> entries;
        QCOMPARE(CZipHelper::listEntries(handle, &entries), 0);
        QList<int> results;
        // Extracts every listed entry on its own and collects the results, so a refusal of one
        // doesn't keep the next from being tried.
        for (const SZipEntryInfo& entry : entries)
            results << CZipHelper::extractEntry(handle, entry, local(folder + QLatin1Char('/') + QString::fromStdString(entry.name)).constData(), nullptr, kAny);
        unzClose(handle);
        // For shared.zip a caller would stop at checkEntries, so the single extractions are
        // compared only where that check passed.
        if (checked == CZipHelper::eOk) {
            // small.txt comes first and is good, big.bin is refused, and the folder then holds the
            // good file alone, without a partial one.
            QCOMPARE(results, (QList<int>{0, int(CZipHelper::eDamaged)}));
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("small.txt")});
        }
    }

    // Two file entries that land on one path: the second would replace the
    // first unseen. Refused before anything is written.
    void duplicateNamesAreRefused_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::newRow("one name twice") << "duplicate.zip";
        // The two names differ as bytes and meet only once the dots in the path are resolved, so
        // comparing the raw names would not be enough.
        QTest::newRow("the second in a dotted path") << "duplicate-dotted.zip";
    }
    void duplicateNamesAreRefused()
    {
        QFETCH(QString, zip);
        const QString folder = ktest::environment().root() + QStringLiteral("/duplicate/") + QString::fromLatin1(QTest::currentDataTag());
        QCOMPARE(CZipHelper::unzipToFolder(local(path(zip)).constData(), local(folder).constData(), kAny, nullptr, nullptr, nullptr),
                 int(CZipHelper::eDuplicateName));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        unzFile handle = open(zip);
        QVERIFY(handle);
        // The clash is found without a target folder too: null is accepted here, and the entries
        // are compared with each other.
        QCOMPARE(CZipHelper::checkEntries(handle, nullptr, kAny), int(CZipHelper::eDuplicateName));
        unzClose(handle);
    }

    // checkEntries holds the entries to the bound: their count, each one's
    // declared size, and their sum.
    void declaredSizesAreBounded_data()
    {
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("entry");
        QTest::addColumn<quint64>("entries");
        QTest::addColumn<QByteArray>("lowered"); // KALVORA_UNZIP_MAX_BYTES
        QTest::addColumn<int>("checked");
        // tool.zip lists a.txt, Images/ and Images/a.dcm: 6 + 0 + 50003 bytes.
        QTest::newRow("at the bound") << quint64(50009) << quint64(50003) << quint64(3) << QByteArray() << int(CZipHelper::eOk);
        // The entries declare 6 + 0 + 50003 = 50009 bytes, so a total of 50008 is one too few,
        // while the same number in the row above still passes: the bound itself is allowed.
        QTest::newRow("one byte below in all") << quint64(50008) << quint64(50003) << quint64(3) << QByteArray()
                                               << int(CZipHelper::eTooLarge);
        // The sum would fit, but Images/a.dcm with its 50003 bytes is over the bound for one entry
        // and gives the result meant for that.
        QTest::newRow("one byte below for an entry") << quint64(50009) << quint64(50002) << quint64(3) << QByteArray()
                                                     << int(CZipHelper::eEntryTooLarge);
        // The folder entry Images/ counts as well, so three entries stand against a bound of two.
        QTest::newRow("one entry too many") << quint64(50009) << quint64(50003) << quint64(2) << QByteArray()
                                            << int(CZipHelper::eTooManyEntries);
        // The variable lowers the caller's total from 50009 to 50008, and the archive that fits
        // the caller's bound is refused.
        QTest::newRow("lowered below it") << quint64(50009) << quint64(50003) << quint64(3) << QByteArray("50008")
                                          << int(CZipHelper::eTooLarge);
        // If the variable replaced the total, 90000 would let the 50009 bytes through. The smaller
        // of the two counts, so 50008 still refuses them.
        QTest::newRow("never raised") << quint64(50008) << quint64(50003) << quint64(3) << QByteArray("90000")
                                      << int(CZipHelper::eTooLarge);
    }
    void declaredSizesAreBounded()
    {
        QFETCH(quint64, total);
        QFETCH(quint64, entry);
        QFETCH(quint64, entries);
        QFETCH(QByteArray, lowered);
        QFETCH(int, checked);
        if (!lowered.isEmpty())
            qputenv("KALVORA_UNZIP_MAX_BYTES", lowered);
        const QString folder = ktest::environment().root() + QStringLiteral("/bounded/") + QString::fromLatin1(QTest::currentDataTag());
        const int result = CZipHelper::unzipToFolder(local(path(QStringLiteral("tool.zip"))).constData(),
                                                     local(folder).constData(), SZipBound {total, entry, entries},
                                                     nullptr, nullptr, nullptr);
        // Cleared before the comparison, because a failing QCOMPARE returns at once and would
        // leave the variable set for the rows and cases that follow.
        qunsetenv("KALVORA_UNZIP_MAX_BYTES");
        QCOMPARE(result, checked);
        // a.txt is the first file in the archive, so its absence shows that the refusal came
        // before the extraction began.
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/a.txt")), checked == CZipHelper::eOk);
    }

    // Honest zips of deflated zeros (testdata/uifx/bombzip.py): a few
    // megabytes that inflate to gigabytes, and a zip64 entry of 10 GiB, whose
    // sizes are read as 64-bit. Each is refused before a byte is written, as
    // too large (not as damaged), with its reason in the log; the process
    // stays small. Each row's peak and what it wrote are printed ("bomb:").
    void bombsAreRefusedBeforeWriting_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("entry");
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("logged");
        const quint64 MiB = quint64(1) << 20;
        const quint64 GiB = quint64(1) << 30;
        // Four entries of 1.81 GiB in 7.6 MB, as a thumbnail reply brought them.
        QTest::newRow("entries past one's bound") << "bomb-four.zip" << 256 * MiB << 4 * MiB
                                                  << int(CZipHelper::eEntryTooLarge) << "An entry declares 1943000000 bytes";
        // 2 GiB lets each entry through. Two of them make 3886000000 bytes and fit into 4 GiB, the
        // third brings 5829000000 and passes the sum's bound of 4294967296.
        QTest::newRow("entries past the sum's bound") << "bomb-four.zip" << 4 * GiB << 2 * GiB
                                                      << int(CZipHelper::eTooLarge) << "The entries declare more than 4294967296 bytes";
        QTest::newRow("zip64 entry of 10 GiB") << "bomb-zip64.zip" << 20 * GiB << 3 * GiB
                                               << int(CZipHelper::eEntryTooLarge) << "An entry declares 10737418240 bytes";
        // With 16 GiB for one entry the 10 GiB entry may pass, and it is the sum's bound of 8 GiB
        // that refuses it.
        QTest::newRow("zip64 entry past the sum") << "bomb-zip64.zip" << 8 * GiB << 16 * GiB
                                                  << int(CZipHelper::eTooLarge) << "The entries declare more than 8589934592 bytes";
        // The sizes play no part here: 30000 entries stand against the 20000 that the test
        // function sets for all rows.
        QTest::newRow("many entries") << "bomb-many.zip" << GiB << MiB << int(CZipHelper::eTooManyEntries)
                                      << "The zip lists 30000 entries, more than 20000";
    }
    void bombsAreRefusedBeforeWriting()
    {
        QFETCH(QString, zip);
        QFETCH(quint64, total);
        QFETCH(quint64, entry);
        QFETCH(int, checked);
        QFETCH(QString, logged);
        // Small beside the gigabytes the entries declare, so holding even one of them inflated in
        // memory would go past it.
        constexpr qint64 kPeak = qint64(200) * 1024 * 1024;
        const SZipBound bound {total, entry, 20000};
        const QString folder = ktest::environment().root() + QStringLiteral("/bombs/") + QString::fromLatin1(QTest::currentDataTag());
        // Must exist before the call, since it collects the lines logged while it lives.
        CLogCapture log({QStringLiteral("CommonModule")});
        QCOMPARE(CZipHelper::unzipToFolder(local(path(zip)).constData(), local(folder).constData(), bound, nullptr,
                                           nullptr, nullptr),
                 checked);
        QVERIFY2(!log.lines().filter(logged).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!QFileInfo::exists(folder));
        // Each entry on its own, as the thumbnail, layout and 3D photo callers take them.
        if (checked == CZipHelper::eEntryTooLarge) {
            unzFile handle = open(zip);
            QVERIFY(handle);
            QCOMPARE(CZipHelper::checkEntries(handle, nullptr, bound), checked);
            std::vector<SZipEntryInfo> entries;
            QCOMPARE(CZipHelper::listEntries(handle, &entries), 0);
            for (const SZipEntryInfo& one : entries) {
                const QString target = folder + QLatin1Char('/') + QString::fromStdString(one.name);
                // Each entry is held to the bound even when checkEntries was not heeded:
                // patientExport.xml with 100 bytes is written, big.dcm is refused.
                QCOMPARE(CZipHelper::extractEntry(handle, one, local(target).constData(), nullptr, bound),
                         one.uncompressedSize > entry ? int(CZipHelper::eEntryTooLarge) : 0);
            }
            unzClose(handle);
            if (zip == QLatin1String("bomb-zip64.zip")) {
                QCOMPARE(entries.size(), size_t(2));
                // 10 shifted by 30 bits is 10737418240. Read as 32 bits, the size would have come
                // out smaller or as the field's highest value.
                QCOMPARE(entries.back().uncompressedSize, quint64(10) << 30);
            }
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/big.dcm")));
        }
        qint64 written = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            written += QFileInfo(it.next()).size();
        qInfo().noquote() << QStringLiteral("bomb: %1 | %2 bytes | %3 | peak %4 KiB, %5 bytes written")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(QFileInfo(path(zip)).size())
                                 .arg(checked)
                                 .arg(ktest::peakResident() / 1024)
                                 .arg(written);
        // 100 bytes are patientExport.xml, the one small entry extracted above. The rows without
        // it write nothing.
        QVERIFY(written <= 100);
        QVERIFY2(ktest::peakResident() <= kPeak,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
    }

    // Sizes that only an entry's zip64 field holds (minizip reads them as
    // 4 GiB) are read from the field, for the bound and the listing.
    void zip64SizesAreRead()
    {
        unzFile handle = open(QStringLiteral("small-zip64.zip"));
        QVERIFY(handle);
        std::vector<SZipEntryInfo> entries;
        QCOMPARE(CZipHelper::listEntries(handle, &entries), 0);
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries.front().uncompressedSize, quint64(70000));
        // 70000 zeros shrink to a fraction of that, and the small number shows that the compressed
        // size comes from the zip64 field as well.
        QVERIFY(entries.front().compressedSize < 1000);
        QCOMPARE(entries.back().uncompressedSize, quint64(0));
        // 70000 + 0 bytes in two entries meet all three bounds exactly. The next line takes one
        // byte from the total and is refused.
        QCOMPARE(CZipHelper::checkEntries(handle, nullptr, SZipBound {70000, 70000, 2}), 0);
        QCOMPARE(CZipHelper::checkEntries(handle, nullptr, SZipBound {69999, 70000, 2}), int(CZipHelper::eTooLarge));
        unzClose(handle);
    }

    // Names are bytes: those that are no text, at the top or in a folder,
    // are written as stored and removed again.
    void extractedFoldersAreRemovedByTheirBytes()
    {
        // Two names hold bytes that are no valid UTF-8, one at the top and one as a folder, and
        // the last is a folder entry. Going through QString would change them, so the paths below
        // are joined as bytes.
        const QByteArrayList names {"\xff\xfe.bin", "sub/\xc3\x28/inner.bin", "sub/ok.txt", "\xe9t\xe9/"};
        const QString zip = path(QStringLiteral("rawnames.zip"));
        QVERIFY(rawZip(zip, names));
        const QByteArray folder = local(ktest::environment().root() + QStringLiteral("/rawout"));
        QCOMPARE(CZipHelper::unzipToFolder(local(zip).constData(), folder.constData(), kAny, nullptr, nullptr, nullptr), 0);
        for (const QByteArray& name : names)
            QVERIFY2(linkExists(folder + '/' + name), name.toHex().constData());

        // A tree deeper than a path may be long, as an older version left it.
        int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
        // 2100 folders named "d" make a path of over 4200 bytes, more than Linux takes in one
        // call. Each level is therefore made relative to the descriptor of the one above, and the
        // loop ends early if one can't be opened.
        for (int i = 0; i < 2100 && fd >= 0; ++i) {
            QCOMPARE(::mkdirat(fd, "d", 0700), 0);
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            // The parent was closed just before, so the loop holds no more than two descriptors
            // however deep it goes.
            fd = next;
        }
        QVERIFY(fd >= 0);
        ::close(::openat(fd, "\xff", O_CREAT | O_WRONLY, 0600));
        ::close(fd);

        // Links are removed, not followed.
        const QString outside = ktest::environment().root() + QStringLiteral("/rawoutside");
        QVERIFY(writeFile(outside + QStringLiteral("/kept.txt"), "kept"));
        // One link leads to a folder outside the tree and the next to a file in it. If the removal
        // followed either, kept.txt would be gone or changed.
        QCOMPARE(::symlink(local(outside).constData(), (folder + "/linkdir").constData()), 0);
        QCOMPARE(::symlink(local(outside + QStringLiteral("/kept.txt")).constData(), (folder + "/sub/link").constData()), 0);

        QVERIFY(CZipHelper::removeFolder(folder.constData()));
        QVERIFY(!linkExists(folder));
        QCOMPARE(readFile(outside + QStringLiteral("/kept.txt")), QByteArray("kept"));
        // A folder that is already gone counts as removed, so a clean-up may be repeated, while an
        // empty path is refused.
        QVERIFY(CZipHelper::removeFolder(folder.constData())); // nothing there, nothing left
        QVERIFY(!CZipHelper::removeFolder(""));
    }

    // A file system mounted inside the tree is left whole: the removal stays
    // on the tree's own device. Run in a user and mount namespace of its own,
    // where a tmpfs can be mounted without rights.
    void removalStaysOnItsDevice()
    {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("no unshare here");
        const QString tree = ktest::environment().root() + QStringLiteral("/mounted");
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/sub/mount")));
        QVERIFY(writeFile(tree + QStringLiteral("/sub/file.txt"), "x"));
        // In the script $0 is this test program, started again with --remove-folder, and $1 is the
        // tree. Exit code 77 tells that the mount failed, and the echoed words tell what the
        // removal returned and what is still there.
        const QString script = QStringLiteral(
            "mount -t tmpfs none \"$1/sub/mount\" || exit 77; echo kept > \"$1/sub/mount/kept.txt\"; "
            "\"$0\" --remove-folder \"$1\"; echo \"removed=$?\"; "
            "if [ -f \"$1/sub/mount/kept.txt\" ]; then echo kept; fi; if [ -e \"$1/sub/file.txt\" ]; then echo file; fi");
        QProcess run;
        // -r maps the user to root and -m gives a mount namespace of its own, so the tmpfs is
        // visible to the script alone and goes away with it.
        run.start(unshare, {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                            QCoreApplication::applicationFilePath(), tree});
        QVERIFY(run.waitForFinished(60000));
        // Where namespaces are not allowed, unshare complains under its own name or the mount
        // fails with 77. Both mean the case can't be tried here, so it is skipped and not failed.
        if (run.exitCode() == 77 || run.exitStatus() != QProcess::NormalExit
            || run.readAllStandardError().contains("unshare"))
            QSKIP("no user and mount namespace here");
        const QStringList said = QString::fromLocal8Bit(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Not all could go (the mount point stays), what lay beside it went.
        QCOMPARE(said, (QStringList{QStringLiteral("removed=1"), QStringLiteral("kept")}));
    }

    // No patient package lies deeper than the bound; one that does is
    // refused before anything is written.
    void deepEntriesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("result");
        QTest::newRow("20 folders") << QByteArray("d/").repeated(20) + "x.txt" << 0;
        // The deepest name that is accepted. The next row has one folder more and is refused,
        // which pins the bound from both sides.
        QTest::newRow("32 folders, the bound") << QByteArray("d/").repeated(32) + "x.txt" << 0;
        QTest::newRow("33 folders") << QByteArray("d/").repeated(33) + "x.txt" << int(CZipHelper::eTooDeep);
        QTest::newRow("40 folders") << QByteArray("d/").repeated(40) + "x.txt" << int(CZipHelper::eTooDeep);
        // A folder entry has no file at its end, so its own folders must be counted too.
        QTest::newRow("a folder entry 40 deep") << QByteArray("d/").repeated(40) << int(CZipHelper::eTooDeep);
        QTest::newRow("2000 folders") << QByteArray("d/").repeated(2000) + "x.txt" << int(CZipHelper::eTooDeep);
    }
    void deepEntriesAreRefused()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, result);
        const QString zip = path(QStringLiteral("deep-%1.zip").arg(QString::fromLatin1(QTest::currentDataTag())));
        // first.txt stands before the deep entry, so an extraction that checked the depth entry by
        // entry would already have written it.
        QVERIFY(rawZip(zip, {"first.txt", name}));
        const QString folder = ktest::environment().root() + QStringLiteral("/deep/") + QString::fromLatin1(QTest::currentDataTag());
        QCOMPARE(CZipHelper::unzipToFolder(local(zip).constData(), local(folder).constData(), kAny, nullptr, nullptr, nullptr),
                 result);
        if (result == CZipHelper::eOk) {
            QCOMPARE(readFile(folder + QLatin1Char('/') + QString::fromLatin1(name)), QByteArray("x"));
            // On success the folder holds the two top names and nothing else, so no temporary file
            // was left beside them.
            QCOMPARE(everything(folder), (QStringList {QStringLiteral("d"), QStringLiteral("first.txt")}));
        } else {
            QCOMPARE(everything(folder), QStringList());
        }
    }

    // Each name is written under a short temporary one beside it, so a name
    // up to the system's 255 bytes extracts; past it, nothing is left.
    void longNamesExtract_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("result");
        // 245 letters and the four of ".txt" make 249. The rows go up to 255, the longest file
        // name the system takes, and one byte past it.
        QTest::newRow("249 bytes") << QByteArray(245, 'n') + ".txt" << 0;
        QTest::newRow("250 bytes") << QByteArray(246, 'n') + ".txt" << 0;
        QTest::newRow("255 bytes") << QByteArray(251, 'n') + ".txt" << 0;
        // The limit holds for each part of a path and not for the whole, so the folder in front
        // takes nothing from the name's 250 bytes.
        QTest::newRow("250 bytes in a folder") << "sub/" + QByteArray(246, 'n') + ".txt" << 0;
        QTest::newRow("256 bytes") << QByteArray(252, 'n') + ".txt" << int(CZipHelper::eWriteFailed);
    }
    void longNamesExtract()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, result);
        const QString zip = path(QStringLiteral("long.zip"));
        QVERIFY(rawZip(zip, {name}));
        const QString folder = ktest::environment().root() + QStringLiteral("/long/") + QString::fromLatin1(QTest::currentDataTag());
        QCOMPARE(CZipHelper::unzipToFolder(local(zip).constData(), local(folder).constData(), kAny, nullptr, nullptr, nullptr),
                 result);
        const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name);
        // The script gives each entry the content "x". After a failed write the file must be
        // absent, not empty.
        QCOMPARE(readFile(file), QByteArray(result == CZipHelper::eOk ? "x" : "<missing>"));
        // Looks into the file's own folder, where the temporary name would stand: after a success
        // it holds the file alone, after a failure nothing.
        QCOMPARE(everything(QFileInfo(file).absolutePath()), result == CZipHelper::eOk ? QStringList {QFileInfo(file).fileName()} : QStringList());
    }

    void escapingEntriesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("parent") << QByteArray("../evil.txt");
        QTest::newRow("absolute") << QByteArray("/abs.txt");
        QTest::newRow("climbing") << QByteArray("sub/../../up.txt");
        QTest::newRow("drive") << QByteArray("C:/drive.txt");
    }
    void escapingEntriesAreSkipped()
    {
        QFETCH(QByteArray, entry);
        // The target lies one level below out4, so a name that climbs out of it would land in
        // out4, where the check below would find it.
        const QString folder = ktest::environment().root() + QStringLiteral("/out4/inside");
        QDir().mkpath(folder);
        unzFile handle = open(QStringLiteral("escape.zip"));
        QVERIFY(handle);
        CLogCapture log({QStringLiteral("CommonModule")});
        // Joined without cleaning, as a careless caller would do it, so the refusal has to come
        // from extractFile, which looks at the entry's name and not at the target.
        const QByteArray target = local(folder) + '/' + entry;
        QCOMPARE(CZipHelper::extractFile(handle, entry.constData(), target.constData(), nullptr, kAny), 2);
        QVERIFY(log.contains(QStringLiteral("CZipHelper::extractFile : An entry that leaves its folder is skipped. (")
                             + QString::fromLatin1(entry) + QLatin1Char(')')));
        const QByteArray fine = local(folder) + "/fine.txt";
        // The refusal concerns the one entry: the handle stays usable and an ordinary name is
        // still extracted.
        QCOMPARE(CZipHelper::extractFile(handle, "fine.txt", fine.constData(), nullptr, kAny), 0);
        unzClose(handle);
        const QStringList outside = QDir(ktest::environment().root() + QStringLiteral("/out4"))
                                        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(outside, QStringList{QStringLiteral("inside")});
        QVERIFY(!QFileInfo::exists(QStringLiteral("/abs.txt")));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("fine.txt")});

        // Backslashes count as separators as well: one step into "a", two steps up, which ends
        // above the folder. An empty name is refused too.
        QVERIFY(!CZipHelper::isSafeEntryName("a\\..\\..\\b"));
        QVERIFY(!CZipHelper::isSafeEntryName(""));
        // Two dots lead upwards only when they are a whole part of the path. Within a name, as
        // here, they are ordinary characters.
        QVERIFY(CZipHelper::isSafeEntryName("a..b/c..txt"));
    }

    void packFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("method");
        // Levels outside 0 to 9 are pulled to the nearest end, so 12 packs as 9 with method 8
        // (deflate) and -3 as 0 with method 0 (stored).
        QTest::newRow("level 12 is 9") << m_packed << 12 << 8;
        QTest::newRow("level -3 is stored") << m_packed << -3 << 0;
        QTest::newRow("trailing slash") << m_packed + QLatin1Char('/') << 6 << 8;
        // On Linux a backslash may be part of a folder name, so this row passes only if the helper
        // drops it from the end.
        QTest::newRow("trailing backslash") << m_packed + QLatin1Char('\\') << 6 << 8;
    }
    void packFolder()
    {
        QFETCH(QString, folder);
        QFETCH(int, level);
        QFETCH(int, method);
        const QString zip = path(QStringLiteral("packed.zip"));
        // The old file is no archive, so the packing has to replace it and can't add to it.
        QVERIFY(writeFile(zip, "an older file of the same name"));
        QList<int> calls;
        QCOMPARE(CZipHelper::compressFolder(local(zip).constData(), local(folder).constData(), level, countCalls,
                                            &calls, nullptr),
                 0);
        // The level is kept in the helper itself and not in an archive handle, so this shows the
        // value of the last call, already brought into range.
        QCOMPARE(CZipHelper::compressionLevel(), qBound(0, level, 9));
        // One call after each file with the number done and the total. The total of 3 shows that
        // the hidden file and the sub-folder were left out before counting.
        QCOMPARE(calls, QList<int>({103, 203, 303}));
        // zipfile lists the entries in the archive's order, so the fixed indexes below also check
        // that the files were packed sorted by name.
        const QStringList read = pythonRead(zip);
        QCOMPARE(read.size(), 3);
        QVERIFY(read[0].startsWith(QStringLiteral("A.txt|%1|alpha alpha").arg(method)));
        QCOMPARE(read[1], QStringLiteral("b.txt|%1|bravo\\n|2021-06-15 10:20").arg(method));
        QVERIFY(read[2].startsWith(QStringLiteral("c.bin|%1|").arg(method)));
        // Has unzip read every entry and compare the check sums, as a second reader beside
        // zipfile.
        QVERIFY(!run(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}).isNull());
    }

    void packWithPassword()
    {
        const QString zip = path(QStringLiteral("protected.zip"));
        QCOMPARE(CZipHelper::compressFolder(local(zip).constData(), local(m_packed).constData(), 9, nullptr, nullptr,
                                            "pa55word"),
                 0);
        // Readable by the unzip program and by zipfile with the password only.
        const QString out = ktest::environment().root() + QStringLiteral("/out5");
        QVERIFY(!run(QStringLiteral("unzip"), {QStringLiteral("-qo"), QStringLiteral("-P"), QStringLiteral("pa55word"),
                                               zip, QStringLiteral("-d"), out}).isNull());
        QCOMPARE(readFile(out + QStringLiteral("/b.txt")), QByteArray("bravo\n"));
        QCOMPARE(readFile(out + QStringLiteral("/c.bin")), QByteArray("\x00\x01\x02\xff", 4).repeated(9000));
        // unzip reports a wrong password through its exit code, which run turns into a null array.
        // The separate folder keeps this attempt away from the files extracted above.
        QVERIFY(run(QStringLiteral("unzip"), {QStringLiteral("-qo"), QStringLiteral("-P"), QStringLiteral("nope"),
                                              zip, QStringLiteral("-d"), out + QStringLiteral("x")}).isNull());
        const QStringList read = pythonRead(zip, QStringLiteral("pa55word"));
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[1], QStringLiteral("b.txt|8|bravo\\n|2021-06-15 10:20"));
        // Names, methods and dates are not encrypted, so the entry is still listed, and only
        // reading its data fails.
        QVERIFY(pythonRead(zip, QStringLiteral("wrong"))[1].startsWith(QStringLiteral("b.txt|8|ERROR")));

        // And by the helper itself.
        unzFile handle = nullptr;
        QCOMPARE(CZipHelper::openZip(local(zip).constData(), &handle), 0);
        const QString target = ktest::environment().root() + QStringLiteral("/out6/A.txt");
        // The entry is stored as "A.txt". It is found without regard to case, so the 105 is about
        // the password and not about the name.
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", local(target).constData(), "wrong", kAny), 105);
        QCOMPARE(CZipHelper::extractFile(handle, "a.txt", local(target).constData(), "pa55word", kAny), 0);
        QCOMPARE(readFile(target), QByteArray("alpha ").repeated(2000));
        unzClose(handle);
    }

    void packEdgeCases()
    {
        // Only sub-folders: an empty zip.
        const QString onlyFolders = ktest::environment().root() + QStringLiteral("/onlyfolders");
        QVERIFY(QDir().mkpath(onlyFolders + QStringLiteral("/one/two")));
        const QString empty = path(QStringLiteral("nofiles.zip"));
        // Sub-folders are not packed, so there is nothing to add, yet the call succeeds and leaves
        // a valid zip that lists as empty (104).
        QCOMPARE(CZipHelper::compressFolder(local(empty).constData(), local(onlyFolders).constData(), 6, nullptr,
                                            nullptr, nullptr),
                 0);
        QVERIFY(QFileInfo::exists(empty));
        QVERIFY(pythonRead(empty).isEmpty());
        unzFile handle = nullptr;
        QCOMPARE(CZipHelper::openZip(local(empty).constData(), &handle), 0);
        std::vector<SZipEntryInfo> entries;
        QCOMPARE(CZipHelper::listEntries(handle, &entries), 104);
        unzClose(handle);

        // Cancelled after the first file: 4, and no half-written zip is left;
        // a file of that name that was there before stays as it was.
        const QString cancelled = path(QStringLiteral("cancelled.zip"));
        QFile before(cancelled);
        QVERIFY(before.open(QIODevice::WriteOnly) && before.write("old") == 3);
        before.close();
        QList<int> calls;
        QCOMPARE(CZipHelper::compressFolder(local(cancelled).constData(), local(m_packed).constData(), 6,
                                            cancelAfterFirst, &calls, nullptr),
                 4);
        // A single call although three files were waiting: the non-zero answer stops the packing
        // before the next one.
        QCOMPARE(calls, QList<int>{1});
        QVERIFY(before.open(QIODevice::ReadOnly));
        // The old content is still there, so the new archive can't have been written straight over
        // it.
        QCOMPARE(before.readAll(), QByteArray("old"));
        before.close();
        // The pattern has a star on both sides and hidden files are included, so a temporary file
        // named after the archive would be found as well.
        QCOMPARE(QDir(QFileInfo(cancelled).absolutePath()).entryList({QStringLiteral("*cancelled*")},
                                                                     QDir::Files | QDir::Hidden),
                 QStringList {QStringLiteral("cancelled.zip")});

        QCOMPARE(CZipHelper::compressFolder(nullptr, "x", 6, nullptr, nullptr, nullptr), 2);
        QCOMPARE(CZipHelper::compressFolder("x.zip", "", 6, nullptr, nullptr, nullptr), 2);
        // The archive's folder is not made for the caller: packing into a missing one gives 101.
        QCOMPARE(CZipHelper::compressFolder(local(path(QStringLiteral("no/such/folder/x.zip"))).constData(),
                                            local(m_packed).constData(), 6, nullptr, nullptr, nullptr),
                 101);

        // addFile: a missing source adds no entry.
        zipFile zip = nullptr;
        const QString single = path(QStringLiteral("single.zip"));
        QCOMPARE(CZipHelper::createZip(local(single).constData(), nullptr, 5), 2);
        QCOMPARE(CZipHelper::createZip(local(single).constData(), &zip, 5), 0);
        // Tried without and with a password, since a missing source must be noticed on both ways
        // before an entry is begun.
        QCOMPARE(CZipHelper::addFile(zip, "gone.txt", local(m_packed + QStringLiteral("/gone.txt")).constData(), nullptr), 102);
        QCOMPARE(CZipHelper::addFile(zip, "gone.txt", local(m_packed + QStringLiteral("/gone.txt")).constData(), "pw"), 102);
        QCOMPARE(CZipHelper::addFile(zip, "renamed.txt", local(m_packed + QStringLiteral("/b.txt")).constData(), nullptr), 0);
        QCOMPARE(CZipHelper::addFile(zip, nullptr, "x", nullptr), 2);
        // The caller closes what createZip opened. zipClose writes the list of entries at the end
        // of the file, so the archive can be read only after this.
        QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
        // One entry, though addFile was called four times: the failed calls left no empty entries
        // behind. The name is the one passed in, the date that of the source file.
        QCOMPARE(pythonRead(single), QStringList{QStringLiteral("renamed.txt|8|bravo\\n|2021-06-15 10:20")});
    }

    void dosDates()
    {
        const QString file = ktest::environment().root() + QStringLiteral("/dated.txt");
        QVERIFY(writeFile(file, "x"));
        setModified(file, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        uLong dos = 0;
        QVERIFY(CZipHelper::getFileDate(local(file).constData(), &dos));
        // The DOS date from its highest bits down: years since 1980 (2024 gives 44), month 3, day
        // 5, hour 14, minute 7 and the seconds halved, where 9 becomes 4.
        QCOMPARE(dos, uLong((44u << 25) | (3u << 21) | (5u << 16) | (14u << 11) | (7u << 5) | 4u));
        QVERIFY(!CZipHelper::getFileDate(local(file + QStringLiteral(".absent")).constData(), &dos));
        // The way back: 40 is 2020, and 29 is doubled to 58 seconds, the highest even second
        // before the new year.
        QVERIFY(CZipHelper::setFileDate(local(file).constData(), (40u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u));
        QCOMPARE(QFileInfo(file).lastModified(), QDateTime(QDate(2020, 12, 31), QTime(23, 59, 58)));

        const QString deep = ktest::environment().root() + QStringLiteral("/made/a/b/c/");
        // The slash at the end makes "c" a folder to create as well and not a file name to leave
        // out. An empty path makes nothing and gives 0.
        QCOMPARE(CZipHelper::makeDirectories(local(deep).constData()), 1);
        QVERIFY(QFileInfo(deep).isDir());
        QCOMPARE(CZipHelper::makeDirectories(""), 0);
    }
};

// A main of its own instead of the usual macro, because removalStaysOnItsDevice starts this same
// program again inside its namespace. With --remove-folder and a path it only removes that folder
// and returns 0 or 1, without an application object or any test. With other arguments the test
// class runs as usual.
int main(int argc, char** argv)
{
    // The removal alone, for the run inside a namespace of its own (above).
    if (argc == 3 && std::strcmp(argv[1], "--remove-folder") == 0)
        return CZipHelper::removeFolder(argv[2]) ? 0 : 1;
    KALVORA_TEST_RUN(TestZip, QCoreApplication)
}
#include "test_zip.moc"
