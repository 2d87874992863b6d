// The error-code table: its size, look-up by negation, empty rows, and one
// table built under concurrent first calls.
#include "errormessagetable.h"
#include "ctestenvironment.h"

#include <QtConcurrent>
#include <QtTest>

using namespace kalvora;

class TestErrorTable : public QObject
{
    Q_OBJECT

private slots:
    void builtOnceFromTwoThreads()
    {
        // Before any other call in this process: both threads race for the first use.
        QFuture<const ErrorMessageTable*> a = QtConcurrent::run([] { return &errorMessageTable(); });
        QFuture<const ErrorMessageTable*> b = QtConcurrent::run([] { return &errorMessageTable(); });
        QCOMPARE(a.result(), b.result());
        QCOMPARE(a.result()->messages.size(), 276);
        QCOMPARE(a.result()->wideMessages.keys(), a.result()->messages.keys());
    }

    void lookUp_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("negated") << -1002 << "No such file or directory exists";
        QTest::newRow("positive code") << 1002 << "Unknown error code";
        QTest::newRow("no row") << -1 << "Unknown error code";
        QTest::newRow("zero") << 0 << "Success";
        QTest::newRow("mail") << -110255 << "Email verification results do not match the email account in Settings.";
        QTest::newRow("empty row") << -8001000 << "";
        QTest::newRow("last") << -9001999 << "Unknown CT Reformatter error.";
    }
    void lookUp()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(mailErrorText(code), text);
        QCOMPARE(mailErrorTextUntranslated(code), text);
        QCOMPARE(errorCodeText(code), text);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestErrorTable)
#include "test_errortable.moc"
