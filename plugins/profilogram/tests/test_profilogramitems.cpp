// The profilogram's options item (choices, signals, the patient's gender),
// the image item reduced to the profilogram's form, and the outline styles
// from the shared profilogram lines.

#include "ccontrolitemimage.h"
#include "ccontrolitemprofilogram.h"
#include "hub/ccommonstore.h"
#include "profilogramstyles.h"
#include "settings/csettingdata.h"
#include "ctestenvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using kalvora::CSharingSettingData;

// The styles test carries this list type as a data column, and QTest::addColumn accepts only types
// known to Qt's meta-type system. The macro has to stand outside any namespace and ahead of that
// use.
Q_DECLARE_METATYPE(QList<kalvora::CSharingSettingData::CLine>)

namespace {

// The defaults let rows that only care about name and colour stay short. styleFollowsTheSettings
// passes 3.0 and 20 so that its values differ from these.
CSharingSettingData::CLine line(const char* name, const char* stroke, float thickness = 1.0f, int font = 12)
{
    CSharingSettingData::CLine l;
    l.setName(QString::fromLatin1(name));
    l.setStroke(QString::fromLatin1(stroke));
    l.setStrokeThickness(thickness);
    l.setFontSize(font);
    return l;
}

// The item's buttons are private, so the tests reach them by object name. The result is null when
// no radio button carries the name; startState checks that for all eight.
QRadioButton* radio(QWidget& item, const char* name)
{
    return item.findChild<QRadioButton*>(QString::fromLatin1(name));
}

} // namespace

// Each test builds its own item, so no choice carries over from one to the next. The shared state
// is the settings pointer in CCommonstore, which both style tests set and put back to null.
class TestProfilogramItems : public QObject
{
    Q_OBJECT

private slots:
    // A fresh item has the first button of each pair chosen, so all four getters read 0. The
    // object names are part of the contract as well: Nasion and Sella sit on rdoControlGuideline
    // and rdoControlAnalysis, and lookups by name depend on that.
    void startState()
    {
        CControlitemProfilogram item;
        QCOMPARE(item.objectName(), QStringLiteral("CControlitemProfilogram"));
        QCOMPARE(item.isSellaOrigin(), 0);
        QCOMPARE(item.isSNLine(), 0);
        QCOMPARE(item.getGender(), 0);
        QCOMPARE(item.isAllAge(), 0);
        // Equal minimum and maximum pin the item to a fixed width.
        QCOMPARE(item.minimumWidth(), 282);
        QCOMPARE(item.maximumWidth(), 282);
        // Each entry is "object name=visible text" and is split at the equals sign, so neither
        // half may contain one.
        const QStringList texts = {"rdoControlGuideline=Nasion", "rdoControlAnalysis=Sella", "rdoControlFHLine=FH Line",
                                   "rdoControlSNLine=S-N Line", "rdoControlMale=Male", "rdoControlFemale=Female",
                                   "rdoControlCurrentAge=Current Age", "rdoControlAllAge=All Age"};
        for (const QString& row : texts) {
            const QStringList parts = row.split(QLatin1Char('='));
            QRadioButton* button = radio(item, qPrintable(parts.at(0)));
            QVERIFY2(button, qPrintable(parts.at(0)));
            QCOMPARE(button->text(), parts.at(1));
            QCOMPARE(button->height() > 0 ? button->maximumHeight() : 26, 26);
        }
        for (const char* label : {"lblControlProfilogramOriginal", "lblControlProfilogramParallel",
                                  "lblControlProfilogramDistinction", "lblControlProfilogramData"})
            QCOMPARE(item.findChild<QLabel*>(QString::fromLatin1(label))->maximumHeight(), 24);
    }

