/*
 * Registers the senders of both kinds of multi-step save with the outbox, has it send what an
 * earlier run left behind, and turns that pass into text with one titled block for each list that
 * is not empty.
 */
#include "keptsaves.h"

#include "analysisimport.h"
#include "racechanges.h"
#include "translation.h"

namespace formulary {

using kalvora::msg;

kalvora::COutbox::SPass finishKeptSaves()
{
    // Senders come first, since the outbox finishes a kept item through the sender set for its
    // kind.
    kalvora::CRaceChanges::registerSender();
    CAnalysisImport::registerSender();
    return kalvora::COutbox::instance().sendKeptFromBefore();
}

QString keptSavesText(const kalvora::COutbox::SPass& pass)
{
    QStringList lines;
    const auto list = [&lines](const char* title, const QStringList& items) {
        if (items.isEmpty())
            return;
        if (!lines.isEmpty())
            lines << QString();
        lines << msg(title);
        for (const QString& item : items)
            lines << QStringLiteral("- ") + item;
    };
    list("Finished after the restart:", pass.finished);
    list("Not finished yet, tried again at the next start:", pass.waiting);
    list("Refused by the server, not sent again:", pass.refused);
    return lines.join(QLatin1Char('\n'));
}

} // namespace formulary
