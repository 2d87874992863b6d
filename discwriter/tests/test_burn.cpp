// The disc writer's dialog with the real engine (libburn and libisofs) onto a
// pseudo drive, an image file; Debian's xorriso reads the written image back.

#include "ctestenvironment.h"
#include "discwriterdialog.h"
#include "kpmessagewatcher.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

namespace {

// Creates the missing folders first. True only if every byte was written; empty data gives an
// empty file and true.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A missing file gives the same empty array as an empty one, so compare against content that is
// not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets ok only if the program ended by itself within 60 seconds with exit code 0. Error output is
// merged into the returned text, which the checks print when they fail.
QString xorriso(const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xorriso"), arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

class TestDiscwriterBurn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void burnOntoPseudoDrive();

private:
    // Runs the dialog on the pseudo drive and presses Burn; false when it did not end.
    bool burn(const QStringList& folders, const QStringList& files, const QString& label, int* barAtEnd,
              QStringList* messages);

    QTemporaryDir m_dir;
    void* m_library = nullptr;
    AllocDiscwriterFunction m_factory = nullptr;
    // Path of the image file that stands in for the disc.
    QString m_drive;
};

void TestDiscwriterBurn::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The real engine is loaded from the build folder, so it must have been built before this test
    // runs.
    const QString library = ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/Discwriter/libDiscwriter.so");
    m_library = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_library, dlerror());
    m_factory = reinterpret_cast<AllocDiscwriterFunction>(dlsym(m_library, DISCWRITER_FACTORY_NAME));
    QVERIFY(m_factory);
    m_drive = m_dir.filePath(QStringLiteral("disc/export.iso"));
    // The empty file is the blank disc of the first burn. Writing it also creates the "disc"
    // folder.
    QVERIFY(writeFile(m_drive, QByteArray()));
    // Set before the first engine is created, so that the pseudo drive is known by then.
    qputenv("KALVORA_DISCWRITER_DRIVES", QFile::encodeName(m_drive));
}

// The engines' code lies in the library, so they must have been released before it is unloaded;
// burn does that before it returns.
void TestDiscwriterBurn::cleanupTestCase()
{
    if (m_library)
        dlclose(m_library);
}

bool TestDiscwriterBurn::burn(const QStringList& folders, const QStringList& files, const QString& label,
                              int* barAtEnd, QStringList* messages)
{
    IDiscwriter* engine = m_factory();
    // The inner block makes the dialog and the watcher go away before Release, because the dialog
    // works with the engine until its end.
    bool ended = false;
    {
        CKpMessageWatcher watcher;
        DiscwriterDialog dialog(folders, files, engine, QStringLiteral("en_US"), QString());
        auto* devices = dialog.findChild<QComboBox*>(QStringLiteral("_cmbDevice"));
        if (!dialog.isFailed() && devices->count() > 0) {
            // Real drives come first, when the machine has any.
            devices->setCurrentIndex(devices->count() - 1);
            dialog.SetVolumeLabel(label);
            // The spy has to listen before the click, or a quick end could be missed.
            QSignalSpy finished(&dialog, &QDialog::finished);
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn"))->click();
            // Waiting here keeps the event loop running, which the watcher's timer needs in order
            // to answer the final message box that the dialog shows.
            ended = QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000);
            *barAtEnd = dialog.findChild<QProgressBar*>(QStringLiteral("_pgbProgress"))->value();
        }
        // Stopped while the dialog still exists, so that no report arrives for a destroyed one.
        engine->Stop();
        *messages = watcher.texts();
    }
    engine->Release();
    return ended;
}

void TestDiscwriterBurn::burnOntoPseudoDrive()
{
    const QString folder = m_dir.filePath(QStringLiteral("source/20260131_142530"));
    // 700 * 1024 + 4 = 716804 bytes, which is 350 full blocks of 2048 and 4 bytes more. The tail
    // therefore lies in a last block that is hardly filled, and a lost or cut end would show up in
    // the comparison. The folder and file names hold spaces and umlauts for the same kind of check
    // on names.
    const QByteArray image = QByteArray(700 * 1024, '\x42') + "tail";
    QVERIFY(writeFile(folder + QStringLiteral("/Patient Jürgen Groß/lateral ceph.dcm"), image));
    QVERIFY(writeFile(folder + QStringLiteral("/index.xml"), "<export/>"));
    const QString zip = m_dir.filePath(QStringLiteral("source/Patient export 2026-01-31.zip"));
    QVERIFY(writeFile(zip, "zip content"));

    int bar = 0;
    QStringList messages;
    QVERIFY(burn({folder}, {zip}, QStringLiteral("Clinic Export 1"), &bar, &messages));
    // Exactly one box, with the success text; an error box during the burn would make the list
    // longer.
    QCOMPARE(messages, QStringList {"Disk Burning Finished"});
    QCOMPARE(bar, 100);

    bool ok = false;
    const QString pvd = xorriso({QStringLiteral("-indev"), m_drive, QStringLiteral("-pvd_info")}, &ok);
    QVERIFY2(ok, qPrintable(pvd));
    // The white space required at the end makes sure the label stops there and has nothing after
    // it.
    QVERIFY2(pvd.contains(QRegularExpression(QStringLiteral("Volume Id\\s*:\\s*Clinic Export 1\\s"))), qPrintable(pvd));
    const QString out = m_dir.filePath(QStringLiteral("extracted"));
    // xorriso refuses to write to the local disk until -osirrox is switched on, which is why that
    // option comes first.
    const QString extract = xorriso({QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), m_drive,
                                     QStringLiteral("-extract"), QStringLiteral("/"), out}, &ok);
    QVERIFY2(ok, qPrintable(extract));
    // The given folder appears in the root of the disc under its own name, and the single file
    // next to it.
    QCOMPARE(readFile(out + QStringLiteral("/20260131_142530/Patient Jürgen Groß/lateral ceph.dcm")), image);
    QCOMPARE(readFile(out + QStringLiteral("/20260131_142530/index.xml")), QByteArray("<export/>"));
    QCOMPARE(readFile(out + QStringLiteral("/Patient export 2026-01-31.zip")), QByteArray("zip content"));

    // The drive now holds an image: offered as a rewritable disc and written over.
    const QString second = m_dir.filePath(QStringLiteral("source/second.txt"));
    QVERIFY(writeFile(second, "second export"));
    // Uses a new engine and dialog on the same image file; burn replaces the list of messages, so
    // the first one is not counted again.
    QVERIFY(burn({}, {second}, QStringLiteral("SECOND"), &bar, &messages));
    QCOMPARE(messages, QStringList {"Disk Burning Finished"});
    const QString files = xorriso({QStringLiteral("-indev"), m_drive, QStringLiteral("-find"), QStringLiteral("/"),
                                   QStringLiteral("-type"), QStringLiteral("f")}, &ok);
    QVERIFY2(ok, qPrintable(files));
    QVERIFY(files.contains(QStringLiteral("'/second.txt'")));
    // The earlier files must be gone, which shows that the disc was written over and not added to.
    QVERIFY(!files.contains(QStringLiteral("lateral ceph.dcm")));
}

KALVORA_TEST_MAIN(TestDiscwriterBurn)
#include "test_burn.moc"
