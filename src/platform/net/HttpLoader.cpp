/*
 * Runs HTTP and HTTPS requests through libcurl's multi interface. send checks a request, builds a
 * Transfer around a curl easy handle and attaches it to the multi handle; poll must then be called
 * repeatedly, as it alone moves data, collects finished transfers and runs the caller's callbacks.
 * A refused request goes through the same completion queue as a finished one, so its failure also
 * arrives from poll. transfers_ owns each request until it completes or is cancelled, while
 * completed_ holds only ids and result codes, so an entry whose request is gone can be skipped.
 */
#include "platform/net/HttpLoader.h"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/PlatformLog.h"

namespace platform {

namespace {

constexpr long kMaxRedirects = 5;
// curl's own result codes are never negative, so this value cannot be mistaken for one.
constexpr int kRefused = -1;  // completion code of a request the loader would not send

void initCurlOnce() {
    // The static initialiser runs curl's global set-up once per process, however many loaders are
    // made. The stored code is tested on each call, so a failure is logged again for every new
    // loader.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) PlatformLog::error(std::string("curl_global_init failed: ") + curl_easy_strerror(code));
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && HttpHeaders::sameName(text.substr(0, prefix.size()), prefix);
}

// Header names are RFC 7230 tokens; values must not end the field early (no CR, LF or NUL),
// or a value taken from elsewhere could smuggle in header fields of its own.
bool validHeaderName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The range leaves out spaces, control characters, DEL and all bytes above ASCII; the list
        // then removes the separators that are printable.
        return u > 32 && u < 127 && std::string_view("\"(),/:;<=>?@[\\]{}").find(c) == std::string_view::npos;
    });
}

bool validHeaderValue(std::string_view value) {
    // The explicit length of 3 keeps the NUL in the set; built from the bare literal, the view
    // would end before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The address as it may appear in the log: no user information, query or fragment, which
// can carry tokens.
std::string urlForLog(std::string_view url) {
    // The query and fragment go first, so a "/" or "@" inside them cannot mislead the searches
    // below.
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    const std::size_t hostStart = scheme + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    // The search stops at the first "/" after the host, so an "@" in the path is not taken for the
    // end of user information: "user:pw@host/a" becomes "host/a", while "host/@me" stays whole.
    const std::size_t at = url.substr(0, pathStart).find('@', hostStart);
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
}

// Folds curl's many result codes into the few kinds a caller can act on. Whatever is not listed,
// such as a broken connection or too many redirects, counts as Io.
HttpError::Kind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::Kind::Invalid;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return HttpError::Kind::Dns;
        case CURLE_COULDNT_CONNECT:
            return HttpError::Kind::Refused;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Kind::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return HttpError::Kind::Tls;
        default:
            return HttpError::Kind::Io;
    }
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Tests what can be judged before any curl handle exists. An empty result means the request may go
// on; otherwise the text becomes the message of an Invalid error.
std::string checkRequest(const HttpRequest& request) {
    if (request.timeout.count() <= 0) return "the time-out must be above zero";
    if (!startsWithNoCase(request.url, "http://") && !startsWithNoCase(request.url, "https://"))
        return "only http and https addresses are loaded";
    for (const auto& [name, value] : request.headers) {
        if (!validHeaderName(name)) return "bad header name \"" + name + "\"";
        if (!validHeaderValue(value)) return "bad value of header " + name;
    }
    const bool bodiless = request.method == HttpRequest::Method::Get || request.method == HttpRequest::Method::Head;
    // monostate is the "no body" alternative, so even an empty form or raw body is refused with
    // GET or HEAD.
    if (bodiless && !std::holds_alternative<std::monostate>(request.body))
        return std::string(HttpRequest::methodName(request.method)) + " carries no body";
    return {};
}

}  // namespace

