/*
 * Plain data passed between the agent link, the token requests and their callers. SAuthInfo holds
 * the inputs of a log-in or log-out URL, SAuthResult the agent's answer, SAuthToken the token
 * endpoint's, and SPayload the claims decoded from an id token.
 */
#pragma once
// Records of the log-in library.

#include <QMetaType>
#include <QString>

#if defined(AUTHENTICATION_LIBRARY)
#define AUTHENTICATION_EXPORT Q_DECL_EXPORT
#else
#define AUTHENTICATION_EXPORT Q_DECL_IMPORT
#endif

namespace auth_helper {

struct SAuthInfo
{
    QString scope;
    QString state;
    QString nonce;
    QString responseType;
    QString redirectUri;
    QString postLogoutRedirectUri;
    QString codeChallengeMethod;
};

struct SAuthToken
{
    QString accessToken;
    QString refreshToken;
    QString idToken;
    qint64 expiresIn = 0; // seconds; 0 when unknown
};

struct SAuthResult
{
    // Set when the answer has an "error" key, even if its text is empty.
    bool isError = false;
    QString error;
    QString errorDescription;
    QString code;
    QString state;
};

struct SPayload
{
    QString iss;
    QString sub;
    QString aud;
    qint64 exp = 0;
    qint64 iat = 0;
    QString nonce;
    QString level;
    QString authority;
    QString client_id;
    QString client_name;
    QString scope;
    QString hospitalId;
    QString issuserId;
    QString loginId;
    QString name;
};

enum EAuthHelperError {
    eNoError = 0,
    eWebAgentNotInstalled = 1,
    eWebAgentNotExecuted = 3,
    eWebAgentNotConnected = 4,
    eTokenNotReceived = 5
};

} // namespace auth_helper

// Lets the type travel in a QVariant; the TCP client's constructor registers its name for queued
// signals.
Q_DECLARE_METATYPE(auth_helper::SAuthResult)
