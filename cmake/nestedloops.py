#!/usr/bin/env python3
"""Finds every local event loop of the program's code with clang-query over the
build's compilation database: QEventLoop::exec (and the exec of a class made
from it) and processEvents; and a dialog's loop (QDialog::exec, QMenu::exec,
the static QMessageBox, QFileDialog and QInputDialog questions, the program's
own message boxes) run inside a wait for requests, in two shapes:

    dialogInWait      in a lambda handed to CRequestGroup::add or connected to
                      a request's signal (CApiBase or CRequestGroup), in a
                      function that waits with CRequestGroup::wait;
    dialogBeforeWait  in a function's own body, after a request was sent or a
                      step added (CRequestGroup::add/addStep, CApiBase::send)
                      and before a later CRequestGroup::wait, by source line.

Each one must stand in the list of kept loops, by file and function, with its
reason; a loop the list does not name fails, and so does an entry whose loop
is gone. Tests, the test helpers (testsupport/) and benchmarks are not the
program's.

    nestedloops.py <source folder> <build folder> <list> <folder>...   the tree
    nestedloops.py --cases <build folder> <file>...                    a file's "// loop" marks

With --cases each file is read as a source of its own (flags of the
database's first entry): every line marked "// loop" must be found, and no
other line may be."""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

QUERY = "clang-query-14"
# The innermost enclosing function that is not a lambda's call operator.
OUTER = 'hasAncestor(functionDecl(unless(cxxMethodDecl(ofClass(cxxRecordDecl(isLambda()))))).bind("fn"))'
# A dialog's own loop: its exec, a static question, the program's message boxes.
DIALOG = ('anyOf(callee(cxxMethodDecl(hasName("exec"), ofClass(isSameOrDerivedFrom(hasAnyName("::QDialog", "::QMenu"))))),'
          ' callee(functionDecl(hasAnyName("::QMessageBox::information", "::QMessageBox::warning",'
          ' "::QMessageBox::critical", "::QMessageBox::question", "::QMessageBox::about",'
          ' "::QFileDialog::getOpenFileName", "::QFileDialog::getOpenFileNames", "::QFileDialog::getSaveFileName",'
          ' "::QFileDialog::getExistingDirectory", "::QInputDialog::getText", "::QInputDialog::getInt",'
          ' "::QInputDialog::getItem", "::QInputDialog::getDouble", "::QColorDialog::getColor",'
          ' "::kalvora::showMessageBox", "::kalvora::showMessageBoxEx", "::kalvora::showMessageBoxWithCheckBox",'
          ' "::kalvora::askReplaceOtherWorkstation"))))')
GROUP = 'ofClass(hasName("::kalvora::CRequestGroup"))'
WAIT = 'cxxMemberCallExpr(callee(cxxMethodDecl(hasName("wait"), %s)))' % GROUP
SEND = ('cxxMemberCallExpr(anyOf(callee(cxxMethodDecl(hasAnyName("add", "addStep"), %s)),'
        ' callee(cxxMethodDecl(hasName("send"), ofClass(isSameOrDerivedFrom("::kpquellarclient::CApiBase"))))))' % GROUP)
# A signal of a request or of a request group, as connect's second argument.
REQUEST_SIGNAL = ('hasArgument(1, ignoringParenImpCasts(unaryOperator(hasOperatorName("&"), hasUnaryOperand(declRefExpr(to('
                  'cxxMethodDecl(anyOf(ofClass(isSameOrDerivedFrom("::kpquellarclient::CApiBase")), %s))))))))' % GROUP)
IN_WAIT = ('callExpr(anyOf(cxxMemberCallExpr(callee(cxxMethodDecl(hasName("add"), %s))),'
           ' callExpr(callee(functionDecl(hasName("::QObject::connect"))), %s)))' % (GROUP, REQUEST_SIGNAL))
NOT_LAMBDA = 'unless(cxxMethodDecl(ofClass(cxxRecordDecl(isLambda()))))'
MATCHERS = {
    "exec": 'callExpr(callee(cxxMethodDecl(hasName("exec"), ofClass(isSameOrDerivedFrom("QEventLoop")))), %s)'
            '.bind("loop:exec")' % OUTER,
    "processEvents": 'callExpr(callee(cxxMethodDecl(hasName("processEvents"))), %s).bind("loop:processEvents")' % OUTER,
    "dialogInWait": 'callExpr(%s, hasAncestor(lambdaExpr(hasAncestor(%s))),'
                    ' hasAncestor(functionDecl(%s, hasDescendant(%s)).bind("fn"))).bind("loop:dialogInWait")'
                    % (DIALOG, IN_WAIT, NOT_LAMBDA, WAIT),
    # Every (send, wait) pair of the function; parse() keeps an exec that lies between the two.
    "dialogBeforeWait": 'callExpr(%s, unless(hasAncestor(lambdaExpr())),'
                        ' hasAncestor(functionDecl(%s, forEachDescendant(%s.bind("send")),'
                        ' forEachDescendant(%s.bind("wait"))).bind("fn"))).bind("loop:dialogBeforeWait")'
                        % (DIALOG, NOT_LAMBDA, SEND, WAIT),
}
NOTE = re.compile(r'^(/[^:]+):(\d+):\d+: note: "(fn|send|wait|loop:\w+)" binds here$')
NAME = re.compile(r'([A-Za-z_~][\w~]*(?:::[A-Za-z_~][\w~]*)*)\s*\(')


