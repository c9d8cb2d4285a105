// Service answers are outside input: decoding any bytes into the records and
// printing them back as JSON either works or throws the decoding error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "plugin/models/dns_record.hpp"
#include "plugin/models/instance.hpp"
#include "plugin/models/json_fields.hpp"
#include "plugin/models/zone.hpp"
#include "plugin/models/zone_overview.hpp"
#include "plugin/models/zone_setting.hpp"
#include "support/json_writer.hpp"

namespace {

template <class T>
void Try(const quarn::utils::Value& answer) {
  try {
    auto record = quarn::models::FromJSON<T>(answer);
    (void)support::json::Indent(quarn::models::ToJSON(record));
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quarn::utils::Value answer;
  try {
    answer = quarn::models::json_fields::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  using namespace quarn::models;
  Try<DnsRecordsResponse>(answer);
  Try<DnsRecordResponse>(answer);
  Try<DomainsResponse>(answer);
  Try<OverviewResponseV2>(answer);
  Try<DomainSettingsResponse>(answer);
  Try<InstancesResponse>(answer);
  return 0;
}
