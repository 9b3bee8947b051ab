#!/usr/bin/python3
"""The README's xarray lines run as they stand on a NetCDF export of the
monthly example, in a scratch folder, and draw the picture they save."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
from export_fixture import Fixture, require  # noqa: E402

require("xarray", "netCDF4", "matplotlib")

MARKER = "tests/formats/readme_netcdf_test.py runs"


def readme_block(path):
    """The indented lines of the first code block after the marker line."""
    lines = open(path, encoding="utf-8").read().split("\n")
    start = next(k for k, line in enumerate(lines) if MARKER in line)
    block = []
    for line in lines[start + 1:]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block and line.strip():
            break
    return "\n".join(block) + "\n"


def main():
    with Fixture() as fx:
        project = fx.project("irrigation_monthly")
        fx.export(project, ["--format", "netcdf", "-o", fx.path("results.nc")])
        code = readme_block(fx.args.readme)
        fx.check(len(code.splitlines()) == 4, f"the README's snippet:\n{code}")
        done = subprocess.run([sys.executable, "-c", code], cwd=fx.folder, capture_output=True,
                              text=True, env=dict(os.environ, MPLBACKEND="Agg"))
        fx.check(done.returncode == 0, f"the snippet failed:\n{done.stderr}")
        picture = fx.path("well.png")
        fx.check(os.path.exists(picture) and os.path.getsize(picture) > 1000,
                 "the snippet drew no picture")
        return fx.finish("The README's xarray lines run")


if __name__ == "__main__":
    sys.exit(main())
