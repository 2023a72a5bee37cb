#include "shell/SaleButtonScript6.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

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

void Run(SaleButtonScript6::Fetch& fetch) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        fetch.error = "cannot start the HTTP client";
        fetch.done = true;
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, fetch.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, SaleButtonScript6::kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, SaleButtonScript6::kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetch);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetch.status);
    if (code != CURLE_OK) fetch.error = message[0] ? message : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
    fetch.done = true;
}

void Start(const std::shared_ptr<SaleButtonScript6::Fetch>& fetch) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
