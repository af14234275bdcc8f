package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public final class WindowInsets {
    public DisplayCutout getDisplayCutout() { return null; }
    public RoundedCorner getRoundedCorner(int position) { return null; }
}
