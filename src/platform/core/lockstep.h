#pragma once
// Lockstep: a run that advances only with game time (the headless runner). Work that would otherwise
// finish whenever another thread or a server gets to it is finished before the next frame looks at it,
// so the same script meets the same thing on the same frame on a quiet or on a loaded machine.
namespace engine {

inline bool& lockstepFlag() {
    static bool on = false;
    return on;
}
inline bool lockstep() {
    return lockstepFlag();
}
inline void setLockstep(bool on) {
    lockstepFlag() = on;
}

}  // namespace engine
