#pragma once
#include "persist/NrbfRecord.h"
#include "persist/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gw::persist {

/// Encodes one record as the game's save files hold it: root id 1, library id 2, array object
/// ids from 3 in member order, each array right after the member values. Refuses what the
/// reader would refuse (too many members, a repeated member name, text that is not UTF-8, an
/// array longer than an int32 count), so that every encoded record reads back as it was.
class NrbfWriter {
public:
    static Result<std::vector<uint8_t>> Encode(const NrbfRecord& record);
    /// The same bytes written over out (its room reused); false with the reason when refused.
    static bool EncodeInto(const NrbfRecord& record, std::vector<uint8_t>& out, std::string* error);
};

} // namespace gw::persist
