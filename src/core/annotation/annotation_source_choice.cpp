/*
 * Turns the NetAffxSource= setting into a folder or HTTP source, after checking the download
 * folder and whether a password may go to the source's host. The kind comes from the setting's
 * scheme, read case-insensitively; any other text containing "://" is refused, and text without it
 * is taken as a folder. A password goes over plain http only when the host libcurl reads from the
 * address is a loopback host.
 */
#include "annotation/annotation_source_choice.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include "annotation/folder_annotation_source.h"
#include "text/text.h"

namespace korvan {

namespace {

enum class SourceKind { None, Folder, Https, Http, Unsupported };

SourceKind KindOf(const std::string& setting) {
  if (setting.empty()) return SourceKind::None;
  const std::string lower = ToLower(setting);
  if (StartsWith(lower, "https://")) return SourceKind::Https;
  if (StartsWith(lower, "http://")) return SourceKind::Http;
  if (setting.find("://") != std::string::npos) return SourceKind::Unsupported;
  return SourceKind::Folder;
}

// The host as libcurl will read it from the address, so the check and the
// connection agree.
std::string HostOf(const std::string& address) {
  // An address libcurl cannot parse yields an empty host, which IsLoopback does not accept.
  std::string host;
  CURLU* url = curl_url();
  if (url == nullptr) return host;
  char* part = nullptr;
  if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl_free(part);
  }
  curl_url_cleanup(url);
  return host;
}

bool IsLoopback(const std::string& host) {
  // "[::1]" is compared as text, so other spellings of the IPv6 loopback address are not loopback
  // here.
  if (EqualsNoCase(host, "localhost") || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 &&
         (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

std::optional<std::string> CheckAccountTransport(const std::string& sourceSetting,
                                                 const std::string& password) {
  // An https address or an empty password passes without the host being looked at.
  if (KindOf(sourceSetting) == SourceKind::Http && !password.empty() &&
      !IsLoopback(HostOf(sourceSetting))) {
    return std::string(kPasswordNeedsHttps);
  }
  return std::nullopt;
}

std::optional<std::string> CheckDownloadFolder(const std::string& downloadFolder) {
  // A folder of only blanks counts as empty.
  if (Trim(downloadFolder).empty()) return std::string(kNoDownloadFolder);
  return std::nullopt;
}

AnnotationSourceChoice MakeAnnotationSource(const std::string& sourceSetting,
                                            const std::string& downloadFolder,
                                            AnnotationAccount account) {
  AnnotationSourceChoice choice;
  // The folder is checked first, so a missing folder is reported even when the source setting is
  // also wrong.
  if (auto refused = CheckDownloadFolder(downloadFolder)) {
    choice.error = *refused;
    return choice;
  }
  switch (KindOf(sourceSetting)) {
    case SourceKind::None:
      choice.error = kNoNetAffxSource;
      break;
    case SourceKind::Unsupported:
      choice.error = "NetAffxSource= names neither a folder nor an http(s) address: " + sourceSetting;
      break;
    case SourceKind::Folder:
      choice.source = std::make_unique<FolderAnnotationSource>(sourceSetting, downloadFolder);
      break;
    case SourceKind::Http:
    case SourceKind::Https:
      // The password check runs before the source is built, so a refused account never reaches a
      // source.
      if (auto refused = CheckAccountTransport(sourceSetting, account.password)) {
        choice.error = *refused;
        break;
      }
      // account is moved only here, after the check above has read its password.
      choice.source = std::make_unique<HttpAnnotationSource>(sourceSetting, std::move(account),
                                                             downloadFolder);
      break;
  }
  return choice;
}

}  // namespace korvan
