/*
 * Wraps an HTTP server that answers from a mounted folder or from bodies held in memory, and
 * counts requests by path. Content is set up first; start then binds, listens on a background
 * thread and returns once the server is running. The counts are written on server threads and read
 * by the caller, so the map is guarded by a mutex and the total is atomic.
 */
#include "catalogue_server.h"

#include <chrono>

CatalogueServer::CatalogueServer() {
    // Counted before the answer goes out, so a client that has its answer sees the count.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++counts_[req.path];
        ++total_;
        // Unhandled passes the request on to normal routing; this hook only counts.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

CatalogueServer::~CatalogueServer() {
    stop();
}

bool CatalogueServer::serveFolder(const std::filesystem::path& folder) {
    return server_.set_mount_point("/ad", folder.string());
}

void CatalogueServer::put(const std::string& path, std::string body, std::string contentType) {
    server_.Get(path, [body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                                     httplib::Response& res) {
        res.set_content(body, contentType.c_str());
    });
}

int CatalogueServer::start(const std::string& host, int port) {
    host_ = host;
    if (port == 0) {
        // Binding happens here, before the thread starts, so the chosen port or a failure is known
        // to the caller.
        port_ = server_.bind_to_any_port(host);
    } else {
        port_ = server_.bind_to_port(host, port) ? port : -1;
    }
    if (port_ < 0) return -1;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void CatalogueServer::stop() {
    // Makes a second call, or a call without a successful start, do nothing; the destructor relies
    // on this.
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string CatalogueServer::url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
}

int CatalogueServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int CatalogueServer::totalRequests() const {
    return total_;
}
