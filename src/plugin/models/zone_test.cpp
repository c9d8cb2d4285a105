/*
 * Tests for zones: the detail view with times, status and name servers, the six statuses that are
 * shown, the list view, and the JSON written for a zone lacking optional members.
 */
#include "plugin/models/zone.hpp"

#include <gtest/gtest.h>

#include "plugin/models/models_testing.hpp"

namespace quarn::models {
namespace {

TEST(ZoneTest, DetailViewWithTimesStatusAndNameServers) {
  auto d = Decode<DomainResponse>(R"({"success":true,"result":{"id":"z1","name":"example.com",
      "created_on":"2018-11-02T09:41:26.353148Z","status":"active","paused":true,"original_registrar":"reg",
      "original_dnshost":"host","original_name_servers":["a.ns"],"name_servers":["x.ns","y.ns"]}})")
               .Result;
  EXPECT_EQ(Shown(d),
            "                          \n"
            "ID                     z1   \n"
            "Created On             2018-11-02 09:41:26.353148 +0000 UTC   \n"
            "Modified On            N/A   \n"
            "Name                   example.com   \n"
            "Original Registrar     reg   \n"
            "Origin DNS Host        host   \n"
            "Status                 active   \n"
            "Paused                 true   \n"
            "Original Name Server   a.ns   \n"
            "Name Servers           x.ns, y.ns   \n");
  auto j = ToJSON(d);
  // The creation time is written back with its microseconds. The unset modification time is left
  // out of the JSON, while the detail view shows it as N/A.
  EXPECT_EQ(j["created_on"], "2018-11-02T09:41:26.353148Z");
  EXPECT_FALSE(j.contains("modified_on"));
}

TEST(ZoneTest, StatusesOutsideTheKnownSixShowEmpty) {
  for (const char* s : {"active", "pending", "initializing", "moved", "deleted", "deactivated"})
    EXPECT_EQ(Domain::i18nStatus(s), s);
  // Status matching is case-sensitive; any other text, the empty status included, is shown as an
  // empty text.
  EXPECT_EQ(Domain::i18nStatus("Active"), "");
  EXPECT_EQ(Domain::i18nStatus(""), "");

  auto list = Decode<DomainsResponse>(R"({"result_info":{"page":1,"count":2},
      "result":[{"id":"a","name":"a.example.com","status":"archived"},
                {"id":"b","name":"b.example.com","status":"pending"}]})");
  EXPECT_EQ(list.ResultInfo.Count, 2);
  // "archived" is not one of the six statuses, so its Status cell is empty.
  EXPECT_EQ(Shown(list.Result),
            "ID   Name            Status    Paused   \n"
            "a    a.example.com             false   \n"
            "b    b.example.com   pending   false   \n");
}

TEST(ZoneTest, JSONOfAZoneWithoutTimesOrNameServers) {
  auto d = Decode<Domain>(R"({"id":"z","name":"n","name_servers":[]})");
  // The absent original_name_servers is written as null, while the empty name_servers given is
  // written as []; that empty list shows as an empty Name Servers cell.
  EXPECT_EQ(PrintedJSON(d), R"({
    "id": "z",
    "name": "n",
    "original_registrar": "",
    "original_dnshost": "",
    "status": "",
    "paused": false,
    "original_name_servers": null,
    "name_servers": []
})");
  EXPECT_TRUE(Shown(d).ends_with("Name Servers              \n")) << Shown(d);
}

}  // namespace
}  // namespace quarn::models
