// The fitting worker of 3D photo creation with the real face library on small
// synthetic photos of the kit's own model, and the ".3dp" package.
#include "c3dphotocreatethread.h"
#include "ctestenvironment.h"
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "fktext.h"
#include "hub/ccommonstore.h"
#include "kitmodelphoto.h"
#include "photo3dpackage.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <streambuf>

using namespace Facekit;

namespace {

// Passes the kit's text output to `onText`.
class CTextHook : public std::streambuf
{
public:
    // While empty, text is discarded. The tests set it before the worker starts and clear it after
    // run() returns, so it does not change while the fit writes.
    std::function<void(const std::string&)> onText;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (onText)
            onText(std::string(s, size_t(n)));
        // Reporting all characters as written keeps the stream out of its error state, which would
        // silence later output.
        return n;
    }
    // The buffer has no storage, so single characters put into the stream arrive here. They are
    // accepted but not passed to onText.
    int overflow(int c) override { return c; }
};

// Must be defined before g_stream, which keeps a pointer to it. Both are globals because the kit
// holds the stream from initTestCase on.
CTextHook g_hook;
std::ostream g_stream(&g_hook);

// A photo of the kit's model as the creation dialog hands it over.
Facesmith::SImageInfo photoRecord(bool frontal, const QString& path, bool onALine = false)
{
    // The trailing slash is needed, since modelPoints appends "si.tri" and "si" directly to this
    // string.
    return kitphoto::photoRecord(
        frontal, path, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../data/fg/photofit/")),
        onALine);
}

// The shared scale-down settings for one test.
struct SSharedSettings
{
    SSharedSettings(int percent, int minimum)
        : settings(nullptr)
    {
        auto* environment = settings.getSharingSettingData()->getEnvironment();
        environment->set3DPhotoCreateScaleDown(percent);
        environment->set3DPhotoCreateScaleDownMinSize(minimum);
        // The store is given a pointer to this object's own member, so the object must outlive
        // every thread run that should see these settings.
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
    }
    // The destructor body runs before the members are destroyed, so the store lets go of the
    // pointer while the settings still exist.
    ~SSharedSettings() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }
    kalvora::CSettingData settings;
};

// Records the worker's signals as they reach the GUI thread.
struct SSignalLog
{
    explicit SSignalLog(C3DPhotoCreateThread* thread)
    {
        // The queued connections run the lambdas in the thread of `context`, not in the worker, so
        // `names` needs no lock.
        QObject::connect(thread, &C3DPhotoCreateThread::signalExportToObjFile, &context, [this] { names << "export"; },
                         Qt::QueuedConnection);
        QObject::connect(thread, &C3DPhotoCreateThread::signalError3DPhotoCreateThread, &context,
                         [this] { names << "error"; }, Qt::QueuedConnection);
        QObject::connect(thread, &C3DPhotoCreateThread::signalFinished3DPhotoCreateThread, &context,
                         [this] { names << "finished"; }, Qt::QueuedConnection);
    }
    // Runs the thread to its end and delivers what it posted.
    QStringList run(C3DPhotoCreateThread* thread)
    {
        names.clear();
        thread->start();
        // This blocks the GUI thread, so nothing is recorded until the worker has ended. On
        // timeout the returned text equals no expected list and the comparison fails.
        if (!thread->wait(120000))
            return {QStringLiteral("still running")};
        // Delivers the queued signals in the order they were emitted. The second pass takes up
        // events posted during the first.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return names;
    }
    QObject context;
    QStringList names;
};

QStringList zipListing(const QString& path)
{
    QProcess unzip;
    // Needs the `unzip` program on the machine; the verbose listing shows each entry's storage
    // method. If it cannot start, the list holds no entries and the caller's comparison fails.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-v"), path});
    unzip.waitForFinished(30000);
    return QString::fromLocal8Bit(unzip.readAllStandardOutput()).split(QLatin1Char('\n'));
}

} // namespace

