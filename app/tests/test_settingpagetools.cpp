// The Tools settings page: reset values and a build that writes nothing,
// entries written with their values and types (thickness as float, opacity
// 0..1, the measurement thickness into angle and length), a stored value
// without an entry, the favourite group, the preset comments' rules, the
// edit limit, read-only and back, and one round trip through the setting file.
#include "settings/csettingpagetools.h"

#include "ccolorbutton.h"
#include "ctestenvironment.h"
#include "modaldriver.h"
#include "settingfile.h"
#include "settings/csettingdata.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using kalvora::CSharingSettingData;

// The slots work on the page's widgets and read the result from the model in m_settings, so they
// check what is stored and not only what is shown. No client is needed, hence the null pointer.
class TestSettingPageTools : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

    CSharingSettingData::CTools* tools() { return m_settings.getSharingSettingData()->getTools(); }
    template <typename T>
    static T* child(QWidget& page, const char* name)
    {
        T* widget = page.findChild<T*>(QLatin1String(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    // Goes through the edit and the button so that the page's own rules decide about the text.
    // click() does nothing on a disabled button, so a comment may be refused that way too.
    static void addComment(QWidget& page, const QString& text)
    {
        child<QLineEdit>(page, "edtSetMemoComment")->setText(text);
        child<QPushButton>(page, "btnSetMemoCommentAdd")->click();
    }
    // Joins the stored index and the text, as in "0:Good". It reads the model and not the list
    // widget, so the numbering can be checked along with the order.
    QStringList presets()
    {
        QStringList texts;
        for (const auto& preset : tools()->getMemoPresetWording())
            texts << preset.getIndex() + QLatin1Char(':') + preset.getPreset();
        return texts;
    }

private slots:
    void init() { m_settings.setDefaultSharingSettings(); }

    void resetValues()
    {
        // Set before the copy is taken, so the 7 is part of the expected state. The combo box has
        // no matching entry and shows index -1, and the build must not replace the 7 with one of
        // its entries.
        tools()->getGrid()->setSpacing(7); // no entry
        kalvora::CSettingData before(nullptr, m_settings);
        CSettingPageTools page(&m_settings);
        QVERIFY(m_settings == before);
        QVERIFY(child<QRadioButton>(page, "rdoSetToolsView")->isChecked());
        QCOMPARE(child<QComboBox>(page, "cmbSetViewMagnifierSize")->currentText(), QStringLiteral("300X300"));
        QCOMPARE(child<QComboBox>(page, "cmbSetViewGridSpacing")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(page, "cmbSetViewGridOpacity")->currentText(), QStringLiteral("70%"));
        QCOMPARE(child<QComboBox>(page, "cmbSetMeasureFont")->currentText(), QStringLiteral("14"));
        QCOMPARE(child<QComboBox>(page, "cmbSetMeasureDecimal")->currentText(), QStringLiteral("2"));
        QCOMPARE(child<QComboBox>(page, "cmbSetPointerThick")->currentText(), QStringLiteral("2px"));
        QCOMPARE(child<QComboBox>(page, "cmbSetMemoLine")->currentText(), QStringLiteral("Dot Line"));
        QCOMPARE(child<QComboBox>(page, "cmbSetMemoBackOpacity")->currentText(), QStringLiteral("40%"));
        QCOMPARE(child<CColorButton>(page, "btnSetViewGridColor")->getColorName(), QStringLiteral("#808080"));
        QCOMPARE(child<CColorButton>(page, "btnSetMemoBackColor")->getColorName(), QStringLiteral("#f2f2f2"));
        QVERIFY(child<QRadioButton>(page, "rdoSetMeasureUnitShow")->isChecked());
        QVERIFY(child<QRadioButton>(page, "rdoSetMemoPresetUse")->isChecked());
        QCOMPARE(child<QListWidget>(page, "lstSetMemoPreset")->count(), 0);
        QCOMPARE(child<QLineEdit>(page, "edtSetMemoComment")->maxLength(), 256);
    }

    void entriesWriteTheirValues()
    {
        // Gives the length another thickness than the one chosen below, so that its 3.0 can only
        // come from the shared combo box, which writes angle and length together.
        tools()->getMeasurementLength()->setStrokeThickness(4.0f);
        CSettingPageTools page(&m_settings);
        child<QComboBox>(page, "cmbSetMeasureThick")->setCurrentIndex(2); // 3px
        QCOMPARE(tools()->getMeasurementAngle()->getStrokeThickness(), 3.0f);
        QCOMPARE(tools()->getMeasurementLength()->getStrokeThickness(), 3.0f);
        // The shown percentage is stored as a fraction: 30% becomes 0.3.
        child<QComboBox>(page, "cmbSetViewGridOpacity")->setCurrentIndex(2); // 30%
        QCOMPARE(tools()->getGrid()->getStrokeOpacity(), 0.3f);
        // The value of the entry is stored, 50, and not its index 8. The magnifier size below
        // works the other way: there index 2 is stored as 2.
        child<QComboBox>(page, "cmbSetViewGridSpacing")->setCurrentIndex(8); // 50mm
        QCOMPARE(tools()->getGrid()->getSpacing(), 50);
        child<QComboBox>(page, "cmbSetViewMagnifierSize")->setCurrentIndex(2);
        QCOMPARE(int(tools()->getMagnifyEnhancementToolSize()), 2);
        // setChecked() emits toggled() but not clicked(), so the page has to write on the toggle
        // for this to reach the model.
        child<QRadioButton>(page, "rdoSetToolsCapture")->setChecked(true);
        QCOMPARE(int(tools()->getFavoriteToolbarGroup()), 4);
        child<QRadioButton>(page, "rdoSetMeasureUnitHide")->setChecked(true);
        QVERIFY(!tools()->isShowMeasurementUnit());

        CModalDriver driver;
        // Registered before the click because the colour dialog opens inside it. Widgets other
        // than a colour dialog are left alone.
        driver.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            dialog->setCurrentColor(QColor(QStringLiteral("#A0B0C0")));
            dialog->accept();
            return true;
        });
        child<CColorButton>(page, "btnSetMemoBackColor")->click();
        QCOMPARE(tools()->getMemoGraphicProps()->getFillColor(), QStringLiteral("#a0b0c0"));

        // The keys survive the setting file.
        const QString path = ktest::environment().root() + QStringLiteral("/tools.xml");
        QVERIFY(kalvora::writeSettingDocument(path, &m_settings, true));
        kalvora::CSettingData read(nullptr);
        // The reset values come first and the file is read over them. A key lost on the way would
        // leave its reset value here and differ from the entries changed above.
        read.setDefaultSharingSettings();
        QVERIFY(kalvora::readSettingDocument(path, &read));
        QVERIFY(*read.getSharingSettingData()->getTools() == *tools());
    }

    void presetComments()
    {
        CSettingPageTools page(&m_settings);
        auto* add = child<QPushButton>(page, "btnSetMemoCommentAdd");
        auto* del = child<QPushButton>(page, "btnSetMemoCommentDelete");
        auto* up = child<QPushButton>(page, "btnSetMemoListUp");
        auto* list = child<QListWidget>(page, "lstSetMemoPreset");
        QVERIFY(!add->isEnabled()); // empty edit
        addComment(page, "Good");
        QCOMPARE(presets(), QStringList {"0:Good"});
        // A single comment can be deleted but has no place above it to move to.
        QVERIFY(del->isEnabled() && !up->isEnabled());
        addComment(page, "Good"); // an exact repeat
        addComment(page, "good"); // another letter case
        addComment(page, "Check");
        // Four texts were added and three are kept. The exact repeat of "Good" is refused, while
        // "good" counts as a different text because letter case matters.
        QCOMPARE(presets(), (QStringList {"0:Good", "1:good", "2:Check"}));
        list->setCurrentRow(0);
        del->click();
        addComment(page, "New");
        // Deleting does not renumber the rest. A new comment takes the length of the list as its
        // index: two were left after "0:Good" went, so "New" gets 2, the same as "Check". The
        // index is therefore no unique key.
        QCOMPARE(presets(), (QStringList {"1:good", "2:Check", "2:New"}));
        list->setCurrentRow(1);
        up->click();
        // Moving up swaps the texts, while the indexes stay at their places: "1:good", "2:Check"
        // becomes "1:Check", "2:good". The selection follows the moved text to row 0.
        QCOMPARE(presets(), (QStringList {"1:Check", "2:good", "2:New"}));
        QCOMPARE(list->currentRow(), 0);
        // Starts at 3 and adds c3 to c14, twelve comments, which fills the list to its limit of
        // 15. The texts must differ because repeats are refused.
        for (int i = presets().size(); i < 15; ++i)
            addComment(page, QStringLiteral("c%1").arg(i));
        QCOMPARE(presets().size(), 15);
        QVERIFY(!add->isEnabled());
        // Text in the edit normally enables the button, but the full list takes precedence.
        child<QLineEdit>(page, "edtSetMemoComment")->setText("more");
        QVERIFY(!add->isEnabled());
        list->setCurrentRow(3);
        del->click();
        // One deletion brings the list to 14, and "more" is still in the edit, so both conditions
        // for adding hold again.
        QVERIFY(add->isEnabled());

        // Turning the presets off locks their controls but must not drop the stored comments,
        // which would otherwise be lost by a mere change of the choice.
        child<QRadioButton>(page, "rdoSetMemoPresetNone")->setChecked(true);
        QVERIFY(!tools()->isMemoUsePreset());
        QVERIFY(!list->isEnabled() && !add->isEnabled());
        QCOMPARE(presets().size(), 14); // the list stays
        page.setEditable(true);
        QVERIFY(list->isEnabled() && add->isEnabled());
        // Checks one control each of the measurement and the favourite group, since read-only has
        // to cover the whole page and not just the memo controls used above.
        page.setEditable(false);
        QVERIFY(!child<QComboBox>(page, "cmbSetMeasureFont")->isEnabled());
        QVERIFY(!child<QRadioButton>(page, "rdoSetToolsNone")->isEnabled());
    }
};

KALVORA_TEST_MAIN(TestSettingPageTools)
#include "test_settingpagetools.moc"
