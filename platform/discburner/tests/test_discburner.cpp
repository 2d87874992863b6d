// The disc-burning engine on pseudo drives: media states of image files, and
// a burn whose image Debian's xorriso reads back.

#include "ctestenvironment.h"
#include "idiscwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QWaitCondition>
#include <QtTest>

#include <dlfcn.h>

namespace {

// Records every report, in order, from the engine's thread.
class CRecordingHandler : public IDiscwriterEventHandler
{
public:
    // Both message variants are recorded without their text, so a test can see that a message came
    // and where it stood in the order, but not what it said.
    void DiskBurnerMessageA(const char*) override { add(QStringLiteral("message")); }
    void DiskBurnerMessageW(const char16_t*) override { add(QStringLiteral("message")); }
    // The code goes through quint32 so that a negative int prints as its plain eight-digit code:
    // kDiscErrorGeneric becomes "error 80004005".
    void DiskBurnerError(int code) override { add(QStringLiteral("error %1").arg(quint32(code), 0, 16)); }
    // Progress stays out of m_events, so the last event can still be compared with "finished 0".
    // For writing reports the pair holds the block count and the distance from the start block:
    // start 100, count 500, last written 350 gives (500, 250).
    void IMAPI_STATUSUpdated(int action, const IMAPI_STATUS* status) override
    {
        QMutexLocker lock(&m_mutex);
        m_actions.append(action);
        if (action == kActionWritingData)
            m_written.append(qMakePair(status->blockCount, status->lastWrittenBlock - status->startBlock));
    }
    // add() takes and releases the mutex itself, so it has to run before the lock below; QMutex is
    // not recursive and would deadlock the other way round. The event is also in the list before
    // m_finished turns true, so a woken test finds it there.
    void DiskBurningFinished(int state) override
    {
        add(QStringLiteral("finished %1").arg(state));
        QMutexLocker lock(&m_mutex);
        m_finished = true;
        m_done.wakeAll();
    }
    // The flag is tested under the mutex before waiting, so a burn that finished earlier returns
    // at once instead of missing its wake-up. The result is the flag itself, which makes a timeout
    // come back as false.
    bool waitFinished(int ms)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_finished)
            m_done.wait(&m_mutex, ms);
        return m_finished;
    }
    // The list is returned by value under the lock, so the test can go through it while the
    // engine's thread may still be adding reports.
    QStringList events()
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    QList<int> actions()
    {
        QMutexLocker lock(&m_mutex);
        return m_actions;
    }
    QList<QPair<int, int>> written()
    {
        QMutexLocker lock(&m_mutex);
        return m_written;
    }

private:
    // Callers must not hold m_mutex, because it is locked here.
    void add(const QString& event)
    {
        QMutexLocker lock(&m_mutex);
        m_events.append(event);
    }
    QMutex m_mutex;
    QWaitCondition m_done;
    QStringList m_events;
    QList<int> m_actions;
    QList<QPair<int, int>> m_written;
    // Nothing sets this back to false, so each burn needs a handler of its own; a reused one would
    // report the second burn finished before it began.
    bool m_finished = false;
};

// Missing parent folders are created first, which lets the tests name nested paths directly. A
// short write counts as failure, and the file is closed when the function returns, before another
// reader opens the path.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be opened reads as empty, so comparing it with non-empty expected data still
// fails the test.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString toText(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

// The library is loaded once for the whole run, while each test makes and releases its own engine.
// Every test works in a sub-folder of its own ("list", "ini", "burn", "over") under m_dir, so no
// test sees another's images.
class TestDiscburner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pseudoDrivesAreListed();
    void pseudoDrivesFromTheIni();
    void burnWritesAnImageXorrisoReads();
    void rewritableImageIsWrittenOver();

private:
    IDiscwriter* makeEngine(const QStringList& drives);
    QString xorriso(const QStringList& arguments, bool* ok);
    void burn(IDiscwriter* engine, int index, const QString& label, const QStringList& folders,
              const QStringList& files, bool rewrite, CRecordingHandler* handler);

    QTemporaryDir m_dir;
    void* m_library = nullptr;
    AllocDiscwriterFunction m_factory = nullptr;
};

