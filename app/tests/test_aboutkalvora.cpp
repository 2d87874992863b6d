// The about box: the product tab first, the six notice headers with or
// without their files, the licence text, and the EU labels by language.
#include "about/caboutkalvora.h"

#include "settingfiles/brandingconfig.h"

#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "programfolders.h"
#include "settings/csettingdata.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QResource>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Checks the about box through its child widgets, found by object name, and through its static
// notice text. The tests share one settings object, which the common store points to while they
// run. A language set in one test therefore stays for the next, and tests that depend on it set
// their own before building a box. Files copied to the installation folder are shared state too:
// the notice checks expect to find none there when they start.
class TestAboutKalvora : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

private slots:
    void initTestCase() { kalvora::CCommonstore::getInstance().setSettingData(&m_settings); }
    // The store outlives this object, so the pointer to its member is taken back before the member
    // is destroyed.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    void productTab()
    {
        CAboutKalvora box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.findChild<QTabWidget*>("wdgTab")->currentIndex(), 0);
        box.show();
        // The box is opened with show() because exec() would block here. click() runs the
        // connected slots before it returns, so the result and the visibility can be checked
        // without waiting for events.
        box.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }

    // A notice whose file is absent keeps its header and contributes empty text, so its section is
    // rule, name, rule and two blank lines.
    void notices()
    {
        const QString rule(36, QLatin1Char('='));
        QString expected;
        for (const char* name : {"COPYING.QT.txt", "LICENSE.GPLv2", "LICENSE.GPLv3", "LICENSE.LGPLv21",
                                 "LICENSE.LGPLv3", "COPYING.DCMTK.txt"})
            expected += rule + "\n" + name + "\n" + rule + "\n\n\n";
        // Compares the whole text, so order, rule length and blank lines all count. It holds only
        // while none of the six files is in the installation folder.
        QCOMPARE(CAboutKalvora::openSourceNoticeText(), expected);

        QFile dcmtk(kalvora::getInstallFolder() + QStringLiteral("/COPYING.DCMTK.txt"));
        QVERIFY(dcmtk.open(QIODevice::WriteOnly));
        dcmtk.write("DCMTK notice\n");
        // Closing writes out the buffered text before the notice text opens the file by itself.
        dcmtk.close();
        // The file's own line end is followed by the section's two, hence three in a row.
        // Comparing the end is enough because this notice is the last of the six.
        QVERIFY(CAboutKalvora::openSourceNoticeText().endsWith("COPYING.DCMTK.txt\n" + rule + "\nDCMTK notice\n\n\n"));
        dcmtk.remove();
    }

    // The build ships a text for every notice the box lists and for the
    // application licence: copied into this run's installation folder, each
    // section of the box has text under its header.
    void shippedNoticesHaveText()
    {
        const QString rule(36, QLatin1Char('='));
        const QString build = ktest::CTestEnvironment::buildDir();
        QStringList names;
        const QStringList lines = CAboutKalvora::openSourceNoticeText().split(QLatin1Char('\n'));
        for (int i = 0; i + 2 < lines.size(); ++i) {
            if (lines.at(i) == rule && lines.at(i + 2) == rule)
                names << lines.at(++i);
        }
        // With an empty list the loops below would check nothing and still pass.
        QCOMPARE(names.size(), 6);
        QStringList copies;
        for (const QString& name : qAsConst(names)) {
            const QString copy = kalvora::getInstallFolder() + QLatin1Char('/') + name;
            // QFile::copy does not overwrite, so a file already at the target fails the test here.
            QVERIFY2(QFile::copy(build + QLatin1Char('/') + name, copy), qPrintable(name));
            copies << copy;
        }
        const QString licence = kalvora::getResourceFolder() + QStringLiteral("/text/application_license.txt");
        // QFile::copy creates no folders; mkpath also succeeds when the folder exists.
        QVERIFY(QDir().mkpath(QFileInfo(licence).path()));
        QVERIFY(QFile::copy(build + QStringLiteral("/resource/text/application_license.txt"), licence));
        copies << licence;
        // From here on the copies go away however the test ends, since a failing QVERIFY returns
        // from the function.
        const auto removeCopies = qScopeGuard([&copies] {
            for (const QString& copy : qAsConst(copies))
                QFile::remove(copy);
        });

        CAboutKalvora box;
        const QString notices = box.findChild<QPlainTextEdit*>("edtAboutOpenSourceInfo")->toPlainText();
        for (int i = 0; i < names.size(); ++i) {
            const QString header = rule + QLatin1Char('\n') + names.at(i) + QLatin1Char('\n') + rule + QLatin1Char('\n');
            const int from = notices.indexOf(header);
            QVERIFY2(from >= 0, qPrintable(names.at(i)));
            // A section ends where the next header starts, the last one at the end of the text.
            // Searching from this header on keeps earlier text out.
            const int to = i + 1 < names.size() ? notices.indexOf(rule + QLatin1Char('\n') + names.at(i + 1), from)
                                                : notices.size();
            // Trimming removes the blank lines that follow every notice, so a header without text
            // counts as 0 characters.
            const QString section = notices.mid(from + header.size(), to - from - header.size()).trimmed();
            QVERIFY2(section.size() > 200, qPrintable(QStringLiteral("%1: %2 characters").arg(names.at(i)).arg(section.size())));
        }
        const QString text = box.findChild<QPlainTextEdit*>("edtAboutNotice")->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Kalvora")) && text.trimmed().size() > 100, qPrintable(text));
    }

    // The rows show that letter case is ignored for French, and that the code itself decides:
    // en_UK shows the labels, en_GB does not.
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
        // The box is never shown, so isVisible() would be false for every label. isHidden() tells
        // whether the label itself was hidden.
        for (const char* name : {"lblCEAddressFranceLogo", "lblCEAddressFrance", "lblCEAddressFranceDetail",
                                 "lblCELogoSymbols"})
            QCOMPARE(!box.findChild<QLabel*>(name)->isHidden(), shown);
        QVERIFY(box.findChild<QWidget*>("wdgChinaInfo")->isHidden());
        QCOMPARE(box.findChild<QLabel*>("lblMFDSProduct")->text(), QStringLiteral("치과영상분석소프트웨어"));
    }

    // Every field of the Information tab whose text is fixed shows it, the
    // CE titles in bold but the serial number's.
    void informationTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        const struct
        {
            const char* name = nullptr;
            const char* text = nullptr;
            bool bold = false;
        } rows[] = {
            {"lblMFDSProductTitle", "품목명", false},
            {"lblMFDSProduct", "치과영상분석소프트웨어", false},
            {"lblMFDSModelTitle", "모델명", false},
            {"lblMFDSModel", "Kalvora", false},
            {"lblMFDSManufactureCurtifyTitle", "제조허가번호", false},
            {"lLblMFDSCompanyTitle", "제조업체명", false},
            {"lblMFDSAddressTitle", "주소", false},
            {"lblMFDSManufactureNoTitle", "제조번호", false},
            {"lblMFDSManufactureNo", "별도 표기", false},
            {"lblMFDSManufactureDateTitle", "제조연월", false},
            {"lblMFDSManufactureDate", "별도 표기", false},
            {"lblMFDSSerialTitle", "시리얼 넘버", false},
            {"lblMFDSSerial", "별도 표기", false},
            {"lblMFDSPackage", "포장단위", false},
            {"lblMFDSPackageValue", "1 세트", false},
            {"lblMFDSManualTitle", "사용방법", false},
            {"lblMFDSManual", "자세한 사항은 사용설명서 참조", false},
            {"lblMFDSComment", "본 제품은 의료기기임", false},
            {"lblCEProductTitle", "Product : ", true},
            {"lblCEProduct", "Dental Imaging Processing Software for X-ray System", false},
            {"lblCEModelTitle", "Model : ", true},
            {"lblCEModel", "Kalvora", false},
            {"lblCEWebsiteTitle", "Website : ", true},
            {"lblCEMadeIn", "MADE IN REPUBLIC OF KOREA", false},
            {"lblCESerialTitle", "Serial No. : ", false},
            {"lblCESerial", "Marked On The Product", false},
            {"lblCEVersionTitle", "Software Version : ", true},
            {"lblCEVersion", "Marked On The Product", false},
        };
        // The row carries the widget's name, so a failure names the label. The Korean texts need
        // fromUtf8; Latin-1 would turn each byte into a character.
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.text) << row.bold;
    }
    void informationTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        // The language rows before this test leave en_GB in the shared settings.
        m_settings.getSharingSettingData()->getEnvironment()->setLanguage(QStringLiteral("C"));
        CAboutKalvora box;
        const QLabel* field = box.findChild<QLabel*>(name);
        QVERIFY(field);
        QCOMPARE(field->text(), text);
        QCOMPARE(field->font().bold(), bold);
        QVERIFY(!field->isHidden());
    }

    // The Information tab under the built skin: the CE label's maker is the
    // company the Product tab shows, and every labelling symbol shows its picture.
    void informationTab()
    {
        const QString skin = qEnvironmentVariable("KALVORA_BUILD_DIR") + QStringLiteral("/resource/theme/natural");
        QVERIFY(QResource::registerResource(skin + QStringLiteral("/skin.rcc")));
        // Guards run in reverse order: the box goes first, then the style sheet, and only then the
        // resources the sheet may refer to.
        const auto unregister = qScopeGuard([&] { QResource::unregisterResource(skin + QStringLiteral("/skin.rcc")); });
        QFile sheet(skin + QStringLiteral("/skin.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // Two of the symbols checked below, lblCEAddressFranceLogo and lblCELogoSymbols, are
        // hidden in languages without the EU labels.
        m_settings.getSharingSettingData()->getEnvironment()->setLanguage(QStringLiteral("fr_FR"));
        // The branding texts as start-up reads them: no branding file, the defaults.
        kalvora::loadOemConfig();
        CAboutKalvora box;
        // Qt applies the style sheet to a widget at the latest when it is first shown, so the page
        // is made current and the window exposed before its labels are read.
        box.findChild<QTabWidget*>("wdgTab")->setCurrentIndex(1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QString company = box.findChild<QLineEdit*>("edtAboutCompany")->text();
        // Two empty texts would also compare equal.
        QVERIFY(!company.isEmpty());
        QCOMPARE(box.findChild<QLabel*>("lblCEAddressCompany")->text(), company);
        for (const char* name : {"lblCEAddressLogo", "lblCEAddressFranceLogo", "lblCELogoSerial", "lblRxOnlyLogoSymbols",
                                 "lblCELogoSymbols", "lblCautionLogoSymbols", "lblManualLogoSymbols"}) {
            const QLabel* symbol = box.findChild<QLabel*>(name);
            QVERIFY2(symbol, name);
            const QImage picture = symbol->pixmap(Qt::ReturnByValue).toImage();
            QVERIFY2(!picture.isNull(), name);
            // A picture can be non-null yet fully transparent, which gives 0 here. At least 21
            // pixels must be more than half opaque.
            int drawn = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    drawn += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
            QVERIFY2(drawn > 20, name);
        }
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestAboutKalvora, QApplication)
#include "test_aboutkalvora.moc"
