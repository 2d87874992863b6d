#pragma once
// The OAuth2 clients of this installation: "KalvoraAuthClient.ini" in the
// setting folder, one section per mode ("Quellar" for the clinic's own web
// server, "Luminor" for the partner service), each with "ClientId",
// "ClientSecret" and "Scope" enciphered with the installation's stored-value
// key. The program holds no built-in client or secret.

#include <QString>

namespace kalvora {

struct SAuthClientConfig
{
    QString clientId;
    QString clientSecret;
    QString scope;
};

extern const char* const kOwnServerClientSection; // "Quellar"
extern const char* const kPartnerClientSection;   // "Luminor"
// The analysis editor's own clients.
extern const char* const kEditorClientSection;        // "Formulary"
extern const char* const kEditorPartnerClientSection; // "FormularyLuminor"

// The sections a program's log-in reads, for its own server and the partner service.
struct SAuthClientSections
{
    QString own = QLatin1String(kOwnServerClientSection);
    QString partner = QLatin1String(kPartnerClientSection);
};

QString authClientConfigPath();
// What the user is told when the log-in client cannot be read: the file and
// how to set it up again.
QString authClientConfigProblem();

// The deciphered values of the section; a value that is missing or does not
// decipher stays empty. False when the client id is missing.
bool readAuthClientConfig(const QString& section, SAuthClientConfig& config);
// Enciphers and writes the section (for the installer and tests).
bool writeAuthClientConfig(const QString& section, const SAuthClientConfig& config);

} // namespace kalvora
