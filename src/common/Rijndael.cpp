/*
 * Implements Rijndael with a choice of block and key widths, using precomputed tables, and the
 * program's stored cipher format on top of it. gentables() fills the field tables, S-boxes, round
 * constants and per-byte round tables. gkey() then reads those tables to fix the widths, the
 * row-shift index lists and both round-key schedules, so both must run before Encrypt or Decrypt.
 * EncryptData and DecryptData redo both steps from the password on every call, then cipher each
 * 32-byte block on its own.
 */
#include "common/Rijndael.h"

#include <algorithm>
#include <cstring>

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// gentables reads these from index 3 down, so each rtable_ word holds the column 0E, 09, 0D, 0B.
constexpr std::array<u8, 4> kInverseMix = {0x0B, 0x0D, 0x09, 0x0E};

// Shifting a 32-bit word by 32 is undefined, so a rotation by 0 returns x unchanged.
u32 rotl(u32 x, int n) { return n == 0 ? x : (x << n) | (x >> (32 - n)); }
u8 rotl8(u8 x, int n) { return static_cast<u8>((x << n) | (x >> (8 - n))); }

// Words hold four bytes, byte 0 in the lowest bits.
u32 pack(const u8* b) {
    return u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
}
void unpack(u32 w, u8* b) {
    b[0] = u8(w);
    b[1] = u8(w >> 8);
    b[2] = u8(w >> 16);
    b[3] = u8(w >> 24);
}
u8 byteOf(u32 w, int n) { return u8(w >> (8 * n)); }

// Multiplication by x (that is, by 2) in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
u8 xtime(u8 a) { return u8((a << 1) ^ ((a & 0x80) ? 0x1B : 0)); }

}  // namespace

CRijndael::CRijndael() = default;

void CRijndael::gentables() {
    // Powers and logarithms over the generator 3.
    ptab_[0] = 1;
    // Each power times 3 is p ^ 2p. After 255 steps the cycle closes, so ptab_[255] is 1 again;
    // inverse() relies on this when ltab_[a] is 0.
    for (int i = 1; i < 256; ++i) ptab_[i] = u8(ptab_[i - 1] ^ xtime(ptab_[i - 1]));
    ltab_[0] = 0;
    // Only i below 255 is stored, so each nonzero byte gets a single logarithm in 0..254. ltab_[0]
    // is never read, because mul and inverse return early for zero.
    for (int i = 0; i < 255; ++i) ltab_[ptab_[i]] = u8(i);

    const auto mul = [this](u8 a, u8 b) -> u8 {
        if (a == 0 || b == 0) return 0;
        // Adding logarithms multiplies; the sum can reach 508, so it is reduced modulo 255.
        return ptab_[(ltab_[a] + ltab_[b]) % 255];
    };
    const auto inverse = [this](u8 a) -> u8 { return a == 0 ? 0 : ptab_[255 - ltab_[a]]; };

    // The S-box: the affine transform of the multiplicative inverse (0 maps to 0x63).
    for (int i = 0; i < 256; ++i) {
        const u8 y = inverse(u8(i));
        const u8 s = u8(y ^ rotl8(y, 1) ^ rotl8(y, 2) ^ rotl8(y, 3) ^ rotl8(y, 4) ^ 0x63);
        fbsub_[i] = s;
        rbsub_[s] = u8(i);
    }

    u8 r = 1;
    // Each constant is the previous one times 2 in the field. For 8-word widths the key schedule
    // uses 14 of the 30.
    for (auto& c : rco_) {
        c = r;
        r = xtime(r);
    }

    for (int i = 0; i < 256; ++i) {
        const u8 y = fbsub_[i];
        // The bytes are 2y, y, y, 3y: one column of the mix matrix applied to the substituted
        // byte. Rotating the word by 8, 16 or 24 bits gives the other rows, so one table serves
        // all four.
        const u8 f[4] = {xtime(y), y, y, u8(y ^ xtime(y))};
        ftable_[i] = pack(f);
        const u8 z = rbsub_[i];
        const u8 g[4] = {mul(kInverseMix[3], z), mul(kInverseMix[2], z), mul(kInverseMix[1], z),
                         mul(kInverseMix[0], z)};
        rtable_[i] = pack(g);
    }
}

