#include "live_channels.h"

#include <poll.h>

namespace track_server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kKeepAliveEvent = ": keep-alive\n\n";
constexpr std::string_view kCloseEvent = "event: close\ndata: another page took over\n\n";
// Tells the browser to wait long before connecting again after a drop, so
// a closed page cannot come back and take the channel over in a loop.
constexpr std::string_view kStreamStart = "retry: 60000\n\n";

// The client sends nothing after its request, so anything readable means it
// has gone (or misbehaves): either way the channel is done.
bool client_gone(socket_t sock) {
  pollfd p{sock, POLLIN | POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0;
}

bool write(httplib::DataSink& sink, std::string_view text) { return sink.write(text.data(), text.size()); }

}  // namespace

void LiveChannels::attach(httplib::Response& res, socket_t sock) {
  auto ch = std::make_shared<Channel>();
  ch->sock = sock;
  {
    std::lock_guard lock(mutex_);
    channels_.push_back(ch);
    // The newest page is the live one; the oldest above the limit is let go.
    std::size_t open = 0;
    for (auto it = channels_.rbegin(); it != channels_.rend(); ++it)
      if (!(*it)->closing && ++open > limits_.max_open) (*it)->closing = true;
  }
  changed_.notify_all();
  auto quiet_since = std::make_shared<Clock::time_point>(Clock::now());
  auto started = std::make_shared<bool>(false);
  res.set_header("X-Accel-Buffering", "no");
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, ch, quiet_since, started](std::size_t, httplib::DataSink& sink) {
        if (!*started) {
          *started = true;
          return write(sink, kStreamStart);
        }
        return next(ch, sink, *quiet_since);
      },
      [this, ch](bool) { detach(ch); });
}

// One step of a stream: an event when one waits, a keep-alive now and then,
// else a short wait, so that a stopping server ends the stream soon.
bool LiveChannels::next(const Handle& ch, httplib::DataSink& sink, Clock::time_point& quiet_since) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limits_.step, [&] { return !ch->outbox.empty() || ch->closing; });
  if (!ch->outbox.empty()) {
    std::string event = "event: show\ndata: " + ch->outbox.front() + "\n\n";
    ch->outbox.pop_front();
    lock.unlock();
    bool ok = write(sink, event);
    lock.lock();
    if (ok) ++ch->sent;
    ch->ended = !ok;
    changed_.notify_all();
    quiet_since = Clock::now();
    return ok;
  }
  if (ch->closing) {
    lock.unlock();
    write(sink, kCloseEvent);
    sink.done();
    return true;
  }
  lock.unlock();
  if (client_gone(ch->sock)) return false;
  if (Clock::now() - quiet_since >= limits_.keep_alive) {
    quiet_since = Clock::now();
    return write(sink, kKeepAliveEvent);
  }
  return true;
}

void LiveChannels::detach(const Handle& ch) {
  {
    std::lock_guard lock(mutex_);
    ch->ended = true;
    channels_.remove(ch);
  }
  changed_.notify_all();
}

bool LiveChannels::show(const std::string& path) {
  std::unique_lock lock(mutex_);
  for (auto it = channels_.rbegin(); it != channels_.rend(); ++it) {
    Handle ch = *it;
    if (ch->closing || ch->ended || client_gone(ch->sock)) continue;
    const std::uint64_t before = ch->sent;
    ch->outbox.push_back(path);
    changed_.notify_all();
    if (changed_.wait_for(lock, limits_.delivery, [&] { return ch->sent > before || ch->ended; }) &&
        ch->sent > before)
      return true;
    ch->outbox.clear();
    return false;  // the list may have changed while waiting; the caller falls back
  }
  return false;
}

std::size_t LiveChannels::open_count() {
  std::lock_guard lock(mutex_);
  return channels_.size();
}

}  // namespace track_server
