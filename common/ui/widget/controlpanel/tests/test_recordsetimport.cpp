// The image import dialog's recordset list item against the recording
// loopback server: silent adding, the current-row fallback, the context menu
// with its delete confirmation, and deleting on the server.
#include "ccontrolitemrecordsetimport.h"
#include "itemfixture.h"
#include "modaldriver.h"
#include "ctestenvironment.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kalvora;
using itemtest::SVisit;

namespace {

// The keys differ in their dates, and the tests tell recordsets apart by comparing keys rather
// than texts.
const SRecordsetKey kFirst(QDate(2024, 2, 1), 1);
const SRecordsetKey kSecond(QDate(2024, 3, 5), 1);

QString deletePath(const SRecordsetKey& key)
{
    // Has the form in which the routes record a call, method, space and path, so the result can be
    // looked up in calls() directly.
    return QStringLiteral("DELETE ") + itemtest::keyPath(QStringLiteral("recordsets"), key);
}

// Chooses an entry of the next context menu that opens.
void chooseFromNextMenu(const QString& text)
{
    // Must be called before the menu is opened: the slot that opens it returns only after the menu
    // has closed, so the choice has to come from a timer running inside the menu's event loop.
    auto* poll = new QTimer; // deletes itself once it chose
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // deleteLater rather than delete, since this lambda is being run by the timer's own
        // signal.
        poll->deleteLater();
        // A popup of another name ends the polling without a choice.
        if (menu->objectName() != QLatin1String("ContextMenu"))
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                // As a click on the entry: the menu closes and returns it.
                const QPoint at = menu->actionGeometry(action).center();
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            }
        }
    });
    poll->start(10);
}

} // namespace

// The fixture supplies the hub data and the server's routes. Each test opens its own patient and
// builds its own item, and cleanup removes both again.
class TestRecordsetImport : public QObject, itemtest::CPatientFixture
{
    Q_OBJECT

    std::unique_ptr<CControlitemRecordsetImport> m_item;

    QListWidget* list() const { return m_item->findChild<QListWidget*>(QStringLiteral("lstControlRecordset")); }

    void fill()
    {
        // Rows are added in the hub's order, so row n of the list is index n of getRecordsets().
        // The tests below rely on that when they compare the two.
        m_item.reset(new CControlitemRecordsetImport);
        for (const CRecordset& recordset : m_data->getRecordsets())
            m_item->addRecordset(recordset);
    }
    // The point is in the coordinates of the list's viewport, which is what visualItemRect
    // returns.
    QPoint rowPoint(int row) const { return list()->visualItemRect(list()->item(row)).center(); }

private slots:
    void initTestCase()
    {
        // A fixed locale keeps texts and dates independent of the machine the test runs on.
        QLocale::setDefault(QLocale::c());
        // Lets the signal spies record recordsets and value<CRecordset>() read them back.
        qRegisterMetaType<CRecordset>();
        QVERIFY(startPatientFixture());
    }
    void cleanupTestCase() { stopPatientFixture(); }
    void cleanup()
    {
        // The item goes first, while the patient it was filled from is still open.
        m_item.reset();
        closePatient();
    }

