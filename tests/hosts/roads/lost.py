"""Roads of parties whose server goes away, for good or to come back having forgotten them, or turns devices away or
floods them; each device is a desktop host in a window of its own on one X screen, whose clock is the real one."""

import json
import re
import time

from harness import expect_built, expect_no_errors, expect_whole_run, fail, road
from roads.links import expect_built_on, expect_steps_apart, play_two, start_two


# On a shared machine five to six minutes; five at once took thirteen to nineteen.
@road(timeout=1500, cost=330, memory=3.5)
def together_faults(road):
    """Two devices build the quay together while the network misbehaves: 20 s into its build the phone's link is cut
    in the middle of a step, and the server turns the phone away for 15 s, so that its own retry fails, the reconnect
    popup stays and the child taps its button until it is back; 45 s into its build the tablet's link stalls for 40 s,
    longer than any time limit of the library, so that a request of the tablet's goes unanswered until it says that
    its link is lost. Once the tablet has been given its fifth step and has pictured its stall, its app is killed and
    started again to go on. Each device answers what it shows as a child would, and pictures what the network does as
    it sees it."""
    server = road.serve("900107", options=["--link-fault", "cut:builder-1:+20:15", "--link-fault",
                                           "stall:builder-2:+45:40"])
    with road.screen("2600x1000"):
        phone = road.party_host("phone", "phone", "--device", "phone", "--party", "2", "--pace", "3")
        code = road.party_code(phone)
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--join", code, "--pace", "2",
                                 "--window-at", "1300", "0")
        # The tablet is killed only once its stall has been pictured: a kill soon after the stall struck left nothing
        # to picture.
        road.until(lambda: len(tablet.events.steps()) >= 5 and tablet.pictures("silence"), phone, tablet, every=0.2)
        tablet.kill()
        again = road.party_host("tablet", "tablet-again", "--device", "tablet", "--continue", "--pace", "2",
                                "--window-at", "1300", "0")
        road.settle(phone, again)

    for fault in ("cut at 20 s", "stalled at 45 s"):
        if not server.has(f"is {fault}"):
            fail(f"the server's fault did not strike: {fault}")
    for host in (phone, again):
        expect_built(host, "900107")
    expect_no_errors(tablet, " before it was killed")
    # The phone's own retry failed: it showed the popup, which stayed while it was turned away, and it joined its
    # party again once it was let in, by the popup's button or by a retry of its own after a failed one.
    phone.expect_pictures("link-lost", "popup")
    if len(phone.events.heard("sessionjoined")) < 2:
        fail("the phone did not join its party again")
    # The tablet saw the phone go and come back, and heard nothing while its own link stalled.
    tablet.expect_pictures("builder-away", "builder-back", "silence")
    # The killed app went on with the step that it had, unless it had reported that one already.
    had = tablet.events.step_ids()[-1]
    reported = any(data.get("StepId") == had for data in tablet.events.said("completestep"))
    back_with = next(iter(again.events.step_ids()), None)
    if not reported and back_with != had:
        fail(f"the tablet came back with {back_with}, not its step {had}")
    expect_steps_apart([phone], [tablet, again])


@road(timeout=900, cost=150, memory=4.5)
def together_lost(road):
    """Three devices build the quay through the sample server, and the server goes: a phone hosts, a tablet joins,
    and a second phone joins late, once the others have built a few steps; the server is killed once the late one has
    come in. Each device then says that the link to the party is lost, says after a try that fails that the party
    cannot be reached, offers to leave, and after a few tries over half a minute offers nothing else: each child taps
    what is offered first, and leaves."""
    server = road.serve("900107")
    with road.screen("2600x1400"):
        phone, tablet, code = start_two(road)
        road.until(lambda: len(phone.events.steps()) >= 2, phone, tablet, every=0.2)
        late = road.party_host("late", "late", "--device", "phone", "--join", code, "--pace", "3",
                               "--window-at", "700", "0")
        # The late one is in once its first screen has been pictured, the hub or a step, and its hub has asked what
        # the party has finished: a hub that never asks fails the road as the devices end the model.
        road.until(lambda: late.pictures("hub") or late.pictures("step"), phone, tablet, late, every=0.2)
        road.until(lambda: late.events.said("requestcompletedsubbuilds"), phone, tablet, late, every=0.2)
        server.kill()
        road.settle(phone, tablet, late)

    # Within a bounded number of tries every device let its child go, as its screen showed: after a try that failed,
    # that the party cannot be reached, with the offer to try again or leave; and only leaving once three tries to get
    # back had failed, however long a busy machine took over them. The tour gives up on a party that offers to try
    # again for ever.
    for host in (phone, tablet, late):
        told = " ".join(host.lines("Told that the party cannot be reached") + host.lines("Offered only to leave"))
        tries = re.match(r"Told that the party cannot be reached after ([0-9]+) tries.*Offered only to leave the party "
                         r"after ([0-9]+) tries", told)
        if not tries or int(tries[1]) < 1 or int(tries[2]) < 3:
            fail(f"the {host.name} was not told that the party cannot be reached after a try, and then offered only "
                 f"to leave after three: {told or 'nothing'}")
        # Leaving, the app asks the server for the party's progress, which a server that is gone cannot give: the
        # child meant to leave, and nothing failed, so that is no error.
        expect_whole_run(host.events)
        if not host.line("Left the party of product 900107"):
            fail(f"the {host.name} did not leave: {host.last_lines()}")
        if not host.events.heard("buildstep") and not host.events.heard("nostepsavailable"):
            fail(f"the {host.name} heard of no step")
        # That the party cannot be reached, with the offer to leave, until only leaving is left.
        host.expect_pictures("unreachable", "party-lost")
    # The late one joined a party under way, and its hub asked what the party had finished.
    if not late.events.heard("sessionjoined"):
        fail("the late one did not join")
    if not late.events.said("requestcompletedsubbuilds"):
        fail("the late one's hub did not ask what was built")


