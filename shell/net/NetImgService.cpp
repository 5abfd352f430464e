/*
 * Takes a picture request through the memory cache, the file cache or the network to its widget.
 * RequestImage first compares the new item with what is queued, then SendRequest delivers it from
 * memory or puts it in a queue, and ContinueQueue starts the items at the front. Both kinds of
 * loading end in CallbackWithTexture, which delivers, removes the item, answers the parked
 * duplicates and calls ContinueQueue again. An item stays in its queue while it runs, so the
 * position in the list decides what may start.
 */
#include "shell/net/NetImgService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/routine/RoutineManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLocator.h"
#include "engine/scene/SceneObject.h"
#include "shell/net/RawImage.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

constexpr std::string_view kTag = "ArgumentNullException";

// The item and callback are taken by value so that the coroutine frame keeps them across the wait.
// done is called even when the file is gone or does not decode, with a null texture, because
// otherwise the item would keep its place in the queue.
Routine ReadLocal(NetImgService* service, std::shared_ptr<NetImgService::NetImgItem> item,
                  std::function<void(std::shared_ptr<NetImgService::NetImgItem>, std::shared_ptr<Texture2D>)> done) {
  co_await WaitSeconds(NetImgService::kLocalReadDelay);
  (void)service;  // the routine runs on the service: it never outlives it
  std::shared_ptr<Texture2D> texture;
  bool found = NetImgUtil::GetTextInLocal(item->Url, [&](std::shared_ptr<Texture2D> t) { texture = std::move(t); });
  if (!found) texture = nullptr;
  done(item, std::move(texture));
}

}  // namespace

NetImgService::NetImgService() = default;

NetImgService::~NetImgService() {
  if (_instance == this) _instance = nullptr;
}

NetImgService* NetImgService::Instance() {
  if (_instance) return _instance;
  Scene* scene = SceneLocator::Current();
  if (!scene) return nullptr;
  // The new component's Awake stores _instance, so the value returned below depends on Awake
  // having run by then.
  scene->CreateObject("NetImgService").AddComponent<NetImgService>();
  return _instance;
}

// The first component keeps the role; a second one does not replace it, and its own OnDestroy then
// leaves _instance alone.
void NetImgService::Awake() {
  if (!_instance) _instance = this;
}

void NetImgService::OnDestroy() {
  if (_instance == this) _instance = nullptr;
  // Textures go with the service; widgets still holding one keep their own reference.
  _netImgCacheList.clear();
}

bool NetImgService::Init() { return NetImgUtil::EnsureFolders(); }

// The cast also yields null when the id belongs to a component that is not a RawImage.
RawImage* NetImgService::Resolve(ObjectId id) const {
  return dynamic_cast<RawImage*>(Owner().GetScene().FindComponent(id));
}

// [SECTION] Requests

void NetImgService::RequestImage(RawImage* rImg, std::string url, TextureCallback callback) {
  if (url.empty() || !rImg) return;
  Init();
  auto item = std::make_shared<NetImgItem>();
  item->Url = std::move(url);
  item->RImg = rImg->Id();
  item->Callback = std::move(callback);

  // The checks run before the item joins a list, so it cannot match itself. Limit 0 switches off
  // the URL comparison for the parked duplicates and leaves only the rule that the newer request
  // wins the widget.
  CheckItem(_netImgItemList, _maxConcurrenceNetRequest, *item);
  CheckItem(_localImgItemList, _maxConcurrenceLocalRequest, *item);
  CheckItem(_noRequestImgItemList, 0, *item);

  if (item->requestStatus == RequestStatus::NoRequest)
    _noRequestImgItemList.push_back(std::move(item));
  else
    SendRequest(item);
  ContinueQueue();
}

// Marks item as NoRequest when the list already holds its URL, and withdraws the callbacks of
// older requests for the same widget. With limit 2 and a queue A, B, C, D, a new request for D's
// URL finds it waiting at index 3 and moves it to index 2, giving A, B, D, C. With three entries
// the only waiting place is index 2 already, so nothing moves.
void NetImgService::CheckItem(ItemList& list, int limit, NetImgItem& item) {
  std::optional<size_t> move;
  for (size_t i = 0; i < list.size(); ++i) {
    NetImgItem& old = *list[i];
    if (limit > 0 && old.Url == item.Url) {
      item.requestStatus = RequestStatus::NoRequest;
      // Someone else wants it too: an older twin that still waits moves to the head of the
      // waiting part, so it starts next.
      if (old.requestStatus == RequestStatus::UnRequest && i != size_t(limit) &&
          list.size() > size_t(_maxConcurrenceNetRequest + 1) && !move)
        move = i;
    }
    // The newer request wins the widget.
    if (old.RImg == item.RImg) old.Callback = nullptr;
  }
  if (move) {
    auto moved = list[*move];
    list.erase(list.begin() + std::ptrdiff_t(*move));
    list.insert(list.begin() + std::ptrdiff_t(std::min(size_t(limit), list.size())), std::move(moved));
  }
}

