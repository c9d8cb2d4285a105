#include <fmt/format.h>

#include <set>
#include <stdexcept>
#include <utility>

#include "plugin/api/quarn_client.hpp"

// Discovery of the user's instances: the resource catalog names the service's
// catalog entries, the resource controller lists each entry's instances page
// by page.
namespace quarn::api {
namespace {

bool IsServiceInstance(const models::Instance& instance) {
  const auto& name = instance.Crn.ServiceName;
  return name == SERVICE_NAME || name == SERVICE_NAME_DEV || name == SERVICE_NAME_CI;
}

}  // namespace

std::vector<std::string> QuarnClient::resourceIDs() {
  auto request =
      sdk::rest::GetRequest(catalogEndpoint).Query("include", "*").Query("q", std::string(SERVICE_NAME));
  nlohmann::json answer;
  do_(request, answer);

  auto resources = answer.is_object() ? answer.find("resources") : answer.end();
  if (resources == answer.end() || !resources->is_array())
    throw sdk::rest::DecodeError("resource catalog answer has no \"resources\" list");
  std::vector<std::string> ids;
  for (const auto& entry : *resources) {
    auto id = entry.is_object() ? entry.find("id") : entry.end();
    if (id == entry.end() || !id->is_string())
      throw sdk::rest::DecodeError("resource catalog entry has no text \"id\"");
    ids.push_back(id->get<std::string>());
  }
  return ids;
}

void QuarnClient::Instances(models::Instances& into) {
  const std::string firstPage = rcEndpoint + "/v1/resource_instances";
  for (const auto& id : resourceIDs()) {
    auto request = sdk::rest::GetRequest(firstPage).Query("resource_id", id);
    std::set<std::string> followed;
    while (true) {
      models::InstancesResponse page;
      do_(request, page);
      for (auto& instance : page.Resources)
        if (IsServiceInstance(instance)) into.push_back(std::move(instance));
      if (page.NextUrl.empty()) break;
      // The link is joined to the controller base: text that is not a path
      // ("@host/...") would send the token to another host.
      if (!page.NextUrl.starts_with('/'))
        throw std::runtime_error(fmt::format(
            "resource controller answered a next page link that is not a path: '{}'", page.NextUrl));
      // A controller that links back to a page it already gave would otherwise be followed forever.
      if (!followed.insert(page.NextUrl).second)
        throw std::runtime_error(
            fmt::format("resource controller answered the next page link '{}' a second time", page.NextUrl));
      request = sdk::rest::GetRequest(rcEndpoint + page.NextUrl);
    }
  }
}

models::Instances QuarnClient::Instances() {
  models::Instances instances;
  Instances(instances);
  return instances;
}

}  // namespace quarn::api
