"""HTTP(S) front of the object storage stand-in: signature check, buckets, objects."""

import datetime
import email.utils
import hashlib
import http.server
import json
import os
import re
import sys
import tempfile
import threading
import urllib.parse
import uuid
from xml.sax.saxutils import escape

from botocore.auth import S3SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials

from tlshttpserver import LowLatencyHandler, TlsHttpServer

UNSIGNED_PAYLOAD = "UNSIGNED-PAYLOAD"
MAX_BODY = 1024 * 1024 * 1024
MAX_SKEW = datetime.timedelta(minutes=15)
CHUNK = 64 * 1024

AUTH_RE = re.compile(
    r"^AWS4-HMAC-SHA256\s+Credential=([^,\s]+)\s*,\s*SignedHeaders=([^,\s]+)\s*,\s*Signature=([0-9a-f]{64})\s*$")
BUCKET_RE = re.compile(r"^[a-z0-9][a-z0-9.-]{1,61}[a-z0-9]$")


def valid_bucket_name(name):
    return bool(BUCKET_RE.match(name)) and ".." not in name


class S3Error(Exception):
    def __init__(self, status, code, message, resource=""):
        super().__init__(message)
        self.status = status
        self.code = code
        self.message = message
        self.resource = resource


class Config:
    def __init__(self, **kw):
        self.root = None
        self.region = "us-east-1"
        self.access_key = ""
        self.secret_key = ""
        self.virtual_domains = ["localhost"]
        self.stall_after = -1
        self.stall_hold = 60.0
        self.failures = {}
        self.request_log = None
        self.verbose = False
        self.scheme = "http"
        self.__dict__.update(kw)
        self.stopping = threading.Event()
        self.log_lock = threading.Lock()


def object_path(root, bucket, key):
    """The file of KEY in BUCKET; keys that would leave the bucket folder are refused."""
    segments = key.split("/")
    if (not key or len(key.encode("utf-8")) > 1024 or "\0" in key or "\\" in key
            or any(s in ("", ".", "..") for s in segments)):
        raise S3Error(400, "InvalidArgument", "This stand-in cannot store the key %r." % key)
    folder = os.path.realpath(os.path.join(root, bucket))
    path = os.path.realpath(os.path.join(folder, *segments))
    if os.path.commonpath([folder, path]) != folder or path == folder:
        raise S3Error(400, "InvalidArgument", "The key leaves the bucket.")
    return path


def http_date(seconds):
    return email.utils.formatdate(seconds, usegmt=True)


def iso_date(seconds):
    return datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%S.000Z")


def etag_of(path):
    digest = hashlib.md5()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(CHUNK), b""):
            digest.update(chunk)
    return '"%s"' % digest.hexdigest()


