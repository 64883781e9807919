#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
  if (Sink()) {
    Sink()(level, message);
    return;
  }
  const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace engine
