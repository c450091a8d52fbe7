"""Roads of whole parties, each device a desktop host in a window of its own on one X screen, whose clock is the real
one, against the sample co-building server: built to the end together, left and come back to, joined late."""

import json
import re
import time

from harness import expect_built, expect_no_errors, fail, png_size, road


# The longest road of all: a fresh build folder, with no times of earlier runs, starts it first.
@road(timeout=1800, cost=450, memory=6)
def together(road):
    """A party of three builds the funfair to its end, each device with its own data folder: a tablet hosts, two
    phones join with the party code that the first prints, and each plays its part by touches alone. The server deals
    the long boardwalk, the finial and the lantern out first, one to each device in the order in which they ask, which
    is the order in which they finish loading; so every device is told the same plan, by the steps that it may be dealt
    (`--hold-step`), and whoever is dealt a step holds on to it. The finial's builder holds on to its first step until
    the lantern is finished, so that the lantern's builder takes the first horse; that one holds on to the horse's last
    step until the finial is finished, so that the finial's builder takes the other horse (it rather leaves the canopy,
    which mounts its own finial, to the others) and then holds on to that horse's last step until the first horse is
    finished, so that the canopy goes to the lantern's builder, who is handed the finial. The boardwalk's builder holds
    on to its first step until the others have finished the other five sub-builds of the carousel, which mounts them
    all, and then builds the boardwalk quickly: so the carousel, which whoever finishes its last piece is given, goes to
    the boardwalk's builder, and takes both horses from two builders at once: one waits in the row. The host, who asks
    first, is that builder: on the tablet's wide screen the builders move up when the row empties, and the giver who
    came from it must move with them. The other steps take their time (`--pace`). The phones leave once their photos
    are saved; the tablet stays on its model menu (`--stay`) until its app is swept away, which leaves the party on the
    server. Later each child opens the app again and taps Continue, into a party whose model is finished."""
    road.serve("900108")
    holds = ["--hold-step", "Finial 1", "1", "--hold-step", "Horse 3_M0", "2", "--hold-step", "Horse 3_M1", "3",
             "--hold-step", "Boardwalk 1", "5"]
    with road.screen("2600x1400"):
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--party", "3", "--pace", "3", "--stay",
                                 *holds)
        code = road.party_code(tablet)
        phone = road.party_host("phone", "phone", "--device", "phone", "--join", code, "--pace", "4", *holds)
        third = road.party_host("third", "third", "--device", "phone", "--join", code, "--pace", "5", *holds)
        road.settle(phone, third, also=[tablet])
        road.until(lambda: tablet.line("Built product"), tablet, every=0.2)
        tablet.kill()
        later = [road.party_host("tablet", "tablet-later", "--device", "tablet"),
                 road.party_host("phone", "phone-later", "--device", "phone"),
                 road.party_host("third", "third-later", "--device", "phone")]
        road.settle(*later)

    steps = {}
    for host in (phone, tablet, third):
        photo = expect_built(host, "900108", swept=host is tablet)
        if not host.events.heard("buildstep"):
            fail(f"the {host.name} was given no step")
        # Every hand-over to this device's builder was confirmed on the taker's screen.
        if len(host.events.heard("handoversubbuild")) != len(host.events.heard("handoveracknowledged")):
            fail(f"the {host.name} has a hand-over that nobody confirmed")
        host.expect_pictures("hub", "step", "celebration", "celebration-figures", "model-menu", "photo-sticker",
                             "photo-saved")
        # The photo is in the host's library, square and whole.
        width, height = png_size(photo)
        if width != height:
            fail(f"the {host.name}'s photo is not square: {width} by {height}")
        # The step that the message is about comes first; the sub-builds that it receives name steps too.
        for step in set(host.events.step_ids()):
            if step in steps:
                fail(f"the step {step} went to the {steps[step]} and the {host.name}")
            steps[step] = host.name
    faults = lobby_faults(tablet, hosts_party=True) + lobby_faults(phone) + lobby_faults(third)
    if faults:
        fail("; ".join(faults))
    if sum(len(host.events.heard("handoversubbuild")) for host in (phone, tablet, third)) < 3:
        fail("fewer than three sub-builds changed hands")
    # The takers' screens were watched as they came up.
    if all(host.line("Hand-overs received").startswith("Hand-overs received: 0 ") for host in (phone, tablet, third)):
        fail("no device saw a hand-over screen of a sub-build handed to it come up")
    if not any(host.pictures("handover-queue") for host in (phone, tablet, third)):
        fail("no hand-over waited in the row; the first steps dealt: " +
             "; ".join(f"{host.name} {host.events.step_names()[:1]}" for host in (phone, tablet, third)))
    # The one that waited came on to the screen next, its builder from the row to the circle.
    if all("(0 of them" in host.line("Hand-over screens") for host in (phone, tablet, third)):
        fail("no device looked at a hand-over whose builder came from the row")
    # The troubleshooter looked back: a swipe brought an earlier step to the middle of its strip.
    if not any(host.pictures("troubleshooter-back") for host in (phone, tablet, third)):
        fail("nobody looked back")
    if not any(host.events.has("VelocitySnap") for host in (phone, tablet, third, *later)):
        fail("the troubleshooter's strip did not move back")
    # Continued after its end, the party opens on its finished model, with nothing to build: each device plays the
    # end film, celebrates and comes to its model menu, whose cards the screen shows whole.
    for host in later:
        expect_built(host, "900108")
        if host.events.heard("buildstep"):
            fail(f"the {host.name} was given a step of the finished model")
        host.expect_pictures("continue-party", "celebration-figures", "model-menu")


