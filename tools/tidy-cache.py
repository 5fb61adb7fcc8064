#!/usr/bin/env python3
"""Remembers which sources clang-tidy found clean, by a key of everything
that decides its answer: clang-tidy's version, the committed .clang-tidy,
the file's compile command and the bytes of the file and of every header it
read (ninja's dependency log of the build). A file whose key was found clean
before needs no second run; a file without a dependency record is always run.

  tidy-cache.py pending BUILD CACHE ROOT PATTERN   prints the files to run
  tidy-cache.py clean BUILD CACHE ROOT FILE...     marks those files clean
  tidy-cache.py database BUILD FOLDER              writes the build's compile
      database into FOLDER without the precompiled-header flags: clang-tidy
      cannot read GCC's precompiled headers, and each file includes what it
      needs itself
"""
import hashlib
import json
import os
import re
import subprocess
import sys


def file_digest(path, memo):
    if path not in memo:
        try:
            with open(path, "rb") as f:
                memo[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            memo[path] = "missing"
    return memo[path]


def dependencies(build):
    """Each object's headers, from `ninja -t deps` (object: lines, then indented paths)."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=False).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(line.strip())
    return deps


def keys(build, root, files):
    commands = json.load(open(os.path.join(build, "compile_commands.json")))
    deps = dependencies(build)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True, check=False).stdout
    config = open(os.path.join(root, ".clang-tidy"), "rb").read()
    memo, answer = {}, {}
    for entry in commands:
        source = entry["file"]
        if source not in files:
            continue
        found = re.search(r" -o (\S+)", entry.get("command", ""))
        obj = entry.get("output") or (found.group(1) if found else None)
        headers = deps.get(obj) if obj else None
        if headers is None:
            continue
        # Paths inside the checkout are keyed relative to it, so that a
        # fresh clone elsewhere finds the same keys.
        def local(text):
            return text.replace(root, "<root>")

        h = hashlib.sha256()
        h.update(version.encode())
        h.update(config)
        h.update(local(entry.get("command", " ".join(entry.get("arguments", [])))).encode())
        for path in [source, *sorted(set(headers))]:
            full = os.path.normpath(path if os.path.isabs(path) else os.path.join(entry["directory"], path))
            h.update(local(full).encode())
            h.update(file_digest(full, memo).encode())
        answer[source] = h.hexdigest()
    return answer


def without_precompiled_headers(build, folder):
    commands = json.load(open(os.path.join(build, "compile_commands.json")))
    forced = re.compile(r" -include \S*cmake_pch\.hxx| -Winvalid-pch")
    for entry in commands:
        if "command" in entry:
            entry["command"] = forced.sub("", entry["command"])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "compile_commands.json"), "w") as f:
        json.dump(commands, f)


def main():
    if sys.argv[1] == "database":
        without_precompiled_headers(*sys.argv[2:4])
        return
    action, build, cache, root, *rest = sys.argv[1:]
    os.makedirs(cache, exist_ok=True)
    if action == "pending":
        pattern = re.compile(rest[0])
        commands = json.load(open(os.path.join(build, "compile_commands.json")))
        files = sorted({e["file"] for e in commands if pattern.search(e["file"])})
        known = keys(build, root, set(files))
        for source in files:
            if source not in known or not os.path.exists(os.path.join(cache, known[source])):
                print(source)
    elif action == "clean":
        for key in keys(build, root, set(rest)).values():
            open(os.path.join(cache, key), "w").close()
    else:
        sys.exit(f"unknown action {action}")


if __name__ == "__main__":
    main()
