// The chart data and template items: data sets of the patient served by the
// recording loopback server, and the template list from the recording server
// and from the imaging server stand-in.
#include "ccontrolitemchartdata.h"
#include "ccontrolitemcharttemplate.h"
#include "cimagingserverstandin.h"
#include "itemfixture.h"
#include "serverfixture.h"
#include "ctestenvironment.h"

#include "vtosto/crecordsetvtosto.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QtTest>

// The answer column of failedTemplateListAnnouncesNothing carries this type through
// QTest::addColumn and QFETCH, which compile only for declared metatypes.
Q_DECLARE_METATYPE(ktest::SScriptedReply)

using namespace kalvora;
using itemtest::SVisit;

namespace {

// A key is a date plus a number. kFirst and kTwin share the date and differ in the number, which
// gives two recordsets that read the same on screen.
const SRecordsetKey kFirst(QDate(2024, 2, 1), 1);
const SRecordsetKey kTwin(QDate(2024, 2, 1), 2);
const SRecordsetKey kSecond(QDate(2024, 3, 5), 1);
const SRecordsetKey kThird(QDate(2024, 4, 9), 1);

QStringList texts(const QComboBox* combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// errorCode 0 stands for success here. The failure test sends the same shape with errorCode 3 and
// expects the names to be ignored.
ktest::SScriptedReply fileListReply(const QStringList& names)
{
    return itemtest::jsonReply({{"errorCode", 0}, {"fileList", QJsonArray::fromStringList(names)}});
}

} // namespace

// The tests open a patient or script a route, build the item as a local, call setAnalysisType()
// and read the child widgets by object name. m_data, m_routes and m_client come from the fixture
// base, so they outlive the items. QObject has to stay the first base class, because moc demands
// it.
class TestChartItems : public QObject, itemtest::CPatientFixture
{
    Q_OBJECT

