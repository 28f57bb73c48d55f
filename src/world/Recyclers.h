#pragma once

#include <vector>

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// The recyclers move objects the ninja has passed to the far end of their chain. They sit
// behind the view and react to trigger contacts only.

// Moves coin holders ("CoinHolder") to 4 units past the farthest one, at a new height between
// -6.5 and -5. Whatever the holder carries stays as it is (collected coins stay collected).
class CoinCollector : public kh::Behaviour {
 public:
  void awake() override;
  void onTriggerEnter2D(kh::Collider2D& other) override;

  float farthestX() const { return lastCoinX; }

 private:
  std::vector<kh::Ref<kh::Object>> coinHolders;
  float distance = 4;
  float lastCoinX = 0;
  float coinMin = -5;
  float coinMax = -6.5f;
};

// Moves boundary segments ("BoundaryHolder") to 16 units past the farthest one, keeping their
// height.
class BoundaryCollector : public kh::Behaviour {
 public:
  void awake() override;
  void onTriggerEnter2D(kh::Collider2D& other) override;

  float farthestX() const { return lastBoundaryX; }

 private:
  std::vector<kh::Ref<kh::Object>> boundaryHolders;
  float distance = 16;
  float lastBoundaryX = 0;
};

// On the 3D box triggers: moves whatever enters 125 of its own box widths ahead; paired
// obstacles ("VPair", "HPair") also get a new height between -1 and 4.
class ObstacleLooper : public kh::Behaviour {
 public:
  void onTriggerEnter3D(kh::Collider3D& other) override;

 private:
  int numBgPanels = 125;
  float vPairMax = 4;
  float vPairMin = -1;
};
