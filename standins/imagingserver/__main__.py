"""Stand-in for the clinic's imaging web server.

Serves the REST API under /api/v1/... and /epiapi/analysischarts and the OAuth2
endpoints /oauth/auth, /oauth/token and /oauth/session/end from an embedded
store (SQLite and a files folder) inside DATA_DIR. A demo clinic is written on
the first start: one user account, one OAuth2 client, the shared setting values
read before log-in, three patients with recordsets, a lateral cephalogram
(DICOM made with DCMTK), a photo, thumbnails and the Steiner and Downs analyses.

Usage:
  python3 -m imagingserver --data DIR [--port 0] [--tls-port -1] [--port-file FILE]

  --port N         plain HTTP port; 0 picks a free one, -1 turns HTTP off (default 0)
  --tls-port N     HTTPS port with a certificate from a local test CA that is
                   generated once in DIR/tls (ca.pem is the CA to trust); -1 off
  --host ADDR      listen address, default 127.0.0.1; other than loopback only
                   with --allow-remote
  --port-file F    written once listening: JSON with host, port, tlsPort, caCert,
                   pid and baseUrl, so a test or script can find the server
  --user NAME / --password PW / --password-file F
                   the log-in account (default user "admin"); without a password
                   on the first start one is generated
  --client-id ID / --client-secret S
                   the OAuth2 client (default id "kalvora"); without a secret on
                   the first start one is generated
  --credentials-file F
                   JSON {"user", "password", "clientId", "clientSecret"} in place of
                   the four options above, so no secret shows in the process list
                   Generated values are written to DIR/credentials.json (mode 0600).
  --token-lifetime S   lifetime of access tokens in seconds (default 3600)
  --no-login       seed LogInSettings/isEnabled as "false" (first start only)
  --no-practice    seed no clinic record, opening hours or chairs (first start only)
  --no-profilogram-normal-data
                   answer the profilogram's normal data with an empty list
  --security-code C    a feature security code the server accepts (repeatable)
  --server-version V   the version "/api/v1/info/versions" reports (default 5.6.0)
  --setting SECTION/KEY=VALUE
                   stores a setting value at every start (repeatable)
  --release-version V  the program version the update feed announces (default 1.3.9)
  --request-log F  appends one JSON line per request: method, path as sent,
                   whether it carried a bearer token, how many requests the
                   server was handling then, this one included ("inFlight"),
                   when its body had arrived (seconds of a monotonic clock, "at"),
                   a JSON body ("body") and
                   of a multipart body the file names ("files"), the
                   short text fields ("fields") and each file part's file
                   name and size by part name ("fileParts"); each entry has its
                   number ("seq"), the body's size and SHA-1 ("bodyBytes",
                   "bodySha1") and each file part its SHA-1 ("sha1")
  --status-log F   appends one JSON line per answer sent: the request's "seq",
                   method, path, HTTP status ("status"), the errorCode of a
                   JSON answer, else null, and when the answer was ready ("at",
                   the request log's clock)
  --refuse-request METHOD PREFIX NTH
                   answers the NTH request of METHOD whose raw path starts with
                   PREFIX with error code 9001 and leaves the data as it is (repeatable)
  --drop-reply METHOD PREFIX NTH
                   carries out the NTH request of METHOD whose raw path starts with
                   PREFIX as any other, then closes the connection without its
                   answer, as a reply lost on the way does (repeatable)
  --fail-request METHOD PATH NTH STATUS
                   answers the NTH request of METHOD on the raw PATH (an API path)
                   with the HTTP STATUS (a 401 as for a refused token) and leaves
                   the data as it is (repeatable)
  --hold-request METHOD PREFIX FILE
                   a request of METHOD whose raw path starts with PREFIX waits,
                   before it is carried out, while FILE exists (at most 300 s):
                   a test lets it go on by removing FILE (repeatable)
  --hold-nth METHOD PATH NTH FILE
                   as --hold-request, for the NTH request of METHOD on the raw
                   PATH itself (not a prefix), counted from the start (repeatable)
  --reply-delay S  answers every request S seconds late, as a slow server does
  --token-delay S  answers the token endpoint (/oauth/token) S seconds late, on top
                   of --reply-delay; the grant is made (or refused) when the request
                   arrives, only its answer is late
  --list-twice KIND MODALITY NAME
                   the by-all-modalities reply of KIND (landmarks, guidelines,
                   measurements, analyses) lists that definition of MODALITY a
                   second time, after the others of its modality, as a server
                   holding two of one name would (repeatable)
  --hostile-reply KIND METHOD PATH-REGEX
                   answers every request of METHOD whose raw path matches the
                   regular expression PATH-REGEX (searched) with its reply made
                   hostile (repeatable; the first matching switch holds). A JSON
                   reply keeps errorCode and errorMessage, every other field is
                   changed by KIND: deep-nesting (each value 100000 arrays deep),
                   nulls, wrong-types (strings as numbers, numbers as strings,
                   booleans as objects), huge-strings (the first three strings
                   10 MB each), huge-arrays (the outermost arrays 20000 items),
                   bad-numbers (numbers and numeric strings NaN, inf, -inf, 1e308,
                   -1e308, 2147483648 in turn); empty-body (200 with no body at
                   all) and empty-object (the body {}) replace the whole reply,
                   errorCode too; not-found-bare (404 with no body and no
                   Content-Type), not-found-html (404 with a web server's HTML
                   page), not-found-text (404 text/plain) and not-found-json
                   (404 JSON without errorCode) answer any reply as a web server
                   in front of the imaging server does. An XML file reply: deep-nesting
                   (100000 elements inside the root), entity-expansion (a DTD of
                   10^9 expansions used in the root), nulls (empty body),
                   wrong-types and bad-numbers (numeric attributes and texts),
                   bad-coordinates (only the X, Y, X1, Y1, X2, Y2, Left, Top,
                   Width and Height attributes, the bad numbers in turn),
                   huge-strings (the first three text attributes 10 MB each),
                   huge-arrays (the root's first child 20000 times). Other files,
                   and replies a KIND leaves as they are, are sent unchanged.
                   Any file reply: oversized (the file's bytes repeated to 2 GiB,
                   streamed without a Content-Length). A zip reply: zip-large
                   (each entry 8 MiB of deflated zeros, sizes true), zip-many
                   (30000 empty entries after its own).
  --fault-log F    appends one JSON line per fault a switch above injects, written
                   before its answer goes out: "fault" (refused, failed, delayed,
                   listed twice, no normal data, dropped, hostile with "kind", the
                   "fields" changed (the first 50), how many ("changed") and the
                   reply's "bytes"), "switch" (the switch and its
                   values), what it did ("errorCode", "status", "seconds"; a delayed
                   request also when its answer went out, "answered", on the clock
                   of the request log's "at") and the
                   request it hit as the request log tells it (method, path as
                   sent, "at", "body", "files", "fields")

Log-in without a browser: POST /oauth/auth with the authorisation request's
parameters plus "username" and "password" (form-encoded); the answer is a 302
to the redirect URI with "code" and "state". The code is exchanged at
/oauth/token with the PKCE verifier (S256 is checked).

Errors are JSON {"errorCode": n, "errorMessage": text} with n the HTTP status;
OAuth errors are {"error", "error_description"}.
"""

