#!/bin/sh
# Stands in for a test whose tool is missing: says why, and exits with the status that
# ctest counts as a skip (SKIP_RETURN_CODE in cmake/MissingTool.cmake).
echo "SKIP: $1"
exit 77
