// The image adjustment, analysis selection and chart page items: the values
// they emit, their silent setters, the X-ray dependencies and the debounce.
#include "ccontrolitemanalysis.h"
#include "ccontrolitemanalysischart.h"
#include "ccontrolitemanalysisimage.h"
#include "ccontrolitemanalysistype.h"
#include "ccontrolitemchartpage.h"
#include "ccontrolitemimage.h"
#include "ctestenvironment.h"

#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QtTest>

#include <memory>

namespace {

// Searches at any depth and returns null when no child has both this type and this name, so the
// object names of the forms are part of what these tests fix.
template <class T>
T* child(QWidget* item, const char* name)
{
    return item->findChild<T*>(QString::fromLatin1(name));
}

// Every signal of the image item, in emission order, as "name value".
class CImageSignals : public QObject
{
public:
    // Connects with the spy itself as context, so the connections end with it. Create it after the
    // setup steps whose signals should not count.
    explicit CImageSignals(CControlitemImage* item)
    {
        const std::pair<const char*, void (CControlitemImage::*)(bool)> flags[] = {
            {"analysis", &CControlitemImage::signalClickedAnlaysis},
            {"photo", &CControlitemImage::signalClickedPhoto},
            {"xray", &CControlitemImage::signalClickedXray},
            {"sharpen", &CControlitemImage::signalCheckedSharpen},
            {"maxSharpen", &CControlitemImage::signalCheckedMaxSharpen},
            {"inverse", &CControlitemImage::signalCheckedInverse},
            {"film", &CControlitemImage::signalCheckedFilm},
            {"fusion", &CControlitemImage::signalCheckedFusionToOriginal}};
        // The name is copied into each lambda, because a structured binding cannot be captured
        // directly in C++17.
        for (const auto& [name, signal] : flags)
            connect(item, signal, this, [this, name = name](bool b) {
                events << QStringLiteral("%1 %2").arg(QLatin1String(name), b ? "true" : "false");
            });
        const std::pair<const char*, void (CControlitemImage::*)(float)> values[] = {
            {"photoOpacity", &CControlitemImage::signalChangedPhotoOpacity},
            {"xrayOpacity", &CControlitemImage::signalChangedXRayOpacity},
            {"brightness", &CControlitemImage::signalChangedBrightness},
            {"contrast", &CControlitemImage::signalChangedContrast}};
        for (const auto& [name, signal] : values)
            connect(item, signal, this, [this, name = name](float v) {
                // Nine significant digits are enough to tell any two single-precision values
                // apart, while simple ones stay short: 0.5 is written "0.5" and zero "0".
                events << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(double(v), 0, 'g', 9);
                lastValue = v;
            });
    }
    QStringList events;
    // Lies outside the values the tests expect, so a missing signal cannot pass for a correct one.
    float lastValue = -99.0f;
};

} // namespace

// Drives the real widgets through their child controls and checks what comes out as signals. Each
// test builds its own item, so no state passes from one to the next.
class TestAdjustItems : public QObject
{
    Q_OBJECT
private slots:
    // Set before any item exists, so that text which depends on the locale is the same on each
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Fixes the state of a new item: analysis and X-ray on, photo off. Each opacity slider is
    // enabled or disabled to match its button.
    void imageForm()
    {
        CControlitemImage item;
        QCOMPARE(item.objectName(), QStringLiteral("CControlitemImage"));
        QCOMPARE(item.minimumWidth(), 282);
        QCOMPARE(item.maximumWidth(), 282);
        QVERIFY(item.isAnalysisChecked());
        QVERIFY(!item.isPhotoChecked());
        QVERIFY(child<QPushButton>(&item, "btnControlImageXray")->isChecked());
        QVERIFY(!child<QSlider>(&item, "sldControlImageOpacity")->isEnabled());
        QVERIFY(child<QSlider>(&item, "sldControlXRayOpacity")->isEnabled());
        QCOMPARE(child<QLabel>(&item, "lblControlImageOpacityValue")->text(), QStringLiteral("50%"));
        QCOMPARE(child<QLabel>(&item, "lblControlImageBrightValue")->text(), QStringLiteral("0%"));
        QCOMPARE(child<QCheckBox>(&item, "chkControlImageMaxS")->text(), QStringLiteral("Max Sharpen"));
        QCOMPARE(child<QCheckBox>(&item, "chkFusionToOriginalImage")->text(), QStringLiteral("Overlay Original Image"));
        // Other deliverables connect by this exact name.
        QVERIFY(item.metaObject()->indexOfSignal("signalClickedAnlaysis(bool)") >= 0);
    }