@road(timeout=1800, cost=240, memory=3.5)
def together_pair(road):
    """A tablet and a phone build the funfair together as the one command for a party plays it: the tablet hosts, the
    phone joins with the code that the tablet prints, and neither looks at a step for longer than it takes to come in.
    Steps that open a bag slide the top panel off the screen, the troubleshooter's button with it, while the bag waits
    to be opened: what lies beside the screen is in reach of no finger, a host refuses to tap there, and the tour stops
    on a step where a name in reach has its place there. Each device looks back once the troubleshooter is offered
    where it can be tapped."""
    road.serve("900108")
    with road.screen("2600x1400"):
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--window-at", "1300", "0")
        code = road.party_code(tablet)
        phone = road.party_host("phone", "phone", "--device", "phone", "--join", code)
        road.settle(tablet, phone)
    for host in (tablet, phone):
        expect_built(host, "900108")
        host.expect_pictures("hub", "celebration", "model-menu", "photo-saved")
    if not any(host.pictures("troubleshooter-back") for host in (tablet, phone)):
        fail("nobody looked back")


def lobby_faults(host, hosts_party=False):
    """What the device's pictures of its lobby show instead, by what a touch could reach as each was taken: the ring's
    bubbles, and none of the chooser's ready or the hub's build button. The party's host pictures its lobby and then
    its full lobby; another device's lobby may end as the host starts, before it stands, and is then not pictured."""
    faults = []
    # The pre-lobby's pictures end in "-lobby" too.
    lobby, full = ([picture for picture in host.pictures(screen) if picture.name.split("-", 1)[1] == f"{screen}.png"]
                   for screen in ("lobby", "lobby-full"))
    if hosts_party and not (lobby and full):
        faults.append(f"the {host.name} did not picture both its lobby and its full lobby")
    for picture in lobby + full:
        reached = picture.with_suffix(".txt").read_text().split()
        if (not any(re.fullmatch(r"Builder[0-9]+", name) for name in reached) or "BuildButton" in reached or
                "AvatarEditorReadyButton" in reached):
            faults.append(f"the {host.name}'s {picture.name} shows no lobby: {' '.join(reached)}")
    return faults


