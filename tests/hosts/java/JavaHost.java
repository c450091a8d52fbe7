import com.tavo.sdk.quda.tools.ui.DisplayUtility;
import com.tavovexelintegration.AndroidBridge;
import com.tavovexelintegration.VexelPlayer;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/** Takes the library from load through start and exit to unload. Arguments: the content origin and a data folder. */
public final class JavaHost {
    private record Event(String name, List<Object> arguments, Thread thread) {}

    private static final List<Event> EVENTS = new ArrayList<>();
    private static final int MOST_FRAMES = 60_000;
    private static final String USER = "Zoë-積み木-🧱";

    public static void main(String[] arguments) throws InterruptedException {
        String origins = Stream.of("probe", "live", "qa", "dev", "miscData", "appProducts")
                .map(name -> "\"" + name + "\":\"" + arguments[0] + "\"")
                .collect(Collectors.joining(",", "{\"origins\":{", "}}"));
        AndroidBridge.listener =
                (event, values) -> EVENTS.add(new Event(event, List.of(values), Thread.currentThread()));
        check(VexelPlayer.load(0, 1260, 588, 1.5f, 230, 60, 6144, arguments[1], origins), "the library loads");
        runUntil("OnVexelLoaded");

        fromAnotherThread(() -> {
            VexelPlayer.setAcceleration(0.1f, -0.98f, 0.05f);
            VexelPlayer.type("Zoë");
            AndroidBridge.commands.OnSetUrlPassed(true);
            AndroidBridge.commands.OnSetModelPreviewerDragValue(7);
            AndroidBridge.commands.OnStartVanillaExperience(
                    "{\"productNumber\":\"900101\",\"locale\":\"de-de\",\"userId\":\"" + USER + "\"}");
        });
        runUntil("OnHideLoadingScreen");
        fromAnotherThread(() -> AndroidBridge.commands.OnRequestExperienceExit());
        runUntil("OnExperienceExitEnd");
        VexelPlayer.unload();

        List<List<Object>> log = argumentsOf("OnVexelLog");
        check(log.stream().noneMatch(line -> line.get(1).equals(3)), "no error is logged: " + log);
        check(log.stream().anyMatch(line -> line.get(0).toString().endsWith("for user: " + USER)), "text survives");
        check(log.contains(List.of("Vexel cleaned up", 1)), "the library cleans up");
        check(argumentsOf("OnSkuLoaded").equals(List.of(List.of("900101"))), "the product loads");
        check(argumentsOf("OnExitQuda").size() == 1, "the exit is reported once");
        check(DisplayUtility.wasAsked, "the safe area is the host's");
        check(EVENTS.stream().allMatch(event -> event.thread() == Thread.currentThread()),
                "events arrive on the main thread");
    }

    private static List<List<Object>> argumentsOf(String name) {
        return EVENTS.stream().filter(event -> event.name().equals(name))
                .map(Event::arguments).toList();
    }

    private static void runUntil(String event) throws InterruptedException {
        for (int frame = 0; argumentsOf(event).isEmpty(); ++frame) {
            if (frame == MOST_FRAMES) throw new AssertionError("No " + event + " after " + EVENTS);
            VexelPlayer.runFrame();
            Thread.sleep(5);
        }
    }

    private static void fromAnotherThread(Runnable work) throws InterruptedException {
        Thread thread = new Thread(work);
        thread.start();
        thread.join();
    }

    private static void check(boolean holds, String claim) {
        if (!holds) throw new AssertionError("It is not so that " + claim);
    }
}
