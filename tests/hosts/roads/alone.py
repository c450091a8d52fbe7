"""Roads of one host at a time: the library's exports, the desktop host with and without a window, the Java host, the
README's examples and the tours of every sample."""

import json
import os
import re
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

from harness import SOURCE, Skipped, expect_whole_run, fail, png_size, road, Events


def own_samples(road):
    """Serves the samples on a port of the road's own, so that roads side by side, or a service that a developer left
    running, never meet on the port that a host serves its samples on by itself. Gives the host's options."""
    server = road.serve("900101", party=False)
    return ["--data", "data", "--events", "events.jsonl", "--content", server.origin]


def expect_refusal(road, options, text, *refused):
    """A non-zero status, and one line that has the text."""
    status, _, err = road.run([road.bin("quda-host"), *options, "--headless", *refused])
    if status == 0:
        fail(f"accepted: {' '.join(refused)}")
    if len(err.splitlines()) != 1 or text not in err:
        fail(f"expected '{text}', got: {err.strip()}")


@road
def exports(road):
    """The library exports what its header declares, and nothing else: the functions that the C compiler of the build
    reads in quda.h, and the entry that the JVM looks for, which jni.h declares."""
    # The build's assets are those of its sources, beside their header.
    header = (road.build / "share" / "quda").resolve().parent / "include" / "quda.h"
    cache = (road.build / "CMakeCache.txt").read_text()
    compiler = re.search(r"^CMAKE_C_COMPILER:[A-Z]+=(.+)$", cache, re.M)[1]
    status, out, err = road.run([compiler, "-x", "c", "-fsyntax-only", "-Wno-pragma-once-outside-header", "-Xclang",
                                 "-ast-dump=json", header])
    if status:
        fail(f"{compiler} could not read {header.name}: {err.strip()}")
    # A declaration that an included header makes says so in its place; one of quda.h itself, even where a macro
    # made it, does not.
    declared = {node["name"] for node in json.loads(out)["inner"] if node["kind"] == "FunctionDecl"
                and "includedFrom" not in node["loc"].get("expansionLoc", node["loc"])} | {"JNI_OnLoad"}
    status, out, err = road.run(["nm", "-D", "--defined-only", "--just-symbols", road.build / "lib" / "libquda.so"])
    if status:
        fail(f"nm: {err.strip()}")
    exported = set(out.split())
    if declared != exported:
        fail(f"declared but not exported: {sorted(declared - exported)}; exported but not declared: "
             f"{sorted(exported - declared)}")


@road
def headless(road):
    options = own_samples(road)
    script = road.script("headless", ["wait-for OnExperienceStart", "wait 1", "screenshot screen.png"])
    status, _, err = road.run([road.bin("quda-host"), *options, "--headless", "--device", "tablet", "--script", script])
    if status:
        fail(f"the host: {err.strip()}")
    expect_whole_run(Events(road.folder / "events.jsonl"))
    if png_size(road.folder / "screen.png") != (1280, 960):
        fail(f"the picture is not 1280 by 960 but {png_size(road.folder / 'screen.png')}")


@road
def mistakes(road):
    options = own_samples(road)
    expect_refusal(road, options, "--wings", "--wings")
    expect_refusal(road, options, "watch", "--device", "watch")
    expect_refusal(road, options, "not a UUID", "--user", "somebody")
    script = road.script("jump", ["wait 1", "jump 3"])
    expect_refusal(road, options, "line 2: cannot understand 'jump 3'", "--script", script)
    script = road.script("unicorn", ["send OnRequestExperienceExit", "tap Unicorn"])
    expect_refusal(road, options, "line 2: timed out waiting for an object 'Unicorn'", "--script", script)
    script = road.script("login", ["send OnRequestExperienceExit", "wait-for OnLogin"])
    expect_refusal(road, options, "line 2: timed out waiting for OnLogin", "--script", script)
    # A product that the service does not know is named, with a tour and without.
    for tour in ([], ["--tour", "tour"]):
        status, _, err = road.run([road.bin("quda-host"), *options, "--headless", "--product", "123", *tour])
        if status == 0 or "quda-host: product 123 does not exist" not in err.splitlines():
            fail(f"product 123 {' '.join(tour)}: {err.strip()}")
    # Started with nothing to play, the host says what it did.
    status, out, err = road.run([road.bin("quda-host"), *options, "--headless"])
    if status or not re.search(r"^Started product 900101 without a display", out, re.M):
        fail(f"without a script: {out.strip()} {err.strip()}")


@road
def script_words(road):
    """The words that a script asks for reach whoever reads the host's output while the script goes on, not once the
    host quits: the line stood in a buffer until the process ended."""
    options = own_samples(road)
    script = road.script("words", ["wait-for OnHideLoadingScreen", "words Warning", "wait 3600"])
    host = road.host("words", *options[4:], "--headless", "--script", script)
    said = "The words of Warning:"
    road.until(lambda: host.line(said) or not host.alive())
    # Read as the script ended, the line would follow the exit that the host requests at its end.
    if any(event["event"] == "OnExitQuda" for event in host.events.all()):
        fail(f"the words came only as the script ended: {host.line(said) or host.last_lines()}")
    if "Small parts" not in host.line(said):
        fail(f"the small parts warning's words: {host.line(said)}")
    host.kill()


