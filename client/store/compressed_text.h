// Texts kept compressed with zlib: the previous texts of the change journal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvoro {

// The text deflated; its length goes beside it to inflate it again.
std::string CompressText(std::string_view text);
// The text of `compressed`, which must inflate to exactly `size` bytes; none
// when the bytes are damaged.
std::optional<std::string> DecompressText(std::string_view compressed, size_t size);

}  // namespace kalvoro
