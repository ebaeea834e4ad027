/*
 * Computes a SHA-1 digest by one of two routes and returns it as hexadecimal text. The entry point
 * asks once whether the processor has the SHA instructions, then either runs the block routine
 * here or hands the text to Qt. The block routine takes whole 64-byte blocks only, so the
 * accelerated route digests the full blocks first and then a padded tail, carrying the five state
 * words from one call to the next. Both routes must give the same digest.
 */
#include "omsha1.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define OM_SHA1_X86 1
#endif

namespace
{
std::string to_hex(const unsigned char* bytes, std::size_t n)
{
    static const char C_Digits[] = "0123456789abcdef";
    std::string text(2 * n, '0');
    for (std::size_t i = 0; i < n; ++i) {
        text[2 * i] = C_Digits[bytes[i] >> 4];
        text[2 * i + 1] = C_Digits[bytes[i] & 15];
    }
    return text;
}

#ifdef OM_SHA1_X86
bool has_sha_instructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return false;
    }
    const bool ssse3 = (c & (1u << 9)) != 0;
    const bool sse41 = (c & (1u << 19)) != 0;
    // Leaf 7, which holds the SHA bit, may be read only if the processor reports that many leaves.
    // SSSE3 and SSE4.1 are required too, since the block routine uses their shuffle and extract.
    if (!ssse3 || !sse41 || __get_cpuid_max(0, nullptr) < 7) {
        return false;
    }
    __cpuid_count(7, 0, a, b, c, d);
    return (b & (1u << 29)) != 0;
}

// The four rounds of one group of message words; the round function is an
// immediate, so each of the four has its own instruction.
__attribute__((target("sha,sse4.1,ssse3"))) inline __m128i rounds(__m128i abcd, __m128i e,
                                                                  int group)
{
    // Twenty groups of four rounds make the 80 rounds, and the function changes every 20 rounds:
    // group 7, rounds 28 to 31, gives 7 / 5 = 1.
    switch (group / 5) {
    case 0:
        return _mm_sha1rnds4_epu32(abcd, e, 0);
    case 1:
        return _mm_sha1rnds4_epu32(abcd, e, 1);
    case 2:
        return _mm_sha1rnds4_epu32(abcd, e, 2);
    default:
        return _mm_sha1rnds4_epu32(abcd, e, 3);
    }
}

// Digests whole 64-byte blocks into the state (a, b, c, d, e).
__attribute__((target("sha,sse4.1,ssse3"))) void
sha1_blocks(std::uint32_t state[5], const unsigned char* data, std::size_t blocks)
{
    // Message words are big-endian, and the first one goes to the top lane.
    const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // 0x1B reverses the four lanes, because the instructions expect a in the top lane while
    // state[0] loads into the lowest.
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcd_before = abcd;
        const __m128i e_before = e0;
        __m128i w[4];
        __m128i previous = abcd;
        for (int g = 0; g < 20; ++g) {
            // The four vectors form a ring: at group 6, slot 2 still holds the words of group 2
            // and is overwritten with the new ones.
            __m128i& word = w[g & 3];
            if (g < 4) {
                word = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), swap);
            } else {
                // W[g] from W[g-4], W[g-3], W[g-2] and W[g-1].
                word = _mm_sha1msg2_epu32(
                    _mm_xor_si128(_mm_sha1msg1_epu32(word, w[(g + 1) & 3]), w[(g + 2) & 3]),
                    w[(g + 3) & 3]);
            }
            // Only the first group adds e as it stands. Later ones derive it from the a of four
            // rounds earlier, rotated, which is why previous is saved before abcd moves on.
            const __m128i e =
                g == 0 ? _mm_add_epi32(e0, word) : _mm_sha1nexte_epu32(previous, word);
            previous = abcd;
            abcd = rounds(abcd, e, g);
        }
        // Derives the last e in the same way and adds the e from before the block; the next line
        // does the same for the other four words.
        e0 = _mm_sha1nexte_epu32(previous, e_before);
        abcd = _mm_add_epi32(abcd, abcd_before);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

// Call only when accelerated() is true; the instructions do not exist on other processors.
std::string hex_accelerated(std::string_view text)
{
    std::uint32_t state[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() / 64;
    sha1_blocks(state, data, whole);
    // The rest, the end mark and the length in bits fill one or two blocks.
    unsigned char tail[128] = {};
    const std::size_t rest = text.size() - whole * 64;
    if (rest > 0) {
        std::memcpy(tail, data + whole * 64, rest);
    }
    tail[rest] = 0x80;
    // The mark takes 1 byte and the length 8: a rest of 55 fills 64 exactly, while 56 needs a
    // second block.
    const std::size_t tail_size = rest + 1 + 8 <= 64 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8u;
    for (int i = 0; i < 8; ++i) {
        // The length is stored big-endian, so its lowest byte goes last.
        tail[tail_size - 1 - static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(bits >> (8 * i));
    }
    sha1_blocks(state, tail, tail_size / 64);
    unsigned char digest[20];
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<unsigned char>(state[i] >> (24 - 8 * j));
        }
    }
    return to_hex(digest, sizeof digest);
}
#endif
} // namespace

bool OmSha1::accelerated()
{
#ifdef OM_SHA1_X86
    // The processor is queried on the first call only; the static keeps the answer.
    static const bool has = has_sha_instructions();
    return has;
#else
    return false;
#endif
}

std::string OmSha1::hex(std::string_view text)
{
#ifdef OM_SHA1_X86
    if (accelerated()) {
        return hex_accelerated(text);
    }
#endif
    return hex_portable(text);
}

std::string OmSha1::hex_portable(std::string_view text)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The toolkit takes an int length.
    constexpr std::size_t C_Chunk = std::size_t(1) << 30;
    // An empty text skips the loop and gets the digest of no data.
    for (std::size_t at = 0; at < text.size(); at += C_Chunk) {
        const std::size_t n = std::min(C_Chunk, text.size() - at);
        hash.addData(text.data() + at, static_cast<int>(n));
    }
    const QByteArray digest = hash.result();
    return to_hex(reinterpret_cast<const unsigned char*>(digest.constData()),
                  static_cast<std::size_t>(digest.size()));
}
