// The main program's folder family.
#include "ctestenvironment.h"
#include "programfolders.h"

#include <QtTest>

using namespace kalvora;

class TestProgramFolders : public QObject
{
    Q_OBJECT
private slots:
    void folders_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir program(QCoreApplication::applicationDirPath());
        program.cdUp();
        const QString root = program.absolutePath();
        QTest::newRow("charts") << getChartsFolder() << data + "/Charts";
        QTest::newRow("consult") << getConsultFolder() << data + "/Consult";
        QTest::newRow("images") << getImagesFolder() << data + "/Images";
        QTest::newRow("consult layouts") << getConsultLayoutFolder() << data + "/Layouts/Consult";
        QTest::newRow("custom viewer layouts") << getCustomViewerLayoutFolder() << data + "/Layouts/Viewer/Custom";
        QTest::newRow("viewer layouts") << getViewerLayoutFolder() << data + "/Layouts/Viewer";
        QTest::newRow("user settings") << getUserSettingsFolder() << data + "/Settings";
        QTest::newRow("temp") << getTempFolder() << data + "/Temp";
        QTest::newRow("install") << getInstallFolder() << root + "/";
        QTest::newRow("data") << getDataFolder() << root + "/data";
        QTest::newRow("face data") << getFaceDataFolder() << root + "/data/fg";
        QTest::newRow("help manual") << getHelpManualPath() << root + "/resource/document/help/Kalvora_User Manual_Eng.chm";
        QTest::newRow("locale") << getLocaleFolder() << root + "/locale";
        QTest::newRow("plugin") << getPluginFolder() << root + "/plugin";
        QTest::newRow("resource") << getResourceFolder() << root + "/resource";
        QTest::newRow("sample data") << getSampleDataFolder() << root + "/data/sample";
        QTest::newRow("setting") << getSettingFolder() << root + "/setting";
        QTest::newRow("theme inside resource") << getThemeFolder() << root + "/resource/theme";
        QTest::newRow("tool") << toolDirectoryPath() << root + "/tool";
    }
    void folders()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QVERIFY(QDir::isAbsolutePath(actual));
        QCOMPARE(actual, expected);
    }

    void stableWhenTheCurrentFolderChanges()
    {
        const QString plugin = getPluginFolder();
        const QString theme = getThemeFolder();
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(ktest::environment().root()));
        QCOMPARE(getPluginFolder(), plugin);
        QCOMPARE(getThemeFolder(), theme);
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY(!QFileInfo::exists(getChartsFolder())); // nothing is created
    }
};

KALVORA_TEST_GUILESS_MAIN(TestProgramFolders)
#include "test_programfolders.moc"
