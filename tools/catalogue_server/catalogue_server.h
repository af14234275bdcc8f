#pragma once
// A small HTTP server for banner catalogues and their images, on the loopback interface by default.
// The tool serves a folder with it; tests fill it with documents in memory and count what the game
// asked for.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class CatalogueServer {
public:
    CatalogueServer();
    ~CatalogueServer();

    // Serves the files of `folder` under "/ad/", so the folder's 1.json is "/ad/1.json".
    bool serveFolder(const std::filesystem::path& folder);
    // Serves a fixed body at `path`.
    void put(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    // For tests that need a response of their own making (errors, delays, huge bodies).
    httplib::Server& http() { return server_; }

    // Binds and serves on a background thread; returns the port, or -1 when binding failed.
    // Port 0 picks a free one.
    int start(const std::string& host = "127.0.0.1", int port = 0);
    void stop();

    std::string url(const std::string& path) const;
    int requestCount(const std::string& path) const;
    int totalRequests() const;

private:
    httplib::Server server_;
    std::thread thread_;
    std::string host_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::atomic<int> total_{0};
};
