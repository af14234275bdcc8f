#pragma once
// Another process that holds an exclusive lock on an SQLite file for a while, as a backup tool or a
// second program would.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

struct LockHolder {
    pid_t pid = -1;
    LockHolder(const std::string& file, int holdMs) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid = fork();
        if (pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            char one = 1;
            (void)!write(ready[1], &one, 1);
            usleep(holdMs * 1000);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        char one = 0;
        (void)!read(ready[0], &one, 1);
        close(ready[0]);
        close(ready[1]);
    }
    // Still holding the lock.
    bool holding() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
    ~LockHolder() {
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
};