import argparse
import ipaddress
import json
import os
import re
import secrets
import signal
import sys
import threading

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "imagingserver"

from imagingserver import definitionstore, hostile, patientlists, profilogramdemo, seed, server, tlsutil  # noqa: E402
from imagingserver.oauth import OAuth  # noqa: E402
from imagingserver.store import Store, digest  # noqa: E402


def parse_args(argv):
    p = argparse.ArgumentParser(prog="imagingserver", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--data", required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--allow-remote", action="store_true")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--tls-port", type=int, default=-1)
    p.add_argument("--tls-name", action="append", default=[],
                   help="extra certificate name (DNS name or IP address)")
    p.add_argument("--port-file")
    p.add_argument("--user", default="admin")
    p.add_argument("--password")
    p.add_argument("--password-file")
    p.add_argument("--client-id", default="kalvora")
    p.add_argument("--client-secret")
    p.add_argument("--credentials-file",
                   help="JSON with user, password, clientId and clientSecret (keeps them off the command line)")
    p.add_argument("--token-lifetime", type=float, default=3600.0)
    p.add_argument("--no-login", action="store_true")
    p.add_argument("--no-practice", action="store_true")
    p.add_argument("--security-code", action="append", default=[])
    p.add_argument("--server-version", default="5.6.0")
    p.add_argument("--setting", action="append", default=[])
    p.add_argument("--release-version", default="1.3.9")
    p.add_argument("--request-log")
    p.add_argument("--fault-log")
    p.add_argument("--status-log")
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--seed-patients", type=int, default=0,
                   help="on first start, also generated patients P00001 and on (for measuring large lists)")
    p.add_argument("--search-reply-rows", type=int, default=0,
                   help="the patient searches and recent lists answer this many generated rows, "
                        "whatever page they asked for (an overlong or oversized reply)")
    p.add_argument("--no-analyses", action="store_true",
                   help="on first start, seed no analysis definitions (formulas, modalities and races stay)")
    p.add_argument("--no-profilogram-normal-data", action="store_true",
                   help="answer the profilogram's normal data with an empty list")
    p.add_argument("--migrated-version", type=int,
                   help="marks that orthodontic data version as migrated")
    p.add_argument("--fail-request", nargs=4, action="append", default=[],
                   metavar=("METHOD", "PATH", "NTH", "STATUS"),
                   help="fails the NTH request of METHOD on the raw PATH with STATUS")
    p.add_argument("--refuse-request", nargs=3, action="append", default=[],
                   metavar=("METHOD", "PREFIX", "NTH"))
    p.add_argument("--drop-reply", nargs=3, action="append", default=[],
                   metavar=("METHOD", "PREFIX", "NTH"))
    p.add_argument("--hostile-reply", nargs=3, action="append", default=[],
                   metavar=("KIND", "METHOD", "PATH-REGEX"))
    p.add_argument("--hold-request", nargs=3, action="append", default=[],
                   metavar=("METHOD", "PREFIX", "FILE"))
    p.add_argument("--hold-nth", nargs=4, action="append", default=[],
                   metavar=("METHOD", "PATH", "NTH", "FILE"))
    p.add_argument("--reply-delay", type=float, default=0.0)
    p.add_argument("--token-delay", type=float, default=0.0)
    p.add_argument("--list-twice", nargs=3, action="append", default=[],
                   metavar=("KIND", "MODALITY", "NAME"))
    args = p.parse_args(argv)
    for kind, _, _ in args.list_twice:
        if kind not in definitionstore.KINDS:
            p.error("--list-twice takes a KIND of " + ", ".join(definitionstore.KINDS))
    for switch, given in (("--refuse-request", args.refuse_request), ("--drop-reply", args.drop_reply),
                          ("--hold-nth", [entry[:3] for entry in args.hold_nth])):
        for _, _, nth in given:
            if not nth.isdigit() or int(nth) < 1:
                p.error(switch + " takes a positive NTH")
    for kind, _, regex in args.hostile_reply:
        if kind not in hostile.KINDS:
            p.error("--hostile-reply takes a KIND of " + ", ".join(hostile.KINDS))
        try:
            re.compile(regex)
        except re.error as e:
            p.error("--hostile-reply: bad PATH-REGEX %r: %s" % (regex, e))
    if args.reply_delay < 0:
        p.error("--reply-delay takes seconds, 0 or more")
    if args.token_delay < 0:
        p.error("--token-delay takes seconds, 0 or more")
    if args.seed_patients < 0 or args.seed_patients > 1000000:
        p.error("--seed-patients takes 0 to 1000000")
    if args.search_reply_rows < 0 or args.search_reply_rows > 10000000:
        p.error("--search-reply-rows takes 0 to 10000000")
    args.settings = []
    for text in args.setting:
        name, sep, value = text.partition("=")
        section, slash, key = name.partition("/")
        if not sep or not slash or not section or not key:
            p.error("--setting takes SECTION/KEY=VALUE")
        args.settings.append((section, key, value))
    for port in (args.port, args.tls_port):
        if port < -1 or port > 65535:
            p.error("ports are -1 (off), 0 (free port) or 1-65535")
    if args.port == -1 and args.tls_port == -1:
        p.error("both HTTP and HTTPS are off")
    if args.token_lifetime <= 0:
        p.error("--token-lifetime must be positive")
    if not args.allow_remote and not is_loopback(args.host):
        p.error("refusing to listen on %s: not a loopback address (use --allow-remote)"
                % args.host)
    if args.password_file:
        with open(args.password_file, encoding="utf-8") as f:
            args.password = f.read().strip()
    if args.credentials_file:
        with open(args.credentials_file, encoding="utf-8") as f:
            creds = json.load(f)
        args.user = creds.get("user", args.user)
        args.password = creds.get("password", args.password)
        args.client_id = creds.get("clientId", args.client_id)
        args.client_secret = creds.get("clientSecret", args.client_secret)
    return args


