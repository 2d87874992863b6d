#!/usr/bin/env python3
"""Three checks of the sources with clang-query over the build's compilation
database, each file parsed once for all.

Loops. Every local event loop of the program's code: QEventLoop::exec (and the
exec of a class made from it), processEvents and QTest::qWait (QtCore's, it
needs no test library); and a dialog's loop (QDialog::exec, QMenu::exec,
the static QMessageBox, QFileDialog and QInputDialog questions, the program's
own message boxes) run inside a wait for requests, in two shapes:

    dialogInWait      in a lambda handed to CRequestGroup::add or to
                      QTimer::singleShot, or connected to a signal of a
                      request (CApiBase or CRequestGroup), a QTimer or a
                      QFutureWatcher, in a function that waits with
                      CRequestGroup::wait;
    dialogBeforeWait  in a function's own body, after a request was sent or a
                      step added (CRequestGroup::add/addStep, CApiBase::send)
                      and before a later CRequestGroup::wait, by source line.

A call of a helper whose own body opens a dialog (found first, by name)
counts as the dialog.
Each one must stand in the list of kept loops, by file and function, with its
reason; a loop the list does not name fails, and so does an entry whose loop
is gone. Tests, the test helpers (testsupport/) and benchmarks are not the
program's.

Member defaults. A plain member (a number, enum, pointer, a fixed-size Eigen
matrix, a trivial library record such as std::array or std::atomic, or an
array of these) with no default, in a class that no constructor of its own
sets up and that holds no member default and no member of a class that is
not trivial. clang-tidy reports such a class only where a single one is made
on the stack: `new S` and `S s[2]` hold whatever the memory held. Every file
of the tree counts here, tests too.

Text wrappers. A function or lambda of one parameter whose whole body returns
kalvora::translate("messages", that parameter) or kalvora::msg(it): the
program's texts go through kalvora::msg itself, tables marked with
QT_TRANSLATE_NOOP("messages", ...). Every file counts here too.

Creates. A request class that posts (it gives CApiBase's constructor ePost)
and does not derive from CCreateBase: a POST that makes a record must go
through the create base, which finds its first attempt after a lost answer.
The reads (and the writes that name their record) that use POST stand in the
list of allowed posts, each with its reason. And every call of a raw
system-file upload (CFileTransferHelper::uploadSystemFileToServer and
overwriteSystemFileOnServer): a shared file (type 11) goes up only through
its merge, so each call stands in that list by file and function, with its
reason. The list is createrules.txt beside the list of kept loops; a class or
call it does not name fails, and so does an entry that is gone.

    sourcequery.py <source folder> <build folder> <list> <folder>...   the tree
    sourcequery.py --helpers|--matches <k>/<n> <source folder> <build folder> <shards folder> <list> <folder>...
    sourcequery.py --join <n> <source folder> <build folder> <shards folder> <list> <folder>...
                                                                       the tree in n shards, then judged
    sourcequery.py --cases <build folder> <file>...                    a file's "// loop", "// undefined", "// wrapper", "// post" and "// upload" marks

With --cases each file is read as a source of its own (flags of the
database's first entry): every line marked "// loop", "// undefined",
"// wrapper", "// post" or "// upload" must be found, and no other line may
be. An error of clang-query itself (a matcher it cannot build, a source it
cannot parse) fails either way."""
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
DIALOG_CALLEES = ('anyOf(callee(cxxMethodDecl(hasName("exec"), ofClass(isSameOrDerivedFrom(hasAnyName("::QDialog", "::QMenu"))))),'
                  ' callee(functionDecl(hasAnyName("::QMessageBox::information", "::QMessageBox::warning",'
                  ' "::QMessageBox::critical", "::QMessageBox::question", "::QMessageBox::about",'
                  ' "::QFileDialog::getOpenFileName", "::QFileDialog::getOpenFileNames", "::QFileDialog::getSaveFileName",'
                  ' "::QFileDialog::getExistingDirectory", "::QInputDialog::getText", "::QInputDialog::getInt",'
                  ' "::QInputDialog::getItem", "::QInputDialog::getDouble", "::QColorDialog::getColor",'
                  ' "::kalvora::showMessageBox", "::kalvora::showMessageBoxEx", "::kalvora::showMessageBoxWithCheckBox",'
                  ' "::kalvora::askReplaceOtherWorkstation", "::kalvora::CServerCopyGuard::askReplace"%s))))')
