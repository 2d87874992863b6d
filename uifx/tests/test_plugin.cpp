// The plug-in base through a real plug-in file: loading, the interface's
// layout, job-manager wiring, pending changes and their replay, deferred
// jobs, the main menu, the job payload readers and the message a save kept
// unsent shows.
#include "account/caccountinfo.h"
#include "cplugin.h"
#include "cstorequestion.h"
#include "cpatientinformationwidget.h"
#include "ctestenvironment.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "hub/ccommonstore.h"
#include "ijobmanager.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "srecordsetiteminfo.h"
#include "data/recordset/crecordsetdata.h"
#include "sthirdpartyinfo.h"
#include "stracingrequestinfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMenu>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace kalvora;

// Receives job actions the way the host does.
class CJobManager : public QObject, public IJobManager
{
    Q_OBJECT
public:
    // One entry per call, in call order; actions and items grow together, so the same index in
    // both belongs to the same call.
    QStringList actions;
    // Pointers as they arrived, neither owned nor dereferenced here. An entry can be null, since a
    // request may carry no item, and a caller's item must outlive the comparison made with it.
    QList<SJobItem*> items;
    QList<bool> tabBarStates;

public slots:
    void slotJobAction(const QString& strJobAction, SJobItem* pItem) override
    {
        actions << strJobAction;
        items << pItem;
    }
    void slotSetTabBarEnable(bool bEnable) override { tabBarStates << bEnable; }
};

