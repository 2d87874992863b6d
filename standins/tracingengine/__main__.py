"""Stand-in for the local automatic tracing engine.

Serves the gRPC service "aiengine.AIEngine" of the project's protocol file
(lumitracegrpc/ai_kalvora.proto); its message classes are generated from that
file at start (protoc's Python output in a temporary folder), so they never
drift from the client's. Listens on 127.0.0.1 only.

  /usr/bin/python3 -m tracingengine [--port N] [options]

  --port N          0 picks a free port (default 0); once listening the engine
                    prints "TRACINGENGINE_PORT=<port>" and "TRACINGENGINE_PID=<pid>"
  --proto F         the protocol file (default: the project's)
  --version M.N     what GetVersion answers (default 2.3)
  --progress LIST   progress values GetStatus streams (default 10,50,100)
  --step-delay MS   pause before each progress answer (default 0)
  --no-result       write no result file
  --fail-run CODE   answer Run with that gRPC status (name, e.g. INTERNAL)
  --endless-status  never end the status stream of a run (until Abort or cancel)
  --hang-version    never answer GetVersion (until the caller gives up)
  --request-log F   appends one JSON line per call: method, raw request bytes in
                    hex and the decoded fields
  --config F        ini file whose [engine] section holds any of these options
                    (key names without the dashes, "-" as "_")

GetStatus streams the progress of the last accepted run, then writes
"<resultpath>/<image file name>.json" (see result.py) and only then ends the
stream; without a run it ends at once. Abort ends the current run.
"""

import argparse
import configparser
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent import futures

if __package__ in (None, ""):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = "tracingengine"

import grpc  # noqa: E402
from google.protobuf import json_format  # noqa: E402

from . import result  # noqa: E402

STANDINS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_PROTO = os.path.join(os.path.dirname(STANDINS), "lumitracegrpc", "ai_kalvora.proto")


