#pragma once
// SHA-256 of bytes that arrive in pieces, as a download does; the hashing
// itself is OpenSSL's.

#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace korvan {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::string_view bytes);
  // The digest of everything given so far, as 64 lower-case hex digits;
  // empty when the library could not hash, which matches no digest.
  std::string HexDigest() const;

 private:
  evp_md_ctx_st* context_;
};

// True for 64 hex digits in either case.
bool IsSha256Text(std::string_view text);

}  // namespace korvan
