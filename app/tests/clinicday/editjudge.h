// One edit judged by what it stored: the server's request log, database, file
// store and the workstation's setting files before and after differ by
// exactly the edit; nothing is stored before the user confirms; no question is
// asked that the edit does not expect. Needs no main window: the analysis
// editor's driver judges its edits with it too.
#pragma once

#include "daystore.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace clinicday {

// A question the edit expects, and the button that answers it.
struct SEditAnswer
{
    QString question; // a regular expression on the box's text
    QString button;   // the button's text, without its mnemonic
};

// What an edit is expected to store.
struct SEditExpected
{
    // The storing requests, each a regular expression on "METHOD path
    // [attached file]", each matched by exactly one request; any other storing
    // request is a finding.
    QStringList requests;
    // The changes of the store (regular expressions on storeChanges lines):
    // each must be matched by a change; every change must match one of these
    // or of `alsoAllowed`.
    QStringList changes;
    QStringList alsoAllowed;
    // The lines of a file the edit adds are judged too; else the file only as added.
    bool linesOfAddedFiles = false;
    // How often each of `requests` may go out: more than once where the
    // first was refused (a 401) and the program sent it again.
    int mostTimes = 1;
    // The faults the stand-in must have injected into the edit's own
    // requests: each a regular expression on faultText(), matched by a fault
    // recorded since begin() whose request is one of `requests`.
    QStringList faults {};
};

// Answers the message boxes an edit meets: a box whose text matches an
// expected question by its button, any other by No, Cancel, Close or OK, and
// keeps what was asked and how it was answered.
class CEditMessages : public QObject
{
public:
    CEditMessages();
    QList<SEditAnswer> expected;
    QStringList unexpected;
    // The text of every box met, expected or not.
    QStringList told;

private:
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QPointer<QWidget> m_seen;
};

// Judges one edit at a time: begin() before the user's first click,
// confirming() just before the click that confirms it, findings() once done.
class CEditJudge
{
public:
    // The store as it is before the edit; says what could not be read.
    QString begin(const QList<SEditAnswer>& answers);
    void confirming();
    // The store as begin() read it.
    const QMap<QString, QByteArray>& before() const { return m_before; }
    // Waits until the program has stopped sending (no new request for a while, no wait cursor).
    static void waitUntilQuiet();
    // What the edit stored other than expected; `failed` says what the user could not do.
    QStringList findings(const SEditExpected& expected, const QString& failed);
    // Only what the edit sent and stored other than expected (not the boxes met).
    QStringList storedFindings(const SEditExpected& expected);
    // Each of the expected faults that did not hit one of the edit's requests.
    QStringList faultFindings(const SEditExpected& expected) const;
    // The boxes the edit met so far, expected or not.
    const QStringList& told() const { return m_messages.told; }

private:
    CEditMessages m_messages;
    QMap<QString, QByteArray> m_before;
    int m_from = 0;
    int m_faultsFrom = 0;
    int m_confirmedAt = -1;
};

} // namespace clinicday