GROUP = 'ofClass(hasName("::kalvora::CRequestGroup"))'
WAIT = 'cxxMemberCallExpr(callee(cxxMethodDecl(hasName("wait"), %s)))' % GROUP
SEND = ('cxxMemberCallExpr(anyOf(callee(cxxMethodDecl(hasAnyName("add", "addStep"), %s)),'
        ' callee(cxxMethodDecl(hasName("send"), ofClass(isSameOrDerivedFrom("::kpquellarclient::CApiBase"))))))' % GROUP)
# A signal that may come while a wait runs, as connect's second argument: a
# request's, a request group's, a timer's or a future watcher's.
WAIT_SIGNAL = ('hasArgument(1, ignoringParenImpCasts(unaryOperator(hasOperatorName("&"), hasUnaryOperand(declRefExpr(to('
               'cxxMethodDecl(ofClass(isSameOrDerivedFrom(hasAnyName("::kpquellarclient::CApiBase", "::kalvora::CRequestGroup",'
               ' "::QTimer", "::QFutureWatcherBase"))))))))))')
IN_WAIT = ('callExpr(anyOf(cxxMemberCallExpr(callee(cxxMethodDecl(hasName("add"), %s))),'
           ' callExpr(callee(functionDecl(hasName("::QTimer::singleShot")))),'
           ' callExpr(callee(functionDecl(hasName("::QObject::connect"))), %s)))' % (GROUP, WAIT_SIGNAL))
NOT_LAMBDA = 'unless(cxxMethodDecl(ofClass(cxxRecordDecl(isLambda()))))'

# Member defaults: the types a default constructor leaves as the memory held them.
PLAIN = 'anyOf(builtinType(), enumType(), pointerType(), memberPointerType())'
EIGEN_FIXED = ('classTemplateSpecializationDecl(hasAnyName("::Eigen::Matrix", "::Eigen::Array"),'
               ' hasTemplateArgument(1, templateArgument(unless(equalsIntegralValue("-1")))))')
# A record of the libraries (std::array, std::atomic, a C struct) that sets nothing itself.
LIBRARY_PLAIN = ('recordType(hasDeclaration(cxxRecordDecl(isExpansionInSystemHeader(), unless(isDerivedFrom(namedDecl())),'
                 ' unless(has(cxxConstructorDecl(isDefaultConstructor(), isUserProvided()))),'
                 ' unless(has(fieldDecl(hasInClassInitializer(anything())))), unless(has(cxxMethodDecl(isVirtual()))))))')
VALUE = 'hasUnqualifiedDesugaredType(anyOf(%s, recordType(hasDeclaration(%s)), %s))' % (PLAIN, EIGEN_FIXED, LIBRARY_PLAIN)
UNSET = ('hasUnqualifiedDesugaredType(anyOf(%s, recordType(hasDeclaration(%s)), %s, arrayType(hasElementType(%s))))'
         % (PLAIN, EIGEN_FIXED, LIBRARY_PLAIN, VALUE))
# A member whose own default constructor does something makes the class not trivial.
NOT_TRIVIAL = ('hasUnqualifiedDesugaredType(recordType(hasDeclaration(cxxRecordDecl(unless(%s), anyOf('
               'has(cxxConstructorDecl(isDefaultConstructor(), isUserProvided())),'
               ' has(fieldDecl(hasInClassInitializer(anything()))), has(cxxMethodDecl(isVirtual())),'
               ' isDerivedFrom(namedDecl()))))))' % EIGEN_FIXED)
TRIVIAL_RECORD = ('cxxRecordDecl(isDefinition(), unless(isLambda()), unless(has(cxxConstructorDecl(isUserProvided()))),'
                  ' unless(has(fieldDecl(hasInClassInitializer(anything())))), unless(has(fieldDecl(hasType(%s)))),'
                  ' unless(has(cxxMethodDecl(isVirtual()))),'
                  ' unless(isDerivedFrom(cxxRecordDecl(anyOf(has(cxxConstructorDecl(isUserProvided())),'
                  ' has(cxxMethodDecl(isVirtual())), has(fieldDecl(hasInClassInitializer(anything()))))))))' % NOT_TRIVIAL)
