#pragma once
// CoinItem: one flying coin of the coin-grant animation, a small UI image with its own
// CanvasGroup so it can fade out on arrival.
//
// Template (Build makes it under a pooled object; Awake binds the fields):
//   <root> (RectTransform, CanvasGroup)  /  ImgCoin
// The coins come from and go back to the pool COIN_OBJ_POOL through CoinManager; while
// flying they are children of the coin counter. Component; main thread only.

#include "engine/scene/Component.h"

namespace orbix {

class CanvasGroup;
class Image;
class SceneObject;

class CoinItem : public Component {
 public:
  // The pool's template resource name.
  static constexpr const char* kTemplateName = "coinitem";

  // Builds the template on `root` and adds the component; on an object that already has
  // some of it, adds only what is missing.
  static CoinItem& Build(SceneObject& root);

  CanvasGroup* Group = nullptr;
  Image* ImgCoin = nullptr;

 protected:
  void Awake() override;
};

}  // namespace orbix
