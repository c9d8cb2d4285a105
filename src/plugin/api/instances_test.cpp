/*
 * Tests QuarnClient::Instances against a fake server: a catalog query names the entry ids, then
 * each id's controller pages are followed through their next links. The fixture's `fake` both
 * answers and records requests, so each test serves its routes first and then checks what was
 * sent. Names reduces a result to its instance names so order can be compared; ServePage builds
 * one controller page of entry c1 with a chosen next link, so a test can shape a chain of pages by
 * hand.
 */
#include <gtest/gtest.h>

#include "plugin/api/api_testing.hpp"
#include "plugin/api/quarn_client.hpp"
#include "tests/support/instance_discovery.hpp"

namespace quarn::api {
namespace {

using testsupport::InstanceJson;
using testsupport::InstanceSpec;
using testsupport::kCatalogPath;
using testsupport::kCatalogQuery;
using testsupport::kInstancesPath;

class InstancesTest : public testing::ClientFixture {
 protected:
  static std::vector<std::string> Names(const models::Instances& instances) {
    std::vector<std::string> names;
    for (const auto& i : instances) names.push_back(i.Name);
    return names;
  }

  // The catalog with one entry "c1", without ServeInstances' controller routes.
  void ServeCatalogOfOne() {
    fake.On("GET", kCatalogPath).Query(kCatalogQuery).RespondJson({{"resources", {{{"id", "c1"}}}}});
  }
  void ServePage(const std::string& query, const std::vector<InstanceSpec>& specs, const std::string& next) {
    nlohmann::ordered_json resources = nlohmann::ordered_json::array();
    for (const auto& spec : specs) resources.push_back(InstanceJson(spec, "c1"));
    fake.On("GET", kInstancesPath)
        .Query(query)
        .RespondJson({{"rows_count", specs.size()}, {"next_url", next}, {"resources", resources}});
  }
};

// Of the six instances served, db and e name other services and are dropped by IsServiceInstance;
// the rest arrive in page order, id c1 before c/2.
TEST_F(InstancesTest, FollowsEachCatalogIdsPagesInOrderAndKeepsOnlyTheService) {
  testsupport::ServeInstances(
      fake,
      {{"c1",
        {{{"a"}, {"db", "databases-for-x"}, {"b", "quarnline-svcs-dev"}}, {{"c", "quarnline-svcs-ci"}}}},
       {"c/2", {{{"d"}}, {{"e", "other"}, {"f"}}}}});

  models::Instances instances = Client().Instances();

  EXPECT_EQ(Names(instances), (std::vector<std::string>{"a", "b", "c", "d", "f"}));
  auto sent = fake.Requests();
  // Five requests: the catalog, then two pages for c1 and two for c/2, in that order because each
  // id's pages are fetched one after another.
  ASSERT_EQ(sent.size(), 5u) << fake.Describe();
  EXPECT_EQ(sent[0].target, "/api/v1?include=%2A&q=quarnline-svcs");
  EXPECT_EQ(sent[1].target, "/v1/resource_instances?resource_id=c1");
  // The slash inside the id is percent-encoded, so c/2 travels as one query value.
  EXPECT_EQ(sent[3].target, "/v1/resource_instances?resource_id=c%2F2");
  // Second pages come from the controller's own links, used as given.
  for (size_t i : {2u, 4u}) {
    EXPECT_EQ(sent[i].path, kInstancesPath);
    EXPECT_NE(sent[i].query.find("&start="), std::string::npos) << sent[i].target;
  }
  // Every request, catalog and controller alike, carries the host's token in both headers.
  for (const auto& r : sent) {
    EXPECT_EQ(r.Header("Authorization"), host.json()["IAMToken"]) << r.target;
    EXPECT_EQ(r.Header("X-AUTH-USER-TOKEN"), host.json()["IAMToken"]) << r.target;
  }
  ASSERT_EQ(instances.size(), 5u);
  EXPECT_EQ(instances.begin()->Crn.String(), testsupport::InstanceCrn({"a"}));
}

// With no catalog entry the id loop never runs, so no controller request is made and the list
// stays empty.
TEST_F(InstancesTest, NoCatalogEntryIsAnEmptyList) {
  testsupport::ServeInstances(fake, {});

  EXPECT_TRUE(Client().Instances().empty());
}

// The overload that fills a caller's list pushes each page's instances before fetching the next,
// so a failure on page two leaves page one's a and b in place.
TEST_F(InstancesTest, AFailedPageKeepsTheInstancesBeforeIt) {
  ServeCatalogOfOne();
  ServePage("resource_id=c1", {{"a"}, {"b"}}, "/v1/resource_instances?resource_id=c1&start=2");
  fake.On("GET", kInstancesPath).Query("resource_id=c1&start=2").Respond(500, "controller down");

  models::Instances instances;
  try {
    Client().Instances(instances);
    FAIL() << "no error";
  } catch (const sdk::rest::ErrorResponse& e) {
    EXPECT_EQ(e.StatusCode, 500);
    EXPECT_EQ(e.Message, "controller down");
  }
  EXPECT_EQ(Names(instances), (std::vector<std::string>{"a", "b"}));
}

// Page one links to page two; page two's link then either repeats the first link, already in the
// followed set, or lacks a leading slash. Page two's b is kept because instances are stored before
// the link is checked.
TEST_F(InstancesTest, StopsAtALinkAnsweredBeforeOrOneThatIsNoPath) {
  struct Case {
    const char* name;
    std::string secondLink;
    std::string error;
  };
  const std::string link = "/v1/resource_instances?resource_id=c1&start=2";
  const Case cases[] = {
      {"repeated link", link, "resource controller answered the next page link '" + link + "' a second time"},
      {"not a path", "@127.0.0.2/steal",
       "resource controller answered a next page link that is not a path: '@127.0.0.2/steal'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServeCatalogOfOne();
    ServePage("resource_id=c1", {{"a"}}, link);
    ServePage("resource_id=c1&start=2", {{"b"}}, c.secondLink);
    // The fake's log grows across cases, so only this case's requests are counted: catalog, page
    // one, page two, and no fourth.
    size_t before = fake.Requests().size();

    models::Instances instances;
    try {
      Client().Instances(instances);
      FAIL() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.error);
    }
    EXPECT_EQ(Names(instances), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fake.Requests().size(), before + 3);
  }
}

// Each answer breaks one check of resourceIDs: a top-level array, a missing, null or non-array
// resources list, an entry that is not an object, a numeric id, an entry without id. The mixed
// list throws at its second entry, before any controller query.
TEST_F(InstancesTest, ACatalogAnswerOfAnotherShapeIsAnError) {
  const char* answers[] = {
      R"([])",
      R"({})",
      R"({"resources": null})",
      R"({"resources": {"id": "c1"}})",
      R"({"resources": ["c1"]})",
      R"({"resources": [{"id": "c1"}, {"id": 5}]})",
      R"({"resources": [{"name": "c1"}]})",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    fake.On("GET", kCatalogPath).Respond(200, answer);

    EXPECT_THROW(Client().Instances(), sdk::rest::DecodeError);
  }
}

}  // namespace
}  // namespace quarn::api