def film_party(road, name, options=()):
    """A party of two builds the funfair, a tablet that hosts and a phone, against a content service with these
    faults, and what the tablet held of memory in kB, as the kernel counts it, around its assembly film: `before` the
    party's build was complete, when the tablet goes on to its celebration and asks for the film; the `peak` from then
    to the moment after the film's skip was logged; and what it held `after` that. The window holds what the film cost
    and little else, where the peaks of two whole parties differ by more than the film's ceiling between plays."""
    server = road.serve("900108", options=options)
    with road.screen("2600x1400"):
        # Under the sanitizers, memory that the tablet frees is given back at once, not held back for a while to catch
        # a later use of it: what the tablet holds is then what it uses, and does not fall when what it freed long
        # before is given back at last, nor stand high with what it has let go of.
        sanitizer = road.env.get("ASAN_OPTIONS")
        road.env["ASAN_OPTIONS"] = ":".join(filter(None, [sanitizer, "quarantine_size_mb=0"]))
        tablet = road.party_host(f"{name}-tablet", f"{name}-tablet", "--device", "tablet", "--party", "2", "--pace",
                                 "1")
        if sanitizer is None:
            del road.env["ASAN_OPTIONS"]
        else:
            road.env["ASAN_OPTIONS"] = sanitizer
        status = f"/proc/{tablet.process.pid}/status"
        # Writing 5 there sets the kernel's peak (VmHWM) back to what the process holds now: each read gives the peak
        # since the last, however long the road took to come back to it.
        peaks = f"/proc/{tablet.process.pid}/clear_refs"
        window = {"before": None, "peak": 0, "after": None}
        log = {"seen": b"", "complete": False, "skipped": False}

        def read_log():
            """What of the tablet's events came since the last read, whole lines only."""
            try:
                with open(tablet.events.path, "rb") as events:
                    events.seek(len(log["seen"]))
                    new = events.read()
            except OSError:
                return
            new = new[:new.rfind(b"\n") + 1]
            log["seen"] += new
            for line in new.splitlines():
                try:
                    texts = [text for text in json.loads(line)["args"] if isinstance(text, str)]
                except (ValueError, KeyError, TypeError):
                    continue
                log["complete"] |= any('"MessageType":"buildcomplete"' in text for text in texts)
                log["skipped"] |= any(re.search("^The assembly film .* is skipped", text) for text in texts)

        def held():
            try:
                with open(status) as lines:
                    fields = dict(line.split()[:2] for line in lines if line.startswith(("VmRSS:", "VmHWM:")))
            except OSError:
                return False
            if len(fields) < 2:
                # A process that is ending holds no memory of its own any more.
                return False
            try:
                with open(peaks, "w") as reset:
                    reset.write("5")
            except OSError as error:
                if tablet.alive():
                    fail(f"the tablet's peak memory cannot be set back: {error}")
                return False
            resident, peak = int(fields["VmRSS:"]), int(fields["VmHWM:"])
            if window["before"] is not None and window["after"] is None:
                window["peak"] = max(window["peak"], peak)
                # The skip was logged before the last read of the log, but perhaps after that of the peak: so one read
                # more, which also gives what the tablet holds once the film is let go of.
                if log["skipped"]:
                    window["after"] = resident
            read_log()
            # The build was not complete when the log was read, so what the tablet held was read before the film.
            if not log["complete"]:
                window["before"], window["peak"] = resident, 0
            return False

        code = road.party_code(tablet)
        phone = road.party_host(f"{name}-phone", f"{name}-phone", "--device", "phone", "--join", code, "--pace", "1")
        road.until(lambda: held() or not tablet.alive(), every=0.05)
        road.settle(tablet, phone)
    server.kill()
    if not tablet.line("Built product 900108 together"):
        fail(f"the {name} party: {tablet.last_lines(1)}")
    return window, tablet


