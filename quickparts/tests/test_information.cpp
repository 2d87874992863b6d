// The information model: defaults, change rules and its clone.
#include "ctestenvironment.h"
#include "information/informationmodel.h"

#include <QSignalSpy>
#include <QtTest>

// Plain property checks on a model built afresh in each test: what it starts with, when its
// setters signal, and which values a clone carries over. The spies read the signal's first
// argument as the new value.
class TestInformation : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        InformationModel model;
        QCOMPARE(model.text(), QString());
        QCOMPARE(model.fontFamily(), QStringLiteral("Sans"));
        QCOMPARE(model.fontSize(), 12.0);
        QVERIFY(model.visible());
        QCOMPARE(model.horizontalAlignment(), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(model.color(), QString());
        QCOMPARE(model.textStyle(), 1);
        QCOMPARE(model.textStyleColor(), QStringLiteral("black"));
        // Qt reads eight hex digits as alpha, red, green, blue: 0x77 is 119 of 255, a black a
        // little under half opaque.
        QCOMPARE(model.backgroundColor(), QStringLiteral("#77000000"));
        QCOMPARE(model.borderColor(), QStringLiteral("000000"));
        QCOMPARE(model.borderWidth(), 0);
        QVERIFY(!model.textBold());
    }

    void changes()
    {
        InformationModel model;
        QSignalSpy size(&model, &InformationModel::fontSizeChanged);
        // The sum differs from 12.0 in its last bits, but the setter compares with a tolerance and
        // stays silent. The step to 12.5 is reported.
        model.setFontSize(12.0 + 1e-14);
        QCOMPARE(size.count(), 0);
        model.setFontSize(12.5);
        QCOMPARE(size.count(), 1);
        QCOMPARE(size.first().first().toDouble(), 12.5);

        // The signal's name differs from the setter's: setBackgroundColor() reports through
        // textBackgroundColorChanged, and setting the same string again is silent.
        QSignalSpy background(&model, &InformationModel::textBackgroundColorChanged);
        model.setBackgroundColor(QStringLiteral("#ff0000"));
        model.setBackgroundColor(QStringLiteral("#ff0000"));
        QCOMPARE(background.count(), 1);
        QCOMPARE(background.first().first().toString(), QStringLiteral("#ff0000"));
    }

    // Each property is first given a value other than its default. Otherwise a property that
    // clone() forgot would still compare equal, and one that it leaves out could not be told from
    // one it copies.
    void cloneDropsAlignmentAndColour()
    {
        InformationModel model;
        model.setText(QStringLiteral("Doe^Jane"));
        model.setColor(QStringLiteral("#ffffff"));
        model.setHorizontalAlignment(Qt::AlignRight);
        model.setFontFamily(QStringLiteral("Serif"));
        model.setFontSize(20);
        model.setVisible(false);
        model.setTextStyle(0);
        model.setTextStyleColor(QStringLiteral("red"));
        model.setBackgroundColor(QStringLiteral("#00000000"));
        model.setBorderColor(QStringLiteral("#000000"));
        model.setBorderWidth(1);
        model.setTextBold(true);
        QObject parent;
        // The parent owns the copy and deletes it at the end of the test.
        InformationModel* copy = model.clone(&parent);
        QCOMPARE(copy->parent(), &parent);
        // Colour and alignment come back as the defaults, an empty string and left, although the
        // original has white and right. Code that needs them in a clone has to set them again.
        QCOMPARE(copy->color(), QString());
        QCOMPARE(copy->horizontalAlignment(), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(copy->text(), model.text());
        QCOMPARE(copy->fontFamily(), model.fontFamily());
        QCOMPARE(copy->fontSize(), model.fontSize());
        QCOMPARE(copy->visible(), model.visible());
        QCOMPARE(copy->textStyle(), model.textStyle());
        QCOMPARE(copy->textStyleColor(), model.textStyleColor());
        QCOMPARE(copy->backgroundColor(), model.backgroundColor());
        QCOMPARE(copy->borderColor(), model.borderColor());
        QCOMPARE(copy->borderWidth(), model.borderWidth());
        QCOMPARE(copy->textBold(), model.textBold());
    }
};

KALVORA_TEST_GUILESS_MAIN(TestInformation)
#include "test_information.moc"
