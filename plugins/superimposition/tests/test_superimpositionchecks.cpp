// The checks before comparing and morphing, with their warnings.
#include "modaldriver.h"
#include "superimpositionchecks.h"
#include "uifxtypes.h"
#include "ctestenvironment.h"

#include <QtTest>

namespace {

SSimulationDataItem dataSet(const char* image, const char* photo)
{
    SSimulationDataItem item;
    item.imageKey = QString::fromLatin1(image);
    item.photoKey = QString::fromLatin1(photo);
    return item;
}

} // namespace

class TestSuperimpositionChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { kalvoraInitUifxResources(); }

    // Each row gives the number of sets, whether the sets after the first have a photo, and the
    // expected warning; an empty message stands for sets that pass both checks.
    void checks_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withPhotos");
        QTest::addColumn<QString>("message");
        QTest::newRow("one data set") << 1 << true << "Select at least two simulation data.";
        QTest::newRow("a photo missing") << 2 << false << "Morphing and Comparing requires lateral photo.";
        QTest::newRow("ready") << 3 << true << "";
    }
    void checks()
    {
        QFETCH(int, count);
        QFETCH(bool, withPhotos);
        QFETCH(QString, message);
        QVector<SSimulationDataItem> sets;
        // The first set has a photo in each row, so "a photo missing" builds the photo keys
        // "photo" and "": one gap is enough to fail.
        for (int i = 0; i < count; ++i)
            sets.append(dataSet("ceph", withPhotos || i == 0 ? "photo" : ""));
        // The driver is told to expect the message before the checks run, because the warning
        // comes up inside their call.
        CModalDriver driver;
        if (!message.isEmpty())
            driver.expectMessage();
        // The && stops at the first failure: with one set the photo check is not reached, so a
        // single text is recorded.
        const bool ready = kalvora::checkTwoDataSets(sets, true, nullptr) && kalvora::checkLateralPhotos(sets, true, nullptr);
        QCOMPARE(ready, message.isEmpty());
        QCOMPARE(driver.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(driver.messages().first().title, QStringLiteral("WARNING"));
        // Asked without the message, nothing is shown.
        CModalDriver silent;
        // The flag may change only the display, so the answer must equal the one given with
        // messages on.
        QCOMPARE(kalvora::checkTwoDataSets(sets, false, nullptr) && kalvora::checkLateralPhotos(sets, false, nullptr),
                 ready);
        QVERIFY(silent.messages().isEmpty());
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionChecks)
#include "test_superimpositionchecks.moc"
