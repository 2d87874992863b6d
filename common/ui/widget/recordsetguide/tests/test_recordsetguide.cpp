// The recordset creation guide: its texts through the "messages" catalogue.
#include "cmanagerecordsetguide.h"
#include "ctestenvironment.h"
#include "messagescatalogue.h"

#include <QLabel>
#include <QtTest>


// Builds a real guide in each case and reads its labels back by object name, so renaming a label
// in the guide breaks these tests.
class TestRecordsetGuide : public QObject
{
    Q_OBJECT

    static QString text(const CManageRecordsetGuide& guide, const char* name)
    {
        // Expects the label to exist: findChild returns null for an unknown name, and the test
        // would crash instead of failing.
        return guide.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

private slots:
    void sourceTexts()
    {
        CManageRecordsetGuide guide;
        QCOMPARE(guide.objectName(), QStringLiteral("CManageRecordsetGuide"));
        QCOMPARE(text(guide, "lblRecordsetGuideTitle"), QStringLiteral("Create a Recordset"));
        QCOMPARE(text(guide, "lblRecordsetGuideLine1"),
                 QStringLiteral("(1) Click the [Add Recordset] button to add a recordset."));
        QCOMPARE(text(guide, "lblRecordsetGuideLine2"), QStringLiteral("(2) Select the image list type."));
        QCOMPARE(text(guide, "lblRecordsetGuideLine3"), QStringLiteral("(3) Drag & drop images to modality boxes."));
        for (const char* arrow : {"lblRecordsetGuideDown1", "lblRecordsetGuideDown2"}) {
            const QLabel* label = guide.findChild<QLabel*>(QString::fromLatin1(arrow));
            // A null pixmap would mean that the arrow picture could not be loaded from the
            // resources.
            QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
            QVERIFY(label->minimumHeight() >= 16);
        }
    }

    void catalogueTexts()
    {
        // Has to exist before the guide, which fetches its texts in the constructor. Only the
        // title is translated, so one guide covers both a hit and a missing entry.
        ktest::CMessagesCatalogue german("de_DE", {{"Create a Recordset", QStringLiteral("Behandlungsstand anlegen")}});
        QVERIFY2(german.errorText().isEmpty(), qPrintable(german.errorText()));
        CManageRecordsetGuide guide;
        // The labels were filled during construction, so their texts can still be compared after
        // this call.
        german.leave();
        QCOMPARE(text(guide, "lblRecordsetGuideTitle"), QStringLiteral("Behandlungsstand anlegen"));
        // Entries the catalogue lacks keep their source text.
        QCOMPARE(text(guide, "lblRecordsetGuideLine2"), QStringLiteral("(2) Select the image list type."));
    }
};

KALVORA_TEST_MAIN(TestRecordsetGuide)
#include "test_recordsetguide.moc"