# A call of the one translation entry point with the parameter as its text:
# translate in the domain "messages" (a literal of eight characters) or msg.
OWN_TEXT = 'ignoringParenImpCasts(declRefExpr(to(parmVarDecl())))'
TRANSLATED = ('ignoringImplicit(ignoringElidableConstructorCall(callExpr(anyOf('
              'allOf(callee(functionDecl(hasName("::kalvora::translate"), parameterCountIs(2))),'
              ' hasArgument(0, ignoringParenImpCasts(stringLiteral(hasSize(8)))), hasArgument(1, %s)),'
              ' allOf(callee(functionDecl(hasName("::kalvora::msg"))), hasArgument(0, %s))))))' % (OWN_TEXT, OWN_TEXT))
WRAPPER = ('functionDecl(isDefinition(), unless(isExpansionInSystemHeader()), unless(hasName("::kalvora::msg")),'
           ' parameterCountIs(1), hasBody(compoundStmt(statementCountIs(1),'
           ' has(returnStmt(hasReturnValue(%s)))))).bind("text:wrapper")' % TRANSLATED)


# Creates: a class that hands CApiBase's constructor ePost itself, or the paged
# read's (which hands it on), outside the create base.
POSTS = ('cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofClass(hasAnyName("::kpquellarclient::CApiBase",'
         ' "::kpquellarclient::CPagedReadBase")))),'
         ' hasArgument(1, ignoringParenImpCasts(anyOf(declRefExpr(to(enumConstantDecl(hasName("ePost")))),'
         ' integerLiteral(equals(1))))),'
         ' hasAncestor(cxxConstructorDecl(ofClass(cxxRecordDecl(unless(isDerivedFrom("::kpquellarclient::CCreateBase")))'
         '.bind("cls"))))).bind("post:request")')
# A raw upload of a system file.
RAW_UPLOADS = ('callExpr(callee(functionDecl(hasAnyName("::kalvora::CFileTransferHelper::uploadSystemFileToServer",'
               ' "::kalvora::CFileTransferHelper::overwriteSystemFileOnServer"))), %s).bind("upload:raw")' % OUTER)


def matchers(helpers=()):
    """The matchers; a call of one of the named helpers counts as a dialog."""
    named = "".join(', "%s"' % h for h in sorted(helpers))
    dialog = DIALOG_CALLEES % named
    return {
        "exec": 'callExpr(callee(cxxMethodDecl(hasName("exec"), ofClass(isSameOrDerivedFrom("QEventLoop")))), %s)'
                '.bind("loop:exec")' % OUTER,
        "processEvents": 'callExpr(callee(cxxMethodDecl(hasName("processEvents"))), %s).bind("loop:processEvents")' % OUTER,
        "qWait": 'callExpr(callee(functionDecl(hasAnyName("::QTest::qWait", "::QTest::qWaitFor"))), %s)'
                 '.bind("loop:qWait")' % OUTER,
        "dialogInWait": 'callExpr(%s, hasAncestor(lambdaExpr(hasAncestor(%s))),'
                        ' hasAncestor(functionDecl(%s, hasDescendant(%s)).bind("fn"))).bind("loop:dialogInWait")'
                        % (dialog, IN_WAIT, NOT_LAMBDA, WAIT),
        # Every (send, wait) pair of the function; parse() keeps a dialog that lies between the two.
        "dialogBeforeWait": 'callExpr(%s, unless(hasAncestor(lambdaExpr())),'
                            ' hasAncestor(functionDecl(%s, forEachDescendant(%s.bind("send")),'
                            ' forEachDescendant(%s.bind("wait"))).bind("fn"))).bind("loop:dialogBeforeWait")'
                            % (dialog, NOT_LAMBDA, SEND, WAIT),
        "undefined": 'fieldDecl(unless(isExpansionInSystemHeader()), unless(hasInClassInitializer(anything())),'
                     ' hasType(%s), unless(isInstantiated()), hasParent(%s)).bind("member:undefined")'
                     % (UNSET, TRIVIAL_RECORD),
        "wrapper": WRAPPER,
        "post": POSTS,
        "upload": RAW_UPLOADS,
    }