// A failed check here makes Qt Test skip the test functions, so they can use m_factory without
// testing it. RTLD_NOW resolves the library's functions while loading, which turns a missing
// symbol into a dlerror text here rather than a crash in the middle of a burn.
void TestDiscburner::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/Discwriter/libDiscwriter.so");
    m_library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_library, dlerror());
    m_factory = reinterpret_cast<AllocDiscwriterFunction>(dlsym(m_library, DISCWRITER_FACTORY_NAME));
    QVERIFY(m_factory);
}

// This also runs after a failed initTestCase, when m_library can still be null.
void TestDiscburner::cleanupTestCase()
{
    if (m_library)
        dlclose(m_library);
}

// The variable is set before the factory runs, so the new engine finds this test's drives; it
// stays set for the rest of the process. Two paths "/t/a.iso" and "/t/b.iso" become
// "/t/a.iso;/t/b.iso".
IDiscwriter* TestDiscburner::makeEngine(const QStringList& drives)
{
    qputenv("KALVORA_DISCWRITER_DRIVES", drives.join(QLatin1Char(';')).toLocal8Bit());
    return m_factory();
}

// Both output channels are merged so that the returned text also holds the diagnostics, which the
// tests print on failure. *ok is true only for a normal exit with code 0 within 60 seconds; a
// program that cannot be started gives false as well.
QString TestDiscburner::xorriso(const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xorriso"), arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAll());
}

void TestDiscburner::burn(IDiscwriter* engine, int index, const QString& label, const QStringList& folders,
                          const QStringList& files, bool rewrite, CRecordingHandler* handler)
{
    // The job carries bare pointers, so these vectors own the texts and arrays while Burn runs.
    // They may go at the end of this method, because the engine copies what it needs before Burn
    // returns.
    std::vector<std::u16string> texts;
    std::vector<const char16_t*> folderPointers;
    std::vector<const char16_t*> filePointers;
    // The pointers taken with c_str() must survive later push_backs. A reallocation would move the
    // strings, and short ones keep their characters inside the object. The 2 extra places are for
    // the device id and the label: one folder and one file reserve 4.
    texts.reserve(folders.size() + files.size() + 2);
    for (const QString& folder : folders) {
        texts.push_back(folder.toStdU16String());
        folderPointers.push_back(texts.back().c_str());
    }
    for (const QString& file : files) {
        texts.push_back(file.toStdU16String());
        filePointers.push_back(texts.back().c_str());
    }
    texts.push_back(toText(engine->GetDeviceId(index)).toStdU16String());
    const char16_t* deviceId = texts.back().c_str();
    texts.push_back(label.toStdU16String());
    // The values follow the field order of SBurnJob: after the device id come speed 0 (none
    // listed), the label, closeDisc 1, eject 0, the rewrite flag and the padding byte.
    SBurnJob job {int(folderPointers.size()), folderPointers.data(), int(filePointers.size()), filePointers.data(),
                  deviceId, 0, texts.back().c_str(), 1, 0, std::uint8_t(rewrite ? 1 : 0), 0};
    // The handler has to be set before Burn, since reports may arrive from another thread while
    // Burn is still running. It must outlive the burn, so callers wait for the finish before it
    // goes out of scope.
    engine->SetEventHandler(handler);
    engine->Burn(&job);
}

void TestDiscburner::pseudoDrivesAreListed()
{
    const QString empty = m_dir.filePath(QStringLiteral("list/empty.iso"));
    const QString used = m_dir.filePath(QStringLiteral("list/used.iso"));
    const QString missing = m_dir.filePath(QStringLiteral("list/missing.iso"));
    QVERIFY(writeFile(empty, QByteArray()));
    QVERIFY(writeFile(used, QByteArray(64 * 1024, 'x')));
    IDiscwriter* engine = makeEngine({empty, used, missing});
    const int count = engine->GetDeviceCount();
    QVERIFY(count >= 3);
    const int first = count - 3; // real drives come first, when the machine has any
    QCOMPARE(toText(engine->GetDeviceId(first)), QStringLiteral("stdio:") + empty);
    QCOMPARE(toText(engine->GetDeviceName(first)), empty + QStringLiteral(",Image file"));
    // An empty file and a missing one both count as a blank disc, 0x1 | 0x2 = 3, while the file
    // with 64 KB of content loses the blank flag and reports 1.
    const int rows[3][2] = {{kMediaDvdPlusRw, kMediaStateOverwriteOnly | kMediaStateBlank},
                            {kMediaDvdPlusRw, kMediaStateOverwriteOnly},
                            {kMediaDvdPlusRw, kMediaStateOverwriteOnly | kMediaStateBlank}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(engine->GetMediaType(first + i), rows[i][0]);
        QCOMPARE(engine->GetMediaState(first + i), rows[i][1]);
        std::int64_t bytes = 0;
        int blockSize = 0;
        QVERIFY(engine->GetFreeSpace(first + i, &bytes, &blockSize));
        QCOMPARE(blockSize, 2048);
        QVERIFY(bytes > 0);
    }
    QCOMPARE(toText(engine->GetMediaTypeName(kMediaDvdPlusRw)), QStringLiteral("DVD+RW"));
    // Valid indexes end at count - 1, so count is the first one out of range: the media type must
    // be unknown and the free space call must return false.
    QCOMPARE(engine->GetMediaType(count), int(kMediaUnknown));
    std::int64_t bytes = 0;
    int blockSize = 0;
    QVERIFY(!engine->GetFreeSpace(count, &bytes, &blockSize));
    engine->Release();
}