void CRijndael::gkey(int nb, int nk, const u8* key) {
    // Any width other than 4, 6 or 8 becomes 8, so the fixed arrays always suffice: with 8 and 8,
    // nr_ is 14 and there are 15 round keys of 8 words, 120 in all.
    const auto words = [](int n) { return (n == 4 || n == 6 || n == 8) ? n : 8; };
    nb_ = words(nb);
    nk_ = words(nk);
    nr_ = 6 + std::max(nb_, nk_);
    const int c1 = 1;
    // The row-shift offsets are 1, 2, 3, or 1, 3, 4 for an 8-word block. For nb 8 and column 0,
    // fi_ holds 1, 3, 4 and ri_ holds 7, 5, 4.
    const int c2 = nb_ == 8 ? 3 : 2;
    const int c3 = nb_ == 8 ? 4 : 3;
    for (int j = 0; j < nb_; ++j) {
        fi_[3 * j] = u8((j + c1) % nb_);
        fi_[3 * j + 1] = u8((j + c2) % nb_);
        fi_[3 * j + 2] = u8((j + c3) % nb_);
        ri_[3 * j] = u8((nb_ + j - c1) % nb_);
        ri_[3 * j + 1] = u8((nb_ + j - c2) % nb_);
        ri_[3 * j + 2] = u8((nb_ + j - c3) % nb_);
    }

    const auto subWord = [this](u32 w) {
        u8 b[4];
        unpack(w, b);
        for (u8& x : b) x = fbsub_[x];
        return pack(b);
    };

    const int n = nb_ * (nr_ + 1);
    // key must hold 4 * nk_ bytes.
    for (int i = 0; i < nk_; ++i) fkey_[i] = pack(key + 4 * i);
    for (int j = nk_, k = 0; j < n; j += nk_, ++k) {
        // Each group of nk_ words starts from the previous word, rotated by one byte (rotl by 24
        // in this byte order), substituted and mixed with the k-th round constant. The i + j < n
        // checks stop the last group at the schedule's end.
        fkey_[j] = fkey_[j - nk_] ^ subWord(rotl(fkey_[j - 1], 24)) ^ rco_[k];
        if (nk_ <= 6) {
            for (int i = 1; i < nk_ && i + j < n; ++i) fkey_[i + j] = fkey_[i + j - nk_] ^ fkey_[i + j - 1];
        } else {
            for (int i = 1; i < 4 && i + j < n; ++i) fkey_[i + j] = fkey_[i + j - nk_] ^ fkey_[i + j - 1];
            // Keys of more than six words also substitute the word in the middle of each group.
            if (j + 4 < n) fkey_[j + 4] = fkey_[j + 4 - nk_] ^ subWord(fkey_[j + 3]);
            for (int i = 5; i < nk_ && i + j < n; ++i) fkey_[i + j] = fkey_[i + j - nk_] ^ fkey_[i + j - 1];
        }
    }

    // The equivalent inverse cipher: round keys in reverse order, the middle ones through the
    // inverse column mix.
    const auto mul = [this](u8 a, u8 b) -> u8 {
        if (a == 0 || b == 0) return 0;
        return ptab_[(ltab_[a] + ltab_[b]) % 255];
    };
    const auto invMixColumn = [&](u32 w) {
        u8 a[4];
        unpack(w, a);
        u8 b[4];
        for (int row = 0; row < 4; ++row) {
            // Row r of the inverse mix matrix: 0E 0B 0D 09 rotated right by r.
            b[row] = u8(mul(0x0E, a[row]) ^ mul(0x0B, a[(row + 1) % 4]) ^
                        mul(0x0D, a[(row + 2) % 4]) ^ mul(0x09, a[(row + 3) % 4]));
        }
        return pack(b);
    };
    // The first and last inverse keys skip the column mix because the initial and final rounds
    // have none.
    for (int j = 0; j < nb_; ++j) rkey_[j] = fkey_[n - nb_ + j];
    for (int i = nb_; i < n - nb_; i += nb_) {
        const int k = n - nb_ - i;
        for (int j = 0; j < nb_; ++j) rkey_[i + j] = invMixColumn(fkey_[k + j]);
    }
    for (int j = n - nb_; j < n; ++j) rkey_[j] = fkey_[j - n + nb_];
}

void CRijndael::Encrypt(u8* buff) const {
    u32 a[8], b[8];
    int k = 0;
    // Round key 0 is added first. k then advances one word per column and ends at nb_ * (nr_ + 1).
    for (int i = 0; i < nb_; ++i) a[i] = pack(buff + 4 * i) ^ fkey_[k++];
    u32* x = a;
    u32* y = b;
    for (int round = 1; round < nr_; ++round) {
        for (int j = 0, m = 0; j < nb_; ++j, m += 3) {
            // Column j takes byte 0 from itself and bytes 1 to 3 from the columns listed in fi_.
            // Each table word is rotated into its row before being combined with the round key.
            y[j] = fkey_[k++] ^ ftable_[byteOf(x[j], 0)] ^
                   rotl(ftable_[byteOf(x[fi_[m]], 1)], 8) ^
                   rotl(ftable_[byteOf(x[fi_[m + 1]], 2)], 16) ^
                   rotl(ftable_[byteOf(x[fi_[m + 2]], 3)], 24);
        }
        // Swapping the pointers lets each round read the previous round's output without copying.
        std::swap(x, y);
    }
    // The last round has no column mix, so it uses the plain S-box, with each byte rotated back
    // into its row.
    for (int j = 0, m = 0; j < nb_; ++j, m += 3) {
        y[j] = fkey_[k++] ^ u32(fbsub_[byteOf(x[j], 0)]) ^
               rotl(u32(fbsub_[byteOf(x[fi_[m]], 1)]), 8) ^
               rotl(u32(fbsub_[byteOf(x[fi_[m + 1]], 2)]), 16) ^
               rotl(u32(fbsub_[byteOf(x[fi_[m + 2]], 3)]), 24);
    }
    for (int i = 0; i < nb_; ++i) unpack(y[i], buff + 4 * i);
}