LOOPS = [k for k in matchers() if k not in ("undefined", "wrapper", "post", "upload")]
# A function whose own body, outside its lambdas, opens a dialog.
ASKS = ('functionDecl(isDefinition(), %s, unless(isExpansionInSystemHeader()),'
        ' hasBody(hasDescendant(callExpr(%s, unless(hasAncestor(lambdaExpr())))))).bind("fn")'
        % (NOT_LAMBDA, DIALOG_CALLEES % ""))
DIALOG_TEXT = re.compile(r"\bexec\(|QMessageBox::|QFileDialog::|QInputDialog::|QColorDialog::|showMessageBox|askReplace")
NOTE = re.compile(r'^(/[^:]+):(\d+):\d+: note: "(fn|cls|send|wait|(?:loop|member|text|post|upload):\w+)" binds here$')
NAME = re.compile(r'([A-Za-z_~][\w~]*(?:::[A-Za-z_~][\w~]*)*)\s*\(')
CLASS = re.compile(r'\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)')
# clang-query's own complaints: a matcher it could not build, a source it could not parse.
QUERY_ERROR = re.compile(r'^(\d+:\d+: .*|.*: (fatal )?error: .*|Error .*)$')


def commands(found):
    out = ["-c", "set output diag", "-c", "set bind-root false"]
    for matcher in found.values():
        out += ["-c", "match " + matcher]
    return out


def run(args):
    """clang-query's output, and its own errors."""
    done = subprocess.run([QUERY] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    errors = [line for line in done.stdout.splitlines() if QUERY_ERROR.match(line)]
    if done.returncode != 0 and not errors:
        errors.append("%s exited with %d" % (QUERY, done.returncode))
    return done.stdout, errors


def function_name(lines, i):
    name = NAME.search(lines[i + 1] if i + 1 < len(lines) else "")
    return name.group(1) if name else "?"


def parse(out):
    """(file, line, function, kind) of each match in clang-query's output."""
    found = []
    lines = out.splitlines()
    match = {}

    def close():
        hit = match.get("hit")
        if not hit:
            return
        path, line, kind = hit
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
            match["function"] = function_name(lines, i)
        elif binding == "cls":
            name = CLASS.search(lines[i + 1] if i + 1 < len(lines) else "")
            match["function"] = name.group(1) if name else "?"
        elif binding in ("send", "wait"):
            match[binding] = (path, number)
        else:
            match["hit"] = (path, number, binding.split(":", 1)[1])
    close()
    return found


def askers(out):
    """Names of the functions that open a dialog, as their definitions spell them."""
    lines = out.splitlines()
    names = set()
    for i, line in enumerate(lines):
        m = NOTE.match(line)
        if m and m.group(3) == "fn":
            name = function_name(lines, i)
            if name != "?":
                names.add(name)
    return names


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
    flags = database_flags(build) + ["-isystem", "/usr/include/eigen3"]
    for path in files:
        path = os.path.abspath(path)
        tail = ["--", "-xc++"] + flags
        out, errors = run([path, "-c", "set output diag", "-c", "match " + ASKS] + tail)
        helpers = askers(out)
        out, more = run([path] + commands(matchers(helpers)) + tail)
        errors += more
        got = sorted({line for file, line, _, _ in parse(out) if file == path})
        want = [n for n, line in enumerate(open(path, encoding="utf-8"), 1)
                if re.search(r"// (loop|undefined|wrapper|post|upload)(:|$)", line)]
        if errors:
            print("source query cases: %s: clang-query failed:\n%s" % (path, "\n".join(errors[:20])))
            status = 1
        elif got != want:
            print("source query cases: %s: found lines %s, marked %s" % (path, got, want))
            print(out[-4000:])
            status = 1
        else:
            print("source query cases: %s: %d marked lines, all found, no other" % (path, len(want)))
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


def read_rules(path):
    """{("post", class) or ("upload", file, function): reason} of the list of allowed posts and uploads."""
    allowed = {}
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        if fields[0] == "post" and len(fields) == 3 and fields[2]:
            allowed[("post", fields[1])] = fields[2]
        elif fields[0] == "upload" and len(fields) == 4 and fields[3]:
            allowed[("upload", fields[1], fields[2])] = fields[3]
        else:
            sys.exit("%s:%d: expected 'post | class | reason' or 'upload | file | function | reason'" % (path, number))
    return allowed


def in_batches(build, files, make_args):
    """(output, errors) of clang-query over the files, sixteen a run, KALVORA_JOBS runs at a time."""
    jobs = int(os.environ.get("KALVORA_JOBS") or os.cpu_count() or 4)
    batches = [files[i:i + 16] for i in range(0, len(files), 16)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda b: run(["-p", build] + b + make_args()), batches))