@road(timeout=1200, cost=150, memory=4)
def together_endless_film(road):
    """The content service sends each film again and again without end. The tablet refuses the assembly film at its
    ceiling and builds on without it. From the end of the build, when it goes on to its celebration and asks for the
    film, to the film's refusal, it held at most the ceiling and 48 MiB more than once the film was let go of (the
    celebration being under way in both), where a body grown by half at a time held its last two sizes at once; and
    once the film was let go of it held less than half the ceiling more than before, where a refused body copied whole
    as it ended was held past its refusal."""
    window, tablet = film_party(road, "endless", ["--content-fault", "endless:.mp4"])
    if not tablet.events.has("^The assembly film .* is skipped: Failed to load content"):
        fail("the tablet did not skip the endless film")
    if window["before"] is None or window["after"] is None:
        fail("the tablet's memory was not read both before the end of its build and after the film's refusal")
    cost = window["peak"] - window["after"]
    print(f"the tablet held {window['before'] // 1024} MiB before the film, {window['peak'] // 1024} MiB at most "
          f"while it came, {window['after'] // 1024} MiB once it was refused: the film cost {cost // 1024} MiB")
    ceiling = road.limits()["largestFilmBytes"] // 1024
    if cost <= ceiling // 2:
        fail("the window in which the memory was read did not hold the film")
    if cost >= ceiling + 48 * 1024:
        fail(f"the endless film cost {cost // 1024} MiB of the tablet's memory, its ceiling {ceiling // 1024} MiB")
    if window["after"] - window["before"] >= ceiling // 2:
        fail(f"the tablet held {(window['after'] - window['before']) // 1024} MiB more once the film was refused")


def seat_faults(phone, again, tablet):
    """What went wrong with the seat of the phone's builder and the photos."""

    def read(host):
        """What the device's builder said and heard, in order: (said|heard|photo, type, data)."""
        lines = []
        for text in host.events.texts():
            try:
                if text.startswith("SendWebSocketMessage "):
                    action = json.loads(text.removeprefix("SendWebSocketMessage "))
                    lines.append(("said", action["action"], action.get("data") or {}))
                elif text.startswith("{") and '"MessageType":' in text:
                    message = json.loads(text)
                    lines.append(("heard", message["MessageType"], message.get("Message") or {}))
                elif "ArangeAvatars called with " in text:
                    lines.append(("photo", int(text.split("called with ")[1].split()[0]), {}))
            except (ValueError, KeyError, TypeError):
                pass
        return lines

    def copy(step):
        return (step["StepId"], step.get("MultiBuildIndex", -1))

    def heard(lines, kind):
        return [data for what, type, data in lines if what == "heard" and type == kind]

    def built(lines):
        """The steps that the builder reported, each as the step that it was given."""
        given, done = {}, []
        for what, type, data in lines:
            if what == "heard" and type == "buildstep":
                given[data["StepId"]] = copy(data)
            elif what == "said" and type == "completestep" and data.get("StepId") in given:
                done.append(given[data["StepId"]])
        return done

    phone, again, tablet = read(phone), read(again), read(tablet)
    faults = []
    me = heard(phone, "sessionjoined")[0]["Builder"]
    for changed in heard(phone, "avatarchanged"):
        if changed["Builder"]["Id"] == me["Id"]:
            me = changed["Builder"]
    held = copy(heard(phone, "buildstep")[-1])
    phone_built = built(phone)
    if held in phone_built:
        faults.append(f"the phone had reported its last step {held} before it closed")
    # The phone closed in the middle of a sub-build: it had reported a step since it last finished one.
    since = 0
    for index, (what, type, data) in enumerate(phone):
        if what == "heard" and type == "subbuildcompleted" and data.get("FromBuilderId") == me["Id"]:
            since = index
    if not any(what == "said" and type == "completestep" for what, type, data in phone[since:]):
        faults.append("the phone closed at the start of a sub-build, not in its middle")

    back = heard(again, "sessionjoined")[0]["Builder"]
    for member in ("Id", "AvatarIndex", "BuilderIndex"):
        if back[member] != me[member]:
            faults.append(f"the phone came back with {member} {back[member]}, not its {me[member]}")
    # The step that it held went on with it, or with the tablet, and nothing that it built was given again.
    after = [copy(step) for step in heard(again, "buildstep")]
    left_at = next(i for i, (what, type, data) in enumerate(tablet)
                   if what == "heard" and type == "builderleftsession" and data["Builder"]["Id"] == me["Id"])
    tablet_after = [copy(data) for what, type, data in tablet[left_at:] if what == "heard" and type == "buildstep"]
    if not after or (after[0] != held and held not in tablet_after):
        faults.append(f"the step {held} that the phone held went to nobody; it came back with {after[:1]}")
    for step in set(phone_built) & set(after + tablet_after):
        faults.append(f"the step {step} that the phone built was given again")
    everything = phone_built + built(again) + built(tablet)
    for step in {step for step in everything if everything.count(step) > 1}:
        faults.append(f"the step {step} was built twice")
    # No two builders ever share an avatar or a place.
    for name, lines in (("phone", phone), ("phone-again", again), ("tablet", tablet)):
        for what, type, data in lines:
            builders = (data.get("Session") or {}).get("Builders") or data.get("Builders") or []
            for member in ("AvatarIndex", "BuilderIndex"):
                values = [builder[member] for builder in builders]
                if len(set(values)) < len(values):
                    faults.append(f"the {name} heard two builders with {member} {values} in {type}")
    # Each photo saved holds the two builders that its intro raised, and the tablet saved its own after the phone left.
    for name, lines in (("phone-again", again), ("tablet", tablet)):
        photos = [count for what, count, data in lines if what == "photo"]
        if len(photos) < 2 or set(photos) != {2}:
            faults.append(f"the {name}'s photos held {photos} builders, not 2")
    first = next((i for i, line in enumerate(tablet) if line[0] == "photo"), None)
    last = max((i for i, line in enumerate(tablet) if line[0] == "photo"), default=None)
    if first is None or not any(what == "heard" and type == "builderleftsession"
                                for what, type, data in tablet[first:last]):
        faults.append("the phone did not leave between the tablet's photo and its save")
    return sorted(set(faults))