def is_loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def write_private_json(path, obj):
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=2)
    os.replace(tmp, path)


def prepare_store(args):
    store = Store(args.data)
    generated = {}
    first = store.meta("seeded") != "1"
    password, secret = args.password, args.client_secret
    if first:
        if not password:
            password = generated["password"] = secrets.token_urlsafe(12)
        if not secret:
            secret = generated["clientSecret"] = secrets.token_urlsafe(24)
        seed.seed(store, args.user, password, args.client_id, secret, not args.no_login,
                  practice_data=not args.no_practice)
        # A second demo account without the right to edit shared contents.
        store.set_user(seed.VIEWER_USER, password, dict(seed.ADMIN_RIGHTS, bSharedContentsEdit=False))
        if args.seed_patients:
            patientlists.seed_many(store, args.seed_patients)
        if generated:
            write_private_json(os.path.join(store.data_dir, "credentials.json"),
                               dict(generated, user=args.user, clientId=args.client_id))
    else:
        info = store.user_info(args.user)
        if password:
            store.set_user(args.user, password, info or dict(seed.ADMIN_RIGHTS))
        if secret:
            store.set_client(args.client_id, secret)
    with store.tx() as db:
        for code in args.security_code:
            db.execute("INSERT OR IGNORE INTO security_codes(code_hash) VALUES (?)",
                       (digest(code),))
        for section, key, value in args.settings:
            store.put_setting(db, section, key, value)
    return store


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    store = prepare_store(args)
    profilogramdemo.serve_normal_data = not args.no_profilogram_normal_data
    patientlists.search_reply_rows = args.search_reply_rows
    config = server.Config(verbose=args.verbose, server_version=args.server_version,
                           release_version=args.release_version, request_log=args.request_log,
                           fault_log=args.fault_log, status_log=args.status_log,
                           refusals=[[m.upper(), prefix, int(nth), 0] for m, prefix, nth in args.refuse_request],
                           drops=[[m.upper(), prefix, int(nth), 0] for m, prefix, nth in args.drop_reply],
                           hostile=hostile.HostileReplies(args.hostile_reply),
                           holds=[[m.upper(), prefix, path, 0, 0] for m, prefix, path in args.hold_request]
                           + [[m.upper(), exact, path, int(nth), 0] for m, exact, nth, path in args.hold_nth],
                           reply_delay=args.reply_delay, token_delay=args.token_delay)
    listeners = []
    if args.port != -1:
        listeners.append(("http", server.Server((args.host, args.port), None)))
    ca_pem = None
    if args.tls_port != -1:
        names = ["localhost", "127.0.0.1", "127.0.0.2", "::1"] + args.tls_name
        if args.host not in names:
            names.append(args.host)
        ca_pem, pem, key = tlsutil.ensure_certificates(store.data_dir, names)
        listeners.append(("https", server.Server((args.host, args.tls_port), None,
                                                 tlsutil.server_context(pem, key))))
    scheme, first = listeners[-1]
    issuer = "%s://%s:%d/oauth" % (scheme, args.host, first.server_address[1])
    definitions = definitionstore.StoredDefinitions(store, not args.no_analyses, args.migrated_version)
    for method, path, nth, status in args.fail_request:
        definitions.add_fault(method, path, nth, status)
    definitions.listed_twice = [tuple(entry) for entry in args.list_twice]
    app = server.App(store, OAuth(store, issuer, args.token_lifetime), definitions, config)
    info = {"host": args.host, "port": None, "tlsPort": None, "caCert": ca_pem,
            "pid": os.getpid(), "dataDir": store.data_dir}
    for scheme, srv in listeners:
        srv.app = app
        port = srv.server_address[1]
        info["port" if scheme == "http" else "tlsPort"] = port
        info.setdefault("baseUrl", "%s://%s:%d" % (scheme, args.host, port))
        print("imagingserver listening on %s://%s:%d" % (scheme, args.host, port), flush=True)
        server.serve_in_thread(srv)
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(info, f)
        os.replace(tmp, args.port_file)

    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stop.set())
    stop.wait()
    for _, srv in listeners:
        srv.shutdown()
        srv.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
