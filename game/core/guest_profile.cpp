/*
 * Tracks the guest profile in use through one shared reference and moves its record to and from
 * the save storage. The newest instance to awake takes the reference over from the previous one.
 * File names, headers and pass phrases come from the text table, so the same texts must be in
 * place for a later load.
 */
#include "game/core/guest_profile.h"

#include "engine/core/engine.h"
#include "game/core/save_storage.h"
#include "game/core/text_table.h"

namespace game {

engine::Ref<GuestProfile> GuestProfile::current;

GuestProfile::GuestProfile(const GuestProfile& other) : engine::Component(other), record(other.record) {
  // Copying the record copies only the shared pointer, so without this line a settings change in
  // one profile would show in the other.
  record.settings = std::make_shared<GameSettings>(other.record.settings ? *other.record.settings : GameSettings());
}

void GuestProfile::Awake() {
  // The newest guest wins; the older one's object would only linger with a stale copy.
  if (GuestProfile* older = current.Get(); older && older != this) older->engine().Destroy(&older->gameObject());
  current = this;
  engine().KeepAcrossScenes(&gameObject());
}

void GuestProfile::OnDestroy() {
  // A replaced guest is destroyed after a newer one took over; the test keeps it from clearing
  // that one's reference.
  if (current.Get() == this) current = nullptr;
}

bool GuestProfile::Load() {
  return SaveStorage::LoadRecord(TextTable::Text(text_id::kGuestFile), TextTable::Text(text_id::kGuestPassPhrase),
                                 record) == LoadStatus::Loaded;
}

bool GuestProfile::Save() {
  // The settings are dereferenced below, so they must exist.
  if (!record.settings) record.settings = std::make_shared<GameSettings>();
  const bool guestSaved = SaveStorage::SaveRecord(TextTable::Text(text_id::kGuestFile),
                                                  SaveHeader(TextTable::Text(text_id::kGuestHeader), 0), record,
                                                  TextTable::Text(text_id::kGuestPassPhrase));
  // Written even when the guest file failed; the result is true only if both succeeded.
  const bool settingsSaved = SaveStorage::SaveRecord(TextTable::Text(text_id::kSettingsFile),
                                                     SaveHeader(TextTable::Text(text_id::kSettingsHeader), 0),
                                                     *record.settings, TextTable::Text(text_id::kSettingsPassPhrase));
  return guestSaved && settingsSaved;
}

}  // namespace game
