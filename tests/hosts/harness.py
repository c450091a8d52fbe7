"""The roads of real hosts: the desktop host, the Java host and the examples, each in processes of their own, against
libquda.so as it is shipped and the sample server.

    tests/hosts/run NAME BUILD-FOLDER [SANITIZER-RUNTIME]

plays the road NAME in a folder of its own, removed at its end. A road that fails says why on a line that begins with
"FAILED:" and ends with status 1; one that cannot be played here ends with status 77. With QUDA_PICTURES set, what the
hosts wrote (their tours, events, outputs and the server's lines) is kept in that folder, whether the road passed or
not. `tests/hosts/run --list` prints the roads, one a line with the CTest properties that it asks for.

To add a road, write a function that takes a `Road` in one of the files of roads/ (or in a new file there) and mark it
`@road`, or `@road(timeout=SECONDS, cost=SECONDS, memory=GIGABYTES)` when it takes longer than CTest's time-out or
than a few minutes, or holds more than two gigabytes at once: tests/hosts/CMakeLists.txt reads the list and runs each
road as the test hosts/NAME. A road plays, then judges what the hosts wrote; a check that does not hold calls `fail`.
The steps that roads share:
- `road.serve(PRODUCT...)`: the sample server on a free port, with the co-building server beside it;
- `road.screen("WxH")`: an X screen of Xvfb, on which every host started in it opens its window;
- `road.host(NAME, OPTION...)`: a desktop host in a process of its own, its events in NAME.jsonl, its output in
  NAME.out and NAME.err; `road.party_host` adds the party's server and product, and a tour in NAME-tour;
- `road.until(CONDITION, HOST...)`: waits for what the hosts report, and fails once one of them has ended, so that the
  verdict never rests on how fast the machine is: no wait of a road has a limit but CTest's time-out;
- `Events`: a host's event log, read as JSON lines, with the messages that its device heard and sent;
- `road.limits()`: the library's limits as the host prints them.
"""

import contextlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
ROADS = {}
# The event that the library logs an error with.
ERROR_SEVERITY = 3
MEGABYTES_A_GIGABYTE = 1024
WHOLE_RUN = ["OnVexelLoaded", "OnExperienceStart", "OnExitQuda", "OnExperienceExitEnd", "Vexel cleaned up"]


class Failed(Exception):
    """A check of the road that does not hold."""


class Skipped(Exception):
    """A road that cannot be played on this machine."""


def fail(message):
    raise Failed(message)


def road(function=None, *, timeout=None, cost=None, memory=2):
    """Marks a road, named after its function. CTest stops it after `timeout` seconds, where that is given in place of
    its own time-out, and starts the costliest first, by `cost`: the seconds that it takes, before CTest has timed it
    itself. `memory` is the gigabytes that its processes hold at once under the sanitizers, at most: about 1.2 a host
    and half of one for the server and the screen. CTest starts it only once that much is free of the other tests'
    (scripts/test)."""

    def mark(function):
        ROADS[function.__name__] = function
        function.properties = {"TIMEOUT": timeout, "COST": cost,
                               "RESOURCE_GROUPS": f"memory:{round(memory * MEGABYTES_A_GIGABYTE)}"}
        return function

    return mark(function) if function else mark


def listing():
    """The roads, one a line: the name, then the CTest properties that it asks for, as pairs of name and value."""
    lines = []
    for name in sorted(ROADS):
        properties = [f"{key} {value}" for key, value in ROADS[name].properties.items() if value is not None]
        lines.append(" ".join([name, *properties]))
    return "\n".join(lines)


