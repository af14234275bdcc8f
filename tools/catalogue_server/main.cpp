// Serves a catalogue folder for trying remote banners by hand:
//   catalogue_server [--folder DIR] [--host 127.0.0.1] [--port 8642]
// The folder's 1.json is then at http://127.0.0.1:8642/ad/1.json.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "catalogue_server.h"

namespace {
// Written by the signal handlers and polled by main; this type is one a handler may write.
volatile std::sig_atomic_t stopRequested = 0;
}

int main(int argc, char** argv) {
    std::string folder = EMBERLIFT_PROMO_DIR;
    std::string host = "127.0.0.1";
    int port = 8642;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option counts only when a value follows it, so a trailing "--port" falls through to
        // the usage message and exit code 2.
        if (i + 1 < argc && arg == "--folder") {
            folder = argv[++i];
        } else if (i + 1 < argc && arg == "--host") {
            host = argv[++i];
        } else if (i + 1 < argc && arg == "--port") {
            port = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: catalogue_server [--folder DIR] [--host ADDRESS] [--port N]\n");
            return 2;
        }
    }
    CatalogueServer server;
    if (!server.serveFolder(folder)) {
        std::fprintf(stderr, "catalogue_server: %s is not a folder\n", folder.c_str());
        return 1;
    }
    if (server.start(host, port) < 0) {
        std::fprintf(stderr, "catalogue_server: cannot listen on %s:%d (in use?)\n", host.c_str(), port);
        return 1;
    }
    std::printf("serving %s at %s\n", folder.c_str(), server.url("/ad/1.json").c_str());
    // Output to a pipe is buffered, so without the flush the address could stay unseen while the
    // server runs.
    std::fflush(stdout);
    // The handlers just set a flag. The loop below notices it within about 100 ms, and the server
    // is then stopped on the main thread, outside the handler.
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