def watch_window(road, options):
    """Runs the host in a window on a screen of its own, and looks at the window from outside every tenth of a second
    while it runs: gives the sizes seen, the titles, and the window's places on the screen as WIDTHxHEIGHT+X+Y."""
    sizes, titles, places = [], [], []
    with road.screen("1400x1400"):
        host = road.host("window", *options, events=False)
        while host.alive():
            status, windows, _ = road.run(["xwininfo", "-root", "-tree"])
            if status == 0:
                sizes += re.findall(r"\b([0-9]+x[0-9]+)\+", windows)
                titles += re.findall(r'"Quda[^"]*"', windows)
                places += [place for line in windows.splitlines() if '"Quda' in line
                           for place in re.findall(r"\b[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+", line)]
            time.sleep(0.1)
        if host.process.wait():
            fail(f"the host: {host.err.read_text().strip()}")
    return sizes, titles, places


@road
def window(road):
    """A tablet's window, whose title names the device, as two windows of a party stand side by side."""
    options = own_samples(road)
    script = road.script("window", ["wait-for OnExperienceStart", "await-still", "screenshot screen.png"])
    _, titles, _ = watch_window(road, [*options, "--device", "tablet", "--script", script])
    expect_whole_run(Events(road.folder / "events.jsonl"))
    if not (road.folder / "screen.png").stat().st_size:
        fail("there is no picture")
    if '"Quda on the simulated tablet"' not in titles:
        fail(f"the window's title: {sorted(set(titles))}")


@road
def turning(road):
    """The previewer stands a phone upright, and the window must turn with it: it is watched from outside while it
    runs."""
    options = own_samples(road)
    script = road.script("turning", ["wait-for OnExperienceStart", "await-still", "screenshot screen.png"])
    sizes, titles, places = watch_window(road, [*options, "--previewer", "--script", script])
    expect_whole_run(Events(road.folder / "events.jsonl"))
    seen = [size for index, size in enumerate(sizes) if index == 0 or sizes[index - 1] != size]
    if "1260x588" not in seen or "588x1260" not in seen[seen.index("1260x588"):]:
        fail(f"the window did not turn upright: {' '.join(seen)}")
    # Opened sideways in the middle of the screen, it stays on the screen once upright: it ran off its bottom edge.
    upright = [place for place in places if place.startswith("588x1260")]
    at = re.fullmatch(r"588x1260\+([0-9]+)\+([0-9]+)", upright[-1] if upright else "")
    if not at or int(at[1]) + 588 > 1400 or int(at[2]) + 1260 > 1400:
        fail(f"the upright window is not on the screen: {upright[-1:]}")
    if not any(title.startswith('"Quda on the simulated phone') for title in titles):
        fail(f"the window's title: {sorted(set(titles))}")
    if png_size(road.folder / "screen.png") != (588, 1260):
        fail(f"the picture is not 588 by 1260 but {png_size(road.folder / 'screen.png')}")


@road
def content(road):
    """A host given --content asks that service and nothing else. In a network of its own, where whatever asks at the
    samples' usual ports is recorded, a single-user start and a co-building one ask nothing there from a service on
    another port, though its configuration names no products catalogue, so that the co-building start falls back to
    the one that the settings name."""
    if not os.environ.get("QUDA_OWN_NETWORK"):
        if subprocess.run(["unshare", "--map-root-user", "--net", "true"], stderr=subprocess.DEVNULL).returncode:
            raise Skipped("no network namespace here")
        status = subprocess.run(["unshare", "--map-root-user", "--net", sys.executable, Path(sys.argv[0]).resolve(),
                                 "content", road.build], env={**road.env, "QUDA_OWN_NETWORK": "1"}).returncode
        sys.exit(status)
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    asked = []

    def record(server, port):
        while True:
            connection, _ = server.accept()
            with connection:
                connection.settimeout(5)
                try:
                    first = connection.recv(4096).split(b"\r\n")[0].decode(errors="replace")
                except OSError:
                    first = "(nothing)"
                asked.append(f"{port}: {first}")

    for port in (8313, 8314):
        listener = socket.create_server(("127.0.0.1", port))
        threading.Thread(target=record, args=(listener, port), daemon=True).start()
    road.write_content("900101", "900107")
    configuration = road.folder / "content" / "QUDA" / "QUDA_BundledConfig_LIVE.json"
    document = json.loads(configuration.read_text())
    assets = document["configuration"]["assets"]
    document["configuration"]["assets"] = [asset for asset in assets if asset["name"] != "orlap_products"]
    configuration.write_text(json.dumps(document))
    server = road.serve(party=False)
    for name, options in (("alone", []), ("together", ["--together", "--product", "900107"])):
        status, _, err = road.run([road.bin("quda-host"), "--data", "data", "--events", f"{name}.jsonl", "--headless",
                                   "--content", server.origin, *options])
        if status:
            fail(f"the host {name}: {err.strip()}")
    if asked:
        fail(f"the host asked at the samples' usual ports: {asked}")
    errors = Events(road.folder / "together.jsonl").errors()
    if errors:
        fail(f"there were error lines: {errors[:3]}")


