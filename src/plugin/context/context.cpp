#include "plugin/context/context.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "plugin/errors/errors.hpp"
#include "plugin/i18n/i18n.hpp"
#include "sdk/common/file_helpers/file_helpers.hpp"
#include "sdk/skyvar/terminal/color.hpp"
#include "support/json_reader.hpp"
#include "support/json_writer.hpp"

namespace quarn::context {

std::string EncodeCache(const Cache& cache) {
  // Written record by record in the indented form of the file as one object:
  // a tree of thousands of records is never built.
  std::string out;
  auto add = [&out](const std::string& key, const models::Instance& instance) {
    out += out.empty() ? "{\n  " : ",\n  ";
    out += support::json::Quote(key);
    out += ": ";
    // The record's own indented form, one level deeper: JSON texts hold no
    // raw line feed, so every line feed in it is a line break.
    for (char c : support::json::Indent(models::ToJSON(instance), 2)) {
      out += c;
      if (c == '\n') out += "  ";
    }
  };
  // The context instance first: most runs read the file only that far.
  if (auto it = cache.find(CONTEXT_INSTANCE_KEY); it != cache.end()) add(it->first, it->second);
  for (const auto& [key, instance] : cache)
    if (key != CONTEXT_INSTANCE_KEY) add(key, instance);
  out += out.empty() ? "{}" : "\n}";
  return out;
}

Cache DecodeCache(std::string_view bytes) {
  auto file = support::json::Parse(bytes);
  if (!file.is_object()) throw std::runtime_error("the cache file does not hold a JSON object");
  Cache cache;
  for (const auto& [key, record] : file.items()) {
    if (!record.is_object()) throw std::runtime_error("the cache entry " + key + " is not a record");
    cache.emplace(key, models::FromJSON<models::Instance>(record));
  }
  return cache;
}

namespace {

[[noreturn]] void Damaged() {
  throw std::runtime_error("the cache file is damaged");
}

// How much of the cache file a run reads first: the context instance, written
// first, is within it.
constexpr std::size_t kCacheFirstRead = 65536;
// How much more is read at a time when a record lies further.
constexpr std::size_t kCachePiece = 65536;

// Walks the top level of a cache file, record by record, without reading
// what the records hold: only strings and brackets are told apart.
class CacheScanner {
 public:
  CacheScanner(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}

  std::size_t pos() const { return pos_; }
  void Blank() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void Expect(char c) {
    if (pos_ >= text_.size()) throw CacheTextEnds();
    if (text_[pos_] != c) Damaged();
    ++pos_;
  }
  // A string's text between its quotes, escapes as written.
  std::string_view String() {
    Expect('"');
    std::size_t start = pos_;
    SkipStringRest();
    return text_.substr(start, pos_ - 1 - start);
  }
  // A whole object, its nesting counted.
  std::string_view Object() {
    std::size_t start = pos_;
    Expect('{');
    int depth = 1;
    while (depth > 0) {
      if (pos_ >= text_.size()) throw CacheTextEnds();
      char c = text_[pos_++];
      if (c == '"')
        SkipStringRest();
      else if (c == '{' || c == '[')
        ++depth;
      else if (c == '}' || c == ']')
        --depth;
    }
    return text_.substr(start, pos_ - start);
  }

