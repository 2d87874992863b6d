// Single-instance block, patient arguments and deep links, and the locale list.
#include "instance/ckalvoraduplicationchecker.h"
#include "ctestenvironment.h"
#include "keynames/kalvorakeys.h"
#include "instance/patientargument.h"

#include <QBuffer>
#include <QDataStream>
#include <QSharedMemory>
#include <QtTest>

using kalvora::CKalvoraDuplicationChecker;
using kalvora::SDuplicationMessage;

// Checks how a second program start hands its arguments to the first through a shared memory
// block, then the conversion of patient links and the locale list. In the results, type 0 means
// there is nothing to report, 2 that this instance handed its arguments over, and 1 that a message
// was read. The block tests either use two checkers in one process or write the block directly
// with writeBlock(), which needs a block that already exists. A private temporary folder, set
// before the first checker is made, keeps them apart from a running program.
class TestInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstAndSecondInstance();
    void messageWrittenByAnotherProcessIsReadOnce_data();
    void messageWrittenByAnotherProcessIsReadOnce();
    void blockLeftByCrashedInstanceIsTakenOver();
    void patientArgument_data();
    void patientArgument();
    void supportedLocales();
};

void TestInstance::initTestCase()
{
    // The block's key is made from the temporary folder: keep it private.
    qputenv("TMPDIR", QFile::encodeName(ktest::environment().root() + QStringLiteral("/tmp")));
}

void TestInstance::firstAndSecondInstance()
{
    // On the heap so that the test can end the first instance midway and see the next one take its
    // place.
    auto* first = new CKalvoraDuplicationChecker;
    QCOMPARE(first->checkDuplication().nType, 0);
    {
        // The test program runs without arguments: an empty list is handed over.
        CKalvoraDuplicationChecker second;
        const SDuplicationMessage handed = second.checkDuplication();
        QCOMPARE(handed.nType, 2);
        QVERIFY(handed.listArgu.isEmpty());
    }
    // The second checker is already gone here: the message stays in the block, which the first one
    // keeps alive.
    const SDuplicationMessage read = first->takeMessage();
    QCOMPARE(read.nType, 1);
    QVERIFY(read.listArgu.isEmpty());
    // Reading empties the block, so the same message is not delivered twice.
    QCOMPARE(first->takeMessage().nType, 0);
    // Asking again in the first instance keeps it the first instance.
    QCOMPARE(first->checkDuplication().nType, 0);

    // Once the first instance has gone, the next one is first.
    delete first;
    CKalvoraDuplicationChecker next;
    QCOMPARE(next.checkDuplication().nType, 0);
}

// Serialises the value into the block as another process would. It only attaches, so some checker
// or test must hold the block already. A failed QVERIFY leaves just this helper, and the calling
// test goes on.
static void writeBlock(const QVariant& value)
{
    QSharedMemory memory {QLatin1String(CKalvoraDuplicationChecker::kSharedMemoryKey)};
    QVERIFY(memory.attach());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << value;
    QVERIFY(memory.lock());
    // The copy is limited to the size of the block; a longer value would be cut off.
    memcpy(memory.data(), buffer.data().constData(), qMin(buffer.data().size(), memory.size()));
    memory.unlock();
    memory.detach();
}

void TestInstance::messageWrittenByAnotherProcessIsReadOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expectedType");
    const QStringList link {QStringLiteral("/opt/kalvora/bin/Kalvora"),
                            QStringLiteral("Velmora.Execute.Kalvora://x/chartno=12/")};
    QTest::newRow("second instance") << 2 << link << 1;
    // Whatever non-zero type was written, the reader reports 1: 7 goes in and 1 comes out.
    QTest::newRow("other non-zero type") << 7 << link << 1;
    QTest::newRow("type zero") << 0 << link << 0;
}

