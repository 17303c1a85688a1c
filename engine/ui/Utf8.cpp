/*
 * Decodes UTF-8 one character at a time: decode, length and valid walk the text through next,
 * which moves the index by at least one byte, so their loops end. A malformed byte counts as one
 * character, which keeps length equal to the size of what decode returns.
 */
#include "engine/ui/Utf8.h"

namespace eng::utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Reads one character at text[i]; advances i past it, or by one byte when it is malformed.
char32_t next(std::string_view text, size_t& i, bool& ok) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // Skips a single byte, so reading resumes right after the bad lead: C0 80 gives two U+FFFD.
    const auto malformed = [&] {
        ok = false;
        ++i;
        return kReplacement;
    };
    const unsigned char lead = byte(i);
    ok = true;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // least is the smallest value that needs this many bytes; anything below it is overlong.
    int extra = 0;
    char32_t c = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
        least = 0x10000;
    } else return malformed();
    if (i + extra >= text.size()) return malformed();
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return malformed();
        // E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return malformed();
    i += extra + 1;
    return c;
}
}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    bool ok = true;
    for (size_t i = 0; i < text.size();) out.push_back(next(text, i, ok));
    return out;
}

size_t length(std::string_view text) {
    size_t n = 0;
    bool ok = true;
    for (size_t i = 0; i < text.size(); ++n) next(text, i, ok);
    return n;
}

bool valid(std::string_view text) {
    bool ok = true;
    // Stops at the first bad character, because next sets ok afresh on each call.
    for (size_t i = 0; i < text.size() && ok;) next(text, i, ok);
    return ok;
}

}  // namespace eng::utf8