def sources(src, build, folders):
    """The tree's sources in the compilation database, sorted; and the folders' prefixes."""
    own = [os.path.join(src, os.path.basename(f)) + os.sep for f in folders]
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
    files = sorted({os.path.realpath(e["file"]) for e in entries})
    return [f for f in files if any(f.startswith(o) for o in own) and os.path.realpath(build) + os.sep not in f], own


def find_helpers(build, files):
    """(helpers, errors): the functions that open a dialog, where a source names one at all."""
    asking = [f for f in files if DIALOG_TEXT.search(open(f, encoding="utf-8", errors="replace").read())]
    helpers, errors = set(), []
    for out, more in in_batches(build, asking, lambda: ["-c", "set output diag", "-c", "match " + ASKS]):
        helpers |= askers(out)
        errors += more
    return helpers, errors


def find_matches(build, files, helpers):
    """(found, errors) of the matchers over the files."""
    found, errors = [], []
    for out, more in in_batches(build, files, lambda: commands(matchers(helpers))):
        found.extend(parse(out))
        errors += more
    return found, errors


def tree(src, build, list_path, folders):
    src = os.path.realpath(src)
    files, own = sources(src, build, folders)
    if not files:
        print("source query: no sources found in %s" % build)
        return 1
    helpers, errors = find_helpers(build, files)
    found, more = find_matches(build, files, helpers)
    return judge(src, list_path, own, files, helpers, found, errors + more)


# Sharded, so that the parts run side by side as tests of their own: each
# shard k of n takes every n-th source from the k-th. The shards find the
# helpers that ask, then (with all shards' helpers) the matches, each
# writing what it covered into the shards' folder; the join judges the
# whole, and only when the shards covered every source exactly once.
def shard_of(files, shard):
    k, n = (int(x) for x in shard.split("/"))
    if not 1 <= k <= n:
        sys.exit("source query: shard %s: expected k/n with 1 <= k <= n" % shard)
    return files[k - 1::n], k, n


def write_json(path, value):
    with open(path + ".part", "w", encoding="utf-8") as f:
        json.dump(value, f)
    os.replace(path + ".part", path)


def read_shards(folder, stage, n, database):
    """The n shards' records of a stage; says what is missing or older than the database."""
    records, missing = [], []
    for k in range(1, n + 1):
        path = os.path.join(folder, "%s-%d-of-%d.json" % (stage, k, n))
        if not os.path.exists(path) or os.path.getmtime(path) < os.path.getmtime(database):
            missing.append(os.path.basename(path))
            continue
        records.append(json.load(open(path, encoding="utf-8")))
    return records, missing


def sharded(stage, shard, src, build, folder, list_path, folders):
    src = os.path.realpath(src)
    files, own = sources(src, build, folders)
    database = os.path.join(build, "compile_commands.json")
    os.makedirs(folder, exist_ok=True)
    if stage == "helpers":
        mine, k, n = shard_of(files, shard)
        out = os.path.join(folder, "helpers-%d-of-%d.json" % (k, n))
        if os.path.exists(out):
            os.unlink(out)
        helpers, errors = find_helpers(build, mine)
        write_json(out, {"files": mine, "helpers": sorted(helpers), "errors": errors})
        print("source query shard %d/%d: %d sources read for helpers that ask, %d found"
              % (k, n, len(mine), len(helpers)))
        return 1 if errors else 0
    if stage == "matches":
        mine, k, n = shard_of(files, shard)
        out = os.path.join(folder, "matches-%d-of-%d.json" % (k, n))
        if os.path.exists(out):
            os.unlink(out)
        records, missing = read_shards(folder, "helpers", n, database)
        if missing:
            print("source query shard %d/%d: the helpers' shards did not run: %s" % (k, n, ", ".join(missing)))
            return 1
        helpers = set().union(*(r["helpers"] for r in records))
        found, errors = find_matches(build, mine, helpers)
        write_json(out, {"files": mine, "helpers": sorted(helpers), "found": found,
                         "errors": errors + [e for r in records for e in r["errors"]]})
        print("source query shard %d/%d: %d sources, %d matches" % (k, n, len(mine), len(found)))
        for f in mine:
            print("  " + os.path.relpath(f, src))
        return 1 if errors else 0
    n = int(shard)
    records, missing = read_shards(folder, "matches", n, database)
    if missing:
        print("source query: the shards did not all run: %s" % ", ".join(missing))
        return 1
    covered = [f for r in records for f in r["files"]]
    if sorted(covered) != files:
        twice = sorted({f for f in covered if covered.count(f) > 1})
        left = sorted(set(files) - set(covered))
        print("source query: the shards cover other sources than the tree: left out %s, twice %s, not in the tree %s"
              % (left[:20], twice[:20], sorted(set(covered) - set(files))[:20]))
        return 1
    print("source query: %d shards covered the %d sources, each once" % (n, len(files)))
    helpers = set(records[0]["helpers"])
    found = [tuple(x) for r in records for x in r["found"]]
    return judge(src, list_path, own, files, helpers, found, [e for r in records for e in r["errors"]])