// One request under way. The curl callbacks only record what arrives; the caller's
// callbacks run later from poll(), outside of curl.
struct HttpLoader::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    // Tells destroy whether the handle must be detached; it stays false for a request that was
    // refused.
    bool inMulti = false;
    HttpCallbacks callbacks;
    bool failOnErrorStatus = false;
    std::string method;
    std::string logUrl;
    // Collected apart from the response, because a redirect starts the list over; finish moves the
    // last set into the response.
    std::vector<HttpHeaders::Field> headerFields;  // of the latest response
    HttpResponse response;
    HttpCallbacks::Progress progress;
    bool progressChanged = false;
    std::string refusal;  // why the loader would not send it
    std::size_t maxBody = 0;
    bool tooLarge = false;
    // curl keeps a pointer to this buffer and to the Transfer itself, so a Transfer must not move
    // in memory while its handle lives; the unique_ptr in the map ensures that.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the mime body and the header list.
        // It must already be out of the multi handle, which is the task of destroy.
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // The sum is tested before appending, so the stored body never passes the limit. With a
        // limit of 10 and 8 bytes held, a chunk of 2 is kept and a chunk of 3 stops the transfer;
        // a limit of 0 means none.
        if (self->maxBody != 0 && self->response.body.size() + n > self->maxBody) {
            // curl will report only a write error, so this flag lets finish name the size limit as
            // the cause.
            self->tooLarge = true;
            self->response.body.clear();
            return 0;  // curl stops the transfer with a write error
        }
        self->response.body.append(data, n);
        return n;
    }

    // curl calls this once per header line, line ending included. The status line, folded lines
    // and fields are told apart by how they begin; the blank line that ends the headers has no
    // colon and is passed over.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            self->headerFields.clear();  // a new response (after a redirect, a 100 or a 401)
        } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (!self->headerFields.empty()) {  // an obsolete folded continuation
                std::string_view more = trimmed(line);
                if (!more.empty()) self->headerFields.back().second.append(" ").append(more);
            }
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon separates, so "Location: a:b" gives the value "a:b"; trimming
            // also removes the line ending.
            self->headerFields.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                            std::string(trimmed(line.substr(colon + 1))));
        }
        // Any other count would make curl abort the transfer, so ignored lines are reported as
        // consumed too.
        return size * count;
    }

    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
        auto* self = static_cast<Transfer*>(user);
        HttpCallbacks::Progress& p = self->progress;
        // curl calls this often, even when nothing has moved. Only a real change sets the flag,
        // and several changes between two polls merge into one report with the latest numbers.
        if (p.downloaded != dlNow || p.downloadTotal != dlTotal || p.uploaded != ulNow || p.uploadTotal != ulTotal) {
            p = {dlNow, dlTotal, ulNow, ulTotal};
            self->progressChanged = true;
        }
        // A non-zero result would abort the transfer.
        return 0;
    }

    // Sets up the curl handle; returns why it cannot be sent, or "".
    std::string configure(const HttpRequest& request) {
        // The handle is stored in the member at once, so whichever later step fails, the
        // destructor frees it.
        easy = curl_easy_init();
        if (!easy) return "could not create a transfer";
        // poll reads this pointer back to find the Transfer that a finished handle belongs to.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects have their own protocol list, which keeps a server from sending the request on
        // to another scheme such as file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 demands that the certificate names the host; VERIFYPEER alone checks only
        // who issued it.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for time-outs, which do not suit a program with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        // The time-out above covers the whole transfer. Without this second one, curl's default
        // connect limit of 300 seconds would cut in first under a longer time-out.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
        maxBody = request.maxBodyBytes;
        // Refused at once when the reply announces its length; otherwise onBody counts.
        if (maxBody != 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // curl skips the progress callback unless this is switched off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

        using Method = HttpRequest::Method;
        switch (request.method) {
            case Method::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
            // Tells curl not to wait for a body, which a HEAD reply announces but never sends.
            case Method::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
            case Method::Post: curl_easy_setopt(easy, CURLOPT_POST, 1L); break;
            case Method::Put:
            // This changes only the verb; the body set below decides how curl sends the data.
            case Method::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpRequest::methodName(request.method)); break;
        }

        // A copy, since the body may add or remove a Content-Type while the request is const.
        HttpHeaders headers = request.headers;
        if (const auto* form = std::get_if<HttpRequest::Form>(&request.body)) {
            std::string encoded;
            for (const HttpRequest::FormField& field : form->fields) {
                if (!encoded.empty()) encoded += '&';
                // Names and values are escaped separately, so a "&" or "=" inside them cannot
                // split a field: a = "1 2" and b = "x&y" give "a=1%202&b=x%26y".
                encoded += escape(field.name) + '=' + escape(field.value);
            }
            setPostData(encoded);
            // A Content-Type set by the caller wins over the default.
            if (!headers.has("Content-Type")) headers.add("Content-Type", "application/x-www-form-urlencoded");
        } else if (const auto* raw = std::get_if<HttpRequest::Raw>(&request.body)) {
            setPostData(raw->data);
            if (!headers.has("Content-Type"))
                headers.add("Content-Type", raw->contentType.empty() ? "application/octet-stream" : raw->contentType);
        } else if (const auto* multipart = std::get_if<HttpRequest::Multipart>(&request.body)) {
            if (std::string why = buildMime(*multipart); !why.empty()) return why;
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
            headers.remove("Content-Type");  // curl writes it with the boundary
        } else if (request.method == Method::Post || request.method == Method::Put) {
            // An explicit empty body makes curl send a length of zero; for a POST without one it
            // would read the body from its default input, stdin.
            setPostData({});
        }

        std::vector<std::string> lines;
        for (const auto& [name, value] : headers)
            // "Name;" is curl's way to send a field with an empty value; "Name:" would remove it.
            lines.push_back(value.empty() ? name + ";" : name + ": " + value);
        // Without this curl waits up to a second for "100 Continue" before a large body.
        if (!headers.has("Expect")) lines.push_back("Expect:");
        for (const std::string& line : lines) {
            curl_slist* grown = curl_slist_append(headerList, line.c_str());
            // A failed append leaves the old list untouched, so headerList is replaced only on
            // success and the destructor can still free what was built.
            if (!grown) return "out of memory for headers";
            headerList = grown;
        }
        // curl does not copy this list, so it has to live as long as the handle uses it.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return {};
    }

    std::string escape(const std::string& text) {
        char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
        std::string result = escaped ? escaped : "";
        // The text was allocated by curl and must go back through curl_free, which accepts null.
        curl_free(escaped);
        return result;
    }

    void setPostData(const std::string& data) {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once; set
        // afterwards, curl would measure the data up to its first NUL. The copy lets the caller's
        // string end after this call.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(data.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, data.data());
    }

    std::string buildMime(const HttpRequest::Multipart& multipart) {
        // Kept in the member before any part is added, so an early return leaves the destructor to
        // free it together with its parts.
        mime = curl_mime_init(easy);
        if (!mime) return "could not create a multipart body";
        for (const HttpRequest::Part& p : multipart.parts) {
            curl_mimepart* part = curl_mime_addpart(mime);
            if (!part) return "could not add a multipart part";
            curl_mime_name(part, p.name.c_str());
            // curl copies the given number of bytes, so the part may hold NULs and the request
            // need not outlive send.
            curl_mime_data(part, p.data.data(), p.data.size());
            if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
            if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
            if (!p.transferEncoding.empty() && curl_mime_encoder(part, p.transferEncoding.c_str()) != CURLE_OK)
                return "unknown transfer encoding \"" + p.transferEncoding + "\"";
        }
        return {};
    }
};

