"""Roads of parties whose link or server fails them, each device a desktop host in a window of its own on one X
screen, whose clock is the real one, against the sample co-building server and the faults that it is told."""

import re
import subprocess

from harness import expect_no_errors, expect_whole_run, fail, road


def expect_built_on(host, step):
    if not host.line(f"Closed the app at step {step}"):
        fail(f"the {host.name} did not build on: {host.last_lines()}")


def expect_steps_apart(*devices):
    """No step went to two of the devices: each is a list of hosts, a device and the same device started again."""
    seen = {}
    for hosts in devices:
        for step in {step for host in hosts for step in host.events.step_ids()}:
            if step in seen:
                fail(f"the step {step} went to the {seen[step]} and the {hosts[0].name}")
            seen[step] = hosts[0].name


def start_two(road, phone_options=(), tablet_options=(), pace=3):
    """A party of two of the served product on the screen that is open: the phone hosts, the tablet joins with the
    code that the phone prints, beside it; both play by touches alone, each step looked at for `pace` seconds. Gives
    the phone, the tablet and the code."""
    phone = road.party_host("phone", "phone", "--device", "phone", "--party", "2", "--pace", str(pace),
                            *phone_options)
    code = road.party_code(phone)
    tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--join", code, "--pace", str(pace),
                             "--window-at", "1300", "0", *tablet_options)
    return phone, tablet, code


def play_two(road, phone_options=(), tablet_options=(), pace=3):
    """A party of two as `start_two` starts it, on a screen of its own, and the road waits for both to end."""
    with road.screen("2600x1000"):
        phone, tablet, _ = start_two(road, phone_options, tablet_options, pace)
        road.settle(phone, tablet)
    return phone, tablet


def join_script(code, pictures):
    """A friend's script that joins the party of that code four times over, as a child taps it, once the server has
    answered each of the first three in a form that no device can take: each time it prints the words that the popup
    shows, pictures them, and taps its answer. The fourth join brings it in, to the avatar chooser."""
    lines = ["wait-for OnHideLoadingScreen"]
    for attempt in range(1, 5):
        lines += ["tap JoinCardButton"] + [f"tap Key{digit}" for digit in code]
        if attempt == 4:
            break
        lines += ["words UnreadableAnswerPopup", f"screenshot {pictures}/{attempt}-unreadable.png", "tap PrimaryButton",
                  "wait 1"]
    return lines + ["tap AvatarEditorReadyButton", "wait 2", f"screenshot {pictures}/in-the-party.png"]


@road(timeout=900, cost=90, memory=4)
def together_unreadable(road):
    """The phone hosts a party of the quay and waits in its lobby; a tablet joins it with its code, and then another
    phone. The server answers each friend's first three joins in a form that no device can take, in place of its
    answer: with a session of one builder more than a device takes in, with every number out of range, the builders'
    places among them, and with a payload that has none of its members, not even the session. Each friend refuses each
    at once, says that it could not understand its party's server, not that its link was lost, and asks nothing about a
    product that no answer named; its child taps the answer, is back at hosting or joining, and joins again, and the
    fourth join lets it in."""
    harms = ("past-the-ceiling", "out-of-range", "missing-fields")
    faults = [option for builder in ("builder-2", "builder-3") for harm in harms
              for option in ("--link-fault", f"replace:{builder}:sessionjoined:{harm}")]
    server = road.serve("900107", options=faults)
    friends = []
    with road.screen("2600x1000"):
        phone = road.party_host("phone", "phone", "--device", "phone", "--party", "3", "--pace", "3")
        code = road.party_code(phone)
        for name, device in (("tablet", "tablet"), ("friend", "phone")):
            (road.folder / f"{name}-tour").mkdir(exist_ok=True)
            script = road.script(name, join_script(code, f"{name}-tour"))
            friend = road.party_host(name, name, "--device", device, "--script", script, "--window-at", "1300", "0",
                                     tour=False)
            road.settle(friend, also=[phone])
            friends.append(friend)
        phone.kill()

    for harm in ("past the ceiling", "out of range", "missing fields"):
        if server.lines().count(f"is replaced at sessionjoined ({harm})") != 2:
            fail(f"the server did not answer both friends' joins with {harm}")
    for friend in friends:
        # A whole start and exit with no error line: no question about a product that no answer named.
        expect_whole_run(friend.events)
        if friend.events.has("Error getting SKU metadata"):
            fail(f"the {friend.name} asked about a product of no name")
        # What the screen said, as drawn: the server was heard and not understood, three times; the internet is not
        # to blame.
        words = " ".join(friend.lines("The words of UnreadableAnswerPopup: "))
        if words.count("We could not understand your party's server") != 3:
            fail(f"the {friend.name} did not say three times that it could not understand its party's server: "
                 f"{words or 'no words'}")
        if "internet" in words:
            fail(f"the {friend.name} blamed the internet: {words}")
        for picture in ("1-unreadable", "2-unreadable", "3-unreadable", "in-the-party"):
            file = friend.tour / f"{picture}.png"
            if not file.exists() or not file.stat().st_size:
                fail(f"the {friend.name} took no picture of {picture}")
        if not friend.events.heard("sessionjoined"):
            fail(f"the {friend.name} did not join at last")


