#pragma once
// The editor's saves of several steps that an earlier run did not live to
// end (the race dialog's changes, an analysis import), kept in the editor's
// own outbox: finished at its start once logged in, and told to the user.

#include "transfer/coutbox.h"

#include <QString>

namespace formulary {

// Finishes every kept save, each step checking the server first (the hub's
// client); what was finished and what still waits (tried again at the next start).
kalvora::COutbox::SPass finishKeptSaves();
// What the user is told of the pass; empty when nothing was kept.
QString keptSavesText(const kalvora::COutbox::SPass& pass);

} // namespace formulary
