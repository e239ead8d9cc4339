#include "annotation/http_annotation_source.h"

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <mutex>

#include "annotation/annotation_catalogue.h"
#include "annotation/staged_file.h"
#include "annotation/transfer_monitor.h"
#include "text/text.h"

namespace korvan {

namespace {

// A catalogue larger than this is not a catalogue.
constexpr std::size_t kMaxCatalogueBytes = 16u << 20;
// How long to wait for data before asking the monitor again.
constexpr int kPollMilliseconds = 50;

constexpr const char* kRefused =
    "The NetAffx server refused the identifier or password (HTTP 401). Check them and try again.";

void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Fetch {
  // Receives the body of a successful answer; false stops the transfer.
  std::function<bool(std::string_view)> sink;
  long status = 0;
  bool chunked = false;  // the last answer's body ends with a final chunk
  bool sinkFailed = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* fetch = static_cast<Fetch*>(user);
  const std::size_t bytes = size * count;
  // Only a successful answer's body is the file; an error page is dropped.
  if (fetch->status < 200 || fetch->status >= 300) return bytes;
  if (!fetch->sink(std::string_view(data, bytes))) {
    fetch->sinkFailed = true;
    return 0;
  }
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* fetch = static_cast<Fetch*>(user);
  const std::string_view line(data, size * count);
  // Every status line, so the last answer's code counts.
  if (StartsWith(line, "HTTP/")) {
    const auto blank = line.find(' ');
    if (blank != std::string_view::npos) fetch->status = ToInt(line.substr(blank + 1));
    fetch->chunked = false;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos && EqualsNoCase(line.substr(0, colon), "Transfer-Encoding") &&
      ToLower(line.substr(colon + 1)).find("chunked") != std::string::npos) {
    fetch->chunked = true;
  }
  return size * count;
}

struct Result {
  bool cancelled = false;
  std::string error;  // empty on success
  // The answer gave no length and no other mark of its end: only the
  // connection closed, as it also does when the body is cut off.
  bool endUnmarked = false;
};

bool IsPlainHttp(const std::string& url) { return StartsWith(ToLower(url), "http://"); }

// Whether the body's end was marked, so that curl tells a cut-off answer
// from a complete one: by its length, a final chunk, or the stream's end of
// HTTP/2 and later.
bool EndMarked(CURL* easy, const Fetch& fetch) {
  curl_off_t length = -1;
  long version = 0;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
  return length >= 0 || fetch.chunked ||
         (version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1);
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One GET. The transfer runs on this thread, with the monitor asked every
// few tens of milliseconds, so the window stays alive and can stop it.
Result Get(const std::string& url, const AnnotationAccount& account, Fetch& fetch,
           TransferMonitor* monitor) {
  InitialiseCurlOnce();
  Result result;
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) {
    result.error = "Cannot start a download.";
    return result;
  }
  char message[CURL_ERROR_SIZE] = {};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &fetch);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &fetch);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
  // A server that stops sending for a minute has gone.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
  // A proxy named in the environment (http_proxy, ALL_PROXY) would read the
  // account of a plain http:// login; https passes a proxy encrypted.
  if (IsPlainHttp(url)) curl_easy_setopt(e, CURLOPT_PROXY, "");
  if (!account.identifier.empty() || !account.password.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(e, CURLOPT_USERNAME, account.identifier.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, account.password.c_str());
  }
  curl_multi_add_handle(multi.get(), e);

  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    if (monitor != nullptr) {
      curl_off_t received = 0;
      curl_off_t total = 0;
      curl_easy_getinfo(e, CURLINFO_SIZE_DOWNLOAD_T, &received);
      curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
      if (!monitor->Progress(static_cast<std::uint64_t>(received),
                             total > 0 ? static_cast<std::uint64_t>(total) : 0)) {
        result.cancelled = true;
        break;
      }
    }
  }
  CURLcode code = CURLE_OK;
  int left = 0;
  while (CURLMsg* done = curl_multi_info_read(multi.get(), &left)) {
    if (done->msg == CURLMSG_DONE) code = done->data.result;
  }
  curl_multi_remove_handle(multi.get(), e);
  if (result.cancelled) return result;
  if (running > 0) {
    result.error = "The download stopped unexpectedly.";
  } else if (fetch.sinkFailed) {
    result.error = "Cannot store the download.";
  } else if (code != CURLE_OK) {
    result.error = Sprintf("Cannot download %s: %s", url.c_str(),
                           message[0] != '\0' ? message : curl_easy_strerror(code));
  } else if (fetch.status == 401) {
    result.error = kRefused;
  } else if (fetch.status < 200 || fetch.status >= 300) {
    result.error = Sprintf("The NetAffx server answered HTTP %ld for %s", fetch.status, url.c_str());
  } else {
    result.endUnmarked = !EndMarked(e, fetch);
  }
  return result;
}

std::string Escaped(const std::string& name) {
  char* escaped = curl_easy_escape(nullptr, name.c_str(), static_cast<int>(name.size()));
  if (escaped == nullptr) return name;
  std::string text = escaped;
  curl_free(escaped);
  return text;
}

}  // namespace

HttpAnnotationSource::HttpAnnotationSource(std::string baseAddress, AnnotationAccount account,
                                           std::string downloadFolder)
    : base_(std::move(baseAddress)),
      account_(std::move(account)),
      downloadFolder_(std::move(downloadFolder)) {
  if (base_.empty() || base_.back() != '/') base_ += '/';
}

AnnotationListing HttpAnnotationSource::List(TransferMonitor* monitor) {
  std::string text;
  Fetch fetch;
  fetch.sink = [&text](std::string_view bytes) {
    if (text.size() + bytes.size() > kMaxCatalogueBytes) return false;
    text.append(bytes);
    return true;
  };
  const Result result = Get(base_ + kCatalogueFileName, account_, fetch, monitor);
  if (result.cancelled || !result.error.empty() || result.endUnmarked) {
    AnnotationListing listing;
    listing.error = result.cancelled      ? "Reading the NetAffx catalogue was cancelled."
                    : result.endUnmarked ? std::string(kCatalogueLengthUnknown)
                                         : result.error;
    return listing;
  }
  return ParseCatalogue(text);
}

DownloadOutcome HttpAnnotationSource::Download(const AnnotationInfo& annotation,
                                               TransferMonitor* monitor) {
  DownloadOutcome outcome;
  StagedFile staged(downloadFolder_, annotation.filePath);
  if (!staged.ok()) {
    outcome.error = staged.error();
    return outcome;
  }
  Fetch fetch;
  fetch.sink = [&staged](std::string_view bytes) { return staged.Write(bytes); };
  const Result result = Get(base_ + Escaped(staged.name()), account_, fetch, monitor);
  if (result.cancelled) {
    outcome.cancelled = true;
    return outcome;
  }
  if (!result.error.empty()) {
    outcome.error = fetch.sinkFailed ? staged.error() : result.error;
    return outcome;
  }
  // Without a length the catalogue's size or SHA-256 is the only check.
  if (result.endUnmarked && !annotation.size && annotation.sha256.empty()) {
    outcome.error = Sprintf(kLengthUnknown, staged.name().c_str());
    return outcome;
  }
  return staged.Commit(annotation);
}

}  // namespace korvan
