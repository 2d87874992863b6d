"""OAuth2 / OpenID Connect side of the stand-in: codes with PKCE, tokens, sessions."""

import base64
import hashlib
import hmac
import ipaddress
import json
import secrets
import time
import urllib.parse

from .store import StoreError, digest

CODE_LIFETIME = 120
SESSION_LIFETIME = 8 * 3600
REFRESH_LIFETIME = 30 * 24 * 3600


class OAuthError(Exception):
    def __init__(self, status, error, description):
        super().__init__(description)
        self.status = status
        self.error = error
        self.description = description

    def body(self):
        return {"error": self.error, "error_description": self.description}


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode("ascii")


def s256(verifier):
    return b64url(hashlib.sha256(verifier.encode("ascii", "strict")).digest())


def is_loopback_redirect(uri):
    """Redirects go only to a callback on this machine."""
    try:
        parts = urllib.parse.urlsplit(uri)
    except ValueError:
        return False
    if parts.scheme not in ("http", "https") or not parts.hostname:
        return False
    if parts.hostname == "localhost":
        return True
    try:
        return ipaddress.ip_address(parts.hostname).is_loopback
    except ValueError:
        return False


def with_query(uri, params):
    parts = urllib.parse.urlsplit(uri)
    query = parts.query + ("&" if parts.query else "") + urllib.parse.urlencode(params)
    return urllib.parse.urlunsplit((parts.scheme, parts.netloc, parts.path, query, ""))


