"""Roads of parties whose server hands the devices more sub-builds than any model holds, each device a desktop host in
a window of its own on one X screen, against the sample co-building server and the faults that it is told."""

from harness import expect_built, fail, road
from roads.links import play_two

JUNK = "no-model-holds-"


@road(timeout=1200, cost=150, memory=3.5)
def together_handovers(road):
    """Two devices build the quay to its end through the sample server, which hands each device, with its first step
    that hands it a sub-build, 150 sub-builds that no model holds from the same giver, ahead of the one that the step
    mounts: more than twice as many as the waiting row draws, as a server that has lost track of its model sends them.
    Each device refuses those as junk, and shows and confirms each hand-over of the quay's own, the one that came after
    them too: the server gives it once, and its giver waits for the confirmation. Both finish the quay, and save their
    photo."""
    server = road.serve("900107", options=["--link-fault", "handovers:builder-1:150",
                                           "--link-fault", "handovers:builder-2:150"])
    phone, tablet = play_two(road, pace=1)

    if not server.has("handed junk at buildstep (150 hand-overs of sub-builds that no model holds)"):
        fail("the server handed no device the sub-builds that no model holds")
    padded = 0
    for host in (phone, tablet):
        expect_built(host, "900107")
        received = [entry["SubBuildId"] for step in host.events.heard("buildstep")
                    for entry in (step or {}).get("Receive") or []]
        own = [subBuild for subBuild in received if not subBuild.startswith(JUNK)]
        if len(own) < len(received):
            padded += 1
        confirmed = [data.get("SubBuildId") for data in host.events.said("acknowledgehandover")]
        # Each of the quay's own was shown and confirmed once, the one that came after the junk among them.
        confirmed_own = [subBuild for subBuild in confirmed if not subBuild.startswith(JUNK)]
        if sorted(confirmed_own) != sorted(own):
            fail(f"the {host.name} was handed {own} and confirmed {confirmed_own}")
        if len(confirmed_own) < len(confirmed):
            fail(f"the {host.name} confirmed {len(confirmed) - len(confirmed_own)} sub-builds that no model holds")
        if len(own) < len(received) and not host.events.has("which the model lacks, refused"):
            fail(f"the {host.name} did not tell that it refused the junk")
        # Every hand-over that this device's builder gave was confirmed by its taker.
        if len(host.events.heard("handoversubbuild")) != len(host.events.heard("handoveracknowledged")):
            fail(f"the {host.name} has a hand-over that nobody confirmed")
    if not padded:
        fail("no device heard the sub-builds that no model holds")
