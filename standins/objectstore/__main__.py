"""Stand-in for S3-compatible object storage, for tests on loopback.

Serves PUT, GET and DELETE of objects and ListObjects (version 1, XML replies)
on bucket folders under ROOT, path-style (/BUCKET/KEY) and virtual-host style
(Host: BUCKET.<domain>). Every request must carry an AWS Signature Version 4
Authorization header; it is checked with botocore's own signer over the
received method, path, query and signed headers. A mismatch is answered with
403 SignatureDoesNotMatch. Signed payload hashes are checked against the body;
UNSIGNED-PAYLOAD is accepted.

Run it with Debian's interpreter, which has python3-botocore:
  /usr/bin/python3 -m objectstore --root DIR [options]

  --port N            port, 0 picks a free one (default 0)
  --host ADDR         listen address, loopback only (default 127.0.0.1)
  --port-file F       written once listening: JSON with host, port, scheme, caCert, pid
  --tls               HTTPS with a certificate from a local test CA made once in ROOT/tls
  --tls-cert PEM --tls-key KEY
                      HTTPS with this certificate (for a CA the test made itself)
  --credentials-file F  JSON {"accessKeyId", "secretAccessKey"}; default "test-access-key"
                      and "test-secret-key"
  --region R          the region requests must be signed for (default us-east-1)
  --bucket NAME       a bucket created at start (repeatable)
  --virtual-domain D  Host names BUCKET.D address a bucket (repeatable; default localhost)
  --stall-after N     stop reading every PUT body after N bytes and keep the connection
                      open (for --stall-hold seconds, default 60)
  --fail METHOD=STATUS:CODE
                      answer every METHOD request that passed the signature check with
                      that S3 error (repeatable)
  --request-log F     appends one JSON line per request: method, path, query, host,
                      signed headers, payload hash, status
"""

import argparse
import ipaddress
import json
import os
import signal
import sys
import threading

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "objectstore"

from objectstore import server  # noqa: E402


def is_loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def parse_args(argv):
    p = argparse.ArgumentParser(prog="objectstore", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--root", required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file")
    p.add_argument("--tls", action="store_true")
    p.add_argument("--tls-cert")
    p.add_argument("--tls-key")
    p.add_argument("--credentials-file")
    p.add_argument("--region", default="us-east-1")
    p.add_argument("--bucket", action="append", default=[])
    p.add_argument("--virtual-domain", action="append", default=[])
    p.add_argument("--stall-after", type=int, default=-1)
    p.add_argument("--stall-hold", type=float, default=60.0)
    p.add_argument("--fail", action="append", default=[])
    p.add_argument("--request-log")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)
    if not is_loopback(args.host):
        p.error("refusing to listen on %s: not a loopback address" % args.host)
    if args.port < 0 or args.port > 65535:
        p.error("--port takes 0 (free port) or 1-65535")
    if bool(args.tls_cert) != bool(args.tls_key):
        p.error("--tls-cert and --tls-key go together")
    args.failures = {}
    for text in args.fail:
        method, sep, rest = text.partition("=")
        status, colon, code = rest.partition(":")
        if not sep or not colon or not status.isdigit() or not code:
            p.error("--fail takes METHOD=STATUS:CODE")
        args.failures[method.upper()] = (int(status), code)
    for name in args.bucket:
        if not server.valid_bucket_name(name):
            p.error("not a bucket name: %s" % name)
    args.access_key, args.secret_key = "test-access-key", "test-secret-key"
    if args.credentials_file:
        with open(args.credentials_file, encoding="utf-8") as f:
            creds = json.load(f)
        args.access_key = creds.get("accessKeyId", args.access_key)
        args.secret_key = creds.get("secretAccessKey", args.secret_key)
    if not args.virtual_domain:
        args.virtual_domain = ["localhost"]
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    os.makedirs(args.root, exist_ok=True)
    for name in args.bucket:
        os.makedirs(os.path.join(args.root, name), exist_ok=True)
    context, ca_pem = None, None
    if args.tls_cert:
        from imagingserver import tlsutil
        context = tlsutil.server_context(args.tls_cert, args.tls_key)
    elif args.tls:
        from imagingserver import tlsutil
        ca_pem, pem, key = tlsutil.ensure_certificates(
            args.root, ["localhost", "127.0.0.1", "::1", args.host])
        context = tlsutil.server_context(pem, key)
    config = server.Config(root=os.path.abspath(args.root), region=args.region,
                           access_key=args.access_key, secret_key=args.secret_key,
                           virtual_domains=[d.lower() for d in args.virtual_domain],
                           stall_after=args.stall_after, stall_hold=args.stall_hold,
                           failures=args.failures, request_log=args.request_log,
                           verbose=args.verbose, scheme="https" if context else "http")
    srv = server.Server((args.host, args.port), config, context)
    port = srv.server_address[1]
    info = {"host": args.host, "port": port, "scheme": config.scheme, "caCert": ca_pem,
            "pid": os.getpid()}
    print("objectstore listening on %s://%s:%d" % (config.scheme, args.host, port), flush=True)
    thread = threading.Thread(target=srv.serve_forever, daemon=True)
    thread.start()
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(info, f)
        os.replace(tmp, args.port_file)

    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stop.set())
    stop.wait()
    config.stopping.set()
    srv.shutdown()
    srv.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
