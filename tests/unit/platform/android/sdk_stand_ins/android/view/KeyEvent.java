package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
}
