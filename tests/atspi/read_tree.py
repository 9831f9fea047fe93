#!/usr/bin/python3
"""Prints what a screen reader learns of one application through AT-SPI, one accessible object a
line: role, name, description and value, separated by tabs. Waits for the application to appear."""
import sys
import time

import pyatspi


def find_application(name, patience):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    return None


def value_of(accessible):
    """The number of a value control, else the text of one that has text."""
    try:
        return "%g" % accessible.queryValue().currentValue
    except NotImplementedError:
        pass
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def walk(accessible, out):
    states = accessible.getState()
    if states.contains(pyatspi.STATE_SHOWING) or accessible.getRole() == pyatspi.ROLE_APPLICATION:
        out.write("\t".join([accessible.getRoleName(), accessible.name, accessible.description,
                             value_of(accessible)]) + "\n")
    for child in accessible:
        if child is not None:
            walk(child, out)


def main():
    application = find_application(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 60)
    if application is None:
        sys.stderr.write("no application named %s\n" % sys.argv[1])
        return 1
    # The window may still be filling in: read until two readings agree.
    previous = None
    for _ in range(50):
        lines = []

        class Collect:
            def write(self, text):
                lines.append(text)

        walk(application, Collect())
        if lines == previous:
            break
        previous = lines
        time.sleep(0.2)
    sys.stdout.write("".join(previous))
    return 0


if __name__ == "__main__":
    sys.exit(main())