// A memory hit is delivered before RequestImage returns, so the caller's callback can run inside
// its own call.
void NetImgService::SendRequest(const std::shared_ptr<NetImgItem>& item) {
  const std::string imgId = CacheKey(item->Url);
  std::shared_ptr<Texture2D> cached = GetTextureInCache(imgId);
  VantLog::Log(this, kTag, "从Cache拿取 ImgID:{0}   {1}", imgId, cached != nullptr);
  if (cached) {
    item->requestStatus = RequestStatus::Requested;
    // Adding a texture that is already cached records this widget as another user, which keeps the
    // entry from being trimmed while the widget shows it.
    if (Deliver(*item, cached)) AddToCache(imgId, cached, item->RImg);
    return;
  }
  if (NetImgUtil::HaveLocalTexture(item->Url)) {
    VantLog::Log(this, kTag, "从Local拿取 ImgID:{0}", item->Url);
    Enqueue(_localImgItemList, _maxConcurrenceLocalRequest, item);
  } else {
    VantLog::Log(this, kTag, "从Net拿取 ImgID:{0}", imgId);
    Enqueue(_netImgItemList, _maxConcurrenceNetRequest, item);
  }
}

// The first limit places belong to the items being loaded, so a new one goes right behind them:
// with limit 2, adding D to A, B, C gives A, B, D, C.
void NetImgService::Enqueue(ItemList& list, int limit, std::shared_ptr<NetImgItem> item) {
  if (list.size() < size_t(limit))
    list.push_back(std::move(item));
  else
    list.insert(list.begin() + limit, std::move(item));
}

// Starts waiting items within the first places of each queue. When A leaves A, B, C, the window of
// two holds B and C; B is already OnRequest and is skipped, and C starts.
void NetImgService::ContinueQueue() {
  // Copies: starting an item may finish it at once and change the lists.
  ItemList local(_localImgItemList.begin(),
                 _localImgItemList.begin() + std::ptrdiff_t(std::min<size_t>(_maxConcurrenceLocalRequest, _localImgItemList.size())));
  for (auto& item : local)
    if (item->requestStatus == RequestStatus::UnRequest) StartLocal(item);
  ItemList net(_netImgItemList.begin(),
               _netImgItemList.begin() + std::ptrdiff_t(std::min<size_t>(_maxConcurrenceNetRequest, _netImgItemList.size())));
  for (auto& item : net)
    if (item->requestStatus == RequestStatus::UnRequest) StartNet(item);
}

void NetImgService::StartLocal(std::shared_ptr<NetImgItem> item) {
  // Without an engine the item stays UnRequest in its queue, and a later ContinueQueue tries it
  // again.
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  // Set before Start, so that a nested ContinueQueue does not start the same item twice.
  item->requestStatus = RequestStatus::OnRequest;
  engine->Routines().Start(
      Id(),
      ReadLocal(this, std::move(item),
                [this](std::shared_ptr<NetImgItem> done, std::shared_ptr<Texture2D> texture) {
                  CallbackWithTexture(done, std::move(texture), true);
                }),
      "NetImgLocal");
}

void NetImgService::StartNet(std::shared_ptr<NetImgItem> item) {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  item->requestStatus = RequestStatus::OnRequest;
  // The routine gets a copy because CallbackWithTexture still needs item->Url for the cache key
  // and for finding duplicates.
  std::string url = item->Url;
  engine->Routines().Start(Id(),
                           NetImgUtil::OrbixGetImageRequest(
                               std::move(url),
                               [this, item](std::shared_ptr<Texture2D> texture, int, std::optional<nlohmann::json>) {
                                 CallbackWithTexture(item, std::move(texture), false);
                               },
                               {}),
                           "NetImgDownload");
}

bool NetImgService::Deliver(NetImgItem& item, const std::shared_ptr<Texture2D>& texture) {
  RawImage* widget = Resolve(item.RImg);
  if (!widget || !item.Callback || !texture) return false;
  // Set before the caller runs AddToCache, whose trimming counts a widget as a user only while it
  // shows the entry's texture.
  widget->texture = texture;
  // The callback may request again: work on a copy.
  TextureCallback callback = item.Callback;
  callback(texture);
  return true;
}

