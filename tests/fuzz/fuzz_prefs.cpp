// libFuzzer entry point over the preferences decoder. Besides "never crash, never leak, no
// undefined behaviour", it checks that every refusal names what is wrong on one line, and
// that whatever the decoder accepts is written and read back to the same values.

#include "platform/io/Log.h"
#include "platform/prefs/PreferencesFormat.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace gw;

void Require(bool condition, const char* what, const std::string& detail = {}) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_prefs: %s %s\n", what, detail.c_str());
    std::abort();
}

/// Equal values, floats compared by their bits so that a NaN equals itself.
bool SameValues(const PrefMap& a, const PrefMap& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        const float* fa = std::get_if<float>(&ia->second);
        if (fa ? std::bit_cast<uint32_t>(*fa) != std::bit_cast<uint32_t>(std::get<float>(ib->second))
               : ia->second != ib->second)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetQuiet(true);  // Encode warns about text that is not UTF-8; keep the fuzzer's output short
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefMap values;
    std::string error;
    if (!PreferencesFormat::Decode(text, values, &error)) {
        Require(!error.empty(), "a refusal without a reason");
        Require(error.find('\n') == std::string::npos && error.size() < 400, "the reason is not one short line:", error);
        return 0;
    }
    std::string written = PreferencesFormat::Encode(values);
    PrefMap again;
    Require(PreferencesFormat::Decode(written, again, &error), "what was written does not read back:", error);
    // Keys and strings are valid UTF-8 once decoded, so nothing was replaced on the way.
    Require(SameValues(values, again), "the values changed on the way through the file:", written);
    Require(PreferencesFormat::Encode(again) == written, "writing is not stable:", written);
    return 0;
}
