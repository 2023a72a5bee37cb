// libFuzzer entry point over the in-memory save-file decoders. Besides "never crash, never
// leak, no undefined behaviour", it checks that every failure is reported with a byte offset
// and that everything the decoders accept survives encoding, decoding and the JSON form.

#include "persist/LevelSaveFile.h"
#include "persist/NrbfReader.h"
#include "persist/NrbfWriter.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveJson.h"

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

using namespace gw::persist;

void Require(bool condition, const char* what, const std::string& detail = {}) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_savefile: %s %s\n", what, detail.c_str());
    std::abort();
}

template <class T>
void RequireOffsetOnFailure(const Result<T>& result) {
    if (!result) Require(result.error().rfind("offset ", 0) == 0, "error without an offset:", result.error());
}

/// Encoding what was decoded and decoding it again gives the same bytes once more.
void CheckRecordRoundTrip(const NrbfRecord& record) {
    auto first = NrbfWriter::Encode(record);
    Require(static_cast<bool>(first), "a decoded record does not encode:", first.error());
    auto again = NrbfReader::Decode(first.value());
    Require(static_cast<bool>(again), "an encoded record does not decode:", again.error());
    auto second = NrbfWriter::Encode(again.value());
    Require(second && second.value() == first.value(), "encoding is not stable");
}

template <class File>
void CheckTyped(std::span<const uint8_t> bytes) {
    auto data = File::Decode(bytes);
    RequireOffsetOnFailure(data);
    if (!data) return;
    auto encoded = File::Encode(data.value());
    Require(static_cast<bool>(encoded), "decoded data does not encode:", encoded.error());
    auto again = File::Decode(encoded.value());
    Require(again && File::Encode(again.value()).value() == encoded.value(), "typed round trip differs");
}

/// The JSON text of an accepted record reads back to a record with the same JSON text
/// (compared as text, so that NaNs compare equal).
void CheckJson(const NrbfRecord& record) {
    std::string text = SaveJson::Dump(record);
    auto parsed = SaveJson::Parse(text);
    Require(static_cast<bool>(parsed), "dumped JSON does not parse:", parsed.error());
    Require(SaveJson::Dump(parsed.value()) == text, "JSON round trip differs:", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto generic = NrbfReader::Decode(bytes);
    RequireOffsetOnFailure(generic);
    if (generic) CheckRecordRoundTrip(generic.value());

    CheckTyped<LevelSaveFile>(bytes);
    CheckTyped<OwnedVehiclesFile>(bytes);

    auto known = NrbfReader::Decode(bytes, SaveJson::KnownLayouts());
    RequireOffsetOnFailure(known);
    if (known) CheckJson(known.value());
    return 0;
}
