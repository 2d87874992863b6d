#pragma once
// Stores an analysis exchange file that was read and checked in full: every
// definition once, in dependency order (landmarks, constructed ones after
// those they rest on, measurements with the referenced ones first,
// guidelines, which may take an arc's radius from a measurement), then the
// analysis. Every result is checked; at the first failure
// the steps taken are undone in reverse order, so the server is left as it
// was.

#include "analysisexchange.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace kalvora {
class CAnalysis;
class CAnalysisData;
}

namespace formulary {

class CAnalysisImport
{
public:
    struct SChoice
    {
        QString typedName;            // trimmed
        bool overwrite = false;       // the user confirmed replacing the analysis of that name or label
        bool withStandardData = false;
    };

    CAnalysisImport(kalvora::CAnalysisData* data, kprestclient::CHttpClient* client);

    // True when everything was stored; false when a step failed and what
    // was done before it has been undone. `failure` names the failed step.
    bool store(exchange::SExchangeFile& file, const SChoice& choice, QString* failure);

    // The name the stored analysis has on the server.
    QString storedAnalysisName() const { return m_analysisName; }

    // store() as one save kept in the editor's outbox, with a copy of the
    // file's `contents`, each step noted when done; what a killed program
    // left undone is finished at the editor's next start (finishKeptSaves()):
    // the unsettled creates settled and the data read again first, so a
    // definition or the analysis stored by the earlier try is updated, not
    // created twice.
    bool storeKept(const QByteArray& contents, exchange::SExchangeFile& file, const SChoice& choice,
                   QString* failure);
    // Tells each step of store() that is done.
    void setStepDone(std::function<void(const QString& text)> noted) { m_noted = std::move(noted); }
    // Registers how a kept import is finished and named.
    static void registerSender();
    // "Import of analysis X".
    static QString describe(const QString& analysis);

private:
    struct SStep
    {
        QString text;
        std::function<int()> undo;
    };

    bool run(const QString& text, const std::function<int()>& step, const std::function<int()>& undo);
    void undoAll();
    void settleStandardData(kalvora::CMeasurement* measurement, const SChoice& choice) const;
    const kalvora::CLandmark* knownLandmark(const QString& name) const;
    const kalvora::CGuideline* knownGuideline(const QString& name) const;
    const kalvora::CMeasurement* knownMeasurement(const QString& name) const;

    kalvora::CAnalysisData* m_data;
    kprestclient::CHttpClient* m_client;
    QString m_modality;
    QString m_analysisName;
    QVector<SStep> m_done;
    QString m_failure;
    // Tells each step done (the kept item notes it).
    std::function<void(const QString& text)> m_noted;
};

} // namespace formulary