    // Positions are percentages and values are what the signal carries. The brightness rows follow
    // position / 200, so 100 gives 0.5; the contrast rows follow 1 + position / 200, so -100 gives
    // 0.5; opacity follows position / 100.
    void emittedValues_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<float>("value");
        QTest::newRow("brightness -100") << "sldControlImageBright" << -100 << -0.5f;
        QTest::newRow("brightness 0") << "sldControlImageBright" << 0 << 0.0f;
        QTest::newRow("brightness 100") << "sldControlImageBright" << 100 << 0.5f;
        QTest::newRow("contrast -100") << "sldControlImageContrast" << -100 << 0.5f;
        QTest::newRow("contrast 0") << "sldControlImageContrast" << 0 << 1.0f;
        QTest::newRow("contrast 100") << "sldControlImageContrast" << 100 << 1.5f;
        // The expected number is the single-precision value just below 0.1f, so a calculation that
        // rounds to 0.1f itself fails the exact comparison.
        QTest::newRow("x-ray opacity 10") << "sldControlXRayOpacity" << 10 << 0.099999994f;
        QTest::newRow("opacity 10") << "sldControlImageOpacity" << 10 << 0.099999994f;
    }
    void emittedValues()
    {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(float, value);
        CControlitemImage item;
        // The photo starts off with its opacity slider disabled, so it is enabled and switched on
        // for the photo opacity row. The other rows are not affected by it.
        item.setPhotoEnabled(true);
        child<QPushButton>(&item, "btnControlImagePhoto")->click();
        auto* widget = item.findChild<QSlider*>(slider);
        widget->setValue(position == 0 ? 20 : 0); // move away first so that every position emits
        // Attached after the move away, so that only the move to the tested position is counted.
        CImageSignals spy(&item);
        widget->setValue(position);
        QCOMPARE(spy.events.size(), 1);
        // Exactly this single-precision value (QCOMPARE of floats is fuzzy).
        QVERIFY2(spy.lastValue == value, qPrintable(QString::number(double(spy.lastValue), 'g', 9)));
        // Derives the label's name from the slider's: "sldControlImageBright" becomes
        // "lblControlImageBrightValue". The replacement changes the fetched string in place, so it
        // must come after the slider has been looked up.
        const QString valueLabel = slider.replace(0, 3, QStringLiteral("lbl")) + QStringLiteral("Value");
        QCOMPARE(item.findChild<QLabel*>(valueLabel)->text(), QStringLiteral("%1%").arg(position));
    }

    // Setters used to show stored values must not report them back as if the user had made a
    // change.
    void silentSetters()
    {
        CControlitemImage item;
        CImageSignals spy(&item);
        // The inverse of the emitted mapping: contrast 1.0 is the neutral position 0, and
        // brightness -0.25 below is position -50.
        item.setContrast(1.0f);
        QCOMPARE(child<QSlider>(&item, "sldControlImageContrast")->value(), 0);
        QCOMPARE(child<QLabel>(&item, "lblControlImageContrastValue")->text(), QStringLiteral("0%"));
        item.setBrightness(-0.25f);
        QCOMPARE(child<QSlider>(&item, "sldControlImageBright")->value(), -50);
        QCOMPARE(child<QLabel>(&item, "lblControlImageBrightValue")->text(), QStringLiteral("-50%"));
        item.setSharpenChecked(true);
        item.setFilmChecked(true);
        QVERIFY(child<QCheckBox>(&item, "chkControlImageSharpen")->isChecked());
        // The photo button is off: the opacity changes its slider and label only.
        item.setOpacity(0.099999994f);
        // 0.099999994 times 100 is just under 10 and the label cuts it to 9, so the percentage is
        // truncated and not rounded.
        QCOMPARE(child<QLabel>(&item, "lblControlImageOpacityValue")->text(), QStringLiteral("9%"));
        // Covers all the setters above at once, the opacity included.
        QCOMPARE(spy.events, QStringList());
        // With the photo on, setOpacity emits.
        child<QPushButton>(&item, "btnControlImagePhoto")->click();
        // Drops whatever the click itself reported, so that the list holds the effect of
        // setOpacity alone.
        spy.events.clear();
        item.setOpacity(0.5f);
        QCOMPARE(spy.events, QStringList({"photoOpacity 0.5"}));
    }

    // Checking one box clears the other, in both directions, yet both may be off.
    void sharpenExcludesMaxSharpen()
    {
        CControlitemImage item;
        auto* sharpen = child<QCheckBox>(&item, "chkControlImageSharpen");
        auto* maxSharpen = child<QCheckBox>(&item, "chkControlImageMaxS");
        CImageSignals spy(&item);
        sharpen->click();
        maxSharpen->click();
        QVERIFY(!sharpen->isChecked());
        QVERIFY(maxSharpen->isChecked());
        sharpen->click();
        QVERIFY(sharpen->isChecked());
        QVERIFY(!maxSharpen->isChecked());
        // The box that is cleared automatically reports nothing: there is no "sharpen false"
        // between the entries. A receiver has to infer it from the other box's signal.
        QCOMPARE(spy.events, QStringList({"sharpen true", "maxSharpen true", "sharpen true"}));
    }

    void reset()
    {
        CControlitemImage item;
        // Moved off zero before the spy is attached, so that the reset has a brightness change to
        // report.
        child<QSlider>(&item, "sldControlImageBright")->setValue(30);
        item.setInverseChecked(true);
        CImageSignals spy(&item);
        item.resetImageAdjust();
        // The contrast was still neutral and is missing from the list, whereas the four check
        // boxes report false even if they were not on. The order is part of the check.
        QCOMPARE(spy.events, QStringList({"brightness 0", "sharpen false", "maxSharpen false", "inverse false",
                                          "film false"}));
        QVERIFY(!child<QCheckBox>(&item, "chkControlImageInverse")->isChecked());
        // The reset concerns the adjustments only and leaves the analysis button on.
        QVERIFY(item.isAnalysisChecked());
    }

    // Separates two rules. The six adjustment controls follow the adjust state, while the X-ray
    // opacity slider also needs the X-ray button to be enabled.
    void xrayButtonDependencies()
    {
        CControlitemImage item;
        auto* xray = child<QPushButton>(&item, "btnControlImageXray");
        const QStringList dependent = {"sldControlImageBright", "sldControlImageContrast", "chkControlImageSharpen",
                                       "chkControlImageMaxS", "chkControlImageInverse", "chkControlImageFilm"};
        auto enabled = [&](const QString& name) { return item.findChild<QWidget*>(name)->isEnabled(); };
        CImageSignals spy(&item);
        // The button starts checked, so the first click switches the X-ray off and the second
        // switches it on again.
        xray->click();
        QCOMPARE(spy.events, QStringList({"xray false"}));
        QVERIFY(!item.isAdjustEnabled());
        QVERIFY(!enabled("sldControlXRayOpacity"));
        for (const QString& name : dependent)
            QVERIFY2(!enabled(name), qPrintable(name));
        xray->click();
        QVERIFY(enabled("sldControlXRayOpacity"));
        for (const QString& name : dependent)
            QVERIFY2(enabled(name), qPrintable(name));
        // The X-ray opacity follows only while the X-ray button itself is enabled.
        item.setXrayEnabled(false);
        // With the button disabled, the same call enables the brightness slider but leaves the
        // opacity slider disabled.
        item.setXrayAdjustEnabled(true);
        QVERIFY(!enabled("sldControlXRayOpacity"));
        QVERIFY(enabled("sldControlImageBright"));
        // A programmatic check does not re-enable the X-ray controls.
        item.setXrayAdjustEnabled(false);
        // Only a click brings the controls back; code that checks the button must enable them
        // itself.
        item.setXrayChecked(true);
        QVERIFY(!enabled("sldControlImageBright"));
    }

    void hideXRayOpacity()
    {
        CControlitemImage item;
        // A child of a hidden window is never visible. Without this the first two checks would
        // pass for the wrong reason and the last would fail.
        item.show();
        item.hideXRayOpacity();
        QVERIFY(!child<QSlider>(&item, "sldControlXRayOpacity")->isVisible());
        QVERIFY(!child<QCheckBox>(&item, "chkFusionToOriginalImage")->isVisible());
        QVERIFY(child<QSlider>(&item, "sldControlImageBright")->isVisible());
    }

    // Covers filling, selection by name and by text, and blocking. The entry "None" stays at index
    // 0, so analysis n of a list, counted from 1, is at index n.
    void analysisList()
    {
        CControlitemAnalysis item;
        auto* combo = child<QComboBox>(&item, "cmbControlAnalysis");
        QVERIFY(qobject_cast<QStyledItemDelegate*>(combo->itemDelegate()));
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->itemText(0), QStringLiteral("None"));
        QSignalSpy changed(&item, &CControlitemAnalysis::signalChangedAnalysis);

        // The lists run in parallel, labels first and then names. With an empty name to select,
        // the first analysis is chosen and not "None".
        item.setAnalysisList({"Steiner Analysis", "Ricketts Analysis"}, {"Steiner", "Ricketts"}, QString());
        QCOMPARE(item.getSelectedAnalysis(), QStringLiteral("Steiner"));
        // Names are compared without regard to case and the last match wins: both "steiner" and
        // "STEINER" fit, and the second is at index 3.
        item.setAnalysisList({"A", "B", "C"}, {"steiner", "Ricketts", "STEINER"}, QStringLiteral("Steiner"));
        QCOMPARE(combo->currentIndex(), 3);
        // An unknown name leaves the selection as it was, unlike an unknown text below.
        item.selectAnalysisByName(QStringLiteral("unknown"));
        QCOMPARE(combo->currentIndex(), 3);
        changed.clear();
        // Texts are compared with case, so "b" does not find "B". The selection falls back to
        // "None", which is reported as an empty name.
        item.selectAnalysisByText(QStringLiteral("b"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString());
        item.selectAnalysisByText(QStringLiteral("B"));
        QCOMPARE(item.getSelectedAnalysis(), QStringLiteral("Ricketts"));

        // Blocked, a refill reports nothing.
        changed.clear();
        // Returns the previous blocking state, as QObject::blockSignals does: false on the first
        // call and true on the one that lifts it.
        QVERIFY(!item.blockComboSignals(true));
        item.setAnalysisList({"X"}, {"x"}, QString());
        QVERIFY(item.blockComboSignals(false));
        QCOMPARE(changed.count(), 0);
    }

    // Fills the combo from the analysis data in the hub instead of from lists passed in.
    void analysesByModality()
    {
        kalvora::CAnalysisData registry(nullptr);
        QJsonArray analyses;
        for (const char* name : {"Steiner", "Downs"})
            analyses.append(QJsonObject{{"analysisName", name}, {"analysisLabel", QString::fromLatin1(name) + " Analysis"},
                                        {"analysisUserAdded", false}, {"disused", false}, {"landmarks", QJsonArray()},
                                        {"guidelines", QJsonArray()}, {"measurements", QJsonArray()}});
        registry.takeAnalysesReply(
            {{"errorCode", 0},
             {"modalities", QJsonArray{QJsonObject{{"modality", "Cephalo_Lateral"}, {"analyses", analyses}}}}});
        // The registry lives on this stack, so the hub must let go of it before the test returns.
        // It is needed only during setModality; the entries stay in the combo afterwards.
        kalvora::CCommonstore::getInstance().setAnalysisData(&registry);
        CControlitemAnalysis item;
        item.setModality(QStringLiteral("Cephalo_Lateral"));
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        auto* combo = child<QComboBox>(&item, "cmbControlAnalysis");
        QCOMPARE(combo->count(), 1 + registry.getAnalysesByModality(QStringLiteral("Cephalo_Lateral")).size());
        // Guards the comparison above, which would also hold for an empty registry as 1 + 0.
        QVERIFY(combo->count() > 1);
        QCOMPARE(combo->itemText(1), registry.getAnalysesByModality(QStringLiteral("Cephalo_Lateral")).at(0)->getLabel());
        // After a fill by modality "None" is selected, whereas setAnalysisList with an empty name
        // picks the first analysis.
        QCOMPARE(combo->currentIndex(), 0);
    }

    void analysisType()
    {
        CControlitemAnalysisType item;
        auto* combo = child<QComboBox>(&item, "cmbControlAnalysisType");
        QVERIFY(qobject_cast<QStyledItemDelegate*>(combo->itemDelegate()));
        // Nothing is selected at first, so index -1 has to be expected by code that reads the
        // combo.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->itemText(2), QStringLiteral("Model Analysis"));
        QSignalSpy changed(&item, &CControlitemAnalysisType::signalAnalysisTypeChanged);
        // Going from no selection to entry 2 reports nothing, while the later move from 2 to 3
        // reports 3.
        item.selectAnalysisType(2);
        QCOMPARE(changed.count(), 0);
        item.selectAnalysisType(3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
    }

    void analysisImage()
    {
        // Held by pointer so that the item can be destroyed in the middle of the test.
        auto item = std::make_unique<CControlitemAnalysisImage>();
        auto* combo = child<QComboBox>(item.get(), "cmbControlChartImage");
        auto* tracing = child<QCheckBox>(item.get(), "chkControlChartImageTracing");
        auto* xray = child<QCheckBox>(item.get(), "chkControlChartImageXray");
        QVERIFY(qobject_cast<QStyledItemDelegate*>(combo->itemDelegate()));
        QVERIFY(!combo->isEnabled() && !tracing->isEnabled() && !xray->isEnabled());

        QSignalSpy image(item.get(), &CControlitemAnalysisImage::signalAnalysisImageSelectionChanged);
        // The last argument silences the signal. For this modality the tracing box becomes usable
        // and the X-ray box stays disabled; the lateral image below enables both.
        item->setImageList({"Model 1", "Model 2"}, QStringLiteral("modelphoto"), true);
        QVERIFY(combo->isEnabled() && tracing->isEnabled());
        QVERIFY(!xray->isEnabled());
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(image.count(), 0);
        item->setImageList({"Lateral"}, QStringLiteral("Cephalo_Lateral"), false);
        QVERIFY(xray->isEnabled());
        QCOMPARE(image.last().at(0).toString(), QStringLiteral("Lateral"));
        // The combo may be held disabled for a moment after a reported selection, so the check
        // waits instead of testing once.
        QTRY_VERIFY(combo->isEnabled());

        item->setTracingChecked(true, true);
        QVERIFY(tracing->isChecked());
        QSignalSpy checked(item.get(), &CControlitemAnalysisImage::signalCheckedAnalysis);
        tracing->click();
        QCOMPARE(checked.count(), 1);
        // A click is reported at once and then disables its box for the debounce time. The next
        // click does nothing, because click() has no effect on a disabled button, and the count
        // stays at 1.
        QVERIFY(!tracing->isEnabled());
        tracing->click(); // swallowed while disabled
        QCOMPARE(checked.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(tracing->isEnabled(), 2000);
        tracing->click();
        QCOMPARE(checked.count(), 2);

        // The hold ends with the item: no call reaches a destroyed box.
        xray->click();
        QVERIFY(!xray->isEnabled());
        item.reset();
        // Waits 100 ms beyond the debounce time, so that a delayed call which outlived the item
        // would run within this test.
        QTest::qWait(CControlitemAnalysisImage::kDebounceMs + 100);
    }

    void analysisChartButton()
    {
        CControlitemAnalysisChart item;
        QCOMPARE(item.minimumWidth(), 282);
        QCOMPARE(item.maximumWidth(), 282);
        auto* button = child<QPushButton>(&item, "btnControlButtonChart");
        QCOMPARE(button->text(), QStringLiteral("Analysis Chart"));
        QSignalSpy clicked(&item, &CControlitemAnalysisChart::signalAnalysisChart);
        button->click();
        QCOMPARE(clicked.count(), 1);
    }

    // Pages count from 0 in the calls and signals but from 1 in the text: page 1 of 3 shows "2/3",
    // Next asks for 2 and Previous for 0. At either end the button is disabled and its slot must
    // ask for nothing, written -1.
    void chartPage_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("afterNext");     // page asked for by Next, -1 none
        QTest::addColumn<int>("afterBefore");   // page asked for by Previous, -1 none
        QTest::newRow("middle") << 1 << 3 << "2/3" << true << true << 2 << 0;
        QTest::newRow("single") << 0 << 1 << "1/1" << false << false << -1 << -1;
        QTest::newRow("first of three") << 0 << 3 << "1/3" << false << true << 1 << -1;
        QTest::newRow("last of three") << 2 << 3 << "3/3" << true << false << -1 << 1;
    }
    void chartPage()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(bool, before);
        QFETCH(bool, next);
        QFETCH(int, afterNext);
        QFETCH(int, afterBefore);
        CControlitemChartPage item;
        QCOMPARE(item.minimumWidth(), 248);
        QCOMPARE(item.size(), QSize(588, 48));
        QVERIFY(child<QLineEdit>(&item, "edtControlChartPage")->isReadOnly());
        item.setPageInfo(current, count);
        QCOMPARE(child<QLineEdit>(&item, "edtControlChartPage")->text(), text);
        QCOMPARE(child<QPushButton>(&item, "btnControlPageBefore")->isEnabled(), before);
        QCOMPARE(child<QPushButton>(&item, "btnControlPageNext")->isEnabled(), next);

        // The slots themselves, as a click that slipped past the buttons' state would run them.
        QSignalSpy page(&item, &CControlitemChartPage::signalChangePage);
        // Invoked by name, so the slot runs whatever the button's state or the slot's access
        // level; the limits must therefore hold in the slot too.
        QMetaObject::invokeMethod(&item, "slotNext");
        // Taking the entry also empties the spy, so the check of Previous sees only its own
        // signal.
        QCOMPARE(page.isEmpty() ? -1 : page.takeFirst().at(0).toInt(), afterNext);
        // Restores the tested page, in case Next has moved the item on.
        item.setPageInfo(current, count);
        QMetaObject::invokeMethod(&item, "slotBefore");
        QCOMPARE(page.isEmpty() ? -1 : page.takeFirst().at(0).toInt(), afterBefore);
    }
};

KALVORA_TEST_MAIN(TestAdjustItems)
#include "test_adjustitems.moc"
