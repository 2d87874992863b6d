// The Simulation settings page: reset values, thickness entries as floats,
// the superimposition thickness read from the ninth line and set on all nine,
// one line's colour through the accepted colour dialog (a cancelled one
// writes nothing), both profilogram lines, and a short stored list padded
// with the default lines without touching the stored list.
#include "settings/csettingpagesimulation.h"

#include "ccolorbutton.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"

#include <QColorDialog>
#include <QComboBox>
#include <QtTest>

using kalvora::CSharingSettingData;

// The slots change the model in m_settings, build a page on it and compare both sides. The page is
// built after the change because the tests expect it to show the values it finds at that time.
class TestSettingPageSimulation : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

    CSharingSettingData::CSimulation* simulation() { return m_settings.getSharingSettingData()->getSimulation(); }
    static QComboBox* combo(QWidget& page, const char* name) { return page.findChild<QComboBox*>(QLatin1String(name)); }
    static CColorButton* button(QWidget& page, const char* name)
    {
        return page.findChild<CColorButton*>(QLatin1String(name));
    }
    // Clicks the colour button and answers its colour dialog.
    static void pick(CColorButton* colourButton, const QColor& colour, bool accept)
    {
        // Set up before the click, since the dialog opens inside click() and must be answered
        // before that call can return.
        CModalDriver driver;
        // Returning false leaves any other widget unanswered. The lambda refers to the parameters
        // of pick(), which outlive the driver.
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            // The colour is set for a cancelled dialog as well. Otherwise the dialog might still
            // hold the old colour, and an unchanged line would prove nothing.
            dialog->setCurrentColor(colour);
            accept ? dialog->accept() : dialog->reject();
            return true;
        });
        colourButton->click();
    }

