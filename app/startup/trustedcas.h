#pragma once
// Certificate authorities the workstation trusts beyond the system's: the
// PEM files of "Velmora/ca-certificates" in the machine-wide configuration
// folders (XDG_CONFIG_DIRS, e.g. /etc/xdg), as a clinic installs its own CA.

#include <QString>
#include <QStringList>

namespace kalvora {

// The folders looked at, first found first.
QStringList trustedCaFolders();
// Adds every certificate of those folders' "*.pem" files to the default TLS
// configuration's CA list; returns how many were added. Verification stays on.
int addTrustedCaCertificates();

} // namespace kalvora
