# The X end-to-end tests run by plain ctest on a machine where Xvfb has gone since the build was
# configured: each is skipped with its reason, none fails.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

# This directory's own tests, as CMake wrote them for ctest; the subdirectories' rigs are
# tested apart.
TEST_FILE = "CTestTestfile.cmake"
OWN_NAME = "e2e.x_tests_without_xvfb"


def path_without(program, directory):
    """A PATH of one directory that holds a link to every program of the current PATH but
    `program`."""
    for place in os.environ.get("PATH", "").split(os.pathsep):
        if not os.path.isdir(place):
            continue
        for name in os.listdir(place):
            link = os.path.join(directory, name)
            if name != program and not os.path.lexists(link):
                os.symlink(os.path.join(place, name), link)
    return directory


class WithoutXvfbTests(unittest.TestCase):
    def test_every_x_test_is_skipped_with_its_reason_when_xvfb_is_not_on_path(self):
        ctest = os.environ.get("GLINTORB_CTEST") or shutil.which("ctest")
        self.assertIsNotNone(ctest, "GLINTORB_CTEST names no ctest")
        workdir = tempfile.mkdtemp(prefix="glintorb-without-xvfb-")
        self.addCleanup(shutil.rmtree, workdir, True)
        # A tree of its own, so that the ctest running this test keeps its log.
        tree = os.path.join(workdir, "tree")
        os.mkdir(tree)
        with open(TEST_FILE) as given, open(os.path.join(tree, TEST_FILE), "w") as copy:
            copy.writelines(line for line in given if not line.startswith("subdirs("))
        programs = os.path.join(workdir, "bin")
        os.mkdir(programs)
        environment = dict(os.environ, PATH=path_without("Xvfb", programs))
        result = subprocess.run([ctest, "--test-dir", tree, "--output-on-failure", "-V", "-E", f"^{re.escape(OWN_NAME)}$"],
                                env=environment, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
        said = result.stdout + result.stderr
        outcomes = re.findall(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.+\s*(\*{0,3}\w[\w ]*?)\s+[\d.]+ sec", said, re.M)
        self.assertTrue(outcomes, f"ctest ran no tests:\n{said}")
        not_skipped = [(name, outcome) for name, outcome in outcomes if "Skipped" not in outcome]
        self.assertEqual(not_skipped, [], f"tests not skipped without Xvfb:\n{said[-6000:]}")
        self.assertNotIn("FileNotFoundError", said)
        reasons = re.findall(r"SKIP: .*", said)
        self.assertEqual(len(reasons), len(outcomes), f"a skip without its reason:\n{said[-6000:]}")
        for reason in reasons:
            self.assertIn("Xvfb", reason, "the reason should name the missing program")
        print(f"{len(outcomes)} tests skipped, for example: {reasons[0]}")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
