package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public final class RoundedCorner {
    public static final int POSITION_TOP_LEFT = 0;
    public static final int POSITION_TOP_RIGHT = 1;
    public static final int POSITION_BOTTOM_RIGHT = 2;
    public static final int POSITION_BOTTOM_LEFT = 3;
    public int getRadius() { return 0; }
}
