#!/usr/bin/env python3
"""Checks that every unit of a unity build compiles on its own.

The test build compiles units in batches, where a unit can borrow a
declaration from another unit of its batch; scripts/run.sh compiles each
unit alone and then fails on the missing include. This pass takes each
batch's command from the build's compile_commands.json and runs it once per
unit of the batch, syntax only, with the batch's precompiled header.

Units of targets the build leaves out (the benchmarks and fuzz targets,
configured but not built) are checked one by one too.

Usage: check-units-alone.py BUILD_DIR
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^#include "(.+\.(?:cpp|cc|cxx))"\s*$')


def batch_units(unity_source):
    with open(unity_source, encoding="utf-8") as source:
        return [m.group(1) for m in map(INCLUDE.match, source) if m]


def without_output(arguments):
    """The command without its output and dependency-file arguments."""
    kept = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD"):
            continue
        kept.append(argument)
    return kept


def arguments_of(entry):
    return entry.get("arguments") or shlex.split(entry["command"])


def unit_commands(entry, arguments):
    source = entry["file"]
    base = [a for a in without_output(arguments) if a != source]
    units = [source]
    if "/Unity/unity_" in source:
        # The first unit of a built batch follows only the precompiled
        # header: the build has compiled it alone already.
        units = batch_units(source)[1 if built(entry, arguments) else 0:]
    for unit in units:
        yield unit, base + ["-fsyntax-only", unit], entry["directory"]


def check(job):
    unit, command, directory = job
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return unit, result.returncode, result.stderr


def built(entry, arguments):
    """Whether the build compiled this entry (a target left out of the build
    has no object)."""
    if "-o" not in arguments:
        return False
    output = arguments[arguments.index("-o") + 1]
    return os.path.exists(os.path.join(entry["directory"], output))


def own_source(source, project_root, build_dir):
    return source.startswith(project_root + "/") and not source.startswith(build_dir + "/")


def jobs_of(build_dir, project_root):
    """Every unit of the project that the build did not compile alone."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as database:
        entries = json.load(database)
    for entry in entries:
        source = entry["file"]
        arguments = arguments_of(entry)
        if "/Unity/unity_" in source or (own_source(source, project_root, build_dir) and not built(entry, arguments)):
            yield from unit_commands(entry, arguments)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    project_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    jobs = {}
    for job in jobs_of(os.path.abspath(sys.argv[1]), project_root):
        # A unit that two targets compile is checked once.
        jobs.setdefault(job[0], job)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for unit, code, errors in pool.map(check, jobs.values()):
            if code != 0:
                failed.append(unit)
                sys.stderr.write(f"--- {unit} does not compile on its own:\n{errors}\n")
    print(f"{len(jobs)} units compiled alone, syntax only: {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
