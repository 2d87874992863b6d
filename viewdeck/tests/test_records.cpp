/*
 * Pins down the values that plain records have before anyone fills them, and the numbers behind
 * some of their enums. Each slot builds its own record and compares its fields, so the slots share
 * no state and can run in any order. No controller, picture or overlay is involved. A changed
 * default or a renumbered enum therefore fails here directly, before it shows up as a wrong colour
 * or kind in a view.
 */
#include "ctestenvironment.h"
#include "viewdeckrecords.h"

#include <QColor>
#include <QGuiApplication>
#include <QtTest>

using namespace viewdeck;

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void styleDefaults()
    {
        const SOverlayStyleInfo style;
        QCOMPARE(style.lineStyles.size(), 4);
        QCOMPARE(style.labelStyles.size(), 4);
        // One entry per interaction state; all four start out alike.
        for (int i = 0; i < 4; ++i) {
            const SOverlayLineStyle& line = style.lineStyles.at(i);
            QCOMPARE(line.penStyle, 1);
            QCOMPARE(line.strColor, QStringLiteral("#33dbff"));
            QCOMPARE(line.alpha, 1.0f);
            QCOMPARE(line.width, 2.0f);
            const SOverlayLabelStyle& label = style.labelStyles.at(i);
            QCOMPARE(label.fontSize, 12);
            QCOMPARE(label.strColor, QStringLiteral("#000000"));
            QCOMPARE(label.alpha, 0.0f);
            QCOMPARE(label.strStyleColor, QStringLiteral("#000000"));
        }
        // The default label fill is fully transparent.
        QColor fill(style.labelStyles.at(1).strColor);
        // The fill's own alpha of 1.0 is multiplied by the label's 0.0, so black becomes
        // invisible.
        fill.setAlphaF(fill.alphaF() * style.labelStyles.at(1).alpha);
        QCOMPARE(fill.alpha(), 0);
    }

    void overlayInfoCopies()
    {
        SOverlayInfo info;
        QCOMPARE(int(info.type), 0);
        QVERIFY(info.strName.isEmpty());
        QVERIFY(info.points.isEmpty() && info.texts.isEmpty() && info.labelPositions.isEmpty());
        QCOMPARE(info.flag, 0);
        QCOMPARE(info.style.lineStyles.size(), 4);

        info.type = OverlayAngle;
        info.strName = QStringLiteral("SNA");
        info.points = { QVector2D(1, 2), QVector2D(3, 4) };
        info.texts = { QStringLiteral("82.0") };
        info.labelPositions = { QVector2D(5, 6) };
        info.style.lineStyles[2].width = 3.0f;
        info.flag = 7;
        SOverlayInfo copy = info;
        // The source is changed after copying. The copy must keep 3, which shows that the style
        // lists are not shared between records.
        info.style.lineStyles[2].width = 9.0f;
        QCOMPARE(copy.type, OverlayAngle);
        QCOMPARE(copy.strName, QStringLiteral("SNA"));
        QCOMPARE(copy.points.size(), 2);
        QCOMPARE(copy.texts.value(0), QStringLiteral("82.0"));
        QCOMPARE(copy.labelPositions.value(0), QVector2D(5, 6));
        QCOMPARE(copy.style.lineStyles.at(2).width, 3.0f);
        QCOMPARE(copy.flag, 7);
        // Signals carry records as variants, so the type has to survive being packed and unpacked.
        QVariant v = QVariant::fromValue(copy);
        QCOMPARE(v.value<SOverlayInfo>().strName, QStringLiteral("SNA"));
    }

    void toastDefaults()
    {
        const SToastPopupInfo toast;
        QVERIFY(toast.strText.isEmpty());
        QCOMPARE(toast.position, ToastBottom);
        QCOMPARE(toast.timeout, 2000);
        QCOMPARE(toast.font.family(), QStringLiteral("Monospace"));
        QCOMPARE(toast.font.pixelSize(), 14);
        // 50 is the normal weight on Qt 5's font scale.
        QCOMPARE(toast.font.weight(), 50);
        QCOMPARE(toast.strTextColor, QStringLiteral("#ffffff"));
        QCOMPARE(toast.horizontalAlignment, int(Qt::AlignCenter));
        QCOMPARE(toast.textStyle, InfoTextNormal);
        QCOMPARE(toast.strTextStyleColor, QStringLiteral("black"));
        // With eight digits the first two are the alpha: 66 is 102 of 255, a black at 40 percent.
        QCOMPARE(toast.strBackgroundColor, QStringLiteral("#66000000"));
        QCOMPARE(toast.strBorderColor, QStringLiteral("#000000"));
        QCOMPARE(toast.borderWidth, 1);
    }

    void enumValues()
    {
        // Tests and callers may pass kinds as plain integers, so a value inserted in the middle
        // would silently change their meaning.
        QCOMPARE(int(OverlayPolygon), 15);
        QCOMPARE(int(OverlayAll), 16);
        QCOMPARE(int(LandmarkShapeDot), 2);
        QCOMPARE(int(ViewTypeVideo), 2);
        QCOMPARE(int(UISelected), 3);
        QCOMPARE(int(ToastCenter), 2);
    }
};

KALVORA_TEST_MAIN_IMPL(TestRecords, QGuiApplication)
#include "test_records.moc"
