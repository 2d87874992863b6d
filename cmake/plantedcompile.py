#!/usr/bin/env python3
"""Shapes the compiler must refuse.

    plantedcompile.py <file> <compiler> <flag>...

The file compiles as it is (-fsyntax-only with the flags); every "// plant <n>:
<reason>" it holds, compiled with -DKALVORA_PLANT=<n>, must fail with an error
that names the reason. Any other outcome fails."""
import re
import subprocess
import sys


def compile_with(compiler, flags, path, plant):
    args = [compiler, "-std=c++17", "-fsyntax-only", "-xc++"] + flags + ["-DKALVORA_PLANT=%d" % plant, path]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    path, compiler, flags = argv[0], argv[1], argv[2:]
    plants = [(int(m.group(1)), m.group(2).strip())
              for m in re.finditer(r"^// plant (\d+): (.+)$", open(path, encoding="utf-8").read(), re.M)]
    status = 0
    code, out = compile_with(compiler, flags, path, 0)
    if code != 0:
        print("%s: the sound shape does not compile:\n%s" % (path, out[-3000:]))
        status = 1
    if not plants:
        print("%s: no planted shape" % path)
        status = 1
    for number, reason in plants:
        code, out = compile_with(compiler, flags, path, number)
        errors = [line for line in out.splitlines() if "error:" in line]
        if code == 0:
            print("%s: plant %d compiles" % (path, number))
            status = 1
        elif not any(reason in line for line in errors):
            print("%s: plant %d fails for another reason than \"%s\":\n%s" % (path, number, reason, "\n".join(errors[:10])))
            status = 1
        else:
            print("%s: plant %d refused (%s)" % (path, number, reason))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
