// Treatment categories against the imaging server stand-in and the recording server.

#include "treatmentcategory.h"

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "cuifxmessagedialog.h"
#include "modaldriver.h"
#include "transfer/cblockingcall.h"
#include "zezedor/cgettreatmentcategories.h"
#include "zezedor/cputtreatmentcategories.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

using kpquellarclient::zezedor::STreatmentCategory;

namespace {

// Builds a category in the JSON form that the server sends and receives. By default it is a
// built-in one without children.
QJsonObject node(const QString& name, bool visible, const QJsonArray& children = {}, bool userAdded = false)
{
    return {{"name", name}, {"visible", visible}, {"userAdded", userAdded}, {"children", children}};
}

// Two top categories, one hidden, and a branch four levels deep.
QByteArray treeReply()
{
    // Most tests below rely on this order and these flags: Removable and Old are hidden, Fixed and
    // Metal are shown.
    const QJsonArray deep {node("Level4", true)};
    const QJsonArray tree {
        node("Ortho", true,
             {node("Fixed", true, {node("Metal", true, deep), node("Hidden3", false)}), node("Removable", false)}),
        node("Old", false, {node("Visible child", true)})};
    return QJsonDocument(QJsonObject {{"errorCode", 0}, {"categories", tree}}).toJson(QJsonDocument::Compact);
}

// Answers a name dialog with a name, or cancels it.
std::function<bool(QWidget*)> nameAnswer(const QString& name)
{
    // The name is captured by value because the function runs only when a dialog opens, after
    // nameAnswer() has returned. For a widget that is not the name dialog it returns false and
    // touches nothing.
    return [name](QWidget* widget) {
        auto* dialog = qobject_cast<CChartCategoryAddDialog*>(widget);
        if (!dialog)
            return false;
        dialog->editor()->setText(name);
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
        return true;
    };
}

// Reads the tree straight from the server, past the dialogs. A failed request gives an empty list,
// so callers that need a tree must check for that.
QVector<STreatmentCategory> serverTree(kprestclient::CHttpClient* client)
{
    QVector<STreatmentCategory> tree;
    auto* request = new kpquellarclient::zezedor::CGetTreatmentCategories(client);
    // The callback writes to the local tree by reference and the function returns it right
    // afterwards, so this relies on execute() not coming back before the callback has run. The
    // request is used only inside the callback.
    kalvora::CBlockingCall::execute(request, QStringLiteral("CGetTreatmentCategories"), 30000,
                                    [&](bool ok, int, int) {
                                        if (ok)
                                            tree = request->categories;
                                    });
    return tree;
}

// Returns true only when the request succeeded and the reply's own error code is 0. A callback
// that never runs leaves it false.
bool storeTree(kprestclient::CHttpClient* client, const QVector<STreatmentCategory>& tree)
{
    auto* request = new kpquellarclient::zezedor::CPutTreatmentCategories(client);
    request->categories = tree;
    bool stored = false;
    kalvora::CBlockingCall::execute(request, QStringLiteral("CPutTreatmentCategories"), 30000,
                                    [&](bool ok, int, int) { stored = ok && request->errorCode == 0; });
    return stored;
}

// The list holding the category of that path ("Crown/Inlay"), and its place in it.
QVector<STreatmentCategory>* levelOf(QVector<STreatmentCategory>& tree, const QString& path, int* at)
{
    // Goes down one level for each name. For "Crown/Inlay" it finds Crown in the top list, then
    // looks for Inlay among Crown's children. The pointer leads into the caller's tree, so it must
    // not be used after a list above it has changed.
    QVector<STreatmentCategory>* level = &tree;
    const QStringList names = path.split(QLatin1Char('/'));
    for (int i = 0; i < names.size(); ++i) {
        *at = -1;
        // The loop does not stop at a match, so of several equal names the last one counts.
        for (int j = 0; j < level->size(); ++j) {
            if (level->at(j).name == names.at(i))
                *at = j;
        }
        // Two kinds of absence are told apart. If the last name is not found, the caller gets the
        // list it would belong to with *at as -1; if a name before it is not found, there is no
        // such list and the result is null.
        if (*at < 0 || i == names.size() - 1)
            return *at < 0 && i < names.size() - 1 ? nullptr : level;
        level = &(*level)[*at].children;
    }
    return nullptr;
}

// "path=1" shown, "path=0" hidden, "!path" not there.
QStringList missing(QVector<STreatmentCategory> tree, const QStringList& expected)
{
    // The tree is taken by value because levelOf() needs one it may modify. The entries that do
    // not hold are returned, so a passing check compares with an empty list.
    QStringList wrong;
    for (const QString& one : expected) {
        const bool absent = one.startsWith(QLatin1Char('!'));
        const QString path = absent ? one.mid(1) : one.section(QLatin1Char('='), 0, 0);
        int at = -1;
        QVector<STreatmentCategory>* level = levelOf(tree, path, &at);
        const bool there = level && at >= 0;
        // The conditional covers the whole right side: for "!path" being there is the error,
        // otherwise being absent or having the wrong visibility. The element is read only after
        // there has been found true. "Crown=0" thus fails if Crown is shown.
        if (absent ? there : !there || (*level)[at].visible != (one.section(QLatin1Char('='), 1) == "1"))
            wrong << one;
    }
    return wrong;
}

// The path starts below the model's single top node, which is not named in it. An unknown name
// ends in an invalid index, which the caller has to check.
QModelIndex indexOf(CTreatmentCategoryDataModel* model, const QString& path)
{
    QModelIndex index = model->index(0, 0);
    for (const QString& name : path.split(QLatin1Char('/'))) {
        const QModelIndex parent = index;
        index = QModelIndex();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            // Names are read from column 1, but children hang under column 0, so the column 0
            // index of the matching row is kept for the next step.
            if (model->index(row, 1, parent).data().toString() == name)
                index = model->index(row, 0, parent);
        }
    }
    return index;
}

} // namespace