    QComboBox* combo(QWidget* item, int n) const
    {
        // n counts from 0, so combo(&item, 2) is the 3rd box. The names must match the object
        // names in the item's form; otherwise findChild returns null.
        static const char* names[] = {"cmbControlChartData1st", "cmbControlChartData2nd", "cmbControlChartData3rd"};
        return item->findChild<QComboBox*>(QString::fromLatin1(names[n]));
    }
    QString rsText(const SRecordsetKey& key) const
    {
        return m_data->getRecordset(key).toString(CRecordset::eDetailFormat);
    }
    QString simText(const SRecordsetKey& key, const QString& name) const
    {
        return m_data->getRecordsetVTOSTODataByName(key, name).toString();
    }
    // The hub's order of `keys`, each recordset followed by its simulation entries when `withSims`.
    QStringList offered(const QVector<SRecordsetKey>& keys, bool withSims) const
    {
        // The loop walks the hub's list and uses keys just as a filter, so the order in which a
        // caller names the keys has no effect on the expected order.
        QStringList result;
        for (const CRecordset& recordset : m_data->getRecordsets()) {
            if (!keys.contains(recordset.getRecordsetKey()))
                continue;
            result << recordset.toString(CRecordset::eDetailFormat);
            if (withSims)
                for (const CRecordsetVTOSTO& entry : m_data->getRecordsetVTOSTODataList(recordset.getRecordsetKey()))
                    result << entry.toString();
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        // Set before the fixture starts, so that text formatted through the default locale does
        // not depend on the machine.
        QLocale::setDefault(QLocale::c());
        QVERIFY(startPatientFixture());
    }
    void cleanupTestCase() { stopPatientFixture(); }
    // Qt Test runs this after each test function and each data row, also when a check has failed
    // and returned early. The item under test is a local and is already destroyed by then.
    void cleanup() { closePatient(); }

    void lateralChoicesExcludeEarlierOnes()
    {
        // kThird has just a lateral photograph. Neither it nor its simulation S9 may be offered
        // for the lateral analysis, so the expected list is built from kFirst and kSecond.
        openPatient({{kFirst, "Pre", {"Cephalo_Lateral"}, {"S1", "S2"}},
                     {kSecond, "Pre", {"Cephalo_Lateral", "Photo_Lateral"}, {}},
                     {kThird, "Pre", {"Photo_Lateral"}, {"S9"}}});
        CControlitemChartData item;
        QCOMPARE(item.objectName(), QStringLiteral("CControlitemChartData"));
        QCOMPARE(item.maximumWidth(), 282);
        // The delegate that QComboBox makes for itself is not a QStyledItemDelegate, so the cast
        // gives null if the item left a box with its default.
        for (int n = 0; n < 3; ++n)
            QVERIFY(qobject_cast<QStyledItemDelegate*>(combo(&item, n)->itemDelegate()));
        // The spy is connected before setAnalysisType() so that it counts the signals of the first
        // filling, which has to announce itself once and not once per box.
        QSignalSpy changed(&item, &CControlitemChartData::signalChartDataSelectionChanged);
        item.setAnalysisType(0);
        QCOMPARE(changed.count(), 1);

        const QString a = rsText(kFirst), s1 = simText(kFirst, "S1"), s2 = simText(kFirst, "S2"), b = rsText(kSecond);
        const QStringList all = offered({kFirst, kSecond}, true);
        // This checks the helper's own result: the set comparison proves the content whatever the
        // order, and the next line proves that S1 and S2 directly follow their recordset.
        QCOMPARE(QSet<QString>(all.begin(), all.end()), QSet<QString>({a, s1, s2, b}));
        QVERIFY(all.indexOf(s1) == all.indexOf(a) + 1 && all.indexOf(s2) == all.indexOf(a) + 2);
        QCOMPARE(texts(combo(&item, 0)), all);
        QCOMPARE(combo(&item, 1)->currentIndex(), -1);
        QVERIFY(!combo(&item, 2)->isEnabled());

        // The second argument is the wanted text and the first is the fallback. The wanted text is
        // on offer here, so the empty fallback plays no part.
        item.selectFirstChartData(QString(), a);
        // A later box offers what the earlier one did, less the entry chosen there: four entries,
        // then three without a, then two without s1. Choosing a recordset does not take its
        // simulations away.
        QStringList rest = all;
        rest.removeAll(a);
        QCOMPARE(texts(combo(&item, 1)), rest);
        QVERIFY(combo(&item, 1)->isEnabled());
        combo(&item, 1)->setCurrentText(s1);
        rest.removeAll(s1);
        QCOMPARE(texts(combo(&item, 2)), rest);

        // The records travel in the variants, told apart by their type names.
        QString text;
        // The getter returns the record and also writes the shown text into its argument, which
        // the next line reads.
        QCOMPARE(QByteArray(item.getFirstChartData(text).typeName()), QByteArray("CRecordset"));
        QCOMPARE(text, a);
        const QVariant second = item.getSecondChartData(text);
        QCOMPARE(QByteArray(second.typeName()), QByteArray("CRecordsetVTOSTO"));
        QCOMPARE(second.value<CRecordsetVTOSTO>().getName(), QStringLiteral("S1"));
        // Nothing is chosen in the 3rd box. The variant is invalid, and text, which still held the
        // entry of the 2nd box, has to come back empty.
        QVERIFY(!item.getThirdChartData(text).isValid());
        QCOMPARE(text, QString());

        // Changing the 1st keeps the 2nd while it is still offered.
        combo(&item, 1)->setCurrentText(b);
        // Drops the signals counted so far, so that the check below concerns the change of the 1st
        // box alone.
        changed.clear();
        item.selectFirstChartData(a, s2);
        QCOMPARE(combo(&item, 0)->currentText(), s2);
        QCOMPARE(combo(&item, 1)->currentText(), b);
        QVERIFY(changed.count() >= 1);
        // Unknown preferred text: the fallback.
        item.selectFirstChartData(s1, QStringLiteral("nothing"));
        QCOMPARE(combo(&item, 0)->currentText(), s1);
    }

    void entriesWithTheSameTextBothGo()
    {
        openPatient({{kFirst, "Pre", {"Cephalo_Lateral"}, {}}, {kTwin, "Pre", {"Cephalo_Lateral"}, {}},
                     {kSecond, "Pre", {"Cephalo_Lateral"}, {}}});
        // Confirms the premise. If the two texts differed, the next check would say nothing about
        // equal entries.
        QCOMPARE(rsText(kFirst), rsText(kTwin));
        CControlitemChartData item;
        item.setAnalysisType(0);
        item.selectFirstChartData(QString(), rsText(kFirst));
        // Choosing one entry removes its twin as well, since entries are excluded by text: of
        // three recordsets one is left.
        QCOMPARE(texts(combo(&item, 1)), QStringList({rsText(kSecond)}));
    }

    void modelAndPaCharts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expectedOf");   // "first", "second", "third" visits offered
        QTest::addColumn<bool>("laterEnabled");
        // laterEnabled speaks of the 2nd box; the 3rd has to be disabled in every row. The smv row
        // has no fitting visit, so it expects an empty list and no signal.
        QTest::newRow("model") << 3 << QStringList({"second"}) << false;
        QTest::newRow("pa") << 1 << QStringList({"first", "third"}) << true;
        QTest::newRow("smv") << 2 << QStringList() << false;
    }
    void modelAndPaCharts()
    {
        QFETCH(int, type);
        QFETCH(QStringList, expectedOf);
        QFETCH(bool, laterEnabled);
        // S1 and S2 belong to visits that the pa and model rows do offer. Since the expected list
        // is built without simulations, the test fails if one of them turns up.
        openPatient({{kFirst, "Pre", {"Cephalo_PA", "Cephalo_Lateral"}, {"S1"}},
                     {kSecond, "Pre", {"ModelPhoto"}, {"S2"}},
                     {kThird, "Pre", {"Cephalo_PA"}, {}}});
        CControlitemChartData item;
        QSignalSpy changed(&item, &CControlitemChartData::signalChartDataSelectionChanged);
        item.setAnalysisType(type);
        // The data table names visits by word, and this map turns the words back into keys.
        const QMap<QString, SRecordsetKey> keys = {{"first", kFirst}, {"second", kSecond}, {"third", kThird}};
        QVector<SRecordsetKey> wanted;
        for (const QString& name : expectedOf)
            wanted << keys.value(name);
        QCOMPARE(texts(combo(&item, 0)), offered(wanted, false));
        QCOMPARE(changed.count(), wanted.isEmpty() ? 0 : 1);
        QCOMPARE(combo(&item, 1)->isEnabled(), laterEnabled);
        QVERIFY(!combo(&item, 2)->isEnabled());
        if (type == 3) {
            QCOMPARE(combo(&item, 1)->count(), 0);
            QCOMPARE(combo(&item, 2)->count(), 0);
        }
    }