def load_messages(proto):
    """Generates and imports the message module of the protocol file."""
    out = tempfile.mkdtemp(prefix="tracingengine-")
    try:
        subprocess.run(["protoc", "--python_out=" + out, "-I", os.path.dirname(os.path.abspath(proto)),
                        os.path.abspath(proto)], check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        sys.path.insert(0, out)
        module = __import__(os.path.splitext(os.path.basename(proto))[0] + "_pb2")
        sys.path.remove(out)
        return module
    finally:
        shutil.rmtree(out, ignore_errors=True)


class Engine:
    def __init__(self, pb, args):
        self.pb = pb
        self.args = args
        self.lock = threading.Lock()
        self.log_lock = threading.Lock()
        self.next_id = 0
        self.run = None            # the last accepted run, until its stream ends or it is aborted
        major, _, minor = args.version.partition(".")
        self.version = (int(major), int(minor or 0))

    # Request log ----------------------------------------------------------------
    def record(self, method, raw, message):
        if not self.args.request_log:
            return
        entry = {"method": method, "raw": raw.hex(),
                 "fields": json_format.MessageToDict(message, preserving_proto_field_name=True,
                                                     use_integers_for_enums=True)}
        with self.log_lock, open(self.args.request_log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def decoder(self, method, cls):
        def decode(raw):
            message = cls.FromString(raw)
            self.record(method, raw, message)
            return message
        return decode

    # Calls ----------------------------------------------------------------------
    def get_version(self, request, context):
        if self.args.hang_version:
            while context.is_active():
                time.sleep(0.05)
            return self.pb.VersionData()
        return self.pb.VersionData(major=self.version[0], minor=self.version[1])

    def start_run(self, request, context):
        if self.args.fail_run:
            context.abort(getattr(grpc.StatusCode, self.args.fail_run.upper()), "the engine refused the run")
        with self.lock:
            self.next_id += 1
            self.run = {"id": self.next_id, "args": request.cephtracearg, "aborted": False}
            return self.pb.AIInstance(id=self.next_id)

    def abort(self, request, context):
        with self.lock:
            run = self.run
            if run is not None and run["id"] == request.id:
                run["aborted"] = True
                self.run = None
        return self.pb.AIEngineStatus(id=request.id, enginetype=1,
                                      message="aborted" if run is not None else "no such run")

    def status(self, request, context):
        with self.lock:
            run = self.run
        if run is None:
            return
        for value in self.args.progress:
            if self.args.step_delay:
                time.sleep(self.args.step_delay / 1000.0)
            if run["aborted"] or not context.is_active():
                return
            yield self.pb.AIEngineStatus(id=run["id"], enginetype=1, progress=value, message="tracing")
        while self.args.endless_status and not run["aborted"] and context.is_active():
            time.sleep(0.05)
        if run["aborted"] or not context.is_active():
            return
        if not self.args.no_result:
            args = run["args"]
            result.write_result(args.imagepath, list(args.cephnames), args.resultpath)
        with self.lock:
            if self.run is run:
                self.run = None

    def handler(self):
        pb = self.pb
        methods = {
            "GetVersion": grpc.unary_unary_rpc_method_handler(
                self.get_version, request_deserializer=self.decoder("GetVersion", pb.VersionReq),
                response_serializer=pb.VersionData.SerializeToString),
            "Run": grpc.unary_unary_rpc_method_handler(
                self.start_run, request_deserializer=self.decoder("Run", pb.AIRunArgs),
                response_serializer=pb.AIInstance.SerializeToString),
            "Abort": grpc.unary_unary_rpc_method_handler(
                self.abort, request_deserializer=self.decoder("Abort", pb.AIInstance),
                response_serializer=pb.AIEngineStatus.SerializeToString),
            "GetStatus": grpc.unary_stream_rpc_method_handler(
                self.status, request_deserializer=self.decoder("GetStatus", pb.Empty),
                response_serializer=pb.AIEngineStatus.SerializeToString),
        }
        return grpc.method_handlers_generic_handler("aiengine.AIEngine", methods)


def options(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--config")
    p.add_argument("--port", type=int)
    p.add_argument("--proto")
    p.add_argument("--version")
    p.add_argument("--progress")
    p.add_argument("--step-delay", type=int)
    p.add_argument("--no-result", action="store_true", default=None)
    p.add_argument("--fail-run")
    p.add_argument("--endless-status", action="store_true", default=None)
    p.add_argument("--hang-version", action="store_true", default=None)
    p.add_argument("--request-log")
    args = p.parse_args(argv)
    defaults = {"port": 0, "proto": DEFAULT_PROTO, "version": "2.3", "progress": "10,50,100",
                "step_delay": 0, "no_result": False, "fail_run": None, "endless_status": False,
                "hang_version": False, "request_log": None}
    if args.config:
        parser = configparser.RawConfigParser()
        parser.read(args.config, encoding="utf-8")
        if parser.has_section("engine"):
            for key, value in parser.items("engine"):
                if key in defaults and getattr(args, key) is None:
                    kind = type(defaults[key])
                    if kind is bool:
                        value = value.strip().lower() in ("1", "true", "yes", "on")
                    elif kind is int:
                        value = int(value)
                    setattr(args, key, value)
    for key, value in defaults.items():
        if getattr(args, key) is None:
            setattr(args, key, value)
    args.progress = [int(v) for v in str(args.progress).split(",") if v.strip()]
    return args


def main(argv=None):
    args = options(sys.argv[1:] if argv is None else argv)
    pb = load_messages(args.proto)
    server = grpc.server(futures.ThreadPoolExecutor(max_workers=16))
    server.add_generic_rpc_handlers((Engine(pb, args).handler(),))
    port = server.add_insecure_port("127.0.0.1:%d" % args.port)
    if port == 0:
        sys.exit("tracingengine: cannot listen on 127.0.0.1:%d" % args.port)
    done = threading.Event()
    # A process that starts the engine may have these signals blocked or
    # ignored, which the engine would inherit and then never end.
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM, signal.SIGINT})
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: done.set())
    server.start()
    print("TRACINGENGINE_PORT=%d" % port)
    print("TRACINGENGINE_PID=%d" % os.getpid())
    sys.stdout.flush()
    # A signal taken by one of gRPC's threads does not wake a blocked main
    # thread; its handler runs at the next poll.
    while not done.wait(0.2):
        pass
    server.stop(1).wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
