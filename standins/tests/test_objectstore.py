"""The object storage stand-in against botocore's own S3 client and hand-signed requests."""

import http.client
import json
import os
import select
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

import botocore.session
from botocore.auth import S3SigV4Auth, SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.config import Config
from botocore.credentials import Credentials
from botocore.exceptions import ClientError

STANDINS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ACCESS, SECRET, REGION = "AKTESTSTANDIN", "secret/with+chars", "eu-central-1"


class PresetPayloadAuth(S3SigV4Auth):
    """botocore's S3 signer that signs the payload hash header as given."""

    def _modify_request_before_signing(self, request):
        SigV4Auth._modify_request_before_signing(self, request)


class Store:
    def __init__(self, *extra):
        self.dir = tempfile.mkdtemp(prefix="objectstore-")
        self.root = os.path.join(self.dir, "root")
        self.port_file = os.path.join(self.dir, "port.json")
        self.log = os.path.join(self.dir, "requests.jsonl")
        creds = os.path.join(self.dir, "creds.json")
        with open(creds, "w") as f:
            json.dump({"accessKeyId": ACCESS, "secretAccessKey": SECRET}, f)
        self.proc = subprocess.Popen(
            [sys.executable, "-m", "objectstore", "--root", self.root, "--tls",
             "--port-file", self.port_file, "--credentials-file", creds, "--region", REGION,
             "--bucket", "scans", "--request-log", self.log] + list(extra),
            cwd=STANDINS, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.time() + 30
        while not os.path.exists(self.port_file):
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("stand-in did not start: %s" % self.proc.stderr.read().decode())
            time.sleep(0.05)
        with open(self.port_file) as f:
            self.info = json.load(f)
        self.port = self.info["port"]
        self.context = ssl.create_default_context(cafile=self.info["caCert"])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.proc.stderr.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def client(self, secret=SECRET, style="path"):
        session = botocore.session.get_session()
        client = session.create_client(
            "s3", region_name=REGION, endpoint_url="https://127.0.0.1:%d" % self.port,
            aws_access_key_id=ACCESS, aws_secret_access_key=secret, verify=self.info["caCert"],
            config=Config(s3={"addressing_style": style}, retries={"max_attempts": 1}))
        return client

    def signed(self, method, path, host=None, body=b"", payload="UNSIGNED-PAYLOAD",
               tamper_path=None):
        host = host or "127.0.0.1:%d" % self.port
        request = AWSRequest(method=method, url="https://%s%s" % (host, path), data=body,
                             headers={"x-amz-content-sha256": payload, "Host": host})
        PresetPayloadAuth(Credentials(ACCESS, SECRET), "s3", REGION).add_auth(request)
        conn = http.client.HTTPSConnection("127.0.0.1", self.port, timeout=20, context=self.context)
        conn.putrequest(method, tamper_path or path, skip_host=True, skip_accept_encoding=True)
        for name, value in request.headers.items():
            conn.putheader(name, value)
        conn.putheader("Content-Length", str(len(body)))
        conn.endheaders(body)
        reply = conn.getresponse()
        data = reply.read()
        conn.close()
        return reply.status, data

    def requests(self):
        with open(self.log) as f:
            return [json.loads(line) for line in f]


class ObjectStoreTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.store = Store()

    @classmethod
    def tearDownClass(cls):
        cls.store.stop()

    def setUp(self):
        folder = os.path.join(self.store.root, "scans")
        shutil.rmtree(folder)
        os.mkdir(folder)
        open(self.store.log, "w").close()

    def test_botocore_client_round_trip(self):
        s3 = self.store.client()
        self.addCleanup(s3.close)
        body = bytes(range(256)) * 40
        s3.put_object(Bucket="scans", Key="p/s_a.png", Body=body)
        s3.put_object(Bucket="scans", Key="p/Ä b.png", Body=b"")
        with open(os.path.join(self.store.root, "scans", "p", "s_a.png"), "rb") as f:
            self.assertEqual(f.read(), body)
        self.assertEqual(s3.get_object(Bucket="scans", Key="p/s_a.png")["Body"].read(), body)
        listed = s3.list_objects(Bucket="scans")
        self.assertEqual([o["Key"] for o in listed["Contents"]], ["p/s_a.png", "p/Ä b.png"])
        self.assertEqual(listed["Contents"][0]["Size"], len(body))
        s3.delete_object(Bucket="scans", Key="p/s_a.png")
        with self.assertRaises(ClientError) as caught:
            s3.get_object(Bucket="scans", Key="p/s_a.png")
        self.assertEqual(caught.exception.response["Error"]["Code"], "NoSuchKey")
        self.assertTrue(all(r["style"] == "path" for r in self.store.requests()))

    def test_wrong_secret_is_refused(self):
        s3 = self.store.client(secret="not-the-secret")
        self.addCleanup(s3.close)
        with self.assertRaises(ClientError) as caught:
            s3.put_object(Bucket="scans", Key="k", Body=b"x")
        self.assertEqual(caught.exception.response["Error"]["Code"], "SignatureDoesNotMatch")
        self.assertEqual(os.listdir(os.path.join(self.store.root, "scans")), [])

    def test_virtual_host_and_unsigned_payload(self):
        host = "scans.localhost:%d" % self.store.port
        status, _ = self.store.signed("PUT", "/v/one.bin", host=host, body=b"abc")
        self.assertEqual(status, 200)
        with open(os.path.join(self.store.root, "scans", "v", "one.bin"), "rb") as f:
            self.assertEqual(f.read(), b"abc")
        status, body = self.store.signed("GET", "/", host=host)
        self.assertEqual(status, 200)
        self.assertIn(b"<Key>v/one.bin</Key>", body)
        self.assertEqual(self.store.requests()[0]["style"], "virtual")
        self.assertEqual(self.store.requests()[0]["payloadHash"], "UNSIGNED-PAYLOAD")

    def test_refusals(self):
        rows = [
            # a path changed after signing
            (dict(method="GET", path="/scans/a", tamper_path="/scans/b"), 403, b"SignatureDoesNotMatch"),
            # a signed payload hash that is not the body's
            (dict(method="PUT", path="/scans/a", body=b"abc", payload="0" * 64), 400,
             b"XAmzContentSHA256Mismatch"),
            # keys that would leave the bucket folder
            (dict(method="PUT", path="/scans/x/../../escape", body=b"abc"), 400, b"InvalidArgument"),
            (dict(method="GET", path="/nosuchbucket/a"), 404, b"NoSuchBucket"),
        ]
        for request, status, code in rows:
            with self.subTest(request=request):
                got_status, body = self.store.signed(**request)
                self.assertEqual(got_status, status)
                self.assertIn(b"<Code>" + code + b"</Code>", body)
        self.assertFalse(os.path.exists(os.path.join(self.store.root, "escape")))
        self.assertEqual(os.listdir(os.path.join(self.store.root, "scans")), [])


class SwitchesTest(unittest.TestCase):
    def test_fail_switch(self):
        store = Store("--fail", "PUT=503:SlowDown")
        self.addCleanup(store.stop)
        status, body = store.signed("PUT", "/scans/a", body=b"abc")
        self.assertEqual(status, 503)
        self.assertIn(b"<Code>SlowDown</Code>", body)
        self.assertEqual(store.signed("GET", "/scans")[0], 200)

    def test_stall_switch_stops_reading_and_keeps_the_connection(self):
        store = Store("--stall-after", "1000", "--stall-hold", "30")
        self.addCleanup(store.stop)
        host = "127.0.0.1:%d" % store.port
        total = 64 * 1024 * 1024
        request = AWSRequest(method="PUT", url="https://%s/scans/big" % host,
                             headers={"x-amz-content-sha256": "UNSIGNED-PAYLOAD", "Host": host})
        S3SigV4Auth(Credentials(ACCESS, SECRET), "s3", REGION).add_auth(request)
        raw = socket.create_connection(("127.0.0.1", store.port), timeout=10)
        sock = store.context.wrap_socket(raw, server_hostname="127.0.0.1")
        head = "PUT /scans/big HTTP/1.1\r\n" + "".join(
            "%s: %s\r\n" % kv for kv in request.headers.items()) + "Content-Length: %d\r\n\r\n" % total
        sock.sendall(head.encode())
        sock.setblocking(False)
        # Send until the stand-in has stopped reading and the buffers are full.
        sent, chunk, deadline = 0, b"\0" * 65536, time.time() + 20
        while time.time() < deadline and sent < total:
            _, writable, _ = select.select([], [sock], [], 1.0)
            if not writable:
                break
            try:
                sent += sock.send(chunk)
            except (ssl.SSLWantWriteError, BlockingIOError):
                pass
        self.assertLess(sent, total)
        # No reply: nothing but TLS housekeeping arrives.
        select.select([sock], [], [], 0.5)
        with self.assertRaises(ssl.SSLWantReadError):
            sock.recv(100)
        sock.close()


if __name__ == "__main__":
    unittest.main()
