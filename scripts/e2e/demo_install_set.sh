#!/usr/bin/env bash
# Runs the demo with a PATH that holds only the commands a fresh Debian 12 machine
# has after `scripts/deps.sh demo`: the programs of the demo set's packages, of the
# packages they depend on, and of the packages every Debian system has (Essential or
# Priority required). A command the demo (or a program it starts) calls from another
# package is then missing, and the demo fails as it would on that machine.
#   scripts/e2e/demo_install_set.sh [--path-only]
# --path-only prints the folder of commands and the packages' count, and keeps the
# folder; without it the demo runs and its exit code is the test's.
set -euo pipefail
cd "$(dirname "$0")/../.."

farm="$(mktemp -d)"
[ "${1:-}" = --path-only ] || trap 'rm -rf "$farm"' EXIT

# The installed packages the set pulls in: its own, their Depends and Pre-Depends
# (the alternatives that are installed), and the base system.
mapfile -t wanted < <(bash scripts/deps.sh demo --list | sed 's/:.*//')
python3 - "$farm" "${wanted[@]}" <<'PY'
import os, re, subprocess, sys

farm, wanted = sys.argv[1], sys.argv[2:]
fields = subprocess.run(
    ["dpkg-query", "-W", "-f=${Package}\t${Status}\t${Essential}\t${Priority}\t${Depends}, ${Pre-Depends}, ${Provides}\n"],
    capture_output=True, text=True, check=True).stdout
installed, depends, providers = set(), {}, {}
base = []
for line in fields.splitlines():
    name, status, essential, priority, rest = line.split("\t")
    if not status.endswith("ok installed"):
        continue
    installed.add(name)
    deps, provides = rest.rsplit(", ", 1) if rest.count(", ") else (rest, "")
    depends[name] = deps
    for p in provides.split(","):
        p = re.sub(r"\(.*?\)", "", p).strip()
        if p:
            providers.setdefault(p, []).append(name)
    if essential == "yes" or priority == "required":
        base.append(name)

def resolve(alternative):
    alternative = re.sub(r"\(.*?\)|\[.*?\]", "", alternative).strip().split(":")[0]
    if alternative in installed:
        return [alternative]
    return providers.get(alternative, [])

missing = [w for w in wanted if w not in installed]
if missing:
    sys.exit("not installed (run scripts/deps.sh demo): " + " ".join(missing))
seen, todo = set(), list(wanted) + base
while todo:
    name = todo.pop()
    if name in seen:
        continue
    seen.add(name)
    for clause in depends.get(name, "").split(","):
        if not clause.strip():
            continue
        for alternative in clause.split("|"):
            found = resolve(alternative)
            if found:
                todo.extend(found)
                break

# Every file of those packages, and every command of the system folders that leads
# to one of them (through /etc/alternatives, say), joins the folder of commands.
owned = set()
for name in seen:
    listing = subprocess.run(["dpkg-query", "-L", name], capture_output=True, text=True).stdout
    for path in listing.splitlines():
        if os.path.isfile(path):
            owned.add(os.path.realpath(path))
count = 0
for folder in ("/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"):
    if not os.path.isdir(folder):
        continue
    for entry in os.listdir(folder):
        path = os.path.join(folder, entry)
        link = os.path.join(farm, entry)
        if os.path.realpath(path) in owned and os.access(path, os.X_OK) and not os.path.lexists(link):
            os.symlink(path, link)
            count += 1
print(f"{count} commands of {len(seen)} packages", file=sys.stderr)
PY

if [ "${1:-}" = --path-only ]; then
    echo "$farm"
    exit 0
fi
# The demo without a display, as on a fresh machine's console.
env -u DISPLAY PATH="$farm" bash scripts/demo.sh
