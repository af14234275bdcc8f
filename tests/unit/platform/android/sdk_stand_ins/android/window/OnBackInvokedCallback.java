package android.window;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
