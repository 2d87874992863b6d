// The race dialog offscreen on the imaging server stand-in: the name checks,
// the copy proposal, renames and deletes on the working list with their
// pending copies, and what OK and Cancel leave on the server.
#include "ceditornamedialog.h"
#include "cunsettledstrip.h"
#include "ccreatebase.h"
#include "ceditorracedialog.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "cpythonstandin.h"
#include "crace.h"
#include "ctestenvironment.h"
#include "modaldriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

using kalvora::SRaceInfo;

namespace {

void answerName(CModalDriver& driver, const QString& text, QString* preset = nullptr)
{
    driver.expect([text, preset](QWidget* widget) {
        auto* dialog = qobject_cast<CEditorNameDialog*>(widget);
        if (!dialog)
            return false;
        if (preset)
            *preset = dialog->getText();
        dialog->lineEdit()->setText(text);
        dialog->accept();
        return true;
    });
}

void answerQuestion(CModalDriver& driver, bool ok, QString* text)
{
    driver.expect([ok, text](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        *text = box->textLabel()->text();
        ok ? box->accept() : box->reject();
        return true;
    });
}

QStringList rows(const QTableWidget* table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, 0)->text();
    return out;
}

void selectLabel(QTableWidget* table, const QString& label)
{
    const auto found = table->findItems(label, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    table->setCurrentItem(found.first());
}

QStringList serverRaces(kprestclient::CHttpClient* client, bool userAddedOnly)
{
    kalvora::CRace race(client);
    QStringList out;
    for (const SRaceInfo& r : race.getRaceList())
        if (!userAddedOnly || r.userAdded)
            out << r.name;
    return out;
}

} // namespace

