// Control items of the chart editor.

#include "chartcontrolitems.h"
#include "ctestenvironment.h"
#include "messagescatalogue.h"

#include "ccolorbutton.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>


// Drives each control item through its own child widgets and checks two directions: an attribute
// set from outside must show in the widgets, and a user's choice must leave as a signal with the
// right arguments. Each test builds new items, so no state passes from one to the next.
class TestChartControlItems : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fontSizes();
    void labelDisablesControls();
    void numbering_data();
    void numbering();
    void boxAttributes();
    void thicknessPicker();
    void textsFromCatalogue();
};

// Qt Test runs this once before the other tests. QSignalSpy keeps arguments by their metatype, so
// the alias names used in the signatures have to be known before the first spy is read.
void TestChartControlItems::initTestCase()
{
    // The signal signatures name these types.
    qRegisterMetaType<double>("VDOUBLE");
    qRegisterMetaType<bool>("VBOOL");
    qRegisterMetaType<int>("VINT");
}

void TestChartControlItems::fontSizes()
{
    CControlitemChartFont item;
    QCOMPARE(item.sizeBox()->count(), 22);
    QCOMPARE(item.sizeBox()->itemText(0), QStringLiteral("8"));
    QCOMPARE(item.sizeBox()->itemText(21), QStringLiteral("96"));
    SChartTextAttribute attribute;
    // 13 is not among the listed sizes, so no entry may be selected. It also makes the later
    // choice of 12 a real change of index, which a combo box needs before it reports anything.
    attribute.pointSize = 13;
    item.setTextAttribute(attribute, false);
    QCOMPARE(item.sizeBox()->currentIndex(), -1);
    // Attached after setTextAttribute, so the count covers only the choice made below. If "12"
    // were missing, findText would give -1, the index would not change and the count would stay 0.
    QSignalSpy spy(&item, &CControlitemChartFont::signalTextFontSize);
    item.sizeBox()->setCurrentIndex(item.sizeBox()->findText(QStringLiteral("12")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 12.0);
    // The colour strips: margins (4, 18, 4, 4) on 26 x 26.
    QCOMPARE(item.colorButton()->size(), QSize(26, 26));
    QSignalSpy bold(&item, &CControlitemChartFont::signalTextBold);
    // A click toggles the button, so the expected true also shows that the style was off before
    // it.
    item.styleButton(0)->click();
    QCOMPARE(bold.count(), 1);
    QVERIFY(bold.at(0).at(0).toBool());
}

void TestChartControlItems::labelDisablesControls()
{
    CControlitemChartFont font;
    // With true as the second argument only the font family is locked; size and style must stay
    // usable. The call with false further down shows that the lock is lifted again.
    font.setTextAttribute(SChartTextAttribute(), true);
    QVERIFY(!font.familyBox()->isEnabled());
    QVERIFY(font.sizeBox()->isEnabled());
    QVERIFY(font.styleButton(0)->isEnabled());
    font.setTextAttribute(SChartTextAttribute(), false);
    QVERIFY(font.familyBox()->isEnabled());

    CControlitemParagraph paragraph;
    SChartParaAttribute attribute;
    attribute.alignment = Qt::AlignRight;
    // A line height of 0 has no entry of its own and must appear as "1.0".
    attribute.lineHeight = 0;
    paragraph.setParagraphAttribute(attribute, true);
    QVERIFY(!paragraph.bulletsBox()->isEnabled());
    QVERIFY(!paragraph.numberingBox()->isEnabled());
    QVERIFY(paragraph.alignButton(2)->isChecked());
    // Checks that choosing right alignment does not leave a neighbouring button pressed.
    QVERIFY(!paragraph.alignButton(1)->isChecked());
    QCOMPARE(paragraph.spacingBox()->currentText(), QStringLiteral("1.0"));
    attribute.lineHeight = 2.5;
    paragraph.setParagraphAttribute(attribute, false);
    QVERIFY(paragraph.bulletsBox()->isEnabled());
    QCOMPARE(paragraph.spacingBox()->currentText(), QStringLiteral("2.5"));
}

// The three decimal rows share style -4 and differ only in the suffix, so the style alone does not
// tell the entries apart and both values are compared.
void TestChartControlItems::numbering_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("1. 2. 3.") << 1 << -4 << ".";
    QTest::newRow("1) 2) 3)") << 2 << -4 << ")";
    QTest::newRow("1 2 3") << 3 << -4 << "";
    QTest::newRow("a. b. c.") << 4 << -5 << ".";
    QTest::newRow("A. B. C.") << 5 << -6 << ".";
    QTest::newRow("small roman") << 6 << -7 << ")";
    QTest::newRow("roman") << 7 << -8 << ")";
}