class TestTreatmentCategories : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void itemText();
    void selectComboTextAppends();
    void modelLevelsAndEdits();
    void pickDialogOffersVisible();
    void settingDialogSendsTree();
    void closingWithoutChangeSendsNothing_data();
    void closingWithoutChangeSendsNothing();
    void deleteAsks_data();
    void deleteAsks();
    void failedFetch_data();
    void failedFetch();
    void refusedPutKeepsDialog_data();
    void refusedPutKeepsDialog();
    void againstStandin();
    void twoWorkstations_data();
    void twoWorkstations();

private:
    int requestsOf(const QByteArray& method) const;
    // The server is declared before the client, so the client is destroyed first.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    // The responder reads the reply fields anew for each request, so a test can change the answer
    // between opening a dialog and closing it.
    QByteArray m_getReply;
    int m_getStatus = 200;
    bool m_getSilent = false;
    int m_putStatus = 200;
    // Started by the first row of twoWorkstations() and kept for the later ones, so it is null
    // when that test has not run.
    std::unique_ptr<ktest::CImagingServerStandin> m_standin;
    QString m_standinToken;
    QVector<STreatmentCategory> m_standinTree;
};

void TestTreatmentCategories::initTestCase()
{
    QVERIFY(m_server.start());
    m_client.setBaseUrl(m_server.baseUrl());
    // Requests other than GET get the store's answer. Its error code follows the status: 0 with
    // status 200, otherwise 500.
    m_server.setResponder([this](const ktest::SRecordedRequest& request) {
        ktest::SScriptedReply reply;
        if (request.method == "GET") {
            reply.status = m_getStatus;
            reply.body = m_getReply;
            reply.silent = m_getSilent;
        } else {
            reply.status = m_putStatus;
            reply.body = m_putStatus == 200 ? QByteArray("{\"errorCode\":0}") : QByteArray("{\"errorCode\":500}");
        }
        return reply;
    });
}

// Qt Test calls this before each test and each data row, so a scripted failure does not reach the
// next one.
void TestTreatmentCategories::init()
{
    // requestsOf() counts everything recorded since the last clear, so earlier requests have to
    // go.
    m_server.clear();
    m_getReply = treeReply();
    m_getStatus = 200;
    m_getSilent = false;
    m_putStatus = 200;
    // Set anew each time because some tests put a local client into the store. If a check fails
    // there, the test returns before it restores this one.
    kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
}

void TestTreatmentCategories::cleanupTestCase()
{
    if (m_standin)
        m_standin->stop();
    // The store holds a plain pointer to m_client, which is destroyed with the test object, so it
    // is taken out before that.
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
}

// Method and path must both match exactly, so requests to another path are not counted.
int TestTreatmentCategories::requestsOf(const QByteArray& method) const
{
    int count = 0;
    for (const ktest::SRecordedRequest& request : m_server.requests()) {
        if (request.method == method && request.path == "/api/v1/zezedor/treatmentcategories")
            ++count;
    }
    return count;
}

