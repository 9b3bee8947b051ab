"""Ctrl+C stops a model run: SIGINT to a Python process in the middle of
ruvola.run raises KeyboardInterrupt there, and the module works on."""

import re
import signal
import subprocess
import sys
import time

import pytest

from conftest import EXAMPLES

# A run of about half a minute on one thread: copies of an alluvial well
# over a stretch of the stream in a very transmissive aquifer, ten years of
# daily steps each.
SLOW_COPIES = 40

CHILD = r"""
import sys
import ruvola
project = ruvola.read_project(sys.argv[1])
try:
    print("running", flush=True)
    ruvola.run(project, threads=int(sys.argv[2]))
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
# The module is ready for the next run.
print(len(ruvola.run(ruvola.read_project(sys.argv[3])).items()), "items", flush=True)
"""


def slow_project(folder):
    text = (EXAMPLES / "daily_wells.dsi").read_text()
    starts = [m.start() for m in re.finditer(r"^header1=", text, re.M)]
    block = text[starts[1]:starts[2]]  # the alluvial well
    block = block.replace("(zzseg)=0", "(zzseg)=1")
    block = re.sub(r"length of stream \(z1, z2\)=.*", "length of stream (z1, z2)=-700 900", block)
    block = re.sub(r"transmissivity \(tr\)=.*", "transmissivity (tr)=100000000", block)
    copies = "".join(block.replace("header1=Cottonwood Well B", f"header1=Slow {k}")
                     for k in range(SLOW_COPIES))
    text = text.replace("number of sites=4\n", f"number of sites={4 + SLOW_COPIES}\n" + copies)
    path = folder / "slow.dsi"
    path.write_text(text)
    return path


@pytest.mark.parametrize("threads", [1, 2])
def test_ctrl_c_stops_a_run(tmp_path, example, threads):
    child = subprocess.Popen(
        [sys.executable, "-c", CHILD, str(slow_project(tmp_path)), str(threads),
         str(example("daily_wells"))],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "running"
        time.sleep(0.5)  # well inside the run
        child.send_signal(signal.SIGINT)
        # A run that ignored the signal would go on for half a minute and
        # more; one that stops ends within a site or two.
        out, err = child.communicate(timeout=20)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, err
    assert out.split("\n")[:2] == ["interrupted", "9 items"], out + err