class Events:
    """A host's event log: one JSON object a line, {"event", "seconds", "args"}, its seconds on the library's clock."""

    SENT = "SendWebSocketMessage "

    def __init__(self, path):
        self.path = Path(path)

    def all(self):
        if not self.path.exists():
            return []
        events = []
        for line in self.path.read_text(encoding="utf-8", errors="replace").splitlines():
            try:
                events.append(json.loads(line))
            except ValueError:
                # A host killed as it wrote leaves the last line cut.
                pass
        return events

    def logs(self):
        """The library's log lines: (text, seconds, severity)."""
        lines = []
        for event in self.all():
            arguments = event["args"]
            if event["event"] == "OnVexelLog" and arguments and isinstance(arguments[0], str):
                lines.append((arguments[0], event["seconds"], arguments[-1] if len(arguments) > 1 else None))
        return lines

    def texts(self):
        return [text for text, _, _ in self.logs()]

    def errors(self, unless=None):
        """The error lines, but those that the pattern finds."""
        return [text for text, _, severity in self.logs()
                if severity == ERROR_SEVERITY and not (unless and re.search(unless, text))]

    def order(self):
        """The start and the end as they came: the events of a whole run and the library's word that it cleaned up."""
        order = []
        for event in self.all():
            if event["event"] in WHOLE_RUN:
                order.append(event["event"])
            if any(isinstance(argument, str) and "Vexel cleaned up" in argument for argument in event["args"]):
                order.append("Vexel cleaned up")
        return order

    def heard(self, kind=None):
        """What the device heard from the server, as the connection logs each message whole: (type, body) in order,
        or the bodies of one type."""
        messages = []
        for text in self.texts():
            if not text.startswith("{") or '"MessageType"' not in text:
                continue
            try:
                message = json.loads(text)
            except ValueError:
                continue
            if isinstance(message, dict) and isinstance(message.get("MessageType"), str):
                messages.append((message["MessageType"], message.get("Message")))
        if kind is None:
            return messages
        return [body for type, body in messages if type == kind]

    def said(self, kind=None):
        """The actions that the device sent: (action, data) in order, or the data of one action."""
        actions = []
        for text in self.texts():
            if not text.startswith(self.SENT):
                continue
            try:
                action = json.loads(text[len(self.SENT):])
            except ValueError:
                continue
            name = action.get("action") or action.get("Action")
            actions.append((name, action.get("data") or {}))
        if kind is None:
            return actions
        return [data for name, data in actions if name == kind]

    def steps(self):
        """The steps that the server gave the device, in order: (id, name)."""
        return [(step.get("StepId"), step.get("StepName")) for step in self.heard("buildstep")
                if isinstance(step, dict)]

    def step_ids(self):
        return [id for id, _ in self.steps()]

    def step_names(self):
        return [name for _, name in self.steps()]

    def has(self, pattern):
        """Whether the text of an event has the pattern: a log line, or what an event of the library tells the host."""
        return any(isinstance(argument, str) and re.search(pattern, argument)
                   for event in self.all() for argument in event["args"])


class Host:
    """A desktop host in a process of its own."""

    def __init__(self, name, process, folder):
        self.name = name
        self.process = process
        self.events = Events(folder / f"{name}.jsonl")
        self.out = folder / f"{name}.out"
        self.err = folder / f"{name}.err"
        self.tour = folder / f"{name}-tour"

    def alive(self):
        return self.process.poll() is None

    def ending(self):
        """How the host ended: with its status, or by a signal, such as the one that ends a process when the machine
        runs out of memory."""
        status = self.process.poll()
        return f"by signal {signal.Signals(-status).name}" if status < 0 else f"with status {status}"

    def output(self):
        return self.out.read_text(errors="replace") if self.out.exists() else ""

    def lines(self, prefix):
        """The lines of its output that begin so."""
        return [line for line in self.output().splitlines() if line.startswith(prefix)]

    def line(self, prefix):
        """The first line of its output that begins so, or ''."""
        return next(iter(self.lines(prefix)), "")

    def last_lines(self, count=3):
        return " ".join(self.output().splitlines()[-count:])

    def pictures(self, screen):
        """The tour's pictures of that screen."""
        return sorted(self.tour.glob(f"*-{screen}.png"))

    def expect_pictures(self, *screens):
        for screen in screens:
            if not self.pictures(screen):
                fail(f"the {self.name} took no picture of its {screen}")

    def kill(self):
        if self.alive():
            self.process.kill()
        self.process.wait()


