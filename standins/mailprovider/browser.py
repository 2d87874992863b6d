#!/usr/bin/env python3
"""The tests' web browser: opens the authorisation URL (its one argument),
follows the provider's redirect to the program's loopback listener and writes
the page the listener answers to $MAILPROVIDER_BROWSER_PAGE (appended, one
JSON line per visit). Trusts the CA in $MAILPROVIDER_CA_FILE."""

import json
import os
import ssl
import sys
import urllib.error
import urllib.parse
import urllib.request


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


def note(entry):
    path = os.environ.get("MAILPROVIDER_BROWSER_PAGE")
    if path:
        with open(path, "a") as f:
            f.write(json.dumps(entry) + "\n")


def main():
    context = ssl.create_default_context(cafile=os.environ.get("MAILPROVIDER_CA_FILE"))
    # Loopback only: no proxy from the environment.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}),
                                         urllib.request.HTTPSHandler(context=context), NoRedirect)
    try:
        with opener.open(sys.argv[1], timeout=30) as reply:
            note({"provider": reply.status})
            return 0  # no redirect: the user never answers
    except urllib.error.HTTPError as error:
        location = error.headers.get("Location")
        if error.code not in (301, 302, 303, 307) or not location:
            note({"provider": error.code})
            return 0
    if urllib.parse.urlsplit(location).hostname != "127.0.0.1":
        note({"refused": location})
        return 1
    try:
        with opener.open(location, timeout=60) as reply:
            note({"status": reply.status, "page": reply.read().decode("utf-8", "replace")})
    except urllib.error.HTTPError as error:
        note({"status": error.code, "page": error.read().decode("utf-8", "replace")})
    return 0


if __name__ == "__main__":
    sys.exit(main())
