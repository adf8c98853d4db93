/*
 * Tracks how far each racer has come along the checkpoints and tells the player what is next.
 * RaceCheckpoint volumes report to reached, which advances a racer only at its own next index; the
 * race finish then asks completed_by. The player's progress is one counter, while rivals get an
 * entry at their first checkpoint. Rearm, also run when a race level is activated, clears both.
 */
#include "missions/race_course.hpp"

#include "core/game_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text.hpp"

namespace {

std::string numbered(int index) {
  return "Checkpoint " + std::to_string(index + 1);
}

}  // namespace

void RaceCourse::start() {
  if (GameController* gc = GameController::instance.get())
    gc->race_level_activated.subscribe(*this, &RaceCourse::Rearm);
  show_next();
}

void RaceCourse::on_enable() {
  say(count() > 0 ? numbered(player_next_) + " of " + std::to_string(count()) + " next" : "");
  show_next();
}

void RaceCourse::on_disable() {
  say("");
}

// Returns a reference so that reached can advance the count in place. It may point into
// rivals_next_, so it must not be kept across another call that adds a rival.
int& RaceCourse::progress_of(const stv::SceneObject& racer) {
  if (racer.compare_tag("Player")) return player_next_;
  for (auto& [rival, next] : rivals_next_)
    if (rival == racer.slot_id()) return next;
  rivals_next_.emplace_back(racer.slot_id(), 0);
  return rivals_next_.back().second;
}

void RaceCourse::reached(const stv::SceneObject& racer, int index) {
  int& next = progress_of(racer);
  // The address tells the player's counter from a rival's entry.
  const bool player = &next == &player_next_;
  // An index below next is a checkpoint passed again and is ignored. With next at 1, driving into
  // index 2 leaves the count alone and reports Checkpoint 2 as missed.
  if (index == next) {
    ++next;
    if (!player) return;
    engine().log().plain(numbered(index) + " of " + std::to_string(count()) + " passed.");
    say(next < count() ? numbered(next) + " of " + std::to_string(count()) + " next"
                       : "Every checkpoint passed: on to the finish");
    show_next();
  } else if (index > next && player) {
    engine().log().plain(numbered(next) + " missed.");
    say(numbered(next) + " missed: go back for it");
  }
}

bool RaceCourse::completed_by(const stv::SceneObject& racer) const {
  if (racer.compare_tag("Player")) return player_next_ >= count();
  for (const auto& [rival, next] : rivals_next_)
    if (rival == racer.slot_id()) return next >= count();
  // The lookup adds no entry, so an unknown rival has completed only a course without checkpoints.
  return count() == 0;
}

// Call only while the player still has a checkpoint to pass; otherwise the number named lies
// beyond the course.
void RaceCourse::finish_too_early() {
  engine().log().plain("Player reached the finish with " + numbered(player_next_) + " missed.");
  say(numbered(player_next_) + " missed: the finish counts after every checkpoint");
}

void RaceCourse::say(const std::string& line) {
  if (stv::Text* t = notice.get()) t->text = line;
}

void RaceCourse::show_next() {
  // Once the player has passed the last checkpoint no index matches, and every marker is hidden.
  for (int i = 0; i < count(); ++i)
    if (stv::SceneObject* checkpoint = checkpoints[static_cast<size_t>(i)].get())
      if (stv::SceneObject* marker = checkpoint->find_child("Marker")) marker->set_active(i == player_next_);
}

void RaceCourse::Rearm() {
  player_next_ = 0;
  rivals_next_.clear();
  // The notice line is shared by the races, so a course that is not enabled must not write to it.
  // The counters are reset first because on_enable prints them.
  if (is_active_and_enabled()) on_enable();
  show_next();
}

void RaceCourse::describe(stv::TypeBuilder<RaceCourse>& t) {
  t.property("next_checkpoint", &RaceCourse::next_checkpoint)
      .property<int>("checkpoint_count",
                     [](const RaceCourse& c) { return static_cast<int>(c.checkpoints.size()); })
      .op("Rearm", &RaceCourse::Rearm);
}

void RaceCheckpoint::on_trigger_enter(stv::Collider& other) {
  const stv::SceneObject& body = other.object();
  if (!body.compare_tag("Player") && !body.compare_tag("AI")) return;
  if (RaceCourse* c = course.get()) c->reached(body, index);
}

void RaceCheckpoint::describe(stv::TypeBuilder<RaceCheckpoint>& t) {
  t.field("index", &RaceCheckpoint::index);
}
