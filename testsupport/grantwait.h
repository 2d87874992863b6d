#pragma once
// Token grants return at once and answer through a continuation; a test
// that needs the answer before it goes on waits for it here. The grant's own
// wait ("TOKEN") is shorter than these, so the answer never comes after one
// has given up.

#include "kpauthenticationhelper.h"

#include <QtTest>

namespace ktest {

// Calls `send` with a continuation and waits for it: the result, the
// answer's token in `token`; eTokenNotReceived when no answer came.
template <class Send>
auth_helper::EAuthHelperError waitForGrant(Send send, auth_helper::SAuthToken& token, int waitMs = 30000)
{
    bool answered = false;
    auth_helper::EAuthHelperError result = auth_helper::eTokenNotReceived;
    send([&answered, &result, &token](auth_helper::EAuthHelperError given, const auth_helper::SAuthToken& answer) {
        result = given;
        token = answer;
        answered = true;
    });
    if (!answered && !QTest::qWaitFor([&answered] { return answered; }, waitMs))
        return auth_helper::eTokenNotReceived;
    return result;
}

inline auth_helper::EAuthHelperError clientGrant(auth_helper::KpAuthenticationHelper& helper,
                                                 auth_helper::SAuthToken& token)
{
    return waitForGrant([&helper](auto done) { helper.requestTokenWithClientCredentials(done); }, token);
}

inline auth_helper::EAuthHelperError refreshGrant(auth_helper::KpAuthenticationHelper& helper,
                                                  auth_helper::SAuthToken& token)
{
    return waitForGrant([&helper](auto done) { helper.requestTokenWithRefresToken(done); }, token);
}

inline auth_helper::EAuthHelperError codeGrant(auth_helper::KpAuthenticationHelper& helper, const QString& code,
                                               const QString& redirectUri, auth_helper::SAuthToken& token)
{
    return waitForGrant([&](auto done) { helper.requestTokenWithPKCE(code, redirectUri, done); }, token);
}

} // namespace ktest
