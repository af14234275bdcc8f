#!/usr/bin/env python3
"""Writes the game's manual page, gzipped, from its --help text:
    manpage.py VERSION OUTPUT.6.gz GAME-COMMAND...
The options section is the help text's option list, so the two never disagree."""
import gzip
import re
import subprocess
import sys

DATA_FOLDER = ("Settings, progress, cached pictures and the log of the latest run (emberlift.log) are kept in "
               "$XDG_DATA_HOME/emberlift, normally ~/.local/share/emberlift, or in the folder given with "
               "\\-\\-data\\-dir. The game never writes to its installed files.")


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def page(help_text, version):
    lines = help_text.splitlines()
    summary = lines[0].split(":", 1)[1].strip().rstrip(".")
    out = [f'.TH EMBERLIFT 6 "" "emberlift {version}" "Games"',
           ".SH NAME", f"emberlift \\- {roff(summary)}",
           ".SH SYNOPSIS", "\\fBemberlift\\fR [\\fIoptions\\fR]",
           ".SH DESCRIPTION",
           "A 3\\-D arcade game: drive a fire truck through a city, open its wings and take off, leave it as a "
           "water\\-spraying robot and take on fire\\-fighting and rescue missions. Without options it opens a "
           "window and plays.",
           ".SH OPTIONS"]
    for line in lines:
        option = re.match(r"^  (-\S+(?: [A-Z][A-Z0-9x]*)?)\s{2,}(.*)$", line)
        if option:
            name, _, arg = option.group(1).partition(" ")
            out += [".TP", f"\\fB{roff(name)}\\fR" + (f" \\fI{roff(arg)}\\fR" if arg else ""), roff(option.group(2))]
        elif line.startswith("   ") and out[-1] != ".SH OPTIONS" and line.strip():
            out[-1] += " " + roff(line.strip())
    out += [".SH FILES", DATA_FOLDER]
    return "\n".join(out) + "\n"


def main():
    version, output, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    help_text = subprocess.run(command + ["--help"], check=True, capture_output=True, text=True).stdout
    # No time stamp in the gzip header, so the same build writes the same bytes.
    with open(output, "wb") as f, gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0, compresslevel=9) as z:
        z.write(page(help_text, version).encode())


if __name__ == "__main__":
    main()