private slots:
    // Each slot leaves changed lines behind, shortListsArePadded() even other lists, so every slot
    // starts again from the reset values.
    void init() { m_settings.setDefaultSharingSettings(); }

    void resetValues()
    {
        // Copied before the page exists, so the comparison below shows that building the page
        // writes nothing.
        kalvora::CSettingData before(nullptr, m_settings);
        CSettingPageSimulation page(&m_settings);
        QVERIFY(m_settings == before);
        QCOMPARE(button(page, "btnSetVTOSTOLineColor")->getColorName(), QStringLiteral("#6f0fff"));
        QCOMPARE(button(page, "btnSetVTOSTOFillColor")->getColorName(), QStringLiteral("#ffffff"));
        // The names of the buttons count from 1 and the list from 0: button 3 shows the line at
        // index 2, button 9 the one at index 8.
        QCOMPARE(button(page, "btnSetSuperimpositionColor_3")->getColorName(), QStringLiteral("#0cf000"));
        QCOMPARE(button(page, "btnSetSuperimpositionColor_9")->getColorName(), QStringLiteral("#984c00"));
        QCOMPARE(button(page, "btnSetProfilogramPatientColor")->getColorName(), QStringLiteral("#ff0000"));
        for (const char* name : {"cmbSetVTOSTOLineThick", "cmbSetSuperimpositionLineThick", "cmbSetProfilogramLineThick"})
            QCOMPARE(combo(page, name)->currentText(), QStringLiteral("1.0px"));
        // The entries rise in steps of 0.5px from 0.5px, so index i stands for (i + 1) * 0.5.
        // Index 13 gives 14 * 0.5 = 7.0px.
        QCOMPARE(combo(page, "cmbSetVTOSTOLineThick")->count(), 14);
        QCOMPARE(combo(page, "cmbSetVTOSTOLineThick")->itemText(13), QStringLiteral("7.0px"));
    }

    void thicknesses()
    {
        QList<CSharingSettingData::CLine> lines = simulation()->getSuperimposition();
        // The first and the ninth line get different values to show which one the combo box reads.
        // It has to show 2.5px; 4.0px would mean that it reads the first line.
        lines[8].setStrokeThickness(2.5f);
        lines[0].setStrokeThickness(4.0f);
        simulation()->setSuperimposition(lines);
        simulation()->getVTOSTOHidden()->setStrokeThickness(5.5f);
        CSettingPageSimulation page(&m_settings);
        QCOMPARE(combo(page, "cmbSetVTOSTOLineThick")->currentText(), QStringLiteral("5.5px"));
        QCOMPARE(combo(page, "cmbSetSuperimpositionLineThick")->currentText(), QStringLiteral("2.5px"));
        QCOMPARE(simulation()->getSuperimposition().at(0).getStrokeThickness(), 4.0f); // shown, not written

        // Index 10 is 11 * 0.5 = 5.5. The lines differed before, with 4.0 at index 0 and 2.5 at
        // index 8, so equal values afterwards show that the whole list was written.
        combo(page, "cmbSetSuperimpositionLineThick")->setCurrentIndex(10); // 5.5px
        for (const CSharingSettingData::CLine& line : simulation()->getSuperimposition())
            QCOMPARE(line.getStrokeThickness(), 5.5f);
        combo(page, "cmbSetProfilogramLineThick")->setCurrentIndex(4); // 2.5px
        for (const CSharingSettingData::CLine& line : simulation()->getProfilogram())
            QCOMPARE(line.getStrokeThickness(), 2.5f);
        combo(page, "cmbSetVTOSTOLineThick")->setCurrentIndex(0);
        QCOMPARE(simulation()->getVTOSTOHidden()->getStrokeThickness(), 0.5f);
    }

    void oneLineColour()
    {
        CSettingPageSimulation page(&m_settings);
        const QList<CSharingSettingData::CLine> before = simulation()->getSuperimposition();
        // First cancelled, then accepted with the same colour. The second call proves that the
        // dialog reaches this line, so the unchanged colour after the first one comes from the
        // cancelling.
        pick(button(page, "btnSetSuperimpositionColor_3"), QColor(QStringLiteral("#ABCDEF")), false);
        QCOMPARE(simulation()->getSuperimposition().at(2).getStroke(), QStringLiteral("#0cf000"));
        pick(button(page, "btnSetSuperimpositionColor_3"), QColor(QStringLiteral("#ABCDEF")), true);
        const QList<CSharingSettingData::CLine> after = simulation()->getSuperimposition();
        // The capital letters of the input come back in lower case, the form QColor::name() gives.
        QCOMPARE(after.at(2).getStroke(), QStringLiteral("#abcdef"));
        // These are all indexes but 2. They catch a write that puts back the whole list with
        // another line changed.
        for (int i : {0, 1, 3, 4, 5, 6, 7, 8}) {
            QCOMPARE(after.at(i).getStroke(), before.at(i).getStroke());
            QCOMPARE(after.at(i).getStrokeThickness(), before.at(i).getStrokeThickness());
        }
        pick(button(page, "btnSetProfilogramAverageColor"), QColor(Qt::blue), true);
        // The average line is index 0 and the patient line index 1, which keeps its reset colour
        // #ff0000.
        QCOMPARE(simulation()->getProfilogram().at(0).getStroke(), QStringLiteral("#0000ff"));
        QCOMPARE(simulation()->getProfilogram().at(1).getStroke(), QStringLiteral("#ff0000"));
    }

    void shortListsArePadded()
    {
        // Leaves the first three of the nine lines, while the other list is emptied altogether.
        // The page has to fill the gaps for its controls only.
        simulation()->setSuperimposition(simulation()->getSuperimposition().mid(0, 3));
        simulation()->setProfilogram({});
        CSettingPageSimulation page(&m_settings);
        QCOMPARE(simulation()->getSuperimposition().size(), 3); // unchanged until the user changes a control
        QCOMPARE(button(page, "btnSetSuperimpositionColor_9")->getColorName(), QStringLiteral("#984c00"));
        // The first change writes the padded list, not just the stored part, so three lines become
        // nine. Index 3 is 4 * 0.5 = 2.0px.
        combo(page, "cmbSetSuperimpositionLineThick")->setCurrentIndex(3); // 2.0px
        QCOMPARE(simulation()->getSuperimposition().size(), 9);
        page.setPageEnabled(false);
        QVERIFY(!button(page, "btnSetSuperimpositionColor_5")->isEnabled());
        QVERIFY(!combo(page, "cmbSetProfilogramLineThick")->isEnabled());
    }
};

KALVORA_TEST_MAIN(TestSettingPageSimulation)
#include "test_settingpagesimulation.moc"
