#!/usr/bin/env python3
"""Lists the C++ functions longer than a limit (default 60 lines) and the
files longer than another (default 400 lines) under the given folders
(default src).

A function is found by the house style: its body opens with a line that
is only "{" and closes with the first line after it that is only "}" at
the same indentation; it counts from the first line of its signature
(the lines above the "{" back to a blank line, a comment, or a line
ending in ";", "{" or "}") down to that "}". Bodies of classes, structs,
enums, unions, namespaces and control statements are not functions.
Lambdas and one-line functions are not counted on their own.

usage: scripts/long-functions.py [--lines N] [--file-lines N] [DIR ...]
"""
import argparse
import pathlib
import re
import sys

NOT_A_FUNCTION = re.compile(r"^\s*(template\s*<.*>\s*)?(class|struct|enum|union|namespace|if|else|for|while|do|switch|try|catch)\b")


def signature_start(lines, brace):
    """The index of the first line of the signature above lines[brace]."""
    i = brace
    while i > 0:
        above = lines[i - 1].strip()
        if not above or above.startswith("//") or above.endswith((";", "{", "}")) or above.startswith("#"):
            break
        i -= 1
    return i


def functions(lines):
    """(name line, first line, last line) of each function body, 0-based."""
    for brace, text in enumerate(lines):
        m = re.fullmatch(r"(\s*)\{\s*", text)
        if not m:
            continue
        start = signature_start(lines, brace)
        signature = " ".join(lines[start:brace])
        if "(" not in signature or NOT_A_FUNCTION.match(signature) or signature.rstrip().endswith("="):
            continue
        close = re.compile(re.escape(m.group(1)) + r"\}\s*(//.*)?")
        for end in range(brace + 1, len(lines)):
            if close.fullmatch(lines[end]):
                yield start, end
                break


def main():
    parser = argparse.ArgumentParser(description="C++ functions and files over a length")
    parser.add_argument("--lines", type=int, default=60, help="longest function allowed")
    parser.add_argument("--file-lines", type=int, default=400, help="longest file allowed")
    parser.add_argument("dirs", nargs="*", default=["src"])
    args = parser.parse_args()
    found = 0
    for d in args.dirs:
        for path in sorted(pathlib.Path(d).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".hpp", ".cc"):
                continue
            lines = path.read_text(encoding="utf-8").splitlines()
            if len(lines) > args.file_lines:
                print(f"{path}: {len(lines)} lines (file)")
                found += 1
            for start, end in functions(lines):
                n = end - start + 1
                if n > args.lines:
                    print(f"{path}:{start + 1}-{end + 1}: {n} lines: {lines[start].strip()}")
                    found += 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