def commands():
    """clang-query's arguments that run every matcher, each file parsed once."""
    out = ["-c", "set output diag", "-c", "set bind-root false"]
    for matcher in MATCHERS.values():
        out += ["-c", "match " + matcher]
    return out


def parse(out):
    """(file, line, function, kind) of each match in clang-query's output."""
    found = []
    lines = out.splitlines()
    match = {}

    def close():
        loop = match.get("loop")
        if not loop:
            return
        path, line, kind = loop
        if kind == "dialogBeforeWait":
            send, wait = match.get("send"), match.get("wait")
            # Only between a send and a later wait of the same file.
            if not send or not wait or send[0] != path or wait[0] != path or not send[1] < line < wait[1]:
                return
        found.append((path, line, match.get("function", "?"), kind))

    for i, line in enumerate(lines):
        if line.startswith("Match #"):
            close()
            match = {}
            continue
        m = NOTE.match(line)
        if not m:
            continue
        path, number, binding = m.group(1), int(m.group(2)), m.group(3)
        if binding == "fn":
            name = NAME.search(lines[i + 1] if i + 1 < len(lines) else "")
            match["function"] = name.group(1) if name else "?"
        elif binding in ("send", "wait"):
            match[binding] = (path, number)
        else:
            match["loop"] = (path, number, binding[len("loop:"):])
    close()
    return found


def query(build, files):
    """(file, line, function, kind) of every loop clang-query finds in the files."""
    out = subprocess.run([QUERY, "-p", build] + list(files) + commands(),
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    return parse(out)


def database_flags(build):
    entry = json.load(open(os.path.join(build, "compile_commands.json")))[0]
    args = entry.get("arguments") or shlex.split(entry["command"])
    keep, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = a == "-o"
            continue
        if a == entry["file"] or a.endswith(".cpp"):
            continue
        keep.append(a)
    return keep


def cases(build, files):
    status = 0
    flags = database_flags(build)
    for path in files:
        path = os.path.abspath(path)
        out = subprocess.run([QUERY, path] + commands() + ["--", "-xc++"] + flags,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        got = sorted({line for file, line, _, _ in parse(out) if file == path})
        want = [n for n, line in enumerate(open(path, encoding="utf-8"), 1) if re.search(r"// loop(:|$)", line)]
        if got != want:
            print("nested loops cases: %s: found lines %s, marked %s" % (path, got, want))
            print(out[-4000:])
            status = 1
        else:
            print("nested loops cases: %s: %d marked lines, all found, no other" % (path, len(want)))
    return status


def programs(src, path):
    """Whether the source belongs to the program (not a test, helper or benchmark)."""
    relative = os.path.relpath(path, src)
    return ("/tests/" not in "/" + relative and not relative.startswith("testsupport/")
            and "bench" not in os.path.basename(relative))


def read_list(path):
    """{(file, function, kind): (count, reason)} of the list of kept loops."""
    kept = {}
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 5 or not fields[4]:
            sys.exit("%s:%d: expected 'file | function | kind | count | reason'" % (path, number))
        kept[(fields[0], fields[1], fields[2])] = (int(fields[3]), fields[4])
    return kept


def tree(src, build, list_path, folders):
    src = os.path.realpath(src)
    own = [os.path.join(src, os.path.basename(f)) + os.sep for f in folders]
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
    files = sorted({os.path.realpath(e["file"]) for e in entries})
    files = [f for f in files if any(f.startswith(o) for o in own) and programs(src, f)
             and os.path.realpath(build) + os.sep not in f]
    jobs = int(os.environ.get("KALVORA_JOBS") or os.cpu_count() or 4)
    batches = [files[i:i + 16] for i in range(0, len(files), 16)]
    found = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for part in pool.map(lambda b: query(build, b), batches):
            found.extend(part)
    counts = {}
    where = {}
    for path, line, function, kind in sorted(set(found)):
        if not any(path.startswith(o) for o in own) or not programs(src, path):
            continue
        key = (os.path.relpath(path, src), function, kind)
        counts[key] = counts.get(key, 0) + 1
        where.setdefault(key, []).append(line)
    kept = read_list(list_path)
    problems = []
    for key, count in sorted(counts.items()):
        allowed = kept.get(key, (0, ""))[0]
        if count > allowed:
            problems.append("%s:%s: %s in %s: a local loop the list of kept loops does not name"
                            % (key[0], ",".join(map(str, where[key])), key[2], key[1]))
    for key, (count, _) in sorted(kept.items()):
        if counts.get(key, 0) < count:
            problems.append("%s: %s in %s: listed %d, found %d: mend the list"
                            % (key[0], key[2], key[1], count, counts.get(key, 0)))
    total = sum(counts.values())
    by_kind = {k: sum(c for key, c in counts.items() if key[2] == k) for k in MATCHERS}
    summary = ", ".join("%d %s" % (by_kind[k], k) for k in MATCHERS)
    if not files:
        print("nested loops: no sources found in %s" % build)
        return 1
    if problems:
        print("\n".join(problems))
        print("nested loops: %d found (%s) in %d sources; the list is %s"
              % (total, summary, len(files), os.path.relpath(list_path, src)))
        return 1
    print("nested loops: %d found (%s) in %d sources, each listed with its reason" % (total, summary, len(files)))
    return 0


def main(argv):
    if argv[:1] == ["--cases"]:
        return cases(argv[1], argv[2:])
    if len(argv) < 4:
        sys.exit(__doc__)
    return tree(argv[0], argv[1], argv[2], argv[3:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
