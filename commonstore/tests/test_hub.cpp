// The data hub, the data-object base and the account.
#include "account/caccountinfo.h"
#include "ctestenvironment.h"
#include "data/adata.h"
#include "hub/ccommonstore.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using kalvora::AData;

// Exercises the hub, the state signal of AData and the account record with no server involved.
// CAccountInfo stands in for AData throughout, so the state slots test the base class through it.
// The hub is one object for the whole process, which is why the first slot puts back what it set.
class TestHub : public QObject
{
    Q_OBJECT
private slots:
    void hubStartsEmptyAndCopiesArePlain()
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        QCOMPARE(&hub, &kalvora::CCommonstore::getInstance());
        // These hold only while nothing in the process has filled the hub yet.
        QVERIFY(!hub.getAccountInfo() && !hub.getSettingData() && !hub.getPatientData()
                && !hub.getRecordsetData() && !hub.getAnalysisData() && !hub.getHttpClient());
        // Empty but not null, unlike the server version below, which starts as a null string.
        QVERIFY(hub.getAppDataLocation().isEmpty() && !hub.getAppDataLocation().isNull());
        QVERIFY(hub.getServerVersion().isNull());

        kalvora::CAccountInfo account(nullptr);
        hub.setAccountInfo(&account);
        hub.setServerVersion(QStringLiteral("3.1.0"));
        // The copy takes the account's address, not a second account, and the resets below must
        // not reach it.
        kalvora::CCommonstore copy = hub;
        QCOMPARE(copy.getAccountInfo(), &account);
        // The account is a local and the hub outlives it, so the pointer is cleared before the
        // slot returns.
        hub.setAccountInfo(nullptr);
        hub.setServerVersion(QString());
        QCOMPARE(copy.getAccountInfo(), &account);
        QCOMPARE(copy.getServerVersion(), QStringLiteral("3.1.0"));
    }

    void stateChangesNotifyOnce()
    {
        kalvora::CAccountInfo data(nullptr);
        QSignalSpy spy(&data, &AData::signalNotify);
        data.setState(AData::eNotLoaded, true); // unchanged: silent
        data.setState(AData::eLoading, false);  // silent change
        data.setState(AData::eLoading, true);   // unchanged: silent
        QCOMPARE(spy.count(), 0);
        data.setState(AData::eLoaded, true);
        data.setState(AData::eLoaded, true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<AData::ESTATE>(), AData::eLoaded);

        kalvora::CAccountInfo other(nullptr);
        QSignalSpy otherSpy(&other, &AData::signalNotify);
        // Assignment carries the state over but emits nothing: the target goes from not loaded to
        // loaded silently.
        other = data;
        QCOMPARE(other.getState(), AData::eLoaded);
        QCOMPARE(otherSpy.count(), 0);
    }

    void queuedNotificationCarriesState()
    {
        kalvora::CAccountInfo data(nullptr);
        AData::ESTATE received = AData::eNotLoaded;
        QObject receiver;
        // A queued connection stores the argument until the event loop delivers it, which works
        // only if Qt's meta-type system knows ESTATE; a direct call would not show that.
        connect(&data, &AData::signalNotify, &receiver, [&](AData::ESTATE s) { received = s; }, Qt::QueuedConnection);
        data.setState(AData::eLoading, true);
        QTRY_COMPARE(received, AData::eLoading);
    }

    void accountRecordAndRights()
    {
        kalvora::CAccountInfo account(nullptr);
        QVERIFY(!account.getDeleteData() && !account.getExportData() && !account.isUseLogin()
                && !account.isLoginLuminor());
        QVERIFY(account.getUserID().isEmpty());
        QCOMPARE(account.getFailedLoginCount(), 0);

        // bDataTransfer is left out to show that an absent right reads as false.
        const QJsonObject json = QJsonDocument::fromJson(
            R"({"bDataDel":true,"bDataExport":true,"bDataAddModify":true,"strAccountName":"drkim",
                "strAccountPasswd":"secret","strGrade":"Doctor","nFailedLoginCount":2})").object();
        const auto record = kpquellarclient::x9ds::SAccountInfo::fromJson(json);
        QVERIFY(!record.bDataTransfer);
        QVERIFY(record.strAccountPasswd.isEmpty()); // dropped on arrival
        account.setLoginedUser(record);
        QVERIFY(account.getDeleteData());
        QCOMPARE(account.getUserID(), QStringLiteral("drkim"));
        QCOMPARE(account.getUserGrade(), QStringLiteral("Doctor"));
        QCOMPARE(account.getFailedLoginCount(), 2);

        // Changes one right inside the stored record; the others must survive.
        account.setExportData(false);
        const auto after = account.getLoginedUser();
        QVERIFY(!after.bDataExport);
        QVERIFY(after.bDataDel && after.bDataAddModify);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestHub)
#include "test_hub.moc"
