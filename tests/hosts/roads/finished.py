"""Roads of a finished party's hub: its celebration, the model menu and the menu's film, taken by a child's quick taps
and keys on a phone and on a tablet."""

import shutil

from harness import WHOLE_RUN, Failed, expect_whole_run, fail, road
from roads.party import PHOTO_CARD, finish_together

FILM_CARD = "VideoCard(Clone)"
FILM_PLAY = "VideoCard(Clone)/Play"
FILM_CLOSE = "CloseButton"
MENU_STANDS = [f"await {PHOTO_CARD}", "await-still"]

# Orders of quick taps and keys over the model menu and its film, from the start of the celebration of a builder who
# continues into the finished party: it plays the film, shrinks it into its card on the menu, celebrates, and opens the
# menu. How far each got on a busy machine decides what it leaves open: a film, which plays to its end, and the menu,
# which the back key closes once all stands still.
FILM_ORDERS = {
    "played from its card": MENU_STANDS + [f"tap {FILM_PLAY}", f"await {FILM_CLOSE}", "key Escape"],
    "closed, and its card tapped as it shrinks": [f"await {FILM_CLOSE}", "key Escape", f"tap-moving {FILM_CARD}"],
    "watched, and its card tapped as it shrinks": [f"await {FILM_CLOSE}", f"await-gone {FILM_CLOSE}",
                                                   f"tap-moving {FILM_CARD}"],
    "asked for as the menu comes in": MENU_STANDS + ["key Escape", f"await-gone {PHOTO_CARD}",
                                                     "await-drawn ModelMenuButton", "tap ModelMenuButton",
                                                     f"tap-moving {FILM_PLAY}"],
    "asked for as the menu goes": MENU_STANDS + ["key Escape", f"tap-moving {FILM_CARD}"],
    "asked for twice": MENU_STANDS + [f"tap {FILM_PLAY}", f"tap-moving {FILM_CARD}"],
    "closed as it opens": MENU_STANDS + [f"tap {FILM_PLAY}", f"tap-moving {FILM_CLOSE}"],
    "passed with the Right key": [f"await {FILM_CLOSE}", "key RightArrow", "key Escape", "key RightArrow",
                                  f"tap-moving {FILM_CARD}", "key RightArrow", "key RightArrow"],
}
ENDING = [f"key-while Escape {FILM_CLOSE}", f"key-while Escape {PHOTO_CARD}"]
# What the finished hub offers once the menu is closed, each drawn whole where the child can see it.
HUB_BUTTONS = ("FinishedButton", "ModelMenuButton", "ElementListButton", "TroubleshooterButton")


def order_script(lines, name):
    """Continues into the finished party, plays the order, and waits for the hub's buttons to be drawn, pictured as
    NAME.png; then the menu opens again from its button, its photo card at hand, pictured as NAME-menu.png. The app
    then stays until it is swept away: a party that every builder has left is over."""
    return (["wait-for OnExperienceStart", "tap ContinueCardButton"] + lines + ENDING +
            [f"await-gone {PHOTO_CARD}"] + [f"await-drawn {button}" for button in HUB_BUTTONS] +
            [f"screenshot {name}.png", "tap ModelMenuButton", f"await {PHOTO_CARD}", "await-still",
             f"screenshot {name}-menu.png", "wait 3600"])


@road(timeout=1800, cost=300, memory=3.5)
def together_finished_film(road):
    """A party of two builds the funfair to its end: the tablet hosts, and its app is swept away once its photo is
    saved, which leaves the party on the server; the phone leaves. Then, for each order of taps and keys over the
    model menu and its film, both devices continue into the finished party from where its build left them, each
    celebration playing the assembly film, and play the order: whatever it is, once the film and the menu have closed,
    the finished hub shows its buttons again, and its menu opens from its button."""
    road.serve("900108")
    with road.screen("2600x1400"):
        finish_together(road, ["await-still"], ["await-still"])
        # Each device starts every order from where the party left it.
        for device in ("tablet", "phone"):
            shutil.copytree(road.folder / device, road.folder / f"{device}-built")
        faults = []
        for number, (order, lines) in enumerate(FILM_ORDERS.items()):
            hosts = []
            for device, place in (("tablet", "0"), ("phone", "1300")):
                name = f"{device}-{number}"
                shutil.rmtree(road.folder / device, ignore_errors=True)
                shutil.copytree(road.folder / f"{device}-built", road.folder / device)
                script = road.script(name, order_script(lines, name))
                hosts.append(road.party_host(device, name, "--device", device, "--window-at", place, "0",
                                             "--script", script, tour=False))
            try:
                road.until(lambda: all((road.folder / f"{host.name}-menu.png").exists() for host in hosts), *hosts)
                for host in hosts:
                    expect_whole_run(host.events, WHOLE_RUN[:2])
            except Failed as failure:
                faults.append(f"the film {order}: {failure}")
            for host in hosts:
                host.kill()
    if faults:
        fail("; ".join(faults))
