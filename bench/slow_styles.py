#!/usr/bin/env python3
"""Hostile style files of 1 MB or less, each laid out by `kodrix-cli sheet` on a small list and
by `kodrix-cli styles preview` (bare): wall time and peak memory per style and command, against
the target of 5 s and 1 GB.

    bench/slow_styles.py build/Kodrix [--timeout SECONDS] [--memory-mb MB]

A run past the time-out or the memory cap is stopped and shown as such."""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HEAD = ('<?xml version="1.0" encoding="utf-8" standalone="no"?>\n'
        '<TfrxReport Version="4.5">\n'
        '<TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" '
        'RightMargin="10" TopMargin="10" BottomMargin="10">\n')
TAIL = '</TfrxReportPage>\n</TfrxReport>\n'


def memo(text, width=200, height=20, wrap="False", name="Memo1", stretch="smDontStretch"):
    return (f'<TfrxMemoView Name="{name}" Left="0" Top="0" Width="{width}" Height="{height}" '
            f'WordWrap="{wrap}" StretchMode="{stretch}" Text="{text}"/>\n')


def styles():
    # The cases past the limits, then the same just within them (laid out in full).
    yield from past_the_limits()
    # The memos go into the records' band: three records share a page's 100,000 characters.
    yield "brackets-33k", HEAD + memo("[" * 16500 + "]" * 16500, stretch="smActualHeight") + TAIL
    yield "spaces-33k", HEAD + memo("[a" + " " * 33000 + "b]", wrap="True") + TAIL
    yield "narrow-33k", HEAD + memo("a" * 33000, width=3, wrap="True", stretch="smActualHeight") + TAIL
    # Three records on one page: 3 x 3,000 objects.
    yield "memos-3000", HEAD + "<TfrxMemoView Text=\"x\"/>\n" * 3000 + TAIL
    band = ('<TfrxMasterData Name="Rows" Top="100" Height="1" RowCount="1000000">\n' +
            "".join(memo("x", width=10, height=10, name=f"M{i}") for i in range(20)) +
            '</TfrxMasterData>\n')
    yield "rowcount-1px", HEAD + band + TAIL
    band = ('<TfrxMasterData Name="Rows" Top="100" Height="10" RowCount="2300">\n' +
            "".join(memo("x", width=10, height=10, name=f"M{i}") for i in range(20)) +
            '</TfrxMasterData>\n')
    yield "objects-48k", HEAD + band + TAIL
    band = ('<TfrxMasterData Name="Rows" Top="100" Height="1000" RowCount="4">\n' +
            memo("汉字 " * 33000, width=600, height=1000, wrap="True") + '</TfrxMasterData>\n')
    yield "glyphs-396k", HEAD + band + TAIL


def past_the_limits():
    yield "brackets", HEAD + memo("[" * 500000 + "]" * 500000) + TAIL
    yield "spaces", HEAD + memo("[a" + " " * 1000000 + "b]") + TAIL
    yield "narrow-memo", HEAD + memo("a" * 200000, width=3, wrap="True") + TAIL
    yield "narrow-tall", HEAD + memo("a" * 200000, width=3, wrap="True", stretch="smActualHeight") + TAIL
    yield "many-memos", HEAD + "<TfrxMemoView/>\n" * 100000 + TAIL
    band = ('<TfrxMasterData Name="Rows" Top="100" Height="0" RowCount="1000000">\n' +
            "".join(memo("x", width=10, height=10, name=f"M{i}") for i in range(20)) +
            '</TfrxMasterData>\n')
    yield "rowcount", HEAD + band + TAIL


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", help="the built program folder (build/Kodrix)")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--memory-mb", type=int, default=4096)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        program = os.path.join(work, "program")
        shutil.copytree(args.program, program)
        os.environ["XDG_RUNTIME_DIR"] = work
        os.environ["QT_QPA_PLATFORM"] = "offscreen"
        cli = [os.path.join(program, "kodrix-cli"), "--program-folder", program]
        lines = os.path.join(work, "lines.txt")
        with open(lines, "w", encoding="utf-8") as out:
            out.write("一\n二\n三\n")
        for step in (["import", lines], ["generate"]):
            done = run(cli + step)
            if done.returncode != 0:
                sys.exit(f"{' '.join(step)} failed: {done.stderr}")
        styles_folder = os.path.join(program, "样式文件")
        os.makedirs(styles_folder, exist_ok=True)
        print(f"{'style':<13} {'command':<8} {'bytes':>8} {'seconds':>8} {'peak MB':>8}  outcome")
        for name, text in styles():
            data = text.encode("utf-8")
            with open(os.path.join(styles_folder, name + ".fr3"), "wb") as out:
                out.write(data)
            pdf = os.path.join(work, name + ".pdf")
            for kind, words in (("sheet", ["sheet", "--style", name, "--pdf", pdf]),
                                ("preview", ["styles", "preview", name, "--pdf", pdf])):
                measure(f"{name:<13} {kind:<8} {len(data):>8}", cli + words, args)


def measure(label, words, args):
    limit = f"ulimit -v {args.memory_mb * 1024}; "
    command = limit + "exec /usr/bin/time -f '%M' " + " ".join(f"'{part}'" for part in words)
    start = time.monotonic()
    # A session of its own, so that a run past the time-out is stopped whole.
    process = subprocess.Popen(["bash", "-c", command], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        _, err = process.communicate(timeout=args.timeout)
        seconds = time.monotonic() - start
        lines = err.strip().splitlines()
        peak = int(lines[-1]) // 1024 if lines and lines[-1].isdigit() else "?"
        outcome = "PDF written" if process.returncode == 0 else \
            "failed: " + (lines[0][:100] if len(lines) > 1 else "killed (memory cap?)")
        print(f"{label} {seconds:>8.1f} {peak:>8}  {outcome}")
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        print(f"{label} {'>' + str(int(args.timeout)):>8} {'?':>8}  stopped")
    sys.stdout.flush()


if __name__ == "__main__":
    main()
