/*
 * Runs one worker thread that first loads the dictionaries into the checker and then, again and
 * again, takes the newest waiting list of lines and passes each line to Misspelt, which fills the
 * checker's caches. Request and the worker share pending_, busy_ and stop_ under mutex_. wake_
 * rouses the worker, and idle_ releases WaitIdle.
 */
#include "spelling/background.h"

namespace kaldor::spelling {

BackgroundChecker::BackgroundChecker(SpellChecker& checker, DictionaryFiles files, std::function<void()> checked)
    : checker_(checker), files_(std::move(files)), checked_(std::move(checked)) {
  worker_ = std::thread([this] { Run(); });
}

BackgroundChecker::~BackgroundChecker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void BackgroundChecker::Request(std::vector<std::string> lines) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(lines);
    // An empty list leaves busy_ unset, because the worker's wake condition ignores an empty
    // pending_ and would not run.
    if (!pending_.empty()) busy_ = true;
  }
  wake_.notify_one();
}

void BackgroundChecker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_ || stop_; });
}

void BackgroundChecker::Run() {
  checker_.Load(files_);
  if (checked_) checked_();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (pending_.empty()) {
      busy_ = false;
      idle_.notify_all();
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
    }
    if (stop_) break;
    std::vector<std::string> lines;
    lines.swap(pending_);
    // The lock is released while lines are checked, so Request never waits for a dictionary.
    lock.unlock();
    // A newer request stops this one: the window has moved on.
    for (const std::string& line : lines) {
      checker_.Misspelt(line);
      std::lock_guard peek(mutex_);
      if (stop_ || !pending_.empty()) break;
    }
    if (checked_) checked_();
    lock.lock();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace kaldor::spelling
