#pragma once
// The mail sender's log component.

#include "logsink.h"

#include <QString>

namespace Mailcourier {

inline void logMail(Logsink::Level level, const QString& message)
{
    Logsink::GetInstance().Log("SMTPSender", level, message);
}

} // namespace Mailcourier