# Six to seven minutes.
@road(timeout=1200, cost=300, memory=3.5)
def together_seat(road):
    """Two devices build the quay together: the phone hosts and closes its app in the middle of a sub-build, as its
    fifth step comes, and opens it again with the same data, where it is offered to continue its party, and does; the
    tablet builds on meanwhile. At the end the phone saves its group photo and leaves, and the tablet saves its own
    only once the phone has left."""
    road.serve("900107")
    with road.screen("2600x1000"):
        phone = road.party_host("phone", "phone", "--device", "phone", "--party", "2", "--pace", "2",
                                "--close-at-step", "5")
        code = road.party_code(phone)
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--join", code, "--pace", "2",
                                 "--save-photo-last", "--window-at", "1300", "0")
        road.settle(phone, also=[tablet])
        # Opened again once the tablet has heard the phone leave, as a child who comes back to the app does.
        road.until(lambda: tablet.events.heard("builderleftsession"), tablet, every=0.2)
        again = road.party_host("phone", "phone-again", "--device", "phone", "--pace", "2")
        road.settle(again, tablet)

    if not phone.line("Closed the app at step 5"):
        fail(f"the phone did not close: {phone.last_lines()}")
    expect_no_errors(phone, " before it closed")
    for host in (again, tablet):
        expect_built(host, "900107")
    again.expect_pictures("continue-party")
    try:
        faults = lobby_faults(phone, hosts_party=True) + lobby_faults(tablet) + seat_faults(phone, again, tablet)
    except (LookupError, StopIteration, TypeError) as error:
        fail(f"the seat's check broke: {error!r}")
    if faults:
        fail("; ".join(faults))