class Server:
    """The sample server: content, the co-building REST routes, and its WebSocket on the next port."""

    def __init__(self, road, process, port, origin):
        self.road = road
        self.process = process
        self.port = port
        self.origin = origin

    def lines(self):
        log = self.road.folder / "server.txt"
        return log.read_text(errors="replace") if log.exists() else ""

    def has(self, words):
        return words in self.lines()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    def start_again(self):
        """The server of a machine that restarted: on the same port, with none of the parties that it held."""
        self.process = self.road.start_server(self.port, "server-again.txt")
        if not self.process:
            fail(f"the server did not start again on its port {self.port}: {self.road.folder / 'server-again.txt'}")


class Road:
    """One play of a road, in a folder of its own, with the processes that it started: all are ended with it."""

    def __init__(self, name, build, sanitizer_runtime, folder):
        self.name = name
        self.build = build
        self.sanitizer_runtime = sanitizer_runtime
        self.folder = folder
        self.env = dict(os.environ)
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.server = None
        self.product = None
        self._processes = []

    def bin(self, name):
        return str(self.build / "bin" / name)

    def spawn(self, command, **options):
        options.setdefault("cwd", self.folder)
        options.setdefault("env", self.env)
        options.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen([str(part) for part in command], **options)
        self._processes.append(process)
        return process

    def run(self, command, **options):
        """Runs a command to its end: (status, its output, its error output)."""
        process = self.spawn(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **options)
        out, err = process.communicate()
        return process.returncode, out, err

    def end(self):
        for process in self._processes:
            if process.poll() is None:
                process.kill()
            process.wait()

    # The sample server.

    def write_content(self, *products, folder="content"):
        status, _, err = self.run([self.bin("quda-samples"), "write", folder, "--product", *products])
        if status:
            fail(f"the samples were not written: {err.strip()}")

    def serve(self, *products, options=(), party=True):
        """Writes the products, unless none is named, and serves what was written on a free port. A party's server
        takes the next port too, for its WebSocket, so its port is one of a few tried at random; the server's lines go
        to server.txt as they come."""
        if products:
            self.write_content(*products)
            self.product = products[0]
        for port in random.sample(range(20000, 60000), 20) if party else [0]:
            process = self.start_server(port, "server.txt", options, party)
            if process:
                break
        else:
            fail("no free port for the content service")
        origin = (self.folder / "server.txt").read_text().splitlines()[0].split()[-1]
        self.server = Server(self, process, int(origin.rsplit(":", 1)[1]), origin)
        return self.server

    def start_server(self, port, log, options=(), party=True):
        """Starts the sample server on the port, its lines copied into the log as they come so that it never waits
        for the pipe, and gives it once it says that it serves; nothing where it could not."""
        process = self.spawn([self.bin("quda-samples"), "serve", "content", "--port", str(port), *options],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT if party else None, text=True)
        announcement = process.stdout.readline()
        if not announcement.startswith("Serving"):
            process.wait()
            return None
        file = open(self.folder / log, "w")
        file.write(announcement)
        file.flush()

        def copy():
            for line in process.stdout:
                file.write(line)
                file.flush()

        threading.Thread(target=copy, daemon=True).start()
        return process

    # Screens and hosts.

    @contextlib.contextmanager
    def screen(self, size):
        """An X screen of that size (WIDTHxHEIGHT) of its own, on a display that Xvfb picks free, for the hosts
        started within. The server never resets: one that resets as its last client leaves, as when a look from
        outside ends, refuses a host that connects meanwhile, which then has no window."""
        read, write = os.pipe()
        xvfb = self.spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{size}x24", "-nolisten", "tcp",
                           "-noreset"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as displays:
            display = displays.readline().strip()
        if not display:
            fail("Xvfb did not start")
        self.env["DISPLAY"] = f":{display}"
        try:
            yield
        finally:
            del self.env["DISPLAY"]
            xvfb.terminate()
            xvfb.wait()

    def host(self, name, *options, data=None, events=True):
        """Starts a desktop host: its events in NAME.jsonl, its output in NAME.out and NAME.err."""
        command = [self.bin("quda-host"), "--data", data or name]
        if events:
            command += ["--events", f"{name}.jsonl"]
        process = self.spawn(command + list(options), stdout=open(self.folder / f"{name}.out", "w"),
                             stderr=open(self.folder / f"{name}.err", "w"))
        return Host(name, process, self.folder)

    def party_host(self, data, name, *options, tour=True):
        """A device of the party: a host that builds the served product together through its server, and, with a
        tour, plays its share by touches alone."""
        together = ["--content", self.server.origin, "--together", "--product", self.product]
        if tour:
            together += ["--tour", f"{name}-tour"]
        return self.host(name, *together, *options, data=data)

    def script(self, name, lines):
        """Writes a script of the host's commands, one a line, and gives its file."""
        file = self.folder / f"{name}-script.txt"
        file.write_text("\n".join(lines) + "\n")
        return str(file)

    # Waits.

    def until(self, condition, *hosts, every=0.1):
        """Waits until the condition holds, and fails once one of the hosts has ended before it does."""
        while not condition():
            for host in hosts:
                if not host.alive() and not condition():
                    self.hosts_failed(f"the {host.name} ended first, {host.ending()}")
            time.sleep(every)

    def party_code(self, host):
        """The party code that the hosting device prints once it has."""
        self.until(lambda: host.line("party code"), host)
        return re.search(r"[0-9]{6}", host.line("party code")).group()

    def settle(self, *hosts, also=()):
        """Waits for the hosts to end, and stops them all at the first that fails, or at the first of the others that
        the wait is `also` about to fail: a device that fails leaves the others waiting for it."""
        waiting = list(hosts)
        while waiting:
            for host in also:
                if host.process.poll():
                    self.hosts_failed(f"the {host.name} ended {host.ending()}")
            for host in list(waiting):
                status = host.process.poll()
                if status is None:
                    continue
                waiting.remove(host)
                if status:
                    self.hosts_failed(f"the {host.name} ended {host.ending()}")
            time.sleep(0.2)

    def hosts_failed(self, why):
        for process in self._processes:
            if process.poll() is None and process is not (self.server and self.server.process):
                process.kill()
        said = []
        for file in sorted(self.folder.glob("*.out")) + sorted(self.folder.glob("*.err")):
            said += [line for line in file.read_text(errors="replace").splitlines() if "ALSA" not in line]
        fail(f"{why}; the hosts: " + " | ".join(said[-20:]))

    # What the host knows.

    def limits(self):
        """The library's limits that the roads judge by, as the host prints them."""
        status, out, err = self.run([self.bin("quda-host"), "--limits"])
        if status:
            fail(f"the host did not print its limits: {err.strip()}")
        return json.loads(out)

    def keep(self):
        """With QUDA_PICTURES set, keeps the hosts' tours, events and outputs, their pictures and photos, and the
        server's lines there."""
        kept = os.environ.get("QUDA_PICTURES")
        if not kept:
            return
        kept = Path(kept)
        kept.mkdir(parents=True, exist_ok=True)
        for path in self.folder.iterdir():
            if path.is_dir() and (path.name.endswith("-tour") or path.name.startswith("tour-")):
                shutil.copytree(path, kept / path.name, dirs_exist_ok=True)
            elif path.is_file() and path.suffix in (".jsonl", ".out", ".err", ".txt", ".png"):
                shutil.copy(path, kept / path.name)
            elif path.is_dir() and (path / "photos").is_dir():
                shutil.copytree(path / "photos", kept / path.name / "photos", dirs_exist_ok=True)


