// savetool: shows a save file as JSON and writes one from JSON.
//
//   savetool dump FILE     the record in FILE as one JSON object on standard output
//   savetool write FILE    replaces FILE with the record read as JSON from standard input
//
// Any failure prints one line on standard error and exits with status 1; `write` then leaves
// FILE as it was.

#include "persist/NrbfReader.h"
#include "persist/NrbfWriter.h"
#include "persist/SaveFileIo.h"
#include "persist/SaveJson.h"
#include "platform/io/AtomicFile.h"

#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace gw::persist;

constexpr const char* kUsage =
    "usage: savetool dump FILE     print the save record in FILE as JSON\n"
    "       savetool write FILE    replace FILE with the save record given as JSON on standard input\n"
    "       savetool --help        this text\n"
    "\n"
    "The JSON is one object: \"class\" (the record's type name, TaskOrganizer6+DataSaveLoad or\n"
    "TaskOrganizerFMode6+OwnedVehiclesIdentity), then one key per member in member order.\n"
    "On any error savetool prints one line on standard error, exits with status 1 and leaves\n"
    "FILE unchanged.\n";

int Fail(const std::string& message) {
    std::string line = "savetool: " + message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << line << '\n';
    return 1;
}

int Dump(const std::string& path) {
    Result<std::vector<uint8_t>> bytes = SaveFileIo::Read(path);
    if (!bytes) return Fail(bytes.error());
    Result<NrbfRecord> record = NrbfReader::Decode(bytes.value(), SaveJson::KnownLayouts());
    if (!record) return Fail(path + ": " + record.error());
    std::cout << SaveJson::Dump(record.value()) << '\n';
    return std::cout.flush() ? 0 : Fail("cannot write standard output");
}

int Write(const std::string& path) {
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) return Fail("cannot read standard input");
    Result<NrbfRecord> record = SaveJson::Parse(text);
    if (!record) return Fail("standard input: " + record.error());
    Result<std::vector<uint8_t>> bytes = NrbfWriter::Encode(record.value());
    if (!bytes) return Fail(bytes.error());
    std::string error;
    if (!gw::AtomicFile::Write(path, bytes.value(), &error)) return Fail(error);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    if (args.size() == 2 && args[0] == "write") return Write(args[1]);
    if (args.empty()) return Fail("no command (try savetool --help)");
    if (args[0] == "dump" || args[0] == "write") return Fail(args[0] + " takes one FILE (try savetool --help)");
    return Fail("unknown command '" + args[0] + "' (try savetool --help)");
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
