/*
 * Tests EditOrigins and ParseAddOrigin on a pool with two origins. The tests cover what is
 * stripped before the pool goes back, that fields the models do not read survive, and how enable,
 * disable, remove and add combine. They also cover the order in which errors are raised and how
 * add values and weights are parsed. Failure runs one edit and returns the exception text, or an
 * empty string when the edit succeeds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/commands/glb/glb.hpp"
#include "plugin/errors/errors.hpp"
#include "support/json_writer.hpp"
#include "tests/support/scoped_colors.hpp"

namespace quarn::glb {
namespace {

// The fixture pool carries an id and creation time. Its web1 is disabled and has a failure_reason,
// its web2 is enabled, and both weigh 1.
utils::Value Pool() {
  return utils::Value::parse(R"({"id":"p1","created_on":"2024-01-02T03:04:05Z",
      "name":"p","origins":[
        {"name":"web1","address":"192.0.2.1","enabled":false,"weight":1,"failure_reason":"timeout"},
        {"name":"web2","address":"192.0.2.2","enabled":true,"weight":1}]})");
}

// Summarises the origins in order as the name plus '+' when enabled or '-' when not, so the
// fixture reads web1-, web2+.
std::vector<std::string> Names(const utils::Value& pool) {
  std::vector<std::string> names;
  for (const auto& o : pool["origins"])
    names.push_back(o["name"].get<std::string>() + (o["enabled"].get<bool>() ? "+" : "-"));
  return names;
}

// The error text of an edit, colours off.
std::string Failure(OriginEdits edits, utils::Value pool = Pool()) {
  // Colours are turned off so that origin names inside error texts compare as plain text.
  testsupport::ScopedColors colors(false);
  try {
    EditOrigins(pool, std::move(edits));
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// With no edits, id and created_on are dropped and web1's failure_reason is cleared, while enabled
// and weight stay as sent.
TEST(OriginEditTest, NoEditsSendsThePoolBackWithoutIdTimesAndFailureReasons) {
  auto pool = Pool();
  EditOrigins(pool, {});
  EXPECT_EQ(support::json::Compact(pool),
            R"({"name":"p","origins":[)"
            R"({"name":"web1","address":"192.0.2.1","enabled":false,"weight":1},)"
            R"({"name":"web2","address":"192.0.2.2","enabled":true,"weight":1}]})");
}

// Fields the models do not read are kept: origin_steering, latitude, each origin's header and
// virtual_network_id. Web1 becomes enabled and web2 is removed. Web4 is appended with enabled
// false, weight 0 and healthy false, the values an added origin gets when none are given.
TEST(OriginEditTest, WhatTheProgramDoesNotKnowGoesBackAsTheServiceSentIt) {
  auto pool = utils::Value::parse(R"({"id":"p1","name":"p","origin_steering":{"policy":"random"},
      "latitude":12.5,"origins":[
        {"name":"web1","address":"192.0.2.1","enabled":false,"weight":1,"header":{"Host":["a.example.com"]}},
        {"name":"web2","address":"192.0.2.2","enabled":true,"weight":1,"header":{"Host":["b.example.com"]}},
        {"name":"web3","address":"192.0.2.3","enabled":true,"weight":0.5,"virtual_network_id":"v1"}]})");
  EditOrigins(pool, {.enable = {"web1"}, .remove = {"web2"}, .add = {"name=web4,address=192.0.2.4"}});
  EXPECT_EQ(
      support::json::Compact(pool),
      R"({"name":"p","origin_steering":{"policy":"random"},"latitude":12.5,"origins":[)"
      R"({"name":"web1","address":"192.0.2.1","enabled":true,"weight":1,"header":{"Host":["a.example.com"]}},)"
      R"({"name":"web3","address":"192.0.2.3","enabled":true,"weight":0.5,"virtual_network_id":"v1"},)"
      R"({"name":"web4","address":"192.0.2.4","enabled":false,"weight":0,"healthy":false}]})");
}

// None of these answers is a pool whose origins are an array of objects: null, a string, a null
// origin, and an object in place of the array. Each is refused with a "json: cannot unmarshal"
// error before any edit.
TEST(OriginEditTest, APoolTheServiceDidNotSendIsNotSentBack) {
  for (const char* answer : {"null", R"("p1")", R"({"origins":[null]})", R"({"origins":{"name":"web1"}})"})
    EXPECT_THAT(Failure({}, utils::Value::parse(answer)), testing::StartsWith("json: cannot unmarshal"))
        << answer;
}

// Edits match an origin by name or by address. A removed origin that is added again goes to the
// end. Web10 does not clash with web1 because an add's items are compared whole as "name=web1",
// never by prefix.
TEST(OriginEditTest, EditsByNameOrAddressAndAddedOriginsGoLast) {
  struct Case {
    const char* name;
    OriginEdits edits;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"enable by address, disable by name",
       {.enable = {"192.0.2.1"}, .disable = {"web2"}},
       {"web1+", "web2-"}},
      {"disable and remove one origin is no conflict", {.disable = {"web2"}, .remove = {"web2"}}, {"web1-"}},
      {"removed and added again goes last",
       {.remove = {"web1"}, .add = {"name=web1,address=192.0.2.9"}},
       {"web2+", "web1-"}},
      {"a longer name is another origin",
       {.add = {"name=web10,address=h,enabled=True"}},
       {"web1-", "web2+", "web10+"}},
  };
  for (const auto& c : cases) {
    auto pool = Pool();
    EditOrigins(pool, c.edits);
    EXPECT_EQ(Names(pool), c.want) << c.name;
  }
}

// The enable/disable clash is raised inside the origin loop, so it comes before any duplicate-add
// check on later origins. Values left over are raised after the loop but before any add value is
// parsed, so "bad" never fails.
TEST(OriginEditTest, ConflictsAreReportedInTheirOrder) {
  struct Case {
    const char* name;
    OriginEdits edits;
    std::string want;
  };
  const Case cases[] = {
      {"both options before a duplicate",
       {.enable = {"web1"}, .disable = {"web1"}, .add = {"name=web1,address=h"}},
       "Incorrect Usage. Invalid parameter. Can not set origin 'web1' for both '--enable-origin' and "
       "'--disable-origin'."},
      {"names no origin in both lists",
       {.enable = {"x"}, .disable = {"x"}},
       "Incorrect Usage. Invalid parameter. Can not find origin 'x'."},
      {"left values in list order, taken ones moved",
       {.enable = {"web1", "x", "y", "web1"}, .remove = {"z", "y"}},
       "Incorrect Usage. Invalid parameter. Can not find origin 'web1,x,y,z'."},
      {"not found before an add value is parsed",
       {.remove = {"x"}, .add = {"bad"}},
       "Incorrect Usage. Invalid parameter. Can not find origin 'x'."},
  };
  for (const auto& c : cases) EXPECT_EQ(Failure(c.edits), c.want) << c.name;
}

// A later key overwrites an earlier one, so weight 2 is replaced by 0.125. An origin defaults to
// enabled false and weight 0. An item with two '=' is a usage error, while a bad number throws a
// plain runtime_error.
TEST(OriginEditTest, AddValues) {
  auto o = ParseAddOrigin("name=a,address=h");
  EXPECT_FALSE(o.Enabled);
  EXPECT_EQ(o.Weight, 0);
  o = ParseAddOrigin("weight=2,name=a,address=h,weight=0.125,enabled=1");
  EXPECT_EQ(o.Weight, 0.125);
  EXPECT_TRUE(o.Enabled);
  EXPECT_THROW(ParseAddOrigin("name=a=b,address=h"), errors::InvalidUsageError);
  EXPECT_THROW(ParseAddOrigin("name=a,address=h,weight=1e999"), std::runtime_error);
  EXPECT_THROW(ParseAddOrigin("name=a,address=h,weight= 1"), std::runtime_error);
}

// A weight must be a finite decimal number. Hex and hex-float forms are syntax errors, NaN and Inf
// are not finite, 1e400 is out of range, and an empty weight is a syntax error. Each must arrive
// as a runtime_error that is not an InvalidUsageError.
TEST(OriginEditTest, AWeightIsAFiniteNumberInDecimalNotation) {
  struct Case {
    const char* weight;
    const char* why;
  } cases[] = {
      {"0x10", "invalid syntax"},     {"0x1p4", "invalid syntax"},     {"NaN", "not a finite number"},
      {"Inf", "not a finite number"}, {"1e400", "value out of range"}, {"", "invalid syntax"},
  };
  for (const auto& c : cases) {
    try {
      ParseAddOrigin(std::string("name=a,address=h,weight=") + c.weight);
      ADD_FAILURE() << c.weight << " accepted";
    } catch (const errors::InvalidUsageError& e) {
      ADD_FAILURE() << c.weight << ": a usage error: " << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), "converting \"" + std::string(c.weight) + "\" to a number: " + c.why);
    }
  }
  // Exponent notation is still decimal: 2.5e-1 is accepted and gives 0.25.
  EXPECT_EQ(ParseAddOrigin("name=a,address=h,weight=2.5e-1").Weight, 0.25);
}

}  // namespace
}  // namespace quarn::glb
