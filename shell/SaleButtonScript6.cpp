#include "shell/SaleButtonScript6.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#include <dlfcn.h>
#endif

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/io/Log.h"

namespace gw {

GW_REGISTER(SaleButtonScript6) { type.Field("ServerAddress", &SaleButtonScript6::ServerAddress); }

/// What the worker (in the browser: the page's fetch) and the component share; the worker
/// holds it too, so a scene that ends first leaves the worker something to write into.
struct SaleButtonScript6::Fetch {
    std::string url;
    std::string body;
    std::string error;
    long status = 0;
    std::atomic<bool> done{false};
#ifndef __EMSCRIPTEN__
    std::thread worker;
#endif
};

namespace {

#ifdef __EMSCRIPTEN__
using FetchRef = std::shared_ptr<SaleButtonScript6::Fetch>;

/// The browser's fetch, answered on the main thread between frames.
void Start(const FetchRef& fetch) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(SaleButtonScript6::kTimeoutSeconds * 1000);
    attr.userData = new FetchRef(fetch);
    auto finish = [](emscripten_fetch_t* f) {
        FetchRef* ref = static_cast<FetchRef*>(f->userData);
        SaleButtonScript6::Fetch& out = **ref;
        out.status = f->status;
        if (f->status == 0) out.error = "no answer (network error, refused, or not allowed by the server)";
        else if (f->numBytes > SaleButtonScript6::kMaxBytes) out.error = "the answer is too long";
        else out.body.assign(f->data, size_t(f->numBytes));
        out.done = true;
        emscripten_fetch_close(f);
        delete ref;
    };
    attr.onsuccess = finish;
    attr.onerror = finish;
    emscripten_fetch(&attr, fetch->url.c_str());
}
void Finish(SaleButtonScript6::Fetch&) {}
void Abandon(SaleButtonScript6::Fetch&) {}
#else
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* fetch = static_cast<SaleButtonScript6::Fetch*>(user);
    const size_t n = size * count;
    if (fetch->body.size() + n > SaleButtonScript6::kMaxBytes) return 0;  // too long: abort
    fetch->body.append(data, n);
    return n;
}

/// The HTTP client, opened at the first fetch rather than linked: libcurl and the libraries it
/// brings (TLS, Kerberos, LDAP) took about 3 ms of every start to load and initialise, and most
/// runs fetch nothing.
struct Http {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*init)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
    std::string error;  ///< why there is no client, when there is none

    static const Http& Get() {
        static const Http http = Open();
        return http;
    }

private:
    static Http Open() {
        Http h;
        // The library's own name and ABI version, found where the system keeps its libraries.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            h.error = std::string("no HTTP client (libcurl.so.4: ") + (why ? why : "not found") + ")";
            return h;
        }
        auto take = [&](auto& fn, const char* name) { fn = reinterpret_cast<std::decay_t<decltype(fn)>>(dlsym(lib, name)); };
        take(h.globalInit, "curl_global_init");
        take(h.init, "curl_easy_init");
        take(h.setopt, "curl_easy_setopt");
        take(h.perform, "curl_easy_perform");
        take(h.getinfo, "curl_easy_getinfo");
        take(h.cleanup, "curl_easy_cleanup");
        take(h.strerror, "curl_easy_strerror");
        if (!h.globalInit || !h.init || !h.setopt || !h.perform || !h.getinfo || !h.cleanup || !h.strerror) {
            h = Http();
            h.error = "no HTTP client (libcurl.so.4 lacks a function it needs)";
            return h;
        }
        h.globalInit(CURL_GLOBAL_DEFAULT);
        return h;
    }
};

void Run(SaleButtonScript6::Fetch& fetch) {
    const Http& http = Http::Get();
    CURL* curl = http.init ? http.init() : nullptr;
    if (!curl) {
        fetch.error = http.error.empty() ? "cannot start the HTTP client" : http.error;
        fetch.done = true;
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    http.setopt(curl, CURLOPT_URL, fetch.url.c_str());
    http.setopt(curl, CURLOPT_HTTPGET, 1L);
    http.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    http.setopt(curl, CURLOPT_TIMEOUT, SaleButtonScript6::kTimeoutSeconds);
    http.setopt(curl, CURLOPT_CONNECTTIMEOUT, SaleButtonScript6::kTimeoutSeconds);
    http.setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    http.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    http.setopt(curl, CURLOPT_ERRORBUFFER, message);
    http.setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    http.setopt(curl, CURLOPT_WRITEDATA, &fetch);
    const CURLcode code = http.perform(curl);
    http.getinfo(curl, CURLINFO_RESPONSE_CODE, &fetch.status);
    if (code != CURLE_OK) fetch.error = message[0] ? message : http.strerror(code);
    http.cleanup(curl);
    fetch.done = true;
}

void Start(const std::shared_ptr<SaleButtonScript6::Fetch>& fetch) {
    // The client is opened (once) on the worker, so that the game's thread never waits for it.
    fetch->worker = std::thread([fetch] { Run(*fetch); });
}
void Finish(SaleButtonScript6::Fetch& fetch) { fetch.worker.join(); }
void Abandon(SaleButtonScript6::Fetch& fetch) {
    if (fetch.worker.joinable()) fetch.worker.detach();
}
#endif

} // namespace

std::string SaleButtonScript6::Outcome(const Fetch& fetch) {
    if (!fetch.error.empty()) return "sale text: not fetched from " + fetch.url + ": " + fetch.error;
    if (fetch.status != 200)
        return "sale text: " + fetch.url + " answered HTTP " + std::to_string(fetch.status);
    std::string text = fetch.body.substr(0, 200);
    // Line breaks become spaces, which keeps the log entry on one line. The unsigned cast spares
    // UTF-8 bytes such as 0xC3, which would be negative, and so below 0x20, where char is signed.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return "sale text: " + text;
}

void SaleButtonScript6::OnStart() {
    if (ServerAddress.empty()) {
        Log::Info("sale text: no server configured; nothing fetched");
        return;
    }
    fetch_ = std::make_shared<Fetch>();
    fetch_->url = ServerAddress + std::string(kPath);
    Start(fetch_);
}

void SaleButtonScript6::OnUpdate() {
    if (!fetch_ || !fetch_->done) return;
    Finish(*fetch_);
    Log::Info(Outcome(*fetch_));
    fetch_.reset();
}

void SaleButtonScript6::OnDestroy() {
    // The scene ended before the answer: the worker finishes on its own within its timeout.
    if (fetch_) Abandon(*fetch_);
}

} // namespace gw