def rejoins_to_the_refusal(events, join_seconds):
    """What the device did with each link that it opened from its first lost link to the server's first refusal, and
    after it: "refused after N links" when each of those links carried a rejoin, every one but the last went
    unanswered and ended no sooner than the device's own wait for an answer to its join (join_seconds of the
    library's clock) had run out, the last was refused, and no connect was tried after the refusal; otherwise what
    went otherwise. A link ends as its close is told, or as the next connect takes its socket: a server slow to answer
    the rejoin is as slow to answer the close, and the end of the link that the device let go is then never told."""
    # The events of a frame come stamped with the library's time at the end of the frame before, and a frame counts
    # at most a third of a second.
    slack = 1.0
    links, faults, tried, state = [], [], 0, "building"
    for text, now, _ in events.logs():
        link = links[-1] if links and "closed" not in links[-1] else None
        if state == "building" and text.startswith("Error! "):
            state = "lost"
        elif state == "lost" and text.startswith("Connecting to "):
            if link:
                link["closed"] = ("as the next connect took its socket", now)
        elif state == "lost" and text.startswith("Connection open!"):
            if link:
                faults.append(f"link {len(links) + 1} opened while link {len(links)} was open")
            links.append({"opened": now})
        elif state == "lost" and link and text.startswith("SendWebSocketMessage ") and "asked" not in link:
            action = json.loads(text.removeprefix("SendWebSocketMessage "))
            link["asked"] = (action.get("Action") or action.get("action"), now)
        elif state == "lost" and link and text.startswith("{"):
            if '"MessageType":"responsemessage"' in text and '"IsSuccess":false' in text:
                link["refused"] = True
                state = "refused"
            else:
                link.setdefault("heard", text[:120])
        elif state == "lost" and link and text.startswith("Connection closed! "):
            link["closed"] = (text.removeprefix("Connection closed! "), now)
        elif state == "refused" and text.startswith("Connecting to "):
            tried += 1
    if state != "refused":
        faults.append("no refusal came")
    for number, link in enumerate(links, 1):
        asked = link.get("asked")
        if not asked or asked[0] != "joinsession":
            faults.append(f"link {number} asked {asked[0] if asked else 'nothing'}, not to rejoin")
        elif link.get("refused"):
            if number != len(links):
                faults.append(f"link {number} was refused, and link {len(links)} came after it")
        elif "heard" in link:
            faults.append(f"link {number} heard {link['heard']}")
        elif "closed" in link and link["closed"][1] - asked[1] < join_seconds - slack:
            faults.append(f"link {number} ended ({link['closed'][0]}) {link['closed'][1] - asked[1]:.1f} s after its"
                          f" rejoin, before the rejoin's time-out")
    if tried:
        faults.append(f"{tried} connects were tried after the refusal")
    return "; ".join(faults) if faults else f"refused after {len(links)} links"