def expect_whole_run(events, order=WHOLE_RUN, unless=None):
    """The start and the end came in this order, by default a whole start and exit, and there was no error line but
    those that the pattern finds."""
    if events.order() != list(order):
        fail(f"the events of {events.path.name}: {' '.join(events.order())}")
    errors = events.errors(unless)
    if errors:
        fail(f"there were error lines in {events.path.name}: {errors[:3]}")


def expect_no_errors(host, when=""):
    errors = host.events.errors()
    if errors:
        fail(f"the {host.name} logged errors{when}: {errors[:3]}")


def expect_built(host, product, swept=False):
    """The device went through a whole start and exit with no error line (only the start when it was swept: its app
    was ended without an exit), built the product together to its celebration, came to its model menu and saved a
    group photo in its data folder (its name up to a "-", as in "phone-again"), and each hand-over screen of a
    sub-build handed to its builder came up with the sub-build's picture. Gives the photo."""
    expect_whole_run(host.events, WHOLE_RUN[:2] if swept else WHOLE_RUN)
    if not host.line(f"Built product {product} together"):
        fail(f"the {host.name} did not finish: {host.last_lines()}")
    received = host.line("Hand-overs received")
    if not re.match(r"Hand-overs received: [0-9]+ came with their picture, 0 without", received):
        fail(f"the {host.name}'s hand-over screen came up before its picture: {received}")
    screens = host.line("Hand-over screens")
    if not re.match(r"Hand-over screens: .*, 0 astray", screens):
        fail(f"the {host.name}'s hand-over screen had a builder off its circle: {screens}")
    if not host.events.has("DuZE Celebration Start"):
        fail(f"the {host.name} did not celebrate")
    # Every builder of the party rose at the celebration, and the screen showed each figure whole.
    figures = host.line("Celebration figures")
    seen = re.match(r"Celebration figures: ([0-9]+) of ([0-9]+) seen whole, for ([0-9]+) builders", figures)
    if not seen or not (int(seen[1]) == int(seen[2]) >= int(seen[3]) >= 1):
        fail(f"the {host.name}'s celebration did not show every builder whole: {figures}")
    # The model menu came to rest with each of its cards in sight, drawn whole, clear of the buttons in the corners.
    menu = host.line("Model menu")
    cards = re.match(r"Model menu: ([0-9]+) of ([0-9]+) cards seen whole", menu)
    if not cards or not (int(cards[1]) == int(cards[2]) >= 1):
        fail(f"the {host.name}'s model menu did not show each of its cards whole: {menu}")
    photos = sorted((host.out.parent / host.name.split("-")[0] / "photos").glob("*_celebration_composed_*.png"))
    if not photos:
        fail(f"the {host.name} saved no group photo")
    return photos[0]