void TestInstance::messageWrittenByAnotherProcessIsReadOnce()
{
    QFETCH(int, type);
    QFETCH(QStringList, arguments);
    QFETCH(int, expectedType);
    // Creates the block that writeBlock() attaches to, so it has to come first.
    CKalvoraDuplicationChecker first;
    QCOMPARE(first.checkDuplication().nType, 0);
    QVariantMap map;
    map.insert(QStringLiteral("Type"), type);
    map.insert(QStringLiteral("Argu"), arguments);
    writeBlock(map);
    const SDuplicationMessage read = first.takeMessage();
    QCOMPARE(read.nType, expectedType);
    // With type 0 the arguments are dropped too, although the block did contain them.
    QCOMPARE(read.listArgu, expectedType ? arguments : QStringList());
    QCOMPARE(first.takeMessage().nType, 0);
}

void TestInstance::blockLeftByCrashedInstanceIsTakenOver()
{
    // A block that nobody holds the lock for, with a message in it.
    QSharedMemory stale {QLatin1String(CKalvoraDuplicationChecker::kSharedMemoryKey)};
    // This object stays attached until the end of the test, because the system frees the block
    // when the last user detaches, and writeBlock() detaches after writing.
    QVERIFY(stale.create(CKalvoraDuplicationChecker::kBlockSize));
    QVariantMap map;
    map.insert(QStringLiteral("Type"), 2);
    map.insert(QStringLiteral("Argu"), QStringList {QStringLiteral("a"), QStringLiteral("b")});
    writeBlock(map);

    CKalvoraDuplicationChecker first;
    QCOMPARE(first.checkDuplication().nType, 0);
    QCOMPARE(first.takeMessage().nType, 0); // emptied on take-over
    stale.detach();
}

void TestInstance::patientArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "-1234" << "-1234";
    QTest::newRow("lower-case scheme, mixed-case name")
        << "velmora.execute.kalvora://open/ChartNo=77/" << "-77";
    // Only the first match counts, so chartno=5 followed by chartno=6 gives "-5".
    QTest::newRow("first chartno wins") << "Velmora.Execute.Kalvora://chartno=5/chartno=6" << "-5";
    // The number ends at the second equals sign: "chartno=9=x" gives "-9".
    QTest::newRow("extra fields") << "Velmora.Execute.Kalvora://chartno=9=x" << "-9";
    // Without a chart number the scheme is still removed and the rest is returned as it stands.
    QTest::newRow("no chart number") << "Velmora.Execute.Kalvora://open/patient" << "open/patient";
    QTest::newRow("other name") << "Velmora.Execute.Kalvora://chart=3" << "chart=3";
    // The name alone is not enough: without the scheme the text comes back unchanged.
    QTest::newRow("chartno without scheme") << "chartno=3" << "chartno=3";
}

void TestInstance::patientArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QCOMPARE(kalvora::toPatientArgument(argument), expected);
    // The way back, from "-77" to "77"; it does not depend on the row.
    QCOMPARE(kalvora::chartNoFromPatientArgument(QStringLiteral("-77")), QStringLiteral("77"));
}

void TestInstance::supportedLocales()
{
    const QStringList& locales = kalvora::SUPPORTED_LOCALES;
    // Compared first, so a list of another length stops the test before any access by position.
    // Adding a locale means changing this count, and one placed before en_US also shifts position
    // 3.
    QCOMPARE(locales.size(), 24);
    QCOMPARE(locales.at(3), QStringLiteral("en_US"));
    QVERIFY(locales.indexOf(QStringLiteral("zh_CN")) >= 0);
    QVERIFY(locales.indexOf(QStringLiteral("zh_CN")) < locales.indexOf(QStringLiteral("zh_TW")));
    QVERIFY(!locales.contains(QStringLiteral("zh_SG")));
    QCOMPARE(locales.first(), QStringLiteral("ar_SA"));
    QCOMPARE(locales.last(), QStringLiteral("zh_TW"));
}

KALVORA_TEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
