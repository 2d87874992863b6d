// Application folders under the test's XDG folders and beside the program.
#include "appfolders.h"
#include "ctestenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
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
        QCOMPARE(QDir::cleanPath(path), QDir::cleanPath(program + QStringLiteral("/..")) + QLatin1Char('/') + sibling);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