void NetImgService::CallbackWithTexture(const std::shared_ptr<NetImgItem>& item, std::shared_ptr<Texture2D> texture,
                                        bool local) {
  item->requestStatus = RequestStatus::Requested;
  const std::string imgId = CacheKey(item->Url);
  // The item is still queued while its callback runs, so a request for the same URL made in there
  // is parked and answered by the loop below.
  if (Deliver(*item, texture)) AddToCache(imgId, texture, item->RImg);

  ItemList& list = local ? _localImgItemList : _netImgItemList;
  list.erase(std::remove(list.begin(), list.end(), item), list.end());

  ItemList waiting;
  // The swap leaves the member list empty, so callbacks may park new requests without disturbing
  // the loop. Entries for other URLs go back unless a newer request has taken their callback.
  waiting.swap(_noRequestImgItemList);
  for (auto& twin : waiting) {
    if (twin->Url == item->Url) {
      twin->requestStatus = RequestStatus::Requested;
      if (Deliver(*twin, texture)) AddToCache(imgId, texture, twin->RImg);
    } else if (twin->Callback) {
      _noRequestImgItemList.push_back(std::move(twin));
    }
  }
  ContinueQueue();
}

// [SECTION] Memory cache

std::shared_ptr<Texture2D> NetImgService::GetTextureInCache(const std::string& imgId) {
  for (size_t i = _netImgCacheList.size(); i-- > 0;) {
    NetImgCache& entry = _netImgCacheList[i];
    if (entry.ImgId != imgId) continue;
    // A destroyed texture counts as a miss and its entry is dropped, so the picture is loaded
    // again from file or network.
    if (entry.Texture && !entry.Texture->IsDestroyed()) return entry.Texture;
    _netImgCacheList.erase(_netImgCacheList.begin() + std::ptrdiff_t(i));
    return nullptr;
  }
  return nullptr;
}

void NetImgService::AddToCache(const std::string& imgId, const std::shared_ptr<Texture2D>& texture, ObjectId rImg) {
  auto entry = std::find_if(_netImgCacheList.begin(), _netImgCacheList.end(),
                            [&](const NetImgCache& cache) { return cache.ImgId == imgId; });
  if (entry == _netImgCacheList.end()) {
    _netImgCacheList.push_back(NetImgCache{imgId, texture, {}});
    entry = std::prev(_netImgCacheList.end());
  }
  if (std::find(entry->UserRImgList.begin(), entry->UserRImgList.end(), rImg) == entry->UserRImgList.end())
    entry->UserRImgList.push_back(rImg);
  DeleteCacheToMax(false);
}

// Walks from the oldest entry and removes those without a user. At a limit of 50 with 51 entries,
// two unused ones bring the count to 49 and end the walk; if all 51 are in use, the limit becomes
// 60. With deleteAll the walk covers the whole list.
void NetImgService::DeleteCacheToMax(bool deleteAll) {
  if (!deleteAll && int(_netImgCacheList.size()) <= _maxCacheCount) return;
  for (size_t i = 0; i < _netImgCacheList.size();) {
    NetImgCache& entry = _netImgCacheList[i];
    auto& users = entry.UserRImgList;
    // User lists are cleaned only here, so between trims they may name widgets that have died or
    // show something else.
    users.erase(std::remove_if(users.begin(), users.end(),
                               [&](ObjectId id) {
                                 RawImage* widget = Resolve(id);
                                 return !widget || widget->texture != entry.Texture;
                               }),
                users.end());
    if (!entry.Texture || users.empty()) {
      if (entry.Texture) entry.Texture->Destroy();
      _netImgCacheList.erase(_netImgCacheList.begin() + std::ptrdiff_t(i));
      if (!deleteAll && int(_netImgCacheList.size()) < _maxCacheCount) break;
      continue;
    }
    ++i;
  }
  if (int(_netImgCacheList.size()) > _maxCacheCount) _maxCacheCount += 10;
}

// [SECTION] Direct download

void NetImgService::GetTextureInNet(std::string url, NetImgUtil::DownloadCallback callBack,
                                    NetImgUtil::ProgressCallback progressCallback) {
  // Without an engine or a URL the callback is not called. The finished file still goes to the
  // file cache; only the queues and the memory cache are bypassed.
  Engine* engine = Engine::TryGet();
  if (!engine || url.empty()) return;
  Init();
  engine->Routines().Start(Id(), NetImgUtil::OrbixGetImageRequest(std::move(url), std::move(callBack), std::move(progressCallback)),
                           "NetImgDirect");
}

}  // namespace orbix
