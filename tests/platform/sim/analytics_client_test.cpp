/*
 * Runs the analytics model against a real temporary folder: a logged event is kept in memory, told
 * to listeners and, once a folder is set, appended to analytics.jsonl as one JSON object per line.
 * The tests read the file back through the content parser, so escaping and field names are checked
 * as a reader would meet them. Failed writes are checked through the engine's log: one report for
 * a folder, with the events still held in memory.
 */
#include "platform/sim/analytics_client.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content/content.hpp"
#include "platform/sim/clock.hpp"
#include "sdk_fixture.hpp"
#include "support/temp_folder.hpp"

namespace {

class AnalyticsClientTest : public SdkTest {
 protected:
  stv::SimulatedAnalytics& client = engine.service<stv::SimulatedAnalytics>();
  test_support::TempFolder folder;

  // Reads the whole file anew on each call, so a test can look again after more appends. A file
  // that does not exist gives an empty list.
  std::vector<stv::ContentNode> file_lines() const {
    std::vector<stv::ContentNode> out;
    std::ifstream in(folder.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
      out.push_back(stv::parse_content(line, "analytics.jsonl"));
    return out;
  }
};

TEST_F(AnalyticsClientTest, EventsGoToMemoryAndToJsonLines) {
  client.set_folder(folder.path());
  // The clock is pinned so the time field can be compared as text. No frame runs before the
  // events, so it has not moved on.
  engine.service<stv::SimulatedClock>().set(*stv::DateTime::parse("2026-03-04 05:06:07"));
  std::vector<std::string> heard;
  const stv::Registration listening =
      client.add_listener([&](const stv::AnalyticsEvent& e) { heard.push_back(e.name); });
  client.log_event("Car_Enter");
  client.log_event("CarEnter_Name\"Big\" \\ Truck");  // names come from scene data: quotes survive
  client.log_event("Car_Enter");

  ASSERT_EQ(client.events().size(), 3u);
  EXPECT_EQ(client.count("Car_Enter"), 2);
  EXPECT_EQ(client.count("Car_Enter", 1), 1);
  EXPECT_EQ(heard.size(), 3u);
  const auto lines = file_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].at("name").to_string(), "CarEnter_Name\"Big\" \\ Truck");
  EXPECT_EQ(lines[0].at("time").to_string(), "2026-03-04 05:06:07");
  // Two fields and no more: name and time.
  EXPECT_EQ(lines[0].members().size(), 2u);

  // A new client on the same folder appends.
  test_support::SimulatedEngine again;
  again.service<stv::SimulatedAnalytics>().set_folder(folder.path());
  again.service<stv::SimulatedAnalytics>().log_event("Gameplay_Started");
  EXPECT_EQ(file_lines().size(), 4u);
}

TEST_F(AnalyticsClientTest, TheFileIsPrivateWhateverTheUmask) {
  client.set_folder(folder.path());
  // With a umask of 0 nothing is masked off at creation, so the 0600 found below must come from
  // the client's own choice. The old mask is put back before the checks because it belongs to the
  // whole process, and a failing ASSERT would return early and leave it changed.
  const mode_t old_umask = umask(0);
  client.log_event("A");
  umask(old_umask);
  struct stat st {};
  ASSERT_EQ(stat((folder.path() / "analytics.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(AnalyticsClientTest, UnwritableFileIsReportedOnceAndEventsStayInMemory) {
  // Two levels of the path do not exist, so both appends fail, yet the log holds one report.
  client.set_folder(folder.path() / "missing" / "deeper");
  client.log_event("A");
  client.log_event("B");
  EXPECT_EQ(log_count("cannot append analytics events"), 1);
  EXPECT_EQ(log_count((folder.path() / "missing").string()), 1);
  EXPECT_EQ(client.events().size(), 2u);
}

// A link planted as the events file once had every event appended to whatever it named.
TEST_F(AnalyticsClientTest, ALinkOrAFifoAsTheFileIsRefusedAndLeftAlone) {
  const test_support::TempFolder elsewhere;
  const std::filesystem::path target = elsewhere.path() / "target.txt";
  std::ofstream(target) << "theirs\n";
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    const char* said;
  };
  // The link to nothing needs its own row, since opening it with creation allowed would make the
  // file it names. A FIFO without a reader would hold up an ordinary blocking open for writing, so
  // the refusal has to come without waiting.
  const Case cases[] = {
      {"link to a file", [&](const auto& f) { std::filesystem::create_symlink(target, f); },
       "is a symbolic link; nothing is written through it"},
      {"link to nothing",
       [&](const auto& f) { std::filesystem::create_symlink(elsewhere.path() / "new.txt", f); },
       "is a symbolic link; nothing is written through it"},
      {"fifo", [](const auto& f) { mkfifo(f.c_str(), 0600); }, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::TempFolder save;
    c.plant(save.path() / "analytics.jsonl");
    // The log is cleared for each row, so the count of one covers both events of this row and
    // nothing from the row before.
    engine.log().clear();
    client.set_folder(save.path());
    client.log_event("A");
    client.log_event("B");
    EXPECT_EQ(log_count(c.said), 1);
  }
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "new.txt"));
}

TEST_F(AnalyticsClientTest, WithoutFolderOnlyMemory) {
  client.log_event("A");
  EXPECT_EQ(client.events().size(), 1u);
  // Having no folder is a normal state: there is no file path and nothing is logged.
  EXPECT_TRUE(client.file().empty());
  EXPECT_TRUE(engine.log().lines().empty());
}

}  // namespace
