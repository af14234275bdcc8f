package android.view;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public abstract class Window {
    public final WindowManager.LayoutParams getAttributes() { return null; }
    public void setAttributes(WindowManager.LayoutParams a) {}
    public abstract View getDecorView();
}
