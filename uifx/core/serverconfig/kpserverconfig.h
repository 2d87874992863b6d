#pragma once
// "KpServerConfig.ini": where the clinic's web server and the local web agent
// are found. The file lies in the machine-wide configuration folder (on this
// build the first XDG data directory) under "velmora/common/config"; only the
// web-server section is written here, every other section is left in place.

#include "sserverconf.h"

#include <QRegExp>
#include <QString>

namespace kalvora {

// Absolute path of the file, or empty when its folder cannot be created.
QString getServerConfigFilePath();

// 0 and conf filled, or -1 with conf untouched.
int readWebServerConfig(SServerConf& conf);
// 0 when the five web-server keys were written, -1 when there is no path or
// a missing file cannot be created.
int writeWebServerConfig(const SServerConf& conf);

// Names the main program's host uses for the same operations.
inline int readWebServerSettings(SServerConf& conf) { return readWebServerConfig(conf); }
inline int writeServerConfig(const SServerConf& conf) { return writeWebServerConfig(conf); }

// The web agent's TCP port in the "tandrel" section.
int readWebAgentPort(int& port);
int writeWebAgentPort(int port);

// "http" (any letter case) is 0, everything else 1.
int protocolFromText(const QString& text);
QString protocolToText(int protocol);

// Input patterns of the settings dialogs' fields.
QRegExp makeIPv4RegExp();
QRegExp makePortRegExp(unsigned int kind);
QRegExp makeUrlRegExp();
// Kind 0: any characters, at most maxLength of them (-1: no limit).
QRegExp makeInputRegExp(int kind, int maxLength);
// An optional scheme, a host with a dot and a two- to six-letter ending, an optional path.
QRegExp makeWebAddressRegExp();
// One to three groups of two to four digits, each optionally followed by a hyphen, then four digits.
QRegExp makePhoneNumberRegExp();

} // namespace kalvora
