/*
 * Runs a real HTTP or HTTPS server on a loopback port, records what clients send and answers from
 * routes that a test registers. Each request passes a hook that hides a multipart type from
 * cpp-httplib, is turned into a ReceivedRequest, logged, matched against the routes and answered
 * by the chosen handler. The server's threads and the test's thread share routes, log and stop
 * flag under one mutex, which is not held while a handler runs. start() returns once the server is
 * listening, and stop() wakes delayed replies before it joins the thread.
 */
#include "support/LoopbackServer.h"

// The packaged cpp-httplib is a compiled library built with these options; the header must
// see the same ones, or its types would not match the library's.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

// Carries the original multipart type from the pre-routing hook to toReceived(), which puts it
// back and leaves this field out of the recorded headers.
constexpr const char* kHiddenType = "X-Loopback-Multipart-Type";

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char may hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameName(text.substr(0, prefix.size()), prefix);
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // Text of nothing but blanks has no first character to keep, and npos must not reach the
    // arithmetic below.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Decodes form-style text, where a plus means a space. An incomplete or non-hex escape is kept as
// it stands: "a%20b+c%4" becomes "a b c%4".
std::string percentDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            // Skips the two hex digits; the loop's own increment skips the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits first and decodes afterwards, so an escaped & or = stays inside its value. Order and
// duplicates are kept and empty items are dropped: "a=1&&b&c=x=y" gives a with "1", b with "" and
// c with "x=y".
std::vector<std::pair<std::string, std::string>> parsePairs(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view item = text.substr(0, amp);
        if (!item.empty()) {
            const auto eq = item.find('=');
            pairs.emplace_back(percentDecode(item.substr(0, eq)),
                               eq == std::string_view::npos ? std::string() : percentDecode(item.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return pairs;
}

// The value of a parameter such as boundary=... or name="..." in a header value.
std::string headerParam(std::string_view value, std::string_view key) {
    // Items without an equals sign are passed over, such as the leading form-data in a
    // Content-Disposition value.
    while (!value.empty()) {
        const auto semi = value.find(';');
        const std::string_view item = trim(value.substr(0, semi));
        const auto eq = item.find('=');
        if (eq != std::string_view::npos && sameName(trim(item.substr(0, eq)), key)) {
            std::string_view v = trim(item.substr(eq + 1));
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return std::string(v);
        }
        if (semi == std::string_view::npos) break;
        value.remove_prefix(semi + 1);
    }
    return {};
}

// Walks the body from delimiter to delimiter. A part is added only when another delimiter follows
// its data, so a truncated body yields just the parts completed before the cut, and an empty
// boundary yields none.
std::vector<ReceivedPart> parseMultipart(std::string_view body, const std::string& boundary) {
    std::vector<ReceivedPart> parts;
    if (boundary.empty()) return parts;
    const std::string delimiter = "--" + boundary;
    std::size_t pos = body.find(delimiter);
    while (pos != std::string_view::npos) {
        pos += delimiter.size();
        if (body.substr(pos, 2) == "--") break;  // closing delimiter
        if (body.substr(pos, 2) == "\r\n") pos += 2;
        const std::size_t headerEnd = body.find("\r\n\r\n", pos);
        if (headerEnd == std::string_view::npos) break;
        ReceivedPart part;
        std::string_view head = body.substr(pos, headerEnd - pos);
        while (!head.empty()) {
            const auto eol = head.find("\r\n");
            const std::string_view line = head.substr(0, eol);
            // A header line without a colon is ignored.
            if (const auto colon = line.find(':'); colon != std::string_view::npos)
                part.headers.add(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
            if (eol == std::string_view::npos) break;
            head.remove_prefix(eol + 2);
        }
        const std::size_t dataStart = headerEnd + 4;
        // The line break before a delimiter belongs to the delimiter and not to the data, so
        // searching for both together leaves line breaks inside binary data alone and adds none at
        // its end.
        const std::size_t next = body.find("\r\n" + delimiter, dataStart);
        if (next == std::string_view::npos) break;
        part.data = std::string(body.substr(dataStart, next - dataStart));
        const std::string disposition = part.headers.get("Content-Disposition").value_or("");
        part.name = headerParam(disposition, "name");
        part.fileName = headerParam(disposition, "filename");
        part.contentType = part.headers.get("Content-Type").value_or("");
        parts.push_back(std::move(part));
        // Steps over the line break onto the delimiter itself, whose length the top of the loop
        // then adds. With boundary B and next at 40, pos becomes 42 here and 45 after the
        // delimiter "--B".
        pos = next + 2;
    }
    return parts;
}

ReceivedRequest toReceived(const httplib::Request& req) {
    ReceivedRequest r;
    r.method = req.method;
    r.path = req.path;
    // Taken from the raw target, so query keeps its escapes while queryParams holds the decoded
    // pairs.
    if (const auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
    r.queryParams = parsePairs(r.query);
    const std::string hiddenType = req.get_header_value(kHiddenType);
    for (const auto& [name, value] : req.headers) {
        // cpp-httplib files the peer's addresses among the header fields.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        if (sameName(name, kHiddenType)) continue;
        // The hook has put a generic type in this field; the recorded request gets back the one
        // the client sent, boundary included, which the multipart parsing below depends on.
        if (sameName(name, "Content-Type") && !hiddenType.empty()) {
            r.headers.add(name, hiddenType);
            continue;
        }
        r.headers.add(name, value);
    }
    r.body = req.body;
    const std::string contentType = r.headers.get("Content-Type").value_or("");
    // Compared by prefix, because parameters such as a charset may follow the type.
    if (startsWithNoCase(contentType, "application/x-www-form-urlencoded")) r.formFields = parsePairs(r.body);
    if (startsWithNoCase(contentType, "multipart/form-data")) r.parts = parseMultipart(r.body, headerParam(contentType, "boundary"));
    return r;
}

// A throwaway certificate for 127.0.0.1, signed by itself, valid for an hour.
std::unique_ptr<httplib::Server> makeTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("LoopbackServer: cannot make a key and certificate");
    // The version field counts from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Both times are offsets in seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Using the subject as issuer is what makes the certificate self-signed.
    X509_set_issuer_name(cert, name);
    // The signature covers the fields set above, so signing has to come last.
    X509_sign(cert, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(cert, key);  // takes its own references
    X509_free(cert);
    EVP_PKEY_free(key);
    return server;
}

}  // namespace

// Names compare without regard to case, and the first of several equal fields wins; getAll()
// returns them all in stored order.
std::optional<std::string> HeaderList::get(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (sameName(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HeaderList::getAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [n, v] : fields)
        if (sameName(n, name)) values.push_back(v);
    return values;
}

// Unlike header names, parameter names must match exactly, case included. A parameter present
// without a value gives an empty string, an absent one nullopt.
std::optional<std::string> ReceivedRequest::queryParam(std::string_view name) const {
    for (const auto& [n, v] : queryParams)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<std::string> ReceivedRequest::formField(std::string_view name) const {
    for (const auto& [n, v] : formFields)
        if (n == name) return v;
    return std::nullopt;
}

// The pointer leads into this request's own parts, so it must not outlive the request or a change
// to that list.
const ReceivedPart* ReceivedRequest::part(std::string_view name) const {
    for (const ReceivedPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// What the serving threads share with the test's thread. The mutex guards stopping, routes and
// log; server, thread, scheme and port are handled by start() and stop() without it, so those two
// must not run at the same time.
struct LoopbackServer::Impl {
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    Scheme scheme = Scheme::Http;
    int port = 0;
    // Set by the listening thread when listening returns, which lets start() notice a failure
    // instead of waiting for ever.
    std::atomic<bool> listenEnded{false};

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::vector<Route> routes;
    std::vector<ReceivedRequest> log;

    // Runs on cpp-httplib's threads, possibly for several requests at once. The request is logged
    // before a route is sought, so one that ends in a 404 is recorded too.
    void serve(const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest received = toReceived(req);
        Handler handler;
        {
            std::lock_guard lock(mutex);
            log.push_back(received);
            // Searches from the newest route back, so a test can override an earlier route by
            // adding another for the same path. The pattern has to match the whole path, without
            // the query: "/a" does not match "/a/b".
            for (auto it = routes.rbegin(); it != routes.rend() && !handler; ++it) {
                if (it->method == received.method && std::regex_match(received.path, it->pattern)) handler = it->handler;
            }
            if (!handler && received.method == "HEAD")  // a GET route serves HEAD too
                for (auto it = routes.rbegin(); it != routes.rend() && !handler; ++it)
                    if (it->method == "GET" && std::regex_match(received.path, it->pattern)) handler = it->handler;
        }
        Reply reply;
        if (handler) {
            // Called on a copy and without the lock, so a handler may itself add routes or read
            // the log, and clearRoutes() cannot pull it away. Handlers can overlap, so state they
            // share needs its own lock.
            handler(received, reply);
        } else {
            reply.status = 404;
            reply.body = "no route for " + received.method + " " + received.path;
        }
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            // The special value is waited on without a time limit, and only stop() ends it. Either
            // wait returns at once if stopping is already set.
            if (reply.delay == forever)
                wake.wait(lock, [this] { return stopping; });
            else
                wake.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        res.status = reply.status;
        std::string contentType = reply.contentType;
        for (const auto& [name, value] : reply.headers.fields) {
            // A Content-Type among the reply's headers replaces the contentType field and is
            // passed on separately, so that the response does not carry the field twice.
            if (sameName(name, "Content-Type"))
                contentType = value;
            else
                res.headers.emplace(name, value);
        }
        if (reply.dropConnection) {
            // Announce a body, then let the provider fail: the connection closes after the header.
            res.set_content_provider(reply.body.size() + 1024, contentType,
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        } else {
            res.set_content(reply.body, contentType);
        }
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::start(Scheme scheme) {
    if (running()) return;
    Impl& d = *impl_;
    d.server = scheme == Scheme::Https ? makeTlsServer() : std::make_unique<httplib::Server>();
    if (!d.server->is_valid()) throw std::runtime_error("LoopbackServer: server could not be set up");
    d.scheme = scheme;
    // One request per connection and a short keep-alive, so stop() never waits long on an
    // idle client. Reading and writing a request may take longer: on a loaded machine a client
    // can stall for a second between connecting and sending, and a server that gives up then
    // answers nothing, which fails a test for no fault of the game.
    d.server->set_keep_alive_max_count(1);
    // In seconds, as are the first arguments of the two time-outs below.
    d.server->set_keep_alive_timeout(1);
    d.server->set_read_timeout(5, 0);
    d.server->set_write_timeout(5, 0);
    // cpp-httplib would take a multipart body apart itself and keep only some of each part's
    // fields; hiding its type keeps the body whole for our own parser. The request is not
    // const in the server, only in the hook's signature.
    d.server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        const std::string type = req.get_header_value("Content-Type");
        if (startsWithNoCase(type, "multipart/")) {
            auto& editable = const_cast<httplib::Request&>(req);
            // The header container allows duplicates, so the old type has to be erased before the
            // new one goes in.
            editable.headers.erase("Content-Type");
            editable.headers.emplace("Content-Type", "application/octet-stream");
            editable.headers.emplace(kHiddenType, type);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Holding d by reference works because Impl stays at one heap address and stop() joins the
    // thread before Impl is destroyed.
    auto serve = [&d](const httplib::Request& req, httplib::Response& res) { d.serve(req, res); };
    // cpp-httplib sends HEAD requests to its GET handlers, so serve() receives those as well.
    d.server->Get(".*", serve);
    d.server->Post(".*", serve);
    d.server->Put(".*", serve);
    d.server->Delete(".*", serve);
    d.server->Patch(".*", serve);
    d.server->Options(".*", serve);

    // The system picks a free port, so servers running side by side do not collide, and the number
    // is known before listening begins.
    d.port = d.server->bind_to_any_port("127.0.0.1");
    if (d.port <= 0) {
        d.server.reset();
        throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    }
    {
        std::lock_guard lock(d.mutex);
        // Left over from an earlier stop(), the flag would end every delay at once after a
        // restart.
        d.stopping = false;
    }
    httplib::Server* server = d.server.get();
    // Has to be cleared before the thread starts, or it could wipe out that thread's own report of
    // failure.
    d.listenEnded = false;
    d.thread = std::thread([server, &ended = d.listenEnded] {
        server->listen_after_bind();
        ended = true;
    });
    // stop() only reaches a server that is already listening.
    while (!server->is_running()) {
        if (d.listenEnded) {
            // The thread uses the server object, so it is joined before the server is released.
            d.thread.join();
            d.server.reset();
            throw std::runtime_error("LoopbackServer: server could not listen");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The order matters: a reply may be waiting without limit, so the waiters are released before the
// server is stopped and its thread joined, which would otherwise hang. Without a server nothing
// happens, so the destructor may follow an explicit stop(). Routes and log survive for a later
// start().
void LoopbackServer::stop() {
    Impl& d = *impl_;
    if (!d.server) return;
    {
        std::lock_guard lock(d.mutex);
        // Set under the mutex so that a reply just about to wait cannot check the flag too early
        // and then miss the wake-up.
        d.stopping = true;
    }
    d.wake.notify_all();
    d.server->stop();
    if (d.thread.joinable()) d.thread.join();
    d.server.reset();
}

bool LoopbackServer::running() const { return impl_->server && impl_->server->is_running(); }

// Is 0 before the first start and keeps the last number after stop(), so a test can still address
// a server that is gone.
int LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
    std::string base = impl_->scheme == Scheme::Https ? "https://127.0.0.1:" : "http://127.0.0.1:";
    base += std::to_string(impl_->port);
    // Supplies a missing slash: an empty argument gives the root, and "?a=1" becomes "/?a=1".
    if (pathAndQuery.empty() || pathAndQuery.front() != '/') base += '/';
    return base + std::string(pathAndQuery);
}

// Routes may be added while the server runs and apply from the next lookup. A malformed pattern
// throws std::regex_error and adds nothing.
void LoopbackServer::on(std::string method, std::string pathPattern, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.push_back({std::move(method), std::regex(pathPattern), std::move(handler)});
}

void LoopbackServer::clearRoutes() {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.clear();
}

LoopbackServer::Handler LoopbackServer::respond(int status, std::string body, std::string contentType) {
    // The handler owns its texts and copies them into each reply, so one handler can answer any
    // number of requests.
    return [status, body = std::move(body), contentType = std::move(contentType)](const ReceivedRequest&, Reply& reply) {
        reply.status = status;
        reply.body = body;
        reply.contentType = contentType;
    };
}

// Returns a copy, which the test can examine while the server's threads go on appending to the
// log.
std::vector<ReceivedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log.size();
}

// Leaves the routes in place, so a test can count afresh from here, even while the server runs.
void LoopbackServer::clearLog() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

}  // namespace testsupport
