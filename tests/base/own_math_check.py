#!/usr/bin/env python3
"""Fails when the show's code calls an elementary function of the C library:
the show must use orv::Sin, Cos and Atan (base/exact_math.h), which give the
same bits everywhere. Comments and string literals are not code.

    own_math_check.py DIR...         every C and C++ file under the folders
    own_math_check.py --fixture FILE the lines flagged must be exactly those
                                     marked "// flagged"
"""
import os
import re
import sys

NAMES = ("sin cos tan asin acos atan atan2 sinh cosh tanh asinh acosh atanh sincos exp exp2 expm1 "
         "log log2 log10 log1p pow cbrt hypot erf erfc tgamma lgamma").split()
NAME = r"(?:%s)[fl]?" % "|".join(NAMES)
CALL = re.compile(r"(?<![\w.>$])(?:std\s*::\s*|::\s*)?%s\s*\(" % NAME)
QUALIFIED = re.compile(r"\bstd\s*::\s*%s\b" % NAME)
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")


def code_only(text):
    """The text with comments and string and character literals blanked,
    line breaks kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def flagged_lines(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = code_only(text).split("\n")
    return [k + 1 for k, line in enumerate(lines) if CALL.search(line) or QUALIFIED.search(line)], text.split("\n")


def main(args):
    if args[:1] == ["--fixture"]:
        got, raw = flagged_lines(args[1])
        want = [k + 1 for k, line in enumerate(raw) if "// flagged" in line]
        if got != want:
            print("flagged lines %s, want %s" % (got, want))
            return 1
        return 0
    bad = 0
    for root in args:
        for folder, _, files in sorted(os.walk(root)):
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                got, raw = flagged_lines(path)
                for k in got:
                    print("%s:%d: %s" % (path, k, raw[k - 1].strip()))
                    bad += 1
    if bad:
        print("%d calls of C-library elementary functions; use Sin, Cos, Atan of base/exact_math.h" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
