package com.emberlift;

// Stands in for the game's activity: the class whose static field holds the running activity.
public final class EmberliftActivity {
    public static EmberliftActivity currentActivity = new EmberliftActivity();
}
