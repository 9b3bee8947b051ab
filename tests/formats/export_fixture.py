"""What the Python readers' tests share: their command line, a clean skip
when a reader module is missing, and a scratch folder holding the example
projects after a model run, with quarnet_export to write their files."""

import argparse
import importlib
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def require(*modules):
    """Exits with SKIP when a module cannot be imported."""
    for module in modules:
        try:
            importlib.import_module(module)
        except ImportError as error:
            print(f"SKIP: {module} is not installed ({error})")
            sys.exit(SKIP)


class Fixture:
    """The examples run by run_telmora in a temporary folder, removed when
    the test ends."""

    def __init__(self):
        parser = argparse.ArgumentParser()
        parser.add_argument("--bin", required=True)
        parser.add_argument("--examples", required=True)
        parser.add_argument("--readme", required=True)
        self.args = parser.parse_args()
        for name in ("bin", "examples", "readme"):
            setattr(self.args, name, os.path.abspath(getattr(self.args, name)))
        self._scratch = tempfile.TemporaryDirectory(prefix="ruvola-formats-")
        self.folder = self._scratch.name
        self.failures = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._scratch.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)

    def project(self, name):
        """Copies an example project into the folder and runs the model on
        it, once; returns its project file's path."""
        if os.path.exists(self.path(name + ".dso")):
            return self.path(name + ".dsi")
        for extension in (".dsi", ".dsu"):
            shutil.copy(os.path.join(self.args.examples, name + extension), self.folder)
        subprocess.run([os.path.join(self.args.bin, "run_telmora"), name + ".dsi"],
                       cwd=self.folder, check=True, stdout=subprocess.DEVNULL)
        return self.path(name + ".dsi")

    def export(self, project, words):
        """quarnet_export's standard output for the words and the project,
        its line ends as written."""
        done = subprocess.run([os.path.join(self.args.bin, "quarnet_export"), *words, project],
                              cwd=self.folder, capture_output=True)
        if done.returncode != 0:
            raise RuntimeError(f"quarnet_export {' '.join(words)} failed: {done.stderr.decode()}")
        return done.stdout.decode("utf-8")

    def item_names(self, project):
        """The names --list prints, in order."""
        names = []
        for line in self.export(project, ["--list"]).splitlines()[1:]:
            number, _, name = line.strip().partition("  ")
            if not number.isdigit():
                break
            names.append(name)
        return names

    def check(self, condition, message):
        if not condition:
            self.failures += 1
            print("FAILED:", message)
        return condition

    def finish(self, passed_text):
        if self.failures:
            print(f"{self.failures} failed checks")
            return 1
        print(passed_text)
        return 0


def close(a, b):
    """A full-precision number against the text export's six significant
    digits."""
    return abs(a - b) <= 1e-5 * max(abs(a), abs(b)) + 1e-9
