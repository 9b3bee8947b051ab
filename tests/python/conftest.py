"""What the tests of the Python module share: the example projects copied
into a scratch folder, and the runner and export programs the module must
agree with (CTest names them in the environment)."""

import os
import shutil
import subprocess
from pathlib import Path

import numpy as np
import pytest

EXAMPLES = Path(os.environ["RUVOLA_EXAMPLES_DIR"])
SOURCE = Path(os.environ["RUVOLA_SOURCE_DIR"])
RUN_TELMORA = os.environ["RUN_TELMORA"]
QUARNET_EXPORT = os.environ["QUARNET_EXPORT"]


@pytest.fixture
def example(tmp_path):
    """Copies an example project (and its unit response file) into the
    test's folder and returns the path of its .dsi file."""

    def copy(name):
        for suffix in (".dsi", ".dsu"):
            source = EXAMPLES / (name + suffix)
            if source.exists():
                shutil.copy(source, tmp_path / source.name)
        return tmp_path / (name + ".dsi")

    return copy


def run_telmora(project):
    done = subprocess.run([RUN_TELMORA, project.name], cwd=project.parent,
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr


def exported(project):
    """The export of every item and year at full precision, as
    {section title: [(item label, dates, values)]} in the order written;
    "---" becomes NaN."""
    done = subprocess.run(
        [QUARNET_EXPORT, "--layout", "database-single-column", "--decimals", "-1", "--lf",
         project.name],
        cwd=project.parent, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    sections = {}
    lines = done.stdout.splitlines()
    assert lines[0].split("\t") == ["Parameter", "Site", "Date", "Value"]
    for line in lines[1:]:
        section, label, date, value = line.split("\t")
        items = sections.setdefault(section, [])
        if not items or items[-1][0] != label:
            items.append((label, [], []))
        items[-1][1].append(date)
        items[-1][2].append(np.nan if value == "---" else float(value))
    return sections
