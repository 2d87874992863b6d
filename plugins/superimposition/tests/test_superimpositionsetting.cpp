// The "Superimposition Setting" editor against the imaging server stand-in
// (its stored definitions, the refusal for an account without the right to
// edit shared contents), and its waits against the recording server.
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "csuperimpositionlistwidgetitem.h"
#include "csuperimpositionsettingdialog.h"
#include "cuifxmessagedialog.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "uifxtypes.h"

#include "analysis/zezedor/canalysiscodes.h"
#include "analysis/zezedor/cgetlandmarksp3.h"
#include "hub/ccommonstore.h"
#include "zezedor/cdeletesuperimpositions.h"
#include "zezedor/cpostsuperimpositions.h"
#include "zezedor/cputsuperimpositions.h"
#include "ccreatebase.h"
#include "transfer/cblockingcall.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QLabel>
#include <QSignalSpy>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

struct SLogged
{
    QString method;
    QString path;
    QJsonObject body;
};

// Searches all levels below the parent. A widget that has the name but another type also counts as
// not found, and the warning tells which name was asked for.
template <class T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Gives the item of the last row, where a newly added definition stands. An empty list gives null,
// and so does a row of another item class.
CSuperimpositionListWidgetItem* rowItem(const QListWidget* list)
{
    return dynamic_cast<CSuperimpositionListWidgetItem*>(list->item(list->count() - 1));
}

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The click handler runs before this returns, and click() does nothing on a disabled button. When
// the handler opens a modal box, a CModalDriver must have been told to expect it beforehand, or
// the test would hang in that box.
void click(QWidget* dialog, const char* name)
{
    child<QPushButton>(dialog, name)->click();
}

// Close is what sends the pending changes. Save only puts an edit into the dialog's own list.
void closeDialog(QWidget* dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Close)->click();
}

} // namespace

