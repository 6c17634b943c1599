#pragma once
// Rijndael with a choice of block and key lengths (4, 6 or 8 words of 32 bits), and the stored
// cipher format of the texts the program keeps enciphered: a 256-bit block and a 256-bit key,
// each block enciphered alone (no chaining), the message preceded by its length.
//
// This is Rijndael as first published, not AES: AES fixes the block at 128 bits, and the
// program's stored texts are enciphered with 256-bit blocks.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

class CRijndael {
public:
    CRijndael();

    // Builds the substitution, logarithm and round tables.
    void gentables();
    // Sets the block length nb and key length nk in words (4, 6 or 8 each; other values are
    // taken as 8) and expands the key of 4 * nk bytes into the round keys. gentables() first.
    void gkey(int nb, int nk, const std::uint8_t* key);
    // Enciphers or deciphers the first 4 * nb bytes of buff in place.
    void Encrypt(std::uint8_t* buff) const;
    void Decrypt(std::uint8_t* buff) const;

    // The stored cipher format: a 32-bit length (least significant byte first), the message,
    // zero bytes up to the end of the last 32-byte block, all enciphered with a 256-bit block
    // and the first 32 bytes of the password (zero-filled) as the key.
    // An empty message cannot be enciphered: nullopt.
    std::optional<QByteArray> EncryptData(const QByteArray& message, const QByteArray& password);
    // The message bytes back. Input whose length is not a whole number of blocks, or whose
    // length field is larger than the bytes allow, gives an empty array (a result, not a
    // failure); empty input and a length field of zero or less are failures: nullopt.
    std::optional<QByteArray> DecryptData(const QByteArray& input, const QByteArray& password);

    static constexpr int kBlockBytes = 32;

private:
    void setKeyFromPassword(const QByteArray& password);

    std::array<std::uint8_t, 256> fbsub_{};   // S-box
    std::array<std::uint8_t, 256> rbsub_{};   // inverse S-box
    std::array<std::uint8_t, 256> ptab_{};    // powers of 3 in GF(2^8)
    std::array<std::uint8_t, 256> ltab_{};    // logarithms to base 3
    std::array<std::uint32_t, 256> ftable_{}; // substitution and column mix per byte
    std::array<std::uint32_t, 256> rtable_{}; // the same for the inverse cipher
    std::array<std::uint32_t, 30> rco_{};     // round constants

    int nk_ = 0;
    int nb_ = 0;
    int nr_ = 0;
    std::array<std::uint8_t, 24> fi_{};        // forward row-shift column indexes
    std::array<std::uint8_t, 24> ri_{};        // inverse row-shift column indexes
    std::array<std::uint32_t, 120> fkey_{};    // forward round keys
    std::array<std::uint32_t, 120> rkey_{};    // round keys of the inverse cipher
};