    // Every click emits its own choice, also on a checked button; the pairs are independent.
    void clicks_data()
    {
        // The signal text is compared with the log in clicks(), and the getter text must equal a
        // key of its map; a key that matches nothing would make the test expect 0 everywhere. The
        // value is 0 for the first button of a pair and 1 for the second.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<int>("value");
        QTest::newRow("Nasion") << "rdoControlGuideline" << "signalNasion()" << "origin" << 0;
        QTest::newRow("Sella") << "rdoControlAnalysis" << "signalSella()" << "origin" << 1;
        QTest::newRow("FH") << "rdoControlFHLine" << "signalFHLine()" << "line" << 0;
        QTest::newRow("S-N") << "rdoControlSNLine" << "signalSNLine()" << "line" << 1;
        QTest::newRow("male") << "rdoControlMale" << "signalMale()" << "gender" << 0;
        QTest::newRow("female") << "rdoControlFemale" << "signalFemale()" << "gender" << 1;
        QTest::newRow("current age") << "rdoControlCurrentAge" << "signalCurrentAge()" << "age" << 0;
        QTest::newRow("all age") << "rdoControlAllAge" << "signalAllAge()" << "age" << 1;
    }
    void clicks()
    {
        QFETCH(QString, button);
        QFETCH(QString, signal);
        QFETCH(QString, getter);
        QFETCH(int, value);
        CControlitemProfilogram item;
        using Item = CControlitemProfilogram;
        // All eight signals are listened to, not just the expected one, so a stray signal from the
        // partner button or another pair also lands in the log and fails the comparison.
        const std::pair<void (Item::*)(), const char*> choices[] = {
            {&Item::signalNasion, "signalNasion()"},         {&Item::signalSella, "signalSella()"},
            {&Item::signalFHLine, "signalFHLine()"},         {&Item::signalSNLine, "signalSNLine()"},
            {&Item::signalMale, "signalMale()"},             {&Item::signalFemale, "signalFemale()"},
            {&Item::signalCurrentAge, "signalCurrentAge()"}, {&Item::signalAllAge, "signalAllAge()"}};
        QStringList log;
        // The connections end with the item, so none reaches into the next data row although the
        // receiver, the test object, lives on.
        for (const auto& [member, name] : choices)
            connect(&item, member, this, [&log, name = QString::fromLatin1(name)] { log << name; });
        // The second click always meets a checked button. There a radio button still emits
        // clicked() but not toggled(), so the two log entries hold only if the item's signals
        // follow clicks.
        radio(item, qPrintable(button))->click();
        radio(item, qPrintable(button))->click();
        QCOMPARE(log, QStringList({signal, signal}));
        const QMap<QString, int> values = {{"origin", item.isSellaOrigin()}, {"line", item.isSNLine()},
                                           {"gender", item.getGender()}, {"age", item.isAllAge()}};
        // Only the getter named by the row may have moved. For Sella, origin must read 1 while
        // line, gender and age stay 0.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(it.value(), it.key() == getter ? value : 0);
    }

    // setChecked() does not emit clicked(), so a choice set from code reads back through its
    // getter without telling any listener.
    void checkedFromCodeEmitsNothing()
    {
        CControlitemProfilogram item;
        QSignalSpy sn(&item, &CControlitemProfilogram::signalSNLine);
        radio(item, "rdoControlSNLine")->setChecked(true);
        QCOMPARE(item.isSNLine(), 1);
        QCOMPARE(sn.count(), 0);
    }

