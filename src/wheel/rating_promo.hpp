// The five-star rating prompt. It lives beside the spin countdown that raises it and reads the store's
// rating status, which the advert layer below the game core cannot reach. Three or more stars record the
// rating, start the store's in-app review and never ask again; fewer close the panel and the game asks again
// at a later occasion. The gameplay spin countdown raises it on its first expiry in a scene, and closing it
// resumes that countdown.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/sdk/in_app_review.hpp"

// Holds the panel and raises it.
class RatingPromo : public stv::Component {
 public:
  struct Statics {
    int tempCountForPromotionRateUs = 3;
  };
  static int& tempCountForPromotionRateUs() {
    return stv::per_game_state<Statics>().tempCountForPromotionRateUs;
  }

  stv::Ref<stv::SceneObject> ReviewPanel;
  stv::Ref<stv::SceneObject> RateUs;
  bool isReview = false;
  int showCount = 3;

  void RateUS();
  void SetCountToMax() { tempCountForPromotionRateUs() = showCount; }

  static void describe(stv::TypeBuilder<RatingPromo>& t);
};

// The star buttons.
class ReviewHandling : public stv::Component {
 public:
  static constexpr float kCloseDelay = 0.5f;

  stv::Ref<stv::SceneObject> Hand;
  stv::Ref<stv::SceneObject> ReviewPannel;
  stv::Ref<stv::SceneObject> ReviewObject;
  std::vector<stv::Ref<stv::SceneObject>> AllStars;

  // 0.2 per star.
  void FillStars(float fillAmount);
  void LetterClick() {}

  static void describe(stv::TypeBuilder<ReviewHandling>& t);

 private:
  stv::Routine close_after_delay();
  void close();
};

// Runs the in-app review flow when its object first becomes active.
class ReviewManger : public stv::Component {
 public:
  std::optional<stv::ReviewInfo> _playReviewInfo;
  int count = 0;

  void start() override;
  stv::Routine RequestReviews();

  static void describe(stv::TypeBuilder<ReviewManger>& t);

 private:
  struct Answer {
    bool requested = false;
    int error = 0;
    std::optional<stv::ReviewInfo> info;
    bool launched = false;
  };
  Answer answer_;
};

// The older prompt holder that survives scene loads; it shows its panel in slow motion with the sound off
// and gives back the time scale and the volume it found when the panel closes.
class rateUsManager : public stv::Component {
 public:
  static stv::Ref<rateUsManager>& instance() { return stv::single<rateUsManager>(); }

  stv::Ref<stv::SceneObject> rateUsObject;

  void start() override;
  void activeRateUs();
  // The prompt closed: the slow motion and the silence it began end.
  void prompt_closed();

  static void describe(stv::TypeBuilder<rateUsManager>& t);

 private:
  bool slowed_ = false;
  float found_time_scale_ = 1;
  float found_volume_ = 1;
};

// Status stored under "RateUsStatus" once the player has chosen three stars or more.
constexpr int kRatedStatus = 5;
