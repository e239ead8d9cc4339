/*
 * Serves rendered session pages through a cache bounded in bytes. show resolves the name in the
 * sessions folder and reuses a cached page while every file stamped with it still matches.
 * Otherwise it calls render, which reads the head of the session file, builds the Session, and
 * draws either a genome view (using the shared bar and gene caches) or a one-file picture. render
 * collects the stamp of each file it reads into the entry.
 */
#include "session_store.h"

#include "genome_view.h"
#include "html.h"
#include "ini.h"
#include "names.h"
#include "session.h"
#include "source_view.h"

namespace track_server {

namespace {

Page make_page(int status, std::string html) {
  return {status, std::make_shared<const std::string>(std::move(html))};
}

Page not_found(std::string_view name) {
  return make_page(404, render_message_page("Session not found",
                                            "There is no session named \"" + std::string(name) + "\"."));
}

// A missing file counts as the empty stamp, so "still missing" is unchanged.
bool unchanged(const FileStamps& stamps) {
  // A single differing stamp, including a file that has appeared or vanished since, forces a new
  // render.
  for (const auto& [path, stamp] : stamps)
    if (stamp_of(path).value_or(FileStamp{}) != stamp) return false;
  return true;
}

}  // namespace

SessionStore::SessionStore(std::string sessions_dir, StoreLimits limits, BarCacheLimits bar_limits)
    : sessions_dir_(std::move(sessions_dir)),
      limits_(limits),
      bars_(bar_limits),
      pages_(limits.cache_budget, limits.max_cached_page) {}

Page SessionStore::show(std::string_view name, bool reload, const std::optional<std::string>& region) {
  auto path = resolve_session_file(sessions_dir_, name);
  // A name that does not resolve gets a 404, and that 404 is never cached.
  if (!path) return not_found(name);
  // A NUL cannot be in a name, so it keeps the name apart from the region.
  std::string key = std::string(name) + '\0' + region.value_or("");

  if (!reload) {
    // reload skips only this lookup. The fresh page still replaces the entry below.
    if (auto kept = pages_.find(key); kept && unchanged(kept->stamps)) return kept->page;
  }

  FileStamps stamps;
  Page page = render(name, *path, region, stamps);
  // A 404 from render drops any stale entry for this key instead of caching the miss. Every other
  // status is cached, including the 422 for a binary file, so it is rebuilt once the session file
  // changes.
  if (page.status == 404)
    pages_.erase(key);
  else
    pages_.put(key, Entry{stamps, page}, page.html->size());
  return page;
}

Page SessionStore::render(std::string_view name, const std::string& path, const std::optional<std::string>& region,
                          FileStamps& stamps) {
  auto head = read_file_head(path, limits_.max_file_bytes);
  if (!head) return not_found(name);
  // Added first, because Entry keeps the session file's stamp at the front.
  stamps.emplace_back(path, head->stamp);
  IniDocument doc = parse_ini(head->bytes);
  if (doc.binary)
    return make_page(422, render_message_page("Not a session file", "The session file of \"" + std::string(name) +
                                                                        "\" holds binary data, not text."));
  Session session = build_session(doc);
  session.bytes_cut = head->cut;
  // Every kind other than genome, unknown ones included, goes through build_source_view. A null
  // result gives the page without a picture, stamped by the session file alone.
  if (session.type != "genome") {
    std::optional<SourceView> picture = build_source_view(session, sessions_dir_);
    if (!picture) return make_page(200, render_session_page(name, session));
    stamps.insert(stamps.end(), picture->files.begin(), picture->files.end());
    return make_page(200, render_session_page(name, session, nullptr, &picture->html));
  }
  // The genome view adds the stamps of the track files it drew, so a change to any of them
  // invalidates the page.
  GenomeView view = build_genome_view(session, region, sessions_dir_, {bars_, genes_});
  stamps.insert(stamps.end(), view.files.begin(), view.files.end());
  return make_page(200, render_session_page(name, session, &view));
}

}  // namespace track_server