namespace {
std::unique_ptr<HttpLoader>& sharedLoader() {
    static std::unique_ptr<HttpLoader> loader;
    return loader;
}
}  // namespace

HttpLoader& HttpLoader::shared() {
    std::unique_ptr<HttpLoader>& loader = sharedLoader();
    // Made on first use, and made anew on the first use after resetShared.
    if (!loader) loader = std::make_unique<HttpLoader>();
    return *loader;
}

void HttpLoader::resetShared() { sharedLoader().reset(); }

HttpLoader::HttpLoader() {
    initCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) PlatformLog::error("HTTP loader: curl_multi_init failed; every request will fail");
}

HttpLoader::~HttpLoader() {
    // Each handle has to leave the multi handle before its Transfer is freed, and the multi handle
    // goes last. Requests still under way end without any callback.
    for (auto& [id, transfer] : transfers_) destroy(*transfer);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpLoader::RequestId HttpLoader::send(HttpRequest request, HttpCallbacks callbacks) {
    const RequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->callbacks = std::move(callbacks);
    transfer->failOnErrorStatus = request.failOnErrorStatus;
    transfer->method = HttpRequest::methodName(request.method);
    transfer->logUrl = urlForLog(request.url);

    std::string refusal = checkRequest(request);
    // The checks run in order and the first refusal stops the rest, so configure runs only for a
    // request that passed and a loader that started.
    if (refusal.empty() && !multi_) refusal = "the HTTP loader could not start";
    if (refusal.empty()) refusal = transfer->configure(request);
    if (refusal.empty()) {
        const CURLMcode code = curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy);
        if (code == CURLM_OK)
            transfer->inMulti = true;
        else
            refusal = curl_multi_strerror(code);
    }
    if (!refusal.empty()) {
        transfer->refusal = std::move(refusal);
        // Queued rather than reported here, so the caller has the id before its callback runs.
        // Until the next poll the request counts as active and can still be cancelled.
        completed_.push_back({id, kRefused});
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

bool HttpLoader::cancel(RequestId id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    // No callback runs for a cancelled request. From inside its own final callback a request is
    // already out of the map, so cancelling it there returns false.
    destroy(*it->second);
    transfers_.erase(it);  // a completion still queued for it finds nothing and is skipped
    return true;
}

bool HttpLoader::isActive(RequestId id) const { return transfers_.contains(id); }

std::size_t HttpLoader::activeCount() const { return transfers_.size(); }

void HttpLoader::destroy(Transfer& transfer) {
    if (transfer.inMulti) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    transfer.inMulti = false;
}

void HttpLoader::poll() {
    // A callback that calls poll again returns here at once, since nested runs would re-enter curl
    // and the queue while they are in use.
    if (polling_) return;
    polling_ = true;
    struct Reset {
        bool& flag;
        // The destructor clears the flag even if a callback throws; otherwise every later poll
        // would return at once.
        ~Reset() { flag = false; }
    } reset{polling_};

    if (multi_) {
        auto* multi = static_cast<CURLM*>(multi_);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Only the id and result are kept, because the message belongs to curl and does not
            // survive the removal of its handle.
            if (transfer) completed_.push_back({transfer->id, static_cast<int>(message->data.result)});
        }
    }

    // Runs before the completions, while finished transfers are still in the map, so the last
    // progress reaches the caller ahead of the response.
    reportProgress();

    // Only what finished before this point: a request that a callback sends and that fails
    // at once reports in the next poll(), so a retry loop cannot spin inside one call.
    for (std::size_t n = completed_.size(); n > 0 && !completed_.empty(); --n) {
        const Completion completion = completed_.front();
        completed_.pop_front();
        const auto it = transfers_.find(completion.id);
        if (it == transfers_.end()) continue;  // cancelled meanwhile
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        // Taken out of the map before the callback runs, so the callback may send or cancel freely
        // and isActive is already false for this id.
        transfers_.erase(it);
        // Detaches the handle only; finish still reads the status from it, and it is freed when
        // the local pointer ends.
        destroy(*transfer);
        finish(*transfer, completion.curlCode);
    }
}

void HttpLoader::reportProgress() {
    // Ids are gathered first because a callback may send or cancel, which changes the map and
    // would upset a loop over it.
    std::vector<RequestId> moved;
    for (const auto& [id, transfer] : transfers_)
        if (transfer->progressChanged && transfer->callbacks.onProgress) moved.push_back(id);
    std::sort(moved.begin(), moved.end());  // oldest request first
    for (RequestId id : moved) {
        const auto it = transfers_.find(id);  // an earlier callback may have cancelled it
        if (it == transfers_.end()) continue;
        Transfer& transfer = *it->second;
        transfer.progressChanged = false;
        // Copied like the callback below, so the numbers stay valid if the transfer is freed
        // during the call.
        const HttpCallbacks::Progress progress = transfer.progress;
        // A copy runs: the callback may cancel its own request, which frees the transfer.
        const auto onProgress = transfer.callbacks.onProgress;
        onProgress(progress);
    }
}

void HttpLoader::finish(Transfer& transfer, int curlCode) {
    HttpError error;
    if (curlCode == kRefused) {
        error.kind = HttpError::Kind::Invalid;
        error.message = transfer.refusal;
    } else if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        error.kind = HttpError::Kind::Io;
        error.message = "the reply is larger than " + std::to_string(transfer.maxBody) + " bytes";
    } else if (curlCode != CURLE_OK) {
        const auto code = static_cast<CURLcode>(curlCode);
        error.kind = kindOf(code);
        // The buffer usually holds more detail than the general text for the code, but curl may
        // leave it empty.
        error.message = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
    } else {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.response.status = static_cast<int>(status);
        for (auto& [name, value] : transfer.headerFields) transfer.response.headers.add(std::move(name), std::move(value));
        // Without failOnErrorStatus a 404 or 500 is an ordinary response, and the caller must look
        // at the status itself.
        if (!transfer.failOnErrorStatus || transfer.response.ok()) {
            if (transfer.callbacks.onResponse) transfer.callbacks.onResponse(transfer.response);
            return;
        }
        error.kind = HttpError::Kind::Status;
        error.message = "HTTP status " + std::to_string(status);
        // The reply goes along with the error, so the caller can still read the body of a bad
        // status.
        error.response = std::move(transfer.response);
    }
    PlatformLog::warning("HTTP " + transfer.method + " " + transfer.logUrl + " failed: " +
                         HttpError::kindName(error.kind) + ": " + error.message);
    // Reached on every path but the accepted response, which returned above, so a request never
    // gets both callbacks.
    if (transfer.callbacks.onFailure) transfer.callbacks.onFailure(error);
}

}  // namespace platform