 private:
  void SkipStringRest() {
    for (;;) {
      if (pos_ >= text_.size()) throw CacheTextEnds();
      char c = text_[pos_++];
      if (c == '"') return;
      if (c == '\\') ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Whether a key as written in the file, escapes and all, is `key`.
bool KeyIs(std::string_view raw, std::string_view key) {
  if (raw.find('\\') == std::string_view::npos) return raw == key;
  std::string literal;
  literal.reserve(raw.size() + 2);
  literal += '"';
  literal += raw;
  literal += '"';
  return support::json::Parse(literal).get<std::string>() == key;
}

// How far a search has come: past the opening brace or not, and the first
// record not yet passed over.
struct ScanPoint {
  std::size_t at = 0;
  bool opened = false;
};

// FindCached from `point`, which moves past each record passed over, so a
// search that meets the end of the text (CacheTextEnds) can go on from there
// once more of the file is read.
std::optional<models::Instance> FindFrom(std::string_view bytes, std::string_view key, ScanPoint& point) {
  CacheScanner scan(bytes, point.at);
  if (!point.opened) {
    scan.Blank();
    scan.Expect('{');
    scan.Blank();
    if (scan.Peek() == '}') return std::nullopt;
    point = {scan.pos(), true};
  }
  for (;;) {
    scan.Blank();
    std::string_view raw = scan.String();
    scan.Blank();
    scan.Expect(':');
    scan.Blank();
    std::string_view record = scan.Object();
    if (KeyIs(raw, key)) return models::Decode<models::Instance>(record);
    scan.Blank();
    if (scan.Peek() == '}') return std::nullopt;
    scan.Expect(',');
    point.at = scan.pos();
  }
}

// The record of `key` in the file `reader` reads, read a piece at a time:
// the records passed over are dropped as the search goes, so it holds a
// piece and a record, never the whole file.
std::optional<models::Instance> FindCachedIn(sdk::file_helpers::FileReader& reader, std::string_view key) {
  ScanPoint point;
  for (;;) {
    try {
      return FindFrom(reader.Text(), key, point);
    } catch (const CacheTextEnds&) {
      if (reader.Whole()) throw;
    }
    reader.Text().erase(0, point.at);
    point.at = 0;
    reader.Read(kCachePiece);
  }
}

// The marks of the layout EncodeCache writes: the object's first key, and
// every record's key at the start of a line indented by two blanks (the
// records' own lines are indented further, and a JSON text holds no raw line
// feed, so nothing else starts so).
constexpr std::string_view kLayoutStart = "{\n  \"";
constexpr std::string_view kKeyLine = "\n  \"";
// How much of the file one step of the halving search reads at first.
constexpr std::size_t kProbe = 4096;

// The file is not in the layout EncodeCache writes.
class NotInLayout : public std::runtime_error {
 public:
  NotInLayout() : std::runtime_error("the cache file is not in the layout it is written in") {}
};

// A cache file read at any place.
class CacheFileAt {
 public:
  explicit CacheFileAt(const std::string& path)
      : in_(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) {
    if (!in_ || !in_.seekg(0, std::ios::end)) throw std::runtime_error("cannot read the cache file");
    size_ = static_cast<std::uint64_t>(in_.tellg());
  }
  std::uint64_t size() const { return size_; }
  // Up to `n` bytes from `at`, fewer at the end.
  std::string Read(std::uint64_t at, std::size_t n) {
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(n, at < size_ ? size_ - at : 0)),
                      '\0');
    in_.clear();
    if (!in_.seekg(static_cast<std::streamoff>(at)) ||
        !in_.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
      throw std::runtime_error("cannot read the cache file");
    return bytes;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

// A record's key line: where it starts, the key, and where its text ends.
struct KeyLine {
  std::uint64_t at;
  std::string key;
  std::uint64_t keyEnd;
};

// The first record's key line starting at `from` or after it and before `to`.
std::optional<KeyLine> NextKeyLine(CacheFileAt& file, std::uint64_t from, std::uint64_t to) {
  for (std::uint64_t at = from; at < to;) {
    std::string piece = file.Read(at, kProbe);
    if (piece.empty()) return std::nullopt;
    auto found = std::string_view(piece).find(kKeyLine);
    if (found == std::string_view::npos) {
      if (piece.size() < kKeyLine.size()) return std::nullopt;
      at += piece.size() - (kKeyLine.size() - 1);  // a mark may straddle two pieces
      continue;
    }
    const std::uint64_t line = at + found;
    if (line >= to) return std::nullopt;
    // The key, read on until its closing quote.
    std::string text = file.Read(line + 1, kProbe);
    for (std::size_t size = kProbe;; size *= 2) {
      try {
        CacheScanner scan(text, kKeyLine.size() - 2);
        std::string_view raw = scan.String();
        std::string decoded = raw.find('\\') == std::string_view::npos
                                  ? std::string(raw)
                                  : support::json::Parse("\"" + std::string(raw) + "\"").get<std::string>();
        return KeyLine{line, std::move(decoded), line + 1 + scan.pos()};
      } catch (const CacheTextEnds&) {
        if (text.size() < size) throw;
        text = file.Read(line + 1, size * 2);
      }
    }
  }
  return std::nullopt;
}

// The record of `key` in a file in the layout EncodeCache writes, records in
// key order after the context instance's: found by halving the file and
// reading a piece at each step, so a look-up in a file of thousands of
// records reads a few pieces of it. nullopt when it holds none; throws
// NotInLayout when the file is written otherwise (a record found is still
// read whole and checked).
std::optional<models::Instance> FindCachedInLayout(CacheFileAt& file, std::string_view key) {
  if (file.Read(0, kLayoutStart.size()) != kLayoutStart) throw NotInLayout();
  std::uint64_t lo = 1, hi = file.size();
  while (lo < hi) {
    const std::uint64_t mid = lo + (hi - lo) / 2;
    auto line = NextKeyLine(file, mid, hi);
    // The context instance's record stands first, outside the order.
    while (line && line->key == CONTEXT_INSTANCE_KEY) line = NextKeyLine(file, line->keyEnd, hi);
    if (!line || key < line->key) {
      hi = mid;  // no record starts in [mid, line) either
    } else if (line->key < key) {
      lo = line->keyEnd;
    } else {
      // The record after its key, read on until it is whole.
      for (std::size_t size = kProbe;; size *= 2) {
        std::string text = file.Read(line->keyEnd, size);
        try {
          CacheScanner scan(text, 0);
          scan.Blank();
          scan.Expect(':');
          scan.Blank();
          return models::Decode<models::Instance>(scan.Object());
        } catch (const CacheTextEnds&) {
          if (text.size() < size) throw;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<models::Instance> FindCached(std::string_view bytes, std::string_view key) {
  ScanPoint point;
  return FindFrom(bytes, key, point);
}

QuarnContext::QuarnContext(sdk::plugin::PluginContext& pc, std::vector<std::string> args, std::string dir,
                           std::unique_ptr<sdk::terminal::UI> ui, std::unique_ptr<api::QuarnClient> client)
    : Client(std::move(client)),
      UI(std::move(ui)),
      Plugin_context(pc),
      Args(std::move(args)),
      dir(std::move(dir)) {
  Load();
}

std::string QuarnContext::CachePath() const {
  return sdk::file_helpers::JoinPath({dir, "cache"});
}

void QuarnContext::Load() {
  std::string path = CachePath();
  // The cache only saves look-ups: a damaged file counts as an empty one and
  // is replaced by the next save. Anything but a regular file (a FIFO would
  // block the read) counts as no cache at all.
  if (!sdk::file_helpers::IsRegularFile(path)) return;
  cache.clear();
  try {
    unread = std::make_unique<sdk::file_helpers::FileReader>(path);
    unread->Read(kCacheFirstRead);
  } catch (const std::exception&) {
    unread.reset();
  }
  if (auto instance = cached(CONTEXT_INSTANCE_KEY)) contextInstance = std::move(instance);
}

std::optional<models::Instance> QuarnContext::cached(std::string_view key) {
  if (!unread) {
    auto it = cache.find(key);
    if (it == cache.end()) return std::nullopt;
    return it->second;
  }
  try {
    try {
      return FindCached(unread->Text(), key);
    } catch (const CacheTextEnds&) {
      if (unread->Whole()) throw;
    }
    // Not within the part read first: the file is searched again on a reader
    // of its own, so the part read first stays as it is for later look-ups
    // and for the store. In the layout it is written in, a few pieces of it
    // are read; otherwise it is read through, dropping what it passes over.
    try {
      CacheFileAt file(CachePath());
      return FindCachedInLayout(file, key);
    } catch (const NotInLayout&) {
    }
    sdk::file_helpers::FileReader onward(CachePath());
    return FindCachedIn(onward, key);
  } catch (const std::exception&) {
    unread.reset();
    cache.clear();
    return std::nullopt;
  }
}

void QuarnContext::readAll() {
  if (!unread) return;
  try {
    unread->ReadRest();
    cache = DecodeCache(unread->Text());
  } catch (const std::exception&) {
    cache.clear();
  }
  unread.reset();
}

void QuarnContext::Save() {
  readAll();
  saveError.clear();
  try {
    sdk::file_helpers::WriteFileAtomic(CachePath(), EncodeCache(cache), 0600);
  } catch (const std::exception& e) {
    // The run goes on with the store in memory; the next run sees the old file.
    saveError = e.what();
  }
}

void QuarnContext::Refresh(const models::Instances& instances) {
  unread.reset();
  cache.clear();
  for (const auto& instance : instances) cache.emplace(instance.Name, instance);
  if (contextInstance && cache.contains(contextInstance->Name) &&
      contextInstance->Name != CONTEXT_INSTANCE_KEY) {
    SetContextInstance(contextInstance->Name);
    return;
  }
  Save();
}

void QuarnContext::Fetch() {
  Refresh(Client->Instances());
}

void QuarnContext::SetContextInstance(const std::string& name) {
  readAll();
  for (bool refreshed = false;; refreshed = true) {
    auto it = name == CONTEXT_INSTANCE_KEY ? cache.end() : cache.find(name);
    if (it != cache.end()) {
      contextInstance = it->second;
      cache.insert_or_assign(std::string(CONTEXT_INSTANCE_KEY), it->second);
      Save();
      return;
    }
    if (refreshed)
      throw errors::InvalidUsageError(
          fmt::format("Instance '{}' does not exist.", sdk::terminal::EntityNameColor(name)));
    Fetch();
  }
}

void QuarnContext::UnSetContextInstance() {
  readAll();
  cache.erase(std::string(CONTEXT_INSTANCE_KEY));
  Save();
  contextInstance.reset();
}

models::Instance QuarnContext::GetContextInstance(sdk::plugin::PluginContext& pc) {
  if (contextInstance) return *contextInstance;
  throw std::runtime_error(i18n::T(
      "Context instance is not set yet. Use '{{.INSTANCESET}}' to set the context instance before running "
      "commands.",
      {{"INSTANCESET", sdk::terminal::CommandColor(pc.CLIName() + " quarn instance-set")}}));
}

models::Instance QuarnContext::GetInstanceByName(const std::string& name) {
  if (contextInstance && contextInstance->Name == name) return *contextInstance;
  for (bool refreshed = false;; refreshed = true) {
    if (name != CONTEXT_INSTANCE_KEY)
      if (auto instance = cached(name)) return *instance;
    if (refreshed)
      throw std::runtime_error(i18n::T("Instance {{.Instance}} does not exist.",
                                       {{"Instance", sdk::terminal::EntityNameColor(name)}}));
    Fetch();
  }
}

std::unique_ptr<QuarnContext> NewContext(sdk::plugin::PluginContext& pc, std::vector<std::string> args) {
  sdk::terminal::UserAskedForColors = pc.ColorEnabled();
  sdk::terminal::InitColorSupport();
  auto ui = sdk::terminal::NewStdUI();
  std::string dir = pc.PluginDirectory();
  if (!sdk::file_helpers::FileExists(dir)) {
    try {
      sdk::file_helpers::MakeDirs(dir, 0700);
    } catch (const std::exception&) {
      // Without the directory the cache is neither read nor written.
    }
  }
  auto client = api::NewQuarnClient(pc);
  return std::make_unique<QuarnContext>(pc, std::move(args), std::move(dir), std::move(ui),
                                        std::move(client));
}

}  // namespace quarn::context
