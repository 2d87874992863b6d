#!/usr/bin/env python3
"""Runs one scenario of the clinic's day: scripts/run-kalvora makes the run
folder and the stand-ins exactly as scripts/run does and runs the scenario
driver from the program folder in place of Kalvora.

    runscenario.py <source folder> <build folder> <scenario>[,<scenario>...]

Scenarios separated by commas run one after the other in the same run
folder, each in a program start of its own (a restart between them). Groups
separated by "|" each get a run folder (a clinic) of their own; all share the
folder named by KALVORA_DAY_SHARED. A scenario written "editor/<name>" runs
in the analysis editor's scenario driver, "bench/<name>" in the patient
switch's timed run (bench_patientswitch).

The driver writes its verdict into the run folder ("scenario-<name>.verdict",
the name and its Qt Test result): a phase that ends without it did not run.
Besides the driver's own verdict, the run fails when the program logged a
critical line or left a process behind. KALVORA_KEEP_RUN_DIR=1 keeps the run
folder. Of the run script's KALVORA_RUN_* switches only those in PASSED_ON
come from the caller's environment (the test entries set them on purpose).

    runscenario.py --beside <run folder> <source folder> <build folder> <scenario>[,...]

runs the scenarios as a second workstation of a clinic whose scenario is
running: in the run folder "<run folder>/workstation-b" (or the folder named
after the scenarios, for a third workstation), kept from one call to the
next (the workstation's settings and images folder), on the imaging server
stand-in of <run folder> (the run script's KALVORA_RUN_SERVER_OF).

KALVORA_DAY_TOUR_PART, passed on to the driver, runs one part of an edit
tour (the rows of that part) in place of the whole tour.

A phase whose name ends with "Killed" may end killed (SIGKILL) after it
wrote its verdict: the next phase starts on what that program left.
A scenario driver calls it while its own program runs and waits for it;
drivers find the build folder in KALVORA_DAY_BUILD."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = int(os.environ.get("KALVORA_DAY_PHASE_TIMEOUT", "600"))
PASSED_ON = ("KALVORA_RUN_TRACING",)


def processes_of(run):
    """Processes whose command line or working folder lies in the run folder."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
            cwd = os.readlink("/proc/%s/cwd" % pid)
        except OSError:
            continue
        if run in cmdline or cwd.startswith(run):
            found.append((int(pid), cmdline.strip()))
    return found


def run_group(source, build, phases, env, failures, run=None):
    """Runs the phases in one new run folder (or in `run`, which is kept);
    returns whether all passed."""
    kept = run is not None
    if kept:
        os.makedirs(run, exist_ok=True)
    else:
        run = tempfile.mkdtemp(prefix="kalvora-day-")
    env = dict(env, KALVORA_RUN_DIR=run)
    for phase in phases.split(","):
        program = "test_clinicday"
        if phase.startswith("editor/"):
            program, phase = "test_clinicday_editor", phase[len("editor/"):]
        elif phase.startswith("bench/"):
            program, phase = "bench_patientswitch", phase[len("bench/"):]
        env["KALVORA_RUN_PROGRAM"] = os.path.join(build, "testbin", program)
        verdict = os.path.join(run, "scenario-%s.verdict" % phase)
        if os.path.exists(verdict):
            os.unlink(verdict)
        command = [os.path.join(source, "scripts", "run-kalvora"), build, phase]
        proc = subprocess.Popen(command, env=env, start_new_session=True)
        try:
            code = proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGTERM)
            code = proc.wait()
            failures.append("%s did not end within %d s" % (phase, TIMEOUT))
        # A phase named "...Killed" ends as a killed program does (SIGKILL, which
        # xvfb-run reports as 137), after its verdict.
        killed = phase.endswith("Killed") and code in (137, -signal.SIGKILL)
        if code != 0 and not killed:
            failures.append("%s ended with exit code %d" % (phase, code))
            break
        try:
            with open(verdict, encoding="utf-8") as f:
                reported = f.read().split()
        except OSError:
            reported = []
        if reported != [phase, "0"]:
            failures.append("%s: the driver did not report that it ran and passed (%s)"
                            % (phase, " ".join(reported) or "no verdict"))
            break

    log = os.path.join(run, "program", "log", "Logsink.log")
    if os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            critical = [line.rstrip() for line in f if "[C][" in line]
        if critical:
            failures.append("critical log lines:\n  " + "\n  ".join(critical))

    deadline = time.time() + 10
    left = processes_of(run)
    while left and time.time() < deadline:
        time.sleep(0.2)
        left = processes_of(run)
    if left:
        failures.append("processes left behind:\n  " + "\n  ".join("%d %s" % p for p in left))
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass

    if kept:
        pass
    elif os.environ.get("KALVORA_KEEP_RUN_DIR") == "1":
        print("runscenario: run folder kept:", run)
    else:
        shutil.rmtree(run, ignore_errors=True)
    return not failures


def run_beside(clinic, source, build, phases, workstation="workstation-b"):
    """The phases as another workstation of the clinic of run folder `clinic`,
    in its folder `workstation` there."""
    # The drivers run from the program folder: relative folders would point elsewhere there.
    clinic, source, build = (os.path.abspath(p) for p in (clinic, source, build))
    env = {key: value for key, value in os.environ.items()
           if not key.startswith("KALVORA_RUN_") or key in PASSED_ON}
    # A virtual screen of its own, so that neither program takes the other's focus.
    env.pop("DISPLAY", None)
    env.update(LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb", QSG_RENDER_LOOP="basic",
               KALVORA_WAIT_BLOCKINGCALL="5000", KALVORA_SOURCE_DIR=source, KALVORA_DAY_BUILD=build,
               KALVORA_RUN_SERVER_OF=clinic)
    failures = []
    run_group(source, build, phases, env, failures, os.path.join(clinic, workstation))
    for failure in failures:
        print("runscenario: FAIL (second workstation):", failure)
    return 1 if failures else 0


def main():
    if sys.argv[1:2] == ["--beside"]:
        return run_beside(*sys.argv[2:7])
    source, build, scenario = sys.argv[1:4]
    source, build = os.path.abspath(source), os.path.abspath(build)
    shared = tempfile.mkdtemp(prefix="kalvora-day-shared-")
    env = {key: value for key, value in os.environ.items()
           if not key.startswith("KALVORA_RUN_") or key in PASSED_ON}
    env.pop("DISPLAY", None)
    env.update(LIBGL_ALWAYS_SOFTWARE="1", QT_QPA_PLATFORM="xcb", QSG_RENDER_LOOP="basic",
               KALVORA_WAIT_BLOCKINGCALL="5000", KALVORA_SOURCE_DIR=source, KALVORA_DAY_SHARED=shared,
               KALVORA_DAY_BUILD=build)
    failures = []
    for group in scenario.split("|"):
        if not run_group(source, build, group, env, failures):
            break
    shutil.rmtree(shared, ignore_errors=True)
    for failure in failures:
        print("runscenario: FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
