#!/usr/bin/env python3
"""Starts a command and prints, in seconds from its start, when the first output line containing
MARK arrived, or with --last when the last line arrived before QUIET seconds without output (then
stops the command; a command that does not stop then has hung, and gives no figure). Usage:
first_line_after.py [--last QUIET] MARK -- COMMAND..."""
import os
import select
import signal
import subprocess
import sys
import time

args = sys.argv[1:]
quiet = None
if args[0] == "--last":
    quiet = float(args[1])
    args = args[2:]
mark, command = args[0], args[args.index("--") + 1:]
start = time.monotonic()
process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
last = None
buffer = b""
while True:
    ready, _, _ = select.select([process.stdout], [], [], quiet if quiet else 60)
    if not ready:
        break
    chunk = os.read(process.stdout.fileno(), 65536)
    if not chunk:
        break
    now = time.monotonic() - start
    buffer += chunk
    *lines, buffer = buffer.split(b"\n")
    if any(mark.encode() in line for line in lines):
        last = now
        if quiet is None:
            break
os.killpg(process.pid, signal.SIGTERM)
try:
    process.wait(timeout=10)
except subprocess.TimeoutExpired:
    # A command that ignores SIGTERM has hung, most likely before the quiet began: no figure.
    os.killpg(process.pid, signal.SIGKILL)
    process.wait()
    sys.exit(f"{command[0]} hung and was killed")
if last is None:
    sys.exit(f"no line with '{mark}' from {command[0]}")
print(f"{last:.3f}")
