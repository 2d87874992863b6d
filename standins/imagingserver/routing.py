"""The web server's router: endpoint modules register their handlers here
with @route, and the server finds them by method and path. It imports no
endpoint module; `endpoints` imports them all."""

import json

from . import multipart
from .store import StoreError

ROUTES = []


def route(method, pattern, auth=True):
    segments = pattern.strip("/").split("/")

    def register(func):
        ROUTES.append((method, segments, auth, func))
        return func
    return register


def match(method, segments):
    """Finds the handler for a decoded path; returns (handler, auth, args) or a status."""
    path_found = False
    for m, pattern, auth, func in ROUTES:
        if len(pattern) != len(segments):
            continue
        args = {}
        for p, s in zip(pattern, segments):
            if p.startswith("{"):
                args[p[1:-1]] = s
            elif p != s:
                break
        else:
            path_found = True
            if m == method:
                return func, auth, args
    return 405 if path_found else 404


class Request:
    def __init__(self, api, method, args, body, content_type, query, subject):
        self.api = api
        self.method = method
        self.args = args
        self.body = body
        self.content_type = content_type or ""
        self.query = query
        self.subject = subject
        # Faults a switch injected into the reply: (kind, switch, effect), for the fault log.
        self.faults = []
        self._json = None

    def json(self):
        if self._json is None:
            if not self.body:
                raise StoreError(400, "Missing JSON body")
            try:
                self._json = json.loads(self.body.decode("utf-8"))
            except (UnicodeDecodeError, ValueError):
                raise StoreError(400, "Malformed JSON body")
            if not isinstance(self._json, dict):
                raise StoreError(400, "JSON body must be an object")
        return self._json

    def form(self):
        return multipart.parse(self.content_type, self.body)


class FileReply:
    def __init__(self, data, content_type="application/octet-stream"):
        self.data = data
        self.content_type = content_type


def ok(**members):
    reply = {"errorCode": 0, "errorMessage": ""}
    reply.update(members)
    return reply
