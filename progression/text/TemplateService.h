#pragma once
// TemplateService: the designers' tables under "Template/", loaded once at start-up.
//
// Init reads the seven pipe-separated tables in a fixed order into TemplateTables of typed
// rows; the getters hand out the tables whole, read-only, valid until the next Init (which
// start-up calls once; tests call it again with their own resources). A missing table or a
// line that does not parse is logged with the table and line and left out; the game goes
// on with what did load. Main thread only.
//
// Table text format: drop the last character, split at "\r\n", skip header lines 0-2,
// skip lines that are empty, equal "\r" or begin with "|", "//" or "##"; split the rest
// at "|" and read the columns by position.

#include <array>
#include <string_view>

#include "engine/core/Singleton.h"
#include "progression/text/AchievementTemplate.h"
#include "progression/text/AdanalyticTemplate.h"
#include "progression/text/AnalyticTemplate.h"
#include "progression/text/AwardTemplate.h"
#include "progression/text/CubesTemplate.h"
#include "progression/text/ItemTemplate.h"
#include "progression/text/LanguageTemplate.h"
#include "progression/text/TemplateTable.h"

namespace orbix {

class Resources;

class TemplateService : public Singleton<TemplateService> {
 public:
  // The tables in load order; each lives at "Template/" + name.
  static constexpr std::array<std::string_view, 7> TableNames{
      "AchievementTemplate", "AdanalyticTemplate", "AnalyticTemplate", "AwardTemplate",
      "CubesTemplate",       "ItemTemplate",       "LanguageTemplate"};

  // Loads from the running engine's resources; logs and loads nothing without an engine.
  void Init();
  // Loads every table from resources, replacing what an earlier Init loaded.
  void Init(const Resources& resources);

  const TemplateTable<AchievementTemplate>& GetAchievementTemplate() const { return lstAchievementTemplate; }
  const TemplateTable<AdanalyticTemplate>& GetAdanalyticTemplate() const { return lstAdanalyticTemplate; }
  const TemplateTable<AnalyticTemplate>& GetAnalyticTemplate() const { return lstAnalyticTemplate; }
  const TemplateTable<AwardTemplate>& GetAwardTemplate() const { return lstAwardTemplate; }
  const TemplateTable<CubesTemplate>& GetCubesTemplate() const { return lstCubesTemplate; }
  const TemplateTable<ItemTemplate>& GetItemTemplate() const { return lstItemTemplate; }
  const TemplateTable<LanguageTemplate>& GetLanguageTemplate() const { return lstLanguageTemplate; }

 private:
  friend class Singleton<TemplateService>;
  TemplateService() = default;

  TemplateTable<AchievementTemplate> lstAchievementTemplate;
  TemplateTable<AdanalyticTemplate> lstAdanalyticTemplate;
  TemplateTable<AnalyticTemplate> lstAnalyticTemplate;
  TemplateTable<AwardTemplate> lstAwardTemplate;
  TemplateTable<CubesTemplate> lstCubesTemplate;
  TemplateTable<ItemTemplate> lstItemTemplate;
  TemplateTable<LanguageTemplate> lstLanguageTemplate;
};

}  // namespace orbix