void TestDiscburner::pseudoDrivesFromTheIni()
{
    // A copy of the engine in a folder of its own, with its setting beside it.
    const QString folder = m_dir.filePath(QStringLiteral("ini/engine"));
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/libDiscwriter.so");
    QVERIFY(QFile::copy(ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/Discwriter/libDiscwriter.so"), copy));
    const QString first = m_dir.filePath(QStringLiteral("ini/first, with comma.iso"));
    const QString second = m_dir.filePath(QStringLiteral("ini/second.iso"));
    // The comma in the first name checks that only the semicolon separates drives; the quotes hold
    // both paths together as one value.
    QVERIFY(writeFile(folder + QStringLiteral("/Discwriter.ini"),
                      QStringLiteral("[drives]\npseudo=\"%1;%2\"\n").arg(first, second).toUtf8()));
    // makeEngine leaves the variable set for the whole process, so it is removed here to make the
    // ini file the only source of pseudo drives.
    qunsetenv("KALVORA_DISCWRITER_DRIVES");
    void* library = dlopen(QFile::encodeName(copy).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    auto factory = reinterpret_cast<AllocDiscwriterFunction>(dlsym(library, DISCWRITER_FACTORY_NAME));
    QVERIFY(factory);
    IDiscwriter* engine = factory();
    const int count = engine->GetDeviceCount();
    QVERIFY(count >= 2);
    QCOMPARE(toText(engine->GetDeviceId(count - 2)), QStringLiteral("stdio:") + first);
    QCOMPARE(toText(engine->GetDeviceId(count - 1)), QStringLiteral("stdio:") + second);
    // The engine's code lives in this library, so the engine is released before the library is
    // unloaded.
    engine->Release();
    dlclose(library);
}

void TestDiscburner::burnWritesAnImageXorrisoReads()
{
    // A folder with a sub-folder and names that only Joliet and Rock Ridge keep.
    const QString source = m_dir.filePath(QStringLiteral("burn/Export 2026"));
    // The content is 307203 bytes: 150 full blocks of 2048 and 3 bytes in the next. A burn that
    // dropped or padded the last partial block would fail the comparison after extraction.
    const QByteArray image = QByteArray(300 * 1024, '\x7f') + "end";
    QVERIFY(writeFile(source + QStringLiteral("/Patient Müller/ceph lateral.dcm"), image));
    QVERIFY(writeFile(source + QStringLiteral("/readme.txt"), "export"));
    const QString single = m_dir.filePath(QStringLiteral("burn/a very long file name of the export.zip"));
    QVERIFY(writeFile(single, "zip bytes"));
    const QString drive = m_dir.filePath(QStringLiteral("burn/disc.iso"));
    QVERIFY(writeFile(drive, QByteArray()));

    IDiscwriter* engine = makeEngine({drive});
    // The only pseudo drive comes after any real ones, so it has the last index; index 0 could be
    // a real burner.
    const int index = engine->GetDeviceCount() - 1;
    CRecordingHandler handler;
    burn(engine, index, QStringLiteral("240131_142530"), {source}, {single}, false, &handler);
    QVERIFY(handler.waitFinished(60000));
    // After Stop has returned the engine makes no more reports, so nothing can reach the handler
    // on the stack afterwards.
    engine->Stop();
    engine->Release();

    QCOMPARE(handler.events().last(), QStringLiteral("finished 0"));
    QVERIFY(handler.events().filter(QStringLiteral("error")).isEmpty());
    QVERIFY(handler.actions().contains(kActionWritingData));
    const QList<QPair<int, int>> written = handler.written();
    QVERIFY(!written.isEmpty());
    // The first member of the pair is the block count, which must already be known in the first
    // writing report.
    QVERIFY(written.first().first > 0);

    bool ok = false;
    const QString pvd = xorriso({QStringLiteral("-indev"), drive, QStringLiteral("-pvd_info")}, &ok);
    QVERIFY2(ok, qPrintable(pvd));
    QVERIFY2(pvd.contains(QRegularExpression(QStringLiteral("Volume Id\\s*:\\s*240131_142530"))), qPrintable(pvd));
    const QString files = xorriso({QStringLiteral("-indev"), drive, QStringLiteral("-find"), QStringLiteral("/"),
                                   QStringLiteral("-type"), QStringLiteral("f")}, &ok);
    QVERIFY2(ok, qPrintable(files));
    QVERIFY2(files.contains(QStringLiteral("'/Export 2026/Patient Müller/ceph lateral.dcm'")), qPrintable(files));
    QVERIFY(files.contains(QStringLiteral("'/Export 2026/readme.txt'")));
    QVERIFY(files.contains(QStringLiteral("'/a very long file name of the export.zip'")));

    const QString out = m_dir.filePath(QStringLiteral("burn/extracted"));
    // By default xorriso refuses to copy files out of an image to disk; "-osirrox on" allows it
    // and has to stand before "-extract".
    xorriso({QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), drive,
             QStringLiteral("-extract"), QStringLiteral("/"), out}, &ok);
    QVERIFY(ok);
    QCOMPARE(readFile(out + QStringLiteral("/Export 2026/Patient Müller/ceph lateral.dcm")), image);
    QCOMPARE(readFile(out + QStringLiteral("/a very long file name of the export.zip")), QByteArray("zip bytes"));
}

void TestDiscburner::rewritableImageIsWrittenOver()
{
    const QString first = m_dir.filePath(QStringLiteral("over/first.txt"));
    const QString second = m_dir.filePath(QStringLiteral("over/second.txt"));
    QVERIFY(writeFile(first, QByteArray(500 * 1024, 'a')));
    QVERIFY(writeFile(second, "second"));
    const QString drive = m_dir.filePath(QStringLiteral("over/disc.iso"));
    {
        // The image file does not exist yet, so this first burn starts from a missing path. The
        // inner scope ends the first handler only after its engine has been released.
        IDiscwriter* engine = makeEngine({drive});
        CRecordingHandler handler;
        burn(engine, engine->GetDeviceCount() - 1, QStringLiteral("FIRST"), {}, {first}, false, &handler);
        QVERIFY(handler.waitFinished(60000));
        engine->Release();
        QCOMPARE(handler.events().last(), QStringLiteral("finished 0"));
    }
    // A new engine is made after the first burn, so the state tested below is that of the image
    // now on disk.
    IDiscwriter* engine = makeEngine({drive});
    const int index = engine->GetDeviceCount() - 1;
    QCOMPARE(engine->GetMediaState(index) & kMediaStateBlank, 0); // offered as rewritable, not blank
    CRecordingHandler handler;
    burn(engine, index, QStringLiteral("SECOND"), {}, {second}, true, &handler);
    QVERIFY(handler.waitFinished(60000));
    engine->Release();
    QCOMPARE(handler.events().last(), QStringLiteral("finished 0"));

    bool ok = false;
    const QString files = xorriso({QStringLiteral("-indev"), drive, QStringLiteral("-find"), QStringLiteral("/"),
                                   QStringLiteral("-type"), QStringLiteral("f")}, &ok);
    QVERIFY2(ok, qPrintable(files));
    QVERIFY(files.contains(QStringLiteral("'/second.txt'")));
    QVERIFY(!files.contains(QStringLiteral("first.txt")));
    QVERIFY(QFileInfo(drive).size() < 500 * 1024); // nothing of the old image is left behind
}

KALVORA_TEST_GUILESS_MAIN(TestDiscburner)
#include "test_discburner.moc"
