#pragma once
// NetImgService: puts remote pictures into RawImage widgets.
//
// Three queues: pictures on their way from the network (at most two downloads at once),
// pictures being read from the file cache (two at once), and duplicates waiting for an
// identical request already queued. The newest waiting request of a full queue is the next
// to start. One decoded texture is shared by every widget that shows the picture; the
// memory cache keeps it while some widget still shows it and trims the rest past
// _maxCacheCount (raising the limit by 10 when everything is in use).
//
// A widget asking again wins it: the older request for the same widget loses its
// callback, so a late picture never overwrites a newer one. A delivered picture is set on
// the widget and handed to the callback. Failed reads and downloads call nobody; their
// duplicates are dropped and the next request starts.
//
// A scene-object singleton ("NetImgService"); its reads and downloads are routines on
// it, so they end with it. Widgets are held by id and may die at any time. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectId.h"
#include "engine/scene/Component.h"
#include "shell/net/NetImgUtil.h"
#include "shell/net/Texture2D.h"

namespace orbix {

class RawImage;

class NetImgService final : public Component {
 public:
  enum class RequestStatus { UnRequest = 0, RequstLocal = 1, OnRequest = 2, Requested = 3, NoRequest = 4 };
  using TextureCallback = std::function<void(std::shared_ptr<Texture2D>)>;

  struct NetImgItem {
    RequestStatus requestStatus = RequestStatus::UnRequest;
    std::string Url;
    ObjectId RImg;
    TextureCallback Callback;
  };
  struct NetImgCache {
    std::string ImgId;
    std::shared_ptr<Texture2D> Texture;
    std::vector<ObjectId> UserRImgList;
  };

  static constexpr int _maxConcurrenceLocalRequest = 2;
  static constexpr int _maxConcurrenceNetRequest = 2;
  static constexpr float kLocalReadDelay = 0.05f;

  NetImgService();
  ~NetImgService() override;

  // The instance, creating its object in the current scene on first use; null without a
  // scene.
  static NetImgService* Instance();

  // Creates the cache and download folders when missing (also done by the first request).
  bool Init();
  // An empty URL or a null widget does nothing.
  void RequestImage(RawImage* rImg, std::string url, TextureCallback callback);
  // A download outside the queues and the cache.
  void GetTextureInNet(std::string url, NetImgUtil::DownloadCallback callBack,
                       NetImgUtil::ProgressCallback progressCallback = {});
  // Drops every cached texture that no widget shows.
  void DeleteCache() { DeleteCacheToMax(true); }

  // [SECTION] State (debug console, tests)
  const std::vector<std::shared_ptr<NetImgItem>>& NetItems() const { return _netImgItemList; }
  const std::vector<std::shared_ptr<NetImgItem>>& LocalItems() const { return _localImgItemList; }
  const std::vector<std::shared_ptr<NetImgItem>>& WaitingItems() const { return _noRequestImgItemList; }
  const std::vector<NetImgCache>& CacheEntries() const { return _netImgCacheList; }
  int MaxCacheCount() const { return _maxCacheCount; }
  // The memory cache's key of a URL (its file name).
  static std::string CacheKey(std::string_view url) { return NetImgUtil::FileName(url); }
  // Adds a decoded picture for a widget, then trims (what a completed request does).
  void AddToCache(const std::string& imgId, const std::shared_ptr<Texture2D>& texture, ObjectId rImg);
  void DeleteCacheToMax(bool deleteAll);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using ItemList = std::vector<std::shared_ptr<NetImgItem>>;

  void CheckItem(ItemList& list, int limit, NetImgItem& item);
  void SendRequest(const std::shared_ptr<NetImgItem>& item);
  static void Enqueue(ItemList& list, int limit, std::shared_ptr<NetImgItem> item);
  void ContinueQueue();
  void StartLocal(std::shared_ptr<NetImgItem> item);
  void StartNet(std::shared_ptr<NetImgItem> item);
  void CallbackWithTexture(const std::shared_ptr<NetImgItem>& item, std::shared_ptr<Texture2D> texture, bool local);
  // Sets the widget and calls back when both still stand; true when delivered.
  bool Deliver(NetImgItem& item, const std::shared_ptr<Texture2D>& texture);
  std::shared_ptr<Texture2D> GetTextureInCache(const std::string& imgId);
  RawImage* Resolve(ObjectId id) const;

  static inline NetImgService* _instance = nullptr;

  ItemList _netImgItemList;
  ItemList _localImgItemList;
  ItemList _noRequestImgItemList;
  std::vector<NetImgCache> _netImgCacheList;
  int _maxCacheCount = 50;
};

}  // namespace orbix
