package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public class View {
    public WindowInsets getRootWindowInsets() { return null; }
}
