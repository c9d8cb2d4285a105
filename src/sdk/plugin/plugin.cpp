/*
 * Runs the plug-in side of the host protocol. StartWithArgs either answers the metadata request,
 * by writing MetadataJSON to the output descriptor, or builds the context and the translate
 * function and then hands control to the plug-in's Run. Afterwards a failed write to standard
 * output turns the exit status into 1. Failures before Run are written to the error stream, and
 * the run returns 1. MetadataWriter appends compact JSON straight into a string; its only state is
 * whether the next member is the first of its container.
 */
#include "sdk/plugin/plugin.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <exception>
#include <iostream>
#include <string>

#include "sdk/abort.hpp"
#include "sdk/i18n/i18n.hpp"
#include "sdk/plugin/process.hpp"
#include "sdk/plugin/write_all.hpp"
#include "sdk/skyvar/configuration/config_helpers/config_helpers.hpp"
#include "sdk/skyvar/configuration/core_config/repository.hpp"
#include "sdk/skyvar/terminal/console.hpp"
#include "sdk/skyvar/terminal/output_state.hpp"
#include "sdk/skyvar/version.hpp"
#include "support/json_writer.hpp"

namespace sdk::plugin {
namespace {

constexpr const char* kMetadataRequest = "SendMetadata";

// The metadata answer is written straight into its text, members in the order
// the host reads them: it is the whole work of the host's most frequent request,
// and a JSON tree of every command built first would cost more than the rest.
class MetadataWriter {
 public:
  std::string Take() { return std::move(out_); }

  // `members` writes the Key and value pairs; Open marks the first of them, so no comma comes
  // before it.
  void Object(auto&& members) {
    Open('{');
    members();
    Close('}');
  }
  template <class T, class F>
  void List(const std::optional<std::vector<T>>& items, F&& element) {
    // An absent list is written as null and an empty one as [].
    if (!items) {
      Raw("null");
      return;
    }
    Open('[');
    for (const auto& item : *items) {
      Next();
      element(item);
    }
    Close(']');
  }

  // The comma comes before the key, and the chained call writes the value after the colon, e.g.
  // {"Major":1,"Minor":2,"Build":3}.
  MetadataWriter& Key(std::string_view key) {
    Next();
    support::json::AppendQuoted(out_, key);
    out_ += ':';
    return *this;
  }
  void Text(std::string_view text) { support::json::AppendQuoted(out_, text); }
  void Bool(bool value) { Raw(value ? "true" : "false"); }
  void Int(int value) { Raw(std::to_string(value)); }
  void Texts(const std::optional<std::vector<std::string>>& texts) {
    List(texts, [this](const std::string& t) { Text(t); });
  }
  void Version(const VersionType& v) {
    Object([&] {
      Key("Major").Int(v.Major);
      Key("Minor").Int(v.Minor);
      Key("Build").Int(v.Build);
    });
  }

 private:
  void Raw(std::string_view text) { out_ += text; }
  void Open(char c) {
    out_ += c;
    first_ = true;
  }
  void Close(char c) {
    out_ += c;
    // After a nested object or list closes, the next member of the parent still needs its comma.
    first_ = false;
  }
  // A comma before every member or element but the first of its object or list.
  void Next() {
    if (!first_) out_ += ',';
    first_ = false;
  }

