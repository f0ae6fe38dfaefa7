#!/usr/bin/env python3
"""Writes the application's artwork: one SVG per picture the pages name and the
celebration animation. Run by the build; `--list` prints the relative paths the
run would write, so the build can declare them before they exist."""

import argparse
import os
import sys

# Keep the source folder clean: no bytecode caches next to the scripts.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import celebration  # noqa: E402
import icons  # noqa: E402
import images  # noqa: E402

CELEBRATION = "assets/animations/celebration.json"


def artwork():
    files = {}
    for name, svg in {**icons.build(), **images.build()}.items():
        files[name + ".svg"] = svg
    files[CELEBRATION] = celebration.build()
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", help="folder to write into")
    ap.add_argument("--list", action="store_true", help="print the relative paths, one per line")
    args = ap.parse_args()
    files = artwork()
    if args.list:
        print(";".join(sorted(files)))
        return
    if not args.out:
        ap.error("--out is required")
    for rel, content in files.items():
        target = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # Rewrite only on change so that the resource compiler is not re-run needlessly.
        if os.path.exists(target):
            with open(target, encoding="utf-8") as fh:
                if fh.read() == content:
                    continue
        with open(target, "w", encoding="utf-8") as fh:
            fh.write(content)


if __name__ == "__main__":
    main()