# A minute and a half in a release build. Under the sanitizers on a machine whose cores other work keeps busy it
# took over twenty minutes: the time-out only stops a hang.
@road(timeout=2700, cost=150, memory=2.5)
def tours(road):
    """Every sample product is built to its end by the tour alone, as a child would: through its opening film, the
    card stack or the hub and the model selection, choices, locked paths, and the closing moment. Each is toured on
    one device, the phone and the tablet in turn, which keeps the road within a few minutes. The castle, the product
    of the benchmarks, is left out: its 1,300 steps alone take longer than the rest together."""
    _, usage, _ = road.run([road.bin("quda-samples"), "write", "--help"])
    products = [product for product in re.search(r"\{([0-9,]+)\}", usage)[1].split(",") if product != "900106"]
    server = road.serve(*products, party=False)
    for index, product in enumerate(products):
        device = ("phone", "tablet")[index % 2]
        status, out, err = road.run([road.bin("quda-host"), "--headless", "--content", server.origin, "--product",
                                     product, "--device", device, "--data", f"data-{product}", "--tour",
                                     f"tour-{product}"])
        (road.folder / f"{product}.out").write_text(out)
        (road.folder / f"{product}.err").write_text(err)
        if status:
            fail(f"the tour of {product} on the {device}: {' '.join(err.splitlines()[-3:])}")
        if not re.search(rf"^Built product {product}\.", out, re.M):
            fail(f"the tour of {product}: {out.splitlines()[-1:]}")
        for picture in ("start", "step", "end"):
            if not list((road.folder / f"tour-{product}").glob(f"*-{picture}*.png")):
                fail(f"the tour of {product} took no {picture} picture")
    # The hubs were gone through, and the animals' models chosen one after another.
    for product, picture in (("900103", "hub"), ("900103", "path"), ("900103", "locked-path"), ("900105", "models"),
                             ("900105", "path")):
        if not list((road.folder / f"tour-{product}").glob(f"*-{picture}.png")):
            fail(f"the tour of {product} took no picture of a {picture}")
    if len(list((road.folder / "tour-900105").glob("*-models.png"))) != 2:
        fail("the animals' model selection was not seen twice")


def in_java(road, classes, main, *arguments):
    """Runs a Java host on the library. The JVM raises and handles memory faults as part of its work, and never frees
    what it allocates at start."""
    env = {**road.env, "ASAN_OPTIONS": "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0"}
    if road.sanitizer_runtime:
        env["LD_PRELOAD"] = road.sanitizer_runtime
    return road.run(["java", "-Xcheck:jni", "-Xss16m", f"-Djava.library.path={road.build / 'lib'}", "-cp", classes,
                     main, *arguments], env=env)


@road
def java(road):
    server = road.serve("900101", party=False)
    status, out, err = in_java(road, road.build / "tests" / "hosts" / "classes", "JavaHost", server.origin,
                               road.folder / "data")
    print(out, end="")
    print(err, end="", file=sys.stderr)
    if status:
        fail(f"the Java host ended with status {status}")


def expect_in_example(language, example):
    """The README's blocks in that language stand in the file; a block may leave out what lies between its
    paragraphs."""

    def flat(text):
        return "\n".join(line.strip() for line in text.splitlines())

    code = flat(example.read_text())
    for block in re.findall(f"```{language}\n(.*?)```", (SOURCE / "README.md").read_text(), re.S):
        if any(flat(paragraph) not in code for paragraph in block.split("\n\n")):
            fail(f"the README's {language} example is not in {example}")


@road
def examples(road):
    """The examples of the README: each host runs through a whole start and exit, and logs no error."""
    expect_in_example("c", SOURCE / "examples" / "c" / "host.c")
    expect_in_example("java", SOURCE / "examples" / "java" / "ExampleHost.java")
    server = road.serve("900101", party=False)
    origins = {name: server.origin for name in ("probe", "live", "qa", "dev", "miscData", "appProducts")}
    settings = json.dumps({"origins": origins}, separators=(",", ":"))
    status, c, c_errors = road.run([road.bin("example-c-host"), "c-data", settings])
    if status:
        fail(f"the C host: {c} {c_errors}")
    status, java, java_errors = in_java(road, road.build / "examples" / "classes", "ExampleHost", "java-data", settings)
    if status:
        fail(f"the Java host: {java} {java_errors}")
    if not re.search(r"^started: 1, ended: 1, progress: ", c, re.M):
        fail(f"the C host says: {c}")
    if not re.search(r"^progress: ", java, re.M):
        fail(f"the Java host says: {java}")
    if c_errors:
        fail(f"the C host logged: {c_errors}")
    if any(line and not line.startswith("WARNING") for line in java_errors.splitlines()):
        fail(f"the Java host logged: {java_errors}")
