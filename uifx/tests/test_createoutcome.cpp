// The words of the box after a create whose answer was lost: for each
// outcome of the server check, what was found and what the user can do,
// never a failure of a record that may be stored.
#include "ccreatebase.h"
#include "createoutcome.h"
#include "ctestenvironment.h"

#include <QtTest>

using kpquellarclient::CCreateBase;

class TestCreateOutcome : public QObject
{
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("neverSays");
        // Words of a record that is not on the server.
        const QStringList failed {QStringLiteral("could not be stored"), QStringLiteral("could not be saved"),
                                  QStringLiteral("was not stored:")};
        QTest::newRow("stored, found by the check")
            << int(CCreateBase::eFoundFirst) << 0 << QStringList {QStringLiteral("is stored"), QStringLiteral("not stored a second time")}
            << (failed + QStringList {QStringLiteral("may have been stored")});
        QTest::newRow("stored by an earlier press, changes applied")
            << int(CCreateBase::eFoundEarlier) << 0
            << QStringList {QStringLiteral("is stored"), QStringLiteral("applied your latest changes")} << failed;
        QTest::newRow("stored by an earlier press, changes not applied")
            << int(CCreateBase::eFoundEarlier) << 5
            << QStringList {QStringLiteral("was stored"), QStringLiteral("Open it and change it there")} << failed;
        QTest::newRow("not stored, the check found none")
            << int(CCreateBase::eNotFound) << CCreateBase::kNotStoredAfterLoss
            << QStringList {QStringLiteral("was not stored"), QStringLiteral("does not hold it"), QStringLiteral("try again")}
            << QStringList {QStringLiteral("may have been stored")};
        QTest::newRow("may have been stored, the check failed")
            << int(CCreateBase::eUnchecked) << CCreateBase::kMayBeStored
            << QStringList {QStringLiteral("may have been stored"), QStringLiteral("could not check"),
                            QStringLiteral("stores nothing twice")}
            << failed;
        // No snapshot from before the send: an equal record is found, but it
        // may have been there before; another try could never tell more.
        QTest::newRow("may have been stored, no snapshot, an equal record found")
            << int(CCreateBase::eFoundUnsure) << CCreateBase::kMayBeStored
            << QStringList {QStringLiteral("may have been stored"), QStringLiteral("holds one with these values"),
                            QStringLiteral("it may be this one"), QStringLiteral("Open it from the list to change it")}
            << (failed + QStringList {QStringLiteral("could not check"), QStringLiteral("Trying again")});
    }
    void words()
    {
        QFETCH(int, outcome);
        QFETCH(int, code);
        QFETCH(QStringList, says);
        QFETCH(QStringList, neverSays);
        const QString text = kalvora::createOutcomeText(outcome, code, QStringLiteral("The recordset \"Initial\""));
        QVERIFY(text.startsWith(QStringLiteral("The recordset \"Initial\"")));
        for (const QString& part : says)
            QVERIFY2(text.contains(part), qPrintable(text));
        for (const QString& part : neverSays)
            QVERIFY2(!text.contains(part, Qt::CaseInsensitive), qPrintable(text));
    }

    // A create stored with its answer says nothing more.
    void storedWithItsAnswerSaysNothing()
    {
        QVERIFY(kalvora::createOutcomeText(CCreateBase::eCreated, 0, QStringLiteral("The recordset")).isEmpty());
    }
};

KALVORA_TEST_MAIN(TestCreateOutcome)

#include "test_createoutcome.moc"