@road(timeout=900, cost=120, memory=3)
def together_restart(road):
    """Two devices build the quay through the sample server, and the server is stopped a few steps in and started
    again on its port at once. It keeps its parties in memory, so the party is gone: the server opens the link again
    and answers the rejoin that the session does not exist. Each device then says that the party is over, with one way
    home, after a try or two to get back; a try that the server let onto the link but not into the party had the
    device offer to try again for as long as the child tapped it."""
    server = road.serve("900107")
    with road.screen("2600x1000"):
        phone, tablet, _ = start_two(road)
        road.until(lambda: len(phone.events.steps()) >= 2 and len(tablet.events.steps()) >= 2, phone, tablet,
                   every=0.2)
        server.kill()
        server.start_again()
        road.settle(phone, tablet)

    # The words that the party is over come some seconds of the tour's looks at the popup after the server refused the
    # rejoin, and the host app's screen soon after them: at a window's 60 frames a second, at most some hundreds.
    most_frames = 1200
    # How long the device waits for the answer to a join before it lets the link go, on its own clock.
    join_seconds = road.limits()["coBuildingJoinTimeoutSeconds"]
    for host in (phone, tablet):
        # The library asks the server for the party's progress once a minute. Asked after the server was started
        # again and before the device was refused its party, the server answers that it holds no such session, which
        # the library logs as an error, as it does every failed answer: when that falls is the machine's timing.
        expect_whole_run(host.events, unless=r"Error getting Progress for session [^ ]*: HTTP/1.1 404 Not Found")
        if not host.line("Left the party of product 900107"):
            fail(f"the {host.name} did not leave: {host.last_lines()}")
        if not host.events.heard("buildstep"):
            fail(f"the {host.name} was given no step")
        # The screen said that the party is over, and said nothing of a party that could not be reached. While the
        # server was away, for as long as a busy machine took to start it again, the child tapped to try again as
        # often as the popups offered; what is judged is what the device did with each link that it opened instead:
        # each carried the rejoin; one that the server that came back left unanswered, as a busy machine has it answer
        # later than the join's time-out, the device let go once that time-out had run on its own clock, and not
        # before; the server refused the last, and the device tried no more after that.
        host.expect_pictures("party-over")
        told = host.line("Told that the party is over")
        frames = re.search(r" ([0-9]+) frames after the refusal", told)
        if not frames:
            fail(f"the {host.name} was told that the party is over without a refusal: {told}")
        rejoins = rejoins_to_the_refusal(host.events, join_seconds)
        if not rejoins.startswith("refused after "):
            fail(f"the {host.name}'s rejoins: {rejoins}")
        # Within so many of the device's own frames of the refusal: a window draws at most 60 a second, and a busy
        # machine draws fewer, so that only a device that let frames go by without telling its child fails here.
        if int(frames[1]) > most_frames:
            fail(f"the {host.name} was told that the party is over only late: {told}")
        if host.pictures("party-lost"):
            fail(f"the {host.name} said that the party cannot be reached")
        # In words that are true of a party that the server has forgotten while its builders sit side by side: it has
        # ended for everyone, not that everyone has left it.
        words = host.line("The words that the party is over: ")
        if not re.search(r"This party is over.*It has ended for everyone in it\.", words) or "has left" in words:
            fail(f"the {host.name} did not say that the party has ended for everyone in it: {words or 'no words'}")
        # And then home: the experience ended, and nothing of the party was left on the host app's screen.
        home = host.line("Home ")
        at = re.match(r"Home .* ([0-9]+) frames after the refusal, with nothing on", home)
        if not at or int(at[1]) > most_frames:
            fail(f"the {host.name} did not come home, with nothing of the party left, within {most_frames} frames of "
                 f"the refusal: {home or 'never'}")
        last = [picture.name.split("-", 1)[1] for picture in sorted(host.tour.glob("*.png"))
                if picture.name.endswith(("-party-over.png", "-home.png"))]
        if last != ["party-over.png", "home.png"]:
            fail(f"the {host.name} did not come home after the words that the party is over: {last}")


