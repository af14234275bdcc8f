package android.os;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public class Build {
    public static class VERSION {
        public static final int SDK_INT = Integer.getInteger("android.sdk", 0);  // not a constant, as on a device
    }
}
