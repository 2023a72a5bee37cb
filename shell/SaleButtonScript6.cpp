/*
 * Keeps one HTTP GET off the frame loop. OnStart creates a shared Fetch and starts the worker, Run
 * fills in body, status or error, and OnUpdate polls done, joins the thread, logs the Outcome once
 * and drops the Fetch. No lock guards the plain fields, so the main thread must leave them alone
 * until done is true.
 */
#include "shell/SaleButtonScript6.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/io/Log.h"

namespace gw {

GW_REGISTER(SaleButtonScript6) { type.Field("ServerAddress", &SaleButtonScript6::ServerAddress); }

/// What the worker and the component share; the worker holds it too, so a scene that ends
/// first leaves the worker something to write into.
struct SaleButtonScript6::Fetch {
    std::string url;
    std::string body;
    std::string error;
    long status = 0;
    std::atomic<bool> done{false};
    std::thread worker;
};

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* fetch = static_cast<SaleButtonScript6::Fetch*>(user);
    const size_t n = size * count;
    // With 60000 bytes held, a chunk of 16384 would make 76384, above the limit of 65536.
    // Returning less than was offered makes libcurl fail the transfer, so Outcome reports an error
    // and not a cut-off text.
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
    // Without this libcurl may use signals for timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, SaleButtonScript6::kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, SaleButtonScript6::kTimeoutSeconds);
    // A redirect is not followed, so a 301 stays in status and Outcome logs it as the answer.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetch);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetch.status);
    if (code != CURLE_OK) fetch.error = message[0] ? message : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
    // Set last: the atomic store makes the fields written before it visible to the thread that
    // sees done as true.
    fetch.done = true;
}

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
    static std::once_flag initialised;
    // Done before the worker starts, since curl_easy_init would otherwise do the global set-up on
    // that thread.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    fetch_ = std::make_shared<Fetch>();
    fetch_->url = ServerAddress + std::string(kPath);
    fetch_->worker = std::thread([fetch = fetch_] { Run(*fetch); });
}

void SaleButtonScript6::OnUpdate() {
    if (!fetch_ || !fetch_->done) return;
    fetch_->worker.join();
    Log::Info(Outcome(*fetch_));
    fetch_.reset();
}

// Destroying a joinable std::thread ends the program, so the worker is detached before the last
// reference to the Fetch can go.
void SaleButtonScript6::OnDestroy() {
    // The scene ended before the answer: the worker finishes on its own within its timeout.
    if (fetch_ && fetch_->worker.joinable()) fetch_->worker.detach();
}

} // namespace gw
