"""The tracing engine stand-in: its result file and its launcher."""

import json
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

from imagingserver import seed
from tracingengine import result

STANDINS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def png_header(width, height):
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">II", width, height) + b"\x08\0\0\0\0"


def jpeg_header(width, height):
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0" + b"\1\1\0\0\1\0\1\0\0"
    sof0 = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\1\x11\0"
    return b"\xff\xd8" + app0 + sof0 + b"\xff\xd9"


def dicom_header(width, height):
    def us(element, value):
        return b"\x28\x00" + struct.pack("<H", element) + b"US" + struct.pack("<HH", 2, value)
    return b"\0" * 128 + b"DICM" + us(0x0010, height) + us(0x0011, width)


class ResultTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def image(self, name, content):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def test_sizes_from_headers(self):
        w, h, rows = 96, 64, [bytes(96)] * 64
        cases = {"a.bmp": seed._bmp(w, h, rows), "a.png": png_header(96, 64),
                 "a.jpg": jpeg_header(96, 64), "a.dcm": dicom_header(96, 64)}
        for name, content in cases.items():
            with self.subTest(name=name):
                self.assertEqual(tuple(result.image_size(self.image(name, content))), (96, 64))
        self.assertIsNone(result.image_size(self.image("a.txt", b"not an image")))
        self.assertIsNone(result.image_size(os.path.join(self.dir, "missing.bmp")))

    def test_demo_face_in_request_order(self):
        path = self.image("ceph.png", png_header(*seed.CEPH_SIZE))
        traced = result.tracing(path, ["N", "nobody", "s", "Mandible"])
        self.assertEqual(list(traced), ["N", "s", "Mandible"])
        n = seed.TYPICAL_FACE["N"]
        self.assertEqual(traced["N"], [round(seed.SELLA_AT[0] + n[0] / seed.PIXEL_SPACING, 2),
                                       round(seed.SELLA_AT[1] + n[1] / seed.PIXEL_SPACING, 2)])
        self.assertEqual(traced["s"], list(seed.SELLA_AT))
        self.assertEqual(len(traced["Mandible"]), len(seed.TYPICAL_OUTLINES["Mandible"]))
        self.assertTrue(all(len(p) == 2 for p in traced["Mandible"]))

    def test_other_size_scales_the_face(self):
        path = self.image("wide.jpg", jpeg_header(seed.CEPH_SIZE[0] * 2, seed.CEPH_SIZE[1] // 2))
        self.assertEqual(result.tracing(path, ["S"])["S"], [seed.SELLA_AT[0] * 2, seed.SELLA_AT[1] / 2])

    def test_file_is_deterministic(self):
        path = self.image("ceph é.bmp", seed._bmp(48, 48, [bytes(48)] * 48))
        folder = os.path.join(self.dir, "GRPC")
        first = result.write_result(path, ["S", "Go", "Symphysis"], folder)
        self.assertEqual(first, os.path.join(folder, "ceph é.bmp.json"))
        with open(first, "rb") as f:
            once = f.read()
        result.write_result(path, ["S", "Go", "Symphysis"], folder)
        with open(first, "rb") as f:
            self.assertEqual(f.read(), once)
        self.assertEqual(sorted(json.loads(once)), ["Go", "S", "Symphysis"])
        self.assertEqual(os.listdir(folder), ["ceph é.bmp.json"])


@unittest.skipUnless(os.path.exists("/proc/self/comm"), "needs /proc")
class LauncherTest(unittest.TestCase):
    def start(self, preexec_fn=None):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        launcher = os.path.join(folder, "nimbrelengine")
        shutil.copy(os.path.join(STANDINS, "tracingengine", "nimbrelengine"), launcher)
        os.chmod(launcher, 0o755)
        with open(os.path.join(folder, "nimbrelengine.ini"), "w", encoding="utf-8") as f:
            f.write("[engine]\nport = 0\nstandins = %s\n" % STANDINS)
        proc = subprocess.Popen([launcher], stdin=subprocess.DEVNULL, preexec_fn=preexec_fn)
        self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))
        log = os.path.join(folder, "nimbrelengine.log")
        deadline = time.time() + 30
        text = ""
        while "TRACINGENGINE_PORT=" not in text:
            self.assertIsNone(proc.poll(), text)
            self.assertLess(time.time(), deadline, "the engine did not report its port")
            time.sleep(0.05)
            if os.path.exists(log):
                with open(log, encoding="utf-8") as f:
                    text = f.read()
        return proc

    def test_ends_on_signals_its_starter_blocked(self):
        # Started by a program whose thread blocks or ignores the signals, as a
        # detached start may hand them on.
        def blocked():
            signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})

        def ignored():
            signal.signal(signal.SIGTERM, signal.SIG_IGN)
            signal.signal(signal.SIGINT, signal.SIG_IGN)

        for name, prepare in (("blocked", blocked), ("ignored", ignored)):
            for sig in (signal.SIGTERM, signal.SIGINT):
                with self.subTest(starter=name, signal=sig.name):
                    proc = self.start(prepare)
                    proc.send_signal(sig)
                    try:
                        proc.wait(20)
                    except subprocess.TimeoutExpired:
                        self.fail("the engine outlived %s" % sig.name)

    def test_process_name_and_port(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        launcher = os.path.join(folder, "nimbrelengine")
        shutil.copy(os.path.join(STANDINS, "tracingengine", "nimbrelengine"), launcher)
        os.chmod(launcher, 0o755)
        with open(os.path.join(folder, "nimbrelengine.ini"), "w", encoding="utf-8") as f:
            f.write("[engine]\nport = 0\nstandins = %s\n" % STANDINS)
        proc = subprocess.Popen([launcher], stdin=subprocess.DEVNULL)
        self.addCleanup(proc.wait, 10)
        self.addCleanup(proc.terminate)
        log = os.path.join(folder, "nimbrelengine.log")
        deadline = time.time() + 30
        text = ""
        while "TRACINGENGINE_PORT=" not in text:
            self.assertIsNone(proc.poll(), text)
            self.assertLess(time.time(), deadline, "the engine did not report its port")
            time.sleep(0.05)
            if os.path.exists(log):
                with open(log, encoding="utf-8") as f:
                    text = f.read()
        port = int(text.split("TRACINGENGINE_PORT=")[1].split()[0])
        self.assertGreater(port, 0)
        with open("/proc/%d/comm" % proc.pid, encoding="utf-8") as f:
            self.assertEqual(f.read().strip(), "nimbrelengine")


if __name__ == "__main__":
    unittest.main()
