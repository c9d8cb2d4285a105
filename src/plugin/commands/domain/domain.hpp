#pragma once

#include <cstdint>
#include <string>

#include "plugin/command/base.hpp"
#include "plugin/command/posix/command.hpp"

// The domains (zones) of a service instance: add, pause, resume, show, list,
// remove and the activation check.
namespace quarn::domain {

/// The one-line description of the domain list; set by Register.
extern std::string _DOMAINS_SHORT;
/// The usage text of the domain list's "--per-page"; set by Register.
extern std::string _PER_PAGE_USAGE;

class domainAdd : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Shows one domain.
class Domain : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

class domainRemove : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

class DomainPause : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  // Pause and resume differ only in the progress line and the paused value sent.
  void run(cli::Context& c, bool pause);
};

class DomainResume : public DomainPause {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

class DomainActivationCheck : public Domain {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// The domain list, a command of the second (POSIX-style) model.
class Domains : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  std::int64_t page = 0;
  std::int64_t per_page = 0;
};

/// A fresh second-model command of the domain list over a fresh Domains
/// object, which its options fill; its pre-run step attaches that object to
/// `run` (nullptr when only the metadata is wanted).
posix::Command NewDomainsCommand(context::QuarnContext* run);

/// Sets the package texts, then appends domain-add, domain-pause,
/// domain-resume, domain, domains, domain-remove and domain-activation-check
/// to command::Commands.
void Register();

}  // namespace quarn::domain
