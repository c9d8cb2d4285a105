#pragma once

#include <string>

#include "plugin/command/base.hpp"

// The edge certificates of one domain (zone): custom certificates that users
// upload, update and reprioritise, and the certificate packs the service
// issues, which users order, list, show and delete.
namespace quarn::certificate {

/// The name of the certificate id argument.
extern const std::string ARGS_CERT;

/// `certificate-upload`: a custom certificate from JSON input.
class CertUpload : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string getDesc() const;
};

/// `certificate-update`: new material or bundle method for a custom certificate.
class CertUpdate : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string getDesc() const;
};

/// `certificate-priority-change`: the order in which the custom certificates are tried.
class CertPriorityChange : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string getDesc() const;
};

/// `certificate-order`: a dedicated pack for the domain's own name or for given host names.
class CertOrder : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `certificate`: one pack, by id or the universal one, found in the domain's pack list.
class CertShow : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  bool universal = false;
  std::string certID;
};

/// `certificate-delete`: a pack or custom certificate, after a confirmation unless forced.
class CertDelete : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

  bool Force = false;
};

/// `certificates`: every pack of the domain.
class CertificateList : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// Appends the seven commands to command::Commands: certificate-upload,
/// certificate-update, certificate-priority-change, certificate-order,
/// certificate, certificate-delete, certificates.
void Register();

}  // namespace quarn::certificate