def judge(src, list_path, own, files, helpers, found, errors):
    if errors:
        print("source query: clang-query failed:\n%s" % "\n".join(sorted(set(errors))[:40]))
        return 1
    counts, where, undefined, wrappers = {}, {}, set(), set()
    rules_path = os.path.join(os.path.dirname(list_path), "createrules.txt")
    rules = read_rules(rules_path)
    writes = {}
    for path, line, function, kind in sorted(set(found)):
        if not any(path.startswith(o) for o in own):
            continue
        if kind in ("request", "raw"):
            if not programs(src, path):
                continue
            key = ("post", function) if kind == "request" else ("upload", os.path.relpath(path, src), function)
            writes.setdefault(key, []).append("%s:%d" % (os.path.relpath(path, src), line))
            continue
        if kind == "undefined":
            undefined.add((os.path.relpath(path, src), line))
            continue
        if kind == "wrapper":
            wrappers.add((os.path.relpath(path, src), line))
            continue
        if not programs(src, path):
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
    for path, line in sorted(undefined):
        problems.append("%s:%d: a plain member with no default in a class no constructor sets up" % (path, line))
    for path, line in sorted(wrappers):
        problems.append("%s:%d: a wrapper over the translation of texts: call kalvora::msg" % (path, line))
    for key, places in sorted(writes.items()):
        if key in rules:
            continue
        if key[0] == "post":
            problems.append("%s: %s posts outside CCreateBase: derive a create from the create base, or name the"
                            " read in %s with its reason" % (places[0], key[1], os.path.relpath(rules_path, src)))
        else:
            problems.append("%s: a raw system-file upload in %s: a shared file goes up through its merge; another"
                            " file is named in %s with its reason" % (", ".join(places), key[2],
                                                                      os.path.relpath(rules_path, src)))
    for key in sorted(rules):
        if key not in writes:
            problems.append("%s: %s: listed, not found: mend the list" % (os.path.relpath(rules_path, src),
                                                                         " ".join(key)))
    total = sum(counts.values())
    by_kind = {k: sum(c for key, c in counts.items() if key[2] == k) for k in LOOPS}
    summary = ", ".join("%d %s" % (by_kind[k], k) for k in LOOPS)
    report = ("source query: %d loops found (%s), %d helpers that ask, %d allowed posts and raw uploads,"
              " in %d sources" % (total, summary, len(helpers), len(writes), len(files)))
    if problems:
        print("\n".join(problems))
        print("%s; the list of kept loops is %s" % (report, os.path.relpath(list_path, src)))
        return 1
    print("%s; each loop, post and raw upload listed with its reason, every plain member has a default,"
          " no text wrapper" % report)
    return 0


def main(argv):
    if argv[:1] == ["--cases"]:
        return cases(argv[1], argv[2:])
    if argv[:1] in (["--helpers"], ["--matches"], ["--join"]):
        if len(argv) < 7:
            sys.exit(__doc__)
        return sharded(argv[0][2:], argv[1], argv[2], argv[3], argv[4], argv[5], argv[6:])
    if len(argv) < 4:
        sys.exit(__doc__)
    return tree(argv[0], argv[1], argv[2], argv[3:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