def png_size(path):
    """A PNG's width and height, from its header."""
    header = Path(path).read_bytes()[16:24]
    return int.from_bytes(header[:4], "big"), int.from_bytes(header[4:], "big")


def main(arguments):
    if arguments == ["--list"]:
        print(listing())
        return 0
    if len(arguments) not in (2, 3):
        sys.exit("usage: run ROAD BUILD-FOLDER [SANITIZER-RUNTIME] | run --list")
    name, build = arguments[0], Path(arguments[1]).resolve()
    if name not in ROADS:
        sys.exit(f"run: no road {name}; the roads: {' '.join(sorted(ROADS))}")
    folder = Path(tempfile.mkdtemp())
    played = Road(name, build, arguments[2] if len(arguments) == 3 else "", folder)
    # A CTest time-out ends the road as it would a hang: its hosts with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAILED: stopped"))
    try:
        ROADS[name](played)
        status = 0
    except Failed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        status = 1
    except Skipped as skip:
        print(f"SKIPPED: {skip}")
        status = 77
    finally:
        played.end()
        # The road's verdict is the hosts', whatever becomes of their files, and its folder goes either way.
        try:
            played.keep()
        except OSError as error:
            print(f"What the hosts wrote was not kept: {error}", file=sys.stderr)
        shutil.rmtree(folder, ignore_errors=True)
    return status