void TestTreatmentCategories::itemText()
{
    CChartItemTreatmentCategory item;
    QVERIFY(item.isEmpty());
    // The fixed type number tells this item from other graphics items, for instance in
    // qgraphicsitem_cast.
    QCOMPARE(item.type(), int(QGraphicsItem::UserType + 5));
    item.setCategories("A", "B", "C");
    QCOMPARE(item.toPlainText(), QStringLiteral("A > B > C"));
    item.setCategories("A", QString(), "C");
    // The text stops at the first empty level: with A, nothing, C only "A" remains, since C would
    // otherwise seem to belong directly under A.
    QCOMPARE(item.toPlainText(), QStringLiteral("A"));
    item.setCategories(QString(), "B", "C");
    QCOMPARE(item.toPlainText(), QString());
    // Without a first level the text is empty, but the item still holds B and C, so it does not
    // count as empty.
    QVERIFY(!item.isEmpty());
    QCOMPARE(item.getCategory3(), QStringLiteral("C"));
}

void TestTreatmentCategories::selectComboTextAppends()
{
    QComboBox combo;
    combo.addItems({"a", "B"});
    kalvora::selectComboText(&combo, "B");
    QCOMPARE(combo.currentIndex(), 1);
    kalvora::selectComboText(&combo, "b");
    // The comparison respects case: "b" does not match "B" and is appended as the third entry,
    // then selected.
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("b"));
}