void TestChartControlItems::numbering()
{
    QFETCH(int, entry);
    QFETCH(int, style);
    QFETCH(QString, suffix);
    CControlitemParagraph item;
    QSignalSpy spy(&item, &CControlitemParagraph::signalControlLineStyle);
    item.numberingBox()->setCurrentIndex(entry);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), style);
    // The suffix is the third argument of the signal; the second is not checked here.
    QCOMPARE(spy.at(0).at(2).toString(), suffix);
    // The entry's text shows full stops while its row in the table expects ")", so the suffix
    // cannot be read off the text.
    QCOMPARE(item.numberingBox()->itemText(6), QStringLiteral("\u2170. \u2171. \u2172. ..."));
}

void TestChartControlItems::boxAttributes()
{
    CControlitemBoxProperty item;
    SChartBoxAttribute attribute;
    attribute.fillColor = QColor(Qt::red);
    // Opacity 0 means no colour: the fill button must fall back to white and the line button to
    // black, whatever colours the attribute carries. The second half changes nothing but the
    // opacities, so the red and blue seen there are due to them alone.
    attribute.fillOpacity = 0;
    attribute.strokeColor = QColor(Qt::blue);
    attribute.strokeOpacity = 0;
    item.setBoxAttribute(attribute);
    QCOMPARE(item.fillButton()->getColor(), QColor(Qt::white));
    QCOMPARE(item.lineColorButton()->getColor(), QColor(Qt::black));
    attribute.fillOpacity = 1;
    attribute.strokeOpacity = 1;
    item.setBoxAttribute(attribute);
    QCOMPARE(item.fillButton()->getColor(), QColor(Qt::red));
    QCOMPARE(item.lineColorButton()->getColor(), QColor(Qt::blue));
}

void TestChartControlItems::thicknessPicker()
{
    CControlitemBoxProperty item;
    SChartBoxAttribute attribute;
    attribute.strokeThickness = 2.5;
    attribute.lineStyle = Qt::DashLine;
    item.setBoxAttribute(attribute);
    item.show();
    item.thicknessButton()->click();
    CLineThicknessComboBox* picker = item.thicknessPicker();
    QVERIFY(picker);
    // Steps of 0.5 from 0.0 to 7.0 make 15 entries, with the value being index x 0.5: the 2.5 set
    // above is entry 5, and choosing entry 3 below must report 1.5.
    QCOMPARE(picker->count(), 15);
    QCOMPARE(picker->itemText(0), QStringLiteral("0.0px"));
    QCOMPARE(picker->itemText(14), QStringLiteral("7.0px"));
    QCOMPARE(picker->currentText(), QStringLiteral("2.5px"));
    // Attached once the picker is open, so selecting the current thickness while it is being set
    // up is not counted.
    QSignalSpy spy(&item, &CControlitemBoxProperty::signalBoxLineThickness);
    picker->setCurrentIndex(3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 1.5);
    // Choosing a value closes the picker, possibly only after the event loop has run, hence the
    // repeated check. The local `picker` must not be used from here on.
    QTRY_VERIFY(!item.thicknessPicker());
    item.lineTypeButton()->click();
    QVERIFY(item.lineTypePicker());
    QCOMPARE(item.lineTypePicker()->currentText(), QStringLiteral("Dash line"));
    QCOMPARE(item.lineTypePicker()->count(), 6);
}

// The items' own texts come from the messages catalogue, not from Qt's
// translators (which this program never installs).
void TestChartControlItems::textsFromCatalogue()
{
    ktest::CMessagesCatalogue german("de_DE", {
        {"Font", QString::fromUtf8("Schriftart")},
        {"Line Spacing", QString::fromUtf8("Zeilenabstand")},
        {"None", QString::fromUtf8("Keine")}});
    QVERIFY2(german.errorText().isEmpty(), qPrintable(german.errorText()));

    // Created while the catalogue is active, so the German texts are there to be picked up. The
    // three samples cover a label, a tool tip and a combo box entry.
    CControlitemChartFont font;
    CControlitemParagraph paragraph;
    const QString spacing = paragraph.findChild<QLabel*>(QStringLiteral("lblControlLineSpacing"))->text();
    const QString family = font.familyBox()->toolTip();
    const QString none = paragraph.bulletsBox()->itemText(0);
    // The texts are already copied and the catalogue is left before any comparison, because a
    // failing QCOMPARE returns at once and would skip this call.
    german.leave();
    QCOMPARE(family, QStringLiteral("Schriftart"));
    QCOMPARE(spacing, QStringLiteral("Zeilenabstand"));
    QCOMPARE(none, QStringLiteral("Keine"));
}

KALVORA_TEST_MAIN(TestChartControlItems)
#include "test_chartcontrolitems.moc"