    void genderFromPatient_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gender");
        QTest::newRow("F") << "F" << 1;
        QTest::newRow("M") << "M" << 0;
        QTest::newRow("O") << "O" << 0;
        QTest::newRow("empty") << "" << 0;
        // This row and the next tell a case-sensitive search for the letter apart from a
        // case-blind one and from a comparison of the whole text.
        QTest::newRow("lower-case f") << "f" << 0;
        QTest::newRow("F inside") << "xFy" << 1;
    }
    void genderFromPatient()
    {
        QFETCH(QString, text);
        QFETCH(int, gender);
        CControlitemProfilogram item;
        QSignalSpy male(&item, &CControlitemProfilogram::signalMale);
        QSignalSpy female(&item, &CControlitemProfilogram::signalFemale);
        item.setGenderFromPatient(text);
        QCOMPARE(item.getGender(), gender);
        // The expected gender doubles as the signal count: "F" gives one female and no male
        // signal, "O" none and one.
        QCOMPARE(female.count(), gender);
        QCOMPARE(male.count(), 1 - gender);
        // Emitted again when the button was checked already.
        item.setGenderFromPatient(text);
        QCOMPARE(female.count() + male.count(), 2);
    }

    void imageItemProfilogramMode()
    {
        CControlitemImage item;
        item.setAnalysisChecked(true);
        // The spy is created after the analysis button was checked, so it counts only what
        // setProfilogramMode() itself emits: one signal carrying false.
        QSignalSpy analysis(&item, &CControlitemImage::signalClickedAnlaysis);
        item.setProfilogramMode();
        QCOMPARE(analysis.count(), 1);
        QCOMPARE(analysis.at(0).first().toBool(), false);
        auto* analysisButton = item.findChild<QPushButton*>(QStringLiteral("btnControlImageAnalisys"));
        QVERIFY(!analysisButton->isChecked());
        QVERIFY(!analysisButton->isEnabled());
        QVERIFY(!item.findChild<QPushButton*>(QStringLiteral("btnControlImagePhoto"))->isEnabled());
        QVERIFY(item.findChild<QPushButton*>(QStringLiteral("btnControlImageXray"))->isEnabled());
        // The item is never shown, so isVisible() would be false for every child and prove
        // nothing. isHidden() tells the children hidden on purpose from those merely waiting for
        // their parent.
        for (const char* name : {"sldControlXRayOpacity", "lblControlXRayOpacity", "lblControlXRayOpacityValue",
                                 "sldControlImageBright", "lblControlImageBright", "lblControlImageBrightValue",
                                 "sldControlImageContrast", "lblControlImageContrast", "lblControlImageContrastValue",
                                 "chkControlImageFilm", "chkControlImageInverse", "chkControlImageMaxS",
                                 "chkControlImageSharpen", "chkFusionToOriginalImage"}) {
            QWidget* widget = item.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget && widget->isHidden(), name);
        }
        // The counterpart to the list above: the image opacity slider has to survive the
        // reduction.
        QVERIFY(!item.findChild<QSlider*>(QStringLiteral("sldControlImageOpacity"))->isHidden());
    }

    void styles_data()
    {
        using Lines = QList<CSharingSettingData::CLine>;
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("patient");
        QTest::newRow("empty list") << Lines() << "#6f0fff" << "#ff0000";
        // The patient line comes first here, so the average colour can only be right if lines are
        // found by name and not by position.
        QTest::newRow("names ignore case")
            << Lines({line("PATIENT", "#111111"), line("average", "#222222")}) << "#222222" << "#111111";
        QTest::newRow("first of two wins")
            << Lines({line("Average", "#0000aa"), line("Patient", "#00aa00"), line("Patient", "#aa0000")})
            << "#0000aa" << "#00aa00";
        // With no "Average" line the average style falls back to the first line of the list, which
        // here is the patient's, so both get the same colour.
        QTest::newRow("no match takes the first")
            << Lines({line("Patient", "#123456")}) << "#123456" << "#123456";
    }
    void styles()
    {
        using Lines = QList<CSharingSettingData::CLine>;
        QFETCH(Lines, lines);
        QFETCH(QString, average);
        QFETCH(QString, patient);
        kalvora::CSettingData settings(nullptr);
        settings.setDefaultSharingSettings();
        // An empty list reads as the installation defaults.
        settings.getSharingSettingData()->getSimulation()->setProfilogram(lines);
        // The style functions take no arguments and read the settings through this shared store,
        // so the pointer must be set before they are called.
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        const viewdeck::SOverlayStyleInfo a = kalvora::makeProfilogramAverageStyle();
        const viewdeck::SOverlayStyleInfo p = kalvora::makeProfilogramPatientStyle();
        // Cleared before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would leave the store pointing at the destroyed local settings.
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        // The first two states take the line's own colour, the last two are yellow whatever the
        // settings say. For "first of two wins" the average expects #0000aa twice, then #ffff00
        // twice.
        const QStringList wantA = {average, average, "#ffff00", "#ffff00"};
        const QStringList wantP = {patient, patient, "#ffff00", "#ffff00"};
        for (int state = 0; state < 4; ++state) {
            QCOMPARE(a.lineStyles.at(state).strColor, wantA.at(state));
            QCOMPARE(p.lineStyles.at(state).strColor, wantP.at(state));
        }
    }

    // A changed thickness and font size show in all four states at the next call.
    void styleFollowsTheSettings()
    {
        kalvora::CSettingData settings(nullptr);
        settings.setDefaultSharingSettings();
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        // The lines are replaced after the store received its pointer, so the style is right only
        // if the settings are read when it is made.
        settings.getSharingSettingData()->getSimulation()->setProfilogram(
            {line("Average", "#6f0fff", 3.0f, 20), line("Patient", "#ff0000")});
        const viewdeck::SOverlayStyleInfo style = kalvora::makeProfilogramAverageStyle();
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        for (int state = 0; state < 4; ++state) {
            QCOMPARE(style.lineStyles.at(state).width, 3.0f);
            QCOMPARE(style.labelStyles.at(state).fontSize, 20);
        }
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it;
// otherwise the functions that Q_OBJECT declares would have no definition.
KALVORA_TEST_MAIN(TestProfilogramItems)
#include "test_profilogramitems.moc"
