// The picture a reader's library shows beside an archive: the logo scaled
// into a square PNG, its proportions kept, the rest transparent.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

// `png` is a PNG file's bytes; returns the bytes of a size×size PNG. Throws
// Error when the bytes are no PNG picture.
std::string SquareIllustration(std::string_view png, unsigned size);

}  // namespace kalvoro
