#!/usr/bin/env python3
"""Gives a suite a Wine prefix and home of its own, fresh for each run, copied from its DPI's
template prefix, and then runs the suite in them. A prefix of its own is a Wine server of its
own, so that suites run side by side, each with the X servers of its own sessions.

    WINEPREFIX=... HOME=... own_prefix.py TEMPLATE_PREFIX TEMPLATE_HOME COMMAND [ARGUMENT...]

Wine's own program files (its DLLs, programs and code page tables) are the same in every
prefix and rewritten only when Wine updates a prefix, which make_prefix.py has the template
do before any suite starts: they are hard links to the template's, not copies of 700 MB.
Everything else, the registry among it, is a copy the suite may change as it likes."""
import os
import shutil
import sys

# What only a prefix update writes: everything else is copied.
SHARED_KINDS = (".dll", ".exe", ".drv", ".sys", ".ocx", ".cpl", ".acm", ".nls")


def copy_or_link(source, destination):
    if source.lower().endswith(SHARED_KINDS):
        os.link(source, destination)
    else:
        shutil.copy2(source, destination)


def copy_prefix(template, prefix, template_home, home):
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    shutil.copytree(template, prefix, symlinks=True, copy_function=copy_or_link)
    # The user's folders (Desktop, Documents...) are links to the home the template was made
    # with: in the copy they lead to the suite's own.
    for folder, directories, files in os.walk(prefix):
        for name in directories + files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                continue
            target = os.readlink(path)
            if target == template_home or target.startswith(template_home + os.sep):
                os.unlink(path)
                os.symlink(home + target[len(template_home):], path)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    template, template_home, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    copy_prefix(os.path.abspath(template), os.environ["WINEPREFIX"], os.path.abspath(template_home),
                os.environ["HOME"])
    sys.stdout.flush()
    os.execv(command[0], command)


if __name__ == "__main__":
    main()
