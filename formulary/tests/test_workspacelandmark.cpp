// The landmark workspace offscreen on the imaging server stand-in: the kind
// filter and the kind list with the point formulas, a constructed landmark
// and a soft-tissue outline added and read back from the server, the
// refusals, delete, a refused save that puts the landmark back, a save
// over another workstation's, and an add whose answer was lost shown under
// the list until it is settled.
#include "canalysisdata.h"
#include "ccreatebase.h"
#include "ceditorworkspacelandmark.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "modaldriver.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

// Key of the analysis type the tests work in: it goes to setAnalysisType() and into the registry
// look-ups, so the editor's list and the registry are asked about the same set of landmarks.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Labels from column 0 in the order shown. They are labels, not names: a test that needs the
// stored landmark turns a label into a name with getLandmarkNameByLabel() first.
QStringList rows(const QTableWidget* table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, 0)->text();
    return out;
}

// The row is found by its exact label and made current, which is what modifyItem(), copyAddItem()
// and deleteItem() then act on. On a missing label the check returns before first() is reached on
// an empty list.
void selectLabel(QTableWidget* table, const QString& label)
{
    const auto found = table->findItems(label, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(label));
    table->setCurrentItem(found.first());
}

// The outline's members as listed, top to bottom. The order matters to the callers, which compare
// whole lists after moves and deletes.
QStringList members(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// One server and one client serve the test slots, and what a test stores stays there for the tests
// that run after it. Hence each test makes landmarks under names of its own, and row counts are
// compared with the registry rather than with a fixed number. Each test loads its own
// CAnalysisData, so changes held only in memory do not carry over.
class TestFormularyWorkspaceLandmark : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Registries keep a pointer to this client, so a new bearer token takes effect for the ones
    // already loaded. A test that switches to another user has to put the first user's token back.
    kprestclient::CHttpClient m_client;

private slots:
    // The server must be running before its address is read and a token is requested from it.
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    void editing()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        // The formulas can arrive after the load has returned, so the test waits for them, up to
        // 30 seconds. The kind list checked below is filled with them, and the workspace is built
        // only afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(!registry.getFormulas().isEmpty(), 30000);
        CModalDriver driver;
        CEditorWorkspaceLandmark workspace(0, &registry);
        const CEditorWorkspaceLandmark::SForm& ui = workspace.form();
        QCOMPARE(ui.cmbEditorLandmarkType->itemText(0), QStringLiteral("All"));
        QCOMPARE(ui.cmbEditorLandmarkType->itemText(1), QStringLiteral("Constructed"));
        QCOMPARE(ui.cmbEditorLandmarkType->currentText(), QStringLiteral("HardTissue"));
        workspace.setAnalysisType(kCeph);
        // With the initial HardTissue filter each listed row has to be of that type. The row gives
        // only a label, so it goes label to name to landmark. An empty list would pass here; the
        // row count under "All" is checked next.
        for (const QString& label : rows(ui.tbwEditorLandmarkList))
            QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, registry.getLandmarkNameByLabel(label))->getType(),
                     CLandmark::eHardTissue);
        ui.cmbEditorLandmarkType->setCurrentIndex(0);
        QCOMPARE(ui.tbwEditorLandmarkList->rowCount(), registry.getLandmarksByModality(kCeph).size());
        // The content list starts with the plain kinds, the outline at index 3, and the point
        // formulas come behind them. That is why index 3 is used directly further down while a
        // formula is looked up by its text.
        QCOMPARE(ui.cmbEditorLandmarkTypeContent->itemText(3), QStringLiteral("SoftTissueOutline"));
        QVERIFY(ui.cmbEditorLandmarkTypeContent->findText(QStringLiteral("MidPtAB")) > 3);

        // Program landmarks are not modified.
        driver.expectMessage();
        QVERIFY(!workspace.modifyItem());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The provided item cannot be modified."));

        // A constructed landmark: a two-input formula leaves A and B.
        workspace.addItem();
        ui.edtEditorLandmarkName->setText(QStringLiteral("Mid point"));
        ui.cmbEditorLandmarkTypeContent->setCurrentIndex(ui.cmbEditorLandmarkTypeContent->findText(QStringLiteral("MidPtAB")));
        // Page 2 of the stack holds the formula parameters; the outline further down uses page 0.
        QCOMPARE(ui.stwEditorLandmarkType->currentIndex(), 2);
        QVERIFY(ui.parameters.at(0)->isEnabled() && ui.parameters.at(1)->isEnabled());
        // There are eight parameter boxes. MidPtAB takes two inputs, so boxes 0 and 1 are open and
        // 2 to 7 stay closed.
        for (int i = 2; i < 8; ++i)
            QVERIFY(!ui.parameters.at(i)->isEnabled());
        // The boxes show labels, so the inputs are chosen by label here, while the stored
        // parameters compared below hold the names S and N.
        const QString s = registry.getLandmarkLabelByName(QStringLiteral("S"));
        const QString n = registry.getLandmarkLabelByName(QStringLiteral("N"));
        ui.parameters.at(0)->setCurrentText(s);
        // Only A is chosen at this point. The refused save leaves the editor in the same add, so
        // choosing B and saving again is enough, with no second addItem().
        driver.expectMessage();
        ui.btnEditorLandmarkSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Please select all necessary items to add or modify landmarks."));
        ui.parameters.at(1)->setCurrentText(n);
        ui.btnEditorLandmarkSave->click();
        QVERIFY(!workspace.isEditing());
        {
            // A second registry loaded from the server shows what was really stored; the one
            // behind the workspace could hold the change in memory only.
            CAnalysisData fresh(&m_client);
            QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
            // The text typed for a new landmark becomes its name as well as its label, so it can
            // be looked up by that text.
            const CLandmark* mid = fresh.getLandmarkByModalityAndName(kCeph, QStringLiteral("Mid point"));
            QVERIFY(mid);
            QCOMPARE(mid->getType(), CLandmark::eConstructed);
            QCOMPARE(mid->getFormulaName(), QStringLiteral("MidPtAB"));
            QCOMPARE(mid->getParams(), (QVector<SFormulaParam> {{QStringLiteral("landmark"), QStringLiteral("S")},
                                                                {QStringLiteral("landmark"), QStringLiteral("N")}}));
            QVERIFY(mid->isUserAdded());
        }

        // A soft-tissue outline needs members; moves and deletes keep them in order.
        workspace.addItem();
        ui.edtEditorLandmarkName->setText(QStringLiteral("My outline"));
        ui.cmbEditorLandmarkTypeContent->setCurrentIndex(3);
        QCOMPARE(ui.stwEditorLandmarkType->currentIndex(), 0);
        // No member has been added yet, so this save must be refused; the name and the kind stay
        // as entered for the save that follows.
        driver.expectMessage();
        ui.btnEditorLandmarkSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("There are no landmarks that constitute the soft tissue outline."));
        QVERIFY(ui.cmbLandmarkList->count() >= 3);
        const QString first = ui.cmbLandmarkList->itemText(0);
        const QString second = ui.cmbLandmarkList->itemText(1);
        const QString third = ui.cmbLandmarkList->itemText(2);
        // Index 0 is taken three times on purpose: an added landmark leaves the box and the next
        // one moves up. If it stayed, the list would hold the first landmark three times instead
        // of first, second, third.
        for (int i = 0; i < 3; ++i) {
            ui.cmbLandmarkList->setCurrentIndex(0);
            ui.btnLandmarkSoftTissueAdd->click();
        }
        QCOMPARE(members(ui.lstLandmarkSoftTissue), QStringList({first, second, third}));
        QVERIFY(ui.btnLandmarkSoftTissueDelete->isEnabled());
        // Traced: first, second, third with row 0 moved down gives second, first, third. Deleting
        // row 0 then leaves first, third, with the selection on row 0 again and the removed
        // landmark back in the box to be chosen.
        ui.lstLandmarkSoftTissue->setCurrentRow(0);
        ui.btnLandmarkSoftTissueDn->click();
        QCOMPARE(members(ui.lstLandmarkSoftTissue), QStringList({second, first, third}));
        ui.lstLandmarkSoftTissue->setCurrentRow(0);
        ui.btnLandmarkSoftTissueDelete->click();
        QCOMPARE(members(ui.lstLandmarkSoftTissue), QStringList({first, third}));
        QCOMPARE(ui.lstLandmarkSoftTissue->currentRow(), 0);
        QVERIFY(ui.cmbLandmarkList->findText(second) >= 0);
        ui.btnEditorLandmarkSave->click();
        {
            CAnalysisData fresh(&m_client);
            QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
            const CLandmark* outline = fresh.getLandmarkByModalityAndName(kCeph, QStringLiteral("My outline"));
            QVERIFY(outline);
            QCOMPARE(outline->getType(), CLandmark::eSoftTissueOutline);
            // Two of the three members are left after the delete. The parameters hold names, so
            // the label taken from the box is translated before the comparison.
            QCOMPARE(outline->getParams().size(), 2);
            QCOMPARE(outline->getParams().at(0).value, registry.getLandmarkNameByLabel(first));
        }

        // Copy-add proposes " copy"; renaming to another landmark's label is refused.
        ui.cmbEditorLandmarkType->setCurrentIndex(0);
        selectLabel(ui.tbwEditorLandmarkList, QStringLiteral("Mid point"));
        QVERIFY(workspace.copyAddItem());
        QCOMPARE(ui.edtEditorLandmarkName->text(), QStringLiteral("Mid point copy"));
        // The label of S is already taken by another landmark. The message names that landmark as
        // name(label), hence S followed by its label in brackets.
        ui.edtEditorLandmarkName->setText(s);
        driver.expectMessage();
        ui.btnEditorLandmarkSave->click();
        QCOMPARE(driver.messageTexts().last(),
                 QStringLiteral("A method with the same name already exists. S(%1)").arg(s));
        // The refused save left the copy open, so Cancel has something to ask about; the message
        // is armed before the click because the click brings it up.
        driver.expectMessage();
        ui.btnEditorLandmarkCancel->click();
        QVERIFY(!workspace.isEditing());

        // A member of an outline is not deleted; a refused save puts the landmark back.
        selectLabel(ui.tbwEditorLandmarkList, first);
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Items in use in SoftTissueOutline cannot be deleted."));
        selectLabel(ui.tbwEditorLandmarkList, QStringLiteral("Mid point"));
        // The viewer may read but not store: modifyItem() still opens the landmark, and the
        // refusal comes only from the server at the save.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        QVERIFY(workspace.modifyItem());
        ui.edtEditorLandmarkName->setText(QStringLiteral("Moved point"));
        driver.expectMessage();
        ui.btnEditorLandmarkSave->click();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The landmark could not be saved."));
        // The look-up goes by name, which a changed label does not touch. So the landmark is found
        // either way, and its label shows whether "Moved point" was taken back in the registry's
        // copy.
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, QStringLiteral("Mid point"))->getLabel(),
                 QStringLiteral("Mid point"));
        m_client.setBearerToken(m_server.requestUserToken());

        // Delete asks; the landmark leaves the list.
        selectLabel(ui.tbwEditorLandmarkList, QStringLiteral("My outline"));
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Are you sure you want to delete the selected item ?"));
        QVERIFY(!rows(ui.tbwEditorLandmarkList).contains(QStringLiteral("My outline")));
        // Nothing armed may be left over: an expected message that never came up would still be
        // pending here.
        QVERIFY(!driver.pending());
    }

    // Another workstation stores the landmark after this one read it: the save
    // asks. Kept: the other's shows and nothing is sent; replaced: this one's
    // is stored. Either way the next save of this workstation's asks nothing.
    void storedElsewhereAsks()
    {
        const QString name = QStringLiteral("Shared point");
        // Two registries on one client play the two workstations. The landmark is added through
        // the first before the second loads, so both know it and later changes by the first are
        // unknown to the second.
        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        CLandmark made(&m_client, kCeph, name, name, true);
        made.setType(CLandmark::eHardTissue);
        QVERIFY(other.addLandmark(&made));
        CAnalysisData mine(&m_client);
        QCOMPARE(mine.loadAllAnalysisDataFromServer(false), 0);
        // Stores from the other workstation directly through its registry, without an editor, so
        // no dialog of its own can use up an answer armed for this one.
        const auto otherStores = [&](const QString& shortName) {
            CLandmark* theirs = other.getLandmarkByModalityAndName(kCeph, name);
            theirs->setShortName(shortName);
            return other.modifyLandmark(theirs);
        };
        // The short name as the server holds it, read into a new registry each time. A failed load
        // gives an empty text, which matches none of the names compared with it.
        const auto stored = [&] {
            CAnalysisData fresh(&m_client);
            return fresh.loadAllAnalysisDataFromServer(false) == 0
                       ? fresh.getLandmarkByModalityAndName(kCeph, name)->getShortName()
                       : QString();
        };
        CModalDriver driver;
        CEditorWorkspaceLandmark workspace(0, &mine);
        const CEditorWorkspaceLandmark::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        ui.cmbEditorLandmarkType->setCurrentIndex(0);
        // One full edit through the form. The wait lets an armed answer be used up; with none
        // armed it passes at once. A save that asked nothing and one that was answered must both
        // end the editing.
        const auto saveShortName = [&](const QString& shortName) {
            selectLabel(ui.tbwEditorLandmarkList, name);
            QVERIFY(workspace.modifyItem());
            ui.edtEditorLandmarkShortName->setText(shortName);
            ui.btnEditorLandmarkSave->click();
            QTRY_VERIFY(!driver.pending());
            QVERIFY(!workspace.isEditing());
        };

        // Collects the text of each question, so its size counts them: 1 after the first conflict,
        // still 1 after the save that follows, 2 after the second conflict and still 2 at the end.
        QStringList asked;
        QVERIFY(otherStores(QStringLiteral("Theirs")));
        driver.expectAnswer(QStringLiteral("Keep the Other Landmark"), &asked);
        saveShortName(QStringLiteral("Mine"));
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QLatin1String("another workstation")), qPrintable(asked.first()));
        QCOMPARE(stored(), QStringLiteral("Theirs"));
        // Keeping the other's landmark also brings it into this registry. The next save therefore
        // starts from what the server holds and has no conflict to ask about.
        QCOMPARE(mine.getLandmarkByModalityAndName(kCeph, name)->getShortName(), QStringLiteral("Theirs"));
        saveShortName(QStringLiteral("Mine again"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(stored(), QStringLiteral("Mine again"));

        QVERIFY(otherStores(QStringLiteral("Theirs again")));
        driver.expectAnswer(QStringLiteral("Replace with Mine"), &asked);
        saveShortName(QStringLiteral("Mine at last"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(stored(), QStringLiteral("Mine at last"));
        saveShortName(QStringLiteral("Mine once more"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(stored(), QStringLiteral("Mine once more"));
    }

    // Another workstation renames the landmark after this one read it; this
    // one changes its short name: the save asks nothing and both changes are
    // stored, and this editor shows them.
    void storedElsewhereOtherFieldsStay()
    {
        const QString name = QStringLiteral("Merged point");
        CAnalysisData other(&m_client);
        QCOMPARE(other.loadAllAnalysisDataFromServer(false), 0);
        CLandmark made(&m_client, kCeph, name, name, true);
        made.setType(CLandmark::eHardTissue);
        // A short name is set from the start, so the later change to "Mine" replaces a stored
        // value and the label change is the other workstation's alone.
        made.setShortName(QStringLiteral("MP"));
        QVERIFY(other.addLandmark(&made));
        CAnalysisData mine(&m_client);
        QCOMPARE(mine.loadAllAnalysisDataFromServer(false), 0);
        {
            CLandmark* theirs = other.getLandmarkByModalityAndName(kCeph, name);
            theirs->setLabel(QStringLiteral("Renamed point"));
            QVERIFY(other.modifyLandmark(theirs));
        }
        CModalDriver driver;
        // Armed although no message should come: one that does is answered and recorded, and the
        // check after the save then fails with its text. The expectation stays unused when all
        // goes well, so pending() is not checked in this test.
        driver.expectMessage();
        CEditorWorkspaceLandmark workspace(0, &mine);
        const CEditorWorkspaceLandmark::SForm& ui = workspace.form();
        workspace.setAnalysisType(kCeph);
        ui.cmbEditorLandmarkType->setCurrentIndex(0);
        // This registry has not read the rename, so its list still shows the old label.
        selectLabel(ui.tbwEditorLandmarkList, name);
        QVERIFY(workspace.modifyItem());
        ui.edtEditorLandmarkShortName->setText(QStringLiteral("Mine"));
        ui.btnEditorLandmarkSave->click();
        QVERIFY(!workspace.isEditing());
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('|')));
        CAnalysisData fresh(&m_client);
        QCOMPARE(fresh.loadAllAnalysisDataFromServer(false), 0);
        const CLandmark* stored = fresh.getLandmarkByModalityAndName(kCeph, name);
        QVERIFY(stored);
        QCOMPARE(stored->getLabel(), QStringLiteral("Renamed point"));
        QCOMPARE(stored->getShortName(), QStringLiteral("Mine"));
        QCOMPARE(mine.getLandmarkByModalityAndName(kCeph, name)->getLabel(), QStringLiteral("Renamed point"));
        QCOMPARE(mine.getLandmarkByModalityAndName(kCeph, name)->getShortName(), QStringLiteral("Mine"));
    }

    // An add whose answer and check were lost: the stand-in holds the
    // landmark, the editor does not know, and says it may have been stored.
    // It is shown under the list as such until settled: by the next save in
    // the same session, of the same fields or with a changed short name (no
    // second create; the change goes onto it), which says it is stored; after
    // a restart, where the list read from the server shows it, by its look-up
    // as the list is built, which sends no create and asks nothing: shown
    // once, as the stored landmark, never also as one being checked. Then the
    // list shows one landmark of the name, the server holds one with the last
    // short name, and the mark is gone.
    void lostAddShownUntilSettled_data()
    {
        // Tells the two ways of settling apart: false saves again in the same session, true builds
        // registry and workspace anew.
        QTest::addColumn<bool>("restart");
        // The short name the next save has; the landmark on the server has it after.
        QTest::addColumn<QString>("shortName");
        QTest::newRow("the next save settles it") << false << "";
        QTest::newRow("the next save with another short name settles it and changes it") << false << "LP";
        QTest::newRow("after a restart, the list read settles it") << true << "";
    }
    void lostAddShownUntilSettled()
    {
        QFETCH(bool, restart);
        QFETCH(QString, shortName);
        using kpquellarclient::CCreateBase;
        // The data row's title is part of the name, cut to 40 characters. "Lost the next save
        // settles it" has 29 and stays whole; the second row becomes "Lost the next save with
        // another short na".
        const QString name = QStringLiteral("Lost %1").arg(QTest::currentDataTag()).left(40);
        // Each data row gets its own number, so server folder, request log and file of unsettled
        // creates are not shared between rows.
        static int run = 0;
        const QString root = ktest::environment().root() + QStringLiteral("/lost-%1").arg(++run);
        const QString requests = root + QStringLiteral("-requests.jsonl");
        ktest::CImagingServerStandin server;
        // The create is carried out but its answer dropped, and so are the answers to the look-up
        // by name that would have settled it. With only the create's answer lost, the look-up
        // could find the landmark and nothing would stay open.
        QVERIFY2(server.start(root, {QStringLiteral("--request-log"), requests, QStringLiteral("--drop-reply"),
                                     QStringLiteral("POST"), QStringLiteral("/api/v1/zezedor/landmarks"),
                                     QStringLiteral("1"), QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                     QStringLiteral("/api/v1/zezedor/landmarks/name/"), QStringLiteral("2"),
                                     // the network layer sends a GET whose answer was lost once more
                                     QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                     QStringLiteral("/api/v1/zezedor/landmarks/name/"), QStringLiteral("3")}),
                 qPrintable(server.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        const QString kept = root + QStringLiteral("-unsettled.json");
        CCreateBase::keepUnsettledIn(kept);
        // Runs on every way out, including the early return of a failed check, so the setting does
        // not outlast this data row.
        const auto forget = qScopeGuard([] { CCreateBase::keepUnsettledIn(QString()); });
        // Counts creates in the request log, one JSON object per line. The path must match
        // exactly, so requests to longer paths are not counted, and the empty piece after the last
        // line break matches nothing. A log that cannot be opened gives -1, which can't be taken
        // for a count.
        const auto posts = [&requests] {
            int count = 0;
            QFile file(requests);
            if (!file.open(QIODevice::ReadOnly))
                return -1;
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                count += entry.value(QStringLiteral("method")) == QLatin1String("POST")
                                 && entry.value(QStringLiteral("path")) == QLatin1String("/api/v1/zezedor/landmarks")
                             ? 1
                             : 0;
            }
            return count;
        };
        // The landmarks of the name on the server, with their short names.
        const auto onServer = [&client, &name] {
            CAnalysisData fresh(&client);
            QStringList found;
            if (fresh.loadAllAnalysisDataFromServer(false) != 0)
                return QStringList {QStringLiteral("(unread)")};
            for (const CLandmark* landmark : fresh.getLandmarksByModality(kCeph))
                if (landmark->getLabel() == name)
                    found << landmark->getShortName();
            return found;
        };

        auto registry = std::make_unique<CAnalysisData>(&client);
        QCOMPARE(registry->loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        auto workspace = std::make_unique<CEditorWorkspaceLandmark>(0, registry.get());
        // isVisible() is true only when the parents are shown too, so the checks on the strip need
        // the workspace itself on show.
        workspace->show();
        workspace->setAnalysisType(kCeph);
        const auto add = [&](const QString& shortNameTyped) {
            workspace->addItem();
            workspace->form().edtEditorLandmarkName->setText(name);
            workspace->form().edtEditorLandmarkShortName->setText(shortNameTyped);
            workspace->form().btnEditorLandmarkSave->click();
        };
        driver.expectMessage();
        add(QString());
        QCOMPARE(driver.messageTexts().size(), 1);
        QVERIFY2(driver.messageTexts().last().startsWith(
                     QStringLiteral("The landmark \"%1\" may have been stored: the server's answer was lost").arg(name)),
                 qPrintable(driver.messageTexts().last()));
        // The server back without losing answers, however many its network layer sent again.
        server.stop();
        QVERIFY2(server.start(root, {QStringLiteral("--request-log"), requests}), qPrintable(server.errorText()));
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        // One landmark with an empty short name, not an empty list: the create did reach the
        // server although its answer was lost.
        QCOMPARE(onServer(), QStringList {QString()});
        if (restart) {
            // Started again: the kept creates read back, the definitions read from the server.
            CCreateBase::keepUnsettledIn(QString());
            CCreateBase::keepUnsettledIn(kept);
            // The workspace holds a pointer to the registry, so it goes first; replacing the
            // registry before it would leave that pointer dangling.
            workspace.reset();
            registry = std::make_unique<CAnalysisData>(&client);
            QCOMPARE(registry->loadAllAnalysisDataFromServer(false), 0);
            workspace = std::make_unique<CEditorWorkspaceLandmark>(0, registry.get());
            workspace->show();
            workspace->setAnalysisType(kCeph);
        }
        const CEditorWorkspaceLandmark::SForm& ui = workspace->form();
        auto* strip = workspace->findChild<QWidget*>(QStringLiteral("wdgUnsettledLandmarks"));
        QVERIFY(strip);
        // The look-up during the build already settled the landmark, so the strip was never left
        // showing, and the message count is still the 1 from the lost add.
        if (restart) {
            QVERIFY(!strip->isVisible());
            QCOMPARE(driver.messageTexts().size(), 1);
        } else {
            QVERIFY(strip->isVisible());
            auto* words = workspace->findChild<QLabel*>(QStringLiteral("lblUnsettledLandmark"));
            QVERIFY(words);
            QCOMPARE(words->text(),
                     QStringLiteral("The landmark \"%1\" may have been stored \u2014 being checked.").arg(name));
            // While unsettled the landmark appears in the strip only; the table does not list it
            // as stored.
            QVERIFY(!rows(ui.tbwEditorLandmarkList).contains(name));
            driver.expectMessage();
            add(shortName);
            QVERIFY(!workspace->isEditing());
            QCOMPARE(driver.messageTexts().size(), 2);
            QVERIFY2(driver.messageTexts().last().startsWith(QStringLiteral("The landmark \"%1\" is stored.").arg(name)),
                     qPrintable(driver.messageTexts().last()));
        }
        QTRY_VERIFY(!strip->isVisible());
        // Besides the strip, the record behind it must be gone, or the landmark would come up
        // again as unsettled.
        QVERIFY(CCreateBase::unsettledOf(CCreateBase::ePost, QStringLiteral("/api/v1/zezedor/landmarks"), QString())
                    .isEmpty());
        ui.cmbEditorLandmarkType->setCurrentIndex(0);
        QCOMPARE(rows(ui.tbwEditorLandmarkList).count(name), 1);
        // One entry with the last short name: "LP" in the second data row, empty in the others.
        // With a single create in the log, the change to "LP" cannot have gone out as another
        // create.
        QCOMPARE(onServer(), QStringList {shortName});
        QCOMPARE(posts(), 1);
        QVERIFY(!driver.pending());
    }

    // Editing mode 1: program landmarks may be deleted, but not while in use.
    void inUse()
    {
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        // The first argument is the editing mode. In mode 0, used by the other tests, a program
        // landmark is refused as provided; here the refusal has to come from its being in use.
        CEditorWorkspaceLandmark workspace(1, &registry);
        workspace.setAnalysisType(kCeph);
        selectLabel(workspace.form().tbwEditorLandmarkList, registry.getLandmarkLabelByName(QStringLiteral("S")));
        driver.expectMessage();
        workspace.deleteItem();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Unable to delete a item in use."));
    }
};

// The generated .moc is included below because the Q_OBJECT class is defined in this source and
// not in a header.
KALVORA_TEST_MAIN(TestFormularyWorkspaceLandmark)
#include "test_workspacelandmark.moc"