class OAuth:
    def __init__(self, store, issuer, token_lifetime):
        self.store = store
        self.issuer = issuer
        self.token_lifetime = token_lifetime
        key = store.meta("id_token_key")
        if key is None:
            key = secrets.token_hex(32)
            store.set_meta("id_token_key", key)
        self.key = bytes.fromhex(key)

    # --- authorisation request --------------------------------------------
    def check_auth_request(self, q):
        client_id = q.get("client_id", "")
        redirect_uri = q.get("redirect_uri", "")
        if not self.store.client_exists(client_id):
            raise OAuthError(400, "unauthorized_client", "Unknown client_id")
        if not is_loopback_redirect(redirect_uri):
            raise OAuthError(400, "invalid_request", "redirect_uri must be a loopback callback")
        return client_id, redirect_uri

    def auth_params_error(self, q):
        """Errors that are reported to the redirect URI (it was validated before)."""
        response_type = q.get("response_type", "")
        if response_type not in ("code", "none"):
            return "unsupported_response_type", "response_type must be code"
        if response_type == "code":
            if q.get("code_challenge_method", "") != "S256":
                return "invalid_request", "code_challenge_method must be S256"
            challenge = q.get("code_challenge", "")
            if not (43 <= len(challenge) <= 128):
                return "invalid_request", "code_challenge missing or malformed"
        return None

    def issue_code(self, q, subject, session):
        code = secrets.token_urlsafe(32)
        with self.store.tx() as db:
            db.execute("INSERT INTO auth_codes(code_hash, client_id, redirect_uri, challenge, scope, "
                       "nonce, subject, session, expires) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       (digest(code), q["client_id"], q["redirect_uri"], q["code_challenge"],
                        q.get("scope", ""), q.get("nonce", ""), subject, session,
                        time.time() + CODE_LIFETIME))
        return code

    # --- browser sessions -----------------------------------------------------
    def open_session(self, subject):
        sid = secrets.token_urlsafe(32)
        with self.store.tx() as db:
            db.execute("INSERT INTO sessions(session_hash, subject, expires) VALUES (?, ?, ?)",
                       (digest(sid), subject, time.time() + SESSION_LIFETIME))
        return sid

    def session_subject(self, sid):
        if not sid:
            return None
        row = self.store.one("SELECT * FROM sessions WHERE session_hash=?", (digest(sid),))
        if not row or row["revoked"] or row["expires"] < time.time():
            return None
        return row["subject"]

    def end_session(self, sid=None, id_token=None):
        """Ends the browser session and revokes the tokens issued in it."""
        sessions = set()
        if sid:
            sessions.add(digest(sid))
        claims = self.decode_id_token(id_token) if id_token else None
        if claims and claims.get("sid"):
            sessions.add(claims["sid"])
        with self.store.tx() as db:
            for s in sessions:
                db.execute("UPDATE sessions SET revoked=1 WHERE session_hash=?", (s,))
                db.execute("UPDATE tokens SET revoked=1 WHERE session=?", (s,))
        return bool(sessions)

    # --- token endpoint -----------------------------------------------------
    def authenticate_client(self, form, basic):
        if basic is not None:
            client_id, secret = basic
        else:
            client_id, secret = form.get("client_id", ""), form.get("client_secret", "")
        if not client_id or not self.store.check_client(client_id, secret):
            raise OAuthError(401, "invalid_client", "Client authentication failed")
        return client_id

    def token(self, form, basic):
        grant = form.get("grant_type", "")
        if grant not in ("authorization_code", "client_credentials", "refresh_token"):
            raise OAuthError(400, "unsupported_grant_type", "Unsupported grant_type")
        client_id = self.authenticate_client(form, basic)
        if grant == "authorization_code":
            return self._grant_code(client_id, form)
        if grant == "client_credentials":
            return self._tokens(client_id, "", "", form.get("scope", ""), "", refresh=False)
        return self._grant_refresh(client_id, form)

    def _grant_code(self, client_id, form):
        code = form.get("code", "")
        verifier = form.get("code_verifier", "")
        with self.store.tx() as db:
            row = db.execute("SELECT * FROM auth_codes WHERE code_hash=?",
                             (digest(code),)).fetchone()
            if row is not None:
                db.execute("UPDATE auth_codes SET used=1 WHERE code_hash=?", (digest(code),))
        if row is None or row["used"] or row["expires"] < time.time():
            if row is not None and row["used"]:
                # A replayed code revokes what the first exchange issued.
                with self.store.tx() as db:
                    db.execute("UPDATE tokens SET revoked=1 WHERE session=? AND client_id=?",
                               (row["session"], row["client_id"]))
            raise OAuthError(400, "invalid_grant", "Authorization code invalid or expired")
        if row["client_id"] != client_id:
            raise OAuthError(400, "invalid_grant", "Code was issued to another client")
        if form.get("redirect_uri", "") != row["redirect_uri"]:
            raise OAuthError(400, "invalid_grant", "redirect_uri does not match")
        if not verifier or not (43 <= len(verifier) <= 128):
            raise OAuthError(400, "invalid_grant", "code_verifier missing or malformed")
        try:
            ok = hmac.compare_digest(s256(verifier), row["challenge"])
        except UnicodeEncodeError:
            ok = False
        if not ok:
            raise OAuthError(400, "invalid_grant", "PKCE verification failed")
        return self._tokens(client_id, row["subject"], row["session"], row["scope"], row["nonce"],
                            refresh=True)

    def _grant_refresh(self, client_id, form):
        token = form.get("refresh_token", "")
        with self.store.tx() as db:
            row = db.execute("SELECT * FROM tokens WHERE token_hash=? AND kind='refresh'",
                             (digest(token),)).fetchone()
            valid = row is not None and not row["revoked"] and row["expires"] >= time.time() \
                and row["client_id"] == client_id
            if valid:
                db.execute("UPDATE tokens SET revoked=1 WHERE token_hash=?", (digest(token),))
        if not valid:
            raise OAuthError(400, "invalid_grant", "Refresh token invalid, expired or revoked")
        return self._tokens(client_id, row["subject"], row["session"], row["scope"], "",
                            refresh=True)

    def _tokens(self, client_id, subject, session, scope, nonce, refresh):
        now = time.time()
        access = secrets.token_urlsafe(32)
        rows = [(digest(access), "access", now + self.token_lifetime)]
        reply = {"access_token": access, "token_type": "Bearer",
                 "expires_in": int(self.token_lifetime), "scope": scope}
        if refresh:
            refresh_token = secrets.token_urlsafe(32)
            rows.append((digest(refresh_token), "refresh", now + REFRESH_LIFETIME))
            reply["refresh_token"] = refresh_token
        if subject:
            reply["id_token"] = self.id_token(client_id, subject, session, scope, nonce, now)
        with self.store.tx() as db:
            for token_hash, kind, expires in rows:
                db.execute("INSERT INTO tokens(token_hash, kind, client_id, subject, session, scope, "
                           "nonce, expires) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           (token_hash, kind, client_id, subject, session, scope, nonce, expires))
        return reply

    # --- ID tokens ------------------------------------------------------------
    def id_token(self, client_id, subject, session, scope, nonce, now):
        claims = {"iss": self.issuer, "sub": subject, "aud": client_id, "exp": int(now) +
                  int(self.token_lifetime), "iat": int(now), "client_id": client_id,
                  "client_name": client_id, "scope": scope, "loginId": subject, "name": subject,
                  "sid": session}
        if nonce:
            claims["nonce"] = nonce
        header = b64url(json.dumps({"alg": "HS256", "typ": "JWT"}).encode())
        payload = b64url(json.dumps(claims).encode())
        signature = hmac.new(self.key, (header + "." + payload).encode(), hashlib.sha256).digest()
        return header + "." + payload + "." + b64url(signature)

    def decode_id_token(self, token):
        try:
            header, payload, signature = token.split(".")
            expected = hmac.new(self.key, (header + "." + payload).encode(),
                                hashlib.sha256).digest()
            if not hmac.compare_digest(b64url(expected), signature):
                return None
            return json.loads(base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4)))
        except (ValueError, UnicodeError):
            return None

    # --- bearer check ---------------------------------------------------------
    def check_bearer(self, header):
        if not header or not header.startswith("Bearer "):
            raise StoreError(401, "Missing bearer token")
        token = header[len("Bearer "):].strip()
        row = self.store.one("SELECT * FROM tokens WHERE token_hash=? AND kind='access'",
                             (digest(token),))
        if row is None or row["revoked"]:
            raise StoreError(401, "Unknown or revoked bearer token")
        if row["expires"] < time.time():
            raise StoreError(401, "Bearer token expired")
        return row["subject"]
