# The table of behaviours that holds on every driver (see driver.py), each written once and
# judged from the screen against the board's geometry (grid.py): a new game's board, the
# cursor and the turns, cascades on the screen and keys typed during them, the help boxes,
# exit by the menu, by Ctrl+X and by the close request, and a display lost under the game.
# An environment's table case mixes BehaviourTable into its test case and says how to start
# its driver; what its driver lacks, the row says so and why (driver.unavailable).
import contextlib
import random

import driver
import grid
from assertions import GameAssertions
from passes import new_game_passes_that_change, picture_changes
from screen import Board, stable_picture, text_rows

# Help item, and how many lines its box shows.
BOX_LINES = [(0, "Info", 3), (1, "Instructions", 4)]
# A cascade of fewer passes says little about how many reach the screen; deal again.
LONG_CASCADE = 5
ATTEMPTS = 8
# Ends elsewhere when typed in another order: the cursor shows whether order was kept.
KEYS_DURING_CASCADE = ["Down", "Down", "Right", "Right", "Right", "Up", "Left", "Down"]


def flood(rng, count):
    """Arrows and turns at random: first to the middle, then a walk that stays inside it."""
    inside = lambda cursor: 1 <= cursor[0] <= 4 and 2 <= cursor[1] <= 5
    keys = grid.path_to(grid.START, (2, 3, False))
    here = grid.cursor_after(grid.START, keys)
    while len(keys) < count:
        if rng.random() < 1 / 8:
            keys.append(rng.choice(["x", "y", "space"]))
            continue
        key = rng.choice([key for key, move in grid.MOVES.items() if move(here) != here and inside(move(here))])
        keys.append(key)
        here = grid.MOVES[key](here)
    return keys


def check_turns(test, game, board, here, turns):
    """Each (key, clockwise, cursor pointing up) of `turns` in turn, where the turn forms no
    line: the key turns the three bubbles that way and leaves the cursor where it is. Each is
    a subtest of `test`. Returns the board and the cursor's place after the last."""
    for key, clockwise, up in turns:
        with test.subTest(f"{key} pointing {'up' if up else 'down'}"):
            spot = grid.turn_spot(board.colours, here, up, clockwise, completes_line=False)
            test.assertIsNotNone(spot, "no place on this board for a turn that forms no line")
            game.move_cursor(here, spot)
            here = spot
            mark = game.drawn()
            game.keys(key)
            game.wait_idle(mark, at_least=1)
            after = game.board()
            test.assertEqual(after.cursor(), spot, "a turn must not move the cursor")
            test.assertEqual(after.colours, grid.turned(board.colours, spot, clockwise),
                             f"before:\n{board.describe()}\nafter:\n{after.describe()}")
            board = after
    return board, here


def by_menu(game):
    game.choose(0, 1)


def by_exit_key(game):
    game.give_keys_to_game()
    game.keys("ctrl+x")


def by_close_request(game):
    game.request_close()


# Each way to end the game, and what a driver must have for it.
ENDINGS = [("Game > Exit", by_menu, None), ("Ctrl+X", by_exit_key, None),
           ("the window's close request", by_close_request, driver.CLOSE_REQUEST)]