@road(timeout=900, cost=120, memory=3)
def together_refused(road):
    """Two devices build the quay through the sample server, which cuts the tablet's link a few seconds after its
    first step was dealt and answers the rejoin that follows with a 503, as a server does that is starting again, and
    then lets the tablet in. The refusal says nothing of the party: the tablet says that its party's server is busy
    and offers to try again, its child taps that, and it is back in its party and builds on. Each device closes its app
    as its sixth step comes."""
    server = road.serve("900107", options=["--link-fault", "cut:builder-2:+3", "--link-fault",
                                           "refuse:builder-2:joinsession:503"])
    phone, tablet = play_two(road, ["--close-at-step", "6"], ["--close-at-step", "6"])

    if not server.has("is cut at 3 s into its build"):
        fail("the server did not cut the tablet's link")
    if not server.has("is refused at joinsession (status 503)"):
        fail("the server did not refuse the rejoin")
    for host in (phone, tablet):
        expect_built_on(host, 6)
        expect_no_errors(host)
        if host.pictures("party-over"):
            fail(f"the {host.name} said that the party is over")
    tablet.expect_pictures("link-lost")
    # The refused link was never let in, and closed without a leave, which a server could read as the builder leaving
    # the party for good: the server heard the tablet leave at most once after the refusal, from its party, as its app
    # closed.
    lines = server.lines()
    refused = re.search(r"The link of ([^ ]+) is refused at joinsession", lines)
    leaves = [line for line in lines[refused.start():].splitlines() if f"The link of {refused[1]} leaves" in line]
    if any("in no session" in line for line in leaves) or len(leaves) > 1:
        fail(f"the tablet left after its refusal: {leaves}")
    # The words after the refusal are true: the tablet reached the server, which is busy; the internet is not to blame.
    words = " ".join(tablet.lines("The words of "))
    if "PartyServerBusyPopup: Your party's server is busy" not in words or "internet" in words:
        fail(f"the tablet did not say that its party's server is busy: {words or 'no words'}")
    tablet.expect_pictures("server-busy")
    # Back in its party, whose steps go on where they were.
    if len(tablet.events.heard("sessionjoined")) < 2:
        fail("the tablet did not join its party again")
    expect_steps_apart([phone], [tablet])


@road(timeout=900, cost=90, memory=3)
def together_flood(road):
    """Two devices build the quay through the sample server, which floods the tablet while it loads the session and
    holds back what it is told meanwhile: the load ends once the tablet has the step that it asks for last, and the
    server sends 20,000 copies of "buildstarted" just ahead of that step, as a server caught in a loop does. A frame
    reads at most 100 messages, so the copies fill a couple of hundred frames of the load. Each device closes its app
    as its fourth step comes."""
    server = road.serve("900107", options=["--link-fault", "flood:builder-2:buildstarted@buildstep:20000"])
    phone, tablet = play_two(road, ["--close-at-step", "4"], ["--close-at-step", "4"])

    if not server.has("is flooded at buildstep (20000 copies of buildstarted)"):
        fail("the server did not flood the tablet")
    # In the frames of either device's start, its longest took half a second of processor time under the sanitizers.
    most = 2
    for host in (phone, tablet):
        expect_built_on(host, 4)
        expect_no_errors(host)
        # The main thread's processor time, not the clock's: a frame that the library holds with its own work, which
        # a busy machine does not lengthen. The tablet's hand-out of what it held while it loaded took 21.6 s of it.
        longest = re.search(r"[0-9]+\.[0-9]+", host.line("Longest frame: "))
        if not longest or float(longest[0]) > most:
            fail(f"the {host.name} held one frame for {longest[0] if longest else 'an unknown time'} s of processor "
                 f"time")
    # The tablet heard the flood, whose first copies its log writes each in a line of their own: a build starts with
    # one.
    if len(tablet.events.heard("buildstarted")) <= 1:
        fail("the tablet heard no flood")


@road(timeout=900, cost=90, memory=3)
def together_flood_steady(road):
    """The tablet's party is flooded as before, but steadily: from the build's start on, the server sends the tablet
    5,000 copies of "buildstarted" a second beside its own messages, for longer than the tablet takes to load, so the
    answer to the start's question for the step history comes behind the copies that came before it. A tablet that
    reads them as fast as they come builds on; one that cannot, as under the sanitizers, where a frame reads 100 at a
    third of a millisecond each, is not answered in time, and its start fails. It then says what happened: the
    instructions had loaded, and the party's server did not answer; and the home screen that it goes back to offers no
    way back into the party that it left on the way. The phone builds on either way."""
    server = road.serve("900107", options=["--link-fault", "flood:builder-2:buildstarted:150000:5000"])
    phone, tablet = play_two(road, ["--close-at-step", "4"], ["--close-at-step", "4"])

    if not server.has("is flooded at buildstarted (150000 copies, 5000 a second)"):
        fail("the server did not flood the tablet")
    expect_built_on(phone, 4)
    for host in (phone, tablet):
        expect_no_errors(host)
    if len(tablet.events.heard("buildstarted")) <= 1:
        fail("the tablet heard no flood")
    if tablet.line("Closed the app at step 4"):
        if tablet.pictures("popup"):
            fail("the tablet built on after a popup")
        return
    words = " ".join(tablet.lines("The words of SkuFailedPopup: "))
    if not words:
        fail(f"the tablet neither built on nor said that its start failed: {tablet.last_lines()}")
    if "did not answer in time" not in words or "could not be loaded" in words:
        fail(f"the tablet's failed start was told untrue: {words}")
    if not tablet.line("Home after a failed start, not offered to continue the party"):
        fail(f"the tablet did not go home, or was offered the party that it had left: {tablet.last_lines()}")


