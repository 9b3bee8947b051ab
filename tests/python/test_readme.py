"""The README's Python examples run as they stand: each indented code block
after the marker line, up to the next section, as a script in a folder
holding a copy of the daily example."""

import os
import subprocess
import sys
import textwrap

from conftest import SOURCE

MARKER = "tests/python/test_readme.py runs"


def readme_examples():
    lines = (SOURCE / "README.md").read_text().splitlines()
    start = next(k for k, line in enumerate(lines) if MARKER in line)
    blocks, block = [], []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("    ") or (block and not line.strip()):
            block.append(line)
        elif block:
            blocks.append(textwrap.dedent("\n".join(block)).strip() + "\n")
            block = []
    if block:
        blocks.append(textwrap.dedent("\n".join(block)).strip() + "\n")
    return blocks


def test_readme_examples_run_as_written(example, tmp_path):
    example("daily_wells")
    blocks = readme_examples()
    assert len(blocks) == 2, "the README's Python examples after the marker"
    environment = dict(os.environ, MPLBACKEND="Agg", MPLCONFIGDIR=str(tmp_path / "matplotlib"))
    for code in blocks:
        done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path, env=environment,
                              capture_output=True, text=True, timeout=300)
        assert done.returncode == 0, code + done.stdout + done.stderr
    assert (tmp_path / "cottonwood_well_a.png").stat().st_size > 0
