#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "plugin/command/base.hpp"

// The DNS records of one domain (zone) of a service instance: create,
// replace, show, delete and list them, and move them in bulk as a zone file.
namespace quarn::dnsrecord {

/// `dns-record`: one record's details. Its shared operations serve the
/// other record commands.
class dnsRecord : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 protected:
  /// The domain id and the record id, the only two positional arguments.
  std::pair<std::string, std::string> getDnsRecordID(const cli::Context& c) const;
  /// The heading of one record family's block of the JSON help.
  std::string getDescStart(std::string_view types) const;
  /// The usage text of "--json-str" of create and update: the supported
  /// types, then one block per record family.
  std::string getDesc() const;
};

/// `dns-record-create`: a new record from JSON input.
class dnsRecordCreate : public dnsRecord {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `dns-record-update`: replaces a record with JSON input.
class dnsRecordUpdate : public dnsRecord {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `dns-record-delete`: removes a record without asking.
class dnsRecordDelete : public dnsRecord {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;
};

/// `dns-records`: one page of a domain's records, filtered and ordered by
/// the service.
class dnsRecords : public dnsRecord {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string recordType;
  std::string name;
  std::string content;
  std::int64_t page = 1;
  std::int64_t perPage = 20;
  std::string order;
  std::string direction;
  std::string match;
};

/// `dns-records-import`: uploads a zone file for the service to turn into records.
class dnsRecordImports : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string file;
};

/// `dns-records-export`: the domain's records as a zone file, on standard
/// output or in a file.
class dnsRecordExports : public command::BaseCommand {
 public:
  std::string_view CommandName() const override;
  command::CommandMetadata GetMetadata() override;
  void Run(cli::Context& c) override;

 private:
  std::string file;
};

/// Appends the seven commands to command::Commands: dns-record-create,
/// dns-record-update, dns-record, dns-record-delete, dns-records,
/// dns-records-import, dns-records-export.
void Register();

}  // namespace quarn::dnsrecord