class TestSuperimpositionSetting : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    QString m_log;
    // The admin account may change the shared definitions. The viewer account can read them but
    // its writes are refused.
    QString m_adminToken;
    QString m_viewerToken;

    // The definition writes the stand-in received since the last call.
    QVector<SLogged> takeWrites()
    {
        QVector<SLogged> writes;
        QFile file(m_log);
        if (file.open(QIODevice::ReadOnly)) {
            // The last newline leaves an empty piece, which parses to an empty object. Its path is
            // empty too, so the filter below drops it.
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                const QString method = entry.value(QStringLiteral("method")).toString();
                const QString path = entry.value(QStringLiteral("path")).toString();
                // Reads are left out, so the counts in the tests don't depend on how often a
                // dialog fetches or re-reads.
                if (method != QLatin1String("GET") && path.startsWith(QLatin1String("/api/v1/zezedor/superimpositions")))
                    writes.append({method, path, entry.value(QStringLiteral("body")).toObject()});
            }
            file.close();
            // Emptying the log is what limits the next call to newer requests. A test that wants
            // to count only its own writes calls takeWrites() once beforehand and ignores the
            // result.
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        return writes;
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        m_log = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        // The server has to be up before tokens can be requested and before its base URL is read.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_log}),
                 qPrintable(m_server.errorText()));
        m_adminToken = m_server.requestUserToken();
        m_viewerToken = m_server.requestUserToken(m_server.viewerUser(), m_server.password());
        QVERIFY(!m_adminToken.isEmpty() && !m_viewerToken.isEmpty());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_adminToken);
        // The dialogs are created without arguments and get their client from the store, so this
        // pointer decides which server they talk to.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }
    // Runs before every test function and every data row. It restores the admin token in case an
    // earlier case stopped halfway with the viewer's, and drops writes that case left in the log.
    void init()
    {
        m_client.setBearerToken(m_adminToken);
        takeWrites();
    }

    void opening()
    {
        // The dialog fetches everything in its constructor, so the capture has to exist first. For
        // the same reason the lines can be checked without waiting.
        CLogCapture log({QStringLiteral("CommonModule")});
        CSuperimpositionSettingDialog dialog;
        for (const char* line : {"Fetch Superimpostion setting label succeeded: 2", "Fetch Superimpostion setting label: FH",
                                 // the two soft-tissue profiles, then the three skeleton outlines
                                 "Fetchinteresting succeeded: 2", "Fetchinteresting succeeded: 3",
                                 "Update UI: list size: 0"})
            QVERIFY2(log.contains(QString::fromLatin1(line)), line);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Superimposition Setting"));
        QCOMPARE(dialog.width(), 984);
        auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
        // The list shows labels, in the order of the stored "order" values. The names behind these
        // two are "SN" and "FH", which the writes in commits() use.
        QCOMPARE(texts(list), (QStringList{"S-N at S", "Frankfort at Or"}));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(!child<QGroupBox>(&dialog, "grbSuperimpositionGuideDetail")->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "btnSuperimpositionSettingAdd")->isEnabled());
        // Built-in definitions can be moved, never modified or deleted.
        QVERIFY(!child<QPushButton>(&dialog, "btnSuperimpositionSettingModify")->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "btnSuperimpositionSettingDelete")->isEnabled());
        // The first row can't go up and the last can't go down. With two rows the buttons are
        // exactly reversed once row 1 is selected below.
        QVERIFY(!child<QPushButton>(&dialog, "btnSuperimpositionSettingUp")->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "btnSuperimpositionSettingDn")->isEnabled());
        // The name field shows the label of the selected definition, not its name.
        QCOMPARE(child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->text(), QStringLiteral("S-N at S"));
        QCOMPARE(child<QComboBox>(&dialog, "cmbSuperimpositionGuideName")->currentText(), QStringLiteral("S"));
        QCOMPARE(child<QComboBox>(&dialog, "cmbSuperimpositionGuideB")->currentText(), QStringLiteral("N"));
        // Choices sorted ignoring case; the shown definition's guide line checked.
        auto* origin = child<QComboBox>(&dialog, "cmbSuperimpositionGuideName");
        QStringList choices;
        for (int i = 0; i < origin->count(); ++i)
            choices << origin->itemText(i);
        // Sorting a copy and comparing tests the order without fixing the server's complete
        // landmark list here.
        QStringList sorted = choices;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(choices, sorted);
        QVERIFY(choices.contains(QStringLiteral("Soft tissue pogonion")));
        auto* guides = child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide");
        QVERIFY(guides->count() > 2);
        // Comparing the two conditions demands both things at once: "SN" is checked and every
        // other guide line is not.
        for (int i = 0; i < guides->count(); ++i)
            QCOMPARE(guides->item(i)->checkState() == Qt::Checked, guides->item(i)->text() == QLatin1String("SN"));

        list->setCurrentRow(1);
        QVERIFY(child<QPushButton>(&dialog, "btnSuperimpositionSettingUp")->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "btnSuperimpositionSettingDn")->isEnabled());

        // Nothing pending: Close rejects and sends nothing.
        closeDialog(&dialog);
        // Rejected tells the caller that nothing was stored, so it has no reason to reload. The
        // log confirms that no write went out.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.hasStoredChanges());
        QVERIFY(takeWrites().isEmpty());
    }

    // A new name may match neither the label nor the name of an existing definition, whatever the
    // case. "s-n AT S" meets the label "S-N at S", while "fh" meets the name behind "Frankfort at
    // Or". An empty message means that the name is accepted.
    void names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blanks") << "   " << "Please input the name";
        QTest::newRow("label, other case") << "s-n AT S" << "Please input another name";
        QTest::newRow("name, other case") << "fh" << "Please input another name";
        QTest::newRow("new") << "Fresh one" << "";
    }
    void names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        CSuperimpositionSettingDialog dialog;
        click(&dialog, "btnSuperimpositionSettingAdd");
        // Mode 1 is adding, 2 is modifying and 0 is no edit in progress.
        QCOMPARE(dialog.getEditMode(), 1);
        child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(typed);
        // The driver is armed only when a message is due. In the accepted row its list of messages
        // must stay empty.
        CModalDriver driver;
        if (!message.isEmpty())
            driver.expectMessage();
        click(&dialog, "pushButtonSuperimpositionSettingSave");
        QCOMPARE(driver.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused name leaves the edit open so that it can be corrected, and no row is added.
        QCOMPARE(dialog.getEditMode(), message.isEmpty() ? 0 : 1);
        auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
        QCOMPARE(list->count(), message.isEmpty() ? 3 : 2);
        if (message.isEmpty()) {
            // The new definition goes to the end and is selected. It takes order 3 after the two
            // existing ones, and it counts as user-added.
            QCOMPARE(list->currentRow(), 2);
            const auto info = static_cast<CSuperimpositionListWidgetItem*>(list->item(2))->getSuperimposition();
            QCOMPARE(info.name, typed);
            QCOMPARE(info.order, 3);
            QVERIFY(info.userAdded);
        }
        // Modifying keeps the definition's own label.
        list->setCurrentRow(0);
        // The dialog is left without Close, so even the accepted "Fresh one" never reaches the
        // server and the next cases still find two definitions.
        click(&dialog, "pushButtonSuperimpositionSettingCancel");
    }

    // Add, commit, then delete it and move a built-in one: the DELETE goes
    // first, the moved built-in keeps userAdded false.
    void commits()
    {
        {
            // First part: an added definition is only stored by Close, which then accepts the
            // dialog and reports stored changes.
            CSuperimpositionSettingDialog dialog;
            click(&dialog, "btnSuperimpositionSettingAdd");
            child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(QStringLiteral("My Def/1"));
            auto* guides = child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide");
            guides->item(0)->setCheckState(Qt::Checked);
            click(&dialog, "pushButtonSuperimpositionSettingSave");
            closeDialog(&dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.hasStoredChanges());
        }
        QVector<SLogged> writes = takeWrites();
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.at(0).method, QStringLiteral("POST"));
        QCOMPARE(writes.at(0).body.keys().size(), 9);
        QCOMPARE(writes.at(0).body.value(QStringLiteral("name")).toString(), QStringLiteral("My Def/1"));
        QCOMPARE(writes.at(0).body.value(QStringLiteral("order")).toInt(), 3);
        QVERIFY(writes.at(0).body.value(QStringLiteral("userAdded")).toBool());

        {
            // A second dialog reads the list anew, so the third row proves that the server kept
            // the definition.
            CSuperimpositionSettingDialog dialog;
            auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
            QCOMPARE(texts(list), (QStringList{"S-N at S", "Frankfort at Or", "My Def/1"}));
            list->setCurrentRow(2);
            // Modify is enabled here because this definition is user-added, unlike for the two
            // built-in ones.
            QVERIFY(child<QPushButton>(&dialog, "btnSuperimpositionSettingModify")->isEnabled());
            CModalDriver driver;
            driver.expectMessage();
            click(&dialog, "btnSuperimpositionSettingDelete");
            QCOMPARE(driver.messageTexts(), QStringList{"Delete the item?"});
            // The row disappears from the list at once, but the DELETE waits for Close.
            QCOMPARE(list->count(), 2);
            // Row 1 is "Frankfort at Or" once the third row is gone, and Up puts it above "S-N at
            // S".
            list->setCurrentRow(1);
            click(&dialog, "btnSuperimpositionSettingUp");
            QCOMPARE(texts(list), (QStringList{"Frankfort at Or", "S-N at S"}));
            closeDialog(&dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        writes = takeWrites();
        // One DELETE and two PUTs, since a move changes the order of both rows involved. The
        // DELETE path carries the escaped name.
        QCOMPARE(writes.size(), 3);
        QCOMPARE(writes.at(0).method, QStringLiteral("DELETE"));
        QCOMPARE(writes.at(0).path, QStringLiteral("/api/v1/zezedor/superimpositions/name/My%20Def%2F1"));
        QCOMPARE(writes.at(1).method, QStringLiteral("PUT"));
        // The two trade their stored orders.
        QCOMPARE(writes.at(1).body.value(QStringLiteral("name")).toString(), QStringLiteral("FH"));
        // FH goes from 2 to 1 and SN from 1 to 2. The PUTs follow the new order of the list.
        QCOMPARE(writes.at(1).body.value(QStringLiteral("order")).toInt(), 1);
        QVERIFY(!writes.at(1).body.value(QStringLiteral("userAdded")).toBool());
        QCOMPARE(writes.at(2).body.value(QStringLiteral("name")).toString(), QStringLiteral("SN"));
        QCOMPARE(writes.at(2).body.value(QStringLiteral("order")).toInt(), 2);

        {
            // The server keeps the new order; put it back for the other cases.
            CSuperimpositionSettingDialog dialog;
            auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
            QCOMPARE(texts(list), (QStringList{"Frankfort at Or", "S-N at S"}));
            // Row 1 is now "S-N at S", so the same move swaps the two back and again costs two
            // PUTs.
            list->setCurrentRow(1);
            click(&dialog, "btnSuperimpositionSettingUp");
            closeDialog(&dialog);
        }
        QCOMPARE(takeWrites().size(), 2);
    }

    // A definition added and deleted again never reaches the server.
    void addedThenDeleted()
    {
        // The new definition exists only in this dialog, so deleting it has to cancel the pending
        // create. Otherwise Close would send a POST, or a DELETE for a name the server doesn't
        // know.
        CSuperimpositionSettingDialog dialog;
        click(&dialog, "btnSuperimpositionSettingAdd");
        child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(QStringLiteral("Passing"));
        click(&dialog, "pushButtonSuperimpositionSettingSave");
        CModalDriver driver;
        driver.expectMessage();
        click(&dialog, "btnSuperimpositionSettingDelete");
        QCOMPARE(driver.messages().size(), 1);
        closeDialog(&dialog);
        // With the two edits cancelling out, the dialog ends as if it had never been touched.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(takeWrites().isEmpty());
    }

    // Reset drops what is pending; a definition added and then modified is
    // sent once, with POST.
    void resetAndModifyAdded()
    {
        {
            // The move is made only to have something pending. Reset asks first, then shows the
            // stored order again with the first row selected.
            CSuperimpositionSettingDialog dialog;
            auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
            list->setCurrentRow(1);
            click(&dialog, "btnSuperimpositionSettingUp");
            CModalDriver driver;
            driver.expectMessage();
            click(&dialog, "btnSuperimpositionSettingReset");
            QCOMPARE(driver.messageTexts(), QStringList{"Clicking the reset button will initialize all."});
            QCOMPARE(texts(list), (QStringList{"S-N at S", "Frankfort at Or"}));
            QCOMPARE(list->currentRow(), 0);

            click(&dialog, "btnSuperimpositionSettingAdd");
            child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(QStringLiteral("Mine"));
            click(&dialog, "pushButtonSuperimpositionSettingSave");
            // No row has to be selected here, because Save leaves the new one current.
            click(&dialog, "btnSuperimpositionSettingModify");
            QCOMPARE(dialog.getEditMode(), 2);
            child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(QStringLiteral("Mine renamed"));
            click(&dialog, "pushButtonSuperimpositionSettingSave");
            QCOMPARE(texts(list).last(), QStringLiteral("Mine renamed"));
            closeDialog(&dialog);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QVector<SLogged> writes = takeWrites();
        // The name was fixed as "Mine" when the definition was added, and the later edit changes
        // only its label. Two requests, or a PUT for a name not yet stored, would be wrong.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.at(0).method, QStringLiteral("POST"));
        QCOMPARE(writes.at(0).body.value(QStringLiteral("name")).toString(), QStringLiteral("Mine"));
        QCOMPARE(writes.at(0).body.value(QStringLiteral("label")).toString(), QStringLiteral("Mine renamed"));
        {
            // Removes the definition again for the cases that follow. The path must end in "Mine",
            // since the server looks definitions up by name and not by the label shown.
            CSuperimpositionSettingDialog dialog;
            auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
            QCOMPARE(texts(list).last(), QStringLiteral("Mine renamed"));
            list->setCurrentRow(list->count() - 1);
            CModalDriver driver;
            driver.expectMessage();
            click(&dialog, "btnSuperimpositionSettingDelete");
            closeDialog(&dialog);
        }
        writes = takeWrites();
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.at(0).path, QStringLiteral("/api/v1/zezedor/superimpositions/name/Mine"));
    }

    // Modify and Save with nothing edited, or a row moved up and back down,
    // leave the definitions as the server holds them: closing sends nothing.
    void unchangedEditsSendNothing()
    {
        {
            // Stores a definition of its own first, because the built-in ones can't be modified.
            CSuperimpositionSettingDialog dialog;
            click(&dialog, "btnSuperimpositionSettingAdd");
            child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(QStringLiteral("Kept"));
            child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide")->item(0)->setCheckState(Qt::Checked);
            click(&dialog, "pushButtonSuperimpositionSettingSave");
            closeDialog(&dialog);
        }
        QCOMPARE(takeWrites().size(), 1);
        {
            CSuperimpositionSettingDialog dialog;
            auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
            QCOMPARE(texts(list).last(), QStringLiteral("Kept"));
            list->setCurrentRow(list->count() - 1);
            // Saving without an edit must compare equal to the stored definition and not mark it
            // as changed.
            click(&dialog, "btnSuperimpositionSettingModify");
            click(&dialog, "pushButtonSuperimpositionSettingSave");
            list->setCurrentRow(1);
            // The selection follows the moved row, so Down acts on the same row and restores its
            // order. If it stayed on row 1, Down would move a different definition and Close would
            // send writes.
            click(&dialog, "btnSuperimpositionSettingUp");
            click(&dialog, "btnSuperimpositionSettingDn");
            closeDialog(&dialog);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        const QVector<SLogged> writes = takeWrites();
        // value(0) gives an empty entry for an empty list, where at(0) would assert. The failure
        // text may be put together even when the check passes.
        QVERIFY2(writes.isEmpty(), qPrintable(writes.value(0).method + QLatin1Char(' ') + writes.value(0).path));
        {
            CSuperimpositionSettingDialog dialog;
            auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
            list->setCurrentRow(list->count() - 1);
            CModalDriver driver;
            driver.expectMessage();
            click(&dialog, "btnSuperimpositionSettingDelete");
            closeDialog(&dialog);
        }
        // Only the DELETE is counted here, as the log was emptied just before.
        QCOMPARE(takeWrites().size(), 1);
    }

    // Another workstation changes a definition this editor has open: the
    // editor's save brings only the fields it changed onto the server's
    // definition. A field only one changed keeps that change; where both
    // changed the name the user is asked, naming it: kept, the other's stays
    // on the server and shows here; replaced, the server holds this one's,
    // and the other workstation's other changes stay either way.
    void storedElsewhereMergedByField_data()
    {
        // In every row the other workstation renames "Shared" to "Theirs" and this editor changes
        // the guidelines, so one write is always due. The rows differ in what this editor does
        // with the name. When both typed "Theirs" there is no conflict, and no question may come.
        QTest::addColumn<QString>("mineLabel"); // empty: this editor leaves the name
        QTest::addColumn<QString>("answer");    // empty when no question may come
        QTest::addColumn<QString>("storedLabel");
        QTest::addColumn<bool>("mineGuides"); // the stored guidelines are this editor's
        QTest::addColumn<int>("writes");
        QTest::newRow("the other the name, this the guidelines") << "" << "" << "Theirs" << true << 1;
        QTest::newRow("both the name, the other's kept")
            << "Mine" << "Keep the Other Setting" << "Theirs" << true << 1;
        QTest::newRow("both the name, mine kept") << "Mine" << "Replace with Mine" << "Mine" << true << 1;
        QTest::newRow("both the same name") << "Theirs" << "" << "Theirs" << true << 1;
    }
    void storedElsewhereMergedByField()
    {
        QFETCH(QString, mineLabel);
        QFETCH(QString, answer);
        QFETCH(QString, storedLabel);
        QFETCH(bool, mineGuides);
        QFETCH(int, writes);
        {
            // Creates the definition that both sides are going to change. Its label and name are
            // both "Shared" at first.
            CSuperimpositionSettingDialog dialog;
            click(&dialog, "btnSuperimpositionSettingAdd");
            child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(QStringLiteral("Shared"));
            child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide")->item(0)->setCheckState(Qt::Checked);
            click(&dialog, "pushButtonSuperimpositionSettingSave");
            closeDialog(&dialog);
        }
        QCOMPARE(takeWrites().size(), 1);
        // Asks the server directly, so the checks don't depend on what the dialog believes is
        // stored.
        const auto stored = [this] {
            return m_server.getJson(m_adminToken, QStringLiteral("/api/v1/zezedor/superimpositions/name/Shared"))
                .value(QStringLiteral("superimposition")).toObject();
        };
        // The guard also runs when a check returns early, so a failing row doesn't leave "Shared"
        // behind for the next one. It is declared before the dialog and hence runs after the
        // dialog is gone.
        const auto remove = qScopeGuard([this] {
            auto* gone = new kpquellarclient::zezedor::CDeleteSuperimpositions(&m_client);
            gone->name = QStringLiteral("Shared");
            QSignalSpy deleted(gone, &kpquellarclient::CApiBase::signalFinished);
            // Waiting makes sense only when the request was started. Otherwise no signal would
            // come and the full five seconds would pass.
            if (gone->send() == 0)
                deleted.wait(5000);
            delete gone;
        });
        // Opened before the rename below, so its idea of the stored label is "Shared". Against
        // that value a change by either side can be recognised.
        CSuperimpositionSettingDialog dialog;
        auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
        const QJsonArray guidesBefore = stored().value(QStringLiteral("guidelines")).toArray();
        // The other workstation renames it, after this editor read it.
        {
            // Sends the complete definition as just read, with only the label replaced, so the
            // guidelines stay as they were.
            auto info = kpquellarclient::zezedor::SSuperimpositionInfo::fromJson(stored());
            info.label = QStringLiteral("Theirs");
            auto* request = new kpquellarclient::zezedor::CPutSuperimpositions(&m_client);
            request->setSuperimposition(info);
            QSignalSpy finished(request, &kpquellarclient::CApiBase::signalFinished);
            // The terms must stay in this order: started, then finished, then successful. The
            // signal's first argument can be read only after it has arrived.
            QVERIFY(request->send() == 0 && finished.wait(5000) && finished.first().first().toBool());
            delete request;
        }
        // Drops the other workstation's PUT from the log, so that the count at the end covers this
        // editor alone.
        takeWrites();
        list->setCurrentRow(list->count() - 1);
        click(&dialog, "btnSuperimpositionSettingModify");
        if (!mineLabel.isEmpty())
            child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(mineLabel);
        auto* guides = child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide");
        // Toggling works whatever the state was, so this editor always has a changed field that
        // the other side left alone.
        guides->item(1)->setCheckState(guides->item(1)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        click(&dialog, "pushButtonSuperimpositionSettingSave");
        QStringList asked;
        CModalDriver driver;
        // The expected question is answered with the named button. In the other rows the driver
        // still listens, so an unwanted box is recorded and reported.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        else
            driver.expectMessage();
        closeDialog(&dialog);
        if (answer.isEmpty()) {
            QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        } else {
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(asked.size(), 1);
            // Both sides changed the name, so the question has to mention it. Only this editor
            // changed the guidelines, so they are merged without asking and must not appear.
            QVERIFY2(asked.first().contains(QLatin1String("another workstation"))
                         && asked.first().contains(QLatin1String("name"))
                         && !asked.first().contains(QLatin1String("guidelines")),
                     qPrintable(asked.first()));
        }
        const QJsonObject now = stored();
        QCOMPARE(now.value(QStringLiteral("label")).toString(), storedLabel);
        // The stored guidelines have to differ from those before the edit. That shows that keeping
        // the other's name does not discard this editor's other change.
        QCOMPARE(now.value(QStringLiteral("guidelines")).toArray() != guidesBefore, mineGuides);
        // The dialog's own row must take over the merged label too, or its next save would start
        // from an outdated definition.
        QCOMPARE(rowItem(list)->getSuperimposition().label, storedLabel);
        QCOMPARE(takeWrites().size(), writes);
    }

    // The save's re-read of a stored definition cannot be read: nothing is
    // sent, the user is told, and the edit stays to be saved.
    void unreadableReReadSendsNothing_data()
    {
        // Only the first row is an HTTP failure. The others arrive with status 200 but hold no
        // usable definition, the last one having text where an object belongs.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << 500 << QByteArray(R"({"errorCode":-1})");
        QTest::newRow("empty object") << 200 << QByteArray("{}");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("wrong type") << 200 << QByteArray(R"({"errorCode":0,"superimposition":"S-N"})");
    }
    void unreadableReReadSendsNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        CSuperimpositionSettingDialog dialog;
        // Shown explicitly, since the check that the dialog stays open uses isVisible().
        dialog.show();
        child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting")->setCurrentRow(1);
        click(&dialog, "btnSuperimpositionSettingUp");
        // The re-read and anything after it reach a server that answers so.
        ktest::CRecordingHttpServer other;
        QVERIFY(other.start());
        other.enqueueBytes(status, body, "application/json");
        m_client.setBaseUrl(other.baseUrl());
        // Restores the base URL even when a check fails. The guard is declared after the other
        // server and therefore runs before that server is destroyed.
        const auto back = qScopeGuard([this] { m_client.setBaseUrl(m_server.baseUrl()); });
        CModalDriver driver;
        driver.expectMessage();
        closeDialog(&dialog);
        QTRY_COMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().first().title, QStringLiteral("Warning"));
        QVERIFY2(driver.messageTexts().first().startsWith(QStringLiteral("Failed to save the superimposition setting")),
                 qPrintable(driver.messageTexts().first()));
        QVERIFY(dialog.isVisible());
        // Exactly one request, the GET. Writing on without knowing the stored state could
        // overwrite another workstation's changes.
        QCOMPARE(other.requestCount(), 1);
        QCOMPARE(other.requests().at(0).method, QByteArray("GET"));
        dialog.reject();
        QCOMPARE(takeWrites().size(), 0);
    }

    // The stand-in's own rules: duplicates, unknown names and malformed
    // bodies are refused and change nothing; landmarks are listed by type.
    void serverRules()
    {
        // Takes over the request and deletes it, so callers must not use the pointer afterwards.
        // The result is true only when the request was started, finished in time and reported
        // success.
        auto send = [](kpquellarclient::CApiBase* request) {
            QSignalSpy finished(request, &kpquellarclient::CApiBase::signalFinished);
            bool ok = request->send() == 0 && finished.wait(5000) && finished.first().first().toBool();
            delete request;
            return ok;
        };
        kpquellarclient::zezedor::SSuperimpositionInfo info;
        info.name = QStringLiteral("SN");
        // The label is new but the name "SN" exists already, so it is the name that has to be
        // unique. PUT and DELETE are the reverse and need a name that exists.
        info.label = QStringLiteral("Copy");
        auto* duplicate = new kpquellarclient::zezedor::CPostSuperimpositions(&m_client);
        duplicate->setSuperimposition(info);
        QVERIFY(!send(duplicate));
        info.name = QStringLiteral("Nowhere");
        auto* unknown = new kpquellarclient::zezedor::CPutSuperimpositions(&m_client);
        unknown->setSuperimposition(info);
        QVERIFY(!send(unknown));
        auto* gone = new kpquellarclient::zezedor::CDeleteSuperimpositions(&m_client);
        gone->name = QStringLiteral("Nowhere");
        QVERIFY(!send(gone));

        // The request classes always send complete definitions, so the malformed bodies have to be
        // posted by hand.
        QNetworkAccessManager manager;
        QNetworkRequest raw(QUrl(m_server.baseUrl() + QStringLiteral("/api/v1/zezedor/superimpositions")));
        raw.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The admin's token is sent along so that the body is the only reason left for a refusal.
        raw.setRawHeader("Authorization", "Bearer " + m_adminToken.toUtf8());
        // The first body lacks eight of the nine fields. The second has all of them but gives the
        // order as the text "1" instead of a number, and the third can't be parsed.
        for (const QByteArray& body : {QByteArray(R"({"name":"Half"})"),
                                       QByteArray(R"({"name":"Odd","label":"","order":"1","origin":"","pointA":"",
                                                    "pointB":"","userAdded":true,"guidelines":[],"interestingLandmarks":[]})"),
                                       QByteArray("not json")}) {
            QNetworkReply* reply = manager.post(raw, body);
            QSignalSpy done(reply, &QNetworkReply::finished);
            QVERIFY(done.wait(5000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
            delete reply;
        }

        auto* soft = new kpquellarclient::zezedor::CGetLandmarksP3(&m_client);
        // "SL" has index 1, which every landmark in the answer must carry as its type. "S" belongs
        // to another type and must be missing.
        soft->landmarkType = kpquellarclient::zezedor::landmarkTypeIndexOf(QStringLiteral("SL"));
        soft->modalityIndex = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(QStringLiteral("Cephalo_Lateral"));
        QSignalSpy listed(soft, &kpquellarclient::CApiBase::signalFinished);
        QCOMPARE(soft->send(), 0);
        QVERIFY(listed.wait(5000));
        QVERIFY(listed.first().first().toBool());
        QStringList names;
        for (const auto& landmark : soft->landmarks) {
            names << landmark.name;
            QCOMPARE(landmark.type, 1);
        }
        QVERIFY2(names.contains(QStringLiteral("Soft tissue pogonion")) && !names.contains(QStringLiteral("S")),
                 qPrintable(names.join(QLatin1Char(','))));
        delete soft;

        // A new dialog reads the list again and finds the two definitions unchanged after all the
        // refusals.
        CSuperimpositionSettingDialog after;
        QCOMPARE(texts(child<QListWidget>(&after, "listWidgetSuperimpositionSetting")),
                 (QStringList{"S-N at S", "Frankfort at Or"}));
        // The log also holds refused writes. At least the POST, the PUT and the DELETE from above
        // have to be there, which empties it for the next case as well.
        QVERIFY(takeWrites().size() >= 3);
    }

    // A refused write is shown, the dialog stays open with the change pending,
    // and Close tries it again.
    void refusedWrite()
    {
        // Set before the dialog is made. Its fetches succeed with this account, and only the write
        // on Close is refused.
        m_client.setBearerToken(m_viewerToken);
        CSuperimpositionSettingDialog dialog;
        dialog.show();
        auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
        list->setCurrentRow(1);
        click(&dialog, "btnSuperimpositionSettingUp");
        for (int attempt = 1; attempt <= 2; ++attempt) {
            // A new driver for each attempt starts with no messages, so both rounds can expect
            // exactly one.
            CModalDriver driver;
            driver.expectMessage();
            closeDialog(&dialog);
            QTRY_COMPARE(driver.messages().size(), 1);
            QCOMPARE(driver.messages().first().title, QStringLiteral("Warning"));
            // The warning names the definition by its label, the text the user sees in the list.
            QVERIFY2(driver.messageTexts().first().contains(QStringLiteral("Frankfort at Or")),
                     qPrintable(driver.messageTexts().first()));
            QVERIFY(dialog.isVisible());
            // Nothing was accepted by the server, so the dialog must not claim that something was
            // stored.
            QVERIFY(!dialog.hasStoredChanges());
            const QVector<SLogged> writes = takeWrites();
            // The move needs two PUTs, but the first refusal ends the save, so each attempt sends
            // one. The second round proves that the change is still pending.
            QCOMPARE(writes.size(), 1);
            QCOMPARE(writes.at(0).method, QStringLiteral("PUT"));
        }
        dialog.reject();
        // The admin's token has to be back before the next dialog reads the list, which shows that
        // the stored order never changed.
        m_client.setBearerToken(m_adminToken);
        CSuperimpositionSettingDialog after;
        QCOMPARE(texts(child<QListWidget>(&after, "listWidgetSuperimpositionSetting")),
                 (QStringList{"S-N at S", "Frankfort at Or"}));
    }

    // A new definition whose create's answer and check were lost is shown
    // under the list as may have been stored, also by a dialog opened after
    // it; its "Check again" asks the server, sending nothing, and says what
    // it found: stored, listed once, no longer in doubt.
    void unsettledCreateShownAndCheckedAgain()
    {
        using kpquellarclient::CCreateBase;
        const QString data = ktest::environment().root() + QStringLiteral("/server");
        m_server.stop();
        QVERIFY2(m_server.start(data, {QStringLiteral("--request-log"), m_log, QStringLiteral("--drop-reply"),
                                       QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/superimpositions"),
                                       QStringLiteral("1"), QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                       QStringLiteral("/api/v1/zezedor/superimpositions/name/"), QStringLiteral("2")}),
                 qPrintable(m_server.errorText()));
        // The base URL and the token are fetched again after each start instead of reusing the old
        // ones.
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        kpquellarclient::zezedor::SSuperimpositionInfo info;
        info.name = QStringLiteral("LostAtBa");
        info.label = QStringLiteral("Lost at Ba");
        info.origin = QStringLiteral("Ba");
        info.pointA = QStringLiteral("S");
        info.pointB = QStringLiteral("N");
        info.userAdded = true;
        auto* create = new kpquellarclient::zezedor::CPostSuperimpositions(&m_client);
        create->setSuperimposition(info);
        int outcome = CCreateBase::eNotSent;
        // The outcome is copied while the signal is being handled, so the request isn't touched
        // again once execute() has returned.
        connect(create, &kpquellarclient::CApiBase::signalFinished, this, [create, &outcome](bool) { outcome = create->outcome(); });
        QVERIFY(kalvora::CBlockingCall::execute(create, QStringLiteral("CPostSuperimpositions"), 20000, [](bool, int, int) {}) != 0);
        // Unchecked means neither stored nor failed: the POST may have reached the server, but
        // nothing could confirm it.
        QCOMPARE(outcome, int(CCreateBase::eUnchecked));
        // The second restart drops no replies, so "Check again" can get its answer.
        m_server.stop();
        QVERIFY2(m_server.start(data, {QStringLiteral("--request-log"), m_log}), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        // Both member tokens are replaced, because init() hands the admin's to every later case
        // and refusedWrite() uses the viewer's.
        m_adminToken = m_server.requestUserToken();
        m_viewerToken = m_server.requestUserToken(m_server.viewerUser(), m_server.password());
        m_client.setBearerToken(m_adminToken);
        // Removes the lost POST from the log. The check for no writes further down then concerns
        // the dialog alone.
        takeWrites();

        // This dialog had no part in the create, so the doubt must be remembered outside the
        // dialogs for the strip to appear.
        CSuperimpositionSettingDialog dialog;
        dialog.show();
        auto* strip = child<QWidget>(&dialog, "wdgUnsettledSuperimpositions");
        QVERIFY(strip && strip->isVisible());
        auto* words = child<QLabel>(&dialog, "lblUnsettledSuperimposition");
        QVERIFY(words);
        // The user is shown the label "Lost at Ba", not the name "LostAtBa" that identifies it on
        // the server.
        QCOMPARE(words->text(), QStringLiteral("The superimposition setting \"Lost at Ba\" may have been stored \u2014 being checked."));
        auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
        CModalDriver driver;
        driver.expectMessage();
        click(&dialog, "btnCheckUnsettledSuperimposition");
        QTRY_COMPARE(driver.messages().size(), 1);
        QVERIFY2(driver.messageTexts().first().startsWith(QStringLiteral("The superimposition setting \"Lost at Ba\" is stored.")),
                 qPrintable(driver.messageTexts().first()));
        // Once the answer is known the doubt is settled and the strip has to go.
        QTRY_VERIFY(!strip->isVisible());
        // A count of one catches both a definition missing from the list and one added a second
        // time by the check.
        QCOMPARE(texts(list).count(QStringLiteral("Lost at Ba")), 1);
        QVERIFY(takeWrites().isEmpty());
        dialog.reject();
        // Back as it was for the cases after this one.
        auto* remove = new kpquellarclient::zezedor::CDeleteSuperimpositions(&m_client);
        // Deleted through a request and not through the dialog, so no confirmation is involved. A
        // result of 0 from execute() means success.
        remove->name = info.name;
        QCOMPARE(kalvora::CBlockingCall::execute(remove, QStringLiteral("CDeleteSuperimpositions"), 20000, [](bool, int, int) {}), 0);
        takeWrites();
    }

    // The waits: a silent server ends the dialog's own wait with the class's
    // line; with the request's own time-out shorter, only the API error is logged.
    void waits_data()
    {
        // One of the two limits is a hundred times shorter in each row, so it is certain which of
        // them ends the wait.
        QTest::addColumn<QByteArray>("dialogWait");
        QTest::addColumn<QByteArray>("requestWait");
        QTest::addColumn<bool>("notResponding");
        QTest::newRow("dialog wait first") << QByteArray("200") << QByteArray("20000") << true;
        QTest::newRow("request time-out first") << QByteArray("20000") << QByteArray("200") << false;
    }
    void waits()
    {
        QFETCH(QByteArray, dialogWait);
        QFETCH(QByteArray, requestWait);
        QFETCH(bool, notResponding);
        // The limits are set before the client and the dialog are created, so both start out with
        // them.
        qputenv("KALVORA_WAIT_SUPERIMPOSITIONSETTING", dialogWait);
        qputenv("KALVORA_WAIT_REQUEST", requestWait);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // The dialog makes five fetches: landmarks, guidelines, definitions, and the landmarks by
        // type twice, for the profiles and for the outlines. Each one needs its own silent answer.
        for (int i = 0; i < 5; ++i)
            server.enqueueSilence();
        CLogCapture log({QStringLiteral("CommonModule")});
        {
            // The constructor goes through all the waits. When it returns, every fetch has failed
            // and the list is empty.
            CSuperimpositionSettingDialog dialog;
            QCOMPARE(child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting")->count(), 0);
        }
        // The environment and the store are restored before the checks below, because a failing
        // check returns at once. The store would then keep a pointer to the local client and spoil
        // the cases that follow.
        qunsetenv("KALVORA_WAIT_SUPERIMPOSITIONSETTING");
        qunsetenv("KALVORA_WAIT_REQUEST");
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        const QString lines = log.lines().join(QLatin1Char('\n'));
        // Each line is compared with the flag, so it must be there in the first row and absent in
        // the second.
        for (const char* name : {"CGetLandmarksP2", "CGetGuidelinesP2", "CGetLandmarksP3", "CGetSuperimpositionsP2"})
            QVERIFY2(log.contains(QString::fromLatin1(name) + QStringLiteral(" : Not responding")) == notResponding,
                     qPrintable(lines));
        // Network error 5 is Qt's code for a cancelled operation, which the request's own time-out
        // leads to. It is expected in exactly the row where the line above is not.
        QVERIFY2(log.contains(QStringLiteral("API Error: QNetworkReply::NetworkError (5), Error Code (0)")) != notResponding,
                 qPrintable(lines));
        QVERIFY(!lines.contains(QStringLiteral("on timeout")));
        // All five requests were made, so one fetch that gets no answer doesn't keep the dialog
        // from trying the next.
        QCOMPARE(server.requestCount(), 5);
    }

    // A reply with an errorCode is a failure: nothing is taken, nothing logged as succeeded.
    void errorReplies()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // The status is 200 and the lists hold usable entries, so code that looked only at the
        // transfer would fill the widgets. One body serves all five fetches, as it has the lists
        // of each kind.
        const QByteArray failed = R"({"errorCode":7,"landmarks":[{"name":"S"}],"guidelines":[{"name":"SN"}],
                                     "superimpositions":[{"name":"SN","label":"S-N"}]})";
        for (int i = 0; i < 5; ++i)
            server.enqueueBytes(200, failed, "application/json");
        CLogCapture log({QStringLiteral("CommonModule")});
        {
            CSuperimpositionSettingDialog dialog;
            // None of the entries sent along with the error code may show up in the choices, the
            // guide lines or the list.
            QCOMPARE(child<QComboBox>(&dialog, "cmbSuperimpositionGuideName")->count(), 0);
            QCOMPARE(child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide")->count(), 0);
            QCOMPARE(child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting")->count(), 0);
        }
        // The store gets the lasting client back before the log is checked, as the local one ends
        // with this function.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        const QString lines = log.lines().join(QLatin1Char('\n'));
        QVERIFY2(!lines.contains(QStringLiteral("succeeded")), qPrintable(lines));
        // Network error 0 means that the transfer itself was fine, and the 7 is the code from the
        // body. The line tells the two kinds of failure apart.
        QVERIFY(log.contains(QStringLiteral("API Error: QNetworkReply::NetworkError (0), Error Code (7)")));
        // The display is still updated after the failures, with an empty list.
        QVERIFY(log.contains(QStringLiteral("Update UI: list size: 0")));
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionSetting)
#include "test_superimpositionsetting.moc"