    void templatesFromTheServer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("lateral") << 0 << QStringList({"Lateral Basic", "lateral Wide"});
        QTest::newRow("pa") << 1 << QStringList({"PA Basic"});
        // Type 2 shows the lateral and the PA templates together, and type 3 shows none.
        QTest::newRow("smv") << 2 << QStringList({"Lateral Basic", "lateral Wide", "PA Basic"});
        QTest::newRow("model") << 3 << QStringList();
    }
    void templatesFromTheServer()
    {
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        m_routes->reset();
        // The shown name drops the suffix and turns the underscore into a space: Lateral_Basic.xml
        // becomes "Lateral Basic". The second file starts in lower case to prove that the sorting
        // into lateral and PA ignores case.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LCT",
                      fileListReply({"Lateral_Basic.xml", "lateral_Wide.xml", "PA_Basic.xml"}));
        CControlitemChartTemplate item;
        // The list is requested by the constructor, before an analysis type is known. The route
        // therefore has to be set before the item is built.
        QCOMPARE(m_routes->calls(), QStringList({"GET /api/v1/fs/sysfilesbytype/type/LCT"}));
        auto* list = item.findChild<QListWidget*>(QStringLiteral("lstControlAnalysisTemplate"));
        QCOMPARE(item.objectName(), QStringLiteral("CControlitemChartTemplate"));
        QCOMPARE(item.maximumWidth(), 282);
        QCOMPARE(item.minimumHeight(), 200);
        QSignalSpy announced(&item, &CControlitemChartTemplate::signalChartTemplateChanged);
        item.setAnalysisType(type);
        QCOMPARE(texts(list), shown);
        // With no template there is no row to select and nothing to announce. The checks below
        // read row 0, so this case has to leave first.
        if (shown.isEmpty()) {
            QCOMPARE(announced.count(), 0);
            return;
        }
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(announced.count(), 1);
        // The signal carries the file name kept under Qt::UserRole, not the shown text, which has
        // lost its underscore and suffix.
        QCOMPARE(announced.at(0).at(0).toString(), list->item(0)->data(Qt::UserRole).toString());
        QVERIFY(announced.at(0).at(0).toString().endsWith(QLatin1String(".xml")));
    }

    void failedTemplateListAnnouncesNothing_data()
    {
        QTest::addColumn<ktest::SScriptedReply>("answer");
        QTest::newRow("server error") << rstest::reply(500, "{\"errorCode\":500}");
        // This answer contains a usable lateral file, so the list stays empty because of the error
        // code and not for want of names.
        QTest::newRow("error code") << itemtest::jsonReply({{"errorCode", 3}, {"fileList", QJsonArray{"Lateral_A.xml"}}});
        QTest::newRow("time-out") << servertest::silence();
    }
    void failedTemplateListAnnouncesNothing()
    {
        QFETCH(ktest::SScriptedReply, answer);
        // Declared before the item because the constructor already sends the request, and the
        // time-out row has to wait for it in vain.
        const servertest::CShortWaits waits(300, 200);
        m_routes->reset();
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LCT", answer);
        CControlitemChartTemplate item;
        QSignalSpy announced(&item, &CControlitemChartTemplate::signalChartTemplateChanged);
        // Type 2 accepts both kinds of template, so an empty list cannot be the work of the type
        // filter.
        item.setAnalysisType(2);
        QCOMPARE(item.findChild<QListWidget*>(QStringLiteral("lstControlAnalysisTemplate"))->count(), 0);
        QCOMPARE(announced.count(), 0);
    }

    void templatesOfTheDemoClinic()
    {
        ktest::CImagingServerStandin server;
        QVERIFY2(server.start(ktest::environment().root() + QStringLiteral("/standin")), qPrintable(server.errorText()));
        const QString token = server.requestClientToken();
        QVERIFY(!token.isEmpty());
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(token);
        CCommonstore::getInstance().setHttpClient(&client);
        CControlitemChartTemplate item;
        // Put back at once, before a failing check can leave the function: client is a local, and
        // the store would otherwise keep a pointer to a destroyed object. setAnalysisType() below
        // still works, as the names are already loaded.
        CCommonstore::getInstance().setHttpClient(&m_client);
        QSignalSpy announced(&item, &CControlitemChartTemplate::signalChartTemplateChanged);
        item.setAnalysisType(0);
        QCOMPARE(texts(item.findChild<QListWidget*>(QStringLiteral("lstControlAnalysisTemplate"))),
                 QStringList({"Lateral Basic", "lateral Wide"}));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("Lateral_Basic.xml"));
        server.stop();
    }
};

KALVORA_TEST_MAIN(TestChartItems)
#include "test_chartitems.moc"
