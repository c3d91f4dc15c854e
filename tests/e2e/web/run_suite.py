#!/usr/bin/env python3
# Runs one browser test suite for ctest: says SKIP and exits 77 (ctest's skip) when the
# browser driver is not installed or every test skipped; else unittest's verdict.
#
#   run_suite.py DRIVER_PACKAGE_JSON SUITE [--ratio R] [--device phone|tablet]
import os
import sys
import unittest

SKIPPED = 77


def main():
    driver, suite, *rest = sys.argv[1:]
    if "--ratio" in rest:
        os.environ["GLINTORB_WEB_RATIO"] = rest[rest.index("--ratio") + 1]
    if "--device" in rest:
        os.environ["GLINTORB_WEB_DEVICE"] = rest[rest.index("--device") + 1]
    if not os.path.isfile(driver):
        print(f"SKIP: the browser driver is not installed: run npm ci in {os.path.dirname(os.path.dirname(os.path.dirname(driver)))}")
        return SKIPPED
    tests = unittest.defaultTestLoader.loadTestsFromName(suite)
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    if not result.wasSuccessful():
        return 1
    if result.skipped and len(result.skipped) >= result.testsRun:
        for _, reason in result.skipped[:1]:
            print(f"SKIP: {reason}")
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