// Runs the creation worker and the package writer against files in one temporary folder. Qt Test
// calls the slots in declaration order, and that order counts: fitsAndExports leaves the model
// that exportOnly reads, and the cancelling test must come last. Expected signal lists are
// compared whole, so an extra or a misplaced signal fails as well.
class TestPhoto3DCreate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Facekit::setTextStream(&g_stream);
    }

    void fitsAndExports()
    {
        C3DPhotoCreateThread thread;
        SSignalLog log(&thread);
        thread.setModelPath(path("photo3d.fg"));
        thread.setObjPath(path("photo3d.obj"));
        thread.setImageInfos({photoRecord(true, path("front_photo3d.jpg")), photoRecord(false, path("side_photo3d.jpg"))});
        std::string text;
        g_hook.onText = [&text](const std::string& part) { text += part; };
        QCOMPARE(log.run(&thread), (QStringList{"export", "finished"}));
        g_hook.onText = nullptr;
        // Without settings: 50 % and 1024 px, so a 600 px photo is not scaled.
        QVERIFY(text.find("width:600, scaledown:50%, scaleDownMin:1024") != std::string::npos);
        QVERIFY(text.find("scale down photo image") == std::string::npos);
        for (const QString& name : kalvora::photo3d::packageEntryNames() + QStringList{"photo3d.fg"})
            QVERIFY2(QFileInfo(path(name)).size() > 0, qPrintable(name));
        // The points files lie beside each photo path and take its base name, though no test code
        // passes their names to the worker.
        for (const char* points : {"front_photo3d.bpt.xml", "side_photo3d.bpt.xml"})
            QVERIFY2(QFile::exists(path(points)), points);

        // The thread runs again with new records, now under the shared scale-down settings.
        SSharedSettings shared(50, 200);
        // Emptied so that the search below cannot match text of the first run.
        text.clear();
        g_hook.onText = [&text](const std::string& part) { text += part; };
        // Without this, the mesh left by the first run would satisfy the existence check below.
        QFile::remove(path("photo3d.obj"));
        thread.setImageInfos({photoRecord(true, path("front_photo3d.jpg")), photoRecord(false, path("side_photo3d.jpg"))});
        QCOMPARE(log.run(&thread), (QStringList{"export", "finished"}));
        g_hook.onText = nullptr;
        QVERIFY(QFile::exists(path("photo3d.obj")));
        // The 50 % and 200 px set above now let the 600 px photo shrink to 300, which the first
        // run's minimum of 1024 prevented.
        QVERIFY2(text.find("scale down photo image to created 3d : 600 to 300") != std::string::npos, text.c_str());
    }

    void failingFitEmitsOnlyTheError()
    {
        C3DPhotoCreateThread thread;
        SSignalLog log(&thread);
        thread.setModelPath(path("line.fg"));
        thread.setObjPath(path("line.obj"));
        // The `true` puts all points at x 100 with y 40, 100, 160 and so on, a shape the library
        // cannot fit.
        thread.setImageInfos({photoRecord(true, path("lf_photo3d.jpg"), true), photoRecord(false, path("ls_photo3d.jpg"), true)});
        // No "export" comes first: a failed fit stops before the export step, unlike the failing
        // rows of exportOnly.
        QCOMPARE(log.run(&thread), (QStringList{"error"}));
        QVERIFY(!QFile::exists(path("line.obj")));
    }

    // Fewer than two records: the model is only exported.
    void exportOnly_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("obj");
        // The underscore avoids Qt's `signals` keyword macro.
        QTest::addColumn<QStringList>("signals_");
        QTest::newRow("no records") << 0 << "photo3d.fg" << "again.obj" << QStringList{"export", "finished"};
        QTest::newRow("one record") << 1 << "photo3d.fg" << "one.obj" << QStringList{"export", "finished"};
        // "export" precedes "error" here because the signal announces the export before its
        // outcome is known.
        QTest::newRow("no model") << 0 << "absent.fg" << "absent.obj" << QStringList{"export", "error"};
        QTest::newRow("unwritable mesh") << 0 << "photo3d.fg" << "no/such/folder/x.obj" << QStringList{"export", "error"};
    }

    void exportOnly()
    {
        QFETCH(int, records);
        QFETCH(QString, model);
        QFETCH(QString, obj);
        QFETCH(QStringList, signals_);
        QVERIFY(QFile::exists(path("photo3d.fg"))); // from fitsAndExports
        C3DPhotoCreateThread thread;
        SSignalLog log(&thread);
        thread.setModelPath(path(model));
        thread.setObjPath(path(obj));
        std::vector<Facesmith::SImageInfo> infos;
        if (records == 1)
            infos.push_back(photoRecord(true, path("single_photo3d.jpg")));
        thread.setImageInfos(infos);
        QCOMPARE(log.run(&thread), signals_);
        // Each row has its own mesh name, so a file left by an earlier row cannot make this pass.
        // The mesh must exist exactly when the run finished.
        QCOMPARE(QFile::exists(path(obj)), signals_.last() == QLatin1String("finished"));
    }

    void packageStoredInOrder()
    {
        QTemporaryDir folder;
        for (const QString& name : kalvora::photo3d::packageEntryNames()) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The character at index 8 gives each file different content: 'o' for photo3d.obj, 'm'
            // for photo3d.mtl and '.' for photo3d1.png. Long runs of one character would shrink
            // under compression, so "Stored" below is a real choice of the writer.
            file.write(QByteArray(2000, name.at(8).toLatin1())); // compressible
        }
        const QString package = folder.filePath("photo3d.3dp");
        QCOMPARE(kalvora::photo3d::createPackageFile(package, folder.path()), 0);
        QStringList entries;
        for (const QString& line : zipListing(package)) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            // An entry line has eight columns, from length and method to checksum and name, once
            // simplified() has collapsed the padding. The heading, ruler and total lines fail one
            // of the two conditions.
            if (columns.size() >= 8 && columns.last().startsWith(QLatin1String("photo3d"))) {
                QCOMPARE(columns.at(1), QStringLiteral("Stored"));
                entries << columns.last();
            }
        }
        QCOMPARE(entries, (QStringList{"photo3d.obj", "photo3d.mtl", "photo3d1.png"}));

        // A missing entry fails the package and leaves none behind.
        QVERIFY(QFile::remove(folder.filePath("photo3d.mtl")));
        QCOMPARE(kalvora::photo3d::createPackageFile(package, folder.path()), -1005);
        // The package from the successful call above was still there, so this also shows that a
        // failed call does not leave the older one in place.
        QVERIFY(!QFile::exists(package));
        QVERIFY(kalvora::photo3d::createPackageFile(folder.filePath("no/such/photo3d.3dp"), folder.path()) != 0);
    }

    // Last: the library keeps a cancel until its next fit.
    void cancelDuringTheFitEndsWithoutSignal()
    {
        C3DPhotoCreateThread thread;
        SSignalLog log(&thread);
        thread.setModelPath(path("cancelled.fg"));
        thread.setObjPath(path("cancelled.obj"));
        thread.setImageInfos({photoRecord(true, path("cf_photo3d.jpg")), photoRecord(false, path("cs_photo3d.jpg"))});
        // Cancels from inside the fit, when the kit prints this text. Each part is searched alone,
        // so the phrase has to arrive in a single write.
        g_hook.onText = [&thread](const std::string& part) {
            if (part.find("getPhotos elapsed") != std::string::npos)
                thread.cancel();
        };
        const QStringList emitted = log.run(&thread);
        // Cleared before `thread` goes out of scope, as the lambda holds a reference to it.
        g_hook.onText = nullptr;
        QVERIFY(emitted.isEmpty());
        QVERIFY(thread.isCancelled());
        QVERIFY(!QFile::exists(path("cancelled.obj")));
    }

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString path(const char* name) const { return path(QString::fromLatin1(name)); }
    // Lives as long as the test object, which is how files pass from one test to the next; its
    // destructor removes the folder.
    QTemporaryDir m_dir;
};

KALVORA_TEST_MAIN(TestPhoto3DCreate)
#include "test_photo3dcreate.moc"
