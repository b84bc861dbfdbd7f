#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a free port, serving on its own threads
// between start() and stop(). Tests give it routes (method + path pattern -> handler that
// fills a Reply) and read back every request it received. A reply can carry any status,
// header fields and body, come late or never, or break off after its header; that is what
// the scripted game server builds on.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Header fields in the order given; names compare without regard to case. Kept apart from
// the platform's own header type so that the server checks the client independently.
struct HeaderList {
    std::vector<std::pair<std::string, std::string>> fields;

    void add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
    bool has(std::string_view name) const { return get(name).has_value(); }
    std::optional<std::string> get(std::string_view name) const;
    std::vector<std::string> getAll(std::string_view name) const;
};

struct ReceivedPart {
    std::string name;         // from Content-Disposition
    std::string fileName;     // "" for a plain field
    std::string contentType;  // "" when the part has none
    HeaderList headers;       // every header field of the part
    std::string data;
};

struct ReceivedRequest {
    std::string method;  // "GET", "HEAD", "POST", ...
    std::string path;    // decoded, without the query
    std::string query;   // raw text after '?', "" when none
    std::vector<std::pair<std::string, std::string>> queryParams;  // decoded
    HeaderList headers;  // cpp-httplib drops fields with an empty value; they do not show here
    std::string body;                  // as received, also for multipart bodies
    std::vector<std::pair<std::string, std::string>> formFields;  // of a url-encoded body, decoded
    std::vector<ReceivedPart> parts;   // of a multipart/form-data body

    std::optional<std::string> queryParam(std::string_view name) const;
    std::optional<std::string> formField(std::string_view name) const;
    const ReceivedPart* part(std::string_view name) const;  // nullptr when absent
};

struct Reply {
    int status = 200;
    HeaderList headers;               // a Content-Type here replaces contentType
    std::string body;
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0};  // wait before answering; LoopbackServer::forever: until stop()
    bool dropConnection = false;      // send status and header fields, then close before the body
};

class LoopbackServer {
public:
    using Handler = std::function<void(const ReceivedRequest&, Reply&)>;
    enum class Scheme { Http, Https };
    static constexpr std::chrono::milliseconds forever = std::chrono::milliseconds::max();

    LoopbackServer();
    ~LoopbackServer();  // stops
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds 127.0.0.1 on a free port and serves until stop(); throws std::runtime_error when it
    // cannot. Https serves with a fresh self-signed certificate that no verifying client trusts.
    void start(Scheme scheme = Scheme::Http);
    // Wakes delayed replies and waits for the server's threads. Routes and log survive.
    void stop();
    bool running() const;
    int port() const;
    std::string url(std::string_view pathAndQuery = "/") const;  // e.g. "http://127.0.0.1:40123/x"

    // Handlers run on the server's threads. The pattern is a regular expression matched
    // against the whole path; the route added last wins; a HEAD request falls back to a GET
    // route. A request that matches no route gets 404.
    void on(std::string method, std::string pathPattern, Handler handler);
    void clearRoutes();
    static Handler respond(int status, std::string body = "", std::string contentType = "text/plain");

    std::vector<ReceivedRequest> requests() const;  // in the order received
    std::size_t requestCount() const;
    void clearLog();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