    void addingIsSilent()
    {
        openPatient({{kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        m_item.reset(new CControlitemRecordsetImport);
        QCOMPARE(m_item->maximumWidth(), 282);
        // The spies have to exist before the first recordset is added, which is why this test does
        // not use fill().
        QSignalSpy selected(m_item.get(), &CControlitemRecordsetImport::signalRecordsetSelected);
        QSignalSpy current(m_item.get(), &CControlitemRecordsetImport::signalCurrentItemChanged);
        for (const CRecordset& recordset : m_data->getRecordsets())
            m_item->addRecordset(recordset);
        QCOMPARE(list()->count(), 2);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(current.count(), 0);
        // Adding leaves no row chosen, and without one the current recordset is an empty one
        // rather than the first.
        QVERIFY(m_item->getCurrentRecordset().isEmpty());
        QSignalSpy add(m_item.get(), &CControlitemRecordsetImport::signalRecordsetAdd);
        m_item->findChild<QPushButton*>(QStringLiteral("btnControlRecordsetAdd"))->click();
        QCOMPARE(add.count(), 1);
    }

    void currentRowFallsBackToTheFirst_data()
    {
        QTest::addColumn<int>("hubIndex");
        QTest::addColumn<int>("row");
        // With two recordsets loaded, hub index 1 gives row 1, while -1 (nothing selected) and 7
        // (past the end) both give row 0.
        QTest::newRow("selected") << 1 << 1;
        QTest::newRow("none") << -1 << 0;
        QTest::newRow("beyond") << 7 << 0;
    }
    void currentRowFallsBackToTheFirst()
    {
        QFETCH(int, hubIndex);
        QFETCH(int, row);
        openPatient({{kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        fill();
        m_data->setSelectedRecordsetIdx(hubIndex);
        QSignalSpy current(m_item.get(), &CControlitemRecordsetImport::signalCurrentItemChanged);
        m_item->selectCurrentRecordset();
        QCOMPARE(list()->currentRow(), row);
        // The signal comes once in the fallback cases too: no row was current before, so even row
        // 0 is a change.
        QCOMPARE(current.count(), 1);
        QCOMPARE(m_item->getCurrentRecordset().getRecordsetKey(), m_data->getRecordsets().at(row).getRecordsetKey());
    }

    void contextMenu()
    {
        openPatient({{kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        fill();
        m_item->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_item.get()));
        QSignalSpy edit(m_item.get(), &CControlitemRecordsetImport::signalRecordsetEdit);
        QSignalSpy remove(m_item.get(), &CControlitemRecordsetImport::signalRecordsetDelete);

        // The chooser is armed first, as the slot on the next line does not return until the menu
        // is closed.
        chooseFromNextMenu(QStringLiteral("Edit Recordset"));
        m_item->slotCustomContextMenuRequested(rowPoint(1));
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit.at(0).at(0).value<CRecordset>().getRecordsetKey(), m_data->getRecordsets().at(1).getRecordsetKey());

        // Cancelling the confirmation emits nothing; OK emits the row's recordset.
        CModalDriver driver;
        QStringList asked;
        // One expectation for each of the two confirmations: the first box is closed with 0
        // (cancel), the second with 1 (OK). The answer is captured by value because the loop
        // variable is gone when the box opens.
        for (int answer : {0, 1})
            driver.expect([&asked, answer](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                // The text is read before done() closes the box.
                asked << box->textLabel()->text();
                box->done(answer);
                return true;
            });
        chooseFromNextMenu(QStringLiteral("Delete Recordset"));
        m_item->slotCustomContextMenuRequested(rowPoint(0));
        QCOMPARE(remove.count(), 0);
        chooseFromNextMenu(QStringLiteral("Delete Recordset"));
        m_item->slotCustomContextMenuRequested(rowPoint(0));
        QCOMPARE(remove.count(), 1);
        // Two entries prove that the question was also put the time it was cancelled, so the
        // missing signal comes from the answer and not from a menu that never opened.
        QCOMPARE(asked, QStringList({"Are you sure you want to delete it?", "Are you sure you want to delete it?"}));
        QCOMPARE(remove.at(0).at(0).value<CRecordset>().getRecordsetKey(), m_data->getRecordsets().at(0).getRecordsetKey());
        // Still the one from the first menu choice: deleting must not emit an edit as well.
        QCOMPARE(edit.count(), 1);
    }

    void deleting()
    {
        openPatient({{kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        fill();
        // A copy, so the recordset stays usable after the hub has reloaded its list without it.
        const CRecordset doomed = m_data->getRecordset(kFirst);
        // The surviving row's text is noted before anything is deleted, to prove at the end that
        // the right row went.
        const QString other = static_cast<QListWidgetItem*>(list()->item(rowOf(kSecond)))->text();

        // Refused: shown to the user, the row and the hub stay.
        m_routes->set("DELETE", itemtest::keyPath(QStringLiteral("recordsets"), kFirst),
                      rstest::reply(500, "{\"errorCode\":500}"));
        CModalDriver driver;
        // Announced in advance, since the message opens while deleteRecordset is still running.
        driver.expectMessage();
        // The result is an error code: 0 means deleted, anything else failed.
        QVERIFY(m_item->deleteRecordset(doomed) != 0);
        QCOMPARE(driver.messageTexts(), QStringList({"The recordset could not be deleted."}));
        QCOMPARE(list()->count(), 2);
        QCOMPARE(m_data->getRecordsets().size(), 2);

        // Accepted: the hub reads its list afresh and the row goes.
        m_routes->set("DELETE", itemtest::keyPath(QStringLiteral("recordsets"), kFirst), rstest::ok());
        // The server's next answer holds only the second visit. The hub drops to one recordset
        // because it reads this list, not because it strikes the entry out itself.
        scriptVisits({{kSecond, "Pre", {}, {}}});
        m_server.clear();
        QCOMPARE(m_item->deleteRecordset(doomed), 0);
        QVERIFY(m_routes->calls().contains(deletePath(kFirst)));
        // C1 is the chart number of the fixture's patient; this request is the reload that follows
        // the accepted delete.
        QVERIFY(m_routes->calls().contains(QStringLiteral("GET /api/v1/zezedor/recordsets/chartno/C1")));
        QCOMPARE(list()->count(), 1);
        QCOMPARE(list()->item(0)->text(), other);
        QCOMPARE(m_data->getRecordsets().size(), 1);
    }

private:
    int rowOf(const SRecordsetKey& key) const
    {
        // Works on the hub's order, which equals the row order after fill(). An unknown key gives
        // -1, a row without an item, so callers must pass the key of a loaded recordset.
        const QVector<CRecordset> recordsets = m_data->getRecordsets();
        for (int i = 0; i < recordsets.size(); ++i)
            if (recordsets.at(i).getRecordsetKey() == key)
                return i;
        return -1;
    }
};

KALVORA_TEST_MAIN(TestRecordsetImport)
#include "test_recordsetimport.moc"
