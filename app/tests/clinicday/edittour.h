// The edit tour: a table of the edits a clinic makes in a day, each done by
// the user's clicks and keys and judged by what it stored. Per row the
// server's request log, database, file store and the workstation's setting
// files before and after differ by exactly that edit; nothing is stored
// before the user confirms; no question is asked that the row does not
// expect; after a restart the screen shows the edit.
#pragma once

#include "clinicday.h"
#include "editjudge.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>

namespace clinicday {

class CEditTour;

struct SEditRow
{
    QString name;
    // The user's clicks and keys; says what could not be done (empty when done).
    // Calls tour.confirming() just before the click that confirms the edit.
    std::function<QString(CEditTour& tour)> edit;
    // The storing requests the edit sends, each a regular expression on
    // "METHOD path [attached file]", each matched by exactly one request; any
    // other storing request is a finding.
    QStringList requests;
    // The changes of the store (regular expressions on storeChanges lines):
    // each must be matched by a change; every change must match one of these
    // or of `alsoAllowed`.
    QStringList changes;
    QStringList alsoAllowed;
    // The questions the edit meets, answered in order of the list's matches.
    QList<SEditAnswer> answers;
    // After a restart: says what the screen shows wrong (empty when it shows the edit).
    std::function<QString(CEditTour& tour)> shownAfterRestart;
    // More of `changes`, known from the store before the edit (what a deleted patient holds).
    std::function<QStringList(const QMap<QString, QByteArray>& before)> changesFrom {};
    // A file the edit adds is judged by its lines too, not only as "<key> added".
    bool linesOfAddedFiles = false;
    // Set while the row is known to store what it should not: its findings
    // are an expected failure (QEXPECT_FAIL) for this reason; that the user's
    // steps could not be done still fails.
    QString knownFault {};
    // The part of the tour the row runs in (KALVORA_DAY_TOUR_PART), each part
    // in a clinic of its own; rows of one part may build on each other.
    QString part {};
};

// A dialog that stores, opened and confirmed with nothing changed: nothing is
// sent, nothing stored, nothing asked.
SEditRow nothingChanged(const QString& name, std::function<QString(CEditTour& tour)> edit,
                        const QString& knownFault = {});

// The tours' rows, shared by each tour and its failing variants.
QList<SEditRow> recordRows();
QList<SEditRow> simulationRows();
QList<SEditRow> tracingRows();
QList<SEditRow> programRows();

// The rows of the part named by KALVORA_DAY_TOUR_PART, all rows when it is
// unset; each part run told on the log ("edit tour part ...").
QList<SEditRow> rowsOfThePart(const QString& group, const QList<SEditRow>& rows, QString* error);
// The tours' parts against the parts registered: says what differs (a part
// not registered, a registered part without rows, a row without a part in a
// tour with parts); empty when they agree. Each line of `registered` is
// "<group> <part> <part>...".
QString partsDiffer(const QStringList& registered);

class CEditTour : public CClinicDay
{
    Q_OBJECT
public:
    // Marks the point after which the edit may store: what was stored before
    // is a finding. A failing variant does its fault here (the server stopped).
    void confirming();
    // Keeps a value for the restart phase (the run folder holds it).
    void remember(const QString& key, const QJsonValue& value);
    QJsonValue remembered(const QString& key) const;
    // Waits until the program has stopped sending (no new request for a while, no wait cursor).
    void waitUntilQuiet();

    // After a restart: what the setting files gained since the end of the
    // tour's phase (the program's exit), as storeChanges lines.
    QStringList storedAtTheExit() const;

    using CClinicDay::analysisTabOn;
    using CClinicDay::chooseLayout;
    using CClinicDay::clickTool;
    using CClinicDay::designLayout;
    using CClinicDay::doubleClickThumbnail;
    using CClinicDay::exportAnalysisChart;
    using CClinicDay::inSettingsDialog;
    using CClinicDay::openViewerOnFirstVisit;
    using CClinicDay::openVisit;
    using CClinicDay::runChangeLayout;
    using CClinicDay::viewShowing;
    using CClinicDay::viewWidgetOf;
    using CClinicDay::viewerWidget;
    apptest::CTabDriver& tabs() { return *m_tabs; }
    ktest::CImagingServerStandin& server() { return m_server; }
    const QString& token() const { return m_token; }
    CKalvoraMainWindow& window() { return *m_window; }
    CModalDriver& modals() { return *m_modals; }

protected:
    CEditJudge m_judge;
    // Runs just before the click that confirms an edit, when set.
    std::function<void()> m_onConfirming;

    // Runs each row, then ends the program as the user does (its window
    // closed); fails with every finding of every row.
    void runTour(const QString& group, const QList<SEditRow>& rows);
    // After a restart: each row's shown check.
    void runRestarted(const QString& group, const QList<SEditRow>& rows);
    // One row run and judged as the tour does; `mostTimes` and `faults` as SEditExpected's.
    QStringList runRow(const SEditRow& row, int mostTimes = 1, const QStringList& faults = {});
    // Keeps the memo under that group's name (the restart phase reads it).
    void startMemo(const QString& group);

private:
    QString memoPath() const;
    // A known fault's findings, judged as the expected failure they are.
    void expectKnownFault(const SEditRow& row, const QStringList& findings);

    QString m_group;
    QJsonObject m_memo;
};

} // namespace clinicday
