"""SMTP stand-in on 127.0.0.1 with an ephemeral port, on aiosmtpd.

  /usr/bin/python3 -m smtp --record DIR --port-file FILE --cert PEM --key KEY
      [--security none|starttls|tls] [--user U --password P] [--oauth-token T]
      [--bad-quit] [--port N]

starttls requires STARTTLS before any other command; tls is implicit TLS.
AUTH PLAIN and LOGIN take the test account, XOAUTH2 the given token. Each
message is recorded (smtp/record.py). --bad-quit answers QUIT with an error.
"""

import argparse
import asyncio
import base64
import json
import logging
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

from smtp import record


class Handler:
    def __init__(self, args):
        self.args = args

    async def handle_DATA(self, server, session, envelope):
        record.store(self.args.record, envelope.original_content or envelope.content,
                     {"mailFrom": envelope.mail_from, "rcptTos": list(envelope.rcpt_tos)})
        return "250 OK"

    async def auth_XOAUTH2(self, server, args):
        if len(args) < 2 or not self.args.oauth_token:
            return AuthResult(success=False, handled=False)
        try:
            fields = base64.b64decode(args[1]).decode().split("\x01")
        except Exception:
            return AuthResult(success=False, handled=False)
        values = dict(f.split("=", 1) for f in fields if "=" in f)
        ok = (values.get("user") == self.args.user
              and values.get("auth") == "Bearer " + self.args.oauth_token)
        return AuthResult(success=ok, handled=False)


class BadQuitHandler(Handler):
    async def handle_QUIT(self, server, session, envelope):
        return "421 4.3.0 Closing without a goodbye"


def main():
    # aiosmtpd warns about its own session field on every log-in.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--security", choices=("none", "starttls", "tls"), default="starttls")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--oauth-token", default="")
    parser.add_argument("--bad-quit", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    context = None
    if args.security != "none":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    handler = (BadQuitHandler if args.bad_quit else Handler)(args)

    def factory():
        return SMTP(handler, hostname="127.0.0.1",
                    tls_context=context if args.security == "starttls" else None,
                    require_starttls=args.security == "starttls",
                    # Implicit TLS is TLS from the first byte; aiosmtpd only knows STARTTLS's.
                    auth_require_tls=args.security == "starttls",
                    authenticator=authenticator)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=args.port, ssl=context if args.security == "tls" else None))
    port = server.sockets[0].getsockname()[1]
    with open(args.port_file + ".part", "w") as f:
        json.dump({"port": port}, f)
    os.replace(args.port_file + ".part", args.port_file)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.run_forever()
    server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
