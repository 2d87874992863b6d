// Pieces of the layout list: the "Show" check box.
#include "clctableitemcheckbox.h"

#include "ctestenvironment.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

class TestLayoutList : public QObject
{
    Q_OBJECT
private slots:
    void checkboxTellsRowAndStateOncePerClick()
    {
        CLCTableItemCheckbox cell(3, true);
        cell.resize(80, 24);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QCOMPARE(cell.checkBox()->isChecked(), true);
        QSignalSpy spy(&cell, &CLCTableItemCheckbox::signalCheckStateChange);
        QTest::mouseClick(cell.checkBox(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QVariantList {3, false}));
        cell.checkBox()->setChecked(true); // set by code: no click, no signal
        QCOMPARE(spy.count(), 1);
        // Centred: the box sits in the middle of the cell.
        QVERIFY(qAbs(cell.checkBox()->geometry().center().x() - cell.rect().center().x()) <= 1);
    }
};

KALVORA_TEST_MAIN(TestLayoutList)
#include "test_layoutlist.moc"
