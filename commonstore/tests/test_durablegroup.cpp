// The durable group: files written into it are whole under their real names,
// its commit syncs each folder once, a failed write keeps the old file and
// fails the group, and a failed group refuses the sends of its scope.
#include "ctestenvironment.h"
#include "fulldisk.h"
#include "transfer/cdurablegroup.h"
#include "transfer/coutbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kalvora::CDurableGroup;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the folder holds besides the named files: temporary names left behind.
QStringList leftovers(const QString& folder, const QStringList& expected)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

} // namespace

class TestDurableGroup : public QObject
{
    Q_OBJECT

private slots:
    void commitSyncsOnce()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString images = root.filePath(QStringLiteral("Images"));
        const QString marks = root.filePath(QStringLiteral("Outbox"));
        QVERIFY(QDir().mkpath(images) && QDir().mkpath(marks));
        CDurableGroup group;
        QVERIFY(!group.hasPending());
        QVERIFY(group.write(images + QStringLiteral("/a.tag"), "first"));
        QVERIFY(group.write(images + QStringLiteral("/b.tag"), "second"));
        QVERIFY(group.write(marks + QStringLiteral("/a.json"), "{}"));
        // Whole under their real names before the commit.
        QCOMPARE(readAll(images + QStringLiteral("/a.tag")), QByteArray("first"));
        QCOMPARE(readAll(marks + QStringLiteral("/a.json")), QByteArray("{}"));
        QVERIFY(group.hasPending());
        QVERIFY(group.commit());
        // Both folders in one commit.
        QCOMPARE(group.syncCount(), 1);
        QVERIFY(!group.hasPending());
        // Nothing new: nothing to sync.
        QVERIFY(group.commit());
        QCOMPARE(group.syncCount(), 1);
        QCOMPARE(leftovers(images, {QStringLiteral("a.tag"), QStringLiteral("b.tag")}), QStringList());
        QCOMPARE(leftovers(marks, {QStringLiteral("a.json")}), QStringList());
    }

    // A file moved on or removed by a later step before the commit: the
    // commit still holds (its folder's file system is synced for it).
    void fileGoneBeforeTheCommit()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        CDurableGroup group;
        QVERIFY(group.write(root.filePath(QStringLiteral("a.tag")), "moved"));
        QVERIFY(group.write(root.filePath(QStringLiteral("b.tag")), "removed"));
        QVERIFY(QFile::rename(root.filePath(QStringLiteral("a.tag")), root.filePath(QStringLiteral("c.tag"))));
        QVERIFY(QFile::remove(root.filePath(QStringLiteral("b.tag"))));
        QVERIFY(group.commit());
        QVERIFY(!group.failed());
        QCOMPARE(readAll(root.filePath(QStringLiteral("c.tag"))), QByteArray("moved"));
    }

    void replaceIsAtomic()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(QStringLiteral("x.kavrtag"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old contents") > 0);
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QFile held(path);
        QVERIFY(held.open(QIODevice::ReadOnly));
        CDurableGroup group;
        QVERIFY(group.write(path, "new"));
        QVERIFY(group.commit());
        QCOMPARE(readAll(path), QByteArray("new"));
        // Replaced by a rename: a reader of the old file still reads it whole.
        QCOMPARE(held.readAll(), QByteArray("old contents"));
        QCOMPARE(QFile::permissions(path) & 0x0077, QFile::Permissions());
        QCOMPARE(leftovers(root.path(), {QStringLiteral("x.kavrtag")}), QStringList());
    }

    void copyIsWhole()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 4096);
        const QString source = root.filePath(QStringLiteral("photo.jpg"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        const QString folder = root.filePath(QStringLiteral("Images"));
        QVERIFY(QDir().mkpath(folder));
        CDurableGroup group;
        QVERIFY(group.copy(source, folder + QStringLiteral("/copy.jpg")));
        QCOMPARE(readAll(folder + QStringLiteral("/copy.jpg")), bytes);
        // A source that is gone fails the group and leaves nothing behind.
        QString error;
        QVERIFY(!group.copy(root.filePath(QStringLiteral("gone.jpg")), folder + QStringLiteral("/gone.jpg"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!group.commit());
        QCOMPARE(leftovers(folder, {QStringLiteral("copy.jpg")}), QStringList());
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("folder refused") << false;
        QTest::newRow("disk full") << true;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, fullDisk);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QString folder = root.filePath(QStringLiteral("Images"));
        QVERIFY(QDir().mkpath(folder));
        QByteArray bytes = "new";
        bool mounted = false;
        // Unmounted however the case ends.
        const auto unmount = [&mounted, folder](void*) {
            if (mounted)
                QProcess::execute(QStringLiteral("umount"), {folder});
        };
        const std::unique_ptr<void, decltype(unmount)> guard(&mounted, unmount);
        if (fullDisk) {
            // A small file system of its own, filled by the write.
            if (QProcess::execute(QStringLiteral("mount"),
                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                   QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder})
                != 0)
                QSKIP("no tmpfs can be mounted here");
            mounted = true;
            bytes = QByteArray(256 * 1024, 'x');
        }
        const QString path = folder + QStringLiteral("/a.tag");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        CDurableGroup group;
        QVERIFY(group.write(folder + QStringLiteral("/b.tag"), "kept"));
        const QString target = fullDisk ? path : root.filePath(QStringLiteral("Images/a.tag/inside"));
        QString error;
        QVERIFY(!group.write(target, bytes, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(group.failed());
        QVERIFY(!group.commit());
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(leftovers(folder, {QStringLiteral("a.tag"), QStringLiteral("b.tag")}), QStringList());
    }

    void scopeRefusesSendsOfAFailedGroup()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(CDurableGroup::current() == nullptr);
        QVERIFY(CDurableGroup::commitBeforeSend());
        CDurableGroup group;
        {
            const CDurableGroup::CScope scope(&group);
            QCOMPARE(CDurableGroup::current(), &group);
            QVERIFY(CDurableGroup::writeFile(CDurableGroup::current(), root.filePath(QStringLiteral("a")), "a"));
            QVERIFY(CDurableGroup::commitBeforeSend());
            QCOMPARE(group.syncCount(), 1);
            CDurableGroup inner;
            {
                const CDurableGroup::CScope nested(&inner);
                QCOMPARE(CDurableGroup::current(), &inner);
            }
            QCOMPARE(CDurableGroup::current(), &group);
            QVERIFY(!group.write(root.filePath(QStringLiteral("missing/b")), "b"));
            QVERIFY(!CDurableGroup::commitBeforeSend());
            QVERIFY(!CDurableGroup::commitBeforeSend());
        }
        QVERIFY(CDurableGroup::current() == nullptr);
        QVERIFY(CDurableGroup::commitBeforeSend());
    }

    void outboxMarkIntoAGroup()
    {
        // A mark that cannot be written is a failed keep: the put says so,
        // and its group is left as it was, so that the item still goes out.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        kalvora::COutbox::SItem item;
        item.kind = kalvora::COutbox::eThumbnail;
        item.name = QStringLiteral("a_t.jpg");
        item.path = root.filePath(QStringLiteral("a_t.jpg"));
        CDurableGroup group;
        QVERIFY(kalvora::COutbox::put(item, &group));
        QVERIFY(group.hasPending());
        QVERIFY(group.commit());
        QVERIFY(kalvora::COutbox::holds(item.kind, item.name));
        kalvora::COutbox::take(item.kind, item.name);
        const QString kindFolder = QFileInfo(kalvora::COutbox::markPath(item.kind, item.name)).absolutePath();
        QVERIFY(QDir(kindFolder).removeRecursively());
        {
            QFile blocker(kindFolder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const int failedBefore = kalvora::COutbox::failedKeeps();
        CDurableGroup refused;
        QVERIFY(!kalvora::COutbox::put(item, &refused));
        QCOMPARE(kalvora::COutbox::failedKeeps(), failedBefore + 1);
        QVERIFY(!refused.failed());
        QVERIFY(refused.commit());
        QVERIFY(QFile::remove(kindFolder));
    }

    // The outbox folder on a full file system: neither a mark written alone
    // nor one in a group is taken for kept (no empty mark under its name),
    // and once space is freed the same put keeps it whole.
    void fullDiskIsAFailedKeep()
    {
        const QString outbox = kalvora::COutbox::folder();
        QVERIFY(QDir().mkpath(outbox));
        const ktest::CFullDisk disk(outbox);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(disk.filled());
        QVERIFY(QDir().mkpath(outbox + QStringLiteral("/chart")));
        QString error;
        QVERIFY(!CDurableGroup::writeFile(nullptr, outbox + QStringLiteral("/chart/alone.json"), "{\"a\":1}", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(outbox + QStringLiteral("/chart/alone.json")));

        QTemporaryDir root;
        QVERIFY(root.isValid());
        kalvora::COutbox::SItem item;
        item.kind = kalvora::COutbox::eChart;
        item.name = QStringLiteral("CHART_K0003_000001.xml");
        item.path = root.filePath(item.name);
        item.chartNo = QStringLiteral("K0003");
        item.fileType = 7;
        for (const bool inGroup : {false, true}) {
            CDurableGroup group;
            QVERIFY(!kalvora::COutbox::put(item, inGroup ? &group : nullptr));
            QVERIFY(!group.failed());
            QVERIFY(!kalvora::COutbox::holds(item.kind, item.name));
        }
        QCOMPARE(leftovers(outbox + QStringLiteral("/chart"), {}), QStringList());
        // Space freed: kept whole.
        QVERIFY(disk.free());
        QVERIFY(kalvora::COutbox::put(item, nullptr));
        kalvora::COutbox::SItem read;
        QVERIFY(kalvora::COutbox::find(item.kind, item.name, &read));
        QCOMPARE(read.chartNo, item.chartNo);
        kalvora::COutbox::take(item.kind, item.name);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestDurableGroup)
#include "test_durablegroup.moc"
