// Line pickers: what the face and the list rows draw.

#include "linepickers.h"
#include "ctestenvironment.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Dark pixels on the middle row of the sample area (10 px in from the left).
int darkOnLine(const QImage& image, int y, int from, int to)
{
    // `from` is included and `to` is not: 12 to 120 looks at 108 pixels, so a result above 90 lets
    // up to 17 of them be light, as at the ends of a line. The whole range must lie inside the
    // image.
    int dark = 0;
    for (int x = from; x < to; ++x) {
        if (qGray(image.pixel(x, y)) < 90)
            ++dark;
    }
    return dark;
}

// The fixed size of 160 x 26 makes the rows and columns used by the tests valid. The white fill is
// needed because a new QImage has undefined content.
template <class Box>
QImage face(Box& box)
{
    box.resize(160, 26);
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    box.render(&image);
    return image;
}

// Paints a single list row without opening the popup and returns the delegate's size hint through
// `hint`, which must not be null.
template <class Delegate>
QImage row(const Delegate& delegate, QAbstractItemModel* model, int r, QSize* hint)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 25);
    // Enabled but not selected, so no highlight colour can be counted as dark pixels.
    option.state = QStyle::State_Enabled;
    *hint = delegate.sizeHint(option, model->index(r, 0));
    QImage image(120, 25, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model->index(r, 0));
    return image;
}

} // namespace

// Tests by counting dark pixels, with a row that must stay blank next to one that must show a
// line, so neither an empty picture nor a fully dark one would pass.
class TestLinePickers : public QObject
{
    Q_OBJECT
private slots:
    void thickness();
    void lineType();
};

void TestLinePickers::thickness()
{
    CLineThicknessComboBox box;
    box.addItem(QStringLiteral("0.0px"), 0.0);
    box.addItem(QStringLiteral("3.0px"), 3.0);
    box.setCurrentIndex(0);
    QImage image = face(box);
    QCOMPARE(darkOnLine(image, 13, 12, 120), 0);
    box.setCurrentIndex(1);
    image = face(box);
    QVERIFY(darkOnLine(image, 13, 12, 120) > 90);
    // No text is drawn in the face.
    QCOMPARE(darkOnLine(image, 5, 12, 120), 0);

    // The cast fails if the box does not use its own delegate, and it gives `row` the concrete
    // type to paint with.
    auto* delegate = dynamic_cast<const CLineThicknessDelegate*>(box.itemDelegate());
    QVERIFY(delegate);
    QSize hint;
    QCOMPARE(darkOnLine(row(*delegate, box.model(), 0, &hint), 12, 10, 110), 0);
    QCOMPARE(hint.height(), 25);
    QVERIFY(darkOnLine(row(*delegate, box.model(), 1, &hint), 12, 10, 110) > 90);
}

void TestLinePickers::lineType()
{
    CLineTypeComboBox box;
    box.addItem(QStringLiteral("none"), int(Qt::NoPen));
    box.addItem(QStringLiteral("solid"), int(Qt::SolidLine));
    box.addItem(QStringLiteral("dash"), int(Qt::DashLine));
    auto* delegate = dynamic_cast<const CLineTypeDelegate*>(box.itemDelegate());
    QVERIFY(delegate);
    QSize hint;
    // Pen style 0 draws nothing, although the row is there.
    QCOMPARE(darkOnLine(row(*delegate, box.model(), 0, &hint), 12, 10, 110), 0);
    QCOMPARE(hint.height(), 25);
    const int solid = darkOnLine(row(*delegate, box.model(), 1, &hint), 12, 10, 110);
    const int dashed = darkOnLine(row(*delegate, box.model(), 2, &hint), 12, 10, 110);
    // Of 100 pixels looked at, a solid line must cover nearly all. A dashed one must cover clearly
    // more than none but fewer than the solid one, which proves the gaps.
    QVERIFY(solid > 95);
    QVERIFY(dashed > 20 && dashed < solid);
    box.setCurrentIndex(0);
    QCOMPARE(darkOnLine(face(box), 12, 12, 120), 0);
    box.setCurrentIndex(1);
    QVERIFY(darkOnLine(face(box), 12, 12, 120) > 90);
    // The popup is at least 100 wide.
    box.resize(60, 26);
    box.show();
    // The box is only 60 wide here, so a popup that merely followed its width would miss the 100.
    box.showPopup();
    QVERIFY(box.view()->minimumWidth() >= 100);
    box.hidePopup();
}

KALVORA_TEST_MAIN(TestLinePickers)
#include "test_linepickers.moc"