  std::string out_;
  bool first_ = true;
};

std::vector<std::string> nameAnd(const std::string& name,
                                 const std::optional<std::vector<std::string>>& more) {
  // The name always comes first, then any aliases in their stored order.
  std::vector<std::string> names{name};
  if (more) names.insert(names.end(), more->begin(), more->end());
  return names;
}

// Reports a failure that stops the run before the plug-in has it in hand.
int fail(const StdStreams& streams, const std::string& message) {
  // A null Err falls back to std::cerr.
  std::ostream& err = streams.Err ? *streams.Err : std::cerr;
  err << message << '\n';
  err.flush();
  return 1;
}

int sendMetadata(Plugin& plugin, const StdStreams& streams) {
  PluginMetadata metadata = plugin.GetMetadata();
  // Set here whatever the plug-in returned, so the host sees the version of this runtime.
  metadata.SDKVersion = {skyvar::Version.Major, skyvar::Version.Minor, skyvar::Version.Build};
  try {
    // writeAll reports failures as std::system_error; its message goes to the error stream and the
    // exit status is 1.
    writeAll(streams.OutFd, MetadataJSON(metadata));
  } catch (const std::system_error& e) {
    return fail(streams, fmt::format("could not send the metadata: {}", e.code().message()));
  }
  return 0;
}

}  // namespace

std::string VersionType::String() const {
  return fmt::format("{}.{}.{}", Major, Minor, Build);
}

std::vector<std::string> Command::NameAndAliases() const {
  // The single Alias counts only when Aliases is absent or empty; e.g. Name "ls", Alias "l" and no
  // Aliases give {"ls", "l"}.
  if ((!Aliases || Aliases->empty()) && !Alias.empty()) return {Name, Alias};
  return nameAnd(Name, Aliases);
}

std::vector<std::string> Namespace::NameAndAliases() const {
  return nameAnd(Name, Aliases);
}

std::vector<std::string> PluginMetadata::NameAndAliases() const {
  return nameAnd(Name, Aliases);
}

std::string MetadataJSON(const PluginMetadata& m) {
  MetadataWriter w;
  w.Object([&] {
    w.Key("Name").Text(m.Name);
    w.Key("Aliases").Texts(m.Aliases);
    w.Key("Version").Version(m.Version);
    w.Key("MinCliVersion").Version(m.MinCliVersion);
    w.Key("Namespaces").List(m.Namespaces, [&](const Namespace& n) {
      w.Object([&] {
        w.Key("ParentName").Text(n.ParentName);
        w.Key("Name").Text(n.Name);
        w.Key("Aliases").Texts(n.Aliases);
        w.Key("Description").Text(n.Description);
      });
    });
    w.Key("Commands").List(m.Commands, [&](const Command& c) {
      w.Object([&] {
        w.Key("Namespace").Text(c.Namespace);
        w.Key("Name").Text(c.Name);
        w.Key("Alias").Text(c.Alias);
        w.Key("Aliases").Texts(c.Aliases);
        w.Key("Description").Text(c.Description);
        w.Key("Usage").Text(c.Usage);
        w.Key("Flags").List(c.Flags, [&](const Flag& f) {
          w.Object([&] {
            w.Key("Name").Text(f.Name);
            w.Key("Description").Text(f.Description);
            w.Key("HasValue").Bool(f.HasValue);
            w.Key("Hidden").Bool(f.Hidden);
          });
        });
        w.Key("Hidden").Bool(c.Hidden);
      });
    });
    w.Key("SDKVersion").Version(m.SDKVersion);
  });
  return w.Take();
}

int Start(Plugin& plugin, int argc, const char* const* argv) {
  return StartWithArgs(plugin, ProcessArguments(argc, argv));
}

int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args, const StdStreams& streams) {
  std::unique_ptr<PluginContext> context;
  try {
    // Checked before any configuration is touched, and only for exactly one argument.
    if (args.size() == 1 && args[0] == kMetadataRequest) return sendMetadata(plugin, streams);
    terminal::IgnoreBrokenPipe();
    context = InitPluginContext(plugin.Name());
    // The first read of the host configuration: a file that cannot be loaded
    // aborts here, before the plug-in's own handler exists.
    i18n::SetT(i18n::Tfunc({context->Locale()}));
  } catch (const Abort& e) {
    return fail(streams, e.what());
  }
  // Outside the try, so an Abort thrown by Run passes through to the caller.
  plugin.Run(*context, args);
  // Output that never arrived makes the run a failure.
  return terminal::ReportWriteError(std::cout, streams.Err ? *streams.Err : std::cerr) ? 1 : 0;
}

std::unique_ptr<PluginContext> InitPluginContext(const std::string& pluginName) {
  auto repository = core_config::NewCoreConfig(
      [](const std::exception& e) { throw Abort("configuration error: " + std::string(e.what())); });
  return createPluginContext(config_helpers::PluginDir(pluginName), std::move(repository));
}

}  // namespace sdk::plugin