class BehaviourTable(GameAssertions):
    """The rows. A case mixing this in provides driver(): a started driver of its
    environment, ended when the test ends."""

    maxDiff = None

    def driver(self):
        raise NotImplementedError

    @contextlib.contextmanager
    def fresh_driver(self):
        """A driver that ends with the block, for rows that go through several games."""
        with contextlib.closing(self.driver()) as game:
            yield game

    def require(self, game, capability):
        """Skips the row, or the subtest it is in, saying why the environment lacks `capability`."""
        if capability is not None and capability in game.unavailable:
            self.skipTest(f"not in this environment: {capability}, as {game.unavailable[capability]}")

    # A new game.

    def test_a_new_game_deals_63_bubbles_with_no_line_of_three_and_the_next_another(self):
        game = self.driver()
        first = game.new_game()
        self.assertSettledBoard(first)
        self.assertEqual(first.cursor(), grid.START)

        game.move_cursor(grid.START, (3, 4, True))
        second = game.new_game()
        self.assertSettledBoard(second, "after a second New game")
        self.assertEqual(second.cursor(), (3, 4, True), "New game must leave the cursor where it was")
        self.assertNotEqual(first.colours, second.colours, "New game must deal a new board")
        self.assertQuiet(game)

    # The cursor and the turns.

    def test_arrow_keys_step_to_the_neighbouring_triangle_and_stop_at_the_edges(self):
        cases = [
            # from, key, to
            (grid.START, "Left", grid.START),
            (grid.START, "Up", grid.START),
            (grid.START, "Right", (1, 0, True)),
            (grid.START, "Down", (0, 1, True)),
            ((5, 1, False), "Right", (5, 1, False)),
            ((6, 0, True), "Right", (6, 0, True)),
            ((0, 1, False), "Left", (0, 1, True)),
            ((0, 1, True), "Left", (0, 1, True)),
            ((2, 7, False), "Down", (2, 7, False)),
            ((3, 7, True), "Down", (3, 7, True)),
            ((4, 0, True), "Up", (4, 0, True)),
            ((3, 4, False), "Up", (3, 3, True)),
            ((3, 4, True), "Down", (2, 5, False)),
            # Shift or Ctrl held with an arrow: the plain arrow.
            ((2, 2, False), "shift+Right", (3, 2, True)),
            ((2, 2, False), "ctrl+Down", (2, 3, True)),
        ]
        game = self.driver()
        board = game.new_game()
        here = grid.START
        for start, key, expected in cases:
            with self.subTest(f"{key} from {start}"):
                game.move_cursor(here, start)
                game.keys(key)
                after = game.board()
                here = after.cursor()
                self.assertEqual(here, expected)
                self.assertEqual(after.colours, board.colours, "a cursor key changed the bubbles")
            if here is None:
                self.fail("the cursor can no longer be found:\n" + after.describe())

    def test_a_turn_moves_the_three_bubbles_around_the_triangle(self):
        cases = [
            # key, clockwise, cursor pointing up
            ("x", True, False),
            ("x", True, True),
            ("y", False, False),
            ("y", False, True),
            ("space", False, False),
            ("space", False, True),
            ("shift+x", True, True),
            ("ctrl+y", False, False),
            ("shift+space", False, True),
        ]
        game = self.driver()
        check_turns(self, game, game.new_game(), grid.START, cases)

    def test_a_turn_that_completes_a_line_clears_it_and_settles_the_board(self):
        game = self.driver()
        for attempt in range(10):
            board = game.new_game()
            here = board.cursor()
            spot = grid.turn_spot(board.colours, here, False, True, completes_line=True)
            if spot is None:
                spot = grid.turn_spot(board.colours, here, True, True, completes_line=True)
            if spot is not None:
                break
        else:
            self.fail("no board offered a turn that completes a line")
        game.move_cursor(here, spot)
        mark = game.drawn()
        game.keys("x")
        # Removing a line takes a falling pass and a pass that finds nothing more.
        game.wait_idle(mark, at_least=2)
        after = game.board()
        self.assertSettledBoard(after, "after a turn that completed a line")
        self.assertEqual(after.cursor(), spot)

    # Cascades.

    def test_every_pass_of_a_new_games_cascade_reaches_the_screen_the_first_and_a_later_one(self):
        for name, earlier_games in [("the first new game", 0), ("a later new game", 1)]:
            with self.subTest(name):
                for attempt in range(ATTEMPTS):
                    with self.fresh_driver() as game:
                        for _ in range(earlier_games):
                            game.new_game()
                        made, before, pictures = game.watch_cascade()
                        if made < LONG_CASCADE:
                            continue
                        changing = new_game_passes_that_change(made)
                        shown = picture_changes(before, pictures)
                        self.assertGreaterEqual(shown, changing, f"only {shown} of the {changing} passes that changed "
                                                                 f"the board reached the screen ({len(pictures)} "
                                                                 f"pictures taken)")
                        self.assertSettledBoard(Board(pictures[-1]), "the last picture of the cascade")
                        break
                else:
                    self.fail(f"no cascade of {LONG_CASCADE} passes or more in {ATTEMPTS} new games")

    def test_keys_typed_during_a_cascade_are_handled_after_it_in_order(self):
        with self.subTest("a few arrows, typed while the cascade still runs"):
            game = self.driver()
            game.new_game()
            for attempt in range(ATTEMPTS):
                mark = game.drawn()
                game.keys("ctrl+n")
                # Ctrl's own pass, then the first of the new game's.
                game.wait_idle(mark, at_least=2, quiet=0)
                game.keys(*KEYS_DURING_CASCADE)
                typed = game.drawn()
                game.wait_idle(mark)
                if game.drawn() > typed:
                    break
                game.move_cursor(grid.cursor_after(grid.START, KEYS_DURING_CASCADE), grid.START)
            else:
                self.fail("no cascade was still running once the keys had been typed")
            board = game.board()
            self.assertSettledBoard(board)
            self.assertEqual(board.cursor(), grid.cursor_after(grid.START, KEYS_DURING_CASCADE))

        with self.subTest("a flood of arrows and turns"):
            keys = flood(random.Random(20240611), 500)
            final = grid.cursor_after(grid.START, keys)
            arrows = [index for index, key in enumerate(keys) if key in grid.MOVES]
            # The walk keeps off the edges, where a lost or doubled arrow could go unseen.
            for index in arrows:
                self.assertNotEqual(grid.cursor_after(grid.START, keys[:index] + keys[index + 1:]), final)
                self.assertNotEqual(grid.cursor_after(grid.START, keys[:index + 1] + keys[index:]), final)
            turns = len(keys) - len(arrows)
            game = self.driver()
            game.new_game()
            mark = game.drawn()
            # New game's cascade is running while the keys arrive.
            game.keys("ctrl+n", *keys)
            game.wait_idle(mark, at_least=turns + 1)
            board = game.board()
            self.assertSettledBoard(board, "after the flood")
            self.assertEqual(board.cursor(), final, "the cursor is not where the keys in their order lead")

    # The help boxes.

    def test_each_help_box_shows_its_lines_and_closes_on_return(self):
        game = self.driver()
        self.require(game, driver.HELP_BOXES)
        board = game.new_game()
        for item, name, lines in BOX_LINES:
            with self.subTest(name):
                box = game.open_help(item)
                self.assertEqual(game.boxes(), [box], f"the {name} box alone should be open")
                # Read once the box has been drawn whole: under load it may show before its text.
                shown = stable_picture(lambda: game.box_shot(box), what=f"the {name} box")
                rows = text_rows(shown, game.scale)[game.box_title_rows:]
                self.assertEqual(len(rows), lines, f"rows of text the {name} box shows: {rows}")
                game.dismiss(box)
                self.assertEqual(game.boxes(), [], f"the {name} box did not close")
        self.assertEqual(game.board().colours, board.colours, "opening and closing the boxes changed the bubbles")

    def test_the_game_takes_keys_while_a_help_box_is_open_and_the_box_stays(self):
        for item, name, lines in BOX_LINES:
            with self.subTest(name), self.fresh_driver() as game:
                self.require(game, driver.HELP_BOXES)
                board = game.new_game()
                box = game.open_help(item)
                game.give_keys_to_game()
                spot = grid.turn_spot(board.colours, grid.START, False, True, completes_line=False)
                game.move_cursor(grid.START, spot)
                mark = game.drawn()
                game.keys("x")
                game.wait_idle(mark, at_least=1)
                after = game.board()
                self.assertEqual(after.cursor(), spot)
                self.assertEqual(after.colours, grid.turned(board.colours, spot, True), "the turn behind the box")
                dealt = game.new_game()
                self.assertNotEqual(dealt.colours, after.colours, "Ctrl+N dealt no new board behind the box")
                self.assertEqual(game.boxes(), [box], f"the {name} box should still be open")
                game.keys("ctrl+x")
                self.assertEndsCleanly(game)

    # Exit.

    def test_exit_ctrl_x_and_the_close_request_end_a_still_game_with_status_0_also_with_boxes_open(self):
        for name, end, needs in ENDINGS:
            for boxes in ([], [0], [0, 1], [1, 0, 1]):
                with self.subTest(f"{name}, help boxes opened: {boxes}"), self.fresh_driver() as game:
                    self.require(game, needs)
                    if boxes:
                        self.require(game, driver.HELP_BOXES)
                    game.new_game()
                    opened = [game.open_help(item) for item in boxes]
                    self.assertEqual(len(set(opened)), len(boxes), "each Help command should open its own box")
                    self.assertEqual(sorted(game.boxes()), sorted(opened))
                    end(game)
                    self.assertEndsCleanly(game)

    def test_ending_during_a_cascade_exits_with_status_0_once_it_is_over(self):
        for name, end, needs in ENDINGS[1:]:
            for boxes in ([], [0, 1]):
                with self.subTest(f"{name}, help boxes opened: {boxes}"):
                    self._end_during_cascade(end, needs, boxes)

    def _end_during_cascade(self, end, needs, boxes):
        """Deals, starts a cascade with Ctrl+N and ends the game while it runs; the game must
        end cleanly, its last picture a settled board. Only a request that arrived while the
        cascade still ran counts: deals again if not."""
        for attempt in range(ATTEMPTS):
            with self.fresh_driver() as game:
                self.require(game, needs)
                if boxes:
                    self.require(game, driver.HELP_BOXES)
                game.new_game()
                for item in boxes:
                    game.open_help(item)
                game.give_keys_to_game()
                mark = game.drawn()
                game.keys("ctrl+n")
                # Ctrl's own pass, then the first of the new game's.
                game.wait_idle(mark, at_least=2, quiet=0, timeout=60)
                end(game)
                asked = game.drawn()
                last = game.watch_until_exit()
                self.assertEndsCleanly(game)
                # A drawing after the request proves the cascade still ran when it came.
                if game.drawn() > asked:
                    self.assertIsNotNone(last, "the board never showed")
                    self.assertSettledBoard(Board(last), "the last picture before the game ended")
                    return
        self.fail("no cascade was still running when the game was asked to end")

    # The end of the session.

    def test_a_display_lost_under_the_game_ends_it_with_status_1_and_one_line(self):
        def during_a_cascade(game):
            mark = game.drawn()
            game.keys("ctrl+n")
            game.wait_idle(mark, at_least=2, quiet=0)

        for moment, prepare in [("on a still board", lambda game: None), ("during a cascade", during_a_cascade)]:
            with self.subTest(moment), self.fresh_driver() as game:
                self.require(game, driver.LOST_DISPLAY)
                game.new_game()
                prepare(game)
                game.lose_display()
                status = game.wait_exit()
                self.assertIsNotNone(status, "the game went on without its display")
                self.require(game, driver.LOST_DISPLAY_LINE)
                lines = game.printed_lines()
                self.assertEqual(status, 1, f"exit status; the game said {lines}")
                self.assertEqual(len(lines), 1, f"expected one line on standard error, got {lines}")
                self.assertTrue(lines[0].startswith("glintorb: "), f"the line lacks the game's name: {lines}")
