// The Analysis settings page: reset values and a build that writes nothing,
// thickness as float, the tooth fill into "Fill" (not "FillColor"), a stored
// font size without an entry, the landmark name switch, a cancelled colour
// dialog that writes nothing, read-only, a round trip through the file, and
// each control under the title of its part.
#include "settings/csettingpageanalysis.h"

#include "ccolorbutton.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "settingfile.h"
#include "settings/csettingdata.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

// Drives the Analysis settings page through its real widgets, found by object name, and checks the
// settings object behind it. The page gets a pointer to m_settings, so an edit in a control is
// verified by reading the same object back through analysis(). The test functions share that
// member and rely on init() to return it to defaults before each function and each data row.
// Beyond stored values, the tests cover a save and reload through a file and the geometry of
// labels and titles on the shown page.
class TestSettingPageAnalysis : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

    kalvora::CSharingSettingData::CAnalysis* analysis() { return m_settings.getSharingSettingData()->getAnalysis(); }
    static QComboBox* combo(QWidget& page, const char* name) { return page.findChild<QComboBox*>(QLatin1String(name)); }
    // Clicks a colour button and answers the dialog it opens. The handler has to be registered
    // before click(), because a modal dialog keeps click() from returning until it is closed. The
    // lambda captures by reference, which holds because the driver and the arguments outlive the
    // click.
    static void pick(QWidget& page, const char* name, const QColor& colour, bool accept)
    {
        CModalDriver driver;
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            // The colour is set even when the dialog is then rejected, so a page that took the
            // dialog's colour without checking its result would fail the cancel case.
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
        // The copy is taken after the size 13 is set and before the page exists, so the comparison
        // below sees only what building the page changes.
        kalvora::CSettingData before(nullptr, m_settings);
        CSettingPageAnalysis page(&m_settings);
        QVERIFY(m_settings == before);
        // -1 is Qt's "nothing selected": a stored 13 leaves the box empty instead of being shown
        // as a neighbouring size.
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
        // The list shows percentages while the setting holds a fraction, so the entry at index 5
        // must arrive as 0.5.
        combo(page, "cmbSetTracingToothOpacity")->setCurrentIndex(5);
        QCOMPARE(analysis()->getTracingTooth()->getFillOpacity(), 0.5f);
        const QString fillColorBefore = analysis()->getTracingTooth()->getFillColor();
        // Cancel comes first, while Fill still has its reset value #ffffff. After an accepted
        // #123456, a cancel that wrote the same colour would go unnoticed.
        pick(page, "btnSetTracingToothFillColor", QColor(QStringLiteral("#123456")), false);
        QCOMPARE(analysis()->getTracingTooth()->getFill(), QStringLiteral("#ffffff"));
        pick(page, "btnSetTracingToothFillColor", QColor(QStringLiteral("#123456")), true);
        QCOMPARE(analysis()->getTracingTooth()->getFill(), QStringLiteral("#123456"));
        QCOMPARE(analysis()->getTracingTooth()->getFillColor(), fillColorBefore);

        const QString path = ktest::environment().root() + QStringLiteral("/analysis.xml");
        QVERIFY(kalvora::writeSettingDocument(path, &m_settings, true));
        kalvora::CSettingData read(nullptr);
        // The second object starts from defaults, where the tooth fill is #ffffff, so finding
        // #123456 in it afterwards proves that the value came from the file.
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

    // Each control has its label right above it and stands under the title of
    // its part, so the five "Line Thickness" rows read apart.
    void everyControlUnderItsPart_data()
    {
        // The columns must be declared in the order the values are streamed below, and fetched by
        // these same names in the test.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("label");
        const char* const rows[][3] = {
            {"cmbSetTracingLandmarkThick", "Landmark", "Line Thickness"},
            {"cmbSetTracingLandmarkNameOnOff", "Landmark", "Landmark Name On/Off"},
            {"btnSetTracingGuideColor", "Guide Line", "Line Color"},
            {"cmbSetTracingToothThick", "Tooth", "Line Thickness"},
            {"cmbSetTracingToothOpacity", "Tooth", "Fill Opacity"},
            {"btnSetTracingTissueColor", "Soft Tissue", "Line Color"},
            {"cmbSetTracingOutlineThick", "Outline", "Line Thickness"},
            {"btnSetChartOverColor", "Analysis Result", "Text Color (Over Average)"},
            {"cmbSetAnalysisChartFontSize", "Font", "Font Size"},
        };
        // The control name doubles as the row name, so a failure report names the widget
        // concerned.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2];
    }

    void everyControlUnderItsPart()
    {
        QFETCH(QString, control);
        QFETCH(QString, part);
        QFETCH(QString, label);
        // Titles are recognised by their exact text. A part missing here would be passed over, and
        // its controls could be matched to another title further up.
        static const QStringList parts {"Landmark", "Guide Line", "Tooth", "Soft Tissue", "Outline", "Analysis Result", "Font"};
        CSettingPageAnalysis page(&m_settings);
        page.resize(667, 659);
        auto* tabs = page.findChild<QTabWidget*>(QStringLiteral("wdgSettingTab"));
        QWidget* widget = page.findChild<QWidget*>(control);
        QVERIFY(tabs && widget);
        // The tab holding the control must be current before the page is shown, since pages of a
        // tab widget that stay hidden need not have their final layout. Positions are read only
        // once the window is exposed.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget* tab = tabs->currentWidget();
        // Control and labels are mapped into the tab's coordinates, because positions relative to
        // different parents could not be compared.
        const QRect at(widget->mapTo(tab, QPoint()), widget->size());
        const QLabel* own = nullptr;
        const QLabel* title = nullptr;
        for (const QLabel* candidate : tab->findChildren<QLabel*>()) {
            const QRect r(candidate->mapTo(tab, QPoint()), candidate->size());
            // The label is found through its buddy link, not by position, so the placement check
            // further down remains an independent test.
            if (candidate->buddy() == widget)
                own = candidate;
            if (parts.contains(candidate->text()) && r.bottom() < at.top() && (!title || r.top() > title->y()))
                title = candidate;
        }
        QVERIFY(own);
        QCOMPARE(own->text(), label);
        const QRect ownAt(own->mapTo(tab, QPoint()), own->size());
        // QRect::bottom() is top + height - 1, so a label at y 10 with height 20 ends at 29 and
        // may directly touch a control starting at 30. The left edges must match exactly.
        QVERIFY2(ownAt.bottom() < at.top() && ownAt.left() == at.left(), "the label stands above its control");
        QVERIFY(title);
        QCOMPARE(title->text(), part);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file; without
// it the meta-object code would be missing at link time.
KALVORA_TEST_MAIN(TestSettingPageAnalysis)
#include "test_settingpageanalysis.moc"
