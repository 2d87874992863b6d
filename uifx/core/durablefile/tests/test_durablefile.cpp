// The one writer: a committed file holds the whole content under its name; a
// write the disk refuses, a cancelled or an abandoned one leaves the old file
// as it was and no temporary name behind.
#include "cdurablefile.h"
#include "ctestenvironment.h"
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kalvora::CDurableFile;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestDurableFile : public QObject
{
    Q_OBJECT
private slots:
    void keptOrUntouched_data();
    void keptOrUntouched();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void copiedOrMovedWhole_data();
    void copiedOrMovedWhole();
    void copyOnFullDiskKeepsTheOldTarget();
    void replacedFileKeepsItsPermissions();
    void settingsChangedWhole();
};

void TestDurableFile::keptOrUntouched_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("kept");
    QTest::newRow("committed") << "commit" << true;
    QTest::newRow("cancelled") << "cancel" << false;
    QTest::newRow("abandoned") << "none" << false;
    // A library that writes by name only (a DICOM toolkit, a zip writer).
    QTest::newRow("written by name") << "by name" << true;
    QTest::newRow("refused by name") << "by name refused" << false;
}

void TestDurableFile::keptOrUntouched()
{
    QFETCH(QString, end);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    QVERIFY(CDurableFile::writeWhole(path, "old"));
    if (end.startsWith(QLatin1String("by name"))) {
        const bool refused = end.endsWith(QLatin1String("refused"));
        QString error;
        const bool written = CDurableFile::writeByName(
            path,
            [&](const QString& temporary) {
                QFile file(temporary);
                // Nothing under the real name while the library writes.
                return file.open(QIODevice::WriteOnly) && file.write("new content") == 11 && readAll(path) == "old"
                       && !refused;
            },
            &error);
        QCOMPARE(written, kept);
        QCOMPARE(error.isEmpty(), kept);
    } else {
        CDurableFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        QCOMPARE(file.write("new content"), qint64(11));
        // Nothing under the real name before the commit.
        QCOMPARE(readAll(path), QByteArray("old"));
        if (end == QLatin1String("commit"))
            QVERIFY(file.commit());
        else if (end == QLatin1String("cancel"))
            file.cancelWriting();
    }
    QCOMPARE(readAll(path), kept ? QByteArray("new content") : QByteArray("old"));
    QCOMPARE(namesIn(dir.path()), QStringList {QStringLiteral("a.xml")});
}

void TestDurableFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("small") << 100;
    QTest::newRow("past the disk") << 64 * 1024;
}

void TestDurableFile::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("full"));
    ktest::CFullDisk disk(folder);
    if (!disk.mounted())
        QSKIP("no rights to mount a small file system");
    QVERIFY(disk.free());
    const QString path = folder + QStringLiteral("/TreatmentChart.tpl");
    QVERIFY(CDurableFile::writeWhole(path, "old"));
    // Fill the small disk again beside the file.
    QFile filler(folder + QStringLiteral("/fill"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(64 * 1024, 'f'));
    filler.close();
    QString error;
    QVERIFY(!CDurableFile::writeWhole(path, QByteArray(size, 'x'), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), QByteArray("old"));
    QStringList names = namesIn(folder);
    names.sort();
    QCOMPARE(names, (QStringList {QStringLiteral("TreatmentChart.tpl"), QStringLiteral("fill")}));
    // A write into a folder of the target's name is refused, not taken.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("taken"))));
    CDurableFile taken(dir.filePath(QStringLiteral("taken")));
    QVERIFY(!taken.open(QIODevice::WriteOnly));
}

void TestDurableFile::copiedOrMovedWhole_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sourceThere");
    QTest::addColumn<bool>("targetThere");
    QTest::addColumn<bool>("kept");
    // Past one block of the stream: nothing is held whole.
    QTest::newRow("copy, large, onto an old file") << "copy" << (3 << 20) + 17 << true << true << true;
    QTest::newRow("copy, new") << "copy" << 100 << true << false << true;
    QTest::newRow("copy, empty") << "copy" << 0 << true << true << true;
    QTest::newRow("copy, no source") << "copy" << 0 << false << true << false;
    QTest::newRow("copy onto itself") << "self" << 100 << true << true << false;
    QTest::newRow("move onto an old file") << "move" << 100 << true << true << true;
    QTest::newRow("move, new") << "move" << 100 << true << false << true;
    QTest::newRow("move, no source") << "move" << 0 << false << true << false;
    QTest::newRow("move into another file system") << "move across" << 100 << true << true << true;
}