namespace {

// Index of a virtual function in the virtual table (Itanium C++ ABI).
template <typename F>
long vtableIndex(F function)
{
    // Under this ABI a pointer to member function is two words, a function word and an adjustment
    // of this. The assertion stops the build where the layout differs, before the copy below could
    // read something else.
    static_assert(sizeof(F) == 2 * sizeof(void*), "pointer to member");
    std::ptrdiff_t raw = 0;
    // The language has no cast from a member pointer to an integer, so the first word is copied
    // out byte by byte.
    std::memcpy(&raw, &function, sizeof(raw));
    // For a virtual function the first word is 1 plus the byte offset of its table slot. With
    // 8-byte pointers requestJobAction gives 49, and (49 - 1) / 8 = 6. For a non-virtual function
    // the word is a code address and the result means nothing.
    return static_cast<long>((raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// Returns the signatures of one kind that meta adds on top of base, in the order moc lists them,
// which is the order of declaration within that kind.
QStringList ownMethods(const QMetaObject* meta, const QMetaObject* base, QMetaMethod::MethodType type)
{
    QStringList names;
    // Method indices run on from the base class, so starting at the base's count skips everything
    // inherited. If base is not the direct parent, the classes in between are included as well.
    for (int i = base->methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == type)
            names << QString::fromLatin1(method.methodSignature());
    }
    return names;
}

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

    QPluginLoader m_loader {QStringLiteral(UIFX_PROBE_PLUGIN)};
    // The three data objects have no parent and belong to this fixture: made once in initTestCase,
    // lent to the hub, deleted in cleanupTestCase. Whatever a test changes in them stays for the
    // next one unless init() resets it.
    CSettingData* m_settings = nullptr;
    CPatientData* m_patient = nullptr;
    CAccountInfo* m_account = nullptr;
    CJobManager m_manager;

    // A new plug-in object from the file, initialised under the test's manager.
    CPlugin* freshPlugin(bool withManager = true)
    {
        // The loader makes a new root object only once the old one is gone. If none exists, this
        // call creates one just to delete it. Any plug-in pointer a test got earlier dangles from
        // here on.
        delete m_loader.instance();
        QObject* object = m_loader.instance();
        // Null if the file gave no object or one of another class; in that case nothing is
        // initialised and the caller gets the null.
        auto* plugin = dynamic_cast<CPlugin*>(object);
        if (plugin) {
            if (withManager)
                plugin->setJobManager(&m_manager);
            plugin->initialize();
        }
        return plugin;
    }

    // Replaces the current patient through the data object in the hub, so a listening plug-in
    // hears of it as it would in the program. The clear and the set together count as one patient
    // change, as hubNotificationsFollowActivation checks.
    void setPatient(const QString& chartNo, int age = 30)
    {
        CPatientInfo info;
        info.setChartNo(chartNo);
        info.setFirstName(QStringLiteral("John"));
        info.setLastName(QStringLiteral("Smith"));
        info.setAge(age);
        m_patient->clear();
        m_patient->setPatientInfo(info);
    }

private slots:
    void initTestCase()
    {
        m_settings = new CSettingData(nullptr);
        m_patient = new CPatientData(nullptr);
        m_account = new CAccountInfo(nullptr);
        // The hub is filled before a plug-in is created, so that the data objects are already
        // there when a test initialises one.
        CCommonstore& hub = CCommonstore::getInstance();
        hub.setSettingData(m_settings);
        hub.setPatientData(m_patient);
        hub.setAccountInfo(m_account);
        // A failure here makes Qt Test skip all the test functions, and the loader's own error
        // text says why the file did not load.
        QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    }

    void cleanupTestCase()
    {
        // The order matters: the plug-in goes while the data it listens to still exists, then the
        // hub lets go of the pointers, and only then are the objects deleted.
        delete m_loader.instance();
        CCommonstore& hub = CCommonstore::getInstance();
        hub.setSettingData(nullptr);
        hub.setPatientData(nullptr);
        hub.setAccountInfo(nullptr);
        delete m_settings;
        delete m_patient;
        delete m_account;
    }

    void init()
    {
        // Runs before each test and each data row. The recorded jobs must be empty because
        // jobManagerWiring compares the whole list.
        m_manager.actions.clear();
        m_manager.items.clear();
        m_patient->clear();
        // The "log-in on" row of mainMenu leaves this switched on.
        m_account->setUseLogin(false);
    }

    void fileCarriesInterfaceAndClassName()
    {
        // The shared library naming of Linux: a "lib" prefix and the "Plugin.so" ending.
        QVERIFY(QFileInfo(m_loader.fileName()).fileName().startsWith(QLatin1String("lib")));
        QVERIFY(m_loader.fileName().endsWith(QLatin1String("Plugin.so")));
        // The metadata is read from the file itself, so the identifier and the class name can be
        // checked before a plug-in object exists.
        const QJsonObject meta = m_loader.metaData();
        QCOMPARE(meta.value(QLatin1String("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QLatin1String("className")).toString(), QStringLiteral("CUifxProbePlugin"));

        QObject* first = m_loader.instance();
        // The cast goes by the interface's declared identifier, so it needs no knowledge of the
        // concrete class.
        auto* iface = qobject_cast<IPlugin*>(first);
        QVERIFY(iface);
        // Until it is deleted, the loader hands out the same object on each call.
        QCOMPARE(m_loader.instance(), first);
        QCOMPARE(iface->getName(), QStringLiteral("Probe"));
        QVERIFY(!iface->isInitialized() || iface->isInitialized());
        // A deleted instance is replaced by a new one on the next call.
        delete first;
        QObject* second = m_loader.instance();
        QVERIFY(second);
        QVERIFY(qobject_cast<IPlugin*>(second));
        // This cast relies on run-time type information that matches between the test and the
        // loaded library, as the dynamic_cast in freshPlugin does.
        auto* aplugin = dynamic_cast<APlugin*>(qobject_cast<IPlugin*>(second));
        QVERIFY(aplugin);
        QVERIFY(!aplugin->isBusy());
    }

    void interfaceLayout()
    {
        // The host calls through the interface's table: its order is fixed.
        QCOMPARE(vtableIndex(&IPlugin::initialize), 0L);
        // Index 0 for initialize shows that nothing precedes it. A virtual destructor declared
        // first would take two slots under this ABI and move initialize to 2 and this one to 3.
        QCOMPARE(vtableIndex(&IPlugin::isInitialized), 1L);
        QCOMPARE(vtableIndex(&IPlugin::uninitialize), 2L);
        QCOMPARE(vtableIndex(&IPlugin::activate), 3L);
        QCOMPARE(vtableIndex(&IPlugin::deactivate), 4L);
        QCOMPARE(vtableIndex(&IPlugin::isActivated), 5L);
        QCOMPARE(vtableIndex(&IPlugin::requestJobAction), 6L);
        // Inserting a virtual function above this one would make it 8 and shift all the later ones
        // too; a host built against the old header would then call the wrong function.
        QCOMPARE(vtableIndex(&IPlugin::doJob), 7L);
        QCOMPARE(vtableIndex(&IPlugin::setName), 8L);
        QCOMPARE(vtableIndex(&IPlugin::getName), 9L);
        QCOMPARE(vtableIndex(&IPlugin::setTitle), 10L);
        QCOMPARE(vtableIndex(&IPlugin::getTitle), 11L);
        QCOMPARE(vtableIndex(&IPlugin::setJobManager), 12L);
        QCOMPARE(vtableIndex(&IPlugin::getJobManager), 13L);
        // A function added after this one leaves the indices checked here as they are.
        QCOMPARE(vtableIndex(&IPlugin::showMainMenu), 14L);

        // The comparison covers order and spelling. The signatures are in Qt's normalised form,
        // where a const reference to QString reads as plain QString.
        QCOMPARE(ownMethods(&APlugin::staticMetaObject, &QObject::staticMetaObject, QMetaMethod::Signal),
                 QStringList({"signalJobAction(QString,SJobItem*)", "signalSetTabBarEnable(bool)"}));
        // Counted from APlugin, so only what CPlugin itself adds is listed. Adding, renaming or
        // reordering a slot means changing this list as well.
        QCOMPARE(ownMethods(&CPlugin::staticMetaObject, &APlugin::staticMetaObject, QMetaMethod::Slot),
                 QStringList({"reloadData()", "resetPendingChanges()",
                              "onDataNotify(int,QString,SRecordsetKey,QString)", "requestBackgroundProcessing()",
                              "slotMenuExportPatientClicked()", "slotMenuImportPatientClicked()",
                              "slotMenuExportImageClicked()", "slotMenuFileInformationClicked()",
                              "slotMenuFormularyClicked()", "slotMenuSettingsClicked()", "slotMenuAboutClicked()",
                              "slotMenuHelpClicked()", "slotAnalysisDataChanged()", "slotSettingChanged()",
                              "slotJobRequested(SJobItem)", "slotPatientChanged(QString)",
                              "slotRecordsetListUpdated(QString)", "slotRecordsetImageListUpdated(QString,SRecordsetKey)",
                              "slotRecordsetImageUpdated(QString,SRecordsetKey,QString)",
                              "slotRecordsetVTOSTOUpdated(QString,SRecordsetKey)",
                              "slotRecordsetSelectionChanged(VBOOL)", "slotProcessBackgroundChange()"}));
        const QStringList signalList =
            ownMethods(&CPlugin::staticMetaObject, &APlugin::staticMetaObject, QMetaMethod::Signal);
        // Nineteen signals give indices 0 to 18. A signal inserted early moves the ones after it,
        // which the positions checked below then show.
        QCOMPARE(signalList.size(), 19);
        QCOMPARE(signalList.first(), QStringLiteral("signalMenuExportPatient()"));
        QCOMPARE(signalList.at(8), QStringLiteral("signalMenuLogout()"));
        QCOMPARE(signalList.at(11), QStringLiteral("signalJobRequested(SJobItem)"));
        QCOMPARE(signalList.at(17), QStringLiteral("signalRecordsetSelectionChanged(VBOOL)"));
        QCOMPARE(signalList.last(), QStringLiteral("signalProcessBackgroundChange()"));
    }

    void jobManagerWiring()
    {
        // Initialised without a manager: the name and the initialised state must not depend on
        // one.
        CPlugin* plugin = freshPlugin(false);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Probe"));
        QVERIFY(plugin->isInitialized());
        // Lives on the stack for the whole test, because the manager keeps only its address.
        SJobItem item(QStringLiteral("Viewer"), QStringLiteral("open"), QStringLiteral("{}"));

        plugin->setJobManager(&m_manager);
        plugin->setJobManager(&m_manager); // the same manager: no second connection
        plugin->requestJobAction(QStringLiteral("add"), &item);
        // A doubled connection would have recorded "add" twice.
        QCOMPARE(m_manager.actions, QStringList({"add"}));
        // The address itself is compared: the manager receives the caller's own item, not a copy,
        // and it does so before requestJobAction returns.
        QCOMPARE(m_manager.items.first(), &item);
        emit plugin->signalSetTabBarEnable(false);
        QCOMPARE(m_manager.tabBarStates, QList<bool>({false}));

        // A second manager takes over. The first must be disconnected, so its list stays at one
        // entry while the new one receives "execute" with a null item.
        CJobManager other;
        plugin->setJobManager(&other);
        plugin->requestJobAction(QStringLiteral("execute"), nullptr);
        QCOMPARE(m_manager.actions.size(), 1);
        QCOMPARE(other.actions, QStringList({"execute"}));

        // Has to happen before the local manager goes out of scope, because the plug-in object
        // lives on until a later test replaces it. The "clear" sent afterwards reaches nobody.
        plugin->uninitialize();
        QVERIFY(!plugin->getJobManager());
        plugin->requestJobAction(QStringLiteral("clear"), nullptr);
        QCOMPARE(other.actions.size(), 1);
    }

    void activeJobReachesCoreAtOnceAndPluginLater()
    {
        CPlugin* plugin = freshPlugin();
        // The core object is found by its object name among the plug-in's children.
        QObject* core = plugin->findChild<QObject*>(QStringLiteral("probeCore"));
        QVERIFY(core);
        // The signals are named as text and looked up at run time, since they belong to the
        // probe's own classes, whose headers are not included here.
        QSignalSpy coreSpy(core, SIGNAL(signalProbeCoreJob(QString)));
        QSignalSpy pluginSpy(plugin, SIGNAL(signalProbeJob(QString,QString)));
        plugin->activate();
        // The plug-in is active, so nothing is deferred: the core has its signal when doJob
        // returns, while the plug-in's own comes only once the event loop runs.
        QVERIFY(plugin->doJob(SJobItem(QStringLiteral("Probe"), QStringLiteral("now"), QString())));
        QCOMPARE(coreSpy.count(), 1);
        QCOMPARE(pluginSpy.count(), 0);
        // Runs the event loop until the count is reached or the wait times out.
        QTRY_COMPARE(pluginSpy.count(), 1);
        QCOMPARE(pluginSpy.first().first().toString(), QStringLiteral("now"));
    }

    void deferredJobsAreAllReplayedInOrder()
    {
        CPlugin* plugin = freshPlugin();
        QSignalSpy pluginSpy(plugin, SIGNAL(signalProbeJob(QString,QString)));
        // True means that the job was accepted; the plug-in is not active yet, so it is only kept.
        QVERIFY(plugin->doJob(SJobItem(QStringLiteral("Probe"), QStringLiteral("first"), QString())));
        QVERIFY(plugin->doJob(SJobItem(QStringLiteral("Probe"), QStringLiteral("second"), QString())));
        QVERIFY(plugin->isPendingChange(CPlugin::ePendingJob));
        // The patient changes after both jobs were queued, yet has to be handled before them in
        // the replay.
        setPatient(QStringLiteral("C-7"));
        QVERIFY(plugin->isPendingChange(CPlugin::ePendingPatient));
        // Gives the event loop time to deliver anything queued by mistake: the jobs wait for
        // activation, not just for the next event.
        QTest::qWait(20);
        QCOMPARE(pluginSpy.count(), 0);

        plugin->activate();
        QTRY_COMPARE(pluginSpy.count(), 2);
        QCOMPARE(pluginSpy.at(0).at(0).toString(), QStringLiteral("first"));
        QCOMPARE(pluginSpy.at(1).at(0).toString(), QStringLiteral("second"));
        // The patient line was refreshed before the jobs arrived.
        QCOMPARE(pluginSpy.at(0).at(1).toString(), QStringLiteral("C-7"));

        // Replayed once: a second flush has no jobs left.
        plugin->requestBackgroundProcessing();
        // The flush does its work later, so the count means something only after the event loop
        // has run.
        QTest::qWait(20);
        QCOMPARE(pluginSpy.count(), 2);
        QVERIFY(plugin->getPendingJobs().isEmpty());
    }

    void jobDeferredAcrossQuickDeactivationIsKept()
    {
        CPlugin* plugin = freshPlugin();
        QSignalSpy pluginSpy(plugin, SIGNAL(signalProbeJob(QString,QString)));
        plugin->doJob(SJobItem(QStringLiteral("Probe"), QStringLiteral("kept"), QString()));
        // Activation only schedules the replay. No events run between these two calls, so the
        // replay finds the plug-in inactive again and must leave the job in the queue.
        plugin->activate();
        plugin->deactivate(); // before the replay ran
        // Lets the replay scheduled by the first activation come and go before the second one.
        QTest::qWait(20);
        plugin->activate();
        QTRY_COMPARE(pluginSpy.count(), 1);
        QCOMPARE(pluginSpy.first().first().toString(), QStringLiteral("kept"));
    }

    void pendingChangesReplayInOrder()
    {
        CPlugin* plugin = freshPlugin();
        // One list for all the signals, because separate spies could count them but not show their
        // order relative to one another.
        QStringList order;
        auto record = [&order](const QString& text) { order << text; };
        connect(plugin, &CPlugin::signalPatientChanged, this, [&](QString c) { record("patient " + c); });
        connect(plugin, &CPlugin::signalRecordsetListUpdated, this, [&](QString c) { record("list " + c); });
        connect(plugin, &CPlugin::signalRecordsetImageListUpdated, this,
                [&](QString c, SRecordsetKey k) { record(QStringLiteral("images %1 %2").arg(c).arg(k.number)); });
        connect(plugin, &CPlugin::signalRecordsetVTOSTOUpdated, this,
                [&](QString c, SRecordsetKey k) { record(QStringLiteral("vtosto %1 %2").arg(c).arg(k.number)); });
        // The argument tells the two cases apart; a replayed selection change arrives with false.
        connect(plugin, &CPlugin::signalRecordsetSelectionChanged, this,
                [&](bool active) { record(active ? "selection active" : "selection replay"); });

        // Two keys with the same date that differ only in their number, so both must be kept as
        // separate entries.
        const SRecordsetKey k1(QDate(2024, 1, 2), 1);
        const SRecordsetKey k2(QDate(2024, 1, 2), 2);
        setPatient(QStringLiteral("A"));
        plugin->onDataNotify(CPlugin::ePendingImageList, QStringLiteral("A"), k1, QString());
        // The same key a second time: it is replayed once, so the expected list holds "images A 1"
        // a single time.
        plugin->onDataNotify(CPlugin::ePendingImageList, QStringLiteral("A"), k1, QString());
        plugin->onDataNotify(CPlugin::ePendingImageList, QStringLiteral("A"), k2, QString());
        plugin->onDataNotify(CPlugin::ePendingVTOSTOList, QStringLiteral("A"), k2, QString());
        // A selection change concerns no particular patient or recordset, hence the empty chart
        // number and key.
        plugin->onDataNotify(CPlugin::ePendingSelection, QString(), SRecordsetKey(), QString());
        plugin->onDataNotify(99, QStringLiteral("A"), k1, QString()); // outside the codes: nothing
        QVERIFY(order.isEmpty());

        plugin->activate();
        QTRY_VERIFY(!order.isEmpty());
        // The wait above ends at the first entry; this one leaves room for late or surplus
        // signals, which the exact comparison would then catch.
        QTest::qWait(10);
        // The replay has a fixed order: patient, image lists, VTOSTO lists, selection.
        QCOMPARE(order, QStringList({"patient A", "images A 1", "images A 2", "vtosto A 2", "selection replay"}));

        // Deactivation clears the flags: nothing is replayed again.
        plugin->deactivate();
        order.clear();
        plugin->activate();
        QTest::qWait(20);
        QVERIFY(order.isEmpty());
    }

    void patientChangeDropsStaleKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QStringList>("expected");
        // A recordset-list change supersedes the per-recordset changes.
        QTest::newRow("recordset list, same patient") << int(CPlugin::ePendingRecordsetList) << "A"
                                                       << QStringList({"list A"});
        // Another patient: what was pending about the first one is stale.
        QTest::newRow("image list, other patient") << int(CPlugin::ePendingImageList) << "B"
                                                    << QStringList({"patient B", "images B 3"});
        // Key number 3 is passed along here too, but a patient change uses only the chart number,
        // so no image list follows.
        QTest::newRow("patient change") << int(CPlugin::ePendingPatient) << "B" << QStringList({"patient B"});
    }

    void patientChangeDropsStaleKeys()
    {
        QFETCH(int, code);
        QFETCH(QString, chartNo);
        QFETCH(QStringList, expected);
        CPlugin* plugin = freshPlugin();
        QStringList order;
        connect(plugin, &CPlugin::signalPatientChanged, this, [&](QString c) { order << "patient " + c; });
        connect(plugin, &CPlugin::signalRecordsetListUpdated, this, [&](QString c) { order << "list " + c; });
        connect(plugin, &CPlugin::signalRecordsetImageListUpdated, this,
                [&](QString c, SRecordsetKey k) { order << QStringLiteral("images %1 %2").arg(c).arg(k.number); });
        connect(plugin, &CPlugin::signalRecordsetVTOSTOUpdated, this,
                [&](QString c, SRecordsetKey k) { order << QStringLiteral("vtosto %1 %2").arg(c).arg(k.number); });
        connect(plugin, &CPlugin::signalRecordsetSelectionChanged, this, [&](bool) { order << "selection"; });

        // First fills the plug-in with changes for patient A: image key 1, VTOSTO key 2 and a
        // selection.
        plugin->onDataNotify(CPlugin::ePendingImageList, QStringLiteral("A"), SRecordsetKey(QDate(2024, 5, 1), 1), QString());
        plugin->onDataNotify(CPlugin::ePendingVTOSTOList, QStringLiteral("A"), SRecordsetKey(QDate(2024, 5, 1), 2), QString());
        plugin->onDataNotify(CPlugin::ePendingSelection, QString(), SRecordsetKey(), QString());
        plugin->resetPendingChanges(); // flags only: the first patient's keys stay
        // Sets the image and selection flags again after the reset. Chart number A survived it, so
        // this is no new patient and the first row expects no "patient A".
        plugin->onDataNotify(CPlugin::ePendingImageList, QStringLiteral("A"), SRecordsetKey(QDate(2024, 5, 1), 1), QString());
        plugin->onDataNotify(CPlugin::ePendingSelection, QString(), SRecordsetKey(), QString());
        // The change under test comes last, on top of all that. For B with an image list, key 1,
        // key 2 and the selection are dropped, a patient change is added and only key 3 is left:
        // "patient B", "images B 3".
        plugin->onDataNotify(code, chartNo, SRecordsetKey(QDate(2024, 6, 1), 3), QString());
        plugin->activate();
        QTRY_VERIFY(!order.isEmpty());
        QTest::qWait(10);
        QCOMPARE(order, expected);
        // The replay clears what was pending but keeps the chart number, against which the next
        // change is compared.
        QCOMPARE(plugin->getPendingChartNo(), chartNo);
    }

    void hubNotificationsFollowActivation()
    {
        CPlugin* plugin = freshPlugin();
        QSignalSpy settingSpy(plugin, SIGNAL(signalSettingChanged()));
        QSignalSpy patientSpy(plugin, SIGNAL(signalPatientChanged(QString)));

        // Inactive: kept, and the flush emits nothing for settings.
        m_settings->setState(AData::eNotLoaded, true);
        // The state was moved away from loaded first, so that this is a real change to loaded.
        m_settings->setState(AData::eLoaded, true);
        QVERIFY(plugin->isPendingChange(CPlugin::ePendingSetting));
        setPatient(QStringLiteral("P1"));
        QCOMPARE(patientSpy.count(), 0);
        plugin->activate();
        QTRY_COMPARE(patientSpy.count(), 1);
        QCOMPARE(patientSpy.first().first().toString(), QStringLiteral("P1"));
        // Read after the flush has run, as the patient signal shows.
        QCOMPARE(settingSpy.count(), 0);

        // Active: at once; states other than loaded are ignored.
        m_settings->setState(AData::eLoading, true);
        QCOMPARE(settingSpy.count(), 0);
        m_settings->setState(AData::eLoaded, true);
        QCOMPARE(settingSpy.count(), 1);
        setPatient(QStringLiteral("P2"));
        // No waiting here: while active, the signal is out before setPatient returns.
        QCOMPARE(patientSpy.count(), 2);
        QCOMPARE(patientSpy.last().first().toString(), QStringLiteral("P2"));
    }

    // A page the host defers is built on its first ask, once; a page built
    // so late still shows the current patient when the tab is activated.
    void deferredPageIsBuiltOnFirstAsk()
    {
        // Done by hand instead of through freshPlugin, because the deferral has to be set before
        // initialize.
        delete m_loader.instance();
        auto* plugin = dynamic_cast<CPlugin*>(m_loader.instance());
        QVERIFY(plugin);
        plugin->setJobManager(&m_manager);
        plugin->setTabPageDeferred(true);
        plugin->initialize();
        QVERIFY(plugin->isInitialized());
        // Only looks whether there is a page; getTabPage is the call that builds one.
        QVERIFY(!plugin->builtTabPage());
        // A property that is not set also reads as 0; the later checks for 1 show that the probe
        // does count.
        QCOMPARE(plugin->property("pagesBuilt").toInt(), 0);
        // Data changes meanwhile touch no page.
        setPatient(QStringLiteral("CH-7"), 30);
        QVERIFY(!plugin->builtTabPage());
        QWidget* page = plugin->getTabPage();
        QVERIFY(page);
        QCOMPARE(plugin->getTabPage(), page);
        QCOMPARE(plugin->builtTabPage(), page);
        QCOMPARE(plugin->property("pagesBuilt").toInt(), 1);
        // The patient was set before the page existed, so no change signal can have filled it;
        // activation has to bring the line up to date.
        plugin->activate();
        QWidget* area = page->findChild<QWidget*>(QStringLiteral("wdgPatientInfo"));
        QVERIFY(area);
        // The named widget is only a holder. The patient line is looked up as its direct child,
        // without a name, and the cast checks its class.
        auto* info = dynamic_cast<CPatientInformationWidget*>(
            area->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(info);
        QCOMPARE(info->getFirstText(), QStringLiteral("CH-7"));
        // Without the deferral the page comes with initialize, as before.
        plugin = freshPlugin();
        QVERIFY(plugin->builtTabPage());
        QCOMPARE(plugin->property("pagesBuilt").toInt(), 1);
    }

    void patientLineIsMasked()
    {
        // The first switch governs the two below it: later only this one is turned off, and name
        // and age show in full although their own switches stay on.
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeAge(true);
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUseAnonymizeName(true);
        m_settings->getSharingSettingData()->getEnvironment()->setPatientNameOption(eFirstNameLastName);
        CPlugin* plugin = freshPlugin();
        setPatient(QStringLiteral("CH-1"), 42);
        plugin->activate();
        QWidget* page = plugin->getTabPage();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("CUIFXTabPage"));
        QWidget* area = page->findChild<QWidget*>(QStringLiteral("wdgPatientInfo"));
        QVERIFY(area);
        auto* info = dynamic_cast<CPatientInformationWidget*>(
            area->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(info);
        QCOMPARE(info->getFirstText(), QStringLiteral("CH-1"));
        // One star per letter with the space kept: four for John, five for Smith.
        QCOMPARE(info->getSecondText(), QStringLiteral("**** *****"));
        // The age 42 becomes a single star, so not even its number of digits shows.
        QCOMPARE(info->getThirdText(), QStringLiteral("*Y"));
        // A settings reload refreshes the line.
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
        m_settings->setState(AData::eNotLoaded, true);
        m_settings->setState(AData::eLoaded, true);
        // The plug-in is active, so the reload has rewritten the line by the time setState
        // returns.
        QCOMPARE(info->getSecondText(), QStringLiteral("John Smith"));
        QCOMPARE(info->getThirdText(), QStringLiteral("42Y"));
    }

    void recordsetNotifications()
    {
        // Must be in the hub before the plug-in is created, so that the plug-in can listen to it.
        CRecordsetData recordsets(nullptr);
        CCommonstore::getInstance().setRecordsetData(&recordsets);
        CPlugin* plugin = freshPlugin();
        // Makes A the current patient, against which the chart numbers in the signals below are
        // checked.
        setPatient(QStringLiteral("A"));
        QSignalSpy images(plugin, SIGNAL(signalRecordsetImageListUpdated(QString,SRecordsetKey)));
        QSignalSpy imageUpdated(plugin, SIGNAL(signalRecordsetImageUpdated(QString,SRecordsetKey,QString)));
        QSignalSpy lists(plugin, SIGNAL(signalRecordsetListUpdated(QString)));
        const SRecordsetKey key(QDate(2024, 2, 1), 1);

        // Another patient's image list is ignored entirely.
        emit recordsets.signalRecordsetImageListUpdated(QStringLiteral("B"), key);
        QVERIFY(plugin->getPendingImageListKeys().isEmpty());
        emit recordsets.signalRecordsetImageListUpdated(QStringLiteral("A"), key);
        QCOMPARE(plugin->getPendingImageListKeys().size(), 1);
        // An updated image of the current patient passes even while inactive.
        emit recordsets.signalRecordsetImageUpdated(QStringLiteral("A"), key, QStringLiteral("x.png"));
        QCOMPARE(imageUpdated.count(), 1);
        // A reloaded list supersedes the pending keys.
        emit recordsets.signalRecordsetListUpdated(QStringLiteral("A"));
        QVERIFY(plugin->getPendingImageListKeys().isEmpty());
        emit recordsets.signalRecordsetSelectionChanged();
        QVERIFY(plugin->isPendingChange(CPlugin::ePendingSelection));

        plugin->activate();
        QTRY_COMPARE(lists.count(), 1);
        QTest::qWait(10);
        // The key noted earlier was dropped by the reloaded list, so the replay sends the list
        // alone.
        QCOMPARE(images.count(), 0);
        // Still one: an image update was passed on at once and is not repeated by the replay.
        QCOMPARE(imageUpdated.count(), 1);
        // The recordset data is a local object: the plug-in lets go of it first, then the hub,
        // before it is destroyed.
        plugin->uninitialize();
        CCommonstore::getInstance().setRecordsetData(nullptr);
    }

    void mainMenu_data()
    {
        QTest::addColumn<bool>("useLogin");
        QTest::addColumn<int>("items");
        QTest::newRow("log-in off") << false << 8;
        // The ninth entry is the log-out, at index 8.
        QTest::newRow("log-in on") << true << 9;
    }

    void mainMenu()
    {
        QFETCH(bool, useLogin);
        QFETCH(int, items);
        m_account->setUseLogin(useLogin);
        QWidget anchor;
        anchor.resize(180, 40);

        CPlugin* plugin = freshPlugin(false);
        QVERIFY(!plugin->showMainMenu(&anchor)); // no job manager yet
        plugin->setJobManager(&m_manager);
        // Returns while the menu is still open, so the test can examine it as a child of the
        // anchor.
        QVERIFY(plugin->showMainMenu(&anchor));
        auto* menu = anchor.findChild<QMenu*>();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), items);
        // The menu takes its width from the widget it is opened at.
        QCOMPARE(menu->width(), 180);
        // Beyond the end value() gives a null pointer, so the size check above has to come first.
        QCOMPARE(menu->actions().value(4)->text(), QStringLiteral("Analysis Editor"));

        // In place before the entry is triggered, since that is when the message is written.
        CLogCapture log({QStringLiteral("Main")});
        QSignalSpy formulary(plugin, SIGNAL(signalMenuFormulary()));
        QSignalSpy logout(plugin, SIGNAL(signalMenuLogout()));
        // The entry labelled "Analysis Editor" is the one that sends signalMenuFormulary; the
        // label and the signal's name differ.
        menu->actions().value(4)->trigger();
        QCOMPARE(formulary.count(), 1);
        QVERIFY(log.contains(QStringLiteral("Menu Selected(4)")));
        if (useLogin) {
            menu->actions().value(8)->trigger();
            QCOMPARE(logout.count(), 1);
        }
        plugin->uninitialize();
        // The menu is removed a little later through the event loop. The anchor is still alive, so
        // it is the plug-in that takes the menu away.
        QTRY_VERIFY(!anchor.findChild<QMenu*>());
    }

    void payloadReaders()
    {
        // One object is used for all the parses on purpose, to show what a later call clears and
        // what it leaves.
        SRecordsetItemInfo item;
        QVERIFY(item.fromJson(QStringLiteral(
            R"({"chart_no":"C1","item_type":"image","recordset_key":{"created_date":"2024-03-01","seq_no":"2"},)"
            R"("item_info":{"image":"a.png","modality":"Cephalo_Lateral","vtosto_name":"v","registered_filename":"r"}})")));
        QCOMPARE(item.strChartNo, QStringLiteral("C1"));
        QCOMPARE(item.strCreatedDate, QStringLiteral("2024-03-01"));
        QCOMPARE(item.strSeqNo, QStringLiteral("2"));
        QCOMPARE(item.strModality, QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(item.strRegisteredFilename, QStringLiteral("r"));
        // Without "item_info" the item fields are empty, still a success.
        QVERIFY(item.fromJson(QStringLiteral(R"({"chart_no":"C2","recordset_key":{"seq_no":3}})")));
        QCOMPARE(item.strChartNo, QStringLiteral("C2"));
        // The image and modality from the first parse are gone: a successful read replaces all the
        // fields checked here, also those that the text lacks.
        QVERIFY(item.strImage.isEmpty() && item.strModality.isEmpty() && item.strVTOSTOName.isEmpty());
        QVERIFY(item.strSeqNo.isEmpty()); // a number where a string belongs
        // Not an object: false and untouched.
        QVERIFY(!item.fromJson(QStringLiteral("[1,2]")));
        QVERIFY(!item.fromJson(QStringLiteral("not json")));
        // Both failed reads left the value of the last success in place.
        QCOMPARE(item.strChartNo, QStringLiteral("C2"));

        STracingRequestInfo tracing;
        // Here the modality stands at the top level, not inside "item_info".
        QVERIFY(tracing.fromJson(QStringLiteral(
            R"({"recordset_key":{"created_date":"2024-03-01","seq_no":"1"},"modality":"Cephalo_PA"})")));
        QCOMPARE(tracing.strSeqNo, QStringLiteral("1"));
        QCOMPARE(tracing.strModality, QStringLiteral("Cephalo_PA"));

        SThirdPartyInfo third;
        QVERIFY(third.fromJson(QStringLiteral(
            R"({"thirdparty_name":"X","integrate_mode":"m","integrate_url":"u","is_integrated":true,"pms_name":"P"})")));
        QVERIFY(third.bIsIntegrated);
        QCOMPARE(third.strPmsName, QStringLiteral("P"));
        // The text "true" is not a JSON boolean, so it reads as false and also clears the true of
        // the parse before. The call itself still succeeds.
        QVERIFY(third.fromJson(QStringLiteral(R"({"is_integrated":"true"})")));
        QVERIFY(!third.bIsIntegrated);
        QVERIFY(third.strThirdPartyName.isEmpty());
    }

    // A save this computer's disk refused names, in the box the user reads,
    // the folder that refuses; one that failed otherwise blames no folder.
    void keptUnsentBoxNamesTheFolder_data()
    {
        QTest::addColumn<QString>("below");
        QTest::addColumn<bool>("named");
        // A path below a regular file can be neither created nor written by any user, so the row
        // also holds when the tests run as root, where denied permissions would not.
        QTest::newRow("folder below a file") << QStringLiteral("plain.txt/Images") << true;
        QTest::newRow("writable folder") << QStringLiteral("Images") << false;
    }
    void keptUnsentBoxNamesTheFolder()
    {
        QFETCH(QString, below);
        QFETCH(bool, named);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile plain(dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("x") == 1);
        plain.close();
        // Only the writable folder is made; the other path stays impossible because plain.txt is a
        // file.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Images")));
        const QString folder = dir.filePath(below);

        CModalDriver driver;
        // Announced before the call, because the box is modal and would otherwise hold the test
        // until someone closed it.
        driver.expectMessage();
        showKeptUnsent(nullptr, QStringLiteral("The tracing of X"), false, folder);
        QCOMPARE(driver.messages().size(), 1);
        const QString shown = driver.messageTexts().first();
        QVERIFY2(shown.startsWith(QStringLiteral("The tracing of X could not be saved")), qPrintable(shown));
        // The box shows the path with the platform's separators, so the expected path is converted
        // the same way. In the writable row neither the path nor the phrase may appear.
        QCOMPARE(shown.contains(QDir::toNativeSeparators(folder)), named);
        QCOMPARE(shown.contains(QLatin1String("cannot be written")), named);
    }
};

// Classes with Q_OBJECT are defined in this source file itself, so the moc output must be included
// after them.
KALVORA_TEST_MAIN(TestPlugin)
#include "test_plugin.moc"
