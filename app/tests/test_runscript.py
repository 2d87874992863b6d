"""scripts/run-kalvora makes a run folder that holds a new installation's
settings and everything the program looks for beside itself, whatever a
test run left in the build's setting folder."""

import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ["KALVORA_SOURCE_DIR"]
BUILD = os.environ["KALVORA_BUILD_DIR"]
STALE_SHARING = b'<?xml version="1.0" encoding="UTF-8"?>\n<KalvoraSharingSetting Version="" Locale=""/>\n'
STALE_LOCAL = b'<?xml version="1.0" encoding="UTF-8"?>\n<KalvoraLocalSetting Version="" Locale=""/>\n'


class RunScriptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="kalvora-runscript-")
        # A build folder as one looks after the tests ran in it: the real
        # build's files, and setting files a program wrote into its setting folder.
        cls.build = os.path.join(cls.tmp, "build")
        os.makedirs(os.path.join(cls.build, "setting"))
        # The folders the program writes into are copies here, so that a run
        # folder linking them would show as a write into this build alone.
        for name in os.listdir(BUILD):
            if name in ("resource", "data"):
                shutil.copytree(os.path.join(BUILD, name), os.path.join(cls.build, name), symlinks=True)
            elif name != "setting":
                os.symlink(os.path.join(BUILD, name), os.path.join(cls.build, name))
        shipped = os.path.join(BUILD, "setting")
        for name in os.listdir(shipped):
            if name.endswith(".xml") and not name.startswith("Kalvora"):
                shutil.copy(os.path.join(shipped, name), os.path.join(cls.build, "setting"))
        with open(os.path.join(cls.build, "setting", "KalvoraSharingSetting.xml"), "wb") as f:
            f.write(STALE_SHARING)
        with open(os.path.join(cls.build, "setting", "KalvoraLocalSetting.xml"), "wb") as f:
            f.write(STALE_LOCAL)

        cls.run_dir = os.path.join(cls.tmp, "run")
        env = dict(os.environ, KALVORA_RUN_DIR=cls.run_dir, KALVORA_RUN_PREPARE_ONLY="1")
        env.pop("KALVORA_DEFAULT_SETTINGS_DIR", None)
        # Output to files: a peer that outlived the script would hold a pipe open.
        with open(os.path.join(cls.tmp, "out"), "wb+") as out, open(os.path.join(cls.tmp, "err"), "wb+") as err:
            code = subprocess.run([os.path.join(SOURCE, "scripts", "run-kalvora"), cls.build], env=env,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=300).returncode
            out.seek(0)
            err.seek(0)
            cls.result = subprocess.CompletedProcess([], code, out.read(), err.read())
        cls.program = os.path.join(cls.run_dir, "program")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_prepares_without_error(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr.decode(errors="replace"))
        self.assertIn(b"run-kalvora: prepared", self.result.stdout)

    def test_settings_are_a_new_installations(self):
        for name in ("KalvoraSharingSetting.xml", "KalvoraLocalSetting.xml"):
            self.assertTrue(filecmp.cmp(os.path.join(self.program, "setting", name),
                                        os.path.join(BUILD, "defaultsettings", name), shallow=False), name)
        # The files the build ships there come along.
        for name in os.listdir(os.path.join(self.build, "setting")):
            if not name.startswith("Kalvora"):
                self.assertTrue(os.path.exists(os.path.join(self.program, "setting", name)), name)

    def test_program_writes_into_its_own_folders(self):
        # The settings "Sync" downloads into resource/theme; the skin comes along.
        self.assertTrue(os.path.isfile(os.path.join(self.program, "resource", "theme", "natural", "skin.qss")))
        for sub in ("resource/theme", "data"):
            name = "written-by-the-program.xml"
            with open(os.path.join(self.program, sub, name), "wb") as f:
                f.write(b"<x/>")
            self.assertFalse(os.path.exists(os.path.join(self.build, sub, name)), sub)

    def test_video_encoder_beside_the_program(self):
        ffmpeg = os.path.join(self.program, "bin", "ffmpeg", "bin", "ffmpeg")
        self.assertTrue(os.access(ffmpeg, os.X_OK), ffmpeg)
        clip = os.path.join(self.tmp, "clip.mp4")
        encoded = subprocess.run([ffmpeg, "-y", "-v", "error", "-f", "lavfi", "-i", "color=c=blue:s=64x48:d=1:r=10",
                                  "-c:v", "libx264", "-pix_fmt", "yuv420p", clip], capture_output=True, timeout=120)
        self.assertEqual(encoded.returncode, 0, encoded.stderr)
        probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-of", "json", clip],
                               capture_output=True, timeout=60)
        stream = json.loads(probe.stdout)["streams"][0]
        self.assertEqual((stream["codec_name"], stream["width"], stream["height"], stream["nb_read_frames"]),
                         ("h264", 64, 48, "10"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
