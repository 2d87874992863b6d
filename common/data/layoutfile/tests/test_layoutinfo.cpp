// The layout model.
#include "clayoutinfo.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include <QtTest>

// Checks that a layout stores its items by value and in order, and that reading past the end gives
// an empty item and a log entry.
class TestLayoutInfo : public QObject
{
    Q_OBJECT
private slots:
    void itemsAreCopiesInOrder()
    {
        kalvora::CLayoutInfo layout;
        QCOMPARE(layout.getItemCount(), 0);
        QVERIFY(layout.getName().isEmpty() && layout.getVersion().isEmpty() && layout.getLocale().isEmpty()
                && layout.getTagItemName().isEmpty());
        kalvora::SLayoutItem a;
        a.setId(QStringLiteral("v1"));
        a.setWidth(0.5f);
        a.setModality(QStringLiteral("Cephalo_Lateral"));
        // The same variable is changed and appended again, so a layout that kept a reference would
        // show "v2" or "changed" at index 0.
        layout.appendItem(a);
        a.setId(QStringLiteral("v2"));
        a.setLeft(0.5f);
        layout.appendItem(a);
        a.setId(QStringLiteral("changed"));
        QCOMPARE(layout.getItemCount(), 2);
        QCOMPARE(layout.getItemAt(0).getId(), QStringLiteral("v1"));
        QCOMPARE(layout.getItemAt(1).getId(), QStringLiteral("v2"));
        QCOMPARE(layout.getItemAt(1).getLeft(), 0.5f);

        // The third item goes to the original only; a count of 3 in the copy would mean that both
        // share one list.
        kalvora::CLayoutInfo copy = layout;
        layout.appendItem(a);
        QCOMPARE(copy.getItemCount(), 2);
    }

    void outOfRangeIsReported()
    {
        CLogCapture log({QStringLiteral("common")});
        kalvora::CLayoutInfo layout = kalvora::CLayoutInfo::defaultLayout();
        QCOMPARE(layout.getName(), QStringLiteral("Default"));
        QCOMPARE(layout.getItemCount(), 1);
        QCOMPARE(layout.getItemAt(0).getHeight(), 1.0f);
        // With one item only index 0 is valid, so 1 is the first index to break the upper bound.
        const kalvora::SLayoutItem none = layout.getItemAt(1);
        QVERIFY(none.getId().isEmpty());
        bool reported = false;
        // The match needs the condition's exact text and the qualified function name, so rewording
        // the check in getItemAt fails this test.
        for (const QString& line : log.lines())
            reported = reported || (line.contains(QStringLiteral("Expression: 'nIndex >= 0 && nIndex < m_vecItems.size()'"))
                                    && line.contains(QStringLiteral("Function: kalvora::CLayoutInfo::getItemAt")));
        QVERIFY2(reported, qPrintable(log.lines().join('\n')));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestLayoutInfo)
#include "test_layoutinfo.moc"
