#include "session_store.h"

#include "html.h"
#include "ini.h"
#include "names.h"
#include "session.h"

namespace track_server {

namespace {

Page make_page(int status, std::string html) {
  return {status, std::make_shared<const std::string>(std::move(html))};
}

Page not_found(std::string_view name) {
  return make_page(404, render_message_page("Session not found",
                                            "There is no session named \"" + std::string(name) + "\"."));
}

}  // namespace

SessionStore::SessionStore(std::string sessions_dir, StoreLimits limits)
    : sessions_dir_(std::move(sessions_dir)), limits_(limits) {}

Page SessionStore::show(std::string_view name, bool reload) {
  auto path = resolve_session_file(sessions_dir_, name);
  if (!path) return not_found(name);
  std::string key(name);

  if (!reload) {
    auto stamp = stamp_of(*path);
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (stamp && it != cache_.end() && it->second.stamp == *stamp) return it->second.page;
  }

  FileStamp stamp;
  Page page = render(name, *path, stamp);
  if (page.status == 404) {
    std::lock_guard lock(mutex_);
    forget_locked(key);
  } else {
    remember(key, stamp, page);
  }
  return page;
}

Page SessionStore::render(std::string_view name, const std::string& path, FileStamp& stamp) const {
  auto head = read_file_head(path, limits_.max_file_bytes);
  if (!head) return not_found(name);
  stamp = head->stamp;
  IniDocument doc = parse_ini(head->bytes);
  if (doc.binary)
    return make_page(422, render_message_page("Not a session file", "The session file of \"" + std::string(name) +
                                                                        "\" holds binary data, not text."));
  Session session = build_session(doc);
  session.bytes_cut = head->cut;
  return make_page(200, render_session_page(name, session));
}

void SessionStore::remember(const std::string& name, const FileStamp& stamp, const Page& page) {
  std::size_t size = page.html->size();
  std::lock_guard lock(mutex_);
  forget_locked(name);
  if (size > limits_.max_cached_page) return;
  while (cached_bytes_ + size > limits_.cache_budget && !oldest_first_.empty()) {
    std::string victim = oldest_first_.front();  // a copy: forgetting frees the list's string
    forget_locked(victim);
  }
  oldest_first_.push_back(name);
  cache_.emplace(name, Entry{stamp, page, std::prev(oldest_first_.end())});
  cached_bytes_ += size;
}

void SessionStore::forget_locked(const std::string& name) {
  auto it = cache_.find(name);
  if (it == cache_.end()) return;
  cached_bytes_ -= it->second.page.html->size();
  oldest_first_.erase(it->second.age);
  cache_.erase(it);
}

}  // namespace track_server
