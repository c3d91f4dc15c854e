# The X end-to-end rig, by the names its suites import: the game in a private Xvfb, typed at
# with xdotool and watched from outside only. Each part lives in a module of its own.
from game_output import WINE_LOG_LINE, ErrorOutput, SanitizerReport, check_no_sanitizer_report, sanitizer_report
from processes import Started, child_setup, terminate, thread_states, wait_or_kill
from screen import (BACKGROUND, CLIENT_HEIGHT, CLIENT_WIDTH, PALETTE, WHITE, Board, Shot, cursor_points, dark_runs,
                    is_dark, read_png, stable_picture)
from watched import (IDLE_TIMEOUT, QUIET_SECONDS, START_TIMEOUT, STEADY_SECONDS, GameExited, Watched,
                     wait_until_steady)
from x_display import Drawings, typeable
from x_session import Session
