# What the game writes on its standard error, read as it comes: the game's own lines kept
# apart from Wine's log, and a sanitizer's report found in them.
import re
import threading

# A line of Wine's own log on a program's standard error: thread, class, channel. Before a
# process's first thread is set up Wine writes its lines without the thread.
WINE_LOG_LINE = re.compile(r"^([0-9a-f]{4}:)?(err|warn|fixme|trace):")


# Where a sanitized game reports a fault: ASan's and LSan's "==pid==ERROR: ..." and UBSan's
# "file:line:column: runtime error: ...".
_SANITIZER_REPORT = re.compile(r"^==\d+==ERROR: \w+Sanitizer|^\S+:\d+:\d+: runtime error: ", re.MULTILINE)


def sanitizer_report(output):
    """The part of the game's standard error from its first sanitizer report on, or None."""
    found = _SANITIZER_REPORT.search(output or "")
    return output[found.start():] if found else None


class SanitizerReport(AssertionError):
    pass


def check_no_sanitizer_report(output):
    """Fails with the report, as written, where the game's output holds one."""
    report = sanitizer_report(output)
    if report:
        raise SanitizerReport("the game's sanitizers reported a fault:\n" + report)


class ErrorOutput:
    """The game's standard error, read as it comes."""

    def __init__(self, stream):
        self.stream = stream
        self.lock = threading.Lock()
        self.data = b""
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for chunk in iter(lambda: self.stream.read1(4096), b""):
            with self.lock:
                self.data += chunk

    def text(self, wait=0):
        """Everything read so far; with `wait`, first waits that long for the end of the stream."""
        if wait:
            self.thread.join(wait)
        with self.lock:
            return self.data.decode(errors="replace")

    def close(self):
        self.thread.join(5)
        # A process the game left behind may hold the pipe open: then the reader stays blocked
        # in it, and closing the stream under it would block as well.
        if not self.thread.is_alive():
            self.stream.close()
