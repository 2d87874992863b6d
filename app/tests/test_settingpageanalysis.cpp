// The Analysis settings page: reset values and a build that writes nothing,
// thickness as float, the tooth fill into "Fill" (not "FillColor"), a stored
// font size without an entry, the landmark name switch, a cancelled colour
// dialog that writes nothing, read-only, and a round trip through the file.
#include "settings/csettingpageanalysis.h"

#include "ccolorbutton.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "settingfile.h"
#include "settings/csettingdata.h"

#include <QColorDialog>
#include <QComboBox>
#include <QtTest>

class TestSettingPageAnalysis : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

    kalvora::CSharingSettingData::CAnalysis* analysis() { return m_settings.getSharingSettingData()->getAnalysis(); }
    static QComboBox* combo(QWidget& page, const char* name) { return page.findChild<QComboBox*>(QLatin1String(name)); }
    static void pick(QWidget& page, const char* name, const QColor& colour, bool accept)
    {
        CModalDriver driver;
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            dialog->setCurrentColor(colour);
            accept ? dialog->accept() : dialog->reject();
            return true;
        });
        page.findChild<CColorButton*>(QLatin1String(name))->click();
    }

private slots:
    void init() { m_settings.setDefaultSharingSettings(); }

    void resetValues()
    {
        analysis()->getTracingLandmark()->setFontSize(13); // no entry
        kalvora::CSettingData before(nullptr, m_settings);
        CSettingPageAnalysis page(&m_settings);
        QVERIFY(m_settings == before);
        QCOMPARE(combo(page, "cmbSetTracingLandmarkFont")->currentIndex(), -1);
        QCOMPARE(combo(page, "cmbSetTracingLandmarkNameOnOff")->currentText(), QStringLiteral("Landmark Short Name Off"));
        QCOMPARE(combo(page, "cmbSetTracingToothOpacity")->currentText(), QStringLiteral("20%"));
        QCOMPARE(combo(page, "cmbSetChartFontSize")->currentText(), QStringLiteral("12"));
        QCOMPARE(combo(page, "cmbSetAnalysisChartFontSize")->currentText(), QStringLiteral("9"));
        QCOMPARE(combo(page, "cmbSetTracingOutlineThick")->currentText(), QStringLiteral("1.0px"));
        QCOMPARE(page.findChild<CColorButton*>("btnSetTracingLandmarkColor")->getColorName(), QStringLiteral("#0066ff"));
        QCOMPARE(page.findChild<CColorButton*>("btnSetChartMeanColor")->getColorName(), QStringLiteral("#008000"));
    }

    void controlsWriteTheirKeys()
    {
        CSettingPageAnalysis page(&m_settings);
        combo(page, "cmbSetTracingLandmarkThick")->setCurrentIndex(4); // 2.5px
        QCOMPARE(analysis()->getTracingLandmark()->getStrokeThickness(), 2.5f);
        combo(page, "cmbSetTracingLandmarkNameOnOff")->setCurrentIndex(1);
        QVERIFY(analysis()->getTracingLandmarkNameOnOff());
        combo(page, "cmbSetTracingToothOpacity")->setCurrentIndex(5);
        QCOMPARE(analysis()->getTracingTooth()->getFillOpacity(), 0.5f);
        const QString fillColorBefore = analysis()->getTracingTooth()->getFillColor();
        pick(page, "btnSetTracingToothFillColor", QColor(QStringLiteral("#123456")), false);
        QCOMPARE(analysis()->getTracingTooth()->getFill(), QStringLiteral("#ffffff"));
        pick(page, "btnSetTracingToothFillColor", QColor(QStringLiteral("#123456")), true);
        QCOMPARE(analysis()->getTracingTooth()->getFill(), QStringLiteral("#123456"));
        QCOMPARE(analysis()->getTracingTooth()->getFillColor(), fillColorBefore);

        const QString path = ktest::environment().root() + QStringLiteral("/analysis.xml");
        QVERIFY(kalvora::writeSettingDocument(path, &m_settings, true));
        kalvora::CSettingData read(nullptr);
        read.setDefaultSharingSettings();
        QVERIFY(kalvora::readSettingDocument(path, &read));
        const auto* back = read.getSharingSettingData()->getAnalysis();
        QVERIFY(*back->getTracingLandmark() == *analysis()->getTracingLandmark());
        QVERIFY(*back->getTracingTooth() == *analysis()->getTracingTooth());
        QCOMPARE(back->getTracingLandmarkNameOnOff(), true);
        QCOMPARE(back->getChartFontSize(), analysis()->getChartFontSize());
        QCOMPARE(back->getChartMeanTextColor(), analysis()->getChartMeanTextColor());

        page.setPageEnabled(false);
        QVERIFY(!combo(page, "cmbSetAnalysisChartFontSize")->isEnabled());
        QVERIFY(!page.findChild<CColorButton*>("btnSetChartOverColor")->isEnabled());
    }
};

KALVORA_TEST_MAIN(TestSettingPageAnalysis)
#include "test_settingpageanalysis.moc"
