/*
 * Wraps an OpenSSL digest context for SHA-256 hashing fed in pieces, and checks whether a text has
 * the form of a hex digest. If the context cannot be made or set up, it stays null: Update then
 * ignores its bytes and HexDigest returns an empty string.
 */
#include "fileio/sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace korvan {

namespace {
constexpr std::size_t kHexDigits = 64;
}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (context_ != nullptr && EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(context_);
    context_ = nullptr;
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

void Sha256::Update(std::string_view bytes) {
  if (context_ != nullptr) EVP_DigestUpdate(context_, bytes.data(), bytes.size());
}

std::string Sha256::HexDigest() const {
  // On a copy, so more bytes may still follow.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool done = context_ != nullptr && copy != nullptr &&
                    EVP_MD_CTX_copy_ex(copy, context_) == 1 &&
                    EVP_DigestFinal_ex(copy, digest, &length) == 1;
  EVP_MD_CTX_free(copy);
  if (!done) return {};
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte becomes two lowercase digits, high half first, so 0x3a gives "3a" and the 32 bytes
    // of a digest give 64 characters.
    text.push_back(digits[digest[i] >> 4]);
    text.push_back(digits[digest[i] & 0xF]);
  }
  return text;
}

bool IsSha256Text(std::string_view text) {
  return text.size() == kHexDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
         });
}

}  // namespace korvan
