// Checking off the window's thread: one worker reads the dictionaries, then checks the lines it
// is asked for (the newest request first, each replacing the one before), filling the checker's
// caches. After each request it calls back on its own thread; the window then repaints the
// rows concerned from the caches.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "spelling/checker.h"

namespace kaldor::spelling {

class BackgroundChecker {
 public:
  // Starts the worker, which reads the dictionaries first. checked runs on the worker's thread.
  BackgroundChecker(SpellChecker& checker, DictionaryFiles files, std::function<void()> checked);
  ~BackgroundChecker();
  BackgroundChecker(const BackgroundChecker&) = delete;
  BackgroundChecker& operator=(const BackgroundChecker&) = delete;

  // Lines to check, most wanted first; replaces what is still waiting.
  void Request(std::vector<std::string> lines);
  // Waits until the worker has nothing left to do (tests and benchmarks).
  void WaitIdle();

 private:
  void Run();

  SpellChecker& checker_;
  DictionaryFiles files_;
  std::function<void()> checked_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<std::string> pending_;
  bool busy_ = true;  // reading the dictionaries, or checking a request
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace kaldor::spelling
