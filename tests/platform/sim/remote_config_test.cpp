/*
 * Takes the remote configuration model through its two steps: fetch gathers the values of
 * remote-config.json and those set by script, and activate puts them where the getters read. Both
 * steps answer in a later frame. The getters turn text into a boolean or a number, falling back to
 * false or zero; a missing name does so silently, unusable text with an error in the log. Defaults
 * lie beneath the activated values.
 */
#include "platform/sim/remote_config.hpp"

#include <string>

#include "platform/sim/network.hpp"
#include "sdk_fixture.hpp"
#include "support/temp_folder.hpp"

namespace {

class RemoteConfigTest : public SdkTest {
 protected:
  stv::SimulatedRemoteConfig& remote = engine.service<stv::SimulatedRemoteConfig>();
  test_support::TempFolder folder;

  // The file need not exist yet: tests write it after this call and the fetch still finds it.
  RemoteConfigTest() { remote.set_folder(folder.path()); }

  // Fetch and activate, as the version check does; the fetch status it ended with.
  stv::FetchStatus fetch_and_activate(double cache = 0) {
    bool fetched = false;
    remote.fetch(cache, [&] { fetched = true; });
    // The status turns to Pending within the call, even for a fetch that will fail or be answered
    // from the cache.
    EXPECT_EQ(remote.last_fetch_status(), stv::FetchStatus::Pending);
    frames(1);
    EXPECT_TRUE(fetched);
    // A failed fetch is not activated, so the values active before it stay in place.
    if (remote.last_fetch_status() == stv::FetchStatus::Success) {
      remote.activate(nullptr);
      frames(1);
    }
    return remote.last_fetch_status();
  }
};

TEST_F(RemoteConfigTest, FileValuesWithScriptValuesOnTop) {
  folder.write("remote-config.json",
               R"({"check": true, "live": 1.6, "text_num": "2.25", "flag_text": "FALSE"})");
  // "live" is in both sources, and the script's 1.7 must win over the file's 1.6. "override" is in
  // the script alone.
  remote.set_value("override", "7");
  remote.set_value("live", "1.7");
  EXPECT_FALSE(remote.get_bool("check"));  // nothing before a fetch is activated
  EXPECT_EQ(fetch_and_activate(), stv::FetchStatus::Success);
  EXPECT_TRUE(remote.get_bool("check"));
  EXPECT_DOUBLE_EQ(remote.get_double("live"), 1.7);
  EXPECT_DOUBLE_EQ(remote.get_double("text_num"), 2.25);
  EXPECT_FALSE(remote.get_bool("flag_text"));
  EXPECT_DOUBLE_EQ(remote.get_double("override"), 7);
  EXPECT_FALSE(remote.get_bool("missing"));
  EXPECT_EQ(remote.get_double("missing"), 0);
  // An empty log shows that text such as "2.25" and "FALSE" converts without complaint, and that
  // asking for a missing name is no error.
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivation) {
  remote.set_value("live", "2");
  bool fetched = false;
  remote.fetch(0, [&] { fetched = true; });
  frames(1);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(remote.get_double("live"), 0);
  bool changed = false;
  remote.activate([&](bool c) { changed = c; });
  frames(1);
  // The callback's flag is true here, where the activation moves "live" from 0 to 2.
  EXPECT_TRUE(changed);
  EXPECT_EQ(remote.get_double("live"), 2);
}

TEST_F(RemoteConfigTest, BadFilesAreReportedAndIgnored) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Syntax errors give a line and column: the first text has 13 characters, so the fault is met at
  // column 14, just past its end. Other errors give the path of the field instead.
  const Case cases[] = {
      {R"({"live": 1.6,)", ": line 1, column 14: syntax error"},
      {"", ": line 1, column 1: syntax error"},
      {R"([1, 2])", ": top level: expected an object, got an array"},
      {R"({"live": 1.6, "check": [true]})",
       ": /check: expected true or false, a number or a text, got an array"},
      {R"({"live": 1.6, "check": null})", ": /check: expected true or false, a number or a text, got null"},
      {R"({"live": {"v": 2}})", ": /live: expected true or false, a number or a text, got an object"},
      {R"({"live": 1.6, "live": 1.7})", ": /live: duplicate field"},
  };
  for (const Case& c : cases) {
    test_support::SimulatedEngine e;
    test_support::TempFolder f;
    f.write("remote-config.json", c.text);
    auto& r = e.service<stv::SimulatedRemoteConfig>();
    r.set_folder(f.path());
    r.set_value("scripted", "true");
    r.fetch(0, nullptr);
    e.frame(0.1f);
    r.activate(nullptr);
    e.frame(0.1f);
    // One bad field discards the whole file: in several rows "live" is a sound 1.6 and still reads
    // as 0.
    EXPECT_EQ(r.get_double("live"), 0) << c.text;
    EXPECT_TRUE(r.get_bool("scripted")) << c.text << ": script values still arrive";
    ASSERT_EQ(e.log().lines().size(), 1u) << c.text;
    const std::string& line = e.log().lines()[0].text;
    EXPECT_EQ(e.log().lines()[0].level, stv::LogLevel::Error);
    EXPECT_NE(line.find((f.path() / "remote-config.json").string() + c.problem), std::string::npos) << line;
    EXPECT_NE(line.find("; its values are ignored"), std::string::npos) << line;
  }
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongTypeReadAsFalseOrZeroWithAnError) {
  // 1e400 is beyond the range of a double, about 1.8e308, and is reported as not a number instead
  // of being read as infinity.
  folder.write("remote-config.json", R"({"live": "1.2.3", "check": "maybe", "big": "1e400"})");
  fetch_and_activate();
  EXPECT_EQ(remote.get_double("live"), 0);
  EXPECT_FALSE(remote.get_bool("check"));
  EXPECT_EQ(remote.get_double("big"), 0);
  EXPECT_EQ(log_count("\"live\": \"1.2.3\" is not a number"), 1);
  EXPECT_EQ(log_count("\"check\": \"maybe\" is not a boolean"), 1);
  EXPECT_EQ(log_count("\"big\": \"1e400\" is not a number"), 1);
}