class TestFormularyRaceDialog : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    void editsTheWorkingList()
    {
        CModalDriver driver;
        CEditorRaceDialog dialog(&m_client);
        const CEditorRaceDialog::SForm& ui = dialog.form();
        QTableWidget* table = ui.tbwEditorRaceList;
        QCOMPARE(rows(table), QStringList({"Caucasian", "Asian", "African", "Hispanic"}));
        QCOMPARE(ui.btnEditorRaceCopy->text(), QStringLiteral("Copy && Add"));
        QVERIFY(ui.btnEditorRaceAdd->isEnabled());
        QVERIFY(!ui.btnEditorRaceCopy->isEnabled() && !ui.btnEditorRaceRename->isEnabled());

        // A race of the program can be copied, not renamed or deleted.
        selectLabel(table, QStringLiteral("Asian"));
        QVERIFY(ui.btnEditorRaceCopy->isEnabled());
        QVERIFY(!ui.btnEditorRaceRename->isEnabled() && !ui.btnEditorRaceDelete->isEnabled());

        // Blank and taken names are refused and change nothing.
        const struct { const char* typed = nullptr; const char* message = nullptr; } refusals[] = {
            {"   ", "Race is empty. Please check the race."},
            {" hispanic ", "Same race or label already exists."},
        };
        for (const auto& refusal : refusals) {
            answerName(driver, QLatin1String(refusal.typed));
            driver.expectMessage();
            ui.btnEditorRaceAdd->click();
            QCOMPARE(driver.messageTexts().last(), QLatin1String(refusal.message));
            QCOMPARE(table->rowCount(), 4);
        }

        answerName(driver, QStringLiteral(" Nordic "));
        ui.btnEditorRaceAdd->click();
        answerName(driver, QStringLiteral("Asian copy"));
        ui.btnEditorRaceAdd->click();
        QCOMPARE(table->currentRow(), 5);
        QVERIFY(ui.btnEditorRaceRename->isEnabled() && ui.btnEditorRaceDelete->isEnabled());

        // The proposal skips a label already taken.
        selectLabel(table, QStringLiteral("Asian"));
        QString proposal;
        answerName(driver, QStringLiteral("Asian two"), &proposal);
        ui.btnEditorRaceCopy->click();
        QCOMPARE(proposal, QStringLiteral("Asian copy copy"));
        QCOMPARE(dialog.m_copyRaces, (QMap<QString, QString> {{"Asian", "Asian two"}}));

        // Renaming the middle of three user races moves it to the end and
        // leaves the selection on the one that followed; a race made here
        // has no standard data of its own to copy.
        selectLabel(table, QStringLiteral("Asian copy"));
        answerName(driver, QStringLiteral("Polar"));
        ui.btnEditorRaceRename->click();
        QCOMPARE(rows(table).mid(4), QStringList({"Nordic", "Asian two", "Polar"}));
        QCOMPARE(table->currentItem()->text(), QStringLiteral("Asian two"));
        QCOMPARE(dialog.m_copyRaces.size(), 1);
        // Renaming a copy's new race takes the pending copy along.
        answerName(driver, QStringLiteral("Steppe"));
        ui.btnEditorRaceRename->click();
        QCOMPARE(dialog.m_copyRaces, (QMap<QString, QString> {{"Asian", "Steppe"}}));

        // Delete asks first; the last row deleted selects the one above.
        selectLabel(table, QStringLiteral("Steppe"));
        QString question;
        answerQuestion(driver, false, &question);
        ui.btnEditorRaceDelete->click();
        QCOMPARE(question, QStringLiteral("Delete the race?"));
        QCOMPARE(table->rowCount(), 7);
        answerQuestion(driver, true, &question);
        ui.btnEditorRaceDelete->click();
        QCOMPARE(rows(table).mid(4), QStringList({"Nordic", "Polar"}));
        QCOMPARE(table->currentItem()->text(), QStringLiteral("Polar"));
        QVERIFY(dialog.m_copyRaces.isEmpty());
        QVERIFY(!driver.pending());

        // Only the additions reach the server, after OK.
        QVERIFY(serverRaces(&m_client, true).isEmpty());
        QVERIFY(dialog.postAddedRaces().isEmpty());
        QVERIFY(dialog.deleteRemovedRaces().isEmpty());
        QCOMPARE(serverRaces(&m_client, true), QStringList({"Nordic", "Polar"}));
    }

    // A rename is an addition, a pending copy and a deletion; Cancel asks
    // and sends nothing.
    void renameAndCancel()
    {
        CModalDriver driver;
        const QStringList before = serverRaces(&m_client, false);
        {
            CEditorRaceDialog dialog(&m_client);
            selectLabel(dialog.form().tbwEditorRaceList, QStringLiteral("Nordic"));
            answerName(driver, QStringLiteral("Arctic"));
            dialog.form().btnEditorRaceRename->click();
            QCOMPARE(dialog.m_copyRaces, (QMap<QString, QString> {{"Nordic", "Arctic"}}));
            QCOMPARE(dialog.addedRaces().size(), 1);
            QCOMPARE(dialog.removedRaces().value(0).name, QStringLiteral("Nordic"));
            QString question;
            answerQuestion(driver, false, &question);
            dialog.setResult(-1);
            dialog.reject();
            QCOMPARE(question, QStringLiteral("Cancel the save without applying the changes?"));
            QCOMPARE(dialog.result(), -1);
            answerQuestion(driver, true, &question);
            dialog.reject();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(serverRaces(&m_client, false), before);
    }

    // The viewer account may not change races: the failures come back by name.
    void refusedForTheViewer()
    {
        kprestclient::CHttpClient viewer;
        viewer.setBaseUrl(m_server.baseUrl());
        viewer.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        CModalDriver driver;
        CEditorRaceDialog dialog(&viewer);
        answerName(driver, QStringLiteral("Boreal"));
        dialog.form().btnEditorRaceAdd->click();
        selectLabel(dialog.form().tbwEditorRaceList, QStringLiteral("Polar"));
        QString question;
        answerQuestion(driver, true, &question);
        dialog.form().btnEditorRaceDelete->click();
        QCOMPARE(dialog.postAddedRaces(), QStringList({"Boreal"}));
        QCOMPARE(dialog.deleteRemovedRaces(), QStringList({"Polar"}));
        QCOMPARE(serverRaces(&m_client, true), QStringList({"Nordic", "Polar"}));
    }

    // The second standard-data copy fails: the renamed race it came from is
    // kept, the rest goes through, and each problem is named once.
    void applyInOrder()
    {
        ktest::CImagingServerStandin faulty;
        QVERIFY(faulty.start(ktest::environment().root() + QStringLiteral("/faulty"),
                             {QStringLiteral("--fail-request"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/zezedor/standarddatacopybyrace"), QStringLiteral("2"),
                              QStringLiteral("500")}));
        kprestclient::CHttpClient client;
        client.setBaseUrl(faulty.baseUrl());
        client.setBearerToken(faulty.requestUserToken());
        {
            kalvora::CRace race(&client);
            QCOMPARE(race.postRaceToServer(SRaceInfo {QStringLiteral("Polar"), QStringLiteral("Polar"), true}), 0);
        }
        CModalDriver driver;
        CEditorRaceDialog dialog(&client);
        QTableWidget* table = dialog.form().tbwEditorRaceList;
        selectLabel(table, QStringLiteral("Polar"));
        answerName(driver, QStringLiteral("Arctic"));
        dialog.form().btnEditorRaceRename->click();
        selectLabel(table, QStringLiteral("Asian"));
        answerName(driver, QStringLiteral("Asian two"));
        dialog.form().btnEditorRaceCopy->click();
        QCOMPARE(dialog.m_copyRaces, (QMap<QString, QString> {{"Asian", "Asian two"}, {"Polar", "Arctic"}}));
        QCOMPARE(dialog.applyChanges(),
                 QStringList({"The standard data of race Polar were not copied to race Arctic.",
                              "The race Polar was kept because its standard data could not be copied."}));
        QCOMPARE(serverRaces(&client, true), QStringList({"Polar", "Arctic", "Asian two"}));
    }

    // A race added while the server's answer and its checks are lost: OK
    // says it may have been stored, in words. After a restart the dialog
    // lists it (the server holds it): its create is settled by its look-up
    // as the list is shown, once, as the stored race, without a row under
    // the list and without a question. Sent once.
    void lostAddShownUntilChecked()
    {
        using kpquellarclient::CCreateBase;
        const QString folder = ktest::environment().root() + QStringLiteral("/lostrace");
        const QString races = QStringLiteral("/api/v1/zezedor/races");
        const QString log = folder + QStringLiteral("-requests.jsonl");
        const QString kept = folder + QStringLiteral("-unsettled.json");
        CCreateBase::keepUnsettledIn(kept);
        const auto forget = qScopeGuard([] { CCreateBase::keepUnsettledIn(QString()); });
        kprestclient::CHttpClient client;
        CModalDriver driver;
        {
            // The dialog's own read is the first GET; the snapshot the second.
            ktest::CImagingServerStandin lossy;
            QVERIFY(lossy.start(folder, {QStringLiteral("--request-log"), log, QStringLiteral("--drop-reply"),
                                         QStringLiteral("POST"), races, QStringLiteral("1"),
                                         QStringLiteral("--drop-reply"), QStringLiteral("GET"), races,
                                         QStringLiteral("3"), QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                         races, QStringLiteral("4")}));
            client.setBaseUrl(lossy.baseUrl());
            client.setBearerToken(lossy.requestUserToken());
            CEditorRaceDialog dialog(&client);
            QVERIFY(dialog.form().unsettled->isHidden());
            answerName(driver, QStringLiteral("Boreal"));
            dialog.form().btnEditorRaceAdd->click();
            const QStringList problems = dialog.applyChanges();
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().startsWith(QStringLiteral("The race \"Boreal\" may have been stored: the "
                                                                "server's answer was lost")),
                     qPrintable(problems.first()));
        }
        // Started again, the server answering.
        CCreateBase::keepUnsettledIn(QString());
        CCreateBase::keepUnsettledIn(kept);
        ktest::CImagingServerStandin server;
        QVERIFY(server.start(folder, {QStringLiteral("--request-log"), log}));
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        CEditorRaceDialog dialog(&client);
        QCOMPARE(rows(dialog.form().tbwEditorRaceList).count(QStringLiteral("Boreal")), 1);
        QVERIFY(dialog.form().unsettled->isHidden());
        QVERIFY(CCreateBase::unsettledOf(CCreateBase::ePost, races, QString()).isEmpty());
        QVERIFY(!driver.pending());
        QVERIFY(dialog.addedRaces().isEmpty());
        QCOMPARE(serverRaces(&client, true).count(QStringLiteral("Boreal")), 1);
        QCOMPARE(ktest::countLoggedRequests(log, QStringLiteral("POST"), races), 1);
    }
};

KALVORA_TEST_MAIN(TestFormularyRaceDialog)
#include "test_racedialog.moc"
