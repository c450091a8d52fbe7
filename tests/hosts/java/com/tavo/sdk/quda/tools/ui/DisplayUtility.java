package com.tavo.sdk.quda.tools.ui;

/** The test host's screen. */
public final class DisplayUtility {
    public static boolean wasAsked;

    /** Top, right, bottom and left, in pixels. */
    public static int[] TavoInterfaceToolsGetDisplaySafeAreas() {
        wasAsked = true;
        return new int[] {0, 0, 24, 48};
    }
}