// A remote value reaches the log escaped and cut: the server's bytes never act on a terminal.
TEST_F(RemoteConfigTest, BadValuesAreEchoedEscapedAndCut) {
  // JSON parsing turns these escapes into real control characters, a NUL among them, which the log
  // must escape again. The second value is 1 << 20, or 1,048,576, letters long, so a log line
  // under 1000 characters shows that it was cut.
  folder.write("remote-config.json",
               "{\"live\": \"\\u001b]0;x\\u0007\\u0000\", \"check\": \"" + std::string(1 << 20, 'y') + "\"}");
  fetch_and_activate();
  remote.get_double("live");
  remote.get_bool("check");
  EXPECT_EQ(log_count("\"live\": \"\\u001b]0;x\\u0007\\u0000\" is not a number"), 1);
  EXPECT_EQ(log_count("\"yyyyyyyy"), 1);
  for (const stv::LogLine& line : engine.log().lines()) EXPECT_LT(line.text.size(), 1000u);
}

TEST_F(RemoteConfigTest, FailingFetches) {
  // Set before the failing fetches, so reading 0 after them shows that they brought nothing in.
  // The two failures have different causes, a forced one and an unreachable network, and the last
  // fetch succeeds once both are lifted.
  remote.set_value("live", "2");
  remote.set_fetch_fails(true);
  EXPECT_EQ(fetch_and_activate(), stv::FetchStatus::Failure);
  remote.set_fetch_fails(false);
  engine.service<stv::SimulatedNetwork>().set_reachable(false);
  EXPECT_EQ(fetch_and_activate(), stv::FetchStatus::Failure);
  EXPECT_EQ(remote.get_double("live"), 0);
  engine.service<stv::SimulatedNetwork>().set_reachable(true);
  EXPECT_EQ(fetch_and_activate(), stv::FetchStatus::Success);
  EXPECT_EQ(remote.get_double("live"), 2);
}

TEST_F(RemoteConfigTest, CacheExpiry) {
  folder.write("remote-config.json", R"({"live": 1})");
  fetch_and_activate();
  folder.write("remote-config.json", R"({"live": 2})");
  // The file already says 2, but the previous fetch is well under 3600 s old, so 1 stays. A cache
  // age of 0 makes the next fetch read the file again.
  fetch_and_activate(3600);  // within the cache: the earlier values
  EXPECT_EQ(remote.get_double("live"), 1);
  fetch_and_activate(0);
  EXPECT_EQ(remote.get_double("live"), 2);
}

TEST_F(RemoteConfigTest, DefaultsUnderActiveValues) {
  bool done = false;
  remote.set_defaults({{"live", "1.5"}, {"check", "true"}}, [&] { done = true; });
  frames(1);
  EXPECT_TRUE(done);
  // Defaults can be read without a fetch or an activation.
  EXPECT_TRUE(remote.get_bool("check"));
  remote.set_value("live", "3");
  fetch_and_activate();
  EXPECT_EQ(remote.get_double("live"), 3);
  // "check" is not among the fetched values, so its default shows through, while the fetched 3
  // hides the default 1.5 for "live".
  EXPECT_TRUE(remote.get_bool("check"));
}

}  // namespace