@road(timeout=900, cost=120, memory=2.5)
def together_junk(road):
    """Two devices build the quay through the sample server, which turns the tablet's link to junk as the tablet
    reports its first step: from then on the link relays nothing either way and brings only frames that no handler
    reads as a message, 2,000 a second and of every shape (no JSON object, an object of no type, of a type that nothing
    reads, of a known type without its payload, or packed with nothing). The tablet says that its link is lost, its
    child taps to join again, and it is back in its party and builds on. Each device closes its app as its sixth step
    comes."""
    server = road.serve("900107", options=["--link-fault", "junk:builder-2:completestep:2000"])
    phone, tablet = play_two(road, ["--close-at-step", "6"], ["--close-at-step", "6"])

    if not server.has("is junked at completestep"):
        fail("the server did not turn the tablet's link to junk")
    for host in (phone, tablet):
        expect_built_on(host, 6)
        expect_no_errors(host)
    junk = set(subprocess.run([road.bin("quda-samples"), "junk"], capture_output=True, text=True,
                              check=True).stdout.splitlines())
    if not any('"Compression":"Brotli"' in frame for frame in junk):
        fail("the junk holds no packed frame")
    # Within the monitor's own time, on the library's clock, which its waits count: its wait twice, and three probes
    # that find the server there, each with the wait after it, 40 s in all. The junk neither answered what the tablet
    # asked nor put the wait off, not even the packed ones.
    told = tablet.line("Told that the link is lost")
    seconds = re.search(r"lost ([0-9.]+) s", told)
    if not seconds or float(seconds[1]) > 40:
        fail(f"the tablet did not say that its link is lost within the monitor's time: {told or 'never'}")
    tablet.expect_pictures("popup")
    if len(tablet.events.heard("sessionjoined")) < 2:
        fail("the tablet did not join its party again")
    # The junk was one kind of warning, which the log held back like any flood, and no frame of it was echoed.
    if not tablet.events.has("that is no message: .*more like it"):
        fail("the junk was not held back as one kind of line")
    echoed = [text for text in tablet.events.texts() if text in junk]
    if echoed:
        fail(f"the tablet echoed the junk: {echoed[:3]}")
    expect_steps_apart([phone], [tablet])


def hosting_script(pictures):
    """A script that hosts a party of the quay three times over, as a child taps it: the server refuses the first
    hosting and answers the second cut off halfway; each time it prints the words that the popup shows, pictures them,
    and taps its answer. The third hosting brings it in, to the pre-lobby."""
    lines = ["wait-for OnHideLoadingScreen"]
    for attempt, popup in enumerate(("RefusedPartyPopup", "UnreadableAnswerPopup"), 1):
        lines += ["tap HostCardButton", f"words {popup}", f"screenshot {pictures}/{attempt}-{popup}.png",
                  "tap PrimaryButton", "wait 1"]
    return lines + ["tap HostCardButton", "tap ReadyButton", "wait 2", f"screenshot {pictures}/in-the-party.png"]