// A copy or a move leaves the target whole (the source's bytes) or as it was,
// the source where it was unless it moved, and no temporary name behind.
void TestDurableFile::copiedOrMovedWhole()
{
    QFETCH(QString, how);
    QFETCH(int, size);
    QFETCH(bool, sourceThere);
    QFETCH(bool, targetThere);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QString targetFolder = dir.path();
    std::unique_ptr<ktest::CFullDisk> other;
    if (how == QLatin1String("move across")) {
        // A small file system of its own, with room (a rename cannot cross to it).
        targetFolder = dir.filePath(QStringLiteral("other"));
        other = std::make_unique<ktest::CFullDisk>(targetFolder);
        if (!other->mounted())
            QSKIP("no rights to mount a small file system");
        QVERIFY(other->free());
    }
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 4096);
    const QString source = dir.filePath(QStringLiteral("source.dcm"));
    const QString target = how == QLatin1String("self") ? source : targetFolder + QStringLiteral("/target.dcm");
    if (sourceThere)
        QVERIFY(CDurableFile::writeWhole(source, bytes));
    if (targetThere && target != source)
        QVERIFY(CDurableFile::writeWhole(target, "old"));
    QString error;
    const bool moving = how.startsWith(QLatin1String("move"));
    const bool done = moving ? CDurableFile::move(source, target, &error) : CDurableFile::copy(source, target, &error);
    QCOMPARE(done, kept);
    QCOMPARE(error.isEmpty(), kept);
    if (kept)
        QCOMPARE(readAll(target), bytes);
    else if (targetThere)
        QCOMPARE(readAll(target), target == source ? bytes : QByteArray("old"));
    QCOMPARE(QFileInfo::exists(source), sourceThere && !(moving && kept));
    for (const QString& folder : {dir.path(), targetFolder})
        for (const QString& name : namesIn(folder))
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
}

// A copy the full disk refuses says why, leaves the old target as it was
// and nothing beside it; once space returns the same copy is kept.
void TestDurableFile::copyOnFullDiskKeepsTheOldTarget()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("full"));
    ktest::CFullDisk disk(folder);
    if (!disk.mounted())
        QSKIP("no rights to mount a small file system");
    QVERIFY(disk.free());
    const QString target = folder + QStringLiteral("/scan.png");
    QVERIFY(CDurableFile::writeWhole(target, "old"));
    QFile filler(folder + QStringLiteral("/fill"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(64 * 1024, 'f'));
    filler.close();
    const QString source = dir.filePath(QStringLiteral("scan.png"));
    const QByteArray bytes(8 * 1024, 's'); // fits once space returns
    QVERIFY(CDurableFile::writeWhole(source, bytes));
    QString error;
    QVERIFY(!CDurableFile::copy(source, target, &error));
    QVERIFY2(error.contains(target) && error.contains(QStringLiteral("No space left on device")), qPrintable(error));
    QCOMPARE(readAll(target), QByteArray("old"));
    QStringList names = namesIn(folder);
    names.sort();
    QCOMPARE(names, (QStringList {QStringLiteral("fill"), QStringLiteral("scan.png")}));
    QVERIFY(disk.free());
    QVERIFY(CDurableFile::copy(source, target, &error));
    QCOMPARE(readAll(target), bytes);
}

void TestDurableFile::replacedFileKeepsItsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QVERIFY(CDurableFile::writeWhole(path, "a=1"));
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(path, own));
    QVERIFY(CDurableFile::writeWhole(path, "a=2"));
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), own);
    QCOMPARE(readAll(path), QByteArray("a=2"));
}

// An ini file changed through the writer keeps what it did not change, takes
// the permissions asked for, and leaves nothing beside it; one whose folder
// cannot hold it is not made.
void TestDurableFile::settingsChangedWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KalvoraAuthClient.ini"));
    QVERIFY(CDurableFile::writeWhole(path, "[Main]\nClientId=kept\n"));
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(CDurableFile::changeSettings(
        path, [](QSettings& ini) { ini.setValue(QStringLiteral("Main/Scope"), QStringLiteral("read")); }, nullptr, own));
    {
        const QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Main/ClientId")).toString(), QStringLiteral("kept"));
        QCOMPARE(ini.value(QStringLiteral("Main/Scope")).toString(), QStringLiteral("read"));
    }
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), own);
    QCOMPARE(namesIn(dir.path()), QStringList {QStringLiteral("KalvoraAuthClient.ini")});
    QString error;
    const QString nowhere = dir.filePath(QStringLiteral("no/such/settings.ini"));
    QVERIFY(!CDurableFile::changeSettings(
        nowhere, [](QSettings& ini) { ini.setValue(QStringLiteral("a"), 1); }, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(nowhere));
}

KALVORA_TEST_MAIN(TestDurableFile)
#include "test_durablefile.moc"
