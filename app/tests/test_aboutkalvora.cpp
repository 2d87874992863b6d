// The about box: the product tab first, the six notice headers with or
// without their files, the licence text, and the EU labels by language.
#include "about/caboutkalvora.h"

#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "programfolders.h"
#include "settings/csettingdata.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestAboutKalvora : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

private slots:
    void initTestCase() { kalvora::CCommonstore::getInstance().setSettingData(&m_settings); }
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    void productTab()
    {
        CAboutKalvora box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.findChild<QTabWidget*>("wdgTab")->currentIndex(), 0);
        box.show();
        box.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }

    void notices()
    {
        const QString rule(36, QLatin1Char('='));
        QString expected;
        for (const char* name : {"COPYING.QT.txt", "LICENSE.GPLv2", "LICENSE.GPLv3", "LICENSE.LGPLv21",
                                 "LICENSE.LGPLv3", "COPYING.DCMTK.txt"})
            expected += rule + "\n" + name + "\n" + rule + "\n\n\n";
        QCOMPARE(CAboutKalvora::openSourceNoticeText(), expected);

        QFile dcmtk(kalvora::getInstallFolder() + QStringLiteral("/COPYING.DCMTK.txt"));
        QVERIFY(dcmtk.open(QIODevice::WriteOnly));
        dcmtk.write("DCMTK notice\n");
        dcmtk.close();
        QVERIFY(CAboutKalvora::openSourceNoticeText().endsWith("COPYING.DCMTK.txt\n" + rule + "\nDCMTK notice\n\n\n"));
        dcmtk.remove();
    }

    void euLabels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("shown");
        QTest::newRow("source language") << "C" << false;
        QTest::newRow("Korean") << "ko_KR" << false;
        QTest::newRow("French in other letters") << "FR_fr" << true;
        QTest::newRow("en_UK") << "en_UK" << true;
        QTest::newRow("en_GB") << "en_GB" << false;
    }
    void euLabels()
    {
        QFETCH(QString, language);
        QFETCH(bool, shown);
        m_settings.getSharingSettingData()->getEnvironment()->setLanguage(language);
        CAboutKalvora box;
        for (const char* name : {"lblCEAddressFranceLogo", "lblCEAddressFrance", "lblCEAddressFranceDetail",
                                 "lblCELogoSymbols"})
            QCOMPARE(!box.findChild<QLabel*>(name)->isHidden(), shown);
        QVERIFY(box.findChild<QWidget*>("wdgChinaInfo")->isHidden());
        QCOMPARE(box.findChild<QLabel*>("lblMFDSProduct")->text(), QStringLiteral("치과영상분석소프트웨어"));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestAboutKalvora, QApplication)
#include "test_aboutkalvora.moc"