@road(timeout=900, cost=90, memory=3)
def together_end_on_return(road):
    """Two devices build the quay together: the phone hosts and closes its app as its second step comes, which leaves
    the rest of the model to the tablet. The tablet builds it all but the last step, on which it stays until the phone
    is back: the phone opens its app again and continues, and with no step left to give it, its first view is the hub,
    which flies in. The tablet is let go of its step as the phone, its loading done, first asks for a step, so that
    the model is finished while the hub comes in: after the loading and before the hub is in, which the loading
    screen's going tells. The phone celebrates the finished model, with no build button over it, and goes on to its
    model menu and its photo."""
    road.serve("900107")
    with road.screen("2600x1000"):
        phone = road.party_host("phone", "phone", "--device", "phone", "--party", "2", "--pace", "1",
                                "--close-at-step", "2")
        code = road.party_code(phone)
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--join", code, "--hold-step-until",
                                 "Step #ND", "let-go", "--window-at", "1300", "0")
        road.settle(phone, also=[tablet])
        road.until(lambda: "Step #ND" in tablet.events.step_names(), tablet)
        again = road.party_host("phone", "phone-again", "--device", "phone", "--pace", "1")
        road.until(lambda: again.events.said("idlebuilder"), again, tablet, every=0.02)
        (road.folder / "let-go").touch()
        road.settle(again, tablet)

    if not phone.line("Closed the app at step 2"):
        fail(f"the phone did not close: {phone.last_lines()}")
    for host in (again, tablet):
        expect_built(host, "900107")
    if again.events.heard("buildstep"):
        fail("the phone was given a step when it came back")
    # The end came while the hub came in: after the phone, back in its party, first asked for a step, and before the
    # loading screen went.
    order, joined = [], False
    for event in again.events.all():
        text = event["args"][0] if event["args"] and isinstance(event["args"][0], str) else ""
        joined = joined or '"MessageType":"sessionjoined"' in text
        if not joined:
            continue
        for mark, found in (("idlebuilder", '"action":"idlebuilder"' in text),
                            ("buildcomplete", '"MessageType":"buildcomplete"' in text),
                            ("OnHideLoadingScreen", event["event"] == "OnHideLoadingScreen")):
            if found and order[-1:] != [mark]:
                order.append(mark)
    if order[:3] != ["idlebuilder", "buildcomplete", "OnHideLoadingScreen"]:
        fail(f"the model was not finished while the phone's hub came in: {order[:3]}")


@road(timeout=900, cost=60, memory=3)
def together_late_code(road):
    """The phone hosts a party of the funfair and goes on from its first screen, which showed the party code, to
    choose what the party builds, and stays there while the code runs out (it lives 20 s here). Only then does the
    tablet join with the code that the first screen showed: no screen has shown a newer one, so the friend who read it
    there must be let in, not told that the code did not work. The phone stays on that choice, and the tablet waits
    for its answer, however long a busy machine takes over the tablet's start; only the tablet's own limits, or a
    hang, end the wait sooner."""
    road.serve("900108", options=["--party-code-lifetime", "20"])
    with road.screen("2600x1000"):
        script = road.script("host", ["wait-for OnHideLoadingScreen", "tap HostCardButton", "wait 3",
                                      "tap ReadyButton", "wait 3600"])
        phone = road.party_host("phone", "phone", "--device", "phone", "--script", script, tour=False)
        code = road.party_code(phone)
        # The code runs out on the server's clock, which is the real one: this is the case itself, not a wait.
        time.sleep(30)
        if not phone.alive():
            road.hosts_failed("the phone ended on its choice")
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--join", code, "--window-at", "1300", "0")
        road.until(lambda: tablet.events.heard("sessionjoined") or tablet.events.heard("wrongorexpiredpincode")
                   or not tablet.alive(), phone)
        phone.kill()
        tablet.kill()
    if tablet.events.heard("wrongorexpiredpincode"):
        fail("the code that the first screen showed was refused")
    if not tablet.events.heard("sessionjoined"):
        fail(f"the tablet did not join: {tablet.err.read_text()[-300:]}")


