// Application folders under the test's XDG folders and beside the program.
#include "appfolders.h"
#include "localcopyname.h"
#include "ctestenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

// Checks the application folder functions and the mapping from server file names to local ones. Qt
// Test calls initTestCase() first, then the other slots in the order they are declared, and runs a
// slot once for each row of its _data partner. The organization and application names are
// process-wide and form part of the expected paths, so they are set once up front and a test that
// changes them puts them back.
class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both names have to be in place before the first getAppDataLocation() call, since its
        // answer is kept from then on.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
    }

    void dataFoldersFollowXdgDataHome()
    {
        const QString appData = ktest::environment().xdgDataHome() + QStringLiteral("/Velmora/Kalvora");
        QCOMPARE(kalvora::getAppDataLocation(), appData);
        QCOMPARE(kalvora::getImagesFolder(), appData + QStringLiteral("/Images"));
        QCOMPARE(kalvora::getAppSettingsFolder(), appData + QStringLiteral("/Settings"));
        QCOMPARE(kalvora::getTempFolder(), appData + QStringLiteral("/Temp"));
        // Nothing is created.
        QVERIFY(!QFileInfo::exists(appData));
    }

    void dataLocationIsCached()
    {
        const QString first = kalvora::getAppDataLocation();
        // A fresh computation would now end in /Velmora/Other, so an equal result shows that the
        // first one was reused.
        QCoreApplication::setApplicationName(QStringLiteral("Other"));
        QCOMPARE(kalvora::getAppDataLocation(), first);
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
    }

    void programFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sibling");
        QTest::newRow("locale") << kalvora::getLocaleFolder() << "locale";
        QTest::newRow("setting") << kalvora::getSettingFolder() << "setting";
        QTest::newRow("tool") << kalvora::toolDirectoryPath() << "tool";
    }
    void programFolders()
    {
        QFETCH(QString, path);
        QFETCH(QString, sibling);
        const QString program = QCoreApplication::applicationDirPath();
        QCOMPARE(kalvora::getAppDir(), program);
        QVERIFY(QFileInfo(path).isAbsolute());
        // The folder lies next to the program's own: a program in /opt/app/bin gives
        // /opt/app/locale. Both sides are cleaned, so a path that still contains ".." passes too.
        QCOMPARE(QDir::cleanPath(path), QDir::cleanPath(program + QStringLiteral("/..")) + QLatin1Char('/') + sibling);
    }

    // The local names of server file names: a bare name is its own; names
    // that reduce to one bare name get names of their own, the same each time.
    void localCopyNames_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("other"); // reduces to the same bare name
        QTest::addColumn<QString>("bare");
        QTest::newRow("folder") << "a/IMG_1.jpg" << "b/IMG_1.jpg" << "IMG_1.jpg";
        QTest::newRow("parent step") << "../IMG_1.jpg" << "IMG_1.jpg" << "IMG_1.jpg";
        QTest::newRow("absolute path") << "/etc/IMG_1.jpg" << "/var/IMG_1.jpg" << "IMG_1.jpg";
        QTest::newRow("back slashes") << "a\\b.lay" << "a/b.lay" << "b.lay";
        QTest::newRow("drive") << "C:b.lay" << "b.lay" << "b.lay";
        QTest::newRow("no suffix") << "x/README" << "README" << "README";
        QTest::newRow("two dots") << "x/p.tar.jpg" << "y/p.tar.jpg" << "p.tar.jpg";
    }
    void localCopyNames()
    {
        QFETCH(QString, server);
        QFETCH(QString, other);
        QFETCH(QString, bare);
        const QString name = kalvora::localCopyName(server);
        QCOMPARE(kalvora::localCopyName(server), name);
        // In the rows where the other name is already bare, such as "IMG_1.jpg", that name keeps
        // itself, so the reduced one must not collide with it.
        QVERIFY(name != kalvora::localCopyName(other));
        QVERIFY(name != bare);
        QVERIFY(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':')));
        // The bare name's stem and suffix stay, so the kind of file is known.
        const int dot = bare.indexOf(QLatin1Char('.'));
        // The stem is cut at the last dot, so "p.tar.jpg" must give a name starting with "p.tar"
        // and ending in the suffix "jpg". Without a dot the whole of "README" is the stem and the
        // suffix must stay empty.
        QVERIFY2(name.startsWith(dot < 0 ? bare : bare.left(bare.lastIndexOf(QLatin1Char('.')))), qPrintable(name));
        QCOMPARE(QFileInfo(name).suffix(), QFileInfo(bare).suffix());
    }
    void ordinaryNamesStay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("image") << "20240201_0002.jpg";
        QTest::newRow("thumbnail") << "IMGt_0001.jpg";
        QTest::newRow("layout") << "VWR_A_normal.png";
        QTest::newRow("tag") << "IMG_0001_20240201_3.kva";
        QTest::newRow("no suffix") << "README";
        QTest::newRow("spaces") << "Chart of Ann.xml";
    }
    void ordinaryNamesStay()
    {
        QFETCH(QString, name);
        QCOMPARE(kalvora::localCopyName(name), name);
    }
    void noFilePart_data()
    {
        QTest::addColumn<QString>("name");
        // "a/" ends at its separator, "..", "x/." and "../.." end in a folder step, and "C:" is a
        // drive alone, so no file name can be taken from them.
        for (const char* name : {"", "a/", "..", "x/.", "../..", "C:"})
            QTest::newRow(name[0] ? name : "empty") << QString::fromLatin1(name);
    }
    void noFilePart()
    {
        QFETCH(QString, name);
        // QString() compares equal to both a null and an empty string, so either passes.
        QCOMPARE(kalvora::localCopyName(name), QString());
    }
};

KALVORA_TEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
