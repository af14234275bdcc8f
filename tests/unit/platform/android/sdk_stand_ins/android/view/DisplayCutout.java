package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public final class DisplayCutout {
    public int getSafeInsetLeft() { return 0; }
    public int getSafeInsetTop() { return 0; }
    public int getSafeInsetRight() { return 0; }
    public int getSafeInsetBottom() { return 0; }
}