@road(timeout=900, cost=120, memory=4)
def together_newcomer(road):
    """A child joins a party of the funfair that is well under way, for the first time, and is dealt as its first step
    the step of a builder who left that mounts a sub-build that another finished. The tablet hosts and builds the
    boardwalk once the phone has finished the finial, the lantern and a horse, then takes the canopy, and closes the
    app as the canopy's last step comes, which mounts the phone's finial: the server takes the canopy back, to go on
    from that step. The phone holds on to the last step of the second horse until the newcomer has its step, so that
    the canopy is the one sub-build free when the newcomer, a second phone, asks. The newcomer must see the finial
    handed to it as its step comes in, with its picture, and confirm it; the phone is told that it did."""
    road.serve("900108")
    with road.screen("2600x1400"):
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--party", "2", "--pace", "1",
                                 "--hold-step", "Boardwalk 1", "3", "--close-at-step", "31")
        code = road.party_code(tablet)
        phone = road.party_host("phone", "phone", "--device", "phone", "--join", code, "--pace", "1",
                                "--hold-step-until", "Horse 3_M1", "let-go", "--window-at", "1300", "0")
        road.settle(tablet, also=[phone])
        third = road.party_host("third", "third", "--device", "phone", "--join", code, "--pace", "1",
                                "--window-at", "1300", "700")
        road.until(lambda: "Canopy 6" in third.events.step_names(), third, phone)
        (road.folder / "let-go").touch()
        road.settle(phone, third)

    if not tablet.line("Closed the app at step 31"):
        fail(f"the tablet did not close: {tablet.last_lines()}")
    if tablet.events.step_names()[-1:] != ["Canopy 6"]:
        fail(f"the tablet closed on {tablet.events.step_names()[-1:]}")
    if third.events.step_names()[:1] != ["Canopy 6"]:
        fail(f"the newcomer began on {third.events.step_names()[:1]}")
    for host in (phone, third):
        expect_built(host, "900108")
    # The newcomer's screen came up with the finial's picture as its first step came in, and it confirmed the finial.
    if not re.match(r"Hand-overs received: [1-9][0-9]* came with their picture", third.line("Hand-overs received")):
        fail(f"the newcomer saw no hand-over screen: {third.line('Hand-overs received')}")
    third.expect_pictures("handover")
    if not any('"HandoverTo":"builder-3"' in json.dumps(body, separators=(",", ":"))
               for body in phone.events.heard("handoversubbuild")):
        fail("the phone was not told to hand the finial to the newcomer")
    if not any('"HandedoverToBuilderId":"builder-3"' in json.dumps(body, separators=(",", ":"))
               for body in phone.events.heard("handoveracknowledged")):
        fail("the newcomer never confirmed the finial")


# The finished hub's buttons, and what stands on the screen once each visit has opened.
PHOTO_CARD = "PhotoMomentCard(Clone)/Button"
HUB = "ElementListButton"
VISITS = (("ElementListButton", "Support"), ("ModelMenuButton", PHOTO_CARD),
          ("TroubleshooterButton", "MediumTonalRightArrowButton"), ("ElementListButton", "Support"))


def finished_hub_script(pictures, continues=False):
    """From the model menu of the finished party (which it first continues into, where `continues`): once the menu has
    come to rest, closes it with the back key and pictures the hub; then visits what the finished hub offers and comes
    back from each with the back key once it stands open, picturing the hub each time it is back, as PICTURES-N.png.
    Each wait is for what the screen shows: the back key comes once what opened stands still, and a picture once the
    hub's own animations have ended, its backdrop's fades too."""
    lines = ["wait-for OnExperienceStart", "tap ContinueCardButton"] if continues else []
    lines += [f"await {PHOTO_CARD}", "await-still", "key Escape", f"await-gone {PHOTO_CARD}", f"await {HUB}",
              "await-still", f"screenshot {pictures}-0.png"]
    for visit, (button, opened) in enumerate(VISITS, 1):
        lines += [f"tap {button}", f"await {opened}", "await-still", "key Escape", f"await-gone {opened}",
                  f"await {HUB}", "await-still", f"screenshot {pictures}-{visit}.png"]
    return lines