class Handler(LowLatencyHandler):
    protocol_version = "HTTP/1.1"
    server_version = "objectstore-standin/1.0"
    timeout = 120

    def log_message(self, fmt, *args):
        if self.server.config.verbose:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    # --- replies ----------------------------------------------------------------
    def _reply(self, status, body=b"", content_type="application/xml", headers=()):
        self.status = status
        self._log()
        self.send_response(status)
        if body or status not in (204, 304):
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("x-amz-request-id", self.request_id)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD" and body:
            self.wfile.write(body)

    def _error(self, err):
        body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>%s</Code>"
                "<Message>%s</Message><Resource>%s</Resource><RequestId>%s</RequestId></Error>"
                % (escape(err.code), escape(err.message), escape(err.resource),
                   self.request_id)).encode("utf-8")
        self._reply(err.status, body)

    # --- request parts ----------------------------------------------------------
    def _split_target(self):
        raw_path, _, raw_query = self.path.partition("?")
        if not raw_path.startswith("/"):
            raise S3Error(400, "InvalidURI", "Couldn't parse the specified URI.")
        self.raw_path, self.raw_query = raw_path, raw_query
        self.query = urllib.parse.parse_qs(raw_query, keep_blank_values=True)
        host = (self.headers.get("Host") or "").strip().lower()
        name = host.rsplit(":", 1)[0] if not host.endswith("]") else host
        try:
            path = urllib.parse.unquote(raw_path, errors="strict")
        except UnicodeDecodeError:
            raise S3Error(400, "InvalidURI", "Couldn't parse the specified URI.")
        for domain in self.server.config.virtual_domains:
            if name.endswith("." + domain):
                self.bucket = name[:-len(domain) - 1]
                self.key = path[1:]
                self.style = "virtual"
                return
        bucket, _, key = path[1:].partition("/")
        self.bucket, self.key, self.style = bucket, key, "path"

    def _check_signature(self):
        config = self.server.config
        if "X-Amz-Signature" in self.query or "X-Amz-Credential" in self.query:
            raise S3Error(403, "AccessDenied", "This stand-in takes signed headers only.")
        match = AUTH_RE.match(self.headers.get("Authorization") or "")
        if not match:
            raise S3Error(403, "AccessDenied", "Access Denied")
        credential, signed_names, signature = match.groups()
        parts = credential.split("/")
        if len(parts) != 5 or parts[3] != "s3" or parts[4] != "aws4_request":
            raise S3Error(400, "AuthorizationHeaderMalformed", "The credential scope is malformed.")
        access_key, scope_date, region = parts[0], parts[1], parts[2]
        if access_key != config.access_key:
            raise S3Error(403, "InvalidAccessKeyId",
                          "The AWS Access Key Id you provided does not exist in our records.")
        if region != config.region:
            raise S3Error(400, "AuthorizationHeaderMalformed",
                          "The authorization header is malformed; the region '%s' is wrong; "
                          "expecting '%s'" % (region, config.region))
        amz_date = self.headers.get("x-amz-date") or ""
        try:
            when = datetime.datetime.strptime(amz_date, "%Y%m%dT%H%M%SZ").replace(
                tzinfo=datetime.timezone.utc)
        except ValueError:
            raise S3Error(403, "AccessDenied", "AWS authentication requires a valid Date or x-amz-date header")
        if abs(datetime.datetime.now(datetime.timezone.utc) - when) > MAX_SKEW:
            raise S3Error(403, "RequestTimeTooSkewed",
                          "The difference between the request time and the current time is too large.")
        if scope_date != amz_date[:8]:
            raise S3Error(403, "SignatureDoesNotMatch", "The credential date is not the request date.")
        names = signed_names.split(";")
        if "host" not in names or "x-amz-date" not in names:
            raise S3Error(403, "AccessDenied", "Host and x-amz-date must be signed.")
        payload_hash = self.headers.get("x-amz-content-sha256")
        if payload_hash is None:
            raise S3Error(400, "InvalidRequest",
                          "Missing required header for this request: x-amz-content-sha256")
        if "x-amz-content-sha256" not in names:
            raise S3Error(403, "AccessDenied", "x-amz-content-sha256 must be signed.")
        headers = {}
        for name in names:
            values = self.headers.get_all(name)
            if values is None:
                raise S3Error(403, "SignatureDoesNotMatch", "Signed header %s is missing." % name)
            headers[name] = ",".join(values)
        # botocore's signer over what arrived: method, path as sent, query, signed headers.
        url = "%s://%s%s" % (self.server.config.scheme, headers["host"], self.path)
        request = AWSRequest(method=self.command, url=url, headers=headers, data=b"")
        request.context["timestamp"] = amz_date
        auth = S3SigV4Auth(Credentials(config.access_key, config.secret_key), "s3", region)
        canonical = auth.canonical_request(request)
        expected = auth.signature(auth.string_to_sign(request, canonical), request)
        if expected != signature:
            raise S3Error(403, "SignatureDoesNotMatch",
                          "The request signature we calculated does not match the signature you "
                          "provided. Check your key and signing method.")
        self.payload_hash = payload_hash
        self.signed_headers = names

    def _log(self):
        """One line per request, written before the answer goes out."""
        config = self.server.config
        if self.logged or not config.request_log:
            return
        self.logged = True
        line = json.dumps({"method": self.command, "path": getattr(self, "raw_path", self.path),
                           "query": getattr(self, "raw_query", ""),
                           "host": self.headers.get("Host"), "style": getattr(self, "style", None),
                           "signedHeaders": getattr(self, "signed_headers", None),
                           "payloadHash": getattr(self, "payload_hash", None),
                           "status": getattr(self, "status", None)})
        with config.log_lock:
            with open(config.request_log, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    # --- dispatch ---------------------------------------------------------------
    def _handle(self):
        self.request_id = uuid.uuid4().hex[:16].upper()
        self.status = None
        self.logged = False
        body_pending = self.command == "PUT"
        try:
            self._split_target()
            self._check_signature()
            failure = self.server.config.failures.get(self.command)
            if failure:
                raise S3Error(failure[0], failure[1], "Failure switched on for %s." % self.command)
            if not self.bucket:
                raise S3Error(405, "MethodNotAllowed", "Listing buckets is not served.")
            if not valid_bucket_name(self.bucket):
                raise S3Error(400, "InvalidBucketName", "The specified bucket is not valid.",
                              self.bucket)
            folder = os.path.join(self.server.config.root, self.bucket)
            if not os.path.isdir(folder):
                raise S3Error(404, "NoSuchBucket", "The specified bucket does not exist.",
                              self.bucket)
            if not self.key:
                if self.command in ("GET", "HEAD"):
                    self._bucket_get(folder)
                else:
                    raise S3Error(405, "MethodNotAllowed",
                                  "The specified method is not allowed against this resource.")
            elif self.command == "PUT":
                body_pending = False
                self._put_object()
            elif self.command in ("GET", "HEAD"):
                self._get_object()
            elif self.command == "DELETE":
                self._delete_object()
            else:
                raise S3Error(405, "MethodNotAllowed",
                              "The specified method is not allowed against this resource.")
        except S3Error as err:
            if body_pending:
                # The body was not read; the connection cannot carry another request.
                self.close_connection = True
            if err.resource == "" and getattr(self, "raw_path", None):
                err.resource = self.raw_path
            self._error(err)
        finally:
            self._log()

    do_GET = do_HEAD = do_PUT = do_DELETE = _handle

    def do_POST(self):
        self.close_connection = True
        self._handle_unsupported()

    def _handle_unsupported(self):
        self.request_id = uuid.uuid4().hex[:16].upper()
        self.logged = False
        self._error(S3Error(501, "NotImplemented", "This stand-in does not serve this request."))

    # --- operations -------------------------------------------------------------
    def _bucket_get(self, folder):
        if "location" in self.query:
            body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocationConstraint "
                    "xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\">%s</LocationConstraint>"
                    % escape(self.server.config.region)).encode("utf-8")
            self._reply(200, body)
            return
        self._list_objects(folder)

    def _list_objects(self, folder):
        q = lambda name, default="": self.query.get(name, [default])[0]  # noqa: E731
        v2 = q("list-type") == "2"
        prefix, delimiter = q("prefix"), q("delimiter")
        start = q("start-after") if v2 else q("marker")
        if v2 and q("continuation-token"):
            start = q("continuation-token")
        try:
            max_keys = int(q("max-keys", "1000"))
        except ValueError:
            raise S3Error(400, "InvalidArgument", "max-keys is not a number.")
        max_keys = max(0, min(max_keys, 1000))
        keys = []
        for base, dirs, files in os.walk(folder):
            dirs.sort()
            for name in files:
                rel = os.path.relpath(os.path.join(base, name), folder)
                keys.append(rel.replace(os.sep, "/"))
        keys.sort(key=lambda k: k.encode("utf-8"))
        contents, prefixes, truncated, last = [], [], False, ""
        for key in keys:
            if not key.startswith(prefix) or (start and key.encode("utf-8") <= start.encode("utf-8")):
                continue
            if delimiter:
                cut = key.find(delimiter, len(prefix))
                if cut >= 0:
                    common = key[:cut + len(delimiter)]
                    if common not in prefixes:
                        if len(contents) + len(prefixes) >= max_keys:
                            truncated = True
                            break
                        prefixes.append(common)
                        last = common
                    continue
            if len(contents) + len(prefixes) >= max_keys:
                truncated = True
                break
            contents.append(key)
            last = key
        out = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
               "<ListBucketResult xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\">",
               "<Name>%s</Name><Prefix>%s</Prefix>" % (escape(self.bucket), escape(prefix))]
        if v2:
            out.append("<KeyCount>%d</KeyCount>" % (len(contents) + len(prefixes)))
            if truncated:
                out.append("<NextContinuationToken>%s</NextContinuationToken>" % escape(last))
        else:
            out.append("<Marker>%s</Marker>" % escape(start))
            if truncated and delimiter:
                out.append("<NextMarker>%s</NextMarker>" % escape(last))
        out.append("<MaxKeys>%d</MaxKeys>" % max_keys)
        if delimiter:
            out.append("<Delimiter>%s</Delimiter>" % escape(delimiter))
        out.append("<IsTruncated>%s</IsTruncated>" % ("true" if truncated else "false"))
        for key in contents:
            path = os.path.join(folder, *key.split("/"))
            st = os.stat(path)
            out.append("<Contents><Key>%s</Key><LastModified>%s</LastModified><ETag>%s</ETag>"
                       "<Size>%d</Size><StorageClass>STANDARD</StorageClass></Contents>"
                       % (escape(key), iso_date(st.st_mtime), escape(etag_of(path)), st.st_size))
        for common in prefixes:
            out.append("<CommonPrefixes><Prefix>%s</Prefix></CommonPrefixes>" % escape(common))
        out.append("</ListBucketResult>")
        self._reply(200, "".join(out).encode("utf-8"))

    def _put_object(self):
        config = self.server.config
        if self.headers.get("Transfer-Encoding"):
            self.close_connection = True
            raise S3Error(501, "NotImplemented", "Transfer-Encoding is not served.")
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit():
            self.close_connection = True
            raise S3Error(411, "MissingContentLength", "You must provide the Content-Length HTTP header.")
        length = int(length)
        if length > MAX_BODY:
            self.close_connection = True
            raise S3Error(400, "EntityTooLarge", "Your proposed upload exceeds the maximum allowed size.")
        try:
            path = object_path(config.root, self.bucket, self.key)
        except S3Error:
            self.close_connection = True
            raise
        incoming = os.path.join(config.root, ".incoming")
        os.makedirs(incoming, exist_ok=True)
        fd, tmp = tempfile.mkstemp(dir=incoming)
        sha, md5 = hashlib.sha256(), hashlib.md5()
        try:
            with os.fdopen(fd, "wb") as f:
                remaining = length
                while remaining > 0:
                    want = min(CHUNK, remaining)
                    if config.stall_after >= 0:
                        done = length - remaining
                        if done >= config.stall_after:
                            self._stall()
                            return
                        want = min(want, config.stall_after - done)
                    self.quick_ack()
                    chunk = self.rfile.read(want)
                    if not chunk:
                        self.close_connection = True
                        return
                    f.write(chunk)
                    sha.update(chunk)
                    md5.update(chunk)
                    remaining -= len(chunk)
            if self.payload_hash != UNSIGNED_PAYLOAD and self.payload_hash != sha.hexdigest():
                raise S3Error(400, "XAmzContentSHA256Mismatch",
                              "The provided 'x-amz-content-sha256' header does not match what was computed.")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if os.path.isdir(path):
                raise S3Error(409, "InvalidArgument", "This stand-in keeps a folder under that key.")
            os.replace(tmp, path)
            tmp = None
        except OSError as exc:
            raise S3Error(409, "InvalidArgument", "This stand-in cannot store the key: %s" % exc)
        finally:
            if tmp and os.path.exists(tmp):
                os.unlink(tmp)
        self._reply(200, headers=[("ETag", '"%s"' % md5.hexdigest())])

    def _stall(self):
        """Reads no more of the body and holds the connection until the client goes or time is up."""
        self.close_connection = True
        self.status = "stalled"
        self._log()
        self.server.config.stopping.wait(self.server.config.stall_hold)

    def _get_object(self):
        path = object_path(self.server.config.root, self.bucket, self.key)
        if not os.path.isfile(path):
            raise S3Error(404, "NoSuchKey", "The specified key does not exist.")
        st = os.stat(path)
        self.status = 200
        self._log()
        self.send_response(200)
        self.send_header("Content-Type", "binary/octet-stream")
        self.send_header("Content-Length", str(st.st_size))
        self.send_header("ETag", etag_of(path))
        self.send_header("Last-Modified", http_date(st.st_mtime))
        self.send_header("x-amz-request-id", self.request_id)
        self.end_headers()
        if self.command == "HEAD":
            return
        with open(path, "rb") as f:
            for chunk in iter(lambda: f.read(CHUNK), b""):
                self.wfile.write(chunk)

    def _delete_object(self):
        path = object_path(self.server.config.root, self.bucket, self.key)
        if os.path.isfile(path):
            os.unlink(path)
            folder = os.path.realpath(os.path.join(self.server.config.root, self.bucket))
            parent = os.path.dirname(path)
            while parent != folder and not os.listdir(parent):
                os.rmdir(parent)
                parent = os.path.dirname(parent)
        self._reply(204)


class Server(TlsHttpServer):
    def __init__(self, address, config, ssl_context=None):
        self.config = config
        super().__init__(address, Handler, ssl_context)