def lobby_script(way, pictures):
    """A script that comes into the lobby of a party of the quay, by hosting it or with the party code WAY, and then
    waits there as a child who has gone away: it prints the words that the link was lost and pictures them, and then
    the words that the party is over, which must come before the child is back, and pictures them; only then does the
    child answer, and the device goes home. A device that leaves its word to stand until the child answers leaves the
    script waiting for the party's end until the host gives up on it."""
    lines = ["wait-for OnHideLoadingScreen"]
    if way == "host":
        lines += ["tap HostCardButton", "tap ReadyButton", "tap ConfirmButton"]
    else:
        lines += ["tap JoinCardButton"] + [f"tap Key{digit}" for digit in way]
    lines += ["tap AvatarEditorReadyButton", "wait 2", f"screenshot {pictures}/0-lobby.png"]
    lines += ["words ConnectionErrorPopup", f"screenshot {pictures}/1-link-lost.png"]
    lines += ["words PartyEndedPopup", f"screenshot {pictures}/2-party-over.png", "tap PrimaryButton"]
    return lines + ["wait 2", f"screenshot {pictures}/3-home.png"]


def lobby_restart(road, away_seconds):
    """A phone hosts a party of the quay and a tablet joins it with its code, each with a lobby script; once both have
    pictured the lobby the server is stopped, and started again on its port AWAY_SECONDS later, having forgotten the
    party, once each has said that its link was lost. Judges what each device then did while its child was away: it
    came through a whole start and exit with no error line but the 404 of the party that the server no longer holds,
    which the library logs as it does every failed answer; it tried of its own to get back into its party once the
    server was back, and said, in the words drawn on its screen, that the party is over, in place of the word that
    the link was lost, whose answer it did not wait for; and it pictured the lobby, each word and the home screen."""
    server = road.serve("900107")
    with road.screen("2600x1000"):
        for name in ("phone", "tablet"):
            (road.folder / f"{name}-tour").mkdir(exist_ok=True)
        phone = road.party_host("phone", "phone", "--device", "phone",
                                "--script", road.script("phone", lobby_script("host", "phone-tour")), tour=False)
        code = road.party_code(phone)
        tablet = road.party_host("tablet", "tablet", "--device", "tablet", "--window-at", "1300", "0",
                                 "--script", road.script("tablet", lobby_script(code, "tablet-tour")), tour=False)
        road.until(lambda: all((host.tour / "0-lobby.png").exists() for host in (phone, tablet)), phone, tablet)
        stopped = time.monotonic()
        server.kill()
        road.until(lambda: all((host.tour / "1-link-lost.png").exists() for host in (phone, tablet)), phone, tablet)
        time.sleep(max(0.0, away_seconds - (time.monotonic() - stopped)))
        server.start_again()
        road.settle(phone, tablet)

    for host in (phone, tablet):
        expect_whole_run(host.events,
                         unless=r"Error getting (Progress for session|session data).*: HTTP/1.1 404 Not Found")
        words = " ".join(host.lines("The words of PartyEndedPopup: "))
        if not re.search(r"This party is over.*It has ended for everyone in it\.", words):
            fail(f"the {host.name} did not say that the party is over: {words or 'no words'}")
        # Its own try reached the server that had come back, and asked it to let the device back into its party: the
        # link's quiet retry, a second after the cut, had found nobody.
        asked = [seconds for text, seconds, _ in host.events.logs()
                 if text.startswith('SendWebSocketMessage {"action":"joinsession"')]
        if not asked:
            fail(f"the {host.name} did not try to get back into its party")
        for picture in ("0-lobby", "1-link-lost", "2-party-over", "3-home"):
            file = host.tour / f"{picture}.png"
            if not file.exists() or not file.stat().st_size:
                fail(f"the {host.name} took no picture of {picture}")


@road(timeout=900, cost=90, memory=4)
def together_lobby_restart(road):
    """A phone hosts a party of the quay and a tablet joins it; both wait in its lobby, and the server is stopped and
    started again 3 s later, having forgotten the party. Each device says that its link was lost, its child is away,
    and it tries again of its own while the word stands: the server, back, refuses the rejoin, and each device says
    that the party is over before its child is back, never that the party cannot be reached."""
    lobby_restart(road, 3)


@road(timeout=900, cost=90, memory=3.5)
def together_lobby_away(road):
    """As the lobby restart, with a server that stays away for 27 s: the tries of each device find nobody for most of
    half a minute, and then the server that has come back, which says that the party is over."""
    lobby_restart(road, 27)