def surroundings_faults(paths):
    """Of a device's pictures of its finished hub in order: where the surroundings of the model differ from those
    before the first visit, or the model is not drawn."""

    # Only this road reads pixels: every road imports this file, and the others run without Debian's python3-png.
    import png

    def far(a, b, limit=12):
        return max(abs(p - q) for p, q in zip(a, b)) > limit

    faults, first = [], None
    for path in paths:
        width, height, rows, _ = png.Reader(filename=str(path)).asRGBA8()
        rows = [bytes(row) for row in rows]

        def pixel(x, y):
            return tuple(rows[y][x * 4:x * 4 + 3])

        # Clear of the corner buttons: the middle of each edge, and halfway between the edge and the model.
        places = [(0.5, 0.01), (0.5, 0.99), (0.01, 0.5), (0.99, 0.5), (0.5, 0.06), (0.2, 0.5), (0.8, 0.5)]
        seen = [pixel(int(x * (width - 1)), int(y * (height - 1))) for x, y in places]
        if first is None:
            first = seen
        elif any(far(colour, before) for colour, before in zip(seen, first)):
            faults.append(f"{path.name}: the surroundings are {seen}, before the first visit they were {first}")
        # The model: in the middle of the screen, a good share of what is drawn is not the backdrop.
        box = [pixel(x, y) for x in range(width * 3 // 8, width * 5 // 8, 4)
               for y in range(height * 3 // 8, height * 5 // 8, 4)]
        share = sum(far(colour, seen[0], 40) for colour in box) / len(box)
        if share < 0.3:
            faults.append(f"{path.name}: the model is not drawn: {share:.0%} of the middle is not backdrop")
    return faults


def finish_together(road, tablet_script, phone_script):
    """A party of two builds the served product to its end on the screen that is open, each device looking at each step
    for a second and then playing its script: the tablet hosts, and its app is swept away once it has played its
    script, which leaves the party on the server; the phone joins beside it, and the road waits for it to end."""
    tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--party", "2", "--pace", "1", "--stay",
                             "--script", road.script("tablet", tablet_script))
    code = road.party_code(tablet)
    phone = road.party_host("phone", "phone", "--device", "phone", "--join", code, "--pace", "1",
                            "--window-at", "1300", "0", "--script", road.script("phone", phone_script))
    road.settle(phone, also=[tablet])
    road.until(lambda: tablet.line("Played the script"), tablet, every=0.2)
    tablet.kill()


@road(timeout=1200, cost=250, memory=4)
def together_finished_hub(road):
    """A party of two builds the funfair to its end: the tablet hosts, and each device, once its photo is saved,
    closes its model menu with the back key, visits what the finished hub offers and comes back from each: the parts
    list, the model menu and the troubleshooter, and the parts list again; it pictures the hub before the first visit
    and after each. The phone then leaves, and the tablet stays until its app is swept away, which leaves the party on
    the server. Then each device opens the app again, continues into the finished party and makes the same visits."""
    road.serve("900108")
    leave = ["send OnRequestExperienceExit", "wait-for OnExperienceExitEnd"]
    with road.screen("2600x1400"):
        finish_together(road, finished_hub_script("tablet-built-hub"), finished_hub_script("phone-built-hub") + leave)
        later = [road.party_host("tablet", "tablet-later", "--device", "tablet", "--script",
                                 road.script("tablet-later", finished_hub_script("tablet-hub", True) + leave),
                                 tour=False),
                 road.party_host("phone", "phone-later", "--device", "phone", "--window-at", "1300", "0", "--script",
                                 road.script("phone-later", finished_hub_script("phone-hub", True) + leave),
                                 tour=False)]
        road.settle(*later)

    faults = []
    for host in later:
        if not host.events.has("DuZE Celebration Start"):
            fail(f"the {host.name} did not come back to the finished model")
    # The finished model stands in its own surroundings: its ground fading into the backdrop all round it, the same
    # before every visit and after it, and the model drawn whole in the middle; on the run in which the party built it
    # and on the one that continued into it.
    for pictures in ("tablet-built-hub", "phone-built-hub", "tablet-hub", "phone-hub"):
        faults += surroundings_faults([road.folder / f"{pictures}-{visit}.png" for visit in range(len(VISITS) + 1)])
    if faults:
        fail("; ".join(faults))
