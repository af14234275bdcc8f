package android.content.pm;

import java.util.List;

// A stand-in with the signatures of the Android class the game's Java uses, so that it compiles here.
public abstract class PackageManager {
    public abstract List<PackageInfo> getInstalledPackages(int flags);
}