@road(timeout=900, cost=60, memory=3)
def together_hosting_refused(road):
    """A tablet hosts a party of the quay. The server refuses its first hosting with a 404, as one that builds no such
    product together does, and answers its second with the session cut off halfway, so that it is no JSON but says its
    type. The tablet says at once, in the words drawn on its screen, that its party's server said no, and then that it
    could not understand it, never that its link was lost; its child taps each answer, is back at hosting or joining,
    and hosts again, and the third hosting lets it in."""
    server = road.serve("900107", options=["--link-fault", "refuse:anyone:hostsession:404",
                                           "--link-fault", "replace:builder-1:sessionjoined:truncated"])
    with road.screen("1300x1000"):
        (road.folder / "tablet-tour").mkdir(exist_ok=True)
        tablet = road.party_host("tablet", "tablet", "--device", "tablet",
                                 "--script", road.script("tablet", hosting_script("tablet-tour")), tour=False)
        road.settle(tablet)

    if not server.has("is refused at hostsession (status 404)"):
        fail("the server did not refuse the hosting")
    if not server.has("is replaced at sessionjoined (truncated)"):
        fail("the server did not cut its answer to the hosting short")
    expect_whole_run(tablet.events)
    refused = " ".join(tablet.lines("The words of RefusedPartyPopup: "))
    if "Your party's server said no" not in refused:
        fail(f"the tablet did not say that its party's server said no: {refused or 'no words'}")
    unreadable = " ".join(tablet.lines("The words of UnreadableAnswerPopup: "))
    if "We could not understand your party's server" not in unreadable:
        fail(f"the tablet did not say that it could not understand its party's server: {unreadable or 'no words'}")
    if "internet" in refused + unreadable or tablet.lines("The words of ConnectionErrorPopup"):
        fail(f"the tablet blamed its link: {tablet.lines('The words')}")
    for picture in ("1-RefusedPartyPopup", "2-UnreadableAnswerPopup", "in-the-party"):
        file = tablet.tour / f"{picture}.png"
        if not file.exists() or not file.stat().st_size:
            fail(f"the tablet took no picture of {picture}")
    if not tablet.events.heard("sessionjoined"):
        fail("the tablet did not host at last")


def refused_start_script(code, pictures):
    """A friend's script that joins the party of that code and waits in its lobby until the host starts the build; then
    it prints the words of the popup that the start ends in and pictures it, taps its answer and pictures the home
    screen."""
    return (["wait-for OnHideLoadingScreen", "tap JoinCardButton"] + [f"tap Key{digit}" for digit in code] +
            ["tap AvatarEditorReadyButton", "words UnreadableAnswerPopup", f"screenshot {pictures}/1-unreadable.png",
             "tap PrimaryButton", "wait 2", f"screenshot {pictures}/2-home.png"])


@road(timeout=900, cost=90, memory=3)
def together_history_refused(road):
    """A phone hosts a party of the quay and a tablet joins it with its code; the phone starts the build once the
    tablet is in, and the server answers the tablet's question for its step history with a history of a million
    entries, far more values than a device takes in. The tablet refuses it at once and says, in the words drawn on its
    screen, that it could not understand its party's server, not after the question's time-out that the server did not
    answer; its child's answer takes it home. The phone builds on, and closes its app as its second step comes."""
    server = road.serve("900107", options=["--link-fault", "replace:builder-2:stephistory:huge-history"])
    with road.screen("2600x1000"):
        (road.folder / "tablet-tour").mkdir(exist_ok=True)
        phone = road.party_host("phone", "phone", "--device", "phone", "--party", "2", "--pace", "3",
                                "--close-at-step", "2")
        code = road.party_code(phone)
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--window-at", "1300", "0",
                                 "--script", road.script("tablet", refused_start_script(code, "tablet-tour")),
                                 tour=False)
        road.settle(phone, tablet)

    if not server.has("is replaced at stephistory (huge history)"):
        fail("the server did not answer the tablet's question for its history with a million entries")
    # The refused history is the one error line, as of every frame that a device cannot take.
    expect_whole_run(tablet.events, unless=r"more than .* a device takes in")
    words = " ".join(tablet.lines("The words of UnreadableAnswerPopup: "))
    if "We could not understand your party's server" not in words:
        fail(f"the tablet did not say that it could not understand its party's server: {words or 'no words'}")
    if tablet.events.has("The step history did not come: timeout"):
        fail("the tablet waited out the history's time-out")
    if not tablet.events.has("The step history did not come: unreadable answer"):
        fail("the tablet's start did not fail on the refused history")
    for picture in ("1-unreadable", "2-home"):
        file = tablet.tour / f"{picture}.png"
        if not file.exists() or not file.stat().st_size:
            fail(f"the tablet took no picture of {picture}")
    expect_built_on(phone, 2)