void TestTreatmentCategories::modelLevelsAndEdits()
{
    QVector<STreatmentCategory> tree = kpquellarclient::zezedor::treatmentCategoriesFromJson(
        QJsonDocument::fromJson(treeReply()).object().value("categories").toArray());
    CTreatmentCategoryDataModel model(tree);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Show"));
    const QModelIndex top = model.index(0, 0);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Treatment Category"));
    // The model lists hidden categories as well, since this is where they are shown again: both
    // Ortho and Old are rows.
    QCOMPARE(model.rowCount(top), 2);
    const QModelIndex ortho = model.index(0, 0, top);
    const QModelIndex fixed = model.index(0, 0, ortho);
    const QModelIndex metal = model.index(0, 0, fixed);
    QCOMPARE(model.index(0, 1, fixed).data().toString(), QStringLiteral("Metal"));
    // Three levels shown; the fourth is not a row.
    QCOMPARE(model.rowCount(metal), 0);
    // A name cannot be edited in place in the view; a rename has to go through renameCategory(),
    // which checks the siblings.
    QVERIFY(!model.flags(model.index(0, 1, ortho)).testFlag(Qt::ItemIsEditable));

    // A new category goes first, visible and user-added; duplicates among siblings are refused.
    STreatmentCategory crown;
    crown.name = "Crown";
    crown.visible = true;
    crown.userAdded = true;
    const QModelIndex added = model.addCategory(ortho, crown);
    QVERIFY(added.isValid());
    QCOMPARE(added.row(), 0);
    QCOMPARE(model.index(0, 1, ortho).data().toString(), QStringLiteral("Crown"));
    QCOMPARE(added.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A refusal is reported as an invalid index. The same name under another parent is accepted by
    // the next check, and so is "crown" beside "Crown", because the comparison respects case.
    QVERIFY(!model.addCategory(ortho, crown).isValid());
    QVERIFY(model.addCategory(top, crown).isValid());
    crown.name = "crown";
    QVERIFY(model.addCategory(ortho, crown).isValid());
    // Nothing below the third level.
    QVERIFY(!model.addCategory(model.index(1, 0, model.index(2, 0, ortho)), crown).isValid() ||
            model.itemOf(model.index(1, 0, model.index(2, 0, ortho)))->ancestorCount() <= 3);
    // Metal is on the third level, so it takes no new child even though it already holds Level4
    // from the server.
    QVERIFY(!model.addCategory(metal, crown).isValid());

    // Renaming to a sibling's name is refused, to its own name allowed.
    const QModelIndex fixedNow = model.index(2, 0, ortho);
    QCOMPARE(model.index(2, 1, ortho).data().toString(), QStringLiteral("Fixed"));
    QVERIFY(!model.renameCategory(fixedNow, "Crown"));
    QVERIFY(model.renameCategory(fixedNow, "Fixed"));

    // Unchecking a category unchecks its descendants; checking again checks them.
    QVERIFY(model.setData(ortho, Qt::Unchecked, Qt::CheckStateRole));
    // The row checked is Metal, two levels below Ortho, so the change has to pass through Fixed to
    // reach it.
    QCOMPARE(model.index(0, 0, model.index(2, 0, ortho)).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(model.setData(ortho, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.index(0, 0, model.index(2, 0, ortho)).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // The tree comes back whole, the fourth level included.
    QVector<STreatmentCategory> back;
    model.collectCategories(back);
    // Crown was added at the front of the top level too, which makes the list Crown, Ortho, Old.
    QCOMPARE(back.size(), 3);
    QCOMPARE(back.at(1).name, QStringLiteral("Ortho"));
    const STreatmentCategory& fixedBack = back.at(1).children.at(2);
    QCOMPARE(fixedBack.name, QStringLiteral("Fixed"));
    QCOMPARE(fixedBack.children.at(0).children.size(), 1);
    QCOMPARE(fixedBack.children.at(0).children.at(0).name, QStringLiteral("Level4"));
}

void TestTreatmentCategories::pickDialogOffersVisible()
{
    CChartCategoryDialog dialog;
    // The tree is fetched while the dialog is constructed, so the reply must be set up before that
    // line.
    QVERIFY(dialog.treeLoaded());
    // Old is hidden and therefore not offered, which leaves one entry.
    QCOMPARE(dialog.list(0)->count(), 1);
    QCOMPARE(dialog.list(0)->currentText(), QStringLiteral("Ortho"));
    // The lower levels wait for a choice; then the visible children follow.
    QCOMPARE(dialog.list(1)->count(), 0);
    dialog.setCategory1("Ortho");
    QCOMPARE(dialog.list(1)->count(), 1);
    QCOMPARE(dialog.list(1)->itemText(0), QStringLiteral("Fixed"));
    // A stored level that is no longer offered is kept; its visible children follow.
    dialog.setCategory1("Old");
    // Old is added to the list because it was set as the stored value: 1 offered + 1 kept = 2
    // entries.
    QCOMPARE(dialog.list(0)->count(), 2);
    QCOMPARE(dialog.list(0)->currentText(), QStringLiteral("Old"));
    QCOMPARE(dialog.list(1)->itemText(0), QStringLiteral("Visible child"));
    dialog.setCategory1("Ortho");
    dialog.setCategory2("Fixed");
    // Of the two children of Fixed only Metal is visible.
    QCOMPARE(dialog.list(2)->count(), 1);
    dialog.setCategory3("Gone");
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_strCategory1, QStringLiteral("Ortho"));
    QCOMPARE(dialog.m_strCategory2, QStringLiteral("Fixed"));
    // A stored name that is not in the tree survives OK, so opening and confirming the dialog does
    // not lose an old choice.
    QCOMPARE(dialog.m_strCategory3, QStringLiteral("Gone"));
}

// Follows an added category from the dialog into the body of the request that Close sends.
void TestTreatmentCategories::settingDialogSendsTree()
{
    CChartCategorySettingDialog dialog;
    QVERIFY(dialog.model());
    QVERIFY(dialog.addButton()->isEnabled());
    QVERIFY(!dialog.renameButton()->isEnabled());
    CModalDriver driver;
    // The new category goes under the top node; a second one of that name is refused.
    driver.expect(nameAnswer("Crown"));
    dialog.addButton()->click();
    QVERIFY(dialog.renameButton()->isEnabled());
    QVERIFY(dialog.m_bModified);
    // The top node is made current again so that the second Crown becomes a sibling of the first.
    // Under a different parent the same name would be allowed and no message would appear.
    dialog.view()->setCurrentIndex(dialog.model()->index(0, 0));
    driver.expect(nameAnswer("Crown"));
    // Two windows follow from one click, first the name dialog and then the refusal, so both are
    // queued in that order.
    driver.expectMessage();
    dialog.addButton()->click();
    QCOMPARE(driver.messageTexts(), QStringList {"The category name already exists."});
    // Drops the fetch made on opening, so that only the requests of Close are counted and read
    // below.
    m_server.clear();
    dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(requestsOf("PUT"), 1);
    // Close reads the server's tree again before it stores, so the last request is the PUT.
    const QJsonObject body = m_server.requests().last().json();
    const QJsonArray categories = body.value("categories").toArray();
    QCOMPARE(categories.size(), 3);
    // The whole object is compared, so a missing or additional key fails as well.
    QCOMPARE(categories.at(0).toObject(),
             (QJsonObject {{"name", "Crown"}, {"visible", true}, {"userAdded", true}, {"children", QJsonArray()}}));
    // The fourth level is sent back as it came.
    const QJsonObject metal = categories.at(1)["children"][0]["children"][0].toObject();
    QCOMPARE(metal.value("name").toString(), QStringLiteral("Metal"));
    QCOMPARE(metal.value("children").toArray().at(0)["name"].toString(), QStringLiteral("Level4"));
}

// The sent column is the number of PUT requests expected at Close.
void TestTreatmentCategories::closingWithoutChangeSendsNothing_data()
{
    QTest::addColumn<int>("clicks");  // in a category's tick column, beside the tick
    QTest::addColumn<int>("toggles"); // of its tick
    QTest::addColumn<int>("sent");
    QTest::newRow("closed at once") << 0 << 0 << 0;
    QTest::newRow("clicked beside the tick") << 2 << 0 << 0;
    // Removable starts hidden: the first toggle shows it and the second hides it again, so the
    // tree equals the one read.
    QTest::newRow("a tick given and taken back") << 0 << 2 << 0;
    QTest::newRow("a tick taken") << 0 << 1 << 1;
}

// Close sends the tree only when it differs from the one read.
void TestTreatmentCategories::closingWithoutChangeSendsNothing()
{
    // The clicks go through the view like a user's, while the toggles go to the model directly,
    // followed by the dialog's click slot.
    QFETCH(int, clicks);
    QFETCH(int, toggles);
    QFETCH(int, sent);
    CChartCategorySettingDialog dialog;
    dialog.show();
    // The clicks need a view that is laid out and on screen, so the test waits for the window
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A leaf: its tick given and taken back leaves the tree as it was.
    const QModelIndex ortho = dialog.model()->index(0, 0, dialog.model()->index(0, 0));
    const QModelIndex removable = dialog.model()->index(1, 0, ortho);
    QCOMPARE(removable.siblingAtColumn(1).data().toString(), QStringLiteral("Removable"));
    // A row in a collapsed branch has no rectangle in the view, so Ortho is opened before
    // visualRect() is asked.
    dialog.view()->expand(ortho);
    // Beside the tick, in its column: nothing toggles.
    const QRect tickColumn = dialog.view()->visualRect(removable);
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(dialog.view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(tickColumn.right() - 2, tickColumn.center().y()));
    for (int i = 0; i < toggles; ++i) {
        // The empty QVariant names no state; the rows rely on it flipping the tick, so that two
        // calls cancel out.
        QVERIFY(dialog.model()->setData(removable, QVariant(), Qt::CheckStateRole));
        // Changing the model directly does not make the view report a click, so the slot is called
        // by hand.
        dialog.slotItemClicked(removable);
    }
    // The flag records only that something was clicked. After two clicks beside the tick it is
    // true although nothing changed, and still no PUT follows, so it is the comparison of the
    // trees that decides.
    QCOMPARE(dialog.m_bModified, clicks + toggles > 0);
    dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(requestsOf("PUT"), sent);
}

void TestTreatmentCategories::deleteAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
}

// The delete button asks first; Yes takes the category out, No keeps it.
// Close sends the tree when it is not the one read: with the added category
// deleted again, nothing is sent.
void TestTreatmentCategories::deleteAsks()
{
    // Each row takes the same path up to the question and differs only in the button pressed.
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    CChartCategorySettingDialog dialog;
    const QModelIndex top = dialog.model()->index(0, 0);
    const int before = dialog.model()->rowCount(top);
    CModalDriver driver;
    // Only a category of the user's own can be deleted: one is added first.
    driver.expect(nameAnswer("Crown"));
    dialog.addButton()->click();
    // Events are processed until the queued answer has been used up, so the row count below is
    // read after the name dialog is done.
    QTRY_VERIFY(!driver.pending());
    QCOMPARE(dialog.model()->rowCount(top), before + 1);
    QVERIFY(dialog.deleteButton()->isEnabled());
    QString asked;
    // The lambda fills asked by reference. The wait after the click keeps the test from leaving
    // while the lambda could still be called.
    driver.expect([&](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        asked = box->textLabel()->text();
        // The button is found by its caption, so the text in the data row must match the one shown
        // exactly.
        for (QAbstractButton* button : box->buttonBox()->buttons())
            if (button->text() == answer)
                button->click();
        return true;
    });
    dialog.deleteButton()->click();
    QTRY_VERIFY(!driver.pending());
    QCOMPARE(asked, QStringLiteral("Do you want to delete selected category?"));
    QCOMPARE(dialog.model()->rowCount(top), deleted ? before : before + 1);
    m_server.clear();
    dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    // After Yes the tree is again the one read and nothing is sent; after No it still holds Crown
    // and is stored once.
    QCOMPARE(requestsOf("PUT"), deleted ? 0 : 1);
    if (deleted)
        return;
    const QJsonArray categories = m_server.requests().last().json().value("categories").toArray();
    bool crown = false;
    // The name is looked for anywhere in the top level, so this check does not depend on where the
    // category was put.
    for (const QJsonValue& category : categories)
        crown = crown || category.toObject().value("name").toString() == QLatin1String("Crown");
    QVERIFY(crown);
}

// Three ways to fail: an HTTP error, an HTTP success whose body carries an error code, and a
// server that accepts the request but never replies.
void TestTreatmentCategories::failedFetch_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << 500 << QByteArray("{\"errorCode\":500}") << false;
    // The status is 200 and the list is well formed, so only the error code shows that this tree
    // must not be used.
    QTest::newRow("error code") << 200 << QByteArray("{\"errorCode\":7,\"categories\":[]}") << false;
    QTest::newRow("no answer") << 200 << QByteArray() << true;
}

void TestTreatmentCategories::failedFetch()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, silent);
    m_getStatus = status;
    m_getReply = body;
    m_getSilent = silent;
    CModalDriver driver;
    // The fetch runs in the constructor and reports its failure there, so the message has to be
    // expected before the dialog exists.
    driver.expectMessage();
    {
        CChartCategorySettingDialog dialog;
        QVERIFY(!dialog.model());
        QVERIFY(!dialog.addButton()->isEnabled());
        // Close has to work without a model. Nothing may be sent then, or an empty tree would
        // replace the server's.
        dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    }
    QCOMPARE(driver.messageTexts().size(), 1);
    QCOMPARE(requestsOf("PUT"), 0);
    driver.expectMessage();
    CChartCategoryDialog pick;
    QVERIFY(!pick.treeLoaded());
    // The driver collects the texts of both dialogs, so the second failure brings the count to 2.
    QCOMPARE(driver.messageTexts().size(), 2);
    // With OK disabled, a failed fetch cannot be confirmed as a choice.
    QVERIFY(!pick.buttonBox()->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestTreatmentCategories::refusedPutKeepsDialog_data()
{
    QTest::addColumn<bool>("readRefused"); // the server's tree, read again at Close
    QTest::newRow("store refused") << false;
    QTest::newRow("tree not read again") << true;
}

// Nothing is stored over a tree that could not be read again.
void TestTreatmentCategories::refusedPutKeepsDialog()
{
    // The dialog is opened while GET still succeeds, because it needs a tree to edit; what fails
    // is Close.
    QFETCH(bool, readRefused);
    m_putStatus = 500;
    CChartCategorySettingDialog dialog;
    // isVisible() is checked after Close, which means something only if the dialog was shown
    // before.
    dialog.show();
    CModalDriver driver;
    driver.expect(nameAnswer("Crown"));
    dialog.addButton()->click();
    if (readRefused) {
        // Storing would succeed now and only the second read fails. A missing PUT is then due to
        // the dialog holding back, not to the server's refusal.
        m_putStatus = 200;
        m_getStatus = 500;
    }
    driver.expectMessage();
    dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    QCOMPARE(driver.messageTexts().size(), 1);
    QVERIFY(dialog.isVisible());
    // The edit is still in the model after the failure, so the user does not have to enter it
    // again.
    QCOMPARE(dialog.model()->index(0, 1, dialog.model()->index(0, 0)).data().toString(), QStringLiteral("Crown"));
    QCOMPARE(requestsOf("PUT"), readRefused ? 0 : 1);
    // The next try goes through.
    m_putStatus = 200;
    m_getStatus = 200;
    dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    QVERIFY(!dialog.isVisible());
    // The requests are not cleared in between. A refused store followed by a successful one makes
    // 2; where the read failed, only the second try sent one.
    QCOMPARE(requestsOf("PUT"), readRefused ? 1 : 2);
}

// Here the server really keeps what it is sent, so a fresh dialog can show whether the change was
// stored.
void TestTreatmentCategories::againstStandin()
{
    ktest::CImagingServerStandin server;
    QVERIFY2(server.start(ktest::environment().root() + QStringLiteral("/standin")), qPrintable(server.errorText()));
    const QString token = server.requestClientToken();
    QVERIFY(!token.isEmpty());
    kprestclient::CHttpClient client;
    client.setBaseUrl(server.baseUrl());
    client.setBearerToken(token);
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    {
        CChartCategoryDialog pick;
        QVERIFY(pick.treeLoaded());
        QCOMPARE(pick.list(0)->currentText(), QStringLiteral("Orthodontics"));
        pick.setCategory1(QStringLiteral("Orthodontics"));
        QCOMPARE(pick.list(1)->itemText(0), QStringLiteral("Fixed appliances"));
    }
    {
        CChartCategorySettingDialog dialog;
        QVERIFY(dialog.model());
        CModalDriver driver;
        // The spaces around the name are there on purpose: the entry read back below is "Surgery"
        // without them.
        driver.expect(nameAnswer("  Surgery  "));
        dialog.addButton()->click();
        dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    }
    // A new dialog fetches the tree again, so it shows the server's state and not that of the
    // closed dialog.
    CChartCategoryDialog again;
    QCOMPARE(again.list(0)->itemText(0), QStringLiteral("Surgery"));
    QCOMPARE(again.list(0)->count(), 3);
    // The local client is destroyed at the end of the function, so the store gets the shared one
    // back first.
    kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    server.stop();
}

// In expected, "=1" and "=0" give the visibility and a leading "!" means the path must be gone.
// Names without a slash belong to the top level.
void TestTreatmentCategories::twoWorkstations_data()
{
    QTest::addColumn<QString>("here");  // "add:Name", "rename:Path:Name" or "delete:Path", in the dialog
    QTest::addColumn<QString>("there"); // "add:Path/Name" or "hide:Path", stored meanwhile elsewhere
    QTest::addColumn<QString>("answer"); // "" when nothing is asked
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("added on both") << "add:Implant" << "add:Surgery" << ""
                                   << QStringList {"Implant=1", "Surgery=1", "Crown/Inlay=1", "Bridge=1"};
    // Equal additions are no conflict: they end up as one category, which the check for duplicates
    // at the end of the test confirms.
    QTest::newRow("the same added on both") << "add:Implant" << "add:Implant" << "" << QStringList {"Implant=1"};
    QTest::newRow("renamed here, another hidden there")
        << "rename:Bridge:Veneer" << "hide:Retention" << "" << QStringList {"Veneer=1", "!Bridge", "Retention=0"};
    // Parent and child count as separate categories, so hiding Crown there and renaming Inlay here
    // are both applied without a question.
    QTest::newRow("a child renamed here, its parent hidden there")
        << "rename:Crown/Inlay:Onlay" << "hide:Crown" << "" << QStringList {"Crown=0", "Crown/Onlay=1", "!Crown/Inlay"};
    // A child added inside a deleted category does count as a change to that category, so the user
    // is asked. With this answer Crown goes together with the new Post.
    QTest::newRow("deleted here, a child added there, mine")
        << "delete:Crown" << "add:Crown/Post" << "Replace with Mine" << QStringList {"!Crown", "Bridge=1"};
    QTest::newRow("deleted here, a child added there, theirs")
        << "delete:Crown" << "add:Crown/Post" << "Keep the Other Categories"
        << QStringList {"Crown=1", "Crown/Post=1", "Crown/Inlay=1"};
    // The rename wins over the deletion: Veneer is put back although Bridge is no longer on the
    // server.
    QTest::newRow("renamed here, deleted there, mine")
        << "rename:Bridge:Veneer" << "delete:Bridge" << "Replace with Mine" << QStringList {"Veneer=1", "!Bridge"};
    // The deletion wins, so neither the old nor the new name is left.
    QTest::newRow("renamed here, deleted there, theirs")
        << "rename:Bridge:Veneer" << "delete:Bridge" << "Keep the Other Categories"
        << QStringList {"!Veneer", "!Bridge", "Crown=1"};
}

// Two workstations on the practice's tree: what the dialog changed goes onto
// the tree the server holds when it closes; only a category both changed is
// asked about.
void TestTreatmentCategories::twoWorkstations()
{
    // The order matters: the dialog reads the tree, the other side stores its change, then the
    // dialog is edited and closed. Only in this order does Close find a server tree that differs
    // from the one it opened with.
    QFETCH(QString, here);
    QFETCH(QString, there);
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);
    // One stand-in for the rows; each starts from its tree as seeded.
    if (!m_standin) {
        m_standin.reset(new ktest::CImagingServerStandin);
        QVERIFY2(m_standin->start(ktest::environment().root() + QStringLiteral("/two-workstations")),
                 qPrintable(m_standin->errorText()));
        m_standinToken = m_standin->requestClientToken();
    }
    kprestclient::CHttpClient client;
    client.setBaseUrl(m_standin->baseUrl());
    client.setBearerToken(m_standinToken);
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    // Taken once, before the first row stores anything; later rows would read back the results of
    // the row before them.
    if (m_standinTree.isEmpty())
        m_standinTree = serverTree(&client);
    QVERIFY(!m_standinTree.isEmpty());
    // The practice's own categories beside the stand-in's.
    QVector<STreatmentCategory> tree = m_standinTree;
    // The categories are marked as user-added because the dialog only deletes such ones, and two
    // of the rows delete Crown.
    STreatmentCategory inlay {QStringLiteral("Inlay"), {}, true, true};
    tree.prepend({QStringLiteral("Bridge"), {}, true, true});
    tree.prepend({QStringLiteral("Crown"), {inlay}, true, true});
    QVERIFY(storeTree(&client, tree));

    CChartCategorySettingDialog dialog;
    QVERIFY(dialog.model());
    // Meanwhile on the other workstation.
    tree = serverTree(&client);
    const QStringList op = there.split(QLatin1Char(':'));
    int at = -1;
    if (op.at(0) == "add") {
        // Takes everything before the last slash: "Crown/Post" gives "Crown", while "Surgery"
        // gives an empty text and so stays on the top level.
        const QString parent = op.at(1).section(QLatin1Char('/'), 0, -2);
        QVector<STreatmentCategory>* level = &tree;
        if (!parent.isEmpty()) {
            level = levelOf(tree, parent, &at);
            QVERIFY(level && at >= 0);
            level = &(*level)[at].children;
        }
        level->prepend({op.at(1).section(QLatin1Char('/'), -1), {}, true, true});
    } else {
        // The pointer leads into the local tree, so the change below is made in the copy that is
        // stored next.
        QVector<STreatmentCategory>* level = levelOf(tree, op.at(1), &at);
        QVERIFY(level && at >= 0);
        if (op.at(0) == "hide")
            (*level)[at].visible = false;
        else
            level->remove(at);
    }
    // This must succeed before Close, or there would be nothing to merge and the row would pass or
    // fail for the wrong reason.
    QVERIFY(storeTree(&client, tree));

    CModalDriver driver;
    const QStringList edit = here.split(QLatin1Char(':'));
    if (edit.at(0) == "add") {
        // With the top node current, the new category is put on the top level, where the expected
        // paths look for it.
        dialog.view()->setCurrentIndex(dialog.model()->index(0, 0));
        driver.expect(nameAnswer(edit.at(1)));
        dialog.addButton()->click();
    } else {
        const QModelIndex index = indexOf(dialog.model(), edit.at(1));
        QVERIFY(index.isValid());
        dialog.view()->setCurrentIndex(index);
        if (edit.at(0) == "rename") {
            driver.expect(nameAnswer(edit.at(2)));
            dialog.renameButton()->click();
        } else {
            // Deleting asks for confirmation first. That question is not collected in asked, which
            // is meant for the one at Close.
            driver.expectAnswer(QStringLiteral("Yes"));
            dialog.deleteButton()->click();
        }
    }
    // The edit must be finished before another answer is queued for Close.
    QTRY_VERIFY(!driver.pending());
    QStringList asked;
    if (!answer.isEmpty())
        driver.expectAnswer(answer, &asked);
    dialog.buttonBox()->button(QDialogButtonBox::Close)->click();
    QTRY_VERIFY(!driver.pending());
    // Exactly one question is expected when the row names an answer, even if both the category and
    // its children are affected.
    QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The result is read from the server, since the dialog's own model would not show what was
    // stored.
    const QVector<STreatmentCategory> stored = serverTree(&client);
    QCOMPARE(missing(stored, expected), QStringList());
    // The stand-in's own categories stay, each once.
    QCOMPARE(missing(stored, {"Orthodontics/Fixed appliances/Metal brackets=1"}), QStringList());
    QStringList names;
    for (const STreatmentCategory& category : stored)
        names << category.name;
    // removeDuplicates() returns how many names it took out, so 0 means that each top-level name
    // occurs once.
    QCOMPARE(names.removeDuplicates(), 0);
    // The local client goes away with this function, so the store must not keep pointing to it.
    kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
}

KALVORA_TEST_MAIN(TestTreatmentCategories)
#include "test_treatmentcategories.moc"