void CRijndael::Decrypt(u8* buff) const {
    u32 a[8], b[8];
    int k = 0;
    // Mirrors Encrypt, with rkey_, ri_ and the inverse tables.
    for (int i = 0; i < nb_; ++i) a[i] = pack(buff + 4 * i) ^ rkey_[k++];
    u32* x = a;
    u32* y = b;
    for (int round = 1; round < nr_; ++round) {
        for (int j = 0, m = 0; j < nb_; ++j, m += 3) {
            y[j] = rkey_[k++] ^ rtable_[byteOf(x[j], 0)] ^
                   rotl(rtable_[byteOf(x[ri_[m]], 1)], 8) ^
                   rotl(rtable_[byteOf(x[ri_[m + 1]], 2)], 16) ^
                   rotl(rtable_[byteOf(x[ri_[m + 2]], 3)], 24);
        }
        std::swap(x, y);
    }
    for (int j = 0, m = 0; j < nb_; ++j, m += 3) {
        y[j] = rkey_[k++] ^ u32(rbsub_[byteOf(x[j], 0)]) ^
               rotl(u32(rbsub_[byteOf(x[ri_[m]], 1)]), 8) ^
               rotl(u32(rbsub_[byteOf(x[ri_[m + 1]], 2)]), 16) ^
               rotl(u32(rbsub_[byteOf(x[ri_[m + 2]], 3)]), 24);
    }
    for (int i = 0; i < nb_; ++i) unpack(y[i], buff + 4 * i);
}

void CRijndael::setKeyFromPassword(const QByteArray& password) {
    // Key bytes beyond the password stay zero; a password longer than 32 bytes is cut to its first
    // 32.
    u8 key[kBlockBytes] = {};
    std::memcpy(key, password.constData(), std::min<qsizetype>(password.size(), kBlockBytes));
    gentables();
    gkey(8, 8, key);
}

std::optional<QByteArray> CRijndael::EncryptData(const QByteArray& message,
                                                 const QByteArray& password) {
    if (message.isEmpty()) return std::nullopt;
    // Messages are short texts; a length that the 32-bit field cannot hold is refused.
    if (message.size() > 0x7FFFFFFF - 4 - kBlockBytes) return std::nullopt;
    setKeyFromPassword(password);
    const qint32 n = static_cast<qint32>(message.size());
    // Rounds the length plus the 4-byte header up to whole blocks: 10 bytes gives 14, which is one
    // block of 32; 29 bytes gives 33, which is two blocks, 64.
    const qsizetype total = ((n + 4 + kBlockBytes - 1) / kBlockBytes) * kBlockBytes;
    QByteArray out(total, '\0');
    auto* data = reinterpret_cast<u8*>(out.data());
    // The bytes after the message stay zero from the array's construction.
    unpack(static_cast<u32>(n), data);
    std::memcpy(data + 4, message.constData(), static_cast<size_t>(n));
    for (qsizetype offset = 0; offset < total; offset += kBlockBytes) Encrypt(data + offset);
    return out;
}

std::optional<QByteArray> CRijndael::DecryptData(const QByteArray& input,
                                                 const QByteArray& password) {
    if (input.isEmpty()) return std::nullopt;
    const qsizetype total = input.size();
    // A partial block gives an empty result rather than nullopt.
    if (total % kBlockBytes != 0) return QByteArray();
    setKeyFromPassword(password);
    QByteArray plain = input;
    auto* data = reinterpret_cast<u8*>(plain.data());
    for (qsizetype offset = 0; offset < total; offset += kBlockBytes) Decrypt(data + offset);
    const qint32 n = static_cast<qint32>(pack(data));
    // The length field can only be read after deciphering. A value larger than the bytes after the
    // header gives an empty result.
    if (n > total - 4) return QByteArray();
    // A field with its top bit set reads as negative and, like zero, gives nullopt.
    if (n <= 0) return std::nullopt;
    return plain.mid(4, n);
}
